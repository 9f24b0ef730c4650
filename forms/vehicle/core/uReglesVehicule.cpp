/*
 * Builds a few fixed tables once, on first use, and answers the form's questions by looking things
 * up in them. A clicked button's tag goes through CibleTag to the attribute and code to store; on
 * loading, ColonneCochee turns a stored code back into a column, whose tag TagRadio gives. What is
 * shown comes from an ordered table of conditions evaluated against the settings and edition
 * passed in. The remaining functions work from a page number, or from an event pointer that may be
 * null.
 */
#include "forms/vehicle/core/uReglesVehicule.h"

#include <algorithm>

#include "forms/record/core/uFicheControlable.h"
#include "shell/core/uConfigPays.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemEvents.h"
#include "tacho/model/zemNations.h"

namespace karvelon {

namespace {

using C = const TContexteDisposition&;
using E = TEffetDisposition;

// A row's position is part of its buttons' tags, so inserting or moving a row renumbers those
// after it. The last row, CTTransparenceFenetres, is number 12 and gets tags 1048 to 1050, the
// very names LignesDisposition uses to show it in edition 1 alone.
TFamilleRadio ControleTechnique() {
    return {"Contrôle technique",
            1000,
            {"Contrôlé", "Non controlé", "Non conforme"},
            {"COK", "NCT", "NCO"},
            {{"CTFreinage", "Dispositif de freinage et ses éléments"},
             {"CTEchappement", "Dispositif d'échappement"},
             {"CTFumee", "Opacité de la fumée (diesel)"},
             {"CTEmissions", "Emissions gazeuses (essence, gaz naturel, GPL)"},
             {"CTDirection", "Systeme de direction"},
             {"CTFeux", "Feux, dispositifs d'éclairage et signalisation"},
             {"CTRoues", "Roues / Pneus"},
             {"CTSuspension", "Suspension (défectuosités visibles)"},
             {"CTChassis", "Châssis (défectuosités visibles)"},
             {"CTTachygraphe", "Tachygraphe (Installation)"},
             {"CTLimiteur", "Limiteur (installation)"},
             {"CTFuites", "Fuites de carburant et/ou d'huile"},
             {"CTTransparenceFenetres", "Transparence et integrite des fenetres"}},
            false};
}

// A dangerous-goods group: its summary row first.
TFamilleRadio GroupeMarchandise(std::string titre, int base, std::string resume, std::vector<TFamilleRadio::TLigne> lignes) {
    // The summary goes in front and pushes the given rows down by one: MDEquipementLampe becomes
    // row 1 of base 4000, tags 4004 to 4006. The title is copied here because the next statement
    // moves it away.
    lignes.insert(lignes.begin(), {std::move(resume), titre});
    return {std::move(titre), base, {"Contrôlé", "Infraction", "Sans objet"}, {"COK", "NCO", "NAP"}, std::move(lignes), true};
}

}  // namespace

const std::vector<TFamilleRadio>& FamillesRadio() {
    // Built at the first call and kept until the program ends, so the family pointers CibleTag
    // hands out stay valid.
    static const std::vector<TFamilleRadio> familles = {
        ControleTechnique(),
        GroupeMarchandise("Documents de bord", 2000, "MDResuDocuments",
                          {{"MDDocumentsTransport", "Documents de transport/accompagnement"},
                           {"MDDocumentsConsignes", "Consignes écrites"},
                           {"MDDocumentsAccord", "Accord  bilatéral/multilatéral/autorisation nationale"},
                           {"MDDocumentsCertificatVehicule", "Certificat  d’agrément des véhicules"},
                           {"MDDocumentsCertificatConducteur", "Certificat  de formation du conducteur"}}),
        GroupeMarchandise("Circulation du véhicule", 3000, "MDResuCirculation",
                          {{"MDCirculationMarchandiseTransport", "Marchandise  autorisée pour le transport"},
                           {"MDCirculationMarchandiseMode", "Marchandise  autorisée pour le mode  de transport"},
                           {"MDCirculationMarchandiseType", "Marchandise  autorisée pour le type  de véhicule"},
                           {"MDCirculationCommun", "Interdiction de chargement en commun"},
                           {"MDCirculationManipulation", "Manipulation  et arrimage"},
                           {"MDCirculationFuite", "Fuite de marchandises ou endommagement de colis"},
                           {"MDCirculationONU", "Numéro ONU  / étiquetage des colis / code emballage ONU"},
                           {"MDCirculationSignalisation", "Signalisation  du véhicule et/ou du conteneur"},
                           {"MDCirculationEtiquette", "Etiquette(s) de danger transport en citerne ou vrac"}}),
        GroupeMarchandise("Equipement du véhicule", 4000, "MDResuEquipement",
                          {{"MDEquipementLampe", "Lampe  de poche pour chaque membre d’équipage"},
                           {"MDEquipementCale", "Au moins une cale par véhicule"},
                           {"MDEquipementSignaux", "Deux signaux  d’avertissement autoporteurs"},
                           {"MDEquipementExtincteurs", "Extincteurs  d’incendie"},
                           {"MDEquipementVetement", "Baudrier ou vetement fluo pour chaque membre d’équipage"},
                           {"MDEquipementVol", "Dispositif de protection contre le vol"}}),
    };
    return familles;
}

// Rows are four tags apart while the families have three codes, so a remainder of 3 is no button.
// Row 6, column 2 of base 4000 gives 4000 + 24 + 2 = 4026.
int TagRadio(const TFamilleRadio& famille, int ligne, int colonne) { return famille.Base + 4 * ligne + colonne; }

// Undoes TagRadio by trying each family in turn. Tag 2005 is 1005 past base 1000, hence row 251,
// which that family lacks; from base 2000 it is 5, hence row 1, column 1: MDDocumentsTransport
// with "NCO".
std::optional<TCibleRadio> CibleTag(int tag) {
    for (const TFamilleRadio& famille : FamillesRadio()) {
        const int decalage = tag - famille.Base;
        const int ligne = decalage / 4;
        const int colonne = decalage % 4;
        // The sign test is needed because integer division truncates toward zero: tag 1998 against
        // base 2000 gives row 0 and column -2, which would pass both upper bounds and then index
        // out of range.
        if (decalage < 0 || ligne >= static_cast<int>(famille.Lignes.size()) ||
            colonne >= static_cast<int>(famille.Codes.size()))
            continue;
        return TCibleRadio{&famille, ligne, colonne, famille.Lignes[static_cast<std::size_t>(ligne)].Attribut,
                           famille.Codes[static_cast<std::size_t>(colonne)]};
    }
    return std::nullopt;
}

// The comparison is exact, and a code's column depends on the family: "NCO" is column 2 for the
// technical control but 1 for dangerous goods. An empty value, or "NCT" on a dangerous-goods row,
// gives -1.
int ColonneCochee(const TFamilleRadio& famille, std::string_view valeur) {
    const auto it = std::find(famille.Codes.begin(), famille.Codes.end(), valeur);
    return it == famille.Codes.end() ? -1 : static_cast<int>(it - famille.Codes.begin());
}

// ---- combos ----

const std::vector<std::string>& ItemsCategorieVehicule() {
    // "TCP" must stay spelled as PTACEnPersonnes tests it, or the PTAC list would no longer switch
    // to persons.
    static const std::vector<std::string> items = {"-", "CTTE", "CAM", "TRR", "TCP", "Autres"};
    return items;
}

const std::vector<std::string>& ItemsPoidsTotal() {
    static const std::vector<std::string> items = {"-", "<= 7.5 t.", "> 7.5 t. et <= 12 t.", "> 12 t. et <= 19 t.",
                                                   "> 19 t. et <= 40 t."};
    return items;
}

const std::vector<std::string>& ItemsSilhouette() {
    // Unlike the category and weight lists, this one has no "-" entry for "nothing chosen".
    static const std::vector<std::string> items = {"Véhicule isolé", "Véhicule articulé", "Train routier", "Autocar",
                                                   "Autobus"};
    return items;
}

// The "*" may stand anywhere in the text, whereas "TCP" must be the whole of it, in capitals.
bool PTACEnPersonnes(std::string_view categorie) {
    return categorie.find('*') != std::string_view::npos || categorie == "TCP";
}

// Returns one of two static lists, so the reference outlives the call. An empty category gives the
// five weight entries; "TCP" gives the three for persons.
const std::vector<std::string>& ItemsPTAC(std::string_view categorie) {
    static const std::vector<std::string> poids = {"-", "<= 3,5 t.", ">3,5 t. et <= 6 t.", ">6 t. et <= 12 t.", "> 12 t."};
    static const std::vector<std::string> personnes = {"-", "<= 9p", "> 9p"};
    return PTACEnPersonnes(categorie) ? personnes : poids;
}

// ---- layout ----

namespace {

bool MasquerDonnees(C c) { return c.Config.CP_FormVehicule_MasquerDonnees; }

}  // namespace

// The order of the rows matters, since a control may be named more than once. The PTAC, total
// weight and silhouette controls first follow MasquerDonnees, then the last row, which also
// demands an edition other than 1; placed earlier, it would be overruled and edition 1 would show
// them. The "Oblig" marks for activity and operating mode repeat the condition of the fields they
// belong to, so that no mark appears without its field.
const std::vector<TLigneDisposition>& LignesDisposition() {
    static const std::vector<TLigneDisposition> lignes = {
        {{"LabelTypeActivite", "RadioGroupTypeActivite", "LabelModeFonctionnement", "RadioGroupModeFonctionnement"},
         E::Visible, [](C c) { return c.Config.CP_ActivityTypeForEachVehicle; }},
        {{"LabelTypeActiviteOblig"}, E::Visible,
         [](C c) { return c.Config.CP_ActivityTypeForEachVehicle && c.Config.CP_VehiculeTypeActiviteObligatoire; }},
        {{"LabelModeFonctionnementOblig"}, E::Visible,
         [](C c) { return c.Config.CP_ActivityTypeForEachVehicle && c.Config.CP_VehiculeTypeTransportObligatoire; }},
        {{"LabelPaysOblig"}, E::Visible, [](C c) { return !c.Config.CP_VehiculePaysNonObligatoire; }},
        {{"LabelVINOblig"}, E::Visible, [](C c) { return c.Config.CP_FormVehicule_VINObligatoire; }},
        {{"LabelNbPersonnes", "MemoNbPersonnes"}, E::Visible,
         [](C c) { return c.Config.CP_NbPersonnesOuNatureMarchandiseDansVehicule; }},
        {{"LabelProchainEtalonnageTitre", "LabelProchainEtalonnage"}, E::Visible,
         [](C c) { return c.Config.CP_FicheVehiculeProchainEtalonnage; }},
        {{"SpeedButton1", kImmatriculationEtroite}, E::Visible, [](C c) { return c.Config.CP_AffichageBtnAdresseVehi; }},
        {{"RadioGroupTypeRemorque", "BoldCheckBoxMarchandiseDangereuse", "LabelPoidsTotal", "BoldComboBoxPoidsTotal",
          "LabelPTAC", "BoldComboBoxPTAC"},
         E::Visible, [](C c) { return !MasquerDonnees(c); }},
        {{"LabelSilhouette", "BoldComboBoxSilhouette"}, E::VisibleActif, [](C c) { return !MasquerDonnees(c); }},
        {{kMiseEnCirculationRemontee}, E::Drapeau, MasquerDonnees},
        {{kDatesSansMasqueVehicule, kCategorieListeGenerique, kControleTechniqueLong}, E::Drapeau,
         [](C c) { return c.Edition == 1; }},
        {{"RadioButton1048", "RadioButton1049", "RadioButton1050", "LabelCTTransparenceFenetres", "LabelTicketTracteur",
          "BoldEditTicketTracteur", "LabelTicketRemorque", "BoldEditTicketRemorque"},
         E::Visible, [](C c) { return c.Edition == 1; }},
        {{"LabelPTAC", "BoldComboBoxPTAC", "LabelPoidsTotal", "BoldComboBoxPoidsTotal", "LabelSilhouette",
          "BoldComboBoxSilhouette"},
         E::Visible, [](C c) { return c.Edition != 1 && !MasquerDonnees(c); }},
    };
    return lignes;
}

// The conditions run at each call against the given context, so changed settings or another
// edition need no rebuilding of the table.
TEtatDisposition EtatDisposition(const TContexteDisposition& contexte, std::string_view controle) {
    return EtatLignes<TEtatDisposition>(LignesDisposition(), contexte, controle);
}

// Must agree with the kControleTechniqueLong row: edition 1 takes 27 pixels more, and it is also
// the one that shows the row of tags 1048 to 1050.
int HauteurControleTechnique(int edition) { return edition == 1 ? 345 : 318; }

// ---- pages ----

bool BoutonsOngletVisibles(int page) {
    // Of the six pages, this leaves pvActivites and pvGraphiques. A number outside the enum, such
    // as -1, also gives true.
    return page != pvIdentite && page != pvControleTechnique && page != pvMarchandise && page != pvDiagramme;
}

// Not the opposite of BoutonsOngletVisibles: pvDiagramme has neither the panel nor the tab
// buttons.
int LargeurPanneauVehicule(int page) {
    return page == pvIdentite || page == pvControleTechnique || page == pvMarchandise ? 92 : 0;
}

// ---- readings ----

TTexteVerrouillage TexteVerrouillage(const TEventCompanyLock* verrou) {
    // Without a lock both texts are "/". With one, its fields are used as they are, so an empty
    // company name gives a text starting with "(" rather than "/".
    if (verrou == nullptr)
        return {"/", "/"};
    return {verrou->companyName + "(" + NationCode3(verrou->cardIssuingMemberState) + verrou->companyCardNumber + ")",
            verrou->companyAddress};
}

std::string TexteProchainEtalonnage(const TEventVuCalibration* etalonnage) {
    // A calibration whose next date is zero or negative counts as having none, so no meaningless
    // date is shown.
    if (etalonnage == nullptr || !(etalonnage->nextCalibrationTime > 0))
        return "/";
    // One copy serves both the pattern and the formatting, so the two cannot come from different
    // settings.
    const TZemFormatSettings reglages = CurrentZemFormatSettings();
    return FormatDateTimeZem(reglages.ShortDateFormat + " " + reglages.LongTimeFormat, etalonnage->nextCalibrationTime,
                             reglages);
}

}  // namespace karvelon
