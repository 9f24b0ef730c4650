#pragma once
// The tachograph files of a control as they leave the system, to a folder or to a disc: their
// names and bytes, from the control's archive in ZIP mode or else from its readings, and their
// writing into a folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace karvelon {

class TControle;

struct TFichierControle {
    std::string Nom;
    std::vector<std::uint8_t> Octets;
    bool operator==(const TFichierControle&) const = default;
};

// ZIP mode: the archive's entries but the company data "CtrlEntreprise.DAT" (any case), each under
// its name made fit for a file.
std::vector<TFichierControle> FichiersArchive(const std::vector<TFichierControle>& entrees);

// The readings' files: the drivers' cards ("C..."), the company cards ("E...", only with
// archivageCarteEntreprise), then the vehicles ("T..."). A reading without a stored file name is
// named from its holder and the control's date plus one minute per name so made (the count starts
// again for the vehicles). Zipped contents come out unzipped under their adjusted names; readings
// without data give no file.
std::vector<TFichierControle> FichiersLectures(TControle& controle, bool archivageCarteEntreprise);

// The files of the control: the archive's in ZIP mode, the readings' otherwise; within the list
// a name met before (any case) gets "_2", "_3", ... before its extension.
std::vector<TFichierControle> FichiersControle(TControle& controle, const std::vector<TFichierControle>& entreesArchive,
                                               bool archivageCarteEntreprise);

// A name met before in the list (any case) gets "_2", "_3", ... before its extension.
void RendNomsUniques(std::vector<TFichierControle>& fichiers);

// Every entry of the archive; none when there is no archive. EArchiveError when it can't be read.
std::vector<TFichierControle> LitArchive(const std::filesystem::path& zip);

// Writes each file into the folder, replacing a file of that name; the number written. A file that
// can't be written is left out and the others are written; the ones left out are named in one
// message ("Impossible d'enregistrer le fichier", each name with its error).
int EcritFichiers(const std::vector<TFichierControle>& fichiers, const std::filesystem::path& dossier);

}  // namespace karvelon
