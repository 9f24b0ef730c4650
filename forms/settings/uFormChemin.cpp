/*
 * Edits five folder members of one TPoste through a shared handle, poste_: the constructor ties
 * each edit to a member by name, and the row buttons write the same members after a run of the
 * chooser. Chosen folders are stored as CheminRelatif returns them and made absolute only for
 * opening the chooser, comparing or writing the settings file. repertoireModifie_ follows row 1
 * alone, through typing or its button, and BitBtn2Click is what lowers it. Both dialog buttons run
 * the base class step before their own.
 */
#include "forms/settings/uFormChemin.h"

#include "ui_uFormChemin.h"

#include <QtGui/QKeyEvent>

#include <filesystem>

#include "model/reference/uPosteSession.h"
#include "platform/IniFile.h"
#include "shell/core/uCheminsUtils.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uRegistreTorva.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/forms/uFormeChoixChemin.h"
#include "shell/forms/uRegistreFormes.h"

namespace karvelon {

namespace {

// The stored folder as an absolute path of this system, lexically normal, without a trailing "/".
std::string DossierNormalise(const std::string& dossier) {
    // Works on the text of the path alone, so the folder need not exist and links are not
    // followed: "/data/./ctrl/" and "/data/ctrl" both end as "/data/ctrl".
    std::string chemin = CheminFichier(CheminAbsolu(dossier)).lexically_normal().string();
    // The size test keeps the root folder "/" from becoming an empty string.
    while (chemin.size() > 1 && chemin.ends_with('/'))
        chemin.pop_back();
    return chemin;
}

// A stored folder as the chooser opens it.
std::string Depart(const std::string& dossier) { return CheminFichier(dossier).string(); }

}  // namespace

TFormChemin::TFormChemin(QWidget* owner) : TFormAncetreDetail(owner), ui_(std::make_unique<Ui::TFormChemin>()) {
    ui_->setupUi(&Contenu());
    setWindowTitle(QString::fromUtf8("Répertoires"));
    using TLien = std::pair<TLocalizerBoldEdit*, const char*>;
    // Members are named by strings, so a renamed member of TPoste has to be renamed here by hand;
    // the compiler does not notice.
    for (auto [edit, membre] : {TLien{ui_->BoldEditCheminFichierControle, "CheminFichierControle"},
                                TLien{ui_->BoldEditCheminImportFichierCarte, "CheminImportFichierCarte"},
                                TLien{ui_->BoldEditCheminImportFichierTachy, "CheminImportFichierTachy"},
                                TLien{ui_->BoldEditCheminImportCleMemoire, "CheminImportCleMemoire"},
                                TLien{ui_->BoldEditCheminTemporaire, "CheminTemporaire"}}) {
        edit->SetBoldHandle(&poste_);
        edit->SetExpression(membre);
    }
    // textEdited is emitted for the user's typing but not for setText, so filling the edit from
    // the model does not raise the flag.
    connect(ui_->BoldEditCheminFichierControle, &QLineEdit::textEdited, this,
            [this] { BoldEditCheminFichierControleChange(); });
    QToolButton* boutons[] = {ui_->SpeedButton1, ui_->SpeedButton2, ui_->SpeedButton3, ui_->SpeedButton4,
                              ui_->SpeedButton5};
    // The place in the array gives the row number: boutons[0] calls SpeedButtonClick(1).
    for (int i = 0; i < 5; ++i)
        connect(boutons[i], &QToolButton::clicked, this, [this, i] { SpeedButtonClick(i + 1); });
    poste_.SetValue(&GetPoste());
}

// Defined here because the header only declares Ui::TFormChemin, and the unique_ptr needs the full
// type to delete it.
TFormChemin::~TFormChemin() = default;

// Null when the handle is empty or holds another class; callers test for it.
TPoste* TFormChemin::Poste() const { return dynamic_cast<TPoste*>(poste_.Value()); }

std::string TFormChemin::ChoisitDossier(const std::string& depart) {
    std::unique_ptr<TFormAncetre> forme(CreeForme(kFormChoixChemin, this));
    // Null both when no form was made and when the form made is not a folder chooser; either
    // counts as no choice.
    auto* choix = dynamic_cast<IFormeChoixChemin*>(forme.get());
    if (choix == nullptr)
        return {};
    choix->SetDossier(depart);
    MontreModal(*forme);
    // The answer is read before forme goes out of scope and deletes the chooser.
    return choix->Valide() ? choix->GetDossier() : std::string();
}

void TFormChemin::SpeedButtonClick(int numero) {
    TPoste* poste = Poste();
    if (poste == nullptr || numero < 1 || numero > 5)
        return;
    // Row 1 stands apart because it compares the folders and raises the flag; the other rows store
    // any confirmed choice.
    if (numero == 1) {
        const std::string dossier = ChoisitDossier(Depart(CheminAbsolu(poste->GetCheminFichierControle())));
        // Two spellings of one folder are the same folder; only another one is stored.
        if (!dossier.empty() && DossierNormalise(dossier) != DossierNormalise(poste->GetCheminFichierControle())) {
            poste->SetCheminFichierControle(CheminRelatif(dossier));
            repertoireModifie_ = true;
        }
        return;
    }
    // Rows 2 to 5: the folder the chooser opens on, and the member the choice goes to.
    using TRangee = std::pair<std::string (TPoste::*)() const, void (TPoste::*)(const std::string&)>;
    // The order must follow buttons 2 to 5.
    static const TRangee rangees[] = {
        {&TPoste::GetCheminImportFichierCarteComplet, &TPoste::SetCheminImportFichierCarte},
        {&TPoste::GetCheminImportFichierTachyComplet, &TPoste::SetCheminImportFichierTachy},
        {&TPoste::GetCheminImportCleMemoireComplet, &TPoste::SetCheminImportCleMemoire},
        {&TPoste::GetCheminTemporaireComplet, &TPoste::SetCheminTemporaire}};
    // The guard and the return of row 1 leave 2 to 5, so the index stays within 0 to 3; button 4
    // takes entry 2, the CheminImportCleMemoire pair.
    const auto [depart, ecrit] = rangees[numero - 2];
    const std::string dossier = ChoisitDossier(Depart((poste->*depart)()));
    if (!dossier.empty())
        (poste->*ecrit)(CheminRelatif(dossier));
}

void TFormChemin::BitBtn1Click() {
    TFormAncetreDetail::BitBtn1Click();
    if (TPoste* poste = Poste()) {
        // The file gets the complete folder, not the relative form held by the member; without a
        // workstation it is left untouched.
        platform::IniFile ini(GetNomFichierIni());
        ini.WriteString("PARAM", "ControlDirectory", poste->GetCheminFichierControleComplet());
        ini.Save();
    }
}

void TFormChemin::BitBtn2Click() {
    TFormAncetreDetail::BitBtn2Click();
    repertoireModifie_ = false;
}

void TFormChemin::keyPressEvent(QKeyEvent* event) {
    // Escape takes the same way as the cancel button, so the flag is lowered too, and the base
    // class does not see the key.
    if (event->key() == Qt::Key_Escape) {
        BitBtn2Click();
        return;
    }
    TFormAncetreDetail::keyPressEvent(event);
}

}  // namespace karvelon
