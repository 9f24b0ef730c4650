// The company form's pages "Cartes lues" and "Infractions" and its printed sheet, on a control
// made in the test: the card's checks and deletion, "Contenu Archive", the infringements' rights,
// keys and direct save, and the sheet's parameters through recording report services.
#include <gtest/gtest.h>

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemBoldGrid.h"
#include "forms/company/uFormEntreprise.h"
#include "forms/infringement/uFormSaisieInfraction.h"
#include "forms/report/testing/ServicesRapportsVides.h"
#include "model/control/BusinessClassesControle.h"
#include "model/reference/BusinessClassesPyx.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/forms/tests/ExecuteurScripte.h"
#include "shell/forms/tests/FormesFixture.h"
#include "shell/forms/uDeuxModeles.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/forms/uServicesRapports.h"
#include "shell/report/uReportProject.h"

namespace karvelon::test_FormEntrepriseCartesTest {
namespace {

using Textes = std::vector<std::string>;

// What the form asks of the main window.
class TFenetreNotee final : public IFenetrePrincipale {
public:
    void SetTitre(const std::string& titre) override { titres.push_back(titre); }
    void PosteAfficheLectureStockee(TControlable& carte) override { montrees.push_back(&carte); }
    std::string RepertoireExecutable() const override { return "/exe/"; }
    Textes titres;
    std::vector<TControlable*> montrees;
};

// Keeps the project and records each run with its parameters and the texts hidden.
class TServicesNotes final : public karvelon::testing::TServicesRapportsVides {
public:
    // The project is made at the first request and handed back afterwards whatever the code, so
    // parameters set in one run are still there in the next. `codes` notes the code of each
    // request, the first included.
    TReportProject& Projet(const std::string& code) override {
        codes.push_back(code);
        if (!projet)
            projet = std::make_unique<TReportProject>(code);
        return *projet;
    }
    // The parameters are copied at the moment of the run, since the kept project can be written
    // again later. The map is keyed by name, so a second run overwrites the values of the first.
    void ImprimeRapport(TReportProject& p, const TDemandeRapport& d) override {
        demande = d;
        for (const char* nom : {"DataTextLibelleRaisonSociale", "DataTextLibelleNIC", "DataTextValTypeActivite",
                                "DataTextValModeFonctionnement", "DataTextLibelleTitreContacts", "ControleN"})
            parametres[nom] = p.Param(nom);
        ++runs;
    }
    void ChargeLogoRapport(TReportProject&) override { ++logos; }
    // The last call for a text wins. A text that was never set reads as false through operator[],
    // so a test that expects true also proves that the call was made.
    void AfficheTexteRapport(TReportProject&, const std::string& texte, bool visible) override { visibles[texte] = visible; }
    void RemplitEnteteRapport(TReportProject&) override { ++entetes; }

    std::unique_ptr<TReportProject> projet;
    Textes codes;
    TDemandeRapport demande;
    std::map<std::string, std::string> parametres;
    std::map<std::string, bool> visibles;
    int runs = 0, logos = 0, entetes = 0;
};

class FormEntrepriseCartesTest : public karvelon::testing::FormesTest {
protected:
    // Builds what the form needs before it exists: the forms' registration, a control with a named
    // company and the pseudo-driver, flagged by isEntreprise, that carries the infringements. The
    // control is saved here, so tests can compare the control file with this state without saving
    // first.
    FormEntrepriseCartesTest() {
        EnregistreFormesEntreprise();
        controle = &module->Controle().Create<TControle>();
        if (controle->GetrEntreprise() == nullptr)
            controle->SetrEntreprise(&module->Controle().Create<TEntreprise>());
        controle->GetrEntreprise()->SetRaisonSociale("TRANSPORTS DUPONT");
        pseudo = &controle->GetrConducteur().AddNew();
        pseudo->SetNom(" Entreprise");
        pseudo->SetisEntreprise(true);
        racine.SetValue(controle);
        module->SaveControle();
        SetFenetrePrincipale(&fenetre);
    }
    // The form goes first, while the control and the recording window still exist. The global
    // window pointer is then cleared because `fenetre` is a member and dies with the fixture.
    ~FormEntrepriseCartesTest() override {
        forme.reset();
        SetFenetrePrincipale(nullptr);
    }

    // The three settings written first open the card and infringement pages to the tests; `lignes`
    // adds to them and must end its lines with a newline. Call it before Forme, since the form
    // decides what to show from the settings when it is created.
    void Reglages(const std::string& lignes) {
        temp.WriteFile("params.ini", "[PARAMS]\nCP_ArchivageCarteEntreprise=1\nCP_EntrepriseTabInfractionVisible=1\n"
                                     "CP_ConducteurEntreprise=1\n" + lignes);
        ChargeFichierParams(temp.File("params.ini"));
    }
    // Replaces the current form; the new one is built before the old one is destroyed, so both
    // exist for a moment. The list handle is rooted on the control with its own role path kept,
    // and the page is chosen once the form is shown and its events are processed.
    TFormEntreprise& Forme(int page) {
        forme = std::make_unique<TFormEntreprise>(nullptr);
        forme->BoldListHandle().SetRoot(&racine, forme->BoldListHandle().RolePath());
        forme->resize(1000, 700);
        ShowActive(*forme);
        ProcessEvents();
        forme->PageControl().setCurrentIndex(page);
        ProcessEvents();
        return *forme;
    }
    // Throws with the object name when no child has both that name and the type asked for, so a
    // renamed or retyped control fails the test by name instead of through a null reference.
    template <class Widget = QPushButton>
    Widget& Champ(const char* nom) const {
        auto* widget = forme->findChild<Widget*>(QString::fromUtf8(nom));
        if (widget == nullptr)
            throw std::logic_error(nom);
        return *widget;
    }
    // The card is created in the control's space and then linked to the control. It is not written
    // to the file: a test that looks for it there must call SaveControle itself.
    TCarteEntreprise& Carte(const std::string& nom, const std::string& numero) {
        TCarteEntreprise& carte = module->Controle().Create<TCarteEntreprise>();
        carte.SetNom(nom);
        carte.SetNumeroCarte(numero);
        carte.SetDateArchivage(EncodeDate(2024, 3, 5));
        controle->GetrCarteEntreprise().Add(&carte);
        return carte;
    }
    // Hangs the infringement from the pseudo-driver. Dates count in days, so 1.0 / 24 adds one
    // hour: a start at 08:00 ends at 09:00. The title also serves as NATINF and is put between
    // braces in the statement, so the statement and the code agree unless a test changes one of
    // them.
    TInfraction& Infraction(const std::string& intitule, TDateTime debut) {
        TInfraction& i = pseudo->GetrInfraction().AddNew();
        i.SetIntitule(intitule);
        i.SetDebutLocal(debut);
        i.SetFinLocal(debut + 1.0 / 24);
        i.SetObjet("Constat {" + intitule + "}");
        i.SetNATINF(intitule);
        i.SetFlagOk(true);
        return i;
    }
    // Binary reading makes the comparisons exact to the byte. They show a change of content, not a
    // save that would write the same bytes again. A file that cannot be opened gives an empty
    // text.
    std::string FichierControle() {
        std::ifstream in(module->GetControleXMLFileName(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Goes through the button itself, and Qt ignores click() on a disabled one; the tests that
    // call a handler of the form directly do not have that filter.
    void Clique(const char* bouton) {
        Champ(bouton).click();
        ProcessEvents();
    }
    // Keeps the order of the form's list, which is what the sort test compares. The static_cast
    // relies on the list holding infringements and nothing else.
    std::vector<std::string> Intitules() const {
        std::vector<std::string> noms;
        for (TModelObject* objet : forme->ListeInfractions().Objects())
            noms.push_back(static_cast<TInfraction*>(objet)->GetIntitule());
        return noms;
    }

    ConfigPaysGuard configPays;
    DroitsUtilisateurGuard droits;
    TFenetreNotee fenetre;
    karvelon::testing::TExecuteurScripte executeur;
    TControle* controle = nullptr;
    TConducteur* pseudo = nullptr;
    // The form's list handle is given the address of this handle, so it must outlive `forme`;
    // being declared before it guarantees that.
    TModelReferenceHandle racine;
    std::unique_ptr<TFormEntreprise> forme;
};

TEST_F(FormEntrepriseCartesTest, ACardNeedsItsNameThenItsNumberAtValider) {
    Reglages("");
    TCarteEntreprise& carte = Carte("", "");
    Forme(peCartesLues);
    ASSERT_EQ(forme->GetCarteCourante(), &carte);
    forme->BitBtnModifierClick();
    EXPECT_EQ(QApplication::focusWidget(), &Champ<QLineEdit>("BoldEditNomCarte"));
    EXPECT_TRUE(Champ<QLineEdit>("BoldEditNumeroSerie").isReadOnly());
    EXPECT_FALSE(Champ<QLineEdit>("BoldEditNumeroCarte").isReadOnly());
    EXPECT_EQ(Champ<QLineEdit>("BoldEditNumeroCarte").maxLength(), 16);
    struct Etape {
        const char* nom;
        const char* numero;
        Textes messages;
        const char* focus;
    };
    // The name is checked before the number and one fault is reported at a time: with both empty
    // the name alone is named and takes the focus. The fixture gave the company its own name, so
    // the first message here concerns the card. The last step has a number of 16 characters, the
    // length the field allows, and ends the edit.
    const Etape etapes[] = {{"", "", {"Raison Sociale obligatoire"}, "BoldEditNomCarte"},
                            {"MARTIN", "", {"Numéro de carte obligatoire"}, "BoldEditNumeroCarte"},
                            {"MARTIN", "1000000000000A01", {}, nullptr}};
    for (const Etape& e : etapes) {
        // The values are set on the card and not typed, so the read-only state, the length limit
        // and the key filters of the fields play no part in these steps.
        carte.SetNom(e.nom);
        carte.SetNumeroCarte(e.numero);
        forme->BitBtnValiderClick();
        EXPECT_EQ(TakeMessages(), e.messages) << e.nom;
        if (e.focus != nullptr)
            EXPECT_EQ(QApplication::focusWidget(), &Champ<QLineEdit>(e.focus)) << e.nom;
    }
    EXPECT_FALSE(GestionGlobal().GetEnEdition());
    EXPECT_NE(FichierControle().find("1000000000000A01"), std::string::npos);
}

TEST_F(FormEntrepriseCartesTest, DeletingACardAsksThenDeletesAndSavesOrUndoesBoth) {
    Reglages("");
    TCarteEntreprise& carte = Carte("MARTIN", "1000000000000A01");
    // The card must be in the file before the deletion; otherwise its absence at the end would
    // prove nothing.
    module->SaveControle();
    const std::string avant = FichierControle();
    Forme(peCartesLues);
    ASSERT_TRUE(forme->BitBtnSupprimer().isEnabled());
    forme->PageControl().setCurrentIndex(peIdentite);
    EXPECT_FALSE(forme->BitBtnSupprimer().isEnabled());
    forme->PageControl().setCurrentIndex(peCartesLues);
    // Built while the card is alive, because the same text is compared again after the deletion,
    // when the card should no longer be read.
    const std::string question = "Supprimer \"\" " + carte.AsString() + " \" ?";
    // The answer has to be queued before the handler runs, since the question is asked and
    // answered inside that call.
    dialogs.Answer(mrNo);
    forme->BitBtnSupprimerClick();
    EXPECT_EQ(TakeMessages(), Textes{question});
    EXPECT_FALSE(carte.IsDeleted());
    EXPECT_EQ(FichierControle(), avant);
    dialogs.Answer(mrYes);
    forme->BitBtnSupprimerClick();
    EXPECT_EQ(TakeMessages(), Textes{question});
    EXPECT_EQ(controle->GetrCarteEntreprise().Count(), 0);
    EXPECT_EQ(FichierControle().find("1000000000000A01"), std::string::npos);
}

TEST_F(FormEntrepriseCartesTest, ContenuArchiveShowsALoadedCardsReadingUnderItsName) {
    Reglages("");
    TCarteEntreprise& vide = Carte("SANS LECTURE", "1");
    // Both cards are marked as loaded, so the one difference between them is the reading: without
    // one the button shows nothing, with one it sets the window's title and passes the card on.
    vide.SetisLoaded(true);
    TCarteEntreprise& carte = Carte("MARTIN", "2");
    carte.GetrLecture().AddNew().SetSourceType("EF");
    carte.SetisLoaded(true);
    Forme(peCartesLues);
    forme->ListeCartes().SetCurrentElement(&vide);
    Clique("BitBtn3");
    EXPECT_TRUE(fenetre.montrees.empty());
    forme->ListeCartes().SetCurrentElement(&carte);
    Clique("BitBtn3");
    EXPECT_EQ(fenetre.titres, Textes{"MARTIN"});
    EXPECT_EQ(fenetre.montrees, std::vector<TControlable*>{&carte});
}

TEST_F(FormEntrepriseCartesTest, InfringementsByStartDescendingWithTheCodeColumnOfTheProfile) {
    // Added from the earlier to the later start, 4 March then 6 March, so the expected order
    // 25002, 25001 cannot come from the order of insertion.
    Infraction("25001", EncodeDateTime(2024, 3, 4, 8, 0)).SetCodeInf_EU("C1");
    Infraction("25002", EncodeDateTime(2024, 3, 6, 8, 0)).SetCodeInf_EU("C2");
    for (const bool paysSet : {false, true}) {
        Reglages(paysSet ? "CP_PaysSet=1\n" : "");
        Forme(peInfractions);
        EXPECT_EQ(Intitules(), (Textes{"25002", "25001"})) << paysSet;
        auto& grille = Champ<TzemBoldGrid>("zemBoldGridInfractions");
        // Row 0 is the later infringement. Column 4 shows its NATINF, 25002, with CP_PaysSet and
        // its European code, C2, without it.
        EXPECT_EQ(grille.GridModel().CellText(0, 4), paysSet ? "25002" : "C2");
        EXPECT_TRUE(Champ<QLineEdit>("EditNATINF").isReadOnly());
    }
}

TEST_F(FormEntrepriseCartesTest, WithoutTheRightsNothingIsAddedChangedOrDeletedByAltB) {
    // CP_ActiveDirectory is needed here: without it BoutonsFichesVisibles gives no answer and the
    // rights would not hide the buttons.
    Reglages("CP_ActiveDirectory=1\nCP_ShortcutsSET=1\n");
    TInfraction& infraction = Infraction("25001", EncodeDateTime(2024, 3, 4, 8, 0));
    // Hands Alt+B straight to the form's key handler, so the result does not depend on which
    // control has the focus.
    const auto altB = [this] {
        int key = Qt::Key_B;
        forme->AppelleAncetreKeyDown(nullptr, key, Qt::AltModifier);
        ProcessEvents();
    };
    AppliqueDroitsUtilisateur(1);  // right 2 without right 3
    Forme(peInfractions);
    forme->UpdateRights();
    Clique("BitBtnAjoutInfraction");
    forme->ModifieInfraction();
    EXPECT_TRUE(executeur.Termine());  // no entry form shown
    EXPECT_EQ(pseudo->GetrInfraction().Count(), 1);

    AppliqueDroitsUtilisateur(0);  // no right 2: the deletion is hidden
    forme->UpdateRights();
    altB();
    EXPECT_EQ(TakeMessages(), Textes{});
    EXPECT_FALSE(infraction.IsDeleted());

    AppliqueDroitsUtilisateur(2);
    forme->UpdateRights();
    // From here the deletion is allowed, so the question is expected and answered yes. The second
    // Alt+B has no answer queued: with the list empty, no question may be asked.
    dialogs.Answer(mrYes);
    altB();
    EXPECT_EQ(TakeMessages(), Textes{"Etes-vous sur de vouloir supprimer cette infraction ?"});
    EXPECT_TRUE(infraction.IsDeleted());
    EXPECT_FALSE(Champ("SpeedButtonSupprimerInfraction").isEnabled());  // the list is empty
    altB();
    EXPECT_EQ(TakeMessages(), Textes{});
}

TEST_F(FormEntrepriseCartesTest, AnInfringementAddedDuringACancelledEditLeavesTheControlFileAsItWas) {
    Reglages("CP_SauvegardeModifsEnDirect=1\n");
    const std::string avant = FichierControle();
    Forme(peInfractions);
    forme->BitBtnModifierClick();
    // The step must be queued before the click: the entry form opens and closes inside Clique, and
    // the count is checked right after it.
    executeur.Ensuite<TFormSaisieInfraction>([](TFormSaisieInfraction& saisie) { saisie.BitBtnOkClick(); });
    Clique("BitBtnAjoutInfraction");
    ASSERT_EQ(pseudo->GetrInfraction().Count(), 1);
    EXPECT_EQ(forme->GetInfractionCourante(), pseudo->GetrInfraction().At(0));
    EXPECT_EQ(FichierControle(), avant);  // no save in the middle of the edit
    // Cancelling undoes the whole edit, the accepted infringement included, so the role is empty
    // again and the file still equals `avant`.
    forme->BitBtnAnnulerClick();
    EXPECT_EQ(pseudo->GetrInfraction().Count(), 0);
    EXPECT_EQ(FichierControle(), avant);

    // Outside an edit the direct save keeps it; a refused new one is deleted.
    executeur.Ensuite<TFormSaisieInfraction>([](TFormSaisieInfraction& saisie) { saisie.BitBtnOkClick(); });
    Clique("BitBtnAjoutInfraction");
    executeur.Ensuite<TFormSaisieInfraction>([](TFormSaisieInfraction& saisie) { saisie.BitBtnAnnulerClick(); });
    Clique("BitBtnAjoutInfraction");
    EXPECT_EQ(pseudo->GetrInfraction().Count(), 1);
    EXPECT_NE(FichierControle(), avant);
    EXPECT_TRUE(executeur.Termine());
}

TEST_F(FormEntrepriseCartesTest, ARefusedChangeLeavesTheInfringementAsItWasAnAcceptedOneRebuildsTheRecaps) {
    Reglages("");
    TInfraction& infraction = Infraction("25001", EncodeDateTime(2024, 3, 4, 8, 0));
    // FlagOk starts false so that the two outcomes can be told apart: a refusal leaves it false,
    // an acceptance turns it true.
    infraction.SetFlagOk(false);
    infraction.SetAutomatique(true);
    Forme(peInfractions);
    executeur.Ensuite<TFormSaisieInfraction>([](TFormSaisieInfraction& saisie) {
        // A start is typed before the refusal, so finding 08:00 afterwards proves that the typed
        // 07:00 did not stay in the infringement.
        saisie.findChild<QLineEdit*>("EditHeureDebut")->setText("07:00");
        saisie.BitBtnAnnulerClick();
    });
    forme->ModifieInfraction();
    EXPECT_FALSE(infraction.GetFlagOk());
    EXPECT_TRUE(infraction.GetAutomatique());
    EXPECT_DOUBLE_EQ(infraction.GetDebutLocal(), EncodeDateTime(2024, 3, 4, 8, 0));
    EXPECT_EQ(infraction.GetNATINF(), "25001");

    executeur.Ensuite<TFormSaisieInfraction>([](TFormSaisieInfraction& saisie) { saisie.BitBtnOkClick(); });
    forme->ModifieInfraction();
    EXPECT_TRUE(infraction.GetFlagOk());
    ASSERT_EQ(controle->GetrRecapInfraction().Count(), 1);
    EXPECT_EQ(static_cast<TRecapInfraction*>(controle->GetrRecapInfraction().At(0))->GetNATINF(), "25001");
    EXPECT_TRUE(executeur.Termine());
}

// A change keeps the NATINF when the statement names none between braces; braces still name it.
TEST_F(FormEntrepriseCartesTest, AChangedInfringementKeepsItsNatinfUnlessItsStatementNamesOne) {
    Reglages("");
    // The entry form needs reference types to have a current one. Both types hang from one
    // subgroup, itself in one group, and differ in their NATINF and short name.
    TModelSpace& reference = module->Reference();
    auto& groupe = reference.Create<TInfractionGroupe>();
    groupe.SetCode(1);
    groupe.SetIntitule("Conduite");
    auto& sousGroupe = reference.Create<TInfractionSousGroupe>();
    sousGroupe.SetIntitule("Repos");
    sousGroupe.SetrInfractionGroupe(&groupe);
    for (const std::string natinf : {"25001", "25002"}) {
        auto& type = reference.Create<TInfractionType>();
        type.SetNATINF(natinf);
        type.SetNomReduit("Type " + natinf);
        type.SetrInfractionSousGroupe(&sousGroupe);
    }
    struct Cas {
        const char* Objet;
        const char* Natinf;
    };
    // Both cases start from an infringement coded 25002. Without braces the entry form opens on
    // 25002 and keeps it; with {25001} it opens on 25001, and accepting writes that code into the
    // infringement.
    for (const Cas& c : {Cas{"Constat sans code", "25002"}, Cas{"Constat {25001}", "25001"}}) {
        SCOPED_TRACE(c.Objet);
        TInfraction& infraction = Infraction("25002", EncodeDateTime(2024, 3, 4, 8, 0));
        // Replaces the statement made by Infraction, which already names 25002 between braces and
        // would hide the case without a code.
        infraction.SetObjet(c.Objet);
        Forme(peInfractions);
        executeur.Ensuite<TFormSaisieInfraction>([&](TFormSaisieInfraction& saisie) {
            // Inside the lambda a failed ASSERT leaves the lambda alone, before the OK click; the
            // checks after ModifieInfraction are still reached.
            ASSERT_NE(saisie.TypeCourant(), nullptr);
            EXPECT_EQ(saisie.TypeCourant()->GetNATINF(), c.Natinf);
            saisie.BitBtnOkClick();
        });
        forme->ModifieInfraction();
        EXPECT_TRUE(executeur.Termine());
        EXPECT_EQ(infraction.GetNATINF(), c.Natinf);
        // The form is destroyed before the infringement it lists. Deleting the infringement then
        // leaves the next case a list with a single entry, the one ModifieInfraction works on.
        forme.reset();
        infraction.Delete();
    }
}

TEST_F(FormEntrepriseCartesTest, TheSheetPrintsTheFormsCaptionsAndHidesTheActivityTextsBySetting) {
    TServicesNotes services;
    SetServicesRapports(&services);
    // Type 1 prints as "Voyageurs". The operating mode is left unset, which is why its value is
    // expected to be empty.
    controle->GetrEntreprise()->SetTypeActivite(1);
    // The order matters for the hidden texts: the first pass records them as visible, so the
    // second passes only if the form hides them explicitly.
    for (const bool parVehicule : {false, true}) {
        SCOPED_TRACE(parVehicule);
        Reglages(parVehicule ? "CP_ActivityTypeForEachVehicle=1\nCP_RaveReportMode=2\n" : "");
        Forme(peIdentite);
        Clique("BitBtnImprimerFEntreprise");
        EXPECT_EQ(services.codes.back(), "REntreprise");
        EXPECT_EQ(services.parametres["DataTextLibelleRaisonSociale"], "Raison sociale");
        EXPECT_EQ(services.parametres["DataTextLibelleNIC"], "NIC");
        EXPECT_EQ(services.parametres["DataTextValTypeActivite"], "Voyageurs");
        EXPECT_EQ(services.parametres["DataTextValModeFonctionnement"], "");
        EXPECT_EQ(services.parametres["DataTextLibelleTitreContacts"], "Contact");
        EXPECT_EQ(services.parametres["ControleN"], "Contrôle N°");
        for (const char* texte : {"DataTextTypeActivite", "DataTextValTypeActivite", "DataTextModeFonctionnement",
                                  "DataTextValModeFonctionnement"})
            EXPECT_EQ(services.visibles[texte], !parVehicule) << texte;
        EXPECT_EQ(services.demande.Rapport, "Report1");
        EXPECT_EQ(services.demande.TypeRapport, "Fiche Entreprise");
        // The destination follows CP_RaveReportMode: 2 in the second pass, 0 in the first, where
        // the setting is not given. The viewer's directory is the one returned by the recording
        // window.
        EXPECT_EQ(services.demande.Destination, parVehicule ? 2 : 0);
        EXPECT_EQ(services.demande.RepertoireVisionneuse, "/exe/");
        EXPECT_TRUE(services.demande.PrevisualisationMaximisee);
    }
    EXPECT_EQ(services.runs, 2);
    EXPECT_EQ(services.logos, 2);
    EXPECT_EQ(services.entetes, 2);
    // `services` is a local of this test, so the global pointer to it must be cleared before it
    // goes out of scope.
    SetServicesRapports(nullptr);
}

}  // namespace
}  // namespace karvelon::test_FormEntrepriseCartesTest
