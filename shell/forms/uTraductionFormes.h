#pragma once
// The forms' side of a change of language: each open form takes, from the current language file,
// the section named by its class ("TFormConducteur"), whose keys are "<object name>.<property>":
// Caption (a button's or label's text, a group's title, a tab page's tab title, the form's own
// title under the form's object name or alone) and Hint (the tool tip); a list's column titles are
// "<list>.Columns.<n>.Caption" (n from 0). What the file leaves out, and every text in French, is
// the form's own text from the code.
#include <optional>
#include <string>

#include "platform/IniFile.h"

namespace karvelon {

class TFormAncetre;
class TGestionLangues;

class TTraductionFormes {
public:
    // Follows the language changes of langues (not owned; it outlives this object) and
    // installs itself as the forms' translation.
    explicit TTraductionFormes(TGestionLangues& langues);
    ~TTraductionFormes();
    TTraductionFormes(const TTraductionFormes&) = delete;
    TTraductionFormes& operator=(const TTraductionFormes&) = delete;

    void TraduitForme(TFormAncetre& form) const;
    void TraduitFormes() const;

private:
    void ChargeFichier();

    TGestionLangues& langues_;
    int abonnement_;
    std::optional<platform::IniFile> fichier_;  // none in French
};

// The installed translation (nullptr: none; forms keep their texts from the code).
const TTraductionFormes* GetTraductionFormes();

}  // namespace karvelon
