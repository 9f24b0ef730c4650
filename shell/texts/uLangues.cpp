/*
 * Reads language files and switches two text stores, the catalogue and the vocabulary, from one
 * language to another. A change puts French back, lays the file's texts over it, and tells the
 * subscribers last, when both stores are settled. The file for a code is found through the same
 * folder listing that callers get, which reads the header section of each candidate. Exceptions
 * from reading a file are caught and traced, so they end in a skipped entry or in French.
 */
#include "shell/texts/uLangues.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <system_error>

#include "platform/FileNames.h"
#include "platform/FileOps.h"
#include "platform/IniFile.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "tacho/model/zemDebugOutput.h"

namespace karvelon {

namespace {

constexpr const char* kSectionLangue = "Language";
constexpr const char* kSectionTextes = "TFormLocalisationConst";
constexpr const char* kSectionVocabulaire = "ZemLocalizer1";

// The size test comes first because the subtraction would wrap on a text shorter than the ending.
// Case is ignored, so "DEU.LNG" ends in ".lng".
bool FinitPar(std::string_view texte, std::string_view fin) {
    return texte.size() >= fin.size() &&
           platform::SameNameNoCase(std::string(texte.substr(texte.size() - fin.size())), std::string(fin));
}

// "<list>.Items.<n>": the list and n.
std::optional<std::pair<std::string, std::size_t>> CleItem(std::string_view cle) {
    // "ListBoxPays.Items.12" has its last point at 17; the part before it ends in ".Items", and
    // dropping those 6 characters leaves the first 11, "ListBoxPays", with n = 12.
    const std::size_t point = cle.rfind('.');
    if (point == std::string_view::npos || !FinitPar(cle.substr(0, point), ".Items")) return std::nullopt;
    const std::string_view numero = cle.substr(point + 1);
    std::size_t n = 0;
    const auto [fin, erreur] = std::from_chars(numero.data(), numero.data() + numero.size(), n);
    // The whole of the number must be read: "3x" stops at the x and is refused, as are an empty
    // number and one too large for n.
    if (erreur != std::errc() || fin != numero.data() + numero.size() || numero.empty()) return std::nullopt;
    return std::pair{std::string(cle.substr(0, point - 6)), n};
}

// The lists a section gives, items 0, 1, ... up to the first gap.
std::map<std::string, std::vector<std::string>> ListesDeSection(
    const std::vector<std::pair<std::string, std::string>>& valeurs) {
    // Sorting by number lets the file give the items in any order. When a number comes twice,
    // emplace keeps the first text.
    std::map<std::string, std::map<std::size_t, std::string>> items;
    for (const auto& [cle, valeur] : valeurs)
        if (const auto item = CleItem(cle)) items[item->first].emplace(item->second, DeEchappeTexteLangue(valeur));
    std::map<std::string, std::vector<std::string>> listes;
    for (auto& [nom, parNumero] : items) {
        std::vector<std::string>& liste = listes[nom];
        for (std::size_t n = 0; parNumero.count(n) != 0; ++n) liste.push_back(std::move(parNumero[n]));
    }
    return listes;
}

void AppliqueTextes(const platform::IniFile& fichier, TFormLocalisationConst& textes) {
    const auto valeurs = fichier.ReadSectionValues(kSectionTextes);
    // Drops the 8 characters of ".Caption", so "LabelSSuppression.Caption" sets the label
    // "LabelSSuppression". Item keys are left to the list pass below.
    for (const auto& [cle, valeur] : valeurs)
        if (FinitPar(cle, ".Caption"))
            textes.TraduitLibelle(std::string_view(cle).substr(0, cle.size() - 8), DeEchappeTexteLangue(valeur));
    for (auto& [nom, items] : ListesDeSection(valeurs)) textes.TraduitListe(nom, std::move(items));
}

void AppliqueVocabulaire(const platform::IniFile& fichier, TZemLocalizer& vocabulaire) {
    const auto valeurs = fichier.ReadSectionValues(kSectionVocabulaire);
    // Item keys are offered here too; SetTexte refuses a name it does not know, and that result
    // can be ignored.
    for (const auto& [cle, valeur] : valeurs) vocabulaire.SetTexte(cle, DeEchappeTexteLangue(valeur));
    for (const auto& [nom, items] : ListesDeSection(valeurs)) vocabulaire.SetListe(nom, items);
}

// An unreadable file gives nullopt instead of throwing, so the other languages can still be
// listed.
std::optional<TLangue> LitEnTeteLangue(const std::filesystem::path& chemin) {
    try {
        const auto fichier = platform::IniFile::FromText(
            platform::ReadFileBounded(chemin, TGestionLangues::kTailleMaxFichier));
        std::string code = fichier.ReadString(kSectionLangue, "Code", "");
        // Without a Code entry the file name serves: "deu.lng" gives "deu", then "DEU" below,
        // which is also the default for the name.
        if (code.empty()) code = chemin.stem().string();
        // Shifts a to z only ('d' is 100, 'D' is 68), so the bytes of UTF-8 letters are left alone
        // whatever the locale.
        std::transform(code.begin(), code.end(), code.begin(),
                       [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c); });
        return TLangue{code, fichier.ReadString(kSectionLangue, "Name", code), chemin};
    } catch (const std::exception& erreur) {
        ZemDebugOutput("Fichier de langue illisible : " + chemin.string() + " (" + erreur.what() + ")");
        return std::nullopt;
    }
}

}  // namespace

std::string DeEchappeTexteLangue(std::string_view texte) {
    std::string resultat;
    resultat.reserve(texte.size());
    for (std::size_t i = 0; i < texte.size(); ++i) {
        // At the last character the '\0' matches neither escape, so a final backslash is kept.
        const char suivant = i + 1 < texte.size() ? texte[i + 1] : '\0';
        if (texte[i] == '\\' && (suivant == 'n' || suivant == '\\')) {
            resultat.push_back(suivant == 'n' ? '\n' : '\\');
            // Skips the second character of the pair, so an escaped backslash followed by n gives
            // a backslash and an n, not a line break.
            ++i;
        } else {
            resultat.push_back(texte[i]);
        }
    }
    return resultat;
}

TGestionLangues::TGestionLangues(TFormLocalisationConst& textes, TZemLocalizer& vocabulaire,
                                 std::filesystem::path dossierProgramme)
    : textes_(textes), vocabulaire_(vocabulaire), vocabulaireFrancais_(vocabulaire),
      dossierProgramme_(std::move(dossierProgramme)) {}

std::vector<TLangue> TGestionLangues::ListeLangues() const {
    std::vector<TLangue> langues;
    const auto dossier = platform::FindNoCase(dossierProgramme_, "lang");
    std::error_code erreur;
    if (dossier) {
        // The error_code forms keep a folder error from throwing: a failed step ends the listing
        // with what was found so far.
        for (std::filesystem::directory_iterator it(*dossier, erreur), fin; !erreur && it != fin;
             it.increment(erreur)) {
            if (!it->is_regular_file(erreur) || !FinitPar(it->path().filename().string(), ".lng")) continue;
            // A file that declares the French code is dropped, since French comes from the
            // built-in texts.
            auto langue = LitEnTeteLangue(it->path());
            if (langue && !platform::SameNameNoCase(langue->Code, std::string(kCodeFrancais)))
                langues.push_back(std::move(*langue));
        }
    }
    // French is inserted after the sort, which keeps it first even though "DEU" sorts before
    // "FRA".
    std::sort(langues.begin(), langues.end(), [](const TLangue& a, const TLangue& b) { return a.Code < b.Code; });
    langues.insert(langues.begin(), TLangue{std::string(kCodeFrancais), "Français", {}});
    return langues;
}

bool TGestionLangues::ChargeLangue(std::string_view code) {
    // Going from one file to another, a text the second leaves out would otherwise keep the first
    // one's wording.
    RetablitFrancais();
    bool charge = platform::SameNameNoCase(std::string(code), std::string(kCodeFrancais));
    if (!charge) {
        const auto langues = ListeLangues();
        const auto langue = std::find_if(langues.begin(), langues.end(), [&](const TLangue& l) {
            return platform::SameNameNoCase(l.Code, std::string(code));
        });
        if (langue == langues.end()) {
            ZemDebugOutput("Langue inconnue : " + std::string(code));
        } else {
            try {
                AppliqueFichier(platform::ReadFileBounded(langue->Fichier, kTailleMaxFichier));
                // Set once both stores are filled, and from the listing: a request for "deu" makes
                // "DEU" current.
                courante_ = langue->Code;
                charge = true;
            } catch (const std::exception& erreur) {
                // The failure may have come after some texts were applied; this second reset
                // removes them.
                RetablitFrancais();
                ZemDebugOutput("Fichier de langue illisible : " + langue->Fichier.string() + " (" + erreur.what() + ")");
            }
        }
    }
    // Reached on failure as well, because the texts may have gone back to French and the display
    // must follow.
    Annonce();
    return charge;
}

void TGestionLangues::RetablitFrancais() {
    textes_.RetablitFrancais();
    vocabulaire_ = vocabulaireFrancais_;
    courante_ = std::string(kCodeFrancais);
}

void TGestionLangues::AppliqueFichier(const std::string& texteFichier) {
    const auto fichier = platform::IniFile::FromText(texteFichier);
    AppliqueTextes(fichier, textes_);
    AppliqueVocabulaire(fichier, vocabulaire_);
}

int TGestionLangues::Abonne(TAbonne abonne) {
    abonnes_.emplace(prochainNumero_, std::move(abonne));
    // Numbers only go up, so one already given back cannot remove a later subscriber.
    return prochainNumero_++;
}

void TGestionLangues::Desabonne(int numero) { abonnes_.erase(numero); }

void TGestionLangues::Annonce() {
    // The copy also means that one removed during the round is still told, and one added waits for
    // the next change.
    const auto abonnes = abonnes_;  // a subscriber may unsubscribe while told
    for (const auto& [numero, abonne] : abonnes)
        if (abonne) abonne(courante_);
}

}  // namespace karvelon
