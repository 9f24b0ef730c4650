/*
 * Copies control files and their archives into a folder and deletes the sources on request.
 * CopieControlesCoches hands each distinct name, then its archive, to Copie, which lets Cible
 * settle the target with the user, has CopieFichier write it and notes the source in a shared
 * TResultatCopie. Deletion follows a successful copy, so a skipped or failed file keeps its
 * source.
 */
#include "backup/core/uCopieControles.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <set>

#include "platform/FileNames.h"
#include "platform/FileOps.h"

namespace karvelon {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNomFichierInvalide =
    "Le nom de fichier ne peut contenir ni \"/\", ni \"\\\", ni caractère de contrôle, ni être \".\" ou \"..\"";

// The target of the file in the destination, asked again as long as the name chosen exists; none
// when the user skips the file.
std::optional<fs::path> Cible(const fs::path& destination, const std::string& nom, IDialogueFichierExiste& dialogue) {
    std::string courant = nom;
    for (;;) {
        const fs::path cible = destination / courant;
        std::error_code erreur;
        // symlink_status looks at the link itself, so a dangling link also counts as an existing
        // target and brings the question.
        if (!fs::exists(fs::symlink_status(cible, erreur)))
            return cible;
        const TReponseFichierExiste reponse = dialogue.Demande(courant);
        if (reponse.Action == TReponseFichierExiste::Ecraser)
            return cible;
        if (reponse.Action != TReponseFichierExiste::Renommer || !EstNomFichierSimple(reponse.NouveauNom))
            return std::nullopt;
        courant = reponse.NouveauNom;
    }
}

void Copie(const fs::path& source, const fs::path& destination, const std::string& nom, IDialogueFichierExiste& dialogue,
           bool purge, TResultatCopie& resultat) {
    const std::optional<fs::path> cible = Cible(destination, nom, dialogue);
    if (!cible || !CopieFichier(source, *cible))
        return;
    ++resultat.Copies;
    resultat.Sources.push_back(source);
    if (purge)
        PurgeFichiers({source});
}

}  // namespace

IDialogueFichierExiste::~IDialogueFichierExiste() = default;

std::string SansBlancs(const std::string& texte) {
    const auto blanc = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t debut = 0, fin = texte.size();
    while (debut < fin && blanc(texte[debut]))
        ++debut;
    while (fin > debut && blanc(texte[fin - 1]))
        --fin;
    return texte.substr(debut, fin - debut);
}

bool EstNomFichierSimple(const std::string& nom) {
    // Without the cast, the bytes of accented UTF-8 letters would be negative where char is signed
    // and pass for control characters.
    const auto interdit = [](char c) { return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20; };
    return !nom.empty() && nom != "." && nom != ".." && std::none_of(nom.begin(), nom.end(), interdit);
}

std::string VerifieNouveauNom(const std::string& nom, const std::string& origine) {
    const std::string nouveau = SansBlancs(nom);
    if (nouveau.empty())
        return "Le nom de fichier ne peut être vide";
    if (!EstNomFichierSimple(nouveau))
        return kNomFichierInvalide;
    // Compared after trimming and without case: for the origin "A.XML", " a.xml " is refused.
    if (platform::SameNameNoCase(nouveau, origine))
        return "Le nom de fichier doit être différent de l'origine";
    return {};
}

bool CopieFichier(const fs::path& source, const fs::path& cible) {
    std::error_code erreur;
    // A target not there yet gives false, with the error kept in erreur, and the copy goes on.
    if (fs::equivalent(source, cible, erreur))
        return false;  // the file onto itself: no copy, and its source must never be purged
    std::ifstream entree(source, std::ios::binary);
    if (!entree)
        return false;
    try {
        platform::AtomicFile sortie(cible);
        std::array<char, 1 << 16> tampon;
        // The last read falls short and fails, yet gcount still holds its bytes: 70000 bytes come
        // as 65536, then 4464, then 0, which ends the loop.
        while (entree.read(tampon.data(), tampon.size()) || entree.gcount() > 0)
            sortie.Write(std::string_view(tampon.data(), static_cast<std::size_t>(entree.gcount())));
        // The end of the file does not set bad, a read error does; leaving before Commit keeps a
        // partial copy from replacing cible.
        if (entree.bad())
            return false;
        sortie.Commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

TResultatCopie CopieControlesCoches(const std::vector<std::string>& noms, const fs::path& dossierControle,
                                    const fs::path& destination, IDialogueFichierExiste& dialogue, bool purge) {
    TResultatCopie resultat;
    std::set<std::string> faits;
    for (const std::string& nom : noms) {
        // A file with several controls has a leaf for each, so its name can come several times.
        if (!faits.insert(nom).second)
            continue;
        Copie(dossierControle / nom, destination, nom, dialogue, purge, resultat);
        // "A.XML" gives "A.ZIP"; a name under four characters gives ".ZIP" instead of wrapping
        // round the unsigned size.
        const std::string archive = nom.substr(0, nom.size() >= 4 ? nom.size() - 4 : 0) + ".ZIP";
        if (const auto source = platform::FindNoCase(dossierControle, archive))
            Copie(*source, destination, archive, dialogue, purge, resultat);
    }
    return resultat;
}

void PurgeFichiers(const std::vector<fs::path>& fichiers) {
    for (const fs::path& fichier : fichiers) {
        // The overload with an error code does not throw, so one file already gone does not stop
        // the rest.
        std::error_code erreur;
        fs::remove(fichier, erreur);
    }
}

}  // namespace karvelon
