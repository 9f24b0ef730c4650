// Pagination of a run: bands on pages, master and detail rows, breaks, hidden elements, errors.
#include <algorithm>

#include <QtCore/QBuffer>
#include <QtCore/QDate>

#include <gtest/gtest.h>

#include "shell/report/tests/RapportFixture.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// 2970 is the height of an A4 page; the bottom margin and the footer take 100 each, so the body
// ends at 2770.
constexpr double kFinCorps = 2970 - 100 - 100;  // the footer's top, 0.1 mm

class MiseEnPageTest : public RapportTest {
protected:
    // Three master rows, of which C has no details, so that the tests also meet a master with
    // nothing under it.
    MiseEnPageTest() : RapportTest({"A", "B", "C"}, {{"A", {"a1", "a2"}}, {"B", {"b1"}}}, "En-tête", "Titre du rapport") {}

    // Lays out the fixture's project as it stands at the call, so a test changes rows, parameters
    // or visibility first.
    TRendu Rendu() { return MiseEnPage(projet_); }
};

// Collects the texts of the elements of one name in their order on the page. A row's element gives
// one entry per printed row; an element that was not printed gives an empty list.
std::vector<std::string> Noms(const TPageRendu& page, const std::string& nom) {
    std::vector<std::string> textes;
    for (const TElementRendu& element : page.Elements)
        if (element.Nom == nom)
            textes.push_back(element.Chaine.toStdString());
    return textes;
}

// The expected list fixes the order of the elements within a page: header, title, each master with
// its details, summary, and the footer last although its page is already full of body texts.
TEST_F(MiseEnPageTest, MastersAreFollowedByTheirOwnDetailsThenTheSummary) {
    const TRendu rendu = Rendu();
    ASSERT_EQ(rendu.Pages.size(), 1u);
    EXPECT_THAT(rendu.Textes(0), ElementsAre("En-tête", "Texte masquable", "Titre du rapport", "A", "a1", "a2", "B",
                                             "b1", "C", "Fin du rapport", "Page N° 1"));
    // The details are opened once for each master, C included.
    EXPECT_EQ(details_.Ouvertures, 3);
    EXPECT_EQ(rendu.Page, QSizeF(2100, 2970));
    // Positions in 0.1 mm: the margin, then the header's 20 mm and the title's 15 mm.
    const auto& elements = rendu.Pages[0].Elements;
    // "Nom" occurs once per master row; the first one is A's and stands at the top of the first
    // row band.
    const auto premier = std::find_if(elements.begin(), elements.end(), [](const auto& e) { return e.Nom == "Nom"; });
    ASSERT_NE(premier, elements.end());
    // The top is 100 + 200 + 150 = 450, that is 45 mm from the edge of the paper.
    EXPECT_EQ(premier->Rect, QRectF(100, 100 + 200 + 150, 1000, 80));
}

// An element goes missing for two different reasons here: it was hidden by name, or the parameter
// it prints is empty.
TEST_F(MiseEnPageTest, HiddenElementsAndEmptyParametersPrintNothing) {
    projet_.SetVisible("Report1.Page1", "Cache", false);
    projet_.SetParam("Titre", "");
    projet_.SetVisible("Report1.Page9", "Cache", true);    // unknown page: ignored
    projet_.SetVisible("Report1.Page1", "Inconnu", false);  // unknown element: ignored
    const TRendu rendu = Rendu();
    EXPECT_THAT(Noms(rendu.Pages[0], "Cache"), ElementsAre());
    EXPECT_THAT(Noms(rendu.Pages[0], "Titre"), ElementsAre());
    // Visibility and parameters stay for the next run.
    projet_.SetVisible("Report1.Page1", "Cache", true);
    EXPECT_THAT(Noms(MiseEnPage(projet_).Pages[0], "Cache"), ElementsAre("Texte masquable"));
    EXPECT_THAT(Noms(MiseEnPage(projet_).Pages[0], "Entete"), ElementsAre("En-tête"));
}

TEST_F(MiseEnPageTest, ABandNamingAParameterPrintsOnlyWhileItIsSet) {
    std::string xml = kLayoutTest;
    // The new text repeats the opening of the tag and adds an attribute to it, so the rest of the
    // band stays as it was. The searched text must exist in the layout: std::string::replace
    // throws when given npos.
    xml.replace(xml.find("<band kind=\"summary\""), std::string("<band kind=\"summary\"").size(),
                "<band kind=\"summary\" param=\"AvecFin\"");
    TReportProject projet = ProjetTest(dossier_, xml, "FIN.xml");
    Lie(projet);
    // The parameter has not been set yet, which hides the band just as an empty value would hide a
    // text.
    EXPECT_THAT(Noms(MiseEnPage(projet).Pages[0], "Fin"), ElementsAre());
    projet.SetParam("AvecFin", "AvecFin");
    EXPECT_THAT(Noms(MiseEnPage(projet).Pages[0], "Fin"), ElementsAre("Fin du rapport"));
}

TEST_F(MiseEnPageTest, RowsFillPagesWithHeaderAndFooterOnEachAndTheTitleOnce) {
    // 232 mm under the title on page 1 (29 rows of 8 mm), 247 mm on the next (30 rows): 60 rows and
    // the summary take three pages.
    maitres_ = Maitres(NomsNumerotes(60));
    // Page 3 is left with 60 - 29 - 30 = 1 row, followed by the summary.
    const TRendu rendu = Rendu();
    ASSERT_EQ(rendu.Pages.size(), 3u);
    std::vector<std::string> lignes;
    for (int i = 0; i < 3; ++i) {
        const TPageRendu& page = rendu.Pages[i];
        EXPECT_THAT(Noms(page, "Entete"), ElementsAre("En-tête"));
        EXPECT_THAT(Noms(page, "NumPage"), ElementsAre("Page N° " + std::to_string(i + 1)));
        EXPECT_EQ(Noms(page, "Titre").size(), i == 0 ? 1u : 0u);
        // The 29 rows of page 1 end at 450 + 29 * 80 = 2770, exactly the footer's top. The small
        // tolerance keeps rounding in the sums of doubles from failing the test.
        for (const TElementRendu& element : page.Elements)
            if (element.Nom == "Nom" || element.Nom == "Fin")
                EXPECT_LE(element.Rect.bottom(), kFinCorps + 1e-6) << element.Chaine.toStdString();
        const auto noms = Noms(page, "Nom");
        lignes.insert(lignes.end(), noms.begin(), noms.end());
    }
    EXPECT_EQ(Noms(rendu.Pages[0], "Nom").size(), 29u);
    EXPECT_EQ(Noms(rendu.Pages[1], "Nom").size(), 30u);
    EXPECT_THAT(Noms(rendu.Pages[2], "Fin"), ElementsAre("Fin du rapport"));
    // The rows of the three pages put end to end must equal the input, so none is lost, repeated
    // or moved at a page break.
    EXPECT_EQ(lignes, NomsNumerotes(60));
}

TEST_F(MiseEnPageTest, ABandThatDoesNotFitMovesWholeToTheNextPage) {
    // 28 rows leave 8 mm on page 1: the summary's 10 mm go to page 2.
    maitres_ = Maitres(NomsNumerotes(28));
    // The rows end at 450 + 28 * 80 = 2690, which leaves 80 units for a band of 100.
    const TRendu rendu = Rendu();
    ASSERT_EQ(rendu.Pages.size(), 2u);
    EXPECT_THAT(Noms(rendu.Pages[0], "Fin"), ElementsAre());
    EXPECT_THAT(Noms(rendu.Pages[1], "Fin"), ElementsAre("Fin du rapport"));
}

TEST_F(MiseEnPageTest, LandscapeAndPortraitTurnThePageAndKeepPositions) {
    struct Cas {
        int orientation;
        const char* layout;
        QSizeF page;
    };
    // Orientation 0 keeps what the layout says, 1 turns a portrait layout to landscape and 2 turns
    // a landscape layout to portrait.
    const Cas cas[] = {{0, "portrait", {2100, 2970}}, {1, "portrait", {2970, 2100}},
                       {0, "landscape", {2970, 2100}}, {2, "landscape", {2100, 2970}}};
    for (const Cas& c : cas) {
        std::string xml = kLayoutTest;
        // 8 is the length of "portrait", the word being replaced; its first occurrence in the
        // layout is the one that counts.
        xml.replace(xml.find("portrait"), 8, c.layout);
        TReportProject projet = ProjetTest(dossier_, xml, std::string(c.layout) + ".xml");
        Lie(projet);
        projet.SetOrientation(c.orientation);
        const TRendu rendu = MiseEnPage(projet);
        EXPECT_EQ(rendu.Page, c.page) << c.orientation << c.layout;
        // The first element stays 10 mm from the left and 20 mm from the top in all four cases:
        // turning the page changes its size but neither scales nor moves the elements.
        EXPECT_EQ(rendu.Pages[0].Elements.front().Rect.topLeft(), QPointF(100, 200)) << c.orientation << c.layout;
    }
}

// With 10 mm margins and neither header nor footer the body is 277 mm high, less than the 400 mm
// of the master band. Such a band can fit on no page, so it must be printed once, cut at the
// bottom, rather than be pushed to a new page for ever.
TEST_F(MiseEnPageTest, ABandTallerThanThePageBodyPrintsOnceCut) {
    const TempFolder dossier;
    TReportProject projet = ProjetTest(dossier, R"(<project code="HAUT"><report name="Report1">
      <page name="P" margins="10 10 10 10">
        <band kind="title" height="5"><text name="Avant" w="50" h="5">Avant</text></band>
        <band kind="master" height="400" connection="Maitres">
          <field name="Haut" x="0" y="0" w="50" h="5" field="Nom"/>
          <field name="Coupe" x="0" y="270" w="50" h="10" field="Nom"/>
          <field name="Dehors" x="0" y="300" w="50" h="5" field="Nom"/>
        </band>
        <band kind="summary" height="5"><text name="Apres" w="50" h="5">Après</text></band>
      </page></report></project>)");
    // The project is given the address of the connection, so the rows assigned on the next line
    // are the ones printed.
    projet.Connecte("Maitres", &maitres_);
    maitres_ = Maitres({"X", "Y"});
    const TRendu rendu = MiseEnPage(projet);
    // The title stays alone on page 1 because the tall band starts on a fresh page. X and Y then
    // fill one page each, and the summary needs a fourth.
    ASSERT_EQ(rendu.Pages.size(), 4u);
    EXPECT_THAT(rendu.Textes(0), ElementsAre("Avant"));
    // Two texts per row, from "Haut" and "Coupe". "Dehors" starts at 300 mm, below the end of the
    // body, and is left out.
    EXPECT_THAT(rendu.Textes(1), ElementsAre("X", "X"));
    EXPECT_THAT(rendu.Textes(2), ElementsAre("Y", "Y"));
    EXPECT_THAT(rendu.Textes(3), ElementsAre("Après"));
    const TElementRendu& coupe = rendu.Pages[1].Elements[1];
    EXPECT_EQ(coupe.Nom, "Coupe");
    // "Coupe" would run from 2800 to 2900; it is cut at 2870, where the bottom margin begins.
    EXPECT_DOUBLE_EQ(coupe.Rect.top(), 100 + 2700);
    EXPECT_DOUBLE_EQ(coupe.Rect.bottom(), 2870);
}

TEST_F(MiseEnPageTest, AMemoGrowsItsBand) {
    const TempFolder dossier;
    TReportProject projet = ProjetTest(dossier, R"(<project code="MEMO"><report name="Report1"><page name="P">
        <band kind="title" height="10"><memo name="Memo" w="40" h="5" param="Long"/></band>
        <band kind="summary" height="5"><text name="Apres" w="50" h="5">Après</text></band>
      </page></report></project>)");
    std::string texte;
    // Forty words are far too long for one line of 40 mm, so the memo has to wrap and grow.
    for (int i = 0; i < 40; ++i)
        texte += "mot" + std::to_string(i) + " ";
    projet.SetParam("Long", texte);
    const TRendu rendu = MiseEnPage(projet);
    ASSERT_EQ(rendu.Pages.size(), 1u);
    const TElementRendu& memo = rendu.Pages[0].Elements[0];
    const TElementRendu& apres = rendu.Pages[0].Elements[1];
    // The band is declared 10 mm high, 100 units. A memo higher than that has outgrown not just
    // its own 5 mm but the band too.
    EXPECT_GT(memo.Rect.height(), 100);
    EXPECT_TRUE(memo.Alignement & Qt::TextWordWrap);
    // The summary starts where the memo ends, which shows that the band took the memo's new
    // height.
    EXPECT_DOUBLE_EQ(apres.Rect.top(), memo.Rect.bottom());
}

TEST_F(MiseEnPageTest, LayoutFaultsNameTheFileTheLineAndTheName) {
    struct Cas {
        const char* remplace;
        const char* par;
        const char* attendu;
    };
    // Each case swaps one piece of the layout for a faulty one without adding a line break, so the
    // line numbers expected are those of the unchanged layout.
    const Cas cas[] = {
        {R"(field="Texte")", R"(field="Inconnu")", R"(TEST.xml:16: champ inconnu "Inconnu")"},
        {R"(connection="Details")", R"(connection="Absente")", R"(TEST.xml:15: connexion non liée "Absente")"},
        {R"(<text name="Fin" x="0" y="0" w="100" h="10">Fin du rapport</text>)", R"(<field name="Fin" field="Nom"/>)",
         R"(TEST.xml:20: champ sans connexion "Nom")"},
    };
    for (const Cas& c : cas) {
        std::string xml = kLayoutTest;
        xml.replace(xml.find(c.remplace), std::string(c.remplace).size(), c.par);
        TReportProject projet = ProjetTest(dossier_, xml);
        Lie(projet);
        try {
            MiseEnPage(projet);
            // Reached only when the layout was accepted although it should have raised.
            ADD_FAILURE() << c.attendu;
        } catch (const EReportError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.attendu));
        }
    }
    // The faults are found before any detail row is asked for: the detail connection was not
    // opened in any of the three cases.
    EXPECT_EQ(details_.Ouvertures, 0);
}

TEST_F(MiseEnPageTest, MalformedOrMissingLayoutsRaise) {
    // In order: an unknown kind of band, a master without a connection, a detail without a master,
    // a param element inside a band, a negative height, XML that breaks off, and a wrong root
    // element.
    const char* const fautes[] = {
        "<project><report name=\"Report1\"><page name=\"P\"><band kind=\"middle\"/></page></report></project>",
        "<project><report name=\"Report1\"><page name=\"P\"><band kind=\"master\"/></page></report></project>",
        "<project><report name=\"Report1\"><page name=\"P\"><band kind=\"detail\" connection=\"D\"/></page></report></project>",
        "<project><report name=\"Report1\"><page name=\"P\"><band kind=\"title\"><param/></band></page></report></project>",
        "<project><report name=\"Report1\"><page name=\"P\"><band kind=\"title\" height=\"-3\"/></page></report></project>",
        "<project><report",
        "<autre/>",
    };
    for (const char* xml : fautes) {
        // Creating the project lies outside the check, so the fault has to come out of the
        // pagination run.
        TReportProject projet = ProjetTest(dossier_, xml, "faute.xml");
        EXPECT_THROW(MiseEnPage(projet), EReportError) << xml;
    }
    TReportProject absent("ABSENT");
    try {
        // The project is built without complaint for an unknown code; asking for the layout is
        // what raises, with the Qt resource path in the message.
        absent.Layout();
        ADD_FAILURE();
    } catch (const EReportError& e) {
        EXPECT_THAT(e.what(), HasSubstr(":/Editions/ABSENT.xml"));
    }
    // A report name the layout does not contain is noticed by the next run.
    projet_.SelectionneRapport("Report9");
    EXPECT_THROW(Rendu(), EReportError);
}

// A connection that fails on its second row.
class TConnexionEnPanne : public TConnexionLignes {
public:
    TConnexionEnPanne() : TConnexionLignes(Maitres({"A", "B"})) {}
    std::string DisplayText(const std::string& field) const override {
        // Rows count from 0, so A can be read and B raises. The run is then stopped in the middle,
        // with the connections in use.
        if (Courante() == 1)
            throw std::runtime_error("panne");
        return TConnexionLignes::DisplayText(field);
    }
    void Restore() override { ++Restaurations; }
    int Restaurations = 0;
};

TEST_F(MiseEnPageTest, ConnectionsAreRestoredAfterARunThatRaised) {
    TConnexionEnPanne panne;
    projet_.Connecte("Maitres", &panne);
    EXPECT_THROW(Rendu(), std::runtime_error);
    // Both the master that failed and the detail connection, which did not, are restored once.
    EXPECT_EQ(panne.Restaurations, 1);
    EXPECT_EQ(details_.Restaurations, 1);
    // Connecting the same name again replaces the failing connection, so the next run succeeds. It
    // adds one restoration of the details, however many masters it went through.
    projet_.Connecte("Maitres", &maitres_);
    Rendu();
    EXPECT_EQ(details_.Restaurations, 2);
}

TEST_F(MiseEnPageTest, PicturesComeFromTheProjectOrTheirField) {
    const TempFolder dossier;
    QImage defaut(4, 4, QImage::Format_RGB32);
    defaut.fill(Qt::red);
    const std::string chemin = dossier.File("defaut.png");
    // The picture has to be on disk before the run, as the layout names it by path.
    ASSERT_TRUE(defaut.save(QString::fromStdString(chemin)));
    TReportProject projet = ProjetTest(dossier, R"(<project code="IMG"><report name="Report1"><page name="P">
        <band kind="title" height="20"><bitmap name="BitMapL" w="20" h="20" src=")" + chemin + R"("/></band>
        <band kind="master" height="10" connection="Images"><imagefield name="Photo" w="10" h="10" field="Photo"/></band>
      </page></report></project>)");
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The field carries the encoded bytes of a picture. Its size of 2 by 3 tells it apart from
        // the 4 by 4 default.
        QImage(2, 3, QImage::Format_RGB32).save(&buffer, "PNG");
    }
    TConnexionLignes images = TConnexionLignes::Textes({"Photo"}, {{png.toStdString()}, {""}});
    projet.Connecte("Images", &images);
    TRendu rendu = MiseEnPage(projet);
    // Two elements are the title's bitmap and the first row's photo.
    ASSERT_EQ(rendu.Pages[0].Elements.size(), 2u);  // the empty picture prints nothing
    EXPECT_EQ(rendu.Pages[0].Elements[0].Image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(rendu.Pages[0].Elements[1].Image.size(), QSize(2, 3));
    QImage logo(8, 8, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    // A bitmap set on the project takes the place of the layout's src at the next run. The page is
    // named "P" alone here, whereas SetVisible takes the report's name in front.
    projet.SetBitmap("P", "BitMapL", logo);
    rendu = MiseEnPage(projet);
    EXPECT_EQ(rendu.Pages[0].Elements[0].Image.pixelColor(0, 0), QColor(Qt::blue));
}

TEST(MiseEnPageDate, ADateItemPrintsTheDayOfPrintingAfterItsParameter) {
    const TempFolder dossier;
    TReportProject projet = ProjetTest(dossier, R"(<project code="DATE"><report name="Report1"><page name="P">
        <band kind="pagefooter" height="10"><date name="Jour" w="40" h="5" param="Date"/></band>
      </page></report></project>)");
    TZemFormatSettings reglages;
    // In these settings "mm" after the day is the month; Qt's own format below needs "MM" for it,
    // since its "mm" means minutes.
    reglages.ShortDateFormat = "dd/mm/yyyy";
    // The guard must stay alive while the runs below format their dates.
    const FormatSettingsGuard installes(reglages);
    const QString aujourdhui = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    projet.SetParam("Date", "Date");
    EXPECT_EQ(MiseEnPage(projet).Pages[0].Elements.at(0).Chaine, "Date " + aujourdhui);
    projet.SetParam("Date", "");
    // With an empty parameter the date still prints, without a leading space, whereas a text
    // element with an empty parameter prints nothing.
    EXPECT_EQ(MiseEnPage(projet).Pages[0].Elements.at(0).Chaine, aujourdhui);
}

}  // namespace
}  // namespace karvelon::testing
