/*
 * Turns a semicolon-separated list of infringements into the records of a reference file.
 * ConstruitFichierInfractions gathers everything in one TEcrivainReference: the header file, then
 * for two of the formats the fixed block and the internal infringements, then the converted input
 * lines. Each input line passes through AjouteInfraction, which filters on its code and hands the
 * fields to the attribute function of the format. Fields and lines are views into the text read,
 * so that text must outlive them; the writer makes its own copies.
 */
#include "infringement-tools/ConstructeurInfractions.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <utility>

#include "infringement-tools/BlocFixeInfractions.h"
#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "platform/FileOps.h"

namespace karvelon {

namespace {

// 64 * 2^20 = 67,108,864 bytes, the bound for the input and for the files beside it.
constexpr std::size_t kTailleMaxFichier = 64u << 20;

bool ContientChiffre(std::string_view texte) {
    return std::any_of(texte.begin(), texte.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Joint(std::string_view a, std::string_view b) {
    std::string texte(a);
    texte += " ; ";
    texte += b;
    return texte;
}

// Exact, case-sensitive lookup; a value outside the table comes back unchanged, so unknown
// regulations reach the output as written.
std::string_view Mappe(std::string_view valeur, std::initializer_list<std::pair<std::string_view, std::string_view>> table) {
    for (const auto& [de, vers] : table)
        if (valeur == de) return vers;
    return valeur;
}

using TChamps = std::vector<std::string_view>;

void AttributsBulgare(TEcrivainReference& e, std::string_view ref, const TChamps& f) {
    // One text serves as both label and finding: "A" in field 3 and "B" in field 4 give "A ; B".
    const std::string texte = Joint(Champ(f, 3), Champ(f, 4));
    e.Attribut(ref, "NomReduit", Champ(f, 2));
    e.Attribut(ref, "Libelle", texte);
    e.Attribut(ref, "Constat", texte);
    e.Attribut(ref, "CodeInfractionInterne", Champ(f, 7));
    e.Attribut(ref, "Gravite", Champ(f, 8));
    e.Attribut(ref, "Sousgroupe", Champ(f, 5));
    e.Attribut(ref, "CodeReglementation", Champ(f, 9));
}

void AttributsFrance2010(TEcrivainReference& e, std::string_view ref, const TChamps& f) {
    e.Attribut(ref, "NomReduit", Champ(f, 2));
    e.Attribut(ref, "Libelle", Champ(f, 2));
    e.Attribut(ref, "Constat", Champ(f, 3));
    e.Attribut(ref, "CodeInfractionInterne", CodeInterne2010(Champ(f, 1)));
    e.Attribut(ref, "SousGroupe", Champ(f, 11));
    e.Attribut(ref, "Gravite", Champ(f, 7));
    e.Attribut(ref, "CodeReglementation", ReglementationFrance2010(Champ(f, 13)));
    e.Attribut(ref, "CodeNational", Champ(f, 1));
    // Left out when field 14 is empty, whereas the attributes above are written even without a
    // value.
    if (!Champ(f, 14).empty()) e.Attribut(ref, "CodeEurope", Champ(f, 14));
}

void AttributsComplement(TEcrivainReference& e, std::string_view ref, const TChamps& f) {
    e.Attribut(ref, "NomReduit", Champ(f, 2));
    e.Attribut(ref, "Libelle", Champ(f, 3));
    e.Attribut(ref, "Constat", Champ(f, 4));
    e.Attribut(ref, "Gravite", Champ(f, 5));
    e.Attribut(ref, "SousGroupe", Champ(f, 7));
    e.Attribut(ref, "CodeReglementation", ReglementationComplement(Champ(f, 8)));
    e.Attribut(ref, "CodeNational", Champ(f, 9));
}

// The lines of a file beside the input, appended as they stand; false when it can't be read.
bool AjouteFichier(TEcrivainReference& ecrivain, const std::filesystem::path& dossier, const char* nom) {
    const auto chemin = platform::FindNoCase(dossier, nom);
    if (!chemin) return false;
    const std::string texte = platform::ReadFileBounded(*chemin, kTailleMaxFichier);
    for (std::string_view ligne : LignesTexte(texte)) ecrivain.Ligne(ligne);
    return true;
}

void AjouteBlocFixe(TEcrivainReference& ecrivain) {
    // The block is held in UTF-8 while the writer's lines are Windows-1252, so it is converted
    // before it joins them.
    for (std::string_view ligne : BlocFixeInfractions()) ecrivain.Ligne(platform::Utf8ToCp1252(std::string(ligne)));
}

}  // namespace

TFichiersAnnexes FichiersAnnexes(TFormatInfractions format) {
    switch (format) {
        case TFormatInfractions::Bulgare: return {"Torva-Infrac-En-tete.txt", "Infractions-internes.txt"};
        case TFormatInfractions::France2010: return {"Torva-Infrac-En-tete2010.txt", "Infractions-internes2010.txt"};
        // The complementary format has no internal infringements; the null name also makes the
        // builder skip the fixed block.
        case TFormatInfractions::Complement: break;
    }
    return {"Torva-Infrac-En-tete-Complement.txt", nullptr};
}

// Quotes have no special meaning. "a;;b" gives "a", "" and "b"; a final ";" adds an empty field,
// and an empty line gives one empty field.
std::vector<std::string_view> ChampsCsv(std::string_view ligne) {
    std::vector<std::string_view> champs;
    for (;;) {
        const auto fin = ligne.find(';');
        champs.push_back(ligne.substr(0, fin));
        if (fin == std::string_view::npos) return champs;
        ligne.remove_prefix(fin + 1);
    }
}

std::string_view Champ(const std::vector<std::string_view>& champs, std::size_t numero) {
    // Number 0 gives an empty field too, which keeps the subtraction from wrapping round.
    return numero >= 1 && numero <= champs.size() ? champs[numero - 1] : std::string_view();
}

bool CodeExclu(std::string_view code) {
    static constexpr std::array<std::string_view, 15> kAutres = {
        "20356", "20357", "20358", "20359", "20360", "20361", "20362", "20363",
        "20364", "20365", "20366", "20367", "20368", "20369", "20871"};
    const std::string_view debut = code.substr(0, 10);
    if (std::find(kAutres.begin(), kAutres.end(), debut) != kAutres.end()) return true;
    // Both ends count, so 22 codes. The comparison is on text: "27795" is excluded, "277951" and
    // "27795 " are not.
    for (int numero = 27790; numero <= 27811; ++numero)
        if (debut == std::to_string(numero)) return true;
    return false;
}

std::string_view CodeInterne2010(std::string_view code) {
    static constexpr std::pair<std::string_view, std::string_view> kTable[] = {
        {"27790", "203"}, {"27791", "1"},    {"27792", "6"},    {"27793", "203"}, {"27794", "1"},
        {"27795", "6"},   {"27796", "4"},    {"27797", "4"},    {"27798", "1040"}, {"27799", "1040"},
        {"27800", "5"},   {"20361", "6"},    {"20363", "203"},  {"20367", "1"},   {"20368", "6"},
        {"20359", "4"},   {"20366", "4"},    {"20362", "1040"}, {"20369", "1040"}, {"20871", "5"},
        {"20356", "203"}, {"20360", "1"}};
    for (const auto& [de, interne] : kTable)
        if (code == de) return interne;
    return {};
}

std::string_view ReglementationFrance2010(std::string_view valeur) { return Mappe(valeur, {{"CEE", "UE"}}); }

std::string_view ReglementationComplement(std::string_view valeur) {
    return Mappe(valeur, {{"CEE", "UE"}, {"ARV1", "OTR1"}, {"OLR1", "OTR1"}, {"ARV2", "OTR2"}, {"OLR2", "OTR2"}});
}

bool AjouteInfraction(TEcrivainReference& ecrivain, std::string_view ligne, TFormatInfractions format) {
    const TChamps champs = ChampsCsv(ligne);
    const std::string_view code = Champ(champs, 1);
    // Tested before anything is written, so a refused line leaves the writer as it was. A title
    // such as "Code" has no digit; "27790" has digits but is excluded.
    if (!ContientChiffre(code) || CodeExclu(code)) return false;
    ecrivain.Ligne("");
    switch (format) {
        case TFormatInfractions::Bulgare: AttributsBulgare(ecrivain, code, champs); break;
        case TFormatInfractions::France2010: AttributsFrance2010(ecrivain, code, champs); break;
        case TFormatInfractions::Complement: AttributsComplement(ecrivain, code, champs); break;
    }
    return true;
}

// "LISTE.FRA.ref" gives "INFRACTION-C.FRA.REF", and so does "FRA.REF", where nothing precedes the
// three characters. "LISTE.REF" has five characters before the extension and gets the xxx name.
// The three characters keep their case.
std::string NomSortieComplement(std::string_view nom) {
    const auto dernier = nom.rfind('.');
    if (dernier != std::string_view::npos && platform::SameNameNoCase(std::string(nom.substr(dernier + 1)), "REF")) {
        const std::string_view avant = nom.substr(0, dernier);
        const auto point = avant.rfind('.');
        const std::string_view langue = point == std::string_view::npos ? avant : avant.substr(point + 1);
        if (langue.size() == 3) return "INFRACTION-C." + std::string(langue) + ".REF";
    }
    return "INFRACTION-C.xxx.REF";
}

std::vector<std::string_view> LignesTexte(std::string_view texte) {
    std::vector<std::string_view> lignes;
    while (!texte.empty()) {
        const auto fin = texte.find_first_of("\r\n");
        lignes.push_back(texte.substr(0, fin));
        if (fin == std::string_view::npos) break;
        // CR LF counts as one end, otherwise it would yield an extra empty line. "a\r\nb\n\nc\n"
        // gives "a", "b", "" and "c": the final end adds no line.
        const std::size_t saut = texte.compare(fin, 2, "\r\n") == 0 ? 2 : 1;
        texte.remove_prefix(fin + saut);
    }
    return lignes;
}

TIssueConstruction ConstruitFichierInfractions(const std::filesystem::path& entree,
                                               const std::filesystem::path& sortie,
                                               TFormatInfractions format,
                                               const std::filesystem::path& dossierAnnexes) {
    // Declared outside both try blocks because the views taken from it are used in the second.
    std::string texte;
    try {
        texte = platform::ReadFileBounded(platform::ResolveNoCase(entree), kTailleMaxFichier);
    } catch (const std::exception&) {
        return TIssueConstruction::EntreeIntrouvable;
    }
    // From here on a failure counts as a conversion error, not as missing input.
    try {
        TEcrivainReference ecrivain;
        const TFichiersAnnexes annexes = FichiersAnnexes(format);
        if (!AjouteFichier(ecrivain, dossierAnnexes, annexes.entete)) return TIssueConstruction::ErreurConversion;
        if (annexes.internes) {
            AjouteBlocFixe(ecrivain);
            if (!AjouteFichier(ecrivain, dossierAnnexes, annexes.internes)) return TIssueConstruction::ErreurConversion;
        }
        for (std::string_view ligne : LignesTexte(texte)) AjouteInfraction(ecrivain, ligne, format);
        // Last step, so a missing file beside the input or an earlier exception returns with the
        // output untouched.
        platform::WriteFileAtomic(sortie, ecrivain.Texte());
    } catch (const std::exception&) {
        return TIssueConstruction::ErreurConversion;
    }
    return TIssueConstruction::Terminee;
}

}  // namespace karvelon
