#include "shell/core/uImportControle.h"

#include <utility>

#include "tacho/model/zemLecture.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/sources/zemSourceSaisieManuelle.h"
#include "tacho/sources/zemSources.h"

namespace karvelon {

namespace {

IFenetreImport gFenetreDefaut;
IDialoguesImport gDialoguesDefaut;
const ITextesImport gTextesDefaut;
TImportControle* gImport = nullptr;

}  // namespace

IFenetreImport::~IFenetreImport() = default;

IDialoguesImport::~IDialoguesImport() = default;
std::optional<TChoixLecture> IDialoguesImport::LectureCarte(const TDemandeLecture&) { return std::nullopt; }
std::optional<TChoixLecture> IDialoguesImport::LectureVU(const TDemandeLecture&) { return std::nullopt; }
std::optional<bool> IDialoguesImport::DonneesCarteEntreprise(TDonneesCarteImport&) { return std::nullopt; }
bool IDialoguesImport::AffichageCarteEntreprise(TzemLecture&, bool) { return false; }
void IDialoguesImport::Erreur(const std::string&) {}
bool IDialoguesImport::Question(const std::string&) { return false; }
void IDialoguesImport::Message(const std::string&) {}

ITextesImport::~ITextesImport() = default;
std::string ITextesImport::GetSControleContientDejaConducteursContinuer() const {
    return "Le contrôle contient déja un ou plusieurs conducteur(s). Voulez vous continuer ?";
}
std::string ITextesImport::GetSControleContientDejaVehiculesContinuer() const {
    return "Le contrôle contient déja un ou plusieurs véhicule(s). Voulez vous continuer ?";
}
std::string ITextesImport::GetSControleEntrepriseContinuer() const {
    return "Il s'agit d'un contrôle en entreprise. Voulez vous continuer ?";
}
std::string ITextesImport::GetSErrArchCart() const {
    return "L'archive fournie est une archive véhicule pour une importation de données carte";
}
std::string ITextesImport::GetSErrArchVehi() const {
    return "L'archive fournie est une archive conducteur pour une importation de données véhicule";
}
std::string ITextesImport::GetSErrArchEnt() const {
    return "L'archive fournie n'est pas une archive \"Carte entreprise\"";
}
std::string ITextesImport::GetSArchivePasComplete() const { return "L'archive n'est pas complète !"; }
std::string ITextesImport::GetFiltreArchiveConducteur() const {
    return "Fichiers Conducteurs|*.C1B;C*.DDD;C*.TGD;*.C1S;*.C1Z;C*.DDD;C*.TGZ;C*.DLC|Autres formats "
           "(*.bin;*.esm;*.tcg;*.dat)|*.bin;*.esm;*.tcg;*.dat|Tous les fichiers (*.*)|*.*";
}
std::string ITextesImport::GetFiltreArchiveVehicule() const {
    return "Fichiers Véhicules|*.V1B;M*.DDD;M*.TGD;*.V1S;*.V1Z;M*.DDZ;M*.TGZ|Autres formats "
           "(*.bin;*.esm;*.tcg;*.dat)|*.bin;*.esm;*.tcg;*.dat|Tous les fichiers (*.*)|*.*";
}
std::string ITextesImport::GetFiltreArchivesEntreprise() const {
    return "Fichiers Entreprise (*.E1B)|*.E1B|Tous les fichiers (*.*)|*.*";
}

TImportControle::TImportControle(IFenetreImport* fenetre, IDialoguesImport* dialogues, const ITextesImport* textes)
    : fenetre_(fenetre != nullptr ? fenetre : &gFenetreDefaut),
      dialogues_(dialogues != nullptr ? dialogues : &gDialoguesDefaut),
      textes_(textes != nullptr ? textes : &gTextesDefaut),
      source1bFile_(std::make_unique<TzemSource1bFile>()),
      sourceSaisieManuelle_(std::make_unique<TzemSourceSaisieManuelle>()),
      sourceManager_(std::make_unique<TzemSourceManager>()),
      analyse_(std::make_unique<TzemAnalyse>()) {
    sourceManager_->AddLien().Setsource(source1bFile_.get());
    sourceManager_->AddLien().Setsource(sourceSaisieManuelle_.get());
    sourceManager_->Loaded();
    analyse_->SetzemSourceManager(sourceManager_.get());
    conducteurs_.SetRoot(&controleOuvert_, "rConducteur");
    vehicules_.SetRoot(&controleOuvert_, "rVehicule");
}

TImportControle::~TImportControle() {
    if (gImport == this) gImport = nullptr;
}

void TImportControle::SetFileChooser(IZemFileChooser* chooser) { source1bFile_->FileChooser = chooser; }

bool TImportControle::ImportLectureCarte(const TArgumentsImport&) { return false; }
bool TImportControle::ImportLectureVU(const TArgumentsImport&) { return false; }
bool TImportControle::ImportLectureCarteEntreprise(const TArgumentsImport&) { return false; }
void TImportControle::LectureCarteControleur(std::istream&) {}
bool TImportControle::OuvreControleSiNecessaire(bool& created) {
    created = false;
    return fenetre_->ControleOuvert();
}
bool TImportControle::LectureFichierCarte() { return false; }
bool TImportControle::LectureFichierTachy() { return false; }
bool TImportControle::AvertirControleEntreprise() { return false; }

void TImportControle::RemetLectureCarte(const std::string&, std::vector<std::uint8_t>, TDateTime, const std::string&) {}
void TImportControle::RemetLectureVU(const std::string&, std::vector<std::uint8_t>, const std::string&) {}
void TImportControle::RemetLectureCarteEntreprise(std::vector<std::uint8_t>, const std::string&) {}
void TImportControle::RemetLectureCarteControleur(std::vector<std::uint8_t>) {}

void TImportControle::InitConducteurControle(TConducteur*) {}
void TImportControle::InitVehiculeControle(TVehicule*) {}

void TImportControle::Differe(std::function<void()> action) { fileAttente_.push_back(std::move(action)); }
void TImportControle::VideFileAttente() {}

TImportControle* GetImportControle() { return gImport; }
void SetImportControle(TImportControle* import) { gImport = import; }

}  // namespace karvelon
