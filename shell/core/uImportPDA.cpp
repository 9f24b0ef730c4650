#include "shell/core/uImportPDA.h"

#include <exception>
#include <sstream>

#include "model/persistence/uDataModulePersistance.h"
#include "platform/CodePage.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uClotureControle.h"
#include "shell/core/uImportControle.h"
#include "tacho/download/zemIntegrite1B.h"
#include "tacho/model/zemLecture.h"
#include "tacho/model/zemNotifier.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"

namespace karvelon {

namespace {

using acquisition::TArchivePDA;
using acquisition::TControlePDA;
using acquisition::TControlePDAList;

char Genre(const std::string& nom, const std::vector<std::uint8_t>& octets) {
    std::istringstream flux(std::string(octets.begin(), octets.end()));
    TzemSource1bFile source;
    source.VerificationSignature = false;
    source.TypeSourceBinaire = tsbStream;
    source.BinaryStream = &flux;
    source.binaryFileName = nom;
    TzemAnalyse analyse;
    TzemLecture lecture;
    TDateTime dateRef = EncodeDate(1980, 1, 1);
    try {
        if (!analyse.FillLecture(source, lecture, dateRef, 0, true)) return 0;
    } catch (const std::exception&) {
        return 0;  // not a tachograph file
    }
    const std::string& type = lecture.GetSourceType();
    if (type.empty() || (type[0] != 'C' && type[0] != 'T')) return 0;
    // The analysis keeps a damaged file (to show the damage): as the folder import, a file whose
    // structure is broken or that names no holder and no vehicle is no download.
    const TIntegrite1B* integrite = GetIntegrite1B(lecture);
    const TsourceSpecificInfo* infos = lecture.GetsourceSpecificInfos();
    if (integrite == nullptr || integrite->EtatStructureFichier() != esfOk || infos == nullptr ||
        platform::TrimControls(infos->GetLibelle()).empty())
        return 0;
    return type[0];
}

// Imports one file read from the device; true when it was stored.
bool ImporteFichier(TImportControle& import, const TArchivePDA& fichier) {
    const char genre = Genre(fichier.FileName, fichier.Content);
    if (genre == 0) return false;
    std::istringstream flux(std::string(fichier.Content.begin(), fichier.Content.end()));
    TArgumentsImport a;
    a.Path = fichier.FileName;
    a.Stream = &flux;
    a.Automatique = true;
    a.SourceType = genre == 'C' ? "CC" : "TT";
    return genre == 'C' ? import.ImportLectureCarte(a) : import.ImportLectureVU(a);
}

// Reads the control's files from the device one at a time, each imported then released; true
// when at least one was stored.
bool ImporteFichiers(TImportControle& import, TControlePDA& controle, const std::string& dossier) {
    bool stocke = false;
    for (int i = 0; i < controle.Files.GetCount(); ++i) {
        TArchivePDA& fichier = controle.Files.GetItem(i);
        if (controle.LitFichier(dossier, fichier) && ImporteFichier(import, fichier)) stocke = true;
        fichier.Content.clear();
        fichier.Content.shrink_to_fit();
    }
    return stocke;
}

// The device control's dates into the open control, which is then closed.
void ClotureControlePDA(const TControlePDA& pda, const TServicesImportPDA& services) {
    TDataModulePersistance* module = GetDataModulePersistanceGlobal();
    TControle* controle = module != nullptr ? module->GetControleOuvert() : nullptr;
    if (controle == nullptr) return;
    controle->SetControleDate(pda.GetDateControle());
    controle->SetDebutPeriodeControle(pda.GetPeriodeDebut());
    controle->SetFinPeriodeControle(pda.GetPeriodeFin());
    if (services.MenuControle && !(services.FormeControleEmbarquee && services.FormeControleEmbarquee()))
        services.MenuControle();
    ClotureControle();
    if (services.UpdateEtatControles) services.UpdateEtatControles();
}

}  // namespace

char GenreFichierPDA(const std::vector<std::uint8_t>& octets) {
    return Genre(std::string(), octets);
}

void ImportePDA(TImportControle& import, TControlePDAList& controles, const TServicesImportPDA& services) {
    if (services.Choix && services.Choix(controles) == 1) ImporteChoisis(import, controles, services);
    if (const std::string refuses = controles.Lecture.MessageRefuses(); !refuses.empty())
        GetZemNotifier().ShowMessage(refuses);
}

void ImporteChoisis(TImportControle& import, TControlePDAList& controles, const TServicesImportPDA& services) {
    for (int i = 0; i < controles.GetCount(); ++i) {
        TControlePDA& controle = controles.GetItem(i);
        // A chosen control none of whose files was stored stays on the device as it was: it is
        // its only copy. So does one with a file the connection's limits kept from reading.
        bool stocke = false;
        bool complet = true;
        if (controle.Selected) {
            const std::size_t refuses = controles.Lecture.Refuses().size();
            stocke = ImporteFichiers(import, controle, controles.InstallPath);
            complet = controles.Lecture.Refuses().size() == refuses;
            if (stocke) ClotureControlePDA(controle, services);
        }
        if (!complet) continue;
        if (controle.DeleteAfterImport && (!controle.Selected || stocke)) {
            controle.DeleteFromPDA(controles.InstallPath);
        } else if (stocke) {
            controle.SetDejaLu(true);
            controle.SaveXmlToPDA(controles.InstallPath);
        }
    }
}

}  // namespace karvelon
