// The company form's pages "Cartes lues" (the control's company cards) and "Infractions" (the
// infringements of the company's pseudo-driver), its key table and its printed company sheet.
#include "forms/company/uFormEntreprise.h"

#include "ui_uFormEntreprise.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyledItemDelegate>

#include <optional>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemBoldGrid.h"
#include "display/controls/zemControlState.h"
#include "display/controls/zemQtSupport.h"
#include "forms/company/core/uCartesInfractionsEntreprise.h"
#include "forms/infringement/uAjoutInfractionEnModeManuel.h"
#include "forms/record/core/uFicheControlable.h"
#include "model/control/BusinessClassesControle.h"
#include "model/link/uLienZemBold.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/BusinessClassesPyx.h"
#include "model/results/uRecapInfraction.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/core/uEdition.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uImportControle.h"
#include "shell/forms/uDeuxModeles.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/forms/uServicesRapports.h"
#include "shell/report/uReportProject.h"
#include "shell/texts/uFormLocalisationConst.h"

namespace karvelon {

namespace {

// Also handed as a function to ParametresFicheEntreprise, so the printed sheet and the questions
// asked here draw on the same form texts.
std::string TexteForme(std::string_view label) { return GetTextesFormes().Texte(label); }

// Only an explicit Yes counts; any other result of the dialog, such as closing it, is a refusal.
bool Confirme(const std::string& question) {
    return ZemMessageDlg(ToQString(question), TMsgDlgType::mtConfirmation, TMsgDlgButtons{mbYes, mbNo}) == mrYes;
}

// A grid column whose text a function of the row's object gives.
class TDelegueTexte final : public QStyledItemDelegate {
public:
    using TTexte = std::function<std::string(const TModelObject&)>;
    // The list is kept by reference, so it must outlive every use of the delegate; the form passes
    // its own list members.
    TDelegueTexte(QObject* parent, TModelListHandle& liste, TTexte texte)
        : QStyledItemDelegate(parent), liste_(liste), texte_(std::move(texte)) {}

protected:
    // The base class fills the whole option first and only the text is then replaced, so
    // selection, font and alignment stay as the grid set them. The text is computed again at each
    // call and is not stored.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // A row outside the list, for instance when grid and list briefly differ in length, keeps
        // the base text instead of indexing past the end.
        if (index.row() >= 0 && index.row() < liste_.Count())
            option->text = ToQString(texte_(*liste_.Objects()[static_cast<std::size_t>(index.row())]));
    }

private:
    TModelListHandle& liste_;
    TTexte texte_;
};

// A read-only grid over the list whose first column's text the function gives.
void LieGrille(TzemBoldGrid& grille, TModelListHandle& liste, TDelegueTexte::TTexte texte) {
    // The view does not take ownership of a column delegate, so it is created with the grid as its
    // parent. Both callers add their columns first, then call this with the function for column 1.
    grille.setItemDelegateForColumn(1, MakeChild<TDelegueTexte>(&grille, liste, std::move(texte)));
    grille.SetBoldHandle(&liste);
    grille.SetReadOnly(true);
    grille.SetAllowDelete(false);
}

// The edit is bound to the list's current-element handle and not to one object, so one binding
// made at creation serves whichever row is current.
void Lie(TLocalizerBoldEdit* edit, TModelReferenceHandle& courant, const char* membre) {
    edit->SetBoldHandle(&courant);
    edit->SetExpression(membre);
}

// The infringement leaves the pseudo-driver's engine pairs (when its link exists), then is deleted.
void RetireInfraction(TInfraction& infraction) {
    // The removal needs a pointer to an infringement that still exists, so it must come before
    // Delete. The driver is also read from the infringement itself, not from the form, so this
    // works whichever driver holds it.
    TConducteur* conducteur = infraction.GetrConducteur();
    // HasLink is tested before GetLink, and a link of another type than TLinkZemBold is simply
    // passed over; the infringement is deleted in every case.
    if (conducteur != nullptr && conducteur->HasLink())
        if (auto* lien = dynamic_cast<TLinkZemBold*>(&conducteur->GetLink()))
            lien->LiensInfractions().Remove(&infraction);
    infraction.Delete();
}

}  // namespace

// ---- creation ----

void TFormEntreprise::LieCartes() {
    // The root is the handle controle_, not a control, so MajRacines only has to change that
    // handle's value for the cards to follow another control.
    cartes_.SetRoot(&controle_, "rCarteEntreprise");
    TzemBoldGrid& grille = *ui_->zemBoldGridCartes;
    grille.AddColumn(QString::fromUtf8("Date d'archivage - Nom de l'entreprise"), "nom", 100);
    LieGrille(grille, cartes_, [](const TModelObject& objet) {
        // The cast is unchecked: it relies on the root expression above yielding nothing but
        // company cards, and must change with it.
        const auto& carte = static_cast<const TCarteEntreprise&>(objet);
        return TexteCarteEntreprise(carte.GetDateArchivage(), carte.GetNom(), CurrentZemFormatSettings());
    });
    TModelReferenceHandle& courante = cartes_.CurrentHandle();
    Lie(ui_->BoldEditNomCarte, courante, "Nom");
    Lie(ui_->BoldEditNumeroCarte, courante, "NumeroCarte");
    Lie(ui_->BoldEditNumeroSerie, courante, "NumeroSerie");
    Lie(ui_->BoldEditDateArchivage, courante, "DateTimeArchivage");
    ui_->BoldEditNumeroCarte->SetMaxLength(kLongueurNumeroCarte);
    connect(ui_->BitBtnLectureFichierCarteEntreprise, &QPushButton::clicked, this, [this] { LectureFichierCarte(); });
    connect(ui_->BitBtn3, &QPushButton::clicked, this, [this] { ContenuArchive(); });
    connect(ui_->BitBtnImprimerFEntreprise, &QPushButton::clicked, this, [this] { ImprimeFiche(); });
    // The order matters: MajRacines may give the infringement list another root, and
    // MajBoutonsPage then reads that list's count.
    connect(&PageControl(), &QTabWidget::currentChanged, this, [this] {
        MajRacines();
        MajBoutonsPage();
    });
}

void TFormEntreprise::LieInfractions() {
    // Negating the start turns an ascending sort into latest first: starts of 100.5 and 102.0 give
    // the keys -100.5 and -102.0, so the second is listed before the first.
    infractions_.SetOrder(OrderByNumber<TInfraction>([](const TInfraction& i) { return -i.GetDebutLocal(); }));
    infractions_.SetRoot(&pseudo_, "rInfraction");
    TzemBoldGrid& grille = *ui_->zemBoldGridInfractions;
    // The columns depend on creation_.CodeNatinf, so creation_ has to be filled before this method
    // runs; a later change to it does not alter the grid.
    for (const TColonneInfractionEntreprise& colonne : ColonnesInfractionsEntreprise(creation_.CodeNatinf))
        grille.AddColumn(ToQString(colonne.Titre), colonne.Expression, colonne.Largeur);
    // The first column's own expression is overridden by one description made of start, end and
    // title.
    LieGrille(grille, infractions_, [](const TModelObject& objet) {
        const auto& i = static_cast<const TInfraction&>(objet);
        return DescriptionInfraction(i.GetDebutLocal(), i.GetFinLocal(), i.GetIntitule(), CurrentZemFormatSettings());
    });
    TModelReferenceHandle& courante = infractions_.CurrentHandle();
    Lie(ui_->EditDebutInfraction, courante, "debutLocal");
    Lie(ui_->EditFinInfraction, courante, "finLocal");
    Lie(ui_->EditDureeInfraction, courante, "duree");
    Lie(ui_->EditNormeInfraction, courante, "norme");
    Lie(ui_->EditGraviteInfraction, courante, "gravite");
    Lie(ui_->EditNATINF, courante, "nATINF");
    ui_->MemoObjet->SetBoldHandle(&courante);
    ui_->MemoObjet->SetExpression("objet");
    connect(ui_->BitBtnAjoutInfraction, &QPushButton::clicked, this, [this] { AjouteInfraction(); });
    connect(&grille, &QAbstractItemView::doubleClicked, this, [this] { ModifieInfraction(); });
    connect(ui_->SpeedButtonSupprimerInfraction, &QPushButton::clicked, this, [this] { SupprimeInfraction(); });
    // The delete button depends on the list's count, so it is refreshed from this follower as well
    // as on a page change. The follower refers to infractions_ and is declared after it in the
    // class, hence destroyed before it; keep that order.
    suiviInfractions_ = std::make_unique<TSuiviListeCourante>(infractions_, [this](bool) { MajBoutonsPage(); });
}

// The control and the pseudo-driver of the current company, which the two pages' lists follow.
void TFormEntreprise::MajRacines() {
    // Each handle is set only when its object differs, so the repeated calls from page changes,
    // imports and additions leave an unchanged root alone. A null control or pseudo-driver is also
    // written, which detaches the list from the former one.
    if (TControle* controle = Controle(); controle_.Value() != controle)
        controle_.SetValue(controle);
    if (TConducteur* pseudo = ConducteurEntreprise(); pseudo_.Value() != pseudo)
        pseudo_.SetValue(pseudo);
}

void TFormEntreprise::MajBoutonsPage() {
    if (ui_ == nullptr)
        return;
    // The shared delete button is on only for the cards page outside an edit: on "Cartes lues"
    // with an edit open the result is false, as it is on any other page.
    BitBtnSupprimer().setEnabled(PageControl().currentIndex() == peCartesLues && !GestionGlobal().GetEnEdition());
    ui_->SpeedButtonSupprimerInfraction->setEnabled(infractions_.Count() > 0);
}

// ---- company cards ----

TCarteEntreprise* TFormEntreprise::GetCarteCourante() const { return dynamic_cast<TCarteEntreprise*>(cartes_.CurrentElement()); }

// The import object does the reading; this method only supplies the source type and the starting
// folder taken from the workstation settings. Without an import object nothing happens.
void TFormEntreprise::LectureFichierCarte() {
    TImportControle* import = GetImportControle();
    if (import == nullptr)
        return;
    TArgumentsImport arguments;
    arguments.SourceType = "EF";
    arguments.InitialDir = GetPoste().GetCheminImportFichierCarteComplet();
    import->ImportLectureCarteEntreprise(arguments);
    // Looked up again after the import, so both lists follow the control and pseudo-driver the
    // form now finds.
    MajRacines();
}

void TFormEntreprise::ContenuArchive() {
    TCarteEntreprise* carte = GetCarteCourante();
    if (carte == nullptr)
        return;
    // The readings are filled in before they are counted; testing the count first could stop at a
    // card whose readings were not yet loaded.
    RemplitLectures(*carte);
    IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    if (carte->GetrLecture().Count() == 0 || fenetre == nullptr)
        return;
    fenetre->SetTitre(carte->GetNom());
    fenetre->PosteAfficheLectureStockee(*carte);
}

void TFormEntreprise::BitBtnSupprimerClick() {
    // The cards page has its own deletion; on every other page the click means what it means in
    // the ancestor.
    if (PageControl().currentIndex() != peCartesLues)
        return TFormAncetreListeDetail::BitBtnSupprimerClick();
    TCarteEntreprise* carte = GetCarteCourante();
    if (carte == nullptr)
        return;
    // Opened before the question and closed on both paths, by AnnuleModeles on refusal or
    // ValideModeles after the deletion. Any new exit added between them must close it too; the
    // null test stands above so that it has nothing to close.
    PoseAnnulationModeles();
    if (!Confirme(QuestionSuppressionCarte(TexteForme("LabelSSupprimer"), carte->AsString()))) {
        AnnuleModeles();
        return;
    }
    carte->Delete();
    ValideModeles();
}

// ---- company infringements ----

TInfraction* TFormEntreprise::GetInfractionCourante() const {
    return dynamic_cast<TInfraction*>(infractions_.CurrentElement());
}

// The single rule for adding and changing: it combines the existence of a pseudo-driver, the
// Active Directory setting and the user's infringement right.
bool TFormEntreprise::InfractionsModifiablesIci() const {
    return InfractionsModifiables(ConducteurEntreprise() != nullptr, ConfigPays().CP_ActiveDirectory,
                                  DroitsUtilisateur()[DroitInfractions]);
}

void TFormEntreprise::AjouteInfraction() {
    // The list must be rooted on the present pseudo-driver before the new infringement is made its
    // current element below.
    MajRacines();
    TConducteur* pseudo = ConducteurEntreprise();
    if (pseudo == nullptr || !InfractionsModifiablesIci())
        return;
    // The infringement exists before the entry dialog opens, since the dialog works on a real
    // object; a refusal deletes it again.
    TInfraction& infraction = pseudo->GetrInfraction().AddNew();
    infractions_.SetCurrentElement(&infraction);
    AjoutOuModifieInfractionManuelleEntreprise(infraction, true, 0, {}, {}, 0, 0);
}

void TFormEntreprise::ModifieInfraction() {
    TInfraction* courante = GetInfractionCourante();
    if (courante == nullptr || !InfractionsModifiablesIci())
        return;
    // The present title, text and period are passed so that the entry starts from them, whereas an
    // addition passes empty texts and zero dates.
    AjoutOuModifieInfractionManuelleEntreprise(*courante, false, 0, courante->GetIntitule(), courante->GetObjet(),
                                               courante->GetDebutLocal(), courante->GetFinLocal());
}

bool TFormEntreprise::AjoutOuModifieInfractionManuelleEntreprise(TInfraction& infraction, bool creation, int code,
                                                                 const std::string& titre, const std::string& constat,
                                                                 TDateTime debut, TDateTime fin) {
    (void)code;  // the entry finds the type by itself
    // A change the user refuses leaves the infringement as it was.
    const std::optional<TValeursObjet> avant = creation ? std::nullopt : std::optional(TValeursObjet(infraction));
    TConducteur* choisi = nullptr;
    // The values saved in avant exist only for a change, so it is dereferenced only in the branch
    // where creation is false. A refused addition goes through RetireInfraction, which also clears
    // the engine pairs.
    if (!TAjoutInfractionEnModeManuel::Execute(this, &infraction, debut, fin, titre, constat, -1, choisi, nullptr, false)) {
        if (creation)
            RetireInfraction(infraction);
        else
            avant->Restaure(infraction);
        return false;
    }
    // Recomputed only once the entry is accepted, and before the possible direct save below.
    MajRecaps();
    // During an edit the change belongs to it: "Valider" saves it, "Annuler" undoes it.
    if (ConfigPays().CP_SauvegardeModifsEnDirect && !GestionGlobal().GetEnEdition())
        ValideControleSeul();
    return true;
}

void TFormEntreprise::SupprimeInfraction() {
    TInfraction* courante = GetInfractionCourante();
    // With no current infringement the question is not even asked.
    if (courante == nullptr || !Confirme(TexteForme("LabelSSupprimerInfraction")))
        return;
    RetireInfraction(*courante);
    // Comes after the removal, so that the recaps are computed without the deleted infringement.
    MajRecaps();
}

// Brings the control's infringement recaps into line after an addition, a change or a deletion.
// Both a control and the persistence module are needed; if either is absent the recaps stay as
// they are.
void TFormEntreprise::MajRecaps() {
    TControle* controle = Controle();
    TDataModulePersistance* module = GetDataModulePersistanceGlobal();
    if (controle == nullptr || module == nullptr)
        return;
    UpdateRecapInfraction(controle, ConducteurEntreprise(), module->Reference());
    UpdateRecapInfractionFlagNotOk(controle, module->Reference());
}

// ---- keys ----

void TFormEntreprise::AncetreKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift) {
    // The ancestor goes first and key is passed by reference: if it sets key to 0, the range test
    // below ends the method and no second action is run.
    TFormAncetreListeDetail::AncetreKeyDown(sender, key, shift);
    // Qt's codes for A to Z equal the ASCII capitals, which makes the cast to char below exact:
    // Key_C is 0x43, thus 'C'. Other keys, whose codes may not fit a char, never reach it.
    if (key < Qt::Key_A || key > Qt::Key_Z)
        return;
    const std::string nom = BoutonRaccourci(RaccourcisEntreprise(), PageControl().currentIndex(), static_cast<char>(key),
                                            shift.testFlag(Qt::AltModifier), shift.testFlag(Qt::ControlModifier),
                                            shift.testFlag(Qt::ShiftModifier), ConfigPays().CP_ShortcutsSET);
    // Only a button the rights show and the list enables.
    auto* bouton = nom.empty() ? nullptr : findChild<QAbstractButton*>(QString::fromStdString(nom));
    // A button on a page not shown is not visible, so its shortcut does nothing. The enabled test
    // also matters: click() on a disabled button does nothing, yet the key would still be
    // consumed.
    if (bouton != nullptr && bouton->isVisible() && bouton->isEnabled()) {
        // Goes through the button's clicked signal, so the shortcut runs the same handler as the
        // mouse; key is then zeroed to mark it as used.
        bouton->click();
        key = 0;
    }
}

// ---- the company sheet ----

std::string TFormEntreprise::Libelle(std::string_view objet) const {
    // Finds a widget by object name and returns the caption it shows, so the sheet repeats the
    // form's wording. The plain QWidget case must stay last, because labels, group boxes and
    // buttons are widgets too. An unknown name fails every cast and gives an empty string.
    QObject* trouve = findChild<QObject*>(QString::fromUtf8(objet.data(), static_cast<qsizetype>(objet.size())));
    QString texte;
    if (auto* label = qobject_cast<QLabel*>(trouve))
        texte = label->text();
    else if (auto* groupe = qobject_cast<QGroupBox*>(trouve))
        texte = groupe->title();
    else if (auto* bouton = qobject_cast<QAbstractButton*>(trouve))
        texte = bouton->text();
    else if (auto* page = qobject_cast<QWidget*>(trouve); page != nullptr && PageControl().indexOf(page) >= 0)
        texte = PageControl().tabText(PageControl().indexOf(page));
    // Every ampersand is dropped, as it marks the keyboard shortcut: "&Imprimer" becomes
    // "Imprimer".
    return texte.remove(QLatin1Char('&')).trimmed().toStdString();
}

// Gathers the form's state into a source, turns it into named parameters, sets these on the report
// project and prints last, once logo, header and activity texts are in place.
void TFormEntreprise::ImprimeFiche() {
    IServicesRapports* services = GetServicesRapports();
    if (services == nullptr)
        return;
    const TConfigPays& cp = ConfigPays();
    TReportProject& projet = services->Projet(kProjetFicheEntreprise);
    services->ChargeLogoRapport(projet);
    // Gives 0 for the first button, 1 for the second and -1 when neither is checked, so an
    // unanswered choice stays distinct from the first one.
    const auto choix = [](const QRadioButton* premier, const QRadioButton* second) {
        return premier->isChecked() ? 0 : second->isChecked() ? 1 : -1;
    };
    TSourceFicheEntreprise source;
    source.Libelle = [this](std::string_view objet) { return Libelle(objet); };
    source.Creation = creation_;
    source.TypeActivite = choix(ui_->RadioButtonMarchandises, ui_->RadioButtonVoyageurs);
    source.ModeFonctionnement = choix(ui_->RadioButtonCompteAutrui, ui_->RadioButtonComptePropre);
    source.Region = ui_->BoldComboBox1->currentText().toStdString();
    const TPoste& poste = GetPoste();
    const TLieuDepartement* departement = poste.GetrLieuDepartement();
    // The department code is appended after a space when the workstation has a department:
    // "Service" with code "59" gives "Service 59"; otherwise the name stands alone.
    source.CorpsControle = departement != nullptr ? poste.GetFDCNom() + " " + departement->GetCode() : poste.GetFDCNom();
    if (const TControle* controle = Controle())
        source.Resume = controle->GetResume();
    source.TitreApplication = cp.CP_PaysSet ? std::string() : GetTitreApplication(cp.CP_NumeroModuleInf_Titre_OTR);
    // Valeurs is a data member of the returned temporary, which keeps that temporary alive for the
    // loop; an accessor returning a reference would not do so before C++23.
    for (const auto& [nom, valeur] : ParametresFicheEntreprise(source, TexteForme).Valeurs)
        projet.SetParam(nom, valeur);
    services->RemplitEnteteRapport(projet);
    // One setting decides for all the activity texts together: the flag passed is true when
    // CP_ActivityTypeForEachVehicle is off.
    for (const std::string& texte : TextesActiviteFiche())
        services->AfficheTexteRapport(projet, texte, !cp.CP_ActivityTypeForEachVehicle);
    TDemandeRapport demande;
    demande.Rapport = "Report1";
    // Without a main window the viewer folder is left empty and the report is still requested.
    demande.RepertoireVisionneuse = GetFenetrePrincipale() != nullptr ? GetFenetrePrincipale()->RepertoireExecutable() : "";
    demande.Destination = cp.CP_RaveReportMode;
    demande.TypeRapport = "Fiche Entreprise";
    demande.PrevisualisationMaximisee = true;
    services->ImprimeRapport(projet, demande);
}

}  // namespace karvelon
