/*
 * Gives the tests a temporary control folder and fills it through the same persistence module that
 * the tests can reload files with. A test describes a control in plain structs, Ecrit turns them
 * into model objects, saves them and returns the file's path, and the searches or statistics then
 * read the folder from disk. EcritMain bypasses the model for texts the persistence would not
 * produce. The module holds one current control file at a time, so Ecrit and Charge each select
 * their file before touching the model space.
 */
#pragma once
// A control folder whose files the persistence writes, with the format settings the tests read
// dates in ("dd.mm.yyyy"), and hand-made files for the damaged cases.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "model/control/BusinessClassesControle.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/uPosteSession.h"
#include "platform/testing/TempFolder.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemDates.h"

namespace karvelon::test_storedcontrols {

// Tests fill these structs by position, so the order of the fields matters here and in the two
// structs below.
struct TConducteurEcrit {
    std::string Nom;
    std::string Prenom;
    std::string Carte;
};

struct TRecapEcrit {
    std::string Natinf;
    int Nombre;
    std::string Nature;
    std::string NatureEx;
    // Comes last with a default so that a row can leave it out.
    bool Retenue = true;  // else a recap of the not-kept list
};

struct TControleEcrit {
    std::string Fichier;
    // The statistics tests expect 0 and 1 to count in NombreCE, 2 and 3 in NombreCR.
    int LieuType = 0;
    TDateTime Date = 0;
    std::string NomControleur;
    std::string PrenomControleur;
    std::string NumeroBDC;
    std::string Entreprise;
    std::vector<TConducteurEcrit> Conducteurs;
    std::vector<TRecapEcrit> Recaps;
    // Empty means a control without a vehicle.
    std::string Immatriculation;
};

// The slash in the format stands for the separator, so 5 March 2009 prints as 05.03.2009.
inline TZemFormatSettings FormatsDesTests() {
    TZemFormatSettings settings;
    settings.ShortDateFormat = "dd/mm/yyyy";
    settings.DateSeparator = ".";
    return settings;
}

class ControlesEcrits : public ::testing::Test {
protected:
    ControlesEcrits() : formats_(FormatsDesTests()) {
        // The working folder is set before the module exists, and the control folder is asked of
        // the module only once it is created.
        SetRepertoireTravail(temp.Path() + "travail/");
        module = std::make_unique<TDataModulePersistance>(TPersistanceConfig{});
        module->DataModuleCreate();
        folder = module->RepertoireControle();
    }

    // Writes the control through the persistence; gives the full name of its file.
    std::filesystem::path Ecrit(const TControleEcrit& ecrit) {
        // Select the file first, then activate its space, since the objects created below go into
        // that space.
        module->SetControleFile(ecrit.Fichier);
        TModelSpace& space = module->Controle();
        space.Activate();
        TControle& controle = space.Create<TControle>();
        controle.SetControleDate(ecrit.Date);
        controle.SetLieuType(ecrit.LieuType);
        controle.SetControleur_Nom(ecrit.NomControleur);
        controle.SetControleur_Prenom(ecrit.PrenomControleur);
        controle.SetNumeroBDC(ecrit.NumeroBDC);
        TEntreprise& entreprise = space.Create<TEntreprise>();
        entreprise.SetRaisonSociale(ecrit.Entreprise);
        // Each company gets the same SIREN and postal code; only its name tells one from another.
        entreprise.SetNumeroSIREN("552100554");
        entreprise.SetAdresseCPostal("75001");
        controle.SetrEntreprise(&entreprise);
        for (const TConducteurEcrit& c : ecrit.Conducteurs) {
            TConducteur& conducteur = controle.GetrConducteur().AddNew();
            conducteur.SetNom(c.Nom);
            conducteur.SetPrenom(c.Prenom);
            conducteur.SetDCNumero(c.Carte);
        }
        // The VIN derives from the plate: AB-123-CD gives VF1AB-123-CD.
        if (!ecrit.Immatriculation.empty()) {
            TVehicule& vehicule = controle.GetrVehicule().AddNew();
            vehicule.SetImmatriculation(ecrit.Immatriculation);
            vehicule.SetVIN("VF1" + ecrit.Immatriculation);
        }
        for (const TRecapEcrit& r : ecrit.Recaps) {
            // The two lists hold different classes, hence the template Remplit.
            if (r.Retenue) Remplit(controle.GetrRecapInfraction().AddNew(), r);
            else Remplit(controle.GetrRecapInfractionFlagNotOk().AddNew(), r);
        }
        // Saved while the space is still active; the file must be on disk before the path is
        // returned.
        module->SaveControle();
        space.Deactivate();
        return folder / ecrit.Fichier;
    }

    // The control file loaded through the persistence (left active).
    TModelSpace& Charge(const std::string& fichier) {
        module->SetControleFile(fichier);
        module->Controle().Activate();
        return module->Controle();
    }

    // A hand-made file of the control folder.
    std::filesystem::path EcritMain(const std::string& fichier, const std::string& texte) {
        const std::filesystem::path path = folder / fichier;
        // Binary mode keeps the \r\n of the text as given. An existing file is replaced, and the
        // temporary stream closes at the end of the statement, so the text can be read at once.
        std::ofstream(path, std::ios::binary) << texte;
        return path;
    }

    // Declared before the module, so it is destroyed after it and the folder outlives its user.
    karvelon::testing::TempFolder temp;
    std::unique_ptr<TDataModulePersistance> module;
    std::filesystem::path folder;

private:
    template <class R>
    static void Remplit(R& recap, const TRecapEcrit& r) {
        recap.SetNATINF(r.Natinf);
        recap.SetNombre(r.Nombre);
        recap.SetNature(r.Nature);
        recap.SetNatureEx(r.NatureEx);
    }

    // Set before the constructor's body runs, so the files are already written under the test
    // formats.
    FormatSettingsGuard formats_;
    DateSettingsGuard dates_;
};

}  // namespace karvelon::test_storedcontrols
