// The driver form's "Infractions" page: the search, the engine's findings kept in step with the
// stored infringements, the list, its order, the chart of the current one and the deletion.
#include "forms/driver/uFormConducteur.h"

#include "ui_uFormConducteur.h"
#include "forms/driver/uSuiviListeConducteur.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

#include "display/charts/zemCalquesEchelle.h"
#include "display/charts/zemCalquesEventActivite.h"
#include "display/charts/zemCalquesEventInfraction.h"
#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "display/core/zemPlages.h"
#include "forms/common/uPeriodeInfraction.h"
#include "forms/driver/core/uInfractionsConducteur.h"
#include "forms/infringement/core/uSaisieInfractionRegles.h"
#include "forms/infringement/uAjoutInfractionEnModeManuel.h"
#include "forms/infringement/uFormSaisieInfraction.h"
#include "display/panels/uZemListes1B.h"
#include "display/panels/uZemModifActivite.h"
#include "shell/forms/uExecuteurModal.h"
#include "model/control/BusinessClassesControle.h"
#include "model/link/uLienZemBold.h"
#include "model/link/uLienZemBoldServices.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/BusinessClassesPyx.h"
#include "model/results/uRecapInfraction.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDatesReglementation.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/core/uEdition.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uOutilsControle.h"
#include "shell/core/uRegistreTorva.h"
#include "shell/forms/uDeuxModeles.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "tacho/model/zemEventQuerys.h"

namespace karvelon {

namespace {

// The hourglass for one scope, back whatever the scope raises.
class TSablier {
public:
    // Qt keeps the override cursors on a stack, so each construction needs exactly one
    // restoration. Copying is forbidden for that reason: a copy would restore once too often.
    TSablier() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TSablier() { QGuiApplication::restoreOverrideCursor(); }
    TSablier(const TSablier&) = delete;
    TSablier& operator=(const TSablier&) = delete;
};

// The description column: both local dates through the format settings, then the title.
class TDelegueDescription final : public QStyledItemDelegate {
public:
    // The list is held by reference and must outlive the delegate. The rows of the view are taken
    // as indexes into that same list.
    TDelegueDescription(QObject* parent, TModelListHandle& liste) : QStyledItemDelegate(parent), liste_(liste) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // A row with no infringement behind it keeps the text prepared by the base class.
        if (index.row() < 0 || index.row() >= liste_.Count())
            return;
        const auto* infraction = dynamic_cast<const TInfraction*>(liste_.At(index.row()));
        if (infraction == nullptr)
            return;
        const TZemFormatSettings format = CurrentZemFormatSettings();
        // The dates follow the current short formats, read at each painting, so a change of
        // settings shows without recreating the delegate. The text reads start -> end - title.
        const std::string motif = format.ShortDateFormat + " " + format.ShortTimeFormat;
        option->text = ToQString(FormatDateTimeZem(motif, infraction->GetDebutLocal(), format) + " -> " +
                                 FormatDateTimeZem(motif, infraction->GetFinLocal(), format) + " - " +
                                 infraction->GetIntitule());
    }

private:
    TModelListHandle& liste_;
};

// Null as long as the persistence module does not exist, so callers must test it.
TModelSpace* Reference() {
    TDataModulePersistance* module = GetDataModulePersistanceGlobal();
    return module != nullptr ? &module->Reference() : nullptr;
}

// Null when the driver's link is of another type. The methods below then leave the engine alone.
TLinkZemBold* LienDe(TConducteur& conducteur) { return dynamic_cast<TLinkZemBold*>(&conducteur.GetLink()); }

// Sets the regulation in force from the driver's own one and, when there is a control, from the
// start of its period. The setting is not tied to the driver, so both calculations in this file
// call it just before running the engine.
void FixeReglementation(const TConducteur& conducteur) {
    const TControle* controle = conducteur.GetrControle();
    SetReglementationEnVigueur(controle != nullptr
                                   ? ReglementationApplicable(conducteur.GetReglementation(), controle->GetDebutPeriodeControle())
                                   : ReglementationApplicable(conducteur.GetReglementation()));
}

// The sort button's glyph: an arrow up, an arrow down, or "G" for the gravity.
QIcon GlypheTri(int mode) {
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setBrush(Qt::black);
    if (mode == 0)
        peintre.drawPolygon(QPolygon({QPoint(8, 2), QPoint(14, 12), QPoint(2, 12)}));
    else if (mode == 1)
        peintre.drawPolygon(QPolygon({QPoint(2, 4), QPoint(14, 4), QPoint(8, 14)}));
    else if (mode == 2)
        peintre.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("G"));
    else
        return QIcon();
    return QIcon(image);
}

}  // namespace

// Builds the page once: the list and its grid, the fields bound to the current infringement, the
// chart with its layers, the buttons and the sort. Afterwards the page follows infractions_, whose
// current element decides what the fields and the chart show.
void TFormConducteur::CreeOngletInfractions() {
    infractions_.SetOrder(OrdreInfractions(0));
    infractions_.SetRoot(&BoldListHandle().CurrentHandle(), "rInfraction");
    TzemBoldGrid& grille = *ui_->zemBoldGrid1;
    const int edition = GetModeApplication();
    const bool graviteEU = GraviteEUApplicable();
    for (const TColonneInfraction& colonne : ColonnesInfractions(ConfigPays(), graviteEU)) {
        // "Description" is not a member of the infringement. The column is bound to intitule, and
        // the delegate replaces the displayed text by the dates and the title.
        TzemBoldGridColumn& c = grille.AddColumn(ToQString(colonne.Titre),
                                                 colonne.Expression == "Description" ? "intitule" : colonne.Expression,
                                                 colonne.Largeur);
        c.ReadOnly = colonne.Expression != "flagOk";
    }
    // The index is fixed, so the description must stay the second column returned by
    // ColonnesInfractions.
    grille.setItemDelegateForColumn(1, MakeChild<TDelegueDescription>(&grille, infractions_));
    grille.SetBoldHandle(&infractions_);
    // Deleting from the grid would bypass SupprimeInfractionCourante, which also removes the pair
    // with the engine's event and updates the recaps.
    grille.SetAllowDelete(false);
    // A change of "Ok" rebuilds both recaps.
    connect(grille.model(), &QAbstractItemModel::dataChanged, this, [this, &grille](const QModelIndex& haut) {
        if (grille.Column(haut.column()).Expression == "flagOk")
            MajRecaps(GetConducteur());
    });
    // The fields are bound to the handle of the current element and not to an infringement, so
    // they follow the selected row by themselves.
    TModelReferenceHandle& courante = infractions_.CurrentHandle();
    for (auto [edit, membre] : {std::pair{ui_->EditDebutInfraction, "debutLocal"}, std::pair{ui_->EditFinInfraction, "finLocal"},
                                std::pair{ui_->EditDureeInfraction, "duree"}, std::pair{ui_->EditNormeInfraction, "norme"},
                                std::pair{ui_->EditNATINF, "nATINF"}}) {
        edit->SetBoldHandle(&courante);
        edit->SetExpression(membre);
    }
    ui_->MemoObjet->SetBoldHandle(&courante);
    ui_->MemoObjet->SetExpression("objet");
    for (QWidget* gravite : {static_cast<QWidget*>(ui_->LabelGravite), static_cast<QWidget*>(ui_->EditGravite)})
        gravite->setVisible(edition == 0);

    // The activity layer, the infringement layer and the editor share one query, and the container
    // and the editor share one range. Setting the period in AfficheInfraction therefore moves them
    // all together.
    eventQueryInfraction_->SetzemEventBase(eventBase_.get());
    plageInfraction_->SetAmplitude(1);
    plageInfraction_->SetAmplitudeMove(amJour);
    TzemConteneur& conteneur = *ui_->zemConteneurInfraction;
    conteneur.SetzemPlage(plageInfraction_.get());
    conteneur.SetMarge(&TMarge::Bas, 20);
    echelleInfraction_->SetParent(&conteneur);
    activitesInfraction_->SetParent(&conteneur);
    activitesInfraction_->SetzemEventQuery(eventQueryInfraction_.get());
    calqueInfraction_->SetParent(&conteneur);
    calqueInfraction_->SetzemEventQuery(eventQueryInfraction_.get());
    TzemModifActivite& editeur = *ui_->ModifActiviteInfraction;
    editeur.SetTypeProprietaire(tpConducteur);
    editeur.SetAffichageEstimationKilometrage(false);
    editeur.SetzemEventQuery(eventQueryInfraction_.get());
    editeur.SetzemPlage(plageInfraction_.get());

    connect(ui_->BitBtnRechercheInfractions, &QPushButton::clicked, this, [this] { BitBtnInfractionClick(); });
    connect(ui_->BitBtnSupprimerInfraction, &QPushButton::clicked, this, [this] { SupprimeInfractionCourante(); });
    connect(ui_->BitBtnAjouterInfraction, &QPushButton::clicked, this, [this] { AjouteInfractionManuelle(-1, {}, 0, 0, {}); });
    connect(&grille, &QAbstractItemView::doubleClicked, this, [this, &grille](const QModelIndex& index) {
        if (grille.Column(index.column()).Expression != "flagOk")  // that one toggles "Ok"
            ModifieInfractionCourante();
    });
    connect(ui_->BitBtnTriGravite, &QPushButton::clicked, this, [this] { SetTriInfractions(ModeTriSuivant(modeTriInfraction_)); });
    const bool tri = ConfigPays().CP_InfractionAvecGravite && graviteEU;
    ui_->BitBtnTriGravite->setVisible(tri);
    if (tri)
        SetTriInfractions(GetDictionnaire().GetValueInteger(kCleTriInfractions, 0));
    // Needed even after SetTriInfractions, which returns without touching the button when the
    // stored mode is already the current one.
    MajBoutonTri();
    EnregistreRafraichissement(*ui_->TabSheetInfraction, [this](bool recharge) { RafraichitInfractions(recharge); });
    // Created last, so that the settings made above do not trigger a display. Only a notification
    // with courant set shows the infringement again.
    suiviInfraction_ = std::make_unique<TSuiviListe>(infractions_, [this](bool courant) {
        if (courant)
            AfficheInfraction();
    });
}

TLinkZemBold* TFormConducteur::Lien() const {
    TConducteur* conducteur = GetConducteur();
    return conducteur != nullptr ? LienDe(*conducteur) : nullptr;
}

TInfraction* TFormConducteur::GetInfractionCourante() const {
    return dynamic_cast<TInfraction*>(infractions_.CurrentElement());
}

bool TFormConducteur::IsInfractionCalculOk() const {
    const TConducteur* conducteur = GetConducteur();
    // No driver counts as up to date, which keeps the warning shape hidden on an empty form.
    return conducteur == nullptr || conducteur->GetInfractionCalculOk();
}

void TFormConducteur::MajIndicateurCalculInfraction() {
    // With Active Directory, a user without right 3 does not see that a calculation is needed.
    // ModifieInfractionCourante refuses the editing on the same condition.
    const bool sansDroit = ConfigPays().CP_ActiveDirectory && !DroitsUtilisateur()[3];
    ui_->ShapeInfractionCalculOk->setVisible(!IsInfractionCalculOk() && !sansDroit);
}

bool TFormConducteur::Confirme(const std::string& texte) {
    // Only Yes confirms. Closing the box in another way counts as a refusal.
    return ZemMessageDlg(ToQString(texte), TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo},
                         ToQString(GetLocalizerExt())) == mrYes;
}

void TFormConducteur::BitBtnInfractionClick() {
    // The search deletes and recreates infringements one by one. With the tracking attached, each
    // step could redraw the chart for an element about to disappear, so it is detached and the
    // display is done once at the end.
    suiviInfraction_->Detache();
    try {
        RechercheInfractions(true);
    } catch (...) {
        // Attached again before the exception goes on, otherwise the page would no longer follow
        // the selection.
        suiviInfraction_->Attache();
        throw;
    }
    suiviInfraction_->Attache();
    AfficheInfraction();
    if (ConfigPays().CP_SauvegardeModifsEnDirect)
        ValideControleSeul();
}

// The list walked once: a matching infringement leaves its pair and is deleted (the next one then
// takes its index).
void TFormConducteur::SupprimeInfractions(TConducteur& conducteur, bool automatiques) {
    TLinkZemBold* lien = LienDe(conducteur);
    auto& liste = conducteur.GetrInfraction();
    // The index advances only past a kept element. With automatic A, manual M and automatic B,
    // deleting the automatic ones removes A at 0, keeps M now at 0, then removes B at 1 and stops
    // with one element left.
    for (int i = 0; i < liste.Count();) {
        auto* infraction = dynamic_cast<TInfraction*>(liste.At(i));
        if (infraction->GetAutomatique() != automatiques) {
            ++i;
            continue;
        }
        // The pair is removed while the infringement still exists, as the table is keyed on its
        // pointer.
        if (lien != nullptr)
            lien->LiensInfractions().Remove(infraction);
        infraction->Delete();
    }
}

// Asks what to do with the stored infringements, runs the engine over the control period, then
// brings the recaps, the engine's list and the display into line. ok is stored as the driver's
// calculation state. Without a driver, a suitable link or a control it does nothing.
void TFormConducteur::RechercheInfractions(bool ok) {
    TConducteur* conducteur = GetConducteur();
    TLinkZemBold* lien = Lien();
    TControle* controle = conducteur != nullptr ? conducteur->GetrControle() : nullptr;
    if (lien == nullptr || controle == nullptr)
        return;
    // Must precede the calculation, which would otherwise run under the regulation left by the
    // previous driver.
    FixeReglementation(*conducteur);
    const TFormLocalisationConst& textes = GetTextesFormes();
    // Taken before any deletion: the counts below describe the list as it was. Its pointers must
    // not be followed once SupprimeInfractions has run.
    const std::vector<TInfraction*> toutes = conducteur->GetrInfraction().ToVector();
    const auto manuelles = std::count_if(toutes.begin(), toutes.end(), [](const TInfraction* i) { return !i->GetAutomatique(); });
    // The question is asked only when there are manual infringements. Refusing it keeps them and
    // the search goes on, whereas refusing the second question stops it.
    const bool sansManuelles = manuelles > 0 && Confirme(textes.Texte("LabelSVoulezVousSupprInfSais"));
    if (sansManuelles)
        SupprimeInfractions(*conducteur, false);
    // Counts the automatic ones: with 5 infringements of which 2 are manual, 3 remain and the
    // second question is asked, whatever the answer to the first.
    if (static_cast<std::ptrdiff_t>(toutes.size()) - manuelles > 0) {
        if (!Confirme(textes.Texte("LabelSVoulezVousSupprInfCalc"))) {
            // Nothing runs, but the recaps no longer count the manual ones deleted.
            if (sansManuelles)
                MajRecaps(conducteur);
            RestaureListeInfractions();
            return;
        }
        SupprimeInfractions(*conducteur, true);
    }
    {
        // Lives in its own block so that the normal cursor is back before the message boxes below
        // open.
        TSablier sablier;
        // Forgotten before the run, so that the message at the end reports the findings left out
        // by this calculation and not by an earlier one.
        lien->OublieConstatsEcartes();
        try {
            // The start is brought back to midnight of its day, so the first day of the period is
            // examined whole.
            lien->InfractionSource().CalculInfraction(conducteur->GetNumeroModule(), 0, DateOf(controle->GetDebutPeriodeControle()),
                                                      controle->GetFinPeriodeControleCalcEdition());
        } catch (...) {
            // The stored infringements may already have been deleted. The engine's list and the
            // pairs are rebuilt from what remains before the error goes on to the caller, which
            // reattaches the tracking.
            RestaureListeInfractions();
            throw;
        }
        conducteur->SetInfractionCalculOk(ok);
        MajIndicateurCalculInfraction();
        RafraichitOngletActif(true);
        MajRecaps(conducteur);
        // Rebuilds the engine's list from the stored infringements, so the manual ones that were
        // kept have their event and can be drawn too.
        RestaureListeInfractions();
    }
    // Findings left out for want of a type are told, never taken for a period without infringement.
    const std::string nonRetenues =
        MessageInfractionsNonRetenues(textes.Texte("LabelSInfractionsNonRetenues"), lien->ConstatsEcartes());
    if (infractions_.Count() > 0)
        infractions_.SetCurrentIndex(0);
    else if (nonRetenues.empty())
        ZemShowMessage(ToQString(MessageAucuneInfraction(textes.Texte("LabelAucuneInfraction"), textes.Texte("Labelau"),
                                                         controle->GetDebutPeriodeControle(), controle->GetFinPeriodeControleCalc(),
                                                         ConfigPays().CP_AucuneInfraction23h59, CurrentZemFormatSettings())));
    if (!nonRetenues.empty())
        ZemShowMessage(ToQString(nonRetenues));
}

// conducteur may be null, as it is after a deletion. Without a control or the reference data
// nothing is updated.
void TFormConducteur::MajRecaps(TConducteur* conducteur) {
    TControle* controle = Controle();
    TModelSpace* reference = Reference();
    if (controle == nullptr || reference == nullptr)
        return;
    UpdateRecapInfraction(controle, conducteur, *reference);
    UpdateRecapInfractionFlagNotOk(controle, *reference);
}

// Makes the engine's list an image of the stored infringements: one event for each, and one pair
// linking the two. The former events and pairs are dropped first, so a pointer to an event
// obtained before this call must not be used after it.
void TFormConducteur::RestaureInfractionsMoteur(TConducteur& conducteur) {
    TLinkZemBold* lien = LienDe(conducteur);
    if (lien == nullptr)
        return;
    TzemInfractionSource& source = lien->InfractionSource();
    source.ClearInfractions();
    // Cleared together with the events, since a remaining pair would lead to an event that the
    // source no longer holds.
    lien->LiensInfractions().Clear();
    for (TInfraction* i : conducteur.GetrInfraction()) {
        // The severity goes in twice: as a flag, true when the NATINF code gives 2, and as the
        // infringement's own gravity text further on.
        TEventInfraction* event = source.AddInfraction(
            0, CodeToInfractionType(i->GetInfractionTypeCode()), i->GetDebut(), i->GetFin(), i->GetDuree(), i->GetNorme(),
            i->GetIntitule(), i->GetPoint(), GetCodeGraviteNatinf(i->GetNATINF()) == 2, i->GetDebutRepos(), i->GetFinRepos(),
            i->GetDureeVal(), i->GetNormeVal(), i->GetTypeData(), i->GetCodeInf_EU(), i->GetGravite(),
            i->GetCodeInfractionInterne());
        lien->LiensInfractions().Add(event, i);
    }
}

void TFormConducteur::RestaureListeInfractions() {
    if (TConducteur* conducteur = GetConducteur())
        RestaureInfractionsMoteur(*conducteur);
    // Done even without a driver: the layer still holds the event of the former list and must be
    // given the new one, or none.
    AfficheCalqueInfraction();
}

void TFormConducteur::AfficheCalqueInfraction() {
    TLinkZemBold* lien = Lien();
    const TInfraction* courante = GetInfractionCourante();
    // Finds the event paired with the current infringement. It is null without a link, without a
    // current infringement, or when no pair was recorded for it.
    const TEventInfraction* event = lien != nullptr && courante != nullptr ? lien->LiensInfractions().GetObject(courante) : nullptr;
    calqueInfraction_->zemInfractionSource = lien != nullptr ? &lien->InfractionSource() : nullptr;
    calqueInfraction_->Infraction = event;
    // Without an event the layer would draw every finding of the window.
    calqueInfraction_->SetVisible(event != nullptr);
}

// Shows the current infringement: query options, chart period, layers, gravity, and the right to
// delete. With none selected it empties and hides the same elements. It expects the pairs to be up
// to date, hence its place after RestaureListeInfractions in the callers that change the list.
void TFormConducteur::AfficheInfraction() {
    TzemEventQueryOptions options{eqoAvecSaisieDecoupage, eqoAvecSaisieLieuReposHebdo, eqoAvecHorsChamps};
    if (GetModeApplication() == 2)
        options.Include(eqoSpecifCoupureSuisse);
    eventQueryInfraction_->SetOptions(options);
    // A selection made on the previous infringement's chart has no meaning on the next one.
    GetSelectionInfraction().Clear();
    eventQueryInfraction_->SetFZemSelectionActivite(&GetSelectionInfraction());
    const TInfraction* courante = GetInfractionCourante();
    const bool avec = courante != nullptr;
    echelleInfraction_->SetVisible(avec);
    activitesInfraction_->SetVisible(avec);
    if (avec) {
        const TPeriodeInfraction periode = PeriodeAffichageInfraction(courante->GetDebutLocal(), courante->GetFinLocal(), courante->GetFin());
        plageInfraction_->SetPeriode(periode.Debut, periode.Fin);
        AfficheCalqueInfraction();
        // Where the European gravity applies, the infringement's own text is shown. Elsewhere the
        // label is derived from its NATINF code.
        ui_->EditGravite->setText(ToQString(GraviteEUApplicable() ? courante->GetGravite()
                                                                  : GetIntituleGraviteNatinf(courante->GetNATINF())));
    } else {
        // The layer must not keep the event of an infringement that is no longer current.
        calqueInfraction_->Infraction = nullptr;
        calqueInfraction_->SetVisible(false);
        ui_->EditGravite->clear();
    }
    for (auto* edit : {ui_->EditDebutInfraction, ui_->EditFinInfraction, ui_->EditDureeInfraction, ui_->EditNormeInfraction,
                       ui_->EditNATINF})
        edit->SetReadOnly(true);
    ui_->MemoObjet->setReadOnly(true);
    // A manual infringement can always be deleted, an automatic one only if the setting allows it.
    // avec is tested first because courante is null without a selection.
    ui_->BitBtnSupprimerInfraction->setEnabled(
        avec && (!courante->GetAutomatique() || ConfigPays().CP_AutoriserSuppressionInfractionsNonManuelles));
    RafraichitOngletActif(false);
}

// Redraws from the data already in memory. The stored infringements are not read again here, so
// both values of recharge have the same effect.
void TFormConducteur::RafraichitInfractions(bool recharge) {
    (void)recharge;
    MajIndicateurCalculInfraction();
    ui_->zemConteneurInfraction->RefreshCalques();
    ui_->ModifActiviteInfraction->RefreshActivites();
}

// Applies the order, remembers it in the dictionary under the key that CreeOngletInfractions reads
// at the next opening, and changes the glyph. The mode already in use is ignored, which also
// avoids a useless write.
void TFormConducteur::SetTriInfractions(int mode) {
    if (mode == modeTriInfraction_)
        return;
    modeTriInfraction_ = mode;
    infractions_.SetOrder(OrdreInfractions(mode));
    GetDictionnaire().SetValueInteger(kCleTriInfractions, mode);
    MajBoutonTri();
}

void TFormConducteur::MajBoutonTri() { ui_->BitBtnTriGravite->setIcon(GlypheTri(modeTriInfraction_)); }

void TFormConducteur::SupprimeInfractionCourante() {
    TInfraction* courante = GetInfractionCourante();
    if (courante == nullptr || !Confirme(GetTextesFormes().Texte("LabelSSupprimerInfraction")))
        return;
    // The pair goes first, for the same reason as in SupprimeInfractions. After Delete, courante
    // must not be used again.
    if (TLinkZemBold* lien = Lien())
        lien->LiensInfractions().Remove(courante);
    courante->Delete();
    MajRecaps(nullptr);
    // The recaps have been updated. Now the engine's list is rebuilt without the deleted
    // infringement, and the display moves to the one that has become current.
    RestaureListeInfractions();
    AfficheInfraction();
}

// Serves both the button, with empty values and group -1, and the event panel, with values already
// filled in. Note that fin comes before debut in this signature, while PrepareInfractionManuelle
// takes the start first.
void TFormConducteur::AjouteInfractionManuelle(int groupe, const std::string& titre, TDateTime fin, TDateTime debut,
                                               const std::string& constat) {
    TConducteur* conducteur = GetConducteur();
    if (conducteur == nullptr)
        return;
    auto saisie = std::make_unique<TFormSaisieInfraction>(this);
    // The infringement is added to the driver before the dialog opens, because the dialog edits
    // the object itself through its handle. A refusal must therefore remove it again.
    TInfraction& infraction = conducteur->GetrInfraction().AddNew();
    PrepareInfractionManuelle(infraction, debut, fin, titre, constat, TruncateSeconds(MaintenantGlobal()));
    // Made current so that the list and the bound fields show the infringement being entered.
    infractions_.SetCurrentElement(&infraction);
    saisie->BoldReferenceHandle1().SetValue(&infraction);
    saisie->Initialise(false, nullptr, groupe, false);
    MontreModal(*saisie);
    // Read before the dialog is destroyed on the next line.
    const bool accepte = saisie->Accepte();
    // The dialog's handle still refers to the infringement, so the dialog is destroyed before the
    // object may be deleted.
    saisie.reset();
    if (!accepte) {
        if (TLinkZemBold* lien = Lien())
            lien->LiensInfractions().Remove(&infraction);
        infraction.Delete();
    }
    // Runs after a refusal too, since the addition and the deletion have both changed the list and
    // the current element.
    ApresSaisieInfraction();
}

void TFormConducteur::AjouteInfractionDepuisEvenement(TzemListes1B& panneau) {
    const auto texte = [&panneau](const char* champ) { return ToStdString(panneau.EventFaultField(champ).toString()); };
    const auto date = [&panneau](const char* champ) { return panneau.EventFaultField(champ).toDouble(); };
    // TXT1 gives the title and TXT2 the finding. The end is passed before the start, as the called
    // method expects.
    AjouteInfractionManuelle(kGroupeEvenements, texte("TXT1"), date("DHEnd"), date("DHBegin"), texte("TXT2"));
}

// Opens the dialog on the existing infringement. Unlike the manual entry, a refusal deletes
// nothing here and updates nothing.
void TFormConducteur::ModifieInfractionCourante() {
    TInfraction* courante = GetInfractionCourante();
    if (GetConducteur() == nullptr || courante == nullptr || (ConfigPays().CP_ActiveDirectory && !DroitsUtilisateur()[3]))
        return;
    TFormSaisieInfraction saisie(this);
    saisie.BoldReferenceHandle1().SetValue(courante);
    saisie.Initialise(true, nullptr, -1, false);
    MontreModal(saisie);
    if (saisie.Accepte())
        ApresSaisieInfraction();
}

// The order counts: the recaps first, then the engine's events rebuilt from the new dates and
// types, then the display that looks up those events, and finally the saving when changes are
// stored directly.
void TFormConducteur::ApresSaisieInfraction() {
    MajRecaps(GetConducteur());
    RestaureListeInfractions();
    AfficheInfraction();
    if (ConfigPays().CP_SauvegardeModifsEnDirect)
        ValideControleSeul();
}

void TFormConducteur::RecalculeDecoupage() {
    TConducteur* conducteur = GetConducteur();
    TLinkZemBold* lien = Lien();
    // Lien() is null without a driver, so this one test also covers conducteur, which is
    // dereferenced below.
    if (lien == nullptr)
        return;
    {
        TSablier sablier;
        FixeReglementation(*conducteur);
        // From date 0 to 1 January 3000: bounds wide enough to cut all the activities and not only
        // those of the control period.
        lien->InfractionSource().CalculDecoupage(0, EncodeDate(3000, 1, 1));
    }
    // The page is redrawn once the block is left, after the hourglass has been removed.
    RafraichitOngletActif(true);
}

TInfraction* TFormConducteur::TrouveInfractionParType(TConducteur* conducteur, int code) {
    if (conducteur == nullptr)
        return nullptr;
    // Returns the first match in the order of the driver's list, which is not the sorted order of
    // the grid. Several infringements may share a type, and the following ones are not reported.
    for (TInfraction* infraction : conducteur->GetrInfraction())
        if (infraction->GetInfractionTypeCode() == code)
            return infraction;
    return nullptr;
}

}  // namespace karvelon
