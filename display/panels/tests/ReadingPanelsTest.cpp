// The reading panels on the offscreen platform: identification, event and fault lists, detected
// anomalies, on hand-made readings and on generated card and vehicle-unit files.
#include <array>
#include <memory>
#include <sstream>

#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>

#include "display/controls/LocalizerCheckBox.h"
#include "display/panels/uZemIdentCaract1B.h"
#include "display/panels/uZemListes1B.h"
#include "display/panels/uZemListesAnomaliesDetectees.h"
#include "display/testing/GuiTest.h"
#include "tacho/download/testing/TestCertificates.h"
#include "tacho/model/zemEvents.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::test_ReadingPanels {
namespace {

const TDateTime kJour = EncodeDate(2024, 3, 12);
// A time on that day: the date plus a fraction of a day.
TDateTime A(int h, int m = 0) { return kJour + EncodeTime(h, m, 0); }

// ---- event and fault lists ----

class Listes1BTest : public testing::GuiTest {
protected:
    // Two entries go to each grid: the card event and the fault to the upper one, the place and
    // the specific condition to the lower one. The reading is not given to the panel here, as a
    // test must set the localizer first for the grids to fill.
    Listes1BTest() {
        TEventList& events = lecture.Getevents();
        events.Add(std::make_unique<TEventCardEvent>(0x05, A(8), A(9), nullptr));
        events.Add(std::make_unique<TEventCardFault>(0x31, A(10), A(11), nullptr));
        events.Add(std::make_unique<TEventPlaceRecord>(1000, A(7), "2", 0, etdBegin));
        events.Add(std::make_unique<TEventSpecificCondition>(1, A(12)));
        panel.reset(CreateComposite<TzemListes1B>());
        panel->resize(900, 500);
        panel->SetTypeProprietaire(tpConducteur);
    }
    // Declared before the panel, so that it is destroyed after the panel that points to it.
    TzemLecture lecture;
    std::unique_ptr<TzemListes1B> panel;
};

// The fault of 10:00 comes before the event of 08:00, so the first row has category 1. Sorting by
// "DHBeginASC" turns the order round and brings up category 0. An unknown index name is refused
// with false.
TEST_F(Listes1BTest, ReadingFillsBothGridsLatestFirst) {
    panel->SetZemLocalizer(&localizer);
    panel->SetLecture(&lecture);
    ASSERT_EQ(panel->EventFaultGrid().RowCount(), 2);
    ASSERT_EQ(panel->ListGrid().RowCount(), 2);
    // Dates count in days, so the 1 is a whole day: the first row must begin less than a day
    // before it ends.
    EXPECT_GT(panel->EventFaultField("DHBegin").toDouble(), panel->EventFaultGrid().CurrentField("DHEnd").toDouble() - 1);
    EXPECT_EQ(panel->EventFaultField("TXT1").toString().toStdString(), localizer.GetLibelleCategory(1));
    EXPECT_TRUE(panel->EventFaultGrid().SortByIndex("DHBeginASC"));
    EXPECT_EQ(panel->EventFaultField("TXT1").toString().toStdString(), localizer.GetLibelleCategory(0));
    EXPECT_FALSE(panel->EventFaultGrid().SortByIndex("DHBeginXYZ"));
    KeepImage(*panel, "lists");
}

// The rows of the last fill stay in place through a null localizer, an empty reading and a null
// reading. A null is accepted for either and leaves the grids alone instead of emptying them.
TEST_F(Listes1BTest, WithoutLocalizerOrEventsGridsKeepTheirRows) {
    panel->SetZemLocalizer(&localizer);
    panel->SetLecture(&lecture);
    panel->SetZemLocalizer(nullptr);
    TzemLecture empty;
    panel->SetLecture(&empty);
    EXPECT_EQ(panel->EventFaultGrid().RowCount(), 2);
    panel->SetZemLocalizer(&localizer);
    panel->SetLecture(nullptr);
    EXPECT_EQ(panel->ListGrid().RowCount(), 2);
}

TEST_F(Listes1BTest, RightClickOnUncheckedPlacesChecksItsVisibleGroup) {
    panel->SetZemLocalizer(&localizer);
    panel->SetLecture(&lecture);
    // Clearing this box takes the place out of the lower grid at once and leaves the specific
    // condition.
    panel->lcbPlace->setChecked(false);
    EXPECT_EQ(panel->ListGrid().RowCount(), 1);
    panel->lcbVehicleUsed->setChecked(false);
    // The signal is emitted directly in place of a real right click. The whole group of the box
    // becomes checked, including the vehicle box cleared just before, and the boxes outside it are
    // cleared. The upper grid therefore empties, while the lower one shows its two entries again.
    emit panel->lcbPlace->RightClicked(1, panel->lcbPlace->Tag());
    for (TLocalizerCheckBox* box : {panel->lcbVehicleUsed, panel->lcbPlace, panel->lcbSpecificCondition})
        EXPECT_TRUE(box->isChecked()) << box->Caption().toStdString();
    for (TLocalizerCheckBox* box : {panel->lcbEvents, panel->lcbFaults, panel->lcbWarnings,
                                    panel->lcbCarteUtilise, panel->lcbControle})
        EXPECT_FALSE(box->isChecked()) << box->Caption().toStdString();
    EXPECT_EQ(panel->EventFaultGrid().RowCount(), 0);
    EXPECT_EQ(panel->ListGrid().RowCount(), 2);
    emit panel->lcbPlace->RightClicked(0, 2);  // on a checked box: every box cleared
    EXPECT_FALSE(panel->lcbPlace->isChecked());
    EXPECT_EQ(panel->ListGrid().RowCount(), 0);
}

// The kind given first, here the driver by the fixture, decides which boxes exist for the user.
// The vehicle kind set afterwards can be read back but changes no box. The print button stays
// hidden until it has a handler to call.
TEST_F(Listes1BTest, CheckBoxesByHolderKindAndPrintButtons) {
    EXPECT_TRUE(panel->lcbVehicleUsed->isVisibleTo(panel.get()));
    EXPECT_FALSE(panel->lcbCarteUtilise->isVisibleTo(panel.get()));
    EXPECT_FALSE(panel->lcbWarnings->isVisibleTo(panel.get()));
    panel->SetTypeProprietaire(tpVehicule);  // later kinds are only stored
    EXPECT_FALSE(panel->lcbCarteUtilise->isVisibleTo(panel.get()));
    EXPECT_EQ(panel->TypeProprietaire(), tpVehicule);
    int printed = 0;
    EXPECT_FALSE(panel->UpperPart().PrintButton().isVisibleTo(panel.get()));
    panel->SetEventPrintEventFault([&] { ++printed; });
    EXPECT_TRUE(panel->UpperPart().PrintButton().isVisibleTo(panel.get()));
    panel->UpperPart().PrintButton().click();
    EXPECT_EQ(printed, 1);
}

TEST_F(Listes1BTest, CompanyBoxes) {
    // A panel of its own is needed: the fixture's already received the driver kind, and a later
    // one would not rearrange its boxes.
    std::unique_ptr<TzemListes1B> company(CreateComposite<TzemListes1B>());
    company->SetTypeProprietaire(tpEntreprise);
    EXPECT_FALSE(company->lcbCompanyActivityRecord->isChecked());
    EXPECT_TRUE(company->lcbCompanyLockUnlock->isVisibleTo(company.get()));
    EXPECT_TRUE(company->lcbCompanyDownload->isVisibleTo(company.get()));
}

TEST_F(Listes1BTest, GridTouchesBecomeSignals) {
    panel->SetZemLocalizer(&localizer);
    panel->SetLecture(&lecture);
    std::vector<int> touched;
    // Connected after the reading is set, so the signals sent while the grids fill are not
    // counted.
    QObject::connect(panel.get(), &TzemListes1B::GridRowTouched, [&](int list) { touched.push_back(list); });
    ShowActive(*panel);
    panel->ListGrid().setFocus();
    ProcessEvents();
    ASSERT_FALSE(touched.empty());
    // Showing the window may move the focus through other controls first, so the last number is
    // the one judged; the lower grid reports itself as 2.
    EXPECT_EQ(touched.back(), 2);
}

// ---- detected anomalies ----

class AnomaliesTest : public testing::GuiTest {
protected:
    // The speeds change once, from 50 to 86, between the second and third values, which is why the
    // tests expect a single anomaly. Localizer and holder kind are set here; threshold, unit and
    // reading are left to each test.
    AnomaliesTest() {
        const std::array<std::uint8_t, 4> speeds{50, 50, 86, 86};
        lecture.Getevents().Add(std::make_unique<TEventVitesse>(speeds, 4, A(10)));
        panel.reset(CreateComposite<TzemListesAnomaliesDetectees>());
        panel->resize(800, 300);
        panel->SetZemLocalizer(&localizer);
        panel->SetTypeProprietaire(tpVehicule);
    }
    TzemLecture lecture;
    std::unique_ptr<TzemListesAnomaliesDetectees> panel;
};

// A refresh must leave the threshold as it was set: it still reads 10 after the first one. The
// second refresh finds the same single row, so it replaces the list and does not append to it.
TEST_F(AnomaliesTest, SecondRefreshUsesTheSameThreshold) {
    panel->SetSeuilVitesse(10);
    panel->SetUniteAcceleration(0);
    panel->SetLecture(&lecture);
    EXPECT_EQ(panel->Grid().RowCount(), 0);  // setting the reading does not refill
    EXPECT_TRUE(panel->RefreshListe());
    EXPECT_DOUBLE_EQ(panel->SeuilVitesse(), 10);
    EXPECT_TRUE(panel->RefreshListe());
    EXPECT_EQ(panel->Grid().RowCount(), 1);
    KeepImage(*panel, "anomalies");
}

// RefreshListe returns false for each of two reasons, tried one at a time. The layout is set back
// to alEventFault before the localizer is removed, so the second refusal can come from the missing
// localizer alone.
TEST_F(AnomaliesTest, NothingWithoutLocalizerOrInListLayout) {
    panel->SetSeuilVitesse(10);
    panel->SetUniteAcceleration(0);
    panel->SetLecture(&lecture);
    panel->SetAffichageListe(alList);
    EXPECT_FALSE(panel->RefreshListe());
    panel->SetAffichageListe(alEventFault);
    panel->SetZemLocalizer(nullptr);
    EXPECT_FALSE(panel->RefreshListe());
}

// As in the lists panel, giving a handler reveals the button. Here the click is expected to leave
// the handler uncalled; the panel has no reading and has not been refreshed.
TEST_F(AnomaliesTest, PrintButtonShownWhenSet) {
    EXPECT_FALSE(panel->Part().PrintButton().isVisibleTo(panel.get()));
    int printed = 0;
    panel->SetEventPrintEventFault([&] { ++printed; });
    EXPECT_TRUE(panel->Part().PrintButton().isVisibleTo(panel.get()));
    panel->Part().PrintButton().click();
    EXPECT_EQ(printed, 0);
}

// ---- identification ----

class IdentTest : public testing::GuiTest {
protected:
    // No holder kind is chosen here. Each test that shows a reading sets the kind first and then
    // the reading.
    IdentTest() {
        panel.reset(CreateComposite<TzemIdentCaract1B>());
        panel->resize(900, 800);
        panel->SetZemLocalizer(&localizer);
    }
    // The plain pointer is taken before the move, which empties info. The reading owns the object
    // from then on, and the reference lets a test fill in fields afterwards. A new call of Card or
    // Vu puts another object in its place, so a reference from an earlier call must not be used
    // after it.
    TsourceSpecificInfoCarte1B& Card() {
        auto info = std::make_unique<TsourceSpecificInfoCarte1B>();
        auto* raw = info.get();
        lecture.SetsourceSpecificInfos(std::move(info));
        return *raw;
    }
    TsourceSpecificInfoTachy& Vu() {
        auto info = std::make_unique<TsourceSpecificInfoTachy>();
        auto* raw = info.get();
        lecture.SetsourceSpecificInfos(std::move(info));
        return *raw;
    }
    // One odometer value per day, counted from kJour in the order given. Nothing is cleared first,
    // so calling it twice on the same reading adds up.
    void AddOdometres(std::initializer_list<std::int32_t> values) {
        int day = 0;
        for (std::int32_t v : values) {
            auto km = std::make_unique<TEventKilometrage>(kJour + day, kJour + day);
            km->OdometerValue = v;
            lecture.Getevents().Add(std::move(km));
            ++day;
        }
    }
    std::string F(const char* name) const { return panel->Field(name).toStdString(); }
    TzemLecture lecture;
    std::unique_ptr<TzemIdentCaract1B> panel;
};

// An expiry of 7 February 2106, the day an unsigned 32-bit count of seconds from 1970 runs out,
// reads "Non défini". A last download of 0 or of 1 January 1970 shows as blanks instead. The
// blanks keep the width of the text they replace: ten for a date, five for a time.
TEST_F(IdentTest, CardDatesNeverSetOrNotDefined) {
    struct Case {
        TDateTime lastDownload;
    } cases[] = {{0}, {EncodeDate(1970, 1, 1)}};
    for (const Case& c : cases) {
        TsourceSpecificInfoCarte1B& card = Card();
        card.cardExpiryDate = EncodeDate(2106, 2, 7);
        card.LastCardDownload = c.lastDownload;
        card.cardIssueDate = EncodeDate(2020, 5, 4);
        panel->SetTypeProprietaire(tpConducteur);
        panel->SetLecture(&lecture);
        EXPECT_EQ(F("ValiditeFin"), "Non défini");
        EXPECT_EQ(F("DernierDechargement"), std::string(10, ' '));
        EXPECT_EQ(F("DelivreeLe"), "04/05/2020");
        // No activity: the start is 0 and shows as blanks.
        EXPECT_EQ(F("ActiviteDebut"), std::string(10, ' '));
        EXPECT_EQ(F("ActiviteDebutHeure"), std::string(5, ' '));
    }
}

// The value 0xFFFFFF is no distance. Between 1000 and 1200 it makes the check fail and its line
// ends in "en cours ...". As the last value it is accepted, and the index falls back to 1200, the
// last real one. The list keeps three lines either way, the oldest first.
TEST_F(IdentTest, OdometerCheck) {
    struct Case {
        std::initializer_list<std::int32_t> values;
        const char* check;
        const char* colour;
        const char* index;
        const char* middle;
    } cases[] = {{{1000, 0xFFFFFF, 1200}, "Erreur", "red", "1200", "en cours ..."},
                 {{1000, 1200, 0xFFFFFF}, "OK", "green", "1200", "1200"}};
    for (const Case& c : cases) {
        // Without this the second case would add its values to those of the first, and the count
        // of three would fail.
        lecture.Getevents().Clear();
        Vu();
        AddOdometres(c.values);
        panel->SetTypeProprietaire(tpVehicule);
        panel->SetLecture(&lecture);
        EXPECT_EQ(panel->OdometerCheck().text().toStdString(), c.check);
        EXPECT_NE(panel->OdometerCheck().styleSheet().toStdString().find(c.colour), std::string::npos);
        EXPECT_EQ(F("IndexKm"), c.index);
        // An assertion that stops the test, since item() returns null beyond the end and the next
        // lines dereference it.
        ASSERT_EQ(panel->OdometerList().count(), 3);
        EXPECT_TRUE(panel->OdometerList().item(1)->text().endsWith(QString::fromUtf8(c.middle)));
        EXPECT_TRUE(panel->OdometerList().item(0)->text().endsWith(QStringLiteral(" - 1000")));
    }
}

// Each set bit of the control type adds one word followed by a blank, hence the blank at the end.
// 0xC0 has the two highest bits set and gives card and vehicle; 0x30 has the next two and gives
// printing and display.
TEST_F(IdentTest, ControlTypeAndSoftwareVersion) {
    TsourceSpecificInfoCarte1B& card = Card();
    card.controlType = 0xC0;
    panel->SetTypeProprietaire(tpConducteur);
    panel->SetLecture(&lecture);
    EXPECT_EQ(F("ControleType"), localizer.Lang_Carte() + " " + localizer.Lang_Vehicule() + " ");
    card.controlType = 0x30;
    // The card data was changed in place, which the panel cannot notice, so the display has to be
    // refreshed by hand.
    panel->RefreshAffichage();
    EXPECT_EQ(F("ControleType"), localizer.Lang_Impression() + " " + localizer.Lang_Affichage() + " ");
    // This replaces the card data in the same reading, and card must not be used any more. The
    // version "0204" is shown in two halves, as "02.04".
    Vu().vuSoftwareVersion = "0204";
    panel->SetTypeProprietaire(tpVehicule);
    panel->SetLecture(&lecture);
    EXPECT_EQ(F("VuVersionLogiciel"), "02.04");
}

// The report has one entry per line, and its last two letters carry the result. In the second case
// two of the four lines end in ER, so the summary says 2 errors and the grid must show the error
// word in exactly two rows, whatever the other rows say.
TEST_F(IdentTest, SignatureSummaryAndGrid) {
    struct Case {
        const char* report;
        std::string summary;
        int errors;
    } cases[] = {
        {"F_0501_NS\r\n", localizer.Lang_Nonsigne(), 0},
        {"F_C108_OC\r\nF_C100_OC\r\nF_0501_ER\r\nF_0502_ER\r\n", "2 " + localizer.Lang_Erreurs(), 2},
    };
    Card();
    panel->SetTypeProprietaire(tpConducteur);
    for (const Case& c : cases) {
        lecture.SignatureTXT = c.report;
        panel->SetLecture(&lecture);
        EXPECT_EQ(panel->CardSignatureSummary().text().toStdString(), c.summary) << c.report;
        QTableWidget& grid = panel->CardSignatureGrid();
        int errors = 0;
        for (int row = 0; row < grid.rowCount(); ++row)
            errors += grid.item(row, 1)->text().toStdString() == localizer.Lang_Erreur();
        EXPECT_EQ(errors, c.errors);
    }
}

// The scroll bar takes its width from the viewport, so the two columns must add up to the viewport
// and not to the grid. The first has 60 percent of it: 300 of 500 pixels, with 200 for the second.
// One pixel of difference is allowed for rounding.
TEST_F(IdentTest, TheSignatureGridsColumnsShareTheRoomShownWhateverItsSize) {
    Card();
    panel->SetTypeProprietaire(tpConducteur);
    panel->SetAffichageIdentCaract1B(aicCaract);
    std::string report;
    for (int i = 0; i < 30; ++i) report += "F_0501_EC\r\n";  // more rows than it shows: a scroll bar
    lecture.SignatureTXT = report;
    panel->show();
    panel->SetLecture(&lecture);  // filled at one width, then laid out at others
    QTableWidget& grid = panel->CardSignatureGrid();
    for (const int largeur : {900, 500, 1200}) {
        SCOPED_TRACE(largeur);
        panel->resize(largeur, 500);
        // The new size reaches the grid and its columns through events, so they are handled before
        // anything is measured.
        ProcessEvents();
        const int vue = grid.viewport()->width();
        EXPECT_EQ(grid.columnWidth(0) + grid.columnWidth(1), vue) << "no column beyond the grid";
        EXPECT_NEAR(grid.columnWidth(0), vue * 0.6, 1);
        EXPECT_FALSE(grid.horizontalScrollBar()->isVisible());
    }
}

// With a one-letter day or month the date has no fixed width, so a mask of fixed places is
// dropped. The hour mask does not depend on the date format and stays.
TEST_F(IdentTest, OneLetterDayFormatRemovesTheDateMasks) {
    EXPECT_EQ(panel->Edit("DelivreeLe")->EditMask(), "!99/99/9999;1;_");
    EXPECT_EQ(panel->Edit("Numero")->EditMask(), "");
    TZemFormatSettings settings = CurrentZemFormatSettings();
    settings.ShortDateFormat = "d/M/yyyy";
    // The changed format must be in force before the second panel is built, because the masks are
    // chosen while building; the fixture's panel was made under the earlier settings.
    FormatSettingsGuard guard(settings);
    std::unique_ptr<TzemIdentCaract1B> other(CreateComposite<TzemIdentCaract1B>());
    EXPECT_EQ(other->Edit("DelivreeLe")->EditMask(), "");
    EXPECT_EQ(other->Edit("ActiviteDebutHeure")->EditMask(), "!90:00;1;_");
}

// Both buttons lead to the same signal, so a listener cannot tell them apart. No reading is needed
// for the request.
TEST_F(IdentTest, RawDataButtonsRequestTheSource) {
    int requests = 0;
    QObject::connect(panel.get(), &TzemIdentCaract1B::RawDataRequested, [&] { ++requests; });
    panel->btnContenuArchiveDriver().click();
    panel->btnContenuArchiveVehicle().click();
    EXPECT_EQ(requests, 2);
}

// ---- end to end on generated and signed files ----

class GeneratedReadingsTest : public testing::GuiTest {
protected:
    // Members are built before SetUp runs, so the certificate guard already stands when the test
    // root is installed.
    void SetUp() override { Chain().InstallAsTestRoot(); }
    static const testing::TTestCertificateChain& Chain() { return testing::TTestCertificateChain::Get(); }
    // Runs the real analysis on bytes held in memory. The source keeps a plain pointer to the
    // stream, so both live until FillLecture has returned. The result is the filled lecture; the
    // date the analysis hands back is not used.
    bool Analyse(const std::vector<std::uint8_t>& bytes, const char* name, TzemLecture& lecture) {
        std::stringstream stream(std::string(bytes.begin(), bytes.end()));
        TzemSource1bFile source;
        source.TypeSourceBinaire = tsbStream;
        source.BinaryStream = &stream;
        source.binaryFileName = name;
        source.VerificationSignature = true;
        TzemAnalyse analyse;
        TDateTime date = 0;
        return analyse.FillLecture(source, lecture, date, 0, false);
    }
    testing::CertificateStateGuard certificates_;
};

// The certificates and the signer in each file come from the chain whose root SetUp installed, so
// the signatures verify and the summary reads as test key and OK. A file signed from another chain
// would not give this text.
TEST_F(GeneratedReadingsTest, PanelsShowACardAndAVehicleUnit) {
    testing::CardFileContent card = testing::TypicalCardContent(testing::CardKind::Driver);
    card.caCertificate = Chain().CACertificate();
    card.cardCertificate = Chain().CardCertificate();
    card.signer = Chain().CardSigner();
    TzemLecture cardReading;
    // Stops the test on failure: the panels below would otherwise be judged on an unfilled
    // reading.
    ASSERT_TRUE(Analyse(testing::MakeCardFile(card).Build(), "C_CARTE.C1B", cardReading));

    testing::VuTransferContent vu = testing::TypicalVuContent(EncodeDateTime(2006, 12, 1, 10, 0, 30));
    vu.overview.memberStateCertificate = Chain().CACertificate();
    vu.overview.vuCertificate = Chain().VUCertificate();
    vu.signer = Chain().VUSigner();
    TzemLecture vuReading;
    ASSERT_TRUE(Analyse(testing::MakeVuTransfer(vu).Build(), "M_TACHY.V1B", vuReading));

    std::unique_ptr<TzemIdentCaract1B> ident(CreateComposite<TzemIdentCaract1B>());
    ident->resize(900, 800);
    ident->SetZemLocalizer(&localizer);
    ident->SetTypeProprietaire(tpConducteur);
    ident->SetLecture(&cardReading);
    EXPECT_FALSE(ident->Field("Nom").isEmpty());
    const std::string testKeyOk = localizer.Lang_CleTest() + " " + localizer.Lang_OK();
    EXPECT_EQ(ident->CardSignatureSummary().text().toStdString(), testKeyOk);
    KeepImage(*ident, "card");
    // The same panel goes from card to vehicle unit. The kind changes before the reading, so the
    // new reading is shown in the vehicle's fields.
    ident->SetTypeProprietaire(tpVehicule);
    ident->SetLecture(&vuReading);
    EXPECT_EQ(ident->VehicleSignatureSummary().text().toStdString(), testKeyOk);
    EXPECT_GT(ident->OdometerList().count(), 0);
    KeepImage(*ident, "vehicle");

    std::unique_ptr<TzemListes1B> lists(CreateComposite<TzemListes1B>());
    lists->resize(900, 500);
    lists->SetZemLocalizer(&localizer);
    // A fresh lists panel, given the vehicle kind first, so its boxes are those of a vehicle.
    lists->SetTypeProprietaire(tpVehicule);
    lists->SetLecture(&vuReading);
    EXPECT_GT(lists->ListGrid().RowCount(), 0);
    KeepImage(*lists, "vehicle-lists");

    std::unique_ptr<TzemListesAnomaliesDetectees> anomalies(CreateComposite<TzemListesAnomaliesDetectees>());
    anomalies->resize(800, 300);
    anomalies->SetZemLocalizer(&localizer);
    anomalies->SetTypeProprietaire(tpVehicule);
    anomalies->SetSeuilVitesse(1);
    anomalies->SetUniteAcceleration(1);
    anomalies->SetLecture(&vuReading);
    // The result is not checked: whether this generated file holds an anomaly at threshold 1 does
    // not matter here, as the step serves to run the refresh and keep the picture.
    anomalies->RefreshListe();
    KeepImage(*anomalies, "vehicle-anomalies");
}

}  // namespace
}  // namespace karvelon::test_ReadingPanels
