/*
 * Takes the driver form through edit cycles, opened with Modifier and ended by Valider or Annuler,
 * and checks the messages, the focus, the driver's stored values and the edit flag held by
 * GestionGlobal(). Settings and edition are given before Forme() builds the form. TakeMessages()
 * hands over the messages and empties the log, so each check sees only what came since the last
 * one. Where a test loops, it drops its form before deleting the driver, as Forme() would
 * otherwise build the next form while the old one still lives.
 */
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include "display/controls/zemQtSupport.h"
#include "forms/driver/tests/ConducteurFixture.h"
#include "model/persistence/zemArchive.h"
#include "model/link/uLienZemBold.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/sources/zemBase64.h"
#include "tacho/testing/EventScript.h"

namespace karvelon::test_EditionConducteurTest {
namespace {

using Textes = std::vector<std::string>;

// Works directly on the fixture's forme and controle, so Forme() must have run before Valide().
class EditionConducteurTest : public testing::ConducteurTest {
protected:
    // The focus is asked of the application, not of the form; with no focused widget the empty
    // string makes the comparison fail instead of dereferencing null.
    static std::string NomFocus() {
        const QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus->objectName().toStdString() : std::string();
    }
    // Validated by the button, as the officer does.
    void Valide() {
        // click() runs the handlers at once but is ignored on a disabled button, so the tests open
        // the edit first; the events it queued are then run before anything is checked.
        forme->BitBtnValider().click();
        ProcessEvents();
    }
};

// Conducteur() leaves the nationality empty, which is the one thing missing here: edition 0
// refuses the driver, editions 1 and 2 validate it without a message.
TEST_F(EditionConducteurTest, ADriverWithoutNationalityIsRefusedInEditionZeroOnly) {
    for (const int edition : {0, 1, 2}) {
        Edition(edition);
        Conducteur("ALBERT");
        Forme();
        // Starting away from the identity page lets the check below prove that the refusal brings
        // it back.
        forme->PageControl().setCurrentIndex(pgGraphiques);
        if (edition == 0) {
            // As the main window asks before it replaces the form.
            EXPECT_FALSE(forme->SaisieValide());
            EXPECT_EQ(TakeMessages(), Textes{"Veuillez saisir une nationalite !"});
            // The test never pressed Modifier: after the refusal the form is in edit, ready for
            // the missing nationality.
            EXPECT_TRUE(GestionGlobal().GetEnEdition());
            EXPECT_EQ(forme->PageControl().currentIndex(), pgIdentite);
            EXPECT_EQ(NomFocus(), "ComboBoxNationalite");
            // The edit flag does not belong to the form, so the edit is ended before the form goes
            // and the next edition starts.
            forme->BitBtnAnnulerClick();
        } else {
            forme->BitBtnModifierClick();
            Valide();
            EXPECT_EQ(TakeMessages(), Textes{}) << edition;
            EXPECT_FALSE(GestionGlobal().GetEnEdition());
        }
        forme.reset();
        controle->GetrConducteur().First()->Delete();
    }
}

// Both cases give the same message, so only the focus tells which field is missing; with both
// empty the name comes first.
TEST_F(EditionConducteurTest, AMissingNameFocusesTheNameAndAMissingFirstNameTheFirstName) {
    TConducteur& c = Conducteur("", "");
    c.SetNationalite("Francaise");
    Forme();
    forme->BitBtnModifierClick();
    Valide();
    EXPECT_EQ(TakeMessages(), Textes{"Veuillez saisir un nom et un prénom !"});
    EXPECT_EQ(NomFocus(), "EditNom");
    // The refusal left the form in edit, so the name is completed on the driver itself and Valider
    // pressed again without a new Modifier.
    c.SetNom("DUPONT");
    Valide();
    EXPECT_EQ(TakeMessages(), Textes{"Veuillez saisir un nom et un prénom !"});
    EXPECT_EQ(NomFocus(), "EditPrenom");
    EXPECT_TRUE(GestionGlobal().GetEnEdition());
    c.SetPrenom("Paul");
    Valide();
    EXPECT_EQ(TakeMessages(), Textes{});
    EXPECT_FALSE(GestionGlobal().GetEnEdition());
}

// The limit of 90 silences the age check of Valider for a driver of 80, but leaving the date edit
// still warns, with its text about 75 years.
TEST_F(EditionConducteurTest, WithTheUpperLimitAt90ADriverOf80IsWarnedOnlyOnLeavingTheDateEdit) {
    Reglages("CP_AvertissementAgeConducteurLimiteHaute=90\n");
    TConducteur& c = Conducteur("ALBERT");
    c.SetNationalite("Francaise");
    // Dates count in days: 80 * 365.25 = 29220 days back, an age between 75 and 90.
    c.SetNaissance(Aujourdhui() - 80 * 365.25);
    Forme();
    forme->BitBtnModifierClick();
    Valide();
    EXPECT_EQ(TakeMessages(), Textes{});
    forme->BitBtnModifierClick();
    // Entering the date edit and moving on is enough to get the warning; the date itself is not
    // changed.
    Champ("EditNaissance").setFocus();
    Champ("EditPrenom").setFocus();
    ProcessEvents();
    EXPECT_EQ(TakeMessages(), Textes{"Attention ce conducteur a plus de 75 ans"});
    forme->BitBtnAnnulerClick();
}

TEST_F(EditionConducteurTest, TypedCharactersComeOutInUpperCaseExceptInEditionTwo) {
    for (const int edition : {0, 2}) {
        Edition(edition);
        TConducteur& c = Conducteur("");
        Forme();
        forme->BitBtnModifierClick();
        auto& nom = Champ<QLineEdit>("EditNom");
        nom.setFocus();
        QTest::keyClicks(&nom, "dupont");
        // Tab leaves the edit, so the name is read from the driver after the field was left, not
        // in the middle of typing.
        QTest::keyClick(&nom, Qt::Key_Tab);
        EXPECT_EQ(c.GetNom(), edition == 2 ? "dupont" : "DUPONT");
        forme->BitBtnAnnulerClick();
        forme.reset();
        // Only the letter case matters here, so whatever messages the turn left are dropped before
        // the next one.
        TakeMessages();
        // The driver may be gone after Annuler, hence the test for null before the delete.
        if (TConducteur* reste = controle->GetrConducteur().First())
            reste->Delete();
    }
}

// The box is usable only during an edit, and each click reaches the control at once, without
// waiting for Valider.
TEST_F(EditionConducteurTest, TheMainDriverBoxSetsAndClearsTheControlsMainDriver) {
    Reglages("CP_ChoixConducteurPrincipal=1\n");
    controle->SetLieuType(3);
    TConducteur& c = Conducteur("ALBERT");
    Forme();
    auto& box = Champ<QCheckBox>("CheckBoxConducteurPrincipal");
    EXPECT_FALSE(box.isEnabled());
    forme->BitBtnModifierClick();
    ASSERT_TRUE(box.isEnabled());
    box.click();
    EXPECT_EQ(controle->GetrConducteurPrincipal(), &c);
    box.click();
    EXPECT_EQ(controle->GetrConducteurPrincipal(), nullptr);
    forme->BitBtnAnnulerClick();
}

TEST_F(EditionConducteurTest, TheADRBoxSetsTodaysEndOfValidityOnce) {
    Reglages("CP_ADRDansConducteur=1\n");
    TConducteur& c = Conducteur("ALBERT");
    Forme();
    forme->BitBtnModifierClick();
    auto& adr = Champ<QCheckBox>("CheckBoxADR");
    // The edit counts as locked when it is disabled or read-only; either is enough.
    EXPECT_FALSE(Champ("EditNumeroCarteADR").isEnabled() && !Champ<QLineEdit>("EditNumeroCarteADR").isReadOnly());
    adr.click();
    EXPECT_TRUE(c.GetADR());
    EXPECT_EQ(c.GetCarteQualification_FinValidite(), Aujourdhui());
    EXPECT_FALSE(Champ<QLineEdit>("EditNumeroCarteADR").isReadOnly());
    // A date other than today's shows whether a later tick overwrites it: one click clears the
    // box, the next sets it again, and today + 100 must survive both.
    c.SetCarteQualification_FinValidite(Aujourdhui() + 100);
    adr.click();
    adr.click();
    EXPECT_EQ(c.GetCarteQualification_FinValidite(), Aujourdhui() + 100);
    forme->BitBtnAnnulerClick();
}

TEST_F(EditionConducteurTest, ValiderArchivesTheRemovedReadingsAfterTheyWereDeletedAndStoresTheComment) {
    Reglages("CP_CommentDriverModifications=1\n");
    controle->SetModeZIP(true);
    TConducteur& c = Conducteur("ALBERT");
    c.SetNationalite("Francaise");
    temp.WriteFile("cartes/ALBERT.DDD", "octets de la carte");
    TLecture& lecture = c.GetrLecture().AddNew();
    lecture.SetFileName(temp.File("cartes/ALBERT.DDD"));
    lecture.SetSourceType("CF");
    module->SaveControle();
    Forme();
    forme->BitBtnModifierClick();
    // The source deletion keeps what archiving needs; the reading goes and the control is saved.
    forme->LecturesRetirees().push_back({lecture.GetFileName(), lecture.GetSourceType()});
    // The reading is deleted before Valider, so archiving has only the file name and source type
    // kept in LecturesRetirees() to work from.
    lecture.Delete();
    module->SaveControle();
    auto& memo = Champ<QPlainTextEdit>("MemoModifications");
    memo.setPlainText(QString::fromUtf8("Carte oubliée"));
    Valide();
    EXPECT_EQ(TakeMessages(), Textes{});
    EXPECT_TRUE(forme->LecturesRetirees().empty());
    const TZemArchive archive(module->GetControleZIPFileName(), false);
    // The entry is named after the file alone, without its "cartes" folder.
    EXPECT_EQ(archive.Extract("ALBERT.DDD"), std::optional<std::string>("octets de la carte"));
    // The comment is stored as Base64 of its UTF-8 bytes; the accented letter checks that the
    // encoding survives the round trip.
    const std::vector<std::uint8_t> decode = DecodeBase64(c.GetCommentModifications());
    EXPECT_EQ(std::string(decode.begin(), decode.end()), "Carte oubliée");
}

TEST_F(EditionConducteurTest, AnnulerReplaysTheStoredModificationsAndForgetsTheRemovedReadings) {
    TConducteur& c = Conducteur("ALBERT");
    c.SetNationalite("Francaise");
    const TDateTime base = EncodeDate(2014, 3, 15);
    auto engine = std::make_unique<TzemLecture>();
    engine->SetsourceSpecificInfos(std::make_unique<TsourceSpecificInfoCarte1B>());
    ::karvelon::testing::ParseEvents("base 2014-03-15\n"
                                     "Activite 08:00 10:00 C 1 -1\nActivite 10:00 11:00 R 1 -1\n"
                                     "Activite 11:00 14:00 T 1 -1\nActivite 14:00 16:00 R 1 -1\n",
                                     engine->Getevents());
    // The events are sorted before LinkActivites() chains them, so that neighbours in the list are
    // neighbours in time.
    engine->Getevents().Sort();
    engine->Getevents().LinkActivites(-1);
    TLecture& lecture = c.GetrLecture().AddNew();
    lecture.SetSourceType("CC");
    TLinkZemBold& lien = c.GetrLinkZemBold();
    // The engine moves into the link together with its reading; the local pointer is empty from
    // here on.
    lien.LiensLectures().Add(std::move(engine), &lecture);
    TzemAnalyse analyse;
    c.Remplissage(&analyse);
    // An activity's identifier is the minute number of its start, so "11:00" finds the one from
    // 11:00 to 14:00. It is looked up at each call, never kept.
    const auto activite = [&](const char* heure) {
        return lien.LectureManager().GetEventList(0).FindActiviteByID(
            MinuteNumber(::karvelon::testing::ScriptTime(heure, base)));
    };
    const auto dump = [&] { return ::karvelon::testing::DumpEvents(lien.LectureManager().GetEventList(0), base); };
    lien.SetModifInteger(tmTypeHorsChamps, activite("11:00"), "", 1);  // stored before the edit
    // The snapshot already holds the change stored above, so Annuler must return to that state and
    // not to the bare card.
    const std::string avant = dump();
    Forme();
    forme->BitBtnModifierClick();
    lien.SetModifBoolean(tmEquipage, activite("08:00"), "", true);
    forme->LecturesRetirees().push_back({"X.DDD", "CF"});
    // Without a visible change from the edit, the comparison after Annuler would prove nothing.
    ASSERT_NE(dump(), avant);
    forme->BitBtnAnnulerClick();
    EXPECT_EQ(dump(), avant);
    EXPECT_TRUE(forme->LecturesRetirees().empty());
}

// SetCreationAutomatique(true) is what locks the card fields: Modifier opens the remarks but
// leaves the name and card number read-only, and Annuler locks the remarks again.
TEST_F(EditionConducteurTest, ACardDriverKeepsItsCardFieldsReadOnlyWhileEditing) {
    TConducteur& c = Conducteur("ALBERT");
    c.SetCreationAutomatique(true);
    Forme();
    forme->BitBtnModifierClick();
    EXPECT_TRUE(Champ<QLineEdit>("EditNom").isReadOnly());
    EXPECT_TRUE(Champ<QLineEdit>("EditDCNumero").isReadOnly());
    EXPECT_FALSE(Champ("ComboBoxLanguePreferee").isVisibleTo(forme.get()));
    EXPECT_FALSE(Champ<QPlainTextEdit>("MemoRemarques").isReadOnly());
    forme->BitBtnAnnulerClick();
    EXPECT_TRUE(Champ<QPlainTextEdit>("MemoRemarques").isReadOnly());
}

// No edit is opened: the button answers in consultation, with this single message.
TEST_F(EditionConducteurTest, ChronoservicesOnlySaysTheServiceIsNotAvailable) {
    Reglages("CP_AffichageChronoservices=1\n");
    Conducteur("ALBERT");
    Forme();
    QTest::mouseClick(&Champ<QPushButton>("BitBtnChronoservices"), Qt::LeftButton);
    EXPECT_EQ(TakeMessages(), Textes{"Connexion au service non disponible"});
}

}  // namespace
}  // namespace karvelon::test_EditionConducteurTest
