// The connection through the report layer onto a PDF: master rows from a form's list, each with the
// details of its own element, and the list's current element back after the run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "display/core/zemListHandle.h"
#include "display/testing/GuiTest.h"
#include "forms/report/rvBoldCon.h"
#include "model/framework/testing/ToyModel.h"
#include "platform/testing/TempFolder.h"
#include "shell/report/testing/PdfOutils.h"
#include "shell/report/uMiseEnPage.h"
#include "shell/report/uPeintRendu.h"
#include "shell/report/uReportProject.h"

namespace karvelon::test_ConnexionPdfTest {
namespace {

using toy::TAmende;
using toy::TDossier;
using toy::TPersonne;

// The bands find their data by the names given to Connecte, and each field attribute must equal
// the FieldName of a connection's field. The detail band sits inside the master band, so it is
// walked once for each master row.
const char* const kLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<project code="TEST">
  <report name="Report1" orientation="portrait">
    <page name="Report1.Page1" size="A4" margins="10 10 10 10">
      <band kind="master" height="8" connection="Personnes">
        <field name="Nom" x="0" y="0" w="60" h="8" field="Nom"/>
        <field name="Solde" x="60" y="0" w="40" h="8" field="Solde"/>
        <field name="Actif" x="100" y="0" w="40" h="8" field="Actif"/>
        <band kind="detail" height="6" connection="Amendes">
          <field name="Code" x="10" y="0" w="60" h="6" field="Code"/>
        </band>
      </band>
      <band kind="summary" height="10">
        <text name="Fin" x="0" y="0" w="100" h="10">Fin du rapport</text>
      </band>
    </page>
  </report>
</project>
)";

// The master's connection read by a field of the title too, before the band walks it to its end.
const char* const kLayoutLu = R"(<?xml version="1.0" encoding="UTF-8"?>
<project code="LU">
  <report name="Report1" orientation="portrait">
    <page name="Report1.Page1" size="A4" margins="10 10 10 10">
      <band kind="title" height="8">
        <field name="Courant" x="0" y="0" w="60" h="8" connection="Personnes" field="Nom"/>
      </band>
      <band kind="master" height="8" connection="Personnes">
        <field name="Nom" x="0" y="0" w="60" h="8" field="Nom"/>
      </band>
    </page>
  </report>
</project>
)";

// The order of the members matters. The list comes before the connection and the detail list that
// refer to it, and the folder before the project, whose initialiser writes the layout into it.
// Destruction runs the other way, so each connection goes before its list.
class ConnexionPdfTest : public testing::GuiTest {
protected:
    // The detail list hangs on the handle of the master list's current element. When the master
    // moves to another person, the next refresh of the detail list computes that person's own
    // rows.
    ConnexionPdfTest()
        : space(toy::ToyModel()),
          amendes(&liste.CurrentHandle(), [](TModelObject& p) {
              return static_cast<TPersonne&>(p).GetrAmende().Objects();
          }) {
        space.Activate();
        dossier = &space.Create<TDossier>();
        racine.SetValue(dossier);
        liste.SetRoot(&racine, "rPersonne");
        maitre.SetExternalBoldHandle(&liste);
        // No field name is given, so it is derived from the expression: "nom" becomes "Nom", which
        // is the name the layout asks for.
        maitre.BoldFieldDefs().Add("nom");
        maitre.BoldFieldDefs().Add("solde", bftCurrency).CurrencyFieldProperties.FormatString = "0.00 EUR";
        TrvBoldField& actif = maitre.BoldFieldDefs().Add("actif", bftBoolean);
        actif.BooleanFieldProperties.TrueText = "actif";
        actif.BooleanFieldProperties.FalseText = "inactif";
        detail.SetListe(&amendes);
        TrvBoldField& code = detail.BoldFieldDefs().Add();
        // The name is set before the computation, because a field that already has one keeps it.
        // Otherwise it would be derived from the expression text and the layout's "Code" would
        // find nothing.
        code.SetFieldName("Code");
        // With a function present the expression is only a label and is not evaluated. The cast
        // needs no null check here, since a field of a list connection is evaluated only when
        // there is a current element.
        code.SetCalcul("'Amende ' + code", [](TModelObject* e, const TAbstractRvBoldConnection&) -> TValeurCalculee {
            return "Amende " + std::to_string(static_cast<TAmende*>(e)->GetCode());
        });
        projet.Connecte("Personnes", &maitre);
        projet.Connecte("Amendes", &detail);
    }

    // Adds one person with one detail row for each code; an empty vector gives a master without
    // details.
    void Ajoute(const char* nom, double solde, bool actif, std::vector<int> codes) {
        TPersonne& p = dossier->GetrPersonne().AddNew();
        p.SetNom(nom);
        p.SetSolde(TCurrency::FromFloat(solde));
        p.SetActif(actif);
        for (int code : codes)
            p.GetrAmende().AddNew().SetCode(code);
    }

    // Each call lays the report out afresh, walking the connections again, and reads the text back
    // from the written file.
    std::string Texte() {
        const std::string pdf = dossier_.Path() + "r.pdf";
        EcritRenduPdf(MiseEnPage(projet), pdf, "Test");
        return testing::PdfTexte(pdf);
    }

    TModelSpace space;
    TDossier* dossier = nullptr;
    TModelReferenceHandle racine;
    TModelListHandle liste;
    TRvBoldConnection maitre;
    TListeRapport amendes;
    TRvBoldConnection detail;
    testing::TempFolder dossier_;
    TReportProject projet{"TEST", dossier_.WriteFile("TEST.xml", kLayout)};
};

TEST_F(ConnexionPdfTest, EachMasterPrintsItsOwnDetails) {
    Ajoute("Martin", 12.5, true, {101, 102});
    Ajoute("Durand", 0, false, {});
    Ajoute("Petit", 3, true, {303});
    // The current element is put on the last row, so a run that left the list where its walk ended
    // or started could be told from one that restored it only by the saved element; the check
    // comes at the end.
    liste.SetCurrentIndex(2);
    const std::string texte = Texte();
    const auto position = [&](const std::string& s) { return texte.find(s); };
    // The amount shows the format at work: 12.5 under "0.00 EUR" gives two decimals and the comma
    // of the format settings.
    for (const char* s : {"Martin", "12,50 EUR", "actif", "Amende 101", "Amende 102", "Durand", "inactif", "Petit",
                          "Amende 303", "Fin du rapport"})
        EXPECT_NE(position(s), std::string::npos) << s << "\n" << texte;
    // The positions prove the nesting: both details of the first person come before the second
    // person, who has none, and 303 comes after its own master.
    EXPECT_LT(position("Amende 102"), position("Durand"));
    EXPECT_LT(position("Durand"), position("Petit"));
    EXPECT_LT(position("Petit"), position("Amende 303"));
    EXPECT_EQ(liste.CurrentIndex(), 2);
}

TEST_F(ConnexionPdfTest, AnEmptyListPrintsNoRowAndNoDetail) {
    // No person was added, so the master has no row and its nested band is not reached, while the
    // summary band still prints.
    const std::string texte = Texte();
    EXPECT_NE(texte.find("Fin du rapport"), std::string::npos);
    EXPECT_EQ(texte.find("EUR"), std::string::npos);
    EXPECT_EQ(texte.find("Amende"), std::string::npos);
}

// A report is laid out twice, for the preview and then for the file: a field of a connection that
// a master band walks reads the same row in both, the one the connection was placed on, or the
// list's current one when nothing placed it.
TEST_F(ConnexionPdfTest, AFieldOfAWalkedConnectionReadsTheSameRowInEveryRun) {
    Ajoute("Martin", 0, true, {});
    Ajoute("Durand", 0, true, {});
    Ajoute("Petit", 0, true, {});
    // A second project over the same connection, so the state that one run leaves in it is what
    // the next run meets.
    TReportProject lu{"LU", dossier_.WriteFile("LU.xml", kLayoutLu)};
    lu.Connecte("Personnes", &maitre);
    // Lays the report out and gathers the texts of the title's field by its element name. A list
    // is returned so that a field printed twice or not at all fails the check as well.
    const auto courant = [&] {
        std::vector<std::string> textes;
        const TRendu rendu = MiseEnPage(lu);
        for (const TElementRendu& element : rendu.Pages.at(0).Elements)
            if (element.Nom == "Courant")
                textes.push_back(element.Chaine.toStdString());
        return textes;
    };
    // Nothing has opened the connection yet, so the title's field takes the row of the list's
    // current element, index 2, which is "Petit".
    liste.SetCurrentIndex(2);
    for (int run = 0; run < 2; ++run)
        EXPECT_THAT(courant(), ::testing::ElementsAre("Petit")) << run;
    // Placed on the second row as the driver form places the drivers connection.
    liste.SetCurrentIndex(1);
    // Open remembers the element at index 1, First goes to row 0 and Next to row 1, so the placed
    // row and the remembered element are both "Durand". The first run reads the placed row, a
    // later one the restored current element.
    maitre.Open();
    maitre.First();
    maitre.Next();
    for (int run = 0; run < 2; ++run) {
        EXPECT_THAT(courant(), ::testing::ElementsAre("Durand")) << run;
        EXPECT_EQ(liste.CurrentIndex(), 1);
    }
}

}  // namespace
}  // namespace karvelon::test_ConnexionPdfTest
