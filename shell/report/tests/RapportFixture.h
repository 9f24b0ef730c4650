/*
 * Test support that writes a small report layout into a temporary folder, opens it as a project
 * and feeds it from rows held in memory. RapportTest binds the two connections the layout names:
 * master rows built from a list of names, and detail rows looked up by the master's current name
 * whenever the detail connection opens. A test works on the ready project, or binds the same
 * connections to another one through Lie. Counters on the detail connection tell how often a run
 * opened and restored it.
 */
#pragma once
// A small layout with every kind of band, master and detail connections over rows of texts.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/testing/TempFolder.h"
#include "shell/report/uMiseEnPage.h"
#include "shell/report/uReportConnection.h"
#include "shell/report/uReportProject.h"

namespace karvelon::testing {

// With 10 mm margins on A4, in units of 0.1 mm, the body runs from 300, below the header, to 2770,
// above the footer. The title ends at 450, so 29 master rows of 80 without details fill page one
// exactly and the 30th starts page two.
inline const char* const kLayoutTest = R"(<?xml version="1.0" encoding="UTF-8"?>
<project code="TEST">
  <report name="Report1" orientation="portrait">
    <page name="Report1.Page1" size="A4" margins="10 10 10 10">
      <band kind="pageheader" height="20">
        <param name="Entete" x="0" y="0" w="190" h="8" param="Entete" bold="true"/>
        <text name="Cache" x="0" y="10" w="50" h="5">Texte masquable</text>
        <line x="0" y="19" w="190" h="0"/>
      </band>
      <band kind="title" height="15">
        <param name="Titre" x="0" y="0" w="190" h="10" param="Titre" size="14"/>
      </band>
      <band kind="master" height="8" connection="Maitres">
        <field name="Nom" x="0" y="0" w="100" h="8" field="Nom"/>
        <band kind="detail" height="6" connection="Details">
          <field name="Detail" x="10" y="0" w="100" h="6" field="Texte"/>
        </band>
      </band>
      <band kind="summary" height="10">
        <text name="Fin" x="0" y="0" w="100" h="10">Fin du rapport</text>
      </band>
      <band kind="pagefooter" height="10">
        <pagenumber name="NumPage" x="150" y="0" w="40" h="8" param="Page" align="right"/>
      </band>
    </page>
  </report>
</project>
)";

// The details of the master's current row, found again at each opening.
class TDetailsDuMaitre : public TConnexionLignes {
public:
    TDetailsDuMaitre(const IReportConnection& maitre, std::map<std::string, std::vector<std::string>> details)
        : TConnexionLignes(TConnexionLignes::Textes({"Texte"})), maitre_(maitre), details_(std::move(details)) {}

    void Open() override {
        // Only the base part is replaced, so the map, the master reference and both counters
        // survive a reopening. Without this reset the previous master's rows would stay in front
        // of the new ones.
        static_cast<TConnexionLignes&>(*this) = TConnexionLignes::Textes({"Texte"});
        // The master must already stand on a row. A name absent from the map gets an empty entry
        // through operator[], so that master has no detail rows.
        for (const std::string& texte : details_[maitre_.DisplayText("Nom")])
            AjouteLigne({texte});
        TConnexionLignes::Open();
        ++Ouvertures;
    }
    void Restore() override {
        TConnexionLignes::Restore();
        ++Restaurations;
    }

    int Ouvertures = 0;
    int Restaurations = 0;

private:
    const IReportConnection& maitre_;
    std::map<std::string, std::vector<std::string>> details_;
};

// Master rows named by their first field, "Nom".
inline TConnexionLignes Maitres(const std::vector<std::string>& noms) {
    std::vector<TConnexionLignes::TLigne> lignes;
    for (const std::string& nom : noms)
        lignes.push_back({nom});
    return TConnexionLignes::Textes({"Nom"}, std::move(lignes));
}

inline std::vector<std::string> NomsNumerotes(int nombre) {
    std::vector<std::string> noms;
    for (int i = 1; i <= nombre; ++i)
        noms.push_back("Ligne " + std::to_string(i));
    return noms;
}

// The project over a layout text written into the folder.
inline TReportProject ProjetTest(const TempFolder& dossier, const std::string& xml = kLayoutTest,
                                 const std::string& nom = "TEST.xml") {
    return TReportProject("TEST", dossier.WriteFile(nom, xml));
}

// The test layout's project with both connections bound and its header texts set.
class RapportTest : public ::testing::Test {
protected:
    RapportTest(std::vector<std::string> maitres, std::map<std::string, std::vector<std::string>> details,
                const std::string& entete, const std::string& titre)
        : maitres_(Maitres(maitres)), details_(maitres_, std::move(details)) {
        Lie(projet_);
        projet_.SetParam("Entete", entete);
        projet_.SetParam("Titre", titre);
        // The layout puts this before the number, as in "Page N° 1".
        projet_.SetParam("Page", "Page N°");
    }
    void Lie(TReportProject& projet) {
        projet.Connecte("Maitres", &maitres_);
        projet.Connecte("Details", &details_);
    }

    // Declaration order matters: the folder must exist before the project's file is written into
    // it, and maitres_ before details_, which keeps a reference to it.
    TempFolder dossier_;
    TReportProject projet_ = ProjetTest(dossier_);
    TConnexionLignes maitres_;
    TDetailsDuMaitre details_;
};

}  // namespace karvelon::testing
