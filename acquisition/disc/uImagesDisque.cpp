/*
 * Finds scanned disc images under the OPTION7 trees, loads each metadata file into a record and
 * moves images between folders by renaming. The metadata path is the key to a record: the two
 * image paths are derived from it, and later moves work on these three paths. Searches go through
 * each root given by ALire, list one folder and load what they find. A driver's state is not kept
 * up to date by the moves, so it has to be recomputed after files change place. A missing folder
 * or file mostly gives an empty result instead of an exception.
 */
#include "acquisition/disc/uImagesDisque.h"

#include <algorithm>
#include <system_error>

#include "model/company-control/uArchivableMetadata.h"
#include "model/company-control/uControleCourant.h"
#include "model/control/BusinessClassesControle.h"
#include "platform/FileNames.h"
#include "platform/FileOps.h"
#include "platform/IniFile.h"
#include "tacho/model/zemDebugOutput.h"
#include "tacho/model/zemUtils.h"

namespace karvelon {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSectionDisque = "DOCUMENT-TACHOGRAPH_SHEET";
constexpr const char* kSectionOrigine = "ORIGIN_DRIVER";
constexpr const char* kPrefixeContexte = "CONTEXT_DIALOG-";
constexpr std::string_view kFinMetadata = "metadata.ini";
constexpr int kMinutesParJour = 1440;

// Holds the one text shared by the setter and the getter. As a function-local static it is built
// at first use, so it does not depend on the initialization order of other files.
std::string& TexteConducteurInconnu() {
    static std::string text = "Conducteur inconnu";
    return text;
}

// The image beside the metadata, its last 12 characters "metadata.ini" replaced, found in any case.
std::string CheminImage(const std::string& metadata, const std::string& fin) {
    // A shorter path would make the subtraction below wrap around. With "front.jpg",
    // "Disk_3_metadata.ini" becomes "Disk_3_front.jpg".
    if (metadata.size() < kFinMetadata.size()) return {};
    const fs::path chemin = platform::ResolveNoCase(metadata.substr(0, metadata.size() - kFinMetadata.size()) + fin);
    std::error_code error;
    return fs::is_regular_file(chemin, error) ? chemin.string() : std::string();
}

// Converts a day fraction to minutes: "06:30" is about 0.27083 of a day, times 1440 gives 390.
// Rounding matters because the fraction is inexact and truncation could lose a minute. Unreadable
// text counts as midnight.
int MinutesDe(const std::string& texte) {
    TDateTime heure = 0;
    if (!StrToHeureMinute(texte.empty() ? "00:00" : texte, heure)) return 0;
    return static_cast<int>(DelphiRound(heure * kMinutesParJour));
}

// The regular files of the folder whose name passes the test, in name order.
template <class Test>
std::vector<std::string> FichiersDe(const fs::path& folder, Test test) {
    std::vector<std::string> noms;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    // A folder that is missing or can't be opened sets the error, so the loop does not run and the
    // list stays empty.
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        // Kept apart from the loop's error, so that one entry whose type can't be read is passed
        // over without ending the listing.
        std::error_code statut;
        if (it->is_regular_file(statut) && test(it->path().filename().string())) noms.push_back(it->path().string());
    }
    // Directory iteration has no defined order. The sort compares text, so "Disk_10_" comes before
    // "Disk_2_".
    std::sort(noms.begin(), noms.end());
    return noms;
}

bool FinitParMetadata(const std::string& nom) {
    return nom.size() >= kFinMetadata.size() && LowerAscii(nom.substr(nom.size() - kFinMetadata.size())) == kFinMetadata;
}

// Moves the file into the folder under its name; the new full name, or empty when it did not move.
std::string Deplace(const std::string& fichier, const fs::path& folder) {
    std::error_code error;
    // An absent file and a refused move both give an empty result, but only the refused move is
    // logged.
    if (fichier.empty() || !fs::exists(fichier, error)) return {};
    const fs::path cible = folder / fs::path(fichier).filename();
    if (!platform::RenameNoReplace(fichier, cible)) {
        ZemDebugOutput("Image de disque non déplacée : " + fichier + " vers " + folder.string());
        return {};
    }
    return cible.string();
}

// When the move fails the field keeps its old path, which is still where the file lies.
void DeplaceEtSuit(std::string& champ, const fs::path& folder) {
    if (std::string nouveau = Deplace(champ, folder); !nouveau.empty()) champ = std::move(nouveau);
}

bool LuParDisque(const TConducteur& conducteur) {
    for (const TLecture* lecture : conducteur.GetrLecture())
        if (lecture->GetSourceType() == "DI") return true;
    return false;
}

}  // namespace

std::string NettoieNomFichier(const std::string& name) {
    // The search also fails for an empty name, hence the minimum of one underscore: "" gives "_"
    // and ".." gives "__".
    if (name.find_first_not_of('.') == std::string::npos) return std::string(std::max<std::size_t>(name.size(), 1), '_');
    std::string nettoye = name;
    // Replaces one character by one, so the length stays the same: "12/34 A" becomes "12_34_A".
    for (char& c : nettoye)
        if (c == ' ' || c == '/' || c == '\\' || c == '?' || c == '*' || c == '\0') c = '_';
    return nettoye;
}

namespace {

// The cleaned name is never empty, "." or "..", so the image folders stay inside OPTION7.
std::string NomDossierControle(const TControle& controle) { return NettoieNomFichier(controle.GetNumeroBDC()); }

}  // namespace

fs::path RepertoireDisquesControle(const fs::path& racine, const TControle& controle) {
    // The last empty element only adds the trailing separator; appending "DRIVER" or "QUEUE"
    // afterwards does not double it.
    return racine / "OPTION7" / NomDossierControle(controle) / "";
}

fs::path RepertoireImagesConducteur(const fs::path& racine, const TControle& controle, std::int32_t idOption7) {
    return RepertoireDisquesControle(racine, controle) / "DRIVER" / std::to_string(idOption7);
}

fs::path RepertoireQueueImages(const fs::path& racine, const TControle& controle) {
    return RepertoireDisquesControle(racine, controle) / "QUEUE";
}

std::vector<fs::path> TDossiersImages::ALire() const {
    std::vector<fs::path> dossiers{Travail};
    std::error_code error;
    // Two tests are needed to avoid listing images twice. The textual one works even when the
    // folders don't exist, where equivalent fails and returns false; equivalent recognizes one
    // folder reached by two different paths.
    if (!Ancien.empty() && Ancien.lexically_normal() != Travail.lexically_normal() &&
        !fs::equivalent(Travail, Ancien, error))
        dossiers.push_back(Ancien);
    return dossiers;
}

// The text is copied into a record when it is loaded, so records already in a list keep the
// earlier text.
void SetTexteConducteurInconnu(std::string text) { TexteConducteurInconnu() = std::move(text); }

const std::string& GetTexteConducteurInconnu() { return TexteConducteurInconnu(); }

// ---- one image ----

TImageDiskData::TImageDiskData(std::string metadata, TDateTime heureDebut, TDateTime dateDebut, std::string back,
                               std::string front)
    : DateDebut(dateDebut),
      HeureDebut(heureDebut),
      CheminMetadata(std::move(metadata)),
      CheminFront(std::move(front)),
      CheminBack(std::move(back)) {}

bool TImageDiskData::IsInQueue() const { return LowerAscii(CheminMetadata).find("queue") != std::string::npos; }

void TImageDiskData::MoveFiles(const fs::path& folder) const {
    std::error_code error;
    if (!fs::is_directory(folder, error)) return;
    for (const std::string* fichier : {&CheminMetadata, &CheminFront, &CheminBack}) Deplace(*fichier, folder);
}

void TImageDiskData::MoveToQueue(const fs::path& queue) {
    // The driver file must be looked up before the moves, because CheminMetadata then points into
    // the queue and its parent is no longer the driver's folder. Without a driver file the origin
    // already in the metadata is kept.
    if (const auto driver = platform::FindNoCase(fs::path(CheminMetadata).parent_path(), kDriverMetadata)) {
        const platform::IniFile origine(*driver);
        const std::string nom = origine.ReadString("DRIVER", "Lastname", "");
        const std::string prenom = origine.ReadString("DRIVER", "Forename", "");
        const std::string naissance = origine.ReadString("DRIVER", "DateOfBirth", "");
        platform::IniFile metadata{fs::path(CheminMetadata)};
        metadata.WriteString(kSectionOrigine, "Lastname", nom);
        metadata.WriteString(kSectionOrigine, "Forename", prenom);
        metadata.WriteString(kSectionOrigine, "DateOfBirth", naissance);
        // Saved while the metadata still lies at the path it was opened from; the move just below
        // takes the updated file along.
        metadata.Save();
        Nom = nom;
        Prenom = prenom;
        if (!naissance.empty()) DateNaissance = StrToDateMetadata(naissance);
    }
    // The three moves are independent: if the front image is refused, the other two can still go
    // and CheminFront keeps its old place.
    DeplaceEtSuit(CheminMetadata, queue);
    DeplaceEtSuit(CheminFront, queue);
    DeplaceEtSuit(CheminBack, queue);
}

// ---- loading ----

void ChargeContextesDisque(const std::string& metadata, std::vector<TDiskContext>& contextes) {
    std::error_code error;
    if (!fs::is_regular_file(metadata, error)) return;
    const platform::IniFile ini{fs::path(metadata)};
    // Start of the previous context, used to detect midnight. Beginning at 0 leaves the first
    // context's time as read.
    int precedent = 0;
    for (int k = 1;; ++k) {
        const std::string section = kPrefixeContexte + std::to_string(k);
        if (!ini.SectionExists(section)) break;
        TDiskContext contexte;
        contexte.Numero = k;
        contexte.RegNb = ini.ReadString(section, "RegNb", "");
        contexte.Suedois = IsPaysSuede(ini.ReadString(section, "Country", ""));
        contexte.MinutesDebut = MinutesDe(ini.ReadString(section, "Time", "00:00"));
        // A time earlier than the previous context's is taken as the next day. For 22:00, 01:30
        // and 03:00 the minutes read are 1320, 90 and 180, and those stored are 1320, 1530 and
        // 1620, since each comparison uses the already shifted value.
        if (contexte.MinutesDebut < precedent) contexte.MinutesDebut += kMinutesParJour;
        precedent = contexte.MinutesDebut;
        contexte.KmStart = static_cast<std::int32_t>(ini.ReadInteger(section, "KmStart", 0));
        contexte.KmEnd = static_cast<std::int32_t>(ini.ReadInteger(section, "KmEnd", 0));
        contexte.StartLocation = ini.ReadString(section, "StartLocation", "");
        contexte.EndingLocation = ini.ReadString(section, "EndingLocation", "");
        contextes.push_back(std::move(contexte));
    }
}

std::unique_ptr<TImageDiskData> ChargeImageDiskData(const std::string& metadata) {
    std::error_code error;
    if (!fs::is_regular_file(metadata, error)) return nullptr;
    const platform::IniFile ini{fs::path(metadata)};
    // The constructor takes the time before the date and the back before the front. These
    // neighbours share a type, so swapping them would still compile.
    auto image = std::make_unique<TImageDiskData>(
        metadata, StrToTimeMetadata(ini.ReadString(std::string(kPrefixeContexte) + "1", "Time", "00:00")),
        StrToDateMetadata(ini.ReadString(kSectionDisque, "StartDate", "")), CheminImage(metadata, "back.jpg"),
        CheminImage(metadata, "front.jpg"));
    image->Prenom = ini.ReadString(kSectionOrigine, "Forename", "");
    image->Nom = ini.ReadString(kSectionOrigine, "Lastname", "");
    // The substitute text is used only when both names are missing; a last name alone is enough to
    // keep the record as it is.
    if (image->Prenom.empty() && image->Nom.empty()) image->Prenom = GetTexteConducteurInconnu();
    image->DateNaissance = StrToDateMetadata(ini.ReadString(kSectionOrigine, "DateOfBirth", ""));
    const std::string marque = ini.ReadString(kSectionDisque, "BrandCode", "");
    // Only the first character of the code is kept, and front() must not be called on an empty
    // string.
    image->BrandCode = marque.empty() ? ' ' : marque.front();
    return image;
}

// ---- waiting images ----

void FindImagesDisqueConducteur(TImageDiskDataList* list, const TDossiersImages& dossiers, const TControle* controle,
                                const TConducteur& conducteur) {
    const std::int32_t id = conducteur.GetidOption7();
    // An idOption7 of 0 names no image folder, so such a driver has no waiting images.
    if (list == nullptr || controle == nullptr || id == 0) return;
    // Images from the working folder come first, then those of the older tree; names are sorted
    // within each folder, not across both.
    for (const fs::path& racine : dossiers.ALire()) {
        const fs::path folder = RepertoireImagesConducteur(racine, *controle, id);
        for (const std::string& metadata : FichiersDe(folder, [](const std::string& nom) { return IsDiskMetadata(nom); })) {
            if (IsImageDisqueLiee(controle, metadata, id)) continue;
            // A file that vanished between the listing and the loading gives nullptr and is left
            // out, so the list holds no null records.
            if (auto image = ChargeImageDiskData(metadata)) list->push_back(std::move(image));
        }
    }
}

void FindImagesDisqueQueue(TImageDiskDataList* list, const TDossiersImages& dossiers, const TControle* controle) {
    if (list == nullptr || controle == nullptr) return;
    // Unlike the driver search, this one does not ask whether a reading already uses the image,
    // and it accepts whatever precedes "metadata.ini" in the name.
    for (const fs::path& racine : dossiers.ALire())
        for (const std::string& metadata : FichiersDe(RepertoireQueueImages(racine, *controle), FinitParMetadata))
            if (auto image = ChargeImageDiskData(metadata)) list->push_back(std::move(image));
}

void UpdateStatutImagesDisque(const TDossiersImages& dossiers, const TControle* controle, TConducteur* conducteur) {
    if (conducteur == nullptr) return;
    TImageDiskDataList images;
    // Only whether the list is empty counts; the records are discarded on return. With a null
    // control or an idOption7 of 0 it stays empty, and the state rests on the driver's readings
    // alone.
    FindImagesDisqueConducteur(&images, dossiers, controle, *conducteur);
    if (!images.empty()) conducteur->SetEtatLectureImagesDisque(2);
    else conducteur->SetEtatLectureImagesDisque(LuParDisque(*conducteur) ? 1 : 0);
}

void UpdateStatutImagesDisqueControle(const TDossiersImages& dossiers, TControle* controle) {
    if (controle == nullptr) return;
    // Each driver costs a new folder search and a load of its waiting metadata, as nothing is
    // cached between drivers.
    for (TConducteur* conducteur : controle->GetrConducteur())
        UpdateStatutImagesDisque(dossiers, controle, conducteur);
}

}  // namespace karvelon
