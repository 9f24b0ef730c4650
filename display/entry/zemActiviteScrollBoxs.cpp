/*
 * Shows the model's activity lines as rows of editors, where row i always displays model line i.
 * Input in a row goes to the model, and a queued recalculation then rewrites all rows from it, so
 * the model is the one source of what is shown. Reconstruit matches the number of rows to the
 * model and has to follow each insertion or removal. Requests from a row's key handlers that may
 * add, remove or leave a row wait for the next turn of the event loop. Between BeginLoad and
 * EndLoad the recalculation is suspended.
 */
#include "display/entry/zemActiviteScrollBoxs.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "display/charts/zemConteneurs.h"
#include "display/entry/uFocusedPanel.h"
#include "display/entry/zemActiviteUpDowns.h"
#include "display/entry/zemActiviteUtils.h"
#include "display/panels/zemActivitePanels.h"

namespace karvelon {

namespace {
constexpr const char* kHorsGrille =
    "Impossible de créer un TzemActiviteLigne en dehors d'un TzemActiviteScrollBox !!!";

bool DansGrille(QWidget* parent) {
    for (QWidget* w = parent; w; w = w->parentWidget())
        if (qobject_cast<TzemActiviteScrollBox*>(w)) return true;
    return false;
}

// Called in the base-class initializer, so a wrong parent throws before any part of the line has
// been built.
QWidget* VerifieParent(QWidget* parent) {
    if (!DansGrille(parent)) throw std::logic_error(kHorsGrille);
    return parent;
}

// The field's text, "  :  " when nothing is typed.
std::string TexteChamp(const QLineEdit& edit) {
    // text() drops the mask's blanks, so a field without digits reads as a lone colon.
    const QString texte = edit.text();
    if (texte == QStringLiteral(":") || texte.isEmpty()) return std::string(kHeureVide);
    return texte.toStdString();
}

// The second test covers the empty field: its text is a colon while valeur is empty, so the first
// test alone would call setText at each recalculation and move the cursor.
void EcritChamp(QLineEdit& edit, const std::string& texte) {
    const QString valeur = texte == kHeureVide ? QString() : QString::fromStdString(texte);
    if (edit.text() != valeur && TexteChamp(edit) != texte) edit.setText(valeur);
}

// The width is copied once, so the field must have its fixed width before this is called.
QFrame* Marque(QWidget* parent, QLineEdit* sous) {
    auto* marque = MakeChild<QFrame>(parent);
    marque->setStyleSheet(QStringLiteral("background: red"));
    marque->setFixedHeight(2);
    marque->setVisible(false);
    if (sous) marque->setFixedWidth(sous->width());
    return marque;
}

constexpr const char* kAppliquerEquipage = "Appliquer l'équipage a toutes les activités suivantes";

// Both sides are upper-cased, so with the shortcut "C" a typed "c" matches too. The key's whole
// text must equal the shortcut.
bool ClePour(const QString& texte, const std::string& raccourci, const char* defaut) {
    const std::string cle = raccourci.empty() ? defaut : raccourci;
    return texte.toUpper().toStdString() == QString::fromStdString(cle).toUpper().toStdString();
}
}  // namespace

// ---- line ----

TzemActiviteLigne::TzemActiviteLigne(QWidget* parent, TzemActiviteScrollBox& grid)
    : TCustomVisualContainer(VerifieParent(parent)), grid_(grid) {
    setFixedHeight(30);
    auto* rangee = MakeChild<QHBoxLayout>(this);
    rangee->setContentsMargins(0, 0, 0, 0);
    couleur_ = MakeChild<QFrame>(this);
    couleur_->setFixedWidth(17);
    rangee->addWidget(couleur_);
    panel_ = MakeChild<TFocusedPanel>(this);
    // The filter gives the line the clicks and keys that go to the panel itself, outside its
    // editors.
    panel_->installEventFilter(this);
    auto* contenu = MakeChild<QHBoxLayout>(panel_);
    contenu->setContentsMargins(2, 2, 2, 2);
    rangee->addWidget(panel_);
    numero_ = MakeChild<QLabel>(panel_);
    contenu->addWidget(numero_);
    selecteur_ = MakeChild<TzemActivitePanelCTDR>(panel_);
    selecteur_->OnCTDRClick = [this](TzemActivitePanelCTDR&, TActiviteType type) {
        ChoisitType(type);
    };
    contenu->addWidget(selecteur_);
    for (int i = 0; i < 3; ++i) {
        auto* colonne = MakeChild<QVBoxLayout>();
        auto* edit = MakeChild<QLineEdit>(panel_);
        edit->setInputMask(QStringLiteral("99:99;_"));
        edit->setFixedWidth(48);
        edit->installEventFilter(this);
        champs_[i] = edit;
        const auto champ = static_cast<TChampLigne>(i);
        connect(edit, &QLineEdit::textEdited, this, [this, champ] { Edite(champ); });
        colonne->addWidget(edit);
        erreurs_[i] = Marque(panel_, edit);
        colonne->addWidget(erreurs_[i]);
        contenu->addLayout(colonne);
        if (i < 2) {
            upDowns_[i] = MakeChild<TzemActiviteUpDown>(panel_);
            upDowns_[i]->SetAssociate(edit);
            contenu->addWidget(upDowns_[i]);
            // Start and end have up-downs that can set the text by code, which textEdited does not
            // report. Comparing with the model first means text written by Affiche is not sent
            // back as an edit.
            connect(edit, &QLineEdit::textChanged, this, [this, champ] {
                if (TexteChamp(*champs_[static_cast<int>(champ)]) !=
                    grid_.Model().GetLigne(Index()).Texte(champ))
                    Edite(champ);
            });
        }
    }
    erreurs_[3] = Marque(panel_, nullptr);
    contenu->addWidget(erreurs_[3]);
    kms_ = MakeChild<QLineEdit>(panel_);
    kms_->setText(QStringLiteral("0"));
    kms_->setVisible(false);
    kms_->installEventFilter(this);
    connect(kms_, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Written straight into the model line without a setter, so the recalculation has to be
        // requested here.
        grid_.Model().GetLigne(Index()).Kms = t.toStdString();
        grid_.DemandeRecalcul();
    });
    contenu->addWidget(kms_);
    equipage_ = MakeChild<QCheckBox>(panel_);
    // clicked fires for the user only; toggled would also answer the setChecked in Affiche.
    connect(equipage_, &QCheckBox::clicked, this, [this](bool coche) {
        grid_.Model().GetLigne(Index()).Equipage = coche;
        grid_.DemandeRecalcul();
    });
    const std::string& libelle = grid_.Lang_AppliquerDbleEquipage;
    actionEquipage_ = MakeChild<QAction>(
        QString::fromUtf8(libelle.empty() ? kAppliquerEquipage : libelle.c_str()), equipage_);
    equipage_->addAction(actionEquipage_);
    equipage_->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(actionEquipage_, &QAction::triggered, this, [this] { grid_.AppliqueEquipage(Index()); });
    contenu->addWidget(equipage_);
    boutonContexte_ = MakeChild<QToolButton>(panel_);
    boutonContexte_->setText(QStringLiteral("..."));
    connect(boutonContexte_, &QToolButton::clicked, this,
            [this] { grid_.OuvreContexte(Index(), *boutonContexte_); });
    contenu->addWidget(boutonContexte_);
    contexte_ = MakeChild<QLabel>(panel_);
    contexte_->setTextFormat(Qt::PlainText);
    contenu->addWidget(contexte_, 1);
}

// Gives -1 until Reconstruit has stored the line, so the constructor must not reach the model
// through it.
int TzemActiviteLigne::Index() const { return grid_.IndexOf(this); }

QLineEdit& TzemActiviteLigne::Champ(TChampLigne champ) const {
    return *champs_[static_cast<int>(champ)];
}

QWidget* TzemActiviteLigne::Controle(int genre) const {
    switch (genre) {
    case gcLigne: return const_cast<TzemActiviteLigne*>(this);
    case gcDebut: return champs_[0];
    case gcFin: return champs_[1];
    case gcDuree: return champs_[2];
    case gcKms: return kms_;
    case gcPanel: return panel_;
    default: return nullptr;
    }
}

bool TzemActiviteLigne::ErreurVisible(int genre) const {
    // gcDebut is 1 and its mark is erreurs_[0], hence the minus one. Any genre outside the three
    // times falls through to the type's mark.
    if (genre >= gcDebut && genre <= gcDuree) return !erreurs_[genre - 1]->isHidden();
    return !erreurs_[3]->isHidden();
}

// Text fields are written only where they differ from the model, which keeps the cursor in place
// during typing. The start and end errors come from the caller, while the line answers for its
// duration and type.
void TzemActiviteLigne::Affiche(const TzemLigneSaisie& ligne, int numero, bool erreurDebut,
                                bool erreurFin) {
    for (int i = 0; i < 3; ++i) EcritChamp(*champs_[i], ligne.Texte(static_cast<TChampLigne>(i)));
    numero_->setText(QString::number(numero));
    if (selecteur_->ActiviteType() != ligne.Type) selecteur_->SetActiviteType(ligne.Type);
    couleur_->setStyleSheet(QStringLiteral("background: %1")
                                .arg(ToQColor(ActiviteTypeToColor(ligne.Type)).name()));
    // Kilometres apply to driving only; the typed value stays in the model while the field is
    // hidden.
    kms_->setVisible(ligne.Type == atConduite);
    if (kms_->text().toStdString() != ligne.Kms) kms_->setText(QString::fromStdString(ligne.Kms));
    equipage_->setChecked(ligne.Equipage);
    panel_->SetIsSelected(ligne.Selectionnee);
    erreurs_[0]->setVisible(erreurDebut);
    erreurs_[1]->setVisible(erreurFin);
    erreurs_[2]->setVisible(!ligne.EstValide(TChampLigne::Duree));
    erreurs_[3]->setVisible(!ligne.EstTypeValide());
    contexte_->setText(QString::fromStdString(ligne.Contexte.GetLibelle()));
    // An invalid start leaves the up-down of the end field with the last valid InitValue.
    if (upDowns_[1] && ligne.EstValide(TChampLigne::Debut))
        upDowns_[1]->InitValue = ligne.Texte(TChampLigne::Debut);
}

// Shows nothing itself: the rows are redrawn through the model's OnLigneChange callback.
void TzemActiviteLigne::Edite(TChampLigne champ) {
    grid_.Model().SetTexte(Index(), champ, TexteChamp(Champ(champ)));
}

void TzemActiviteLigne::ChoisitType(TActiviteType type) {
    grid_.Model().SetType(Index(), type);
}

bool TzemActiviteLigne::eventFilter(QObject* watched, QEvent* event) {
    // The click is noted but not consumed, so the panel's own mousePressEvent still runs and takes
    // the focus.
    if (watched == panel_ && event->type() == QEvent::MouseButtonPress)
        Clic(static_cast<const QMouseEvent&>(*event));
    if (event->type() != QEvent::KeyPress) return TCustomVisualContainer::eventFilter(watched, event);
    auto& key = static_cast<QKeyEvent&>(*event);
    // i + 1 turns the field index into its TGenreControle value. Text shortcuts are tried only
    // when CleChamp leaves the key unused, and only in these three fields.
    for (int i = 0; i < 3; ++i)
        if (watched == champs_[i]) return CleChamp(*champs_[i], i + 1, key) || CleTexte(key);
    return ClePanel(watched, key);
}

bool TzemActiviteLigne::CleChamp(QLineEdit& edit, int genre, QKeyEvent& key) {
    const int index = Index();
    switch (key.key()) {
    case Qt::Key_Left:
        if (edit.cursorPosition() != 0 || edit.hasSelectedText() || genre == gcDebut) return false;
        // genre is one more than the field's index, so the left neighbour is genre - 2: from gcFin
        // (2) to champs_[0]. On the right it is champs_[genre].
        champs_[genre - 2]->setFocus();
        return true;
    case Qt::Key_Right: {
        const int debut = edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
        const int longueur = static_cast<int>(edit.selectedText().size());
        // Right leaves the field from a full selection, a selected last digit or a cursor after
        // the fifth position; anywhere else the editor moves its cursor.
        if (!((debut == 0 && longueur == 5) || (debut == 4 && longueur == 1) ||
              (longueur == 0 && debut == 5)))
            return false;
        if (genre < gcDuree) champs_[genre]->setFocus();
        else if (kms_->isVisible()) kms_->setFocus();
        return true;
    }
    case Qt::Key_Up: grid_.DemandeFocusPrecedente(index, genre); return true;
    case Qt::Key_Down: grid_.DemandeFocusSuivante(index, genre); return true;
    case Qt::Key_Insert: grid_.DemandeInsertionAvant(index); return true;
    case Qt::Key_Delete:
        if (edit.selectedText() != QStringLiteral("_")) return false;
        edit.clear();
        // clear() does not emit textEdited, and the duration field has no textChanged handler, so
        // the model must be told here.
        Edite(static_cast<TChampLigne>(genre - 1));
        return true;
    default: return false;
    }
}

bool TzemActiviteLigne::CleTexte(QKeyEvent& key) {
    const QString texte = key.text();
    if (texte.isEmpty()) return false;
    // Consumed so that Enter goes no further, for example to the default button of a surrounding
    // dialog.
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) return true;
    const std::pair<const std::string*, std::pair<const char*, TActiviteType>> types[] = {
        {&grid_.RaccCond, {"C", atConduite}}, {&grid_.RaccTrav, {"T", atTravail}},
        {&grid_.RaccDisp, {"D", atDispo}}, {&grid_.RaccRepo, {"R", atRepos}}};
    // The first match wins, so if two activities share a shortcut the earlier entry of the table
    // gets it. The texts are read at each key, so changes apply to existing lines at once.
    for (const auto& [raccourci, type] : types) {
        if (!ClePour(texte, *raccourci, type.first)) continue;
        ChoisitType(type.second);
        return true;
    }
    const int index = Index();
    if (texte == QStringLiteral("?")) selecteur_->SetActiviteType(atInconnu);
    else if (texte == QStringLiteral("+")) grid_.DemandeInsertionApres(index);
    else if (texte == QStringLiteral("-")) grid_.DemandeSuppression(index);
    else return false;
    return true;
}

// Left and Right are consumed even when nothing moves, which keeps them from scrolling the
// surrounding area. Up and Down aim at the duration, a field shown in every line, unlike the
// kilometres.
bool TzemActiviteLigne::ClePanel(QObject* watched, QKeyEvent& key) {
    if (watched != panel_ && watched != kms_) return false;
    const int index = Index();
    switch (key.key()) {
    case Qt::Key_Left:
        if (watched == kms_) champs_[2]->setFocus();
        return true;
    case Qt::Key_Right: return true;
    case Qt::Key_Up: grid_.DemandeFocusPrecedente(index, gcDuree); return true;
    case Qt::Key_Down: grid_.DemandeFocusSuivante(index, gcDuree); return true;
    case Qt::Key_Delete:
        // In the kilometre field Delete stays an editing key; only on the panel does it remove
        // lines.
        if (watched != panel_) return false;
        grid_.DemandeSuppression(index);
        return true;
    default: return false;
    }
}

void TzemActiviteLigne::Clic(const QMouseEvent& mouse) {
    grid_.Model().ClicLigne(Index(), ToMouseButton(mouse.button()), ToShiftState(mouse.modifiers()));
    // A click can change the marks of other lines too, so the whole grid is refreshed.
    grid_.RefreshSelection();
}

// ---- grid ----

TzemActiviteScrollBox::TzemActiviteScrollBox(QWidget* parent) : QScrollArea(parent) {
    contenu_ = MakeChild<QWidget>(this);
    layout_ = MakeChild<QVBoxLayout>(contenu_);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // The stretch stays last and takes up the spare height, so the rows keep to the top.
    layout_->addStretch(1);
    setWidget(contenu_);
    setWidgetResizable(true);
    model_.OnLigneChange = [this](int) { DemandeRecalcul(); };
    Reconstruit();
}

// model_ is destroyed after this body; without the callback it can no longer call into a grid that
// is being torn down.
TzemActiviteScrollBox::~TzemActiviteScrollBox() { model_.OnLigneChange = nullptr; }

int TzemActiviteScrollBox::IndexOf(const TzemActiviteLigne* ligne) const {
    for (std::size_t i = 0; i < lignes_.size(); ++i)
        if (lignes_[i] == ligne) return static_cast<int>(i);
    return -1;
}

void TzemActiviteScrollBox::Reconstruit() {
    if (actif_) model_.AuMoinsUne();
    while (GetCount() > model_.GetCount()) {
        // The row is deleted at once, not later, so this must not run inside that row's own event
        // handler. That is why key requests go through Plus.
        std::unique_ptr<TzemActiviteLigne> ligne(lignes_.back());
        lignes_.pop_back();
    }
    while (GetCount() < model_.GetCount()) {
        auto* ligne = MakeChild<TzemActiviteLigne>(contenu_, *this);
        // GetCount() does not include the new row yet, so it is the position just before the
        // stretch.
        layout_->insertWidget(GetCount(), ligne);
        lignes_.push_back(ligne);
    }
    Recalcule();
}

void TzemActiviteScrollBox::Recalcule() {
    // Cleared before the early return, so the flag does not outlast the queued call it stands for,
    // and a change made during this pass can ask for another.
    recalculDemande_ = false;
    if (!actif_) return;
    model_.CalculeJours();
    for (int i = 0; i < GetCount(); ++i)
        GetLigne(i).Affiche(model_.GetLigne(i), i + 1, model_.ErreurDebut(i), model_.ErreurFin(i));
    if (OnChange) OnChange();
}

void TzemActiviteScrollBox::BeginLoad() {
    actif_ = false;
    hide();
}

void TzemActiviteScrollBox::EndLoad() {
    // Must be set before Reconstruit, which would otherwise skip AuMoinsUne and leave the rows
    // without a recalculation.
    actif_ = true;
    Reconstruit();
    show();
}

void TzemActiviteScrollBox::AddLigne() {
    model_.Ajoute();
    Reconstruit();
    FocusControle(GetCount() - 1, gcDebut);
}

void TzemActiviteScrollBox::DeleteLigne(int index) {
    model_.Supprime(index);
    Reconstruit();
    // Deleting index 4 of 5 lines leaves 4, so the focus goes to index 3; otherwise it goes to the
    // line that moved up into the gap.
    FocusControle(std::min(index, GetCount() - 1), gcPanel);
}

void TzemActiviteScrollBox::DeleteSelection() {
    const std::vector<int> selection = model_.LignesSelectionnees();
    for (const int index : selection) model_.Supprime(index);
    Reconstruit();
    // An empty selection has no back() to read, and the focus then stays where it is.
    if (!selection.empty()) FocusControle(std::min(selection.back(), GetCount() - 1), gcPanel);
}

void TzemActiviteScrollBox::SetZemSelectionActivite(TzemSelectionActiviteEvent* selection) {
    model_.ZemSelectionActivite = selection;
    RefreshSelection();
}

void TzemActiviteScrollBox::RefreshSelection() {
    model_.RefreshSelection();
    // Both counts are tested because this can run while the rows still lag behind the model,
    // before Reconstruit.
    for (int i = 0; i < GetCount() && i < model_.GetCount(); ++i)
        GetLigne(i).Panel().SetIsSelected(model_.GetLigne(i).Selectionnee);
}

void TzemActiviteScrollBox::OuvreContexte(int index, QWidget& bouton) {
    if (index < 0 || index >= model_.GetCount()) return;
    model_.PrepareContexte(index);
    // The dialog works on the line's own context; PropageContexte runs only when it reports true.
    // The refresh below is done in either case, since PrepareContexte has already run.
    if (EditeContexteVehicule(bouton, listes_, model_.GetLigne(index).Contexte, MontreContexte))
        model_.PropageContexte(index);
    RefreshSelection();
    Recalcule();
}

void TzemActiviteScrollBox::AppliqueEquipage(int index) {
    if (index >= 0 && index < model_.GetCount()) model_.AppliqueEquipage(index);
}

void TzemActiviteScrollBox::LoadFromEventList(const TEventList& list) {
    model_.LoadFromEventList(list);
    Reconstruit();
}

void TzemActiviteScrollBox::SaveToLecture(TzemLecture& lecture, double decalageHeures) {
    model_.SaveToLecture(lecture, decalageHeures);
    RefreshSelection();
}

void TzemActiviteScrollBox::SetDecalageDate(TDateTime value) {
    model_.DecalageDate = value;
    Recalcule();
}

void TzemActiviteScrollBox::FocusControle(int index, int genre) {
    // The empty grid must be excluded before the clamp, whose upper bound would be -1, below its
    // lower one.
    if (GetCount() == 0 || genre < gcLigne || genre > gcPanel) return;
    // Up on the first line asks for -1 and Down past the end for too much; both stay on the
    // nearest existing line.
    index = std::clamp(index, 0, GetCount() - 1);
    if (window()->isVisible()) {
        if (QWidget* controle = GetLigne(index).Controle(genre)) controle->setFocus();
    }
}

void TzemActiviteScrollBox::Plus(std::function<void()> action) {
    // A zero timer runs the action once control is back in the event loop. With this as its
    // context, the call is dropped if the grid is destroyed first. Actions capture indexes, not
    // rows, because a row may be gone by then.
    QTimer::singleShot(0, this, std::move(action));
}

void TzemActiviteScrollBox::DemandeInsertionAvant(int index) {
    Plus([this, index] {
        model_.Insere(index);
        Reconstruit();
        FocusControle(index, gcDebut);
    });
}

void TzemActiviteScrollBox::DemandeInsertionApres(int index) {
    Plus([this, index] {
        model_.Insere(index + 1);
        Reconstruit();
        FocusControle(index + 1, gcDebut);
    });
}

void TzemActiviteScrollBox::DemandeSuppression(int index) {
    Plus([this, index] {
        // Counted when the action runs, not when the key was pressed. With two or more lines
        // selected the selection goes, even if the key came from a line outside it.
        if (model_.NombreSelectionnes() >= 2) DeleteSelection();
        else DeleteLigne(index);
    });
}

void TzemActiviteScrollBox::DemandeFocusPrecedente(int index, int genre) {
    Plus([this, index, genre] { FocusControle(index - 1, genre); });
}

void TzemActiviteScrollBox::DemandeFocusSuivante(int index, int genre) {
    Plus([this, index, genre] {
        // A negative result means there is nowhere to go. Reconstruit must come before the focus,
        // because a line new to the model has no row yet and the clamp would pick the last
        // existing one.
        const int suivante = model_.PrepareSuivante(index);
        if (suivante < 0) return;
        Reconstruit();
        FocusControle(suivante, genre);
    });
}

void TzemActiviteScrollBox::DemandeRecalcul() {
    // Several changes in one turn share a single pass. During a load nothing is queued, because
    // EndLoad recalculates everything.
    if (!actif_ || recalculDemande_) return;
    recalculDemande_ = true;
    Plus([this] { Recalcule(); });
}

}  // namespace karvelon
