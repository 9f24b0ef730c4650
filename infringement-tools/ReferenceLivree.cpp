/*
 * Builds the reference file from a data folder whose files are in UTF-8. It converts the list and
 * the header to Windows-1252 in a working folder, derives the internal infringements from the same
 * list, and then runs ConstruitFichierInfractions on that folder. The working files bear the names
 * FichiersAnnexes gives, which is how the builder finds them.
 */
#include "infringement-tools/ReferenceLivree.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/CodePage.h"
#include "platform/FileOps.h"

namespace karvelon {

namespace {

constexpr std::size_t kTailleMaxDonnees = 1u << 20;

bool EstEntier(std::string_view texte) {
    // all_of is true for an empty text, hence the separate test.
    return !texte.empty() && std::all_of(texte.begin(), texte.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void AttributSiPresent(TEcrivainReference& e, std::string_view ref, std::string_view cle, std::string_view valeur) {
    if (!valeur.empty()) e.Attribut(ref, cle, valeur);
}

// A file of `donnees` in Windows-1252.
std::string LitCp1252(const std::filesystem::path& donnees, const char* nom) {
    return platform::Utf8ToCp1252(platform::ReadFileBounded(donnees / nom, kTailleMaxDonnees));
}

}  // namespace

TEcrivainReference InfractionsInternes(std::string_view liste) {
    TEcrivainReference e;
    for (std::string_view ligne : LignesTexte(liste)) {
        const std::vector<std::string_view> f = ChampsCsv(ligne);
        const std::string_view code = Champ(f, 1);
        // A line without a code takes field 6 as its reference.
        const std::string_view ref = code.empty() ? Champ(f, 6) : code;
        // Keeps lines that AjouteInfraction refuses for their code: an empty code has no digit,
        // and an excluded one is dropped there. Code "27796" with "4" in field 5 is therefore
        // written here, while "28000" is left to the later conversion, so no line is written by
        // both.
        if (!EstEntier(Champ(f, 5)) || ref.empty() || (!code.empty() && !CodeExclu(code))) continue;
        e.Ligne("");
        e.Attribut(ref, "NomReduit", Champ(f, 2));
        e.Attribut(ref, "Libelle", Champ(f, 4));
        e.Attribut(ref, "Constat", Champ(f, 3));
        e.Attribut(ref, "CodeInfractionInterne", Champ(f, 5));
        AttributSiPresent(e, ref, "SousGroupe", Champ(f, 11));
        AttributSiPresent(e, ref, "Gravite", Champ(f, 7));
        e.Attribut(ref, "CodeReglementation", ReglementationFrance2010(Champ(f, 13)));
        e.Attribut(ref, "CodeNational", code);  // none: the reader's default (the reference) cleared
        AttributSiPresent(e, ref, "CodeEurope", Champ(f, 14));
    }
    return e;
}

TIssueConstruction ConstruitReferenceLivree(const std::filesystem::path& donnees, const std::filesystem::path& travail,
                                            const std::filesystem::path& sortie) {
    const TFichiersAnnexes annexes = FichiersAnnexes(TFormatInfractions::France2010);
    std::string liste;
    try {
        liste = LitCp1252(donnees, kListeLivree);
    } catch (const std::exception&) {
        return TIssueConstruction::EntreeIntrouvable;
    }
    try {
        platform::MakeFolders(travail);
        // Written already converted, because the builder copies the input bytes without
        // conversion.
        platform::WriteFileAtomic(travail / kListeLivree, liste);
        platform::WriteFileAtomic(travail / annexes.entete, LitCp1252(donnees, annexes.entete));
        platform::WriteFileAtomic(travail / annexes.internes, InfractionsInternes(liste).Texte());
    } catch (const std::exception&) {
        return TIssueConstruction::ErreurConversion;
    }
    return ConstruitFichierInfractions(travail / kListeLivree, sortie, TFormatInfractions::France2010, travail);
}

}  // namespace karvelon
