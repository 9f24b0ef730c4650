/*
 * Exercises the functions that create, complete, close and delete a control, the lookups in the
 * reference space, and the helpers that pull the last vehicle, last card and holder out of a
 * reading. Three doubles replace the main window, the dialogs and the application state: they
 * record calls or return answers set beforehand by the test. The fixture installs its own data
 * module and registers the window and dialog doubles globally. Settings, session and reference
 * data have to be in place before GetControle runs, because a new control is filled from them at
 * that moment.
 */
#include "shell/core/uOutilsControle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "shell/core/tests/GlobalFixture.h"
#include "shell/core/uTextesShell.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemLecture.h"
#include "tacho/model/zemNations.h"
#include "tacho/testing/EventScript.h"

namespace karvelon::test_OutilsControle {
namespace {

using karvelon::testing::GlobalTest;

// Each call is appended in order, so an ElementsAre check on these lists proves both the values
// and the number of calls.
struct FenetreTest : IFenetreControles {
    void SetControleOuvert(bool ouvert) override { Ouvert.push_back(ouvert); }
    TControleRef* EntreeCourante() const override { return Entree; }
    void InitConducteurControle(TConducteur& conducteur) override { Inities.push_back(&conducteur); }
    void OuvreDocument(const std::string& fichier) override { Documents.push_back(fichier); }
    std::vector<bool> Ouvert;
    TControleRef* Entree = nullptr;
    std::vector<TConducteur*> Inities;
    std::vector<std::string> Documents;
};

// The optional answers have three states: no value means that no form is registered, false that
// the user cancelled, true that he confirmed. They start without a value, so a test that sets
// nothing runs as if there were no forms.
struct DialoguesTest : IDialoguesControle {
    std::optional<bool> DonneesControle(TDonneesControle& donnees) override {
        // Stored before the prepared answer overwrites it, so a test can check what the form was
        // offered, such as the "UE" regulation.
        DonneesRecues.push_back(donnees);
        if (Donnees) donnees = *Donnees;
        return ReponseDonnees;
    }
    std::optional<bool> CommentSuppression(TCommentSuppression& comment) override {
        FichiersCommentes.push_back(comment.NomFichier);
        // Filled in even when the answer has no value, which lets a test show that these texts are
        // ignored without a form.
        comment.Utilisateur = Utilisateur;
        comment.Commentaires = Commentaires;
        return ReponseComment;
    }
    bool QuestionOuiNon(const std::string& question) override {
        Questions.push_back(question);
        return ReponseQuestion;
    }
    std::optional<bool> ReponseDonnees;
    std::optional<TDonneesControle> Donnees;
    std::vector<TDonneesControle> DonneesRecues;
    std::optional<bool> ReponseComment;
    std::string Utilisateur;
    std::string Commentaires;
    std::vector<std::string> FichiersCommentes;
    // The default answer is no, so a test must opt in before a question can lead to a deletion.
    bool ReponseQuestion = false;
    std::vector<std::string> Questions;
};

struct EtatTest : IEtatApplication {
    int NiveauUtilisateur() const override { return Niveau; }
    int Niveau = 0;
};

class OutilsControleTest : public GlobalTest {
protected:
    OutilsControleTest() : formats(Formats()) {
        // A module that reads the user level of the tests.
        TPersistanceConfig config;
        config.RepertoireExecutable = temp.Path() + "exe/";
        // The module keeps a pointer to etat, so a test can change Niveau later and the next level
        // check sees it.
        config.Etat = &etat;
        module_ = std::make_unique<TDataModulePersistance>(std::move(config));
        module_->DataModuleCreate();
        // Must follow the assignment above, which destroys whatever module module_ held before;
        // the global pointer has to name the new one.
        SetDataModulePersistanceGlobal(module_.get());
        SetFenetreControles(&fenetre);
        SetDialoguesControle(&dialogues);
    }
    ~OutilsControleTest() override {
        // The destructor body runs before the members are destroyed, so the global pointers are
        // cleared while both doubles still exist.
        SetDialoguesControle(nullptr);
        SetFenetreControles(nullptr);
    }

    // Fixed formats keep the date texts and log lines the same whatever the regional settings of
    // the machine.
    static TZemFormatSettings Formats() {
        TZemFormatSettings formats;
        formats.ShortDateFormat = "dd/mm/yyyy";
        formats.LongTimeFormat = "hh:nn:ss";
        return formats;
    }

    TModelSpace& Reference() { return module_->Reference(); }
    // The control space active on a file, without control.
    void EspaceVide(const std::string& fichier = "Pyx1.XML") {
        // The file is named first, then the space is activated with no control in it, so the next
        // GetControle has to create one.
        module_->SetControleFile(fichier);
        module_->Controle().Activate();
    }
    // The title and first name are fixed, so "DURAND" shows up in a control as "DURAND Jean (M.)".
    TControleur& Controleur(const std::string& nom, const std::string& carte = "", const std::string& matricule = "") {
        TControleur& controleur = Reference().Create<TControleur>();
        controleur.SetCivilite("M.");
        controleur.SetNom(nom);
        controleur.SetPrenom("Jean");
        controleur.SetCarteNumero(carte);
        controleur.SetIdentification(matricule);
        return controleur;
    }
    // A null controller still adds a slot, which stands for a position where nobody has been
    // chosen. The order of the calls is the order of the controllers.
    void Selectionne(TControleur* controleur) {
        TSelectControleur& slot = Reference().Create<TSelectControleur>();
        slot.SetrControleur(controleur);
        GetSession().GetrSelectControleur().Add(&slot);
    }
    TPays& Pays(const std::string& systemeID, const std::string& intitule, const std::string& nationalite = "") {
        TPays& pays = Reference().Create<TPays>();
        // The same text serves as system ID and alpha code, so tests cannot tell through this
        // helper which of the two a lookup uses.
        pays.SetSystemeID(systemeID);
        pays.SetCodeAlpha(systemeID);
        pays.SetIntitule(intitule);
        pays.SetNationalite(nationalite);
        return pays;
    }
    std::vector<std::string> LignesLog() const {
        // Binary mode keeps the "\r" that ends each log line, since getline removes only "\n"; the
        // expected lines therefore end in "\r". A log that does not exist gives an empty list.
        std::ifstream log(NomFichierLogSuppression(), std::ios::binary);
        std::vector<std::string> lignes;
        for (std::string ligne; std::getline(log, ligne);) lignes.push_back(ligne);
        return lignes;
    }

    EtatTest etat;
    FenetreTest fenetre;
    DialoguesTest dialogues;
    FormatSettingsGuard formats;
};

// ---- creating the control ----

TEST_F(OutilsControleTest, NewControlTakesNumberControllersPlaceAndTexts) {
    Parametres("CP_GenerationAutomatiqueNoControle=1");
    // The counter holds the next number to give out: 7 becomes "2005000007" and the counter moves
    // on to 8.
    GetPoste().SetLastNumeroBDC(7);
    Selectionne(&Controleur("DURAND"));
    Selectionne(nullptr);
    GetSession().SetLieuType(1);
    GestionGlobal().SetNbControleurs(2);
    EspaceVide();

    TControle& controle = GetControle();
    EXPECT_EQ(controle.GetNumeroBDC(), "2005000007");
    EXPECT_EQ(GetPoste().GetLastNumeroBDC(), 8);
    ASSERT_EQ(controle.GetrMultiControleurInfo().Count(), 2);
    EXPECT_EQ(controle.GetrMultiControleurInfo()[0]->GetIntitule(), "DURAND Jean (M.)");
    // The second slot has no controller, yet its entry exists with an empty label, because two
    // controllers were asked for.
    EXPECT_EQ(controle.GetrMultiControleurInfo()[1]->GetIntitule(), "");
    EXPECT_EQ(controle.GetLieuType(), 1);
    EXPECT_TRUE(controle.GetModeZIP());
    EXPECT_EQ(controle.GetLang_E(), "E");
    EXPECT_EQ(controle.GetLang_R(), "R");
    EXPECT_EQ(controle.GetStartTextControlePeriode(), "Contrôle période");
    // A date equal to its own floor is a whole number of days, so the period bounds carry no time
    // of day.
    EXPECT_EQ(controle.GetDebutPeriodeControle(), std::floor(controle.GetDebutPeriodeControle()));
    EXPECT_EQ(controle.GetFinPeriodeControle(), std::floor(controle.GetFinPeriodeControle()));
    // The open control is taken as it is: no second number.
    EXPECT_EQ(&GetControle(), &controle);
    EXPECT_EQ(GetPoste().GetLastNumeroBDC(), 8);
}

TEST_F(OutilsControleTest, ControlNumberPadsToSixDigitsAndKeepsLongerOnes) {
    // Six digits is a minimum width, not a limit: 7 is padded to 000007, while 1234567 keeps its
    // seven digits and makes the whole number one character longer.
    const struct {
        std::int32_t compteur;
        const char* numero;
    } cases[] = {{0, "2005000000"}, {7, "2005000007"}, {999999, "2005999999"}, {1234567, "20051234567"}};
    for (const auto& c : cases) {
        GetPoste().SetLastNumeroBDC(c.compteur);
        EXPECT_EQ(DonneNumeroControle(GetPoste()), c.numero);
        EXPECT_EQ(GetPoste().GetLastNumeroBDC(), c.compteur + 1);
    }
    // With automatic numbering off, the new control gets an empty number and the counter stays at
    // 1234568, the value left by the last case.
    Parametres("CP_GenerationAutomatiqueNoControle=0");
    EspaceVide();
    EXPECT_EQ(GetControle().GetNumeroBDC(), "");
    EXPECT_EQ(GetPoste().GetLastNumeroBDC(), 1234568);
}

TEST_F(OutilsControleTest, SingleControllerIsCopiedAndFixedUpOnlyWithOneController) {
    TControleurGrade& grade = Reference().Create<TControleurGrade>();
    grade.SetIntitule("Brigadier");
    TControleur& durand = Controleur("DURAND", "CARTE1", "M42");
    durand.SetrControleurGrade(&grade);
    Selectionne(&durand);
    // A count of -1 creates no entry and 2 creates two, but neither copies the card, number or
    // grade. Only a count of exactly 1 fills those single fields from the session's controller.
    const struct {
        std::int32_t nb;
        int entrees;
        const char* carte;
        const char* matricule;
        const char* grade;
    } cases[] = {{-1, 0, "", "", ""}, {1, 1, "CARTE1", "M42", "Brigadier"}, {2, 2, "", "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nb);
        GestionGlobal().SetNbControleurs(c.nb);
        // Adding one gives Pyx0.XML, Pyx2.XML and Pyx3.XML, so each case has its own file and no
        // minus sign reaches a name.
        EspaceVide("Pyx" + std::to_string(c.nb + 1) + ".XML");
        TControle& controle = GetControle();
        EXPECT_EQ(controle.GetrMultiControleurInfo().Count(), c.entrees);
        EXPECT_EQ(controle.GetControleur_CarteNumero(), c.carte);
        // The control's Identification field receives the card number; the controller's own
        // identification, "M42", goes to Matricule on the next line.
        EXPECT_EQ(controle.GetControleur_Identification(), c.carte);
        EXPECT_EQ(controle.GetControleur_Matricule(), c.matricule);
        EXPECT_EQ(controle.GetControleur_FonctionOuGrade(), c.grade);
        // Without this, the next GetControle would find the control still open and return it
        // instead of creating one for the next count.
        module_->Controle().Deactivate();
    }
    // A control that lost its card and number gets them back from the session's first controller.
    GestionGlobal().SetNbControleurs(1);
    // OuvreControle yields a control with no card or number. GetControle then repairs that same
    // object, which is why the second check can read the result through ouvert.
    TControle& ouvert = OuvreControle();
    EXPECT_EQ(GetControle().GetControleur_CarteNumero(), "CARTE1");
    EXPECT_EQ(ouvert.GetControleur_Matricule(), "M42");
}

TEST_F(OutilsControleTest, OpenControlsMultiControllerListIsCompleted) {
    TControle& controle = OuvreControle();
    controle.SetControleur_Civilite("Mme");
    controle.SetControleur_Nom("MARTIN");
    controle.SetControleur_Prenom("Anne");
    GestionGlobal().SetNbControleurs(3);
    // Called for its effect: the open control's list is brought up to three entries. The first
    // comes from the control's own controller fields, and the two that have no one behind them
    // show "?".
    GetControle();
    std::vector<std::string> intitules;
    for (const TMultiControleurInfo* info : controle.GetrMultiControleurInfo()) intitules.push_back(info->GetIntitule());
    EXPECT_THAT(intitules, ::testing::ElementsAre("Mme MARTIN Anne", "?", "?"));
}

TEST_F(OutilsControleTest, PlaceCopiesFollowThePlaceType) {
    TLieuDepartement& departement = Reference().Create<TLieuDepartement>();
    departement.SetCode("75");
    departement.SetDepartement("Paris");
    TLieuCommune& commune = Reference().Create<TLieuCommune>();
    commune.SetCommune("Paris 12");
    commune.SetCodePostal("75012");
    TLieuVoie& voie = Reference().Create<TLieuVoie>();
    voie.SetIntitule("A4");
    TLieuAire& aire = Reference().Create<TLieuAire>();
    aire.SetCode("AIRE1");
    aire.SetIntitule("Aire de Bercy");
    aire.SetLieuType("Aire");
    aire.SetVoie("A4");
    aire.SetVoieType("Autoroute");
    aire.SetDescription("Sortie 2");
    aire.SetrLieuDepartement(&departement);
    TControle& controle = OuvreControle();
    // Joins the ten copied fields with nine bars, so one comparison also catches a value left in a
    // field that should be empty.
    const auto lieu = [&] {
        return controle.GetLieuAire_Code() + "|" + controle.GetLieuAire_Intitule() + "|" + controle.GetLieuAire_TypeLieu() +
               "|" + controle.GetLieuDepartement_Code() + "|" + controle.GetLieuDepartement_Intitule() + "|" +
               controle.GetLieuCommune_Intitule() + "|" + controle.GetLieuCommune_CodePostal() + "|" +
               controle.GetLieuVoie() + "|" + controle.GetLieuTypeVoie() + "|" + controle.GetLieuDescription();
    };
    // The cases share one control, so order matters. Each "without" row follows a filled one and
    // proves that a null place clears the fields: after "AIRE1|Aire de Bercy|..." type 2 must come
    // back to nine bare bars. The last row starts from empty fields and must leave them so.
    const struct {
        int lieuType;
        bool avecLieu;
        const char* attendu;
    } cases[] = {
        {2, true, "AIRE1|Aire de Bercy|Aire|75|Paris|||A4|Autoroute|Sortie 2"},  // no commune: its pair empty
        {2, false, "|||||||||"},
        {3, true, "|||75|Paris|Paris 12|75012|A4||"},
        {3, false, "|||||||||"},
        {1, true, "|||||||||"},  // another type: nothing copied
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lieuType) + (c.avecLieu ? " with" : " without"));
        // The type has to be set before the copies, since they follow it. All four are called
        // every time, and those that do not apply to the type must not disturb what the others
        // wrote.
        controle.SetLieuType(c.lieuType);
        CopieLieuAireDansControle(controle, c.avecLieu ? &aire : nullptr);
        CopieLieuDepartementDansControle(controle, c.avecLieu ? &departement : nullptr);
        CopieLieuCommuneDansControle(controle, c.avecLieu ? &commune : nullptr);
        CopieLieuVoieDansControle(controle, c.avecLieu ? &voie : nullptr);
        EXPECT_EQ(lieu(), c.attendu);
    }
}

// ---- completing, closing ----

TEST_F(OutilsControleTest, CompletionAddsCompanyCompanyDriverAndDateTextsAndDropsOrphans) {
    Parametres("CP_CodePaysSTRParDefaut=F\r\nCP_ConducteurEntreprise=1");
    Pays("F", "France");
    TControle& controle = OuvreControle();
    // Created in the control space but never added to the control's driver list, so completion has
    // to delete it. That leaves the company driver as the only instance counted below.
    TConducteur& orphelin = module_->Controle().Create<TConducteur>();
    (void)orphelin;
    TVehicule& vehicule = module_->Controle().Create<TVehicule>();
    // Held as a date value, which completion turns into the text "04/05/2020". The next line sets
    // a text directly, and completion must leave that one alone.
    vehicule.SetDatePremiereMiseEnCirculation_Value(EncodeDate(2020, 5, 4));
    vehicule.SetDateProchaineControleTechnique("31/12/2025");
    controle.GetrVehicule().Add(&vehicule);

    CompleteNouveauControle(controle);
    ASSERT_NE(controle.GetrEntreprise(), nullptr);
    EXPECT_EQ(controle.GetrEntreprise()->GetPays_ID(), "F");
    EXPECT_EQ(controle.GetrEntreprise()->GetPays(), "F - France");
    ASSERT_EQ(module_->Controle().AllInstances<TConducteur>().size(), 1u);
    TConducteur* entreprise = controle.GetrConducteur()[0];
    EXPECT_TRUE(entreprise->GetisEntreprise());
    // The name starts with a space, followed by the company's short name, or by "Entreprise" when
    // there is none, as for the company just created here.
    EXPECT_EQ(entreprise->GetNom(), " Entreprise");
    EXPECT_THAT(fenetre.Inities, ::testing::ElementsAre(entreprise));
    EXPECT_EQ(vehicule.GetDatePremiereMiseEnCirculation(), "04/05/2020");
    EXPECT_EQ(vehicule.GetDateProchaineControleTechnique(), "31/12/2025");
    EXPECT_THAT(fenetre.Ouvert, ::testing::ElementsAre(true));

    // Once there, the company driver is not made again; the short name names a new one.
    CompleteNouveauControle(controle);
    // The second completion finds the company driver already present and adds nothing.
    EXPECT_EQ(controle.GetrConducteur().Count(), 1);
    OuvreControle("Autre.XML");
    TControle& autre = *module_->GetControleOuvert();
    TEntreprise& societe = module_->Controle().Create<TEntreprise>();
    // Set before completion because the driver's name is built from it at that moment, giving "
    // TRANSEXPRESS".
    societe.SetNomCondense("TRANSEXPRESS");
    autre.SetrEntreprise(&societe);
    TVehicule& sansDate = module_->Controle().Create<TVehicule>();
    autre.GetrVehicule().Add(&sansDate);
    CompleteNouveauControle(autre);
    EXPECT_EQ(autre.GetrConducteur()[0]->GetNom(), " TRANSEXPRESS");
    // A vehicle with no first registration date gets a single space, not an empty text.
    EXPECT_EQ(sansDate.GetDatePremiereMiseEnCirculation(), " ");
}

TEST_F(OutilsControleTest, ClosingNamesTheCurrentEntryAfterTheControl) {
    TControle& controle = OuvreControle();
    TControleRef& entree = Reference().Create<TControleRef>();
    entree.SetFileName("Pyx1.XML");
    // The closing function asks the window for the current entry, so without this line there would
    // be nothing to rename.
    fenetre.Entree = &entree;
    FermeControleCourant();
    EXPECT_EQ(entree.GetFileName(), controle.GetCalc_NomFichierControle());
    EXPECT_THAT(fenetre.Ouvert, ::testing::ElementsAre(false));
}

TEST_F(OutilsControleTest, ControlDataAskedOnlyWithTheSettingAndAForm) {
    TControle& controle = OuvreControle();
    // A confirming answer is ready, so the empty list of received data shows that the setting
    // alone kept the form from opening.
    dialogues.ReponseDonnees = true;
    EXPECT_TRUE(SaisieDonneesControle(controle));  // setting off: nothing asked
    EXPECT_TRUE(dialogues.DonneesRecues.empty());

    Parametres("CP_SaisieInformationsCreationControle=1");
    // Having no form counts as consent: the call returns true so that creation can go on, but no
    // company is made.
    dialogues.ReponseDonnees = std::nullopt;  // no form registered
    EXPECT_TRUE(SaisieDonneesControle(controle));
    EXPECT_EQ(controle.GetrEntreprise(), nullptr);

    // Cancelling is the one case that returns false. The form was opened with its defaults, yet
    // nothing is written to the control.
    dialogues.ReponseDonnees = false;
    EXPECT_FALSE(SaisieDonneesControle(controle));
    EXPECT_EQ(dialogues.DonneesRecues.back().Reglementation, "UE");
    EXPECT_EQ(controle.GetrEntreprise(), nullptr);

    dialogues.ReponseDonnees = true;
    // In order: regulation, dangerous goods, activity type, operating mode, SIREN, NIC, and
    // whether the NIC field was visible. With that last flag false, "00012" must not reach the
    // company.
    dialogues.Donnees = TDonneesControle{"AETR", true, 1, 2, "123456789", "00012", false};
    EXPECT_TRUE(SaisieDonneesControle(controle));
    ASSERT_NE(controle.GetrEntreprise(), nullptr);
    EXPECT_EQ(controle.GetDefault_Conducteur_Reglementation(), "AETR");
    EXPECT_TRUE(controle.GetDefault_Vehicule_MarchandiseDangereuse());
    EXPECT_EQ(controle.GetrEntreprise()->GetTypeActivite(), 1);
    EXPECT_EQ(controle.GetrEntreprise()->GetModeFonctionnement(), 2);
    EXPECT_EQ(controle.GetrEntreprise()->GetNumeroSIREN(), "123456789");
    EXPECT_EQ(controle.GetrEntreprise()->GetnumeroNic(), "");  // the NIC field did not show
    dialogues.Donnees->NICVisible = true;
    SaisieDonneesControle(controle);
    EXPECT_EQ(controle.GetrEntreprise()->GetnumeroNic(), "00012");
}

// ---- deletion ----

class SuppressionTest : public OutilsControleTest {
protected:
    SuppressionTest() {
        TControle& controle = OuvreControle("Pyx1.XML");
        controle.SetNumeroBDC("2005000001");
        // Saving writes the XML file that the deletion tests look for, so it must come before
        // them. The ZIP is written by hand next, and only its presence matters.
        module_->SaveControle();
        zip = temp.WriteFile("travail/Controle/Pyx1.ZIP", "zip");
        xml = module_->GetControleXMLFileName();
        nom = controle.GetCalc_NomFichierControle();
        entree = &Reference().Create<TControleRef>();
        // The same name as the open control's file, so deleting this entry concerns the control
        // that is currently open.
        entree->SetFileName("Pyx1.XML");
    }
    // True only while both files exist, so a false result may mean that just one is gone;
    // ConfirmedDeletion checks each file separately.
    bool FichiersPresents() const { return std::filesystem::exists(xml) && std::filesystem::exists(zip); }

    std::string xml;
    std::string zip;
    std::string nom;
    TControleRef* entree = nullptr;
};

TEST_F(SuppressionTest, ConfirmedDeletionRemovesBothFilesAndTheEntry) {
    ASSERT_TRUE(FichiersPresents());
    dialogues.ReponseQuestion = true;
    // With false as second argument the user gets the yes or no question instead of the comment
    // form, and no log is written, as the last check shows.
    SupprimeControle(*entree, false);
    EXPECT_THAT(dialogues.Questions, ::testing::ElementsAre("Voulez-vous supprimer le contrôle \"" + nom + "\" ?"));
    EXPECT_FALSE(std::filesystem::exists(xml));
    EXPECT_FALSE(std::filesystem::exists(zip));
    EXPECT_FALSE(module_->Controle().IsActive());
    EXPECT_TRUE(Reference().AllInstances<TControleRef>().empty());
    EXPECT_THAT(fenetre.Ouvert, ::testing::ElementsAre(false));
    EXPECT_FALSE(std::filesystem::exists(NomFichierLogSuppression()));
}

TEST_F(SuppressionTest, AnswerNoOrALowLevelKeepsEverything) {
    // No answer was prepared, so the question returns no and everything stays.
    SupprimeControle(*entree, false);
    EXPECT_EQ(dialogues.Questions.size(), 1u);
    Parametres("CP_ActiveDirectory=1");
    // With CP_ActiveDirectory on, level 3 is refused before any dialog: the question count stays
    // at 1 and the comment form never opens. Level 4, set further down, is enough.
    etat.Niveau = 3;
    dialogues.ReponseQuestion = true;
    SupprimeControle(*entree, true);
    EXPECT_EQ(dialogues.Questions.size(), 1u);  // silent
    EXPECT_TRUE(dialogues.FichiersCommentes.empty());
    EXPECT_TRUE(FichiersPresents());
    EXPECT_EQ(Reference().AllInstances<TControleRef>().size(), 1u);
    EXPECT_TRUE(module_->Controle().IsActive());
    etat.Niveau = 4;
    SupprimeControle(*entree, false);
    EXPECT_FALSE(FichiersPresents());
}

TEST_F(SuppressionTest, CommentFormLogsEachAnswer) {
    // The deleting case has to come last, because it destroys the entry and files the others need.
    // In the second row "x" and "y" are ignored, as no form returned them. In the third the
    // question would answer no, but a confirmed form means that it is never asked.
    const struct {
        std::optional<bool> forme;
        bool question;
        const char* utilisateur;
        const char* commentaires;
        const char* ligne;
        bool supprime;
    } cases[] = {
        {false, true, "dupont", "erreur", ";dupont;Annulation;erreur;", false},
        // No form registered: the question, and empty user and comment.
        {std::nullopt, false, "x", "y", ";;Annulation;;", false},
        {true, false, "dupont", "doublon", ";dupont;Suppression;doublon;", true},
    };
    // The log starts with two header lines, written when it is created. Each case then adds
    // exactly one line, cancelled or not, so the sizes are 3, 4 and 5.
    std::size_t lignes = 2;
    for (const auto& c : cases) {
        dialogues.ReponseComment = c.forme;
        dialogues.ReponseQuestion = c.question;
        dialogues.Utilisateur = c.utilisateur;
        dialogues.Commentaires = c.commentaires;
        SupprimeControle(*entree, true);
        const std::vector<std::string> log = LignesLog();
        ASSERT_EQ(log.size(), ++lignes);
        EXPECT_EQ(log.back(), "13/03/2024 10:30:00;" + nom + c.ligne + "\r");
        EXPECT_EQ(FichiersPresents(), !c.supprime);
    }
    EXPECT_EQ(dialogues.Questions.size(), 1u);
    EXPECT_EQ(LignesLog()[0], "13/03/2024 10:30:00 CREATELOG\r");
    EXPECT_EQ(LignesLog()[1], "//LOG FORMAT : Date;User;Action;Comments;\r");
}

TEST_F(SuppressionTest, LogThatCannotBeWrittenStopsTheDeletion) {
    // A directory under the log's name makes it impossible to open the log as a file.
    std::filesystem::create_directories(NomFichierLogSuppression());
    dialogues.ReponseComment = true;
    // The log line is written before anything is deleted, so a failure there must leave the files,
    // the entry and the open control untouched. Reversing that order would allow deletions without
    // a trace.
    EXPECT_ANY_THROW(SupprimeControle(*entree, true));
    EXPECT_TRUE(FichiersPresents());
    EXPECT_EQ(Reference().AllInstances<TControleRef>().size(), 1u);
    EXPECT_TRUE(module_->Controle().IsActive());
}

TEST_F(SuppressionTest, SeparatorsAndLineBreaksOfAFieldCannotForgeLines) {
    dialogues.ReponseComment = false;
    dialogues.Utilisateur = "du;pont";
    // Written as it stands, this comment would add a second, plausible log line. Each semicolon,
    // "\r" and "\n" becomes one space instead, hence the two spaces after "a b" in the expected
    // text.
    dialogues.Commentaires = "a;b\r\n01/01/2024 00:00:00;X.XML;pirate;Suppression;forged";
    SupprimeControle(*entree, true);
    const std::vector<std::string> log = LignesLog();
    ASSERT_EQ(log.size(), 3u);
    // One separator each after the time, the control name, the user, the action and the comment;
    // any more would mean that a field had been split.
    EXPECT_EQ(std::count(log[2].begin(), log[2].end(), ';'), 5);
    EXPECT_THAT(log[2], ::testing::HasSubstr(";du pont;Annulation;a b  01/01/2024 00:00:00 X.XML pirate Suppression forged;"));
}

TEST_F(OutilsControleTest, LogOpensOnlyWhenItExists) {
    // Opening must not create the log: with no file, no document reaches the window. The first
    // line added below creates it.
    OuvreLogSuppressionControle();
    EXPECT_TRUE(fenetre.Documents.empty());
    AjouteLogSuppressionControle("x");
    OuvreLogSuppressionControle();
    EXPECT_THAT(fenetre.Documents, ::testing::ElementsAre(NomFichierLogSuppression()));
}

// ---- lookups ----

TEST_F(OutilsControleTest, NatinfLookupsGiveTheirDefaultsWhenMissing) {
    TInfractionGravite& grave = Reference().Create<TInfractionGravite>();
    grave.SetCode(4);
    grave.SetIntitule("Grave");
    TInfractionType& avec = Reference().Create<TInfractionType>();
    avec.SetNATINF("100");
    avec.SetrInfractionGravite(&grave);
    avec.SetMontant(135);
    // A type with neither gravity nor amount answers like the unknown "300": an empty label and -1
    // for both numbers. Callers cannot tell the two situations apart.
    Reference().Create<TInfractionType>().SetNATINF("200");
    const struct {
        const char* natinf;
        const char* intitule;
        std::int32_t code;
        std::int32_t montant;
    } cases[] = {{"100", "Grave", 4, 135}, {"200", "", -1, -1}, {"300", "", -1, -1}};
    TControleShellGlobal shell;
    for (const auto& c : cases) {
        EXPECT_EQ(GetIntituleGraviteNatinf(c.natinf), c.intitule) << c.natinf;
        EXPECT_EQ(GetCodeGraviteNatinf(c.natinf), c.code) << c.natinf;
        EXPECT_EQ(shell.GetCodeGraviteNatinf(c.natinf), c.code) << c.natinf;
        EXPECT_EQ(GetMontantNatinf(c.natinf), c.montant) << c.natinf;
    }
}

TEST_F(OutilsControleTest, CountryLookups) {
    Parametres("CP_CodePaysSTRParDefaut=F\r\nCP_CodePaysHEXParDefaut=11");
    // Two countries share the ID "F". The default lookups by ID return the one created last,
    // "France métropolitaine", while the numeric code 17 is set only on the first and so finds
    // "France".
    TPays& premier = Pays("F", "France", "Française");
    premier.SetCodeNum(17);
    Pays("F", "France métropolitaine", "Français");
    EXPECT_EQ(GetLibellePaysParDefaut(), "F - France métropolitaine");
    EXPECT_EQ(GetNationaliteParDefaut(), "Français");
    EXPECT_EQ(GetCodePaysHEXParDefaut(), "11");
    EXPECT_EQ(GetCodeNationaliteParDefaut(), "F");
    EXPECT_EQ(GetCodeAlphaPays(17), "F");
    EXPECT_EQ(GetLibellePays(17), "F - France");
    EXPECT_EQ(GetCodeAlphaPays(18), "");
    EXPECT_EQ(GetLibellePays(18), "");
    // A default code that matches no country gives empty texts, not an error.
    Parametres("CP_CodePaysSTRParDefaut=XX");
    EXPECT_EQ(GetLibellePaysParDefaut(), "");
    EXPECT_EQ(GetNationaliteParDefaut(), "");
}

TEST(NationHexToAlphaTest, TwoDigitsAtMost) {
    // Only two hexadecimal digits count, so "111" gives the same as "11", which is 0x11 or 17. The
    // result is filled up to three characters with underscores.
    EXPECT_EQ(NationHexToAlpha("111"), "F__");
    EXPECT_EQ(NationHexToAlpha("11"), NationToAlpha(0x11, 3, '_'));
    // A single lower-case digit is accepted as well and read as 0x0B.
    EXPECT_EQ(NationHexToAlpha("b"), NationToAlpha(0x0B, 3, '_'));
    EXPECT_NE(NationHexToAlpha("11"), NationHexToAlpha("12"));
}

// ---- readings ----

TEST(LectureHelpersTest, ReadTheLastVehicleTheLastCardAndTheHolder) {
    // A reading with no events and no source information must give empty texts from all three
    // helpers.
    TzemLecture lecture;
    EXPECT_EQ(GetVehiculeLecture(lecture), "");
    EXPECT_EQ(GetConducteurLectureVU(lecture), "");
    EXPECT_EQ(GetNomPrenomCarteLecture(lecture), "");
    karvelon::testing::ParseEvents("VehicleUsed 08:00 10:00 - - - odo=100..200 vrn=AA-111\n"
                                   "VuCardIWRecord 08:00 10:00 - - 1 odo=100..200 card=C1\n"
                                   "VehicleUsed 11:00 12:00 - - - odo=200..300 vrn=BB-222\n"
                                   "VuCardIWRecord 11:00 12:00 - - 1 odo=200..300 card=C2\n"
                                   "Activite 12:00 13:00 R 1 0\n",
                                   lecture.Getevents());
    // The later of the two vehicles wins, and the activity that closes the script must not hide
    // it. EndsWith leaves open what the returned text puts before the registration.
    EXPECT_THAT(GetVehiculeLecture(lecture), ::testing::EndsWith("BB-222"));
    EXPECT_THAT(GetConducteurLectureVU(lecture), ::testing::EndsWith("C2"));
    // The holder's name comes from the card information attached to the reading, not from its
    // events. SetsourceSpecificInfos takes over the pointer, so the names have to be filled in
    // before the move.
    auto carte = std::make_unique<TsourceSpecificInfoCarte1B>();
    carte->holderSurname = "DUPONT";
    carte->holderFirstNames = "Marie Anne";
    lecture.SetsourceSpecificInfos(std::move(carte));
    EXPECT_EQ(GetNomPrenomCarteLecture(lecture), "DUPONT Marie Anne");
}

}  // namespace
}  // namespace karvelon::test_OutilsControle
