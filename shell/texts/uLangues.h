#pragma once
// Language files and the change of language.
//
// A language file is "lang/<CODE>.lng" in the program's folder (folder and file found in any
// case), UTF-8 text in the settings-file layout:
//   [Language]               Name=<language name>, Code=<code>
//   [TFormLocalisationConst] <label>.Caption=<text>, <list>.Items.<n>=<item> (n from 0)
//   [ZemLocalizer1]          <property>=<text>, <property>.Items.<n>=<item>
// In texts, "\n" stands for a line break and "\\" for a backslash; a value with blanks at either
// end is written between double quotes. What a file leaves out keeps its French text; a list the
// file gives (items 0, 1, ... up to the first gap) replaces the French list. French ("FRA") is
// built in and needs no file.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "shell/texts/uZemLocalizer.h"

namespace karvelon {

class TFormLocalisationConst;

struct TLangue {
    std::string Code;
    std::string Nom;
    std::filesystem::path Fichier;  // empty for French
};

// "\n" gives a line break and "\\" a backslash; any other backslash stays as written.
std::string DeEchappeTexteLangue(std::string_view texte);

class TGestionLangues {
public:
    static constexpr std::string_view kCodeFrancais = "FRA";
    // Largest language file read.
    static constexpr std::size_t kTailleMaxFichier = 4 * 1024 * 1024;

    using TAbonne = std::function<void(const std::string& code)>;

    // The catalogue and the vocabulary switched by ChargeLangue (not owned; they outlive this
    // object); the vocabulary's present values are the French ones it restores.
    TGestionLangues(TFormLocalisationConst& textes, TZemLocalizer& vocabulaire,
                    std::filesystem::path dossierProgramme);

    // French first, then each language file found, by code.
    std::vector<TLangue> ListeLangues() const;
    // Switches the catalogue and the vocabulary to the language and tells the subscribers. An
    // unknown code or an unreadable file gives French, with the reason on the debug trace; the
    // result says whether the language asked for is now the current one.
    bool ChargeLangue(std::string_view code);
    const std::string& LangueCourante() const { return courante_; }

    // Told of every change of language; the number unsubscribes.
    int Abonne(TAbonne abonne);
    void Desabonne(int numero);

private:
    void RetablitFrancais();
    void AppliqueFichier(const std::string& texteFichier);
    void Annonce();

    TFormLocalisationConst& textes_;
    TZemLocalizer& vocabulaire_;
    const TZemLocalizer vocabulaireFrancais_;
    std::filesystem::path dossierProgramme_;
    std::string courante_{kCodeFrancais};
    std::map<int, TAbonne> abonnes_;
    int prochainNumero_ = 1;
};

}  // namespace karvelon
