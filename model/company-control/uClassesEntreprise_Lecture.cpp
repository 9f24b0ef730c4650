// Reading a company file: its structure and holder, a disc's metadata, and the reading made from it.
#include <filesystem>

#include "model/company-control/uArchivableMetadata.h"
#include "model/company-control/uClassesEntreprise.h"
#include "platform/IniFile.h"
#include "tacho/download/zemUnzip1B.h"
#include "tacho/model/zemCodePage.h"
#include "tacho/model/zemDebugOutput.h"
#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"

namespace karvelon {

namespace {

constexpr std::size_t kCardNumberKey = 14;
constexpr const char* kSectionDisque = "DOCUMENT-TACHOGRAPH_SHEET";
constexpr std::string_view kSectionContexte = "CONTEXT_DIALOG";

std::string FilePart(const std::string& fileName) { return std::filesystem::path(fileName).filename().string(); }

TObjectSerializableSpace& SpaceOf(const TObjectSerializable& object) {
    if (object.OwnerSpace() == nullptr) throw EZEMException("Fichier du contrôle entreprise sans espace");
    return *object.OwnerSpace();
}

// A text field of a card: its code-page byte, then the characters.
template <std::size_t N>
std::string CodePageText(const std::array<std::uint8_t, N>& field) {
    return CodePageToUtf8(TrimControls(std::string(field.begin() + 1, field.end())), field[0]);
}

TDateTime BirthDateOf(const TDriverCardHolderIdentification& holder) {
    try {
        return holder.GetBirthDate();
    } catch (const EConvertError&) {
        return 0;  // a year that is not valid: no birth date
    }
}

// Bytes that walk without naming their holder (a card without its identification, a transfer
// without its overview) are no reading: garbage can walk that far.
bool NommeSonTitulaire(const TIntegrite1B& integrite) {
    switch (integrite.TypeProprietaire()) {
        case tpConducteur: return integrite.CardIdentification() != nullptr;
        case tpVehicule: return !integrite.VehicleIdentificationNumber().empty();
        default: return true;
    }
}

// The driver of a card file: the holder of a driver card, or of a workshop card.
TID1BConducteur* IdentiteCarte(TObjectSerializableSpace& space, const TIntegrite1B& integrite) {
    auto* identite = space.Create<TID1BConducteur>();
    const TCardIdentification* card = integrite.CardIdentification();
    identite->SetCardIssuingMemberState(card->cardIssuingMemberState);
    identite->SetCardNumberConducteur(card->GetCardNumber().substr(0, kCardNumberKey));
    if (const auto* driver = integrite.DriverCardHolderIdentification()) {
        identite->SetDriverNom(driver->GetHolderSurname());
        identite->SetDriverPrenom(driver->GetHolderFirstNames());
        identite->SetBirthDate(BirthDateOf(*driver));
    } else if (const auto* workshop = integrite.WorkshopCardHolderIdentification()) {
        identite->SetDriverNom(workshop->GetHolderSurname());
        identite->SetDriverPrenom(CodePageText(workshop->holderFirstNames));
    }
    return identite;
}

// The vehicle of a vehicle-unit file, with the kinds and nation of its archived metadata.
TID1BVehicule* IdentiteVehicule(TObjectSerializableSpace& space, const TIntegrite1B& integrite,
                                const TArchivableMetadata& metadata) {
    auto* identite = space.Create<TID1BVehicule>();
    identite->SetVehicleRegistrationNumber(TrimControls(integrite.VehicleRegistrationNumber()));
    identite->SetTypeActivite(TypeTransportSuedois(metadata.VehicleType));
    identite->SetModeFonctionnement(ModeTransportSuedois(metadata.TransportType));
    // A Swedish archive names its vehicles' nation; otherwise the file's nation stays, so that
    // the vehicle is found again under the nation the drivers' cards record.
    identite->SetVehicleRegistrationNation(IsPaysSuede(metadata.Country) ? kNationSuede
                                                                        : integrite.VehicleRegistrationNation());
    return identite;
}

}  // namespace

void TFichier1B::Lire() {
    idOption7 = 0;
    TArchivableMetadata metadata;
    if (LoadArchivableMetadata(FileName, metadata)) idOwnerOption7 = metadata.Id;

    std::vector<std::uint8_t> bytes = ReadWholeFile(FileName);
    const std::size_t size = bytes.size();
    std::string name = FileName;
    UnzipTachoStream(bytes, name);
    PreparedFileName = bytes.size() != size ? name : std::string();

    const TIntegrite1B integrite(FilePart(PreparedFileName.empty() ? FileName : PreparedFileName), bytes, false);
    StartPeriode = integrite.GetFirstActivityDateLocal();
    EndPeriode = integrite.GetLastActivityDateLocal();
    EtatStructureFichier = NommeSonTitulaire(integrite) ? integrite.EtatStructureFichier() : esfError;
    EtatDonnees = integrite.EtatDonnees();
    SignatureTXT = integrite.SignatureTXT();
    TypeProprietaire = integrite.TypeProprietaire();
    DownloadDateLocal = integrite.GetDownloadDateLocal();
    DownloadDateGMT = integrite.DownloadDate();

    TID1B* identite = nullptr;
    if (EtatStructureFichier == esfOk) {
        if (TypeProprietaire == tpConducteur) identite = IdentiteCarte(SpaceOf(*this), integrite);
        else if (TypeProprietaire == tpVehicule) identite = IdentiteVehicule(SpaceOf(*this), integrite, metadata);
        if (identite != nullptr && idOwnerOption7 > 0) identite->SetIdOption7(idOwnerOption7);
    }
    Identite.Set(identite);
}

void TDiskSheet::Lire() {
    TArchivableMetadata driver;
    if (!LoadArchivableMetadata(FileName, driver) || !driver.EstConducteur) throw EZEMException("No driver associated");

    const platform::IniFile ini{std::filesystem::path(FileName)};
    StartPeriode = StrToDateMetadata(ini.ReadString(kSectionDisque, "StartDate", ""));
    Note = ini.ReadString(kSectionDisque, "Note", "");
    Comment = ini.ReadString(kSectionDisque, "CommentsFromOperator", "");
    idOption7 = NumeroDisque(FileName);
    TObjectSerializableSpace& space = SpaceOf(*this);
    for (const std::string& section : ini.ReadSections()) {
        if (!section.starts_with(kSectionContexte)) continue;
        auto* context = space.Create<TDiskSheetContext>();
        context->RegistrationNumber = ini.ReadString(section, "RegNb", "");
        context->Country = ini.ReadString(section, "Country", "");
        context->OdometerStart = static_cast<std::int32_t>(ini.ReadInteger(section, "KmStart", 0));
        context->OdometerEnd = static_cast<std::int32_t>(ini.ReadInteger(section, "KmEnd", 0));
        context->StartLocation = ini.ReadString(section, "StartLocation", "");
        context->EndLocation = ini.ReadString(section, "EndingLocation", "");
        context->StartTime = StrToTimeMetadata(ini.ReadString(section, "Time", ""));
        Contexts.Add(context);
    }

    EndPeriode = StartPeriode;
    EtatStructureFichier = esfOk;
    EtatDonnees = edOk;
    SignatureTXT.clear();
    TypeProprietaire = tpConducteur;
    idOwnerOption7 = driver.Id;

    auto* identite = space.Create<TID1BConducteur>();
    identite->SetDriverPrenom(driver.Forename);
    identite->SetDriverNom(driver.Lastname);
    identite->SetIdOption7(idOwnerOption7);
    identite->SetBirthDate(StrToDateMetadata(driver.DateofBirth));
    Identite.Set(identite);
}

void TFichier1B::Analyse(TzemAnalyse* analyseur, TzemSource1bFile* source) {
    // A disc holds no tachograph data: its reading comes from the disc-image entry.
    if (analyseur == nullptr || source == nullptr || IsDisque()) return;
    auto lecture = std::make_unique<TzemLecture>();
    lecture->AnalyseVitesse = false;
    source->TypeSourceBinaire = tsbFile;
    source->binaryFileName = FileName;
    source->preparedFileName = PreparedFileName;
    const bool verification = GetEtatSignature() == esInconnu;
    source->VerificationSignature = verification;
    TDateTime dateRef = EncodeDate(1980, 1, 1);
    try {
        if (!analyseur->FillLecture(*source, *lecture, dateRef, 0, false)) return;
    } catch (const std::exception& error) {
        // A file gone or damaged since it was listed: no reading, the others go on.
        ZemDebugOutput("Contrôle entreprise, lecture impossible : " + FileName + " : " + error.what());
        return;
    }
    if (verification) SignatureTXT = lecture->SignatureTXT;
    Lu = true;
    Lecture = std::move(lecture);
}

}  // namespace karvelon
