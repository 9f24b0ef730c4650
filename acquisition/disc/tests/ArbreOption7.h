#pragma once
// A control made current and the disc-image folders of a temporary working folder:
// OPTION7/<control>/DRIVER/<n>/ and OPTION7/<control>/QUEUE/ with "Disk_<n>_metadata.ini" files
// and their images. Shared by the disc-image tests with and without widgets.
#include <filesystem>
#include <functional>
#include <string>

#include "acquisition/disc/uImagesDisque.h"
#include "model/company-control/uControleCourant.h"
#include "model/control/BusinessClassesControle.h"
#include "platform/FileOps.h"
#include "platform/IniFile.h"
#include "platform/testing/TempFolder.h"

namespace karvelon::testing {

class ArbreOption7 {
public:
    ArbreOption7() : space(ModelControle()) {
        space.Activate();
        controle = &space.Create<TControle>();
        controle->SetNumeroBDC("C 1");
        SetControleCourant([this] { return controle; });
    }
    ~ArbreOption7() {
        SetControleCourant({});
        space.Deactivate();
    }
    ArbreOption7(const ArbreOption7&) = delete;
    ArbreOption7& operator=(const ArbreOption7&) = delete;

    std::filesystem::path Exe() const { return folder.Path(); }
    std::filesystem::path DossierConducteur(std::int32_t id) const {
        return RepertoireImagesConducteur(Exe(), *controle, id);
    }
    std::filesystem::path Queue() const { return RepertoireQueueImages(Exe(), *controle); }

    TConducteur& Conducteur(std::int32_t id, const std::string& prenom = "Jean", const std::string& nom = "Dupont") {
        TConducteur& conducteur = controle->GetrConducteur().AddNew();
        conducteur.SetidOption7(id);
        conducteur.SetPrenom(prenom);
        conducteur.SetNom(nom);
        return conducteur;
    }

    // Disk_<numero>_metadata.ini in the folder (made when missing), dated "dd/mm/yyyy" and
    // starting at "hh:mm", its driver of origin when given, with its two images unless told not.
    std::string Disque(const std::filesystem::path& dossier, int numero, const std::string& date,
                       const std::string& heure, const std::string& prenom = "", const std::string& nom = "",
                       bool images = true) const {
        platform::MakeFolders(dossier);
        const std::string base = (dossier / ("Disk_" + std::to_string(numero) + "_")).string();
        std::string texte = "[DOCUMENT-TACHOGRAPH_SHEET]\nStartDate=" + date + "\nBrandCode=K\n[CONTEXT_DIALOG-1]\nTime=" +
                            heure + "\n";
        if (!prenom.empty() || !nom.empty()) texte += "[ORIGIN_DRIVER]\nForename=" + prenom + "\nLastname=" + nom + "\n";
        platform::WriteFileAtomic(base + "metadata.ini", texte);
        if (images) {
            EcritImage(base + "front.jpg", numero);
            EcritImage(base + "back.jpg", numero);
        }
        return base + "metadata.ini";
    }

    // The driver_metadata.ini of a driver's folder, which names the driver its images come from.
    void OrigineConducteur(std::int32_t id, const std::string& prenom, const std::string& nom) const {
        platform::MakeFolders(DossierConducteur(id));
        platform::IniFile origine(DossierConducteur(id) / "driver_metadata.ini");
        origine.WriteString("DRIVER", "Forename", prenom);
        origine.WriteString("DRIVER", "Lastname", nom);
        origine.Save();
    }

    // Writes an image file; the widget tests make real JPEG pictures.
    std::function<void(const std::string& fichier, int numero)> EcritImage =
        [](const std::string& fichier, int) { platform::WriteFileAtomic(fichier, "JPEG"); };

    TempFolder folder;
    TModelSpace space;
    TControle* controle = nullptr;
};

}  // namespace karvelon::testing
