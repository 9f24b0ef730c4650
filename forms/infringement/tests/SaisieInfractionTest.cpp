// The entry form, the type search and the manual entry over reference data of the test's own; the
// modal forms run by a scripted runner.
#include <gtest/gtest.h>


#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "display/controls/LocalizerBoldEdit.h"
#include "display/controls/zemBoldComboBox.h"
#include "forms/infringement/core/uSaisieInfractionRegles.h"
#include "forms/infringement/uAjoutInfractionEnModeManuel.h"
#include "forms/infringement/uFormRechecheInfractionType.h"
#include "forms/infringement/uFormSaisieInfraction.h"
#include "model/control/BusinessClassesControle.h"
#include "model/reference/BusinessClassesPyx.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uEdition.h"
#include "shell/forms/tests/FormesFixture.h"
#include "shell/forms/tests/ExecuteurScripte.h"

namespace karvelon::test_SaisieInfraction {
namespace {

// Reference data with one full type (1001), one bare type (ABC) and an events group that starts
// without sub-groups, plus a control whose driver DUPONT holds the infringement under test. The
// form is built by Forme in each test, so settings and infringement values can be prepared first.
class SaisieInfractionTest : public testing::FormesTest {
protected:
    SaisieInfractionTest() {
        TModelSpace& reference = module->Reference();
        auto& grave = reference.Create<TInfractionGravite>();
        grave.SetCode(2);
        grave.SetIntitule("Grave");
        auto& liste = reference.Create<TInfractionListe>();
        // 0.375 day, which the form is expected to write as "9:00".
        liste.SetNorme(9.0 / 24);
        conduite = &Type(Groupe(1, "Conduite"), "Repos", "1001", "Repos journalier insuffisant");
        conduite->SetrInfractionGravite(&grave);
        conduite->SetCodeEuropeen("D4");
        conduite->SetConstat("Repos de {DUREE}");
        conduite->GetrInfractionListe().Add(&liste);
        evenements = &Groupe(kGroupeEvenements, "Evénements");
        abc = &Type(Groupe(3, "Autres"), "Divers", "ABC", "Carte non inseree");
        // The search text "SANS CARTE" is held by this title but not by the short name, so a hit
        // shows that the title is what gets searched.
        abc->SetLibelle("Conduite sans carte inseree");
        controle = &module->Controle().Create<TControle>();
        conducteur = &controle->GetrConducteur().AddNew();
        conducteur->SetNom("DUPONT");
        infraction = &conducteur->GetrInfraction().AddNew();
    }
    // The form goes before the base fixture is destroyed, because its destructor can still run the
    // closing step on the infringement.
    ~SaisieInfractionTest() override { forme.reset(); }

    TInfractionGroupe& Groupe(int code, const std::string& intitule) {
        auto& groupe = module->Reference().Create<TInfractionGroupe>();
        groupe.SetCode(code);
        groupe.SetIntitule(intitule);
        return groupe;
    }
    TInfractionType& Type(TInfractionGroupe& groupe, const std::string& sousGroupe, const std::string& natinf,
                          const std::string& nom) {
        auto& sg = module->Reference().Create<TInfractionSousGroupe>();
        sg.SetIntitule(sousGroupe);
        sg.SetrInfractionGroupe(&groupe);
        auto& type = module->Reference().Create<TInfractionType>();
        type.SetNATINF(natinf);
        type.SetNomReduit(nom);
        type.SetrInfractionSousGroupe(&sg);
        return type;
    }
    // The form on the infringement, initialised and shown.
    TFormSaisieInfraction& Forme(bool existante, int groupe) {
        // A form left by an earlier call is destroyed by this assignment. If it was never closed,
        // its closing step runs now on the same infringement, before the new form is bound to it.
        forme = std::make_unique<TFormSaisieInfraction>(nullptr);
        forme->BoldReferenceHandle1().SetValue(infraction);
        // Comes after the handle has its value: Initialise reads the NATINF and the statement of
        // the bound infringement.
        forme->Initialise(existante, nullptr, groupe, false);
        ShowActive(*forme);
        return *forme;
    }
    template <class W>
    W& Champ(const char* nom) {
        // Looks the widget up by its object name; an unknown name or a wrong widget class throws
        // with that name instead of leading to a null reference.
        auto* widget = forme->findChild<W*>(QString::fromUtf8(nom));
        if (widget == nullptr)
            throw std::logic_error(nom);
        return *widget;
    }
    // Types into the edit and leaves it by Tab.
    void Tape(const char* edit, const char* texte) {
        auto& champ = Champ<QLineEdit>(edit);
        champ.setFocus();
        // The typed text replaces the old content instead of being added to it.
        champ.selectAll();
        QTest::keyClicks(&champ, QString::fromUtf8(texte));
        // Tab moves the focus for a reason the form's event filter accepts, so the value is
        // written and the steps of the field run.
        QTest::keyClick(&champ, Qt::Key_Tab);
    }
    void Reglages(const std::string& lignes) {
        temp.WriteFile("params.ini", "[PARAMS]\n" + lignes);
        ChargeFichierParams(temp.File("params.ini"));
    }

    ConfigPaysGuard configPays;
    testing::TExecuteurScripte executeur;
    TInfractionType* conduite = nullptr;
    TInfractionType* abc = nullptr;
    TInfractionGroupe* evenements = nullptr;
    TControle* controle = nullptr;
    TConducteur* conducteur = nullptr;
    TInfraction* infraction = nullptr;
    std::unique_ptr<TFormSaisieInfraction> forme;
};

// Covers the three ways in: by NATINF alone, by group code when the NATINF is empty, and by NATINF
// when both are given.
TEST_F(SaisieInfractionTest, InitialiseSelectsTheTypeOfTheNatinfOrTheGroupOfTheCode) {
    infraction->SetNATINF("1001");
    Forme(false, -1);
    EXPECT_EQ(forme->TypeCourant(), conduite);
    EXPECT_EQ(forme->SousGroupeCourant(), conduite->GetrInfractionSousGroupe());
    EXPECT_EQ(forme->GroupeCourant()->GetCode(), 1);

    // With an empty NATINF and a group code no type is looked up, and the events group has no
    // sub-group yet, so no type can be current.
    infraction->SetNATINF("");
    Forme(false, kGroupeEvenements);
    EXPECT_EQ(forme->GroupeCourant(), evenements);
    EXPECT_EQ(forme->TypeCourant(), nullptr);

    // A type of the group listed first (titles in descending order).
    const TInfractionType& carte = Type(*evenements, "Carte", "9001", "Carte absente");
    // The constructor already stands on this group, so selecting it again emits no change. The
    // type is still found because the constructor filled the lists below the group. The NATINF
    // takes precedence over the group code.
    infraction->SetNATINF("9001");
    Forme(false, kGroupeEvenements);
    EXPECT_EQ(forme->TypeCourant(), &carte);
}

// The type's values go into a new infringement only; edition 1 leaves the gravity.
TEST_F(SaisieInfractionTest, ATypeChangeFillsANewInfringement) {
    // The first two members are the input of a round, the other three what the infringement must
    // hold after the type change.
    struct Cas {
        bool existante;
        int edition;
        const char* gravite;
        const char* norme;
        const char* intitule;
    };
    // Both new infringements get the norm and the title, because only the gravity and the European
    // code depend on the edition.
    for (const Cas& c : {Cas{false, 0, "Grave", "9:00", "Repos journalier insuffisant"}, Cas{false, 1, "", "9:00", "Repos journalier insuffisant"},
                         Cas{true, 0, "", "", "saisie"}}) {
        SCOPED_TRACE(std::to_string(c.existante) + " " + std::to_string(c.edition));
        // Set before the form is built, since the constructor already reads the edition.
        SetNomProgramme(c.edition == 1 ? "TORVA-B" : "TORVA");
        // The rounds share one infringement, so what the previous round wrote is reset. "ABC"
        // makes the form open on another type, which turns the selection of 1001 into a real
        // change.
        infraction->SetNATINF("ABC");
        infraction->SetIntitule("saisie");
        infraction->SetCodeInf_EU("");
        infraction->SetGravite("");
        infraction->SetNorme("");
        Forme(c.existante, -1);
        forme->SelectionneType(*conduite);
        EXPECT_EQ(infraction->GetGravite(), c.gravite);
        // The European code is written in the same branch as the gravity, so it is expected to be
        // empty whenever the gravity is.
        EXPECT_EQ(infraction->GetCodeInf_EU(), *c.gravite != 0 ? "D4" : "");
        EXPECT_EQ(infraction->GetNATINF(), c.existante ? "ABC" : "1001");
        EXPECT_EQ(infraction->GetNorme(), c.norme);
        EXPECT_EQ(infraction->GetIntitule(), c.intitule);
    }
    // The name is not held by the fixture, so it is emptied again for the tests that follow.
    SetNomProgramme("");
}

// Start and end begin equal, which counts as a valid period. Each field is left by Tab, so the
// check runs after every entry.
TEST_F(SaisieInfractionTest, AStartAfterTheEndIsRefusedAndTheEndTimeGivesTheDuration) {
    infraction->SetDebutLocal(EncodeDateTime(2024, 3, 4, 22, 50));
    infraction->SetFinLocal(EncodeDateTime(2024, 3, 4, 22, 50));
    Forme(false, -1);
    auto& ok = Champ<QPushButton>("BitBtnOk");
    // 3 March lies before the start on 4 March: the message appears and "OK" is locked, and the
    // next valid date has to unlock it.
    Tape("EditDateFin", "03/03/2024");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"La date de début doit être inférieure à la date de fin"});
    EXPECT_FALSE(ok.isEnabled());
    Tape("EditDateFin", "06/03/2024");
    EXPECT_TRUE(ok.isEnabled());
    EXPECT_EQ(infraction->GetDuree(), "");  // not recomputed by the date
    // Unlike the end date, the end time recomputes the duration: 1:10 up to midnight, 24:00 for 5
    // March and 1:55 on 6 March make 27:05.
    Tape("EditHeureFin", "01:55");
    EXPECT_DOUBLE_EQ(infraction->GetFinLocal(), EncodeDateTime(2024, 3, 6, 1, 55));
    EXPECT_EQ(infraction->GetDuree(), "27:05");
}

TEST_F(SaisieInfractionTest, TheSearchFindsTheNatinfInAnyCaseElseAsksTheKeywordSearch) {
    Forme(false, -1);
    // Both sides are put in upper case before they are compared, so "abc" matches ABC without
    // opening the keyword search.
    Champ<QLineEdit>("EditRecherche").setText("abc");
    Champ<QPushButton>("BitBtnRechercher").click();
    EXPECT_EQ(forme->TypeCourant(), abc);

    // Unknown: the keyword search lists the types whose title holds it; "OK" gives its NATINF.
    Champ<QLineEdit>("EditRecherche").setText("SANS CARTE");
    // Queued before the key press, because the modal form opens and ends inside it.
    executeur.Ensuite<TFormRechecheInfractionType>([&](TFormRechecheInfractionType& recherche) {
        EXPECT_EQ(recherche.Types(), std::vector<TInfractionType*>{abc});
        recherche.BitBtnOkClick();
    });
    // Moves the form away from ABC, so that finding ABC below can only come from the search.
    forme->SelectionneType(*conduite);
    Champ<QLineEdit>("EditRecherche").setFocus();
    // Return in the search field starts the search; in the other fields it would accept the form.
    QTest::keyClick(&Champ<QLineEdit>("EditRecherche"), Qt::Key_Return);
    EXPECT_TRUE(executeur.Termine());
    EXPECT_EQ(forme->TypeCourant(), abc);
    // The chosen NATINF replaces the keyword, and the search then runs again on it and selects the
    // type.
    EXPECT_EQ(Champ<QLineEdit>("EditRecherche").text(), "ABC");

    // Nothing found: "OK" without a type acts as Cancel.
    Champ<QLineEdit>("EditRecherche").setText("zzz");
    forme->SelectionneType(*conduite);
    executeur.Ensuite<TFormRechecheInfractionType>([&](TFormRechecheInfractionType& recherche) {
        EXPECT_TRUE(recherche.Types().empty());
        recherche.BitBtnOkClick();
        EXPECT_FALSE(recherche.Accepte());
    });
    // A search that is not accepted returns before it touches the field or the type, so both keep
    // what they had.
    forme->RechercheParNatinf();
    EXPECT_EQ(forme->TypeCourant(), conduite);
    EXPECT_EQ(Champ<QLineEdit>("EditRecherche").text(), "zzz");
}

TEST_F(SaisieInfractionTest, TheWidthFollowsTheBelgianAmounts) {
    for (const auto& [belge, largeur] : {std::pair{true, 622}, std::pair{false, 560}}) {
        // Loaded before the form is built, because the constructor fixes the width and the
        // visibility of the amount.
        Reglages(belge ? "CP_MontantInfractionsBelges=1\n" : "CP_MontantInfractionsBelges=0\n");
        Forme(false, -1);
        EXPECT_EQ(forme->width(), largeur);
        EXPECT_EQ(Champ<QWidget>("EditMontant").isVisible(), belge);
    }
}

// Cancel gives an existing infringement back every value it had; OK keeps the change.
TEST_F(SaisieInfractionTest, CancelOnAnExistingInfringementLeavesItAsItWas) {
    infraction->SetNATINF("1001");
    infraction->SetIntitule("avant");
    // Written without a leading zero on purpose for the check: a recomputed duration from 8:00 to
    // 12:30 would read "04:30", so "4:30" can only be the saved text.
    infraction->SetDuree("4:30");
    infraction->SetNorme("3");
    // Reading back the duration and the norm gives -1, 0 or 1, so a 7 found after Cancel proves
    // that the saved value was put back.
    infraction->SetTypeData(7);
    infraction->SetDebutLocal(EncodeDateTime(2024, 3, 4, 8, 0));
    infraction->SetFinLocal(EncodeDateTime(2024, 3, 4, 12, 30));
    // Cancel comes first, so the "OK" round starts from the same values.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        Forme(true, -1);
        Tape("EditIntitule", "apres");
        Tape("EditHeureFin", "13:00");
        Champ<QPushButton>(ok ? "BitBtnOk" : "BitBtnAnnuler").click();
        EXPECT_EQ(forme->Accepte(), ok);
        EXPECT_EQ(infraction->GetIntitule(), ok ? "apres" : "avant");
        EXPECT_EQ(infraction->GetDuree(), ok ? "05:00" : "4:30");
        EXPECT_DOUBLE_EQ(infraction->GetFinLocal(), EncodeDateTime(2024, 3, 4, ok ? 13 : 12, ok ? 0 : 30));
        // With "OK" the duration is a time and the norm "3" a whole number: the kinds differ,
        // hence -1.
        EXPECT_EQ(infraction->GetTypeData(), ok ? -1 : 7);
    }
}

// Runs the entry once accepted and once cancelled, with the company and the two drivers in one
// list. The list handle belongs to the caller; the form only sets its order and its filter.
TEST_F(SaisieInfractionTest, TheManualEntryWithTheDriverChoice) {
    TConducteur& societe = controle->GetrConducteur().AddNew();
    societe.SetNom(" Entreprise");
    societe.SetisEntreprise(true);
    TConducteur& martin = controle->GetrConducteur().AddNew();
    martin.SetNom("MARTIN");
    TModelReferenceHandle racine;
    racine.SetValue(controle);
    TModelListHandle conducteurs;
    conducteurs.SetRoot(&racine, "rConducteur");
    for (const bool accepte : {true, false}) {
        SCOPED_TRACE(accepte);
        // Each round has its own infringement, as a caller would have just added it to a list.
        TInfraction& nouvelle = martin.GetrInfraction().AddNew();
        executeur.Ensuite<TFormSaisieInfraction>([&](TFormSaisieInfraction& saisie) {
            auto& entreprise = *saisie.findChild<QCheckBox*>("CheckBoxEntreprise");
            auto& combo = *saisie.findChild<QComboBox*>("ComboBoxConducteur");
            EXPECT_TRUE(saisie.findChild<QWidget*>("PanelChoixConducteur")->isVisibleTo(&saisie));
            EXPECT_TRUE(entreprise.isChecked());  // CP_ConducteurEntreprise
            EXPECT_FALSE(combo.isEnabled());
            EXPECT_EQ(conducteurs.Objects(), std::vector<TModelObject*>{&societe});
            entreprise.setChecked(false);
            EXPECT_TRUE(combo.isEnabled());
            // Clearing the box swaps the filter: the company leaves the list and the two drivers
            // appear in the order of their names.
            EXPECT_EQ(conducteurs.Objects(), (std::vector<TModelObject*>{conducteur, &martin}));
            // The form reads its chosen driver from the current element of this handle.
            conducteurs.SetCurrentElement(&martin);
            (accepte ? saisie.BitBtnOkClick() : saisie.BitBtnAnnulerClick());
        });
        TConducteur* choisi = nullptr;
        EXPECT_EQ(TAjoutInfractionEnModeManuel::Execute(nullptr, &nouvelle, EncodeDateTime(2024, 3, 4, 8, 0),
                                                        EncodeDateTime(2024, 3, 4, 9, 0), "Carte absente",
                                                        "Constat {ABC} du jour", kGroupeEvenements, choisi, &conducteurs, true),
                  accepte);
        // On Cancel the caller's pointer is not written, so it keeps its null.
        EXPECT_EQ(choisi, accepte ? &martin : nullptr);
        EXPECT_FALSE(nouvelle.IsDeleted());  // the caller's to delete
        // Expected in both rounds: the infringement is prepared before the form opens, and a new
        // one gets nothing restored on Cancel.
        EXPECT_FALSE(nouvelle.GetAutomatique());
        EXPECT_EQ(nouvelle.GetNATINF(), "ABC");
    }
    TConducteur* choisi = nullptr;
    // Without an infringement the call returns before any form is built, so no script is queued
    // for it.
    EXPECT_FALSE(TAjoutInfractionEnModeManuel::Execute(nullptr, nullptr, 0, 0, "", "", -1, choisi, nullptr, false));
}

}  // namespace
}  // namespace karvelon::test_SaisieInfraction
