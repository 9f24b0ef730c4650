/*
 * Lists the usable tachograph files of a folder and passes the chosen ones on for import.
 * AjouteDossier decodes each entry and keeps those that pass the structure check; Ligne then
 * describes a kept reading and Importe sends its file's bytes. Both address readings by their
 * index in one list that only grows, so an index stays valid after further folders are added.
 */
#include "acquisition/sources/gui/ImportDossier.h"

#include <algorithm>
#include <exception>

#include "platform/CodePage.h"
#include "platform/FileOps.h"
#include "tacho/download/zemIntegrite1B.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"

namespace karvelon::acquisition {

namespace {

std::string DateHeure(TDateTime date) {
    const TZemFormatSettings settings = CurrentZemFormatSettings();
    return FormatDateTimeZem(settings.ShortDateFormat + " " + settings.LongTimeFormat, date,
                             settings);
}

std::vector<std::filesystem::path> Entrees(const std::filesystem::path& dossier) {
    std::vector<std::filesystem::path> entrees;
    std::error_code erreur;
    // With the error code, a folder that is missing or cannot be opened gives an empty list
    // instead of an exception.
    for (const auto& entree : std::filesystem::directory_iterator(dossier, erreur)) {
        entrees.push_back(entree.path());
    }
    // The directory iterator promises no order, hence the sort that makes the rows come out by
    // name.
    std::sort(entrees.begin(), entrees.end());
    return entrees;
}

bool EstCarte(const TzemLecture& lecture) {
    // The emptiness test must come first, as the next one reads the first character.
    return !lecture.GetSourceType().empty() && lecture.GetSourceType()[0] == 'C';
}

// A card ("C_") or vehicle-unit ("T_") reading whose structure is whole.
bool StructureSaine(const TzemLecture& lecture) {
    const std::string& type = lecture.GetSourceType();
    // Importe relies on this filter: having let only 'C' and 'T' through, it can treat whatever is
    // not a card as a vehicle unit.
    if (type.empty() || (type[0] != 'C' && type[0] != 'T')) return false;
    const TIntegrite1B* integrite = GetIntegrite1B(lecture);
    if (!integrite || integrite->EtatStructureFichier() != esfOk) return false;
    // A file the decoder could make nothing of names no holder and no vehicle.
    const TsourceSpecificInfo* info = lecture.GetsourceSpecificInfos();
    return info && !platform::TrimControls(info->GetLibelle()).empty();
}

}  // namespace

std::unique_ptr<TzemLecture> TImportDossier::Analyse(const std::filesystem::path& chemin) const {
    TzemSource1bFile source;
    // Signatures are not checked during the listing; acceptance rests on the decoded structure and
    // on a non-blank label.
    source.VerificationSignature = false;
    source.TypeSourceBinaire = tsbFile;
    source.binaryFileName = chemin.string();
    TzemAnalyse analyse;
    auto lecture = std::make_unique<TzemLecture>();
    TDateTime dateRef = EncodeDate(1980, 1, 1);
    try {
        // The analysis keeps a file whose structure is damaged (to show the damage): such a
        // file is no tachograph download to offer here.
        if (analyse.FillLecture(source, *lecture, dateRef, 0, true) && StructureSaine(*lecture)) {
            return lecture;
        }
    } catch (const std::exception&) {
        // not a tachograph file: passed over
    }
    // Refusal and decoding errors both end here, so one bad entry does not stop the rest of the
    // folder.
    return nullptr;
}

int TImportDossier::AjouteDossier(const std::filesystem::path& dossier) {
    int ajoutes = 0;
    for (const std::filesystem::path& chemin : Entrees(dossier)) {
        std::unique_ptr<TzemLecture> lecture = Analyse(chemin);
        if (!lecture) continue;
        fichiers_.push_back({chemin, std::move(lecture)});
        ++ajoutes;
    }
    return ajoutes;
}

std::vector<std::string> TImportDossier::Entetes() {
    return {"Fichier", "Chauff./Immat.", "Debut donnees", "Fin donnees",
            "Signature valide?/Periode valide?"};
}

std::vector<std::string> TImportDossier::Ligne(std::size_t index) const {
    // Unlike Importe, which skips an index out of range, this access raises std::out_of_range.
    const TFichierImporte& fichier = fichiers_.at(index);
    const TzemLecture& lecture = *fichier.Lecture;
    const TsourceSpecificInfo* info = lecture.GetsourceSpecificInfos();
    return {fichier.Chemin.filename().string(), info ? info->GetLibelle() : std::string(),
            DateHeure(lecture.GetactivityStartDateLocal()),
            DateHeure(lecture.GetactivityEndDateLocal()), "non/non"};
}

int TImportDossier::Importe(const std::vector<std::size_t>& indexes,
                            IImportLectures& import) const {
    int remis = 0;
    for (std::size_t index : indexes) {
        if (index >= fichiers_.size()) continue;
        const TFichierImporte& fichier = fichiers_[index];
        std::string octets;
        try {
            // The bytes are read again from disk, as the list keeps only the path and the decoded
            // reading. The size limit applies to this read.
            octets = platform::ReadFileBounded(fichier.Chemin, kTailleMaxFichier);
        } catch (const std::exception&) {
            continue;  // gone or changed since it was listed
        }
        const TByteStream donnees(octets.begin(), octets.end());
        const std::string nom = fichier.Chemin.string();
        if (EstCarte(*fichier.Lecture)) {
            import.ImportLectureCarte(nom, donnees, 0, "CF");
        } else {
            import.ImportLectureVU(nom, donnees, "TF");
        }
        // Counts only files actually handed over: three indexes, of which one is out of range and
        // one file is gone, return 1.
        ++remis;
    }
    return remis;
}

}  // namespace karvelon::acquisition
