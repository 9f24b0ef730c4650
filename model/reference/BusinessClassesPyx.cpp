/*
 * Turns stored attributes and links of the reference model into its derived values: absolute
 * folders through TPoste::Complet, sort keys for countries, place and controller texts for a
 * session. Control file names are cut at fixed positions into readable summaries, which
 * TControleRef gives for its own file or for the open control. The dictionary reads through
 * FindRecord and writes through RecordFor, so only writing adds entries. What depends on something
 * outside the model calls ReadsOutsideState before reading it.
 */
#include "model/reference/BusinessClassesPyx.h"

#include <algorithm>

#include "model/reference/uPosteSession.h"
#include "model/reference/uTextesReference.h"
#include "platform/CodePage.h"

namespace karvelon {

// Built on the first call and only once, even if several threads arrive together; later calls
// return the same object.
const TModel& ModelPyx() {
    // The list is separate from the expansions below, so a new class has to be added in both
    // places. A derived class may stand before its base, as TInfractionGravite does before
    // TAncetreListe.
    static const TModel model(
        "ModelPyx",
        {&TRootPyx::StaticClassInfo(), &TActiviteTypeRef::StaticClassInfo(), &TControleur::StaticClassInfo(),
         &TControleurGrade::StaticClassInfo(), &TFDCType::StaticClassInfo(), &TFETType::StaticClassInfo(),
         &TFonctionnementType::StaticClassInfo(), &TLieuAire::StaticClassInfo(), &TLieuCommune::StaticClassInfo(),
         &TLieuDepartement::StaticClassInfo(), &TLieuVoie::StaticClassInfo(), &TPays::StaticClassInfo(),
         &TPermisCategorie::StaticClassInfo(), &TPoste::StaticClassInfo(), &TSession::StaticClassInfo(),
         &TControleRef::StaticClassInfo(), &TInfractionType::StaticClassInfo(),
         &TDictionnaireRecord::StaticClassInfo(), &TDictionnaire::StaticClassInfo(),
         &TInfractionListe::StaticClassInfo(), &TLienInfractionTypeInfractionListe::StaticClassInfo(),
         &TFuseaux::StaticClassInfo(), &TSelectControleur::StaticClassInfo(),
         &TInfractionGravite::StaticClassInfo(), &TAncetreListe::StaticClassInfo(),
         &TInfractionGroupe::StaticClassInfo(), &TInfractionSousGroupe::StaticClassInfo(),
         &TMarque::StaticClassInfo(), &TInfractionReglementation::StaticClassInfo(),
         &TListeGenerique::StaticClassInfo(), &TRapportDataStatInfrac::StaticClassInfo(),
         &TInfractionListeANePasDetecter::StaticClassInfo()});
    return model;
}

// Each expansion uses the same listing as the class body in the header: an attribute or role is
// edited there and both sides follow.
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TRootPyx)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TActiviteTypeRef)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TControleur)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TControleurGrade)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TFDCType)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TFETType)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TFonctionnementType)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TLieuAire)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TLieuCommune)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TLieuDepartement)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TLieuVoie)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TPays)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TPermisCategorie)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TPoste)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TSession)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TControleRef)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TInfractionType)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TDictionnaireRecord)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TDictionnaire)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TInfractionListe)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TLienInfractionTypeInfractionListe)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TFuseaux)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TSelectControleur)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TAncetreListe)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TInfractionGravite)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TInfractionGroupe)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TInfractionSousGroupe)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TMarque)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TInfractionReglementation)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TListeGenerique)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TRapportDataStatInfrac)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TInfractionListeANePasDetecter)

namespace {

// count characters of text from the 1-based position, as far as the text goes.
std::string Copy(const std::string& text, long position, long count) {
    // substr stops at the end of the text by itself, but a negative count cast to size_t would
    // take all that is left, and a position below 1 would wrap to a huge offset and throw.
    if (position < 1 || count <= 0 || position > static_cast<long>(text.size())) return std::string();
    return text.substr(static_cast<std::size_t>(position - 1), static_cast<std::size_t>(count));
}

std::string Replaced(std::string text, char from, char to) {
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

// Kind, department, initials and the date day/month/year of a control file name, each followed
// by a blank.
std::string EnTeteNomFichier(const std::string& name) {
    // With E75JD20060314093000 the date comes from characters 6 to 13: 2006, 03 and 14 give
    // 14/03/2006. Characters 14 to 19 are passed over. Separators are added even when a part is
    // missing, so an empty name still gives its blanks and slashes.
    return Copy(name, 1, 1) + " " + Copy(name, 2, 2) + " " + Copy(name, 4, 2) + " " + Copy(name, 12, 2) + "/" +
           Copy(name, 10, 2) + "/" + Copy(name, 6, 4) + " ";
}

// The company or registration part: from character 20, the extension left out, trimmed.
std::string PartieNomFichier(const std::string& name) {
    // 23 is the 19 characters before this part plus 4 for an extension such as .XML: a name of 41
    // characters leaves 18. The size is made signed before the subtraction, so a short name gives
    // a negative count, which Copy turns into an empty text.
    return platform::TrimControls(Copy(name, 20, static_cast<long>(name.size()) - 23));
}

// Kind of place 0 or 1: company control; 2 or 3: road control.
const char* TypeDeControle(std::int32_t lieuType) {
    if (lieuType == 0 || lieuType == 1) return "E";
    if (lieuType == 2 || lieuType == 3) return "R";
    return "";
}

constexpr const char* kAucun = "<<Aucun>>";

}  // namespace

std::string ResumeNomFichierControle(const std::string& fileName) {
    return EnTeteNomFichier(fileName) + Replaced(PartieNomFichier(fileName), '_', ' ');
}

std::string ResumeSETNomFichierControle(const std::string& fileName) {
    std::string bulletin;
    std::string rest = fileName;
    // From 12^06_2_E75JD20060314093000TRANSPORTS^EXEMPLE.XML the first cut gives the bulletin
    // 12/06 and the second drops 2_, so that the fixed positions count from E75. Without an
    // underscore the bulletin stays empty and the whole name is read as a plain one.
    const std::size_t first = rest.find('_');
    if (first != std::string::npos) {
        bulletin = Replaced(rest.substr(0, first), '^', '/');
        rest.erase(0, first + 1);
        const std::size_t version = rest.find('_');
        if (version != std::string::npos) rest.erase(0, version + 1);
    }
    // Underscores in the name part stay here, where the plain summary makes them blanks.
    return bulletin + " " + EnTeteNomFichier(rest) + Replaced(PartieNomFichier(rest), '^', '/');
}

// ---- TFDCType ----

std::string TFDCType::DeriveLogoCheminComplet() { return TPoste::Complet(GetLogoChemin()); }

// ---- TPays ----

std::int32_t TPays::DerivePrioriteInv() { return 9 - GetPriorite(); }

// In ascending text order a key beginning with 0 (Priorite 9) comes first. This needs a single
// digit: 10 would sort before 2.
std::string TPays::DeriveTri() { return std::to_string(GetPrioriteInv()) + " " + AsString(); }

std::string TPays::DeriveTriNationalite() { return std::to_string(GetPrioriteInv()) + " " + GetNationalite(); }

// ---- TPoste ----

void TPoste::CompleteCreate() {
    // The number and the text hold the same root, so a new default must be set in both.
    SetRacineNumeroBDC(2005);
    SetRacineNumeroBDCTXT("2005");
    SetLastNumeroBDC(0);
    SetOPTIONSREPOS8H(2);
}

std::string TPoste::Complet(const std::string& path) {
    // The result can change with the working folder while no stored attribute has changed.
    ReadsOutsideState();  // the working folder
    return CheminAbsolu(path);
}

std::string TPoste::DeriveCheminFichierControleComplet() { return Complet(GetCheminFichierControle()); }

std::string TPoste::DeriveCheminImportCleMemoireComplet() { return Complet(GetCheminImportCleMemoire()); }

std::string TPoste::DeriveCheminImportFichierCarteComplet() { return Complet(GetCheminImportFichierCarte()); }

std::string TPoste::DeriveCheminImportFichierTachyComplet() { return Complet(GetCheminImportFichierTachy()); }

std::string TPoste::DeriveCheminTemporaireComplet() { return Complet(GetCheminTemporaire()); }

std::string TPoste::DeriveCheminExportComplet() { return Complet(GetCheminExport()); }

// ---- TSession ----

std::string TSession::DeriveCalc_TypeDeControle_RouE() { return TypeDeControle(GetLieuType()); }

std::string TSession::DeriveCalc_LieuTypeTXT1() {
    ReadsOutsideState();  // the translated label
    const std::int32_t lieuType = GetLieuType();
    std::string text = GetTextesReference().GetLibelleTypeLieu(lieuType);
    // Code or commune follows the label with no separator, and only when the link is set;
    // otherwise the label stands alone.
    if (lieuType == 2 && GetrLieuAire() != nullptr) text += GetrLieuAire()->GetCode();
    if (lieuType == 3 && GetrLieuCommune() != nullptr) text += GetrLieuCommune()->AsString();
    return text;
}

// Completes the first text: for type 2 the title of the area whose code is there, for type 3 the
// road beside the commune. Other types and missing links give an empty text.
std::string TSession::DeriveCalc_LieuTypeTXT2() {
    const std::int32_t lieuType = GetLieuType();
    if (lieuType == 2 && GetrLieuAire() != nullptr) return GetrLieuAire()->GetIntitule();
    if (lieuType == 3 && GetrLieuVoie() != nullptr) return GetrLieuVoie()->AsString();
    return std::string();
}

std::string TSession::DeriverControleurTXT() {
    const TSelectControleurList& slots = GetrSelectControleur();
    // Without slots a single placeholder is given, whatever NbControleur says.
    if (slots.Count() == 0) return kAucun;
    std::int32_t count = 1;
    const TPoste* poste = GetrPoste();
    if (poste != nullptr && poste->GetrFDCType() != nullptr) count = poste->GetrFDCType()->GetNbControleur();
    std::string text;
    // Runs over the number wanted, not over the slots: with NbControleur 2 and one filled slot the
    // text is that controller, a dash and <<Aucun>>. Slots past the number are left out, and a
    // number of 0 gives an empty text.
    for (std::int32_t j = 0; j < count; ++j) {
        if (j > 0) text += " - ";
        const TControleur* controleur = j < slots.Count() ? slots[j]->GetrControleur() : nullptr;
        text += controleur != nullptr ? controleur->AsString() : kAucun;
    }
    return text;
}

// ---- TControleRef ----

std::string TControleRef::NomResume() const {
    const std::string ouvert = GetNomFichierControleOuvert();
    return ouvert.empty() ? GetFileName() : ouvert;
}

std::string TControleRef::DeriveResume() { return ResumeNomFichierControle(NomResume()); }

std::string TControleRef::DeriveResumeSET() { return ResumeSETNomFichierControle(NomResume()); }

// ---- TInfractionType ----

namespace {

bool GraviteCinquiemeClasse(const TInfractionType& type) {
    const TInfractionGravite* gravite = type.GetrInfractionGravite();
    // A type without a gravity gives false.
    return gravite != nullptr && gravite->GetCode() == 2;
}

}  // namespace

bool TInfractionType::DeriveCinquiemeClasse() { return GraviteCinquiemeClasse(*this); }

bool TInfractionType::DeriveCC() { return GraviteCinquiemeClasse(*this); }

// ---- TDictionnaire ----

TDictionnaireRecord* TDictionnaire::FindRecord(const std::string& key) const {
    // Walks the entries in list order, so a second entry with the same key is not reached.
    for (TDictionnaireRecord* record : GetrDictionnaireRecord())
        if (record->GetID() == key) return record;
    return nullptr;
}

TDictionnaireRecord& TDictionnaire::RecordFor(const std::string& key) {
    // Looking first keeps a key single as long as entries are added through here.
    if (TDictionnaireRecord* record = FindRecord(key)) return *record;
    TDictionnaireRecord& record = GetrDictionnaireRecord().AddNew();
    record.SetID(key);
    return record;
}

std::int32_t TDictionnaire::GetValueInteger(const std::string& key, std::int32_t defaultValue) const {
    const TDictionnaireRecord* record = FindRecord(key);
    // The default is for a missing entry only: one made by SetValueString is found too, and its
    // Value is returned even if no integer was set.
    return record != nullptr ? record->GetValue() : defaultValue;
}

void TDictionnaire::SetValueInteger(const std::string& key, std::int32_t value) { RecordFor(key).SetValue(value); }

std::string TDictionnaire::GetValueString(const std::string& key, const std::string& defaultValue) const {
    const TDictionnaireRecord* record = FindRecord(key);
    return record != nullptr ? record->GetValueStr() : defaultValue;
}

void TDictionnaire::SetValueString(const std::string& key, const std::string& value) {
    RecordFor(key).SetValueStr(value);
}

bool TDictionnaire::GetValueBoolean(const std::string& key, bool defaultValue) const {
    // The default travels as 1 or 0, so the comparison with 0 gives it back unchanged.
    return GetValueInteger(key, defaultValue ? 1 : 0) != 0;
}

void TDictionnaire::SetValueBoolean(const std::string& key, bool value) { SetValueInteger(key, value ? 1 : 0); }

}  // namespace karvelon
