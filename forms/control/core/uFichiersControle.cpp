/*
 * Gathers the files of a control in memory as names and bytes, then writes them into a folder. The
 * list comes from archive entries the caller has read beforehand or from the readings of drivers,
 * company cards and vehicles, which are decoded and unzipped on the way. Doubled names are settled
 * once the list is complete, because the writing replaces a file of the same name. A reading
 * without data is dropped, and a file that can't be written is noted while the others go on.
 */
#include "forms/control/core/uFichiersControle.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "model/control/BusinessClassesControle.h"
#include "model/persistence/zemArchive.h"
#include "platform/FileOps.h"
#include "shell/core/uCheminsUtils.h"
#include "shell/core/uOutilsControle.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "tacho/download/zemFileName1B.h"
#include "tacho/download/zemUnzip1B.h"
#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemNotifier.h"
#include "tacho/sources/zemBase64.h"

namespace karvelon {

namespace {

// TDateTime counts in days, so a minute is 1/1440.
constexpr TDateTime kMinute = 1.0 / (24 * 60);

std::string Majuscules(std::string texte) {
    // The parameter is unsigned char because toupper is undefined for the negative values a plain
    // char can hold.
    std::transform(texte.begin(), texte.end(), texte.begin(), [](unsigned char c) { return std::toupper(c); });
    return texte;
}

// Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is kept.
// A path that ends in a separator gives an empty name.
std::string PartieFichier(const std::string& chemin) { return chemin.substr(chemin.find_last_of("\\/") + 1); }

// A name fit for a file of the folder: the forbidden signs made "_", never "." or "..".
std::string NomFichier(const std::string& nom) {
    const std::string sur = SanitizeFileName(nom, "_");
    // The "_" goes in front: an empty name becomes "_" and ".." becomes "_..", which no longer
    // means the parent folder when it is joined to a path.
    return sur.empty() || sur == "." || sur == ".." ? "_" + sur : sur;
}

// The readings of the holder whose source type begins with the letter.
std::vector<TLecture*> Lectures(TControlable& titulaire, char lettre) {
    std::vector<TLecture*> lectures;
    // Searching backwards from position 0 can only match the first character, so this is a prefix
    // test; an empty source type doesn't match.
    for (TLecture* lecture : titulaire.GetrLecture())
        if (lecture->GetSourceType().rfind(lettre, 0) == 0) lectures.push_back(lecture);
    return lectures;
}

// The names of the readings without a stored name: the control's date plus one minute per name made.
class TNommage {
public:
    explicit TNommage(TDateTime date) : date_(date) {}
    std::string Nom(const TLecture& lecture, const std::string& prefixe, const char* extension) {
        std::string nom = PartieFichier(lecture.GetFileName());
        if (!nom.empty()) return nom;
        // The minute moves on only when a name is made here: the first gets the control's date,
        // the second that date plus one minute. A reading that Ajoute drops later has still used
        // its minute.
        return prefixe + FormatDateNomFichierCourt(date_ + kMinute * minutes_++) + extension;
    }

private:
    TDateTime date_;
    int minutes_ = 0;
};

void Ajoute(std::vector<TFichierControle>& fichiers, const TLecture& lecture, const std::string& nom) {
    TFichierControle fichier{NomFichier(nom), DecodeBase64(lecture.GetDataBinary())};
    if (fichier.Octets.empty()) return;
    try {
        UnzipTachoStream(fichier.Octets, fichier.Nom);
    } catch (const EZEMException&) {
        // Too short for a tachograph file: written as stored.
    }
    fichiers.push_back(std::move(fichier));
}

}  // namespace

std::vector<TFichierControle> FichiersArchive(const std::vector<TFichierControle>& entrees) {
    std::vector<TFichierControle> fichiers;
    for (const TFichierControle& entree : entrees) {
        const std::string nom = NomFichier(entree.Nom);
        if (Majuscules(nom) != "CTRLENTREPRISE.DAT") fichiers.push_back({nom, entree.Octets});
    }
    return fichiers;
}

std::vector<TFichierControle> FichiersLectures(TControle& controle, bool archivageCarteEntreprise) {
    std::vector<TFichierControle> fichiers;
    // One object serves all the drivers, so the minutes run on from one driver to the next.
    TNommage cartes(controle.GetControleDate());
    for (TConducteur* conducteur : controle.GetrConducteur()) {
        const std::string prefixe = NationHexToAlpha(conducteur->GetDCPays()) + conducteur->GetDCNumero().substr(0, 14);
        for (TLecture* lecture : Lectures(*conducteur, 'C')) Ajoute(fichiers, *lecture, cartes.Nom(*lecture, prefixe, ".C1B"));
    }
    if (archivageCarteEntreprise)
        for (TCarteEntreprise* carte : controle.GetrCarteEntreprise()) {
            // The company-card layout: company, serial number, card number, archive date.
            const std::string nom = BuildE1BFileName(carte->GetNom(), carte->GetNumeroSerie(), carte->GetNumeroCarte(),
                                                     carte->GetDateTimeArchivage());
            // The readings of one card share this name; RendNomsUniques tells them apart later.
            for (TLecture* lecture : Lectures(*carte, 'E')) Ajoute(fichiers, *lecture, nom);
        }
    TNommage vehicules(controle.GetControleDate());
    for (TVehicule* vehicule : controle.GetrVehicule()) {
        const std::string prefixe = FormateChampFixe(vehicule->GetImmatriculation(), 16);
        for (TLecture* lecture : Lectures(*vehicule, 'T')) Ajoute(fichiers, *lecture, vehicules.Nom(*lecture, prefixe, ".V1B"));
    }
    return fichiers;
}

std::vector<TFichierControle> FichiersControle(TControle& controle, const std::vector<TFichierControle>& entreesArchive,
                                               bool archivageCarteEntreprise) {
    // In ZIP mode archivageCarteEntreprise has no effect; otherwise entreesArchive is ignored.
    std::vector<TFichierControle> fichiers = controle.GetModeZIP() ? FichiersArchive(entreesArchive)
                                                                   : FichiersLectures(controle, archivageCarteEntreprise);
    RendNomsUniques(fichiers);
    return fichiers;
}

void RendNomsUniques(std::vector<TFichierControle>& fichiers) {
    // pris holds the names in use anywhere in the list, vus those already passed. With "A.C1B",
    // "a.c1b", "a_2.c1b" the first stays, the second can't take "a_2.c1b" because the third has it
    // and becomes "a_3.c1b", and the third stays.
    std::set<std::string> pris;
    for (const TFichierControle& fichier : fichiers) pris.insert(Majuscules(fichier.Nom));
    std::set<std::string> vus;
    for (TFichierControle& fichier : fichiers) {
        if (vus.insert(Majuscules(fichier.Nom)).second) continue;
        // Without a dot, point is npos: the base is the whole name and the extension is empty.
        const std::size_t point = fichier.Nom.find_last_of('.');
        const std::string base = fichier.Nom.substr(0, point);
        const std::string extension = point == std::string::npos ? std::string() : fichier.Nom.substr(point);
        std::string nom;
        // The test for an empty name lets the loop build its first candidate.
        for (int n = 2; nom.empty() || pris.count(Majuscules(nom)) > 0; ++n) nom = base + "_" + std::to_string(n) + extension;
        fichier.Nom = nom;
        pris.insert(Majuscules(nom));
        vus.insert(Majuscules(nom));
    }
}

std::vector<TFichierControle> LitArchive(const std::filesystem::path& zip) {
    std::vector<TFichierControle> entrees;
    if (zip.empty() || !std::filesystem::exists(zip)) return entrees;
    TZemArchive archive(zip, false);
    for (const std::string& nom : archive.Names()) {
        // An entry that yields no content is passed over, so the list can be shorter than the
        // archive's names.
        const std::optional<std::string> octets = archive.Extract(nom);
        if (octets) entrees.push_back({nom, {octets->begin(), octets->end()}});
    }
    return entrees;
}

int EcritFichiers(const std::vector<TFichierControle>& fichiers, const std::filesystem::path& dossier) {
    int ecrits = 0;
    std::string nonEcrits;
    for (const TFichierControle& fichier : fichiers) {
        try {
            platform::WriteFileAtomic(dossier / fichier.Nom, std::string_view(reinterpret_cast<const char*>(fichier.Octets.data()),
                                                                              fichier.Octets.size()));
            // Counted only after the write has returned. Exceptions other than filesystem_error
            // are not caught here and end the run.
            ++ecrits;
        } catch (const std::filesystem::filesystem_error& erreur) {
            nonEcrits += "\r\n" + fichier.Nom + " : " + erreur.code().message();
        }
    }
    if (!nonEcrits.empty())
        GetZemNotifier().ShowMessage(GetTextesFormes().Texte("LabelSImpossibleEnregistrerFichier") + nonEcrits);
    return ecrits;
}

}  // namespace karvelon
