// The layouts compiled in: each reads and names the elements its report sets.
#include <QtCore/QDir>

#include <gtest/gtest.h>

#include "forms/Editions/uEditions.h"
#include "forms/report/uCatalogueRapport.h"
#include "shell/report/uReportProject.h"

namespace karvelon {
namespace {

TEST(Editions, EveryLayoutReadsAndCarriesItsCode) {
    EnregistreEditions();
    const QStringList fichiers = QDir(":/Editions").entryList({"*.xml"});
    // An empty resource folder would let the loop pass without checking one layout.
    ASSERT_FALSE(fichiers.isEmpty());
    for (const QString& fichier : fichiers) {
        // Dropping the four characters of ".xml" leaves the code, which the layout must repeat
        // inside.
        const std::string code = fichier.chopped(4).toStdString();
        TReportProject projet(code);
        EXPECT_EQ(projet.Layout().Code, code) << code;
    }
}

TEST(Editions, TheListReportNamesItsElements) {
    EnregistreEditions();
    TReportProject projet("REF_SWI_EUR");
    for (const char* element : {"BitMapL", "DataText41", "DataText50", "DataText12", "DataText46", "DataText15", "DataText5"})
        EXPECT_TRUE(projet.HasElement("Report1.Page1", element)) << element;
    const TItemLayout* logo = projet.Layout().Element("Report1.Page1", "BitMapL");
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(projet.Bitmap("Report1.Page1", *logo).isNull());
}

// Every main-window connection a layout names, with the fields it reads from it, is in the
// catalogue (the other connections are bound by the forms that run those reports).
void VerifieBande(const std::string& code, const TBandeLayout& bande, const std::string& connexionBande) {
    const std::string connexion = bande.Connexion.empty() ? connexionBande : bande.Connexion;
    for (const TItemLayout& item : bande.Items) {
        // The connection is inherited: the item's own comes first, then the band's, then that of
        // the enclosing band.
        const std::string lue = item.Connexion.empty() ? connexion : item.Connexion;
        if (lue.rfind("RvBold", 0) != 0)
            continue;
        const TConnexionCatalogue* catalogue = TrouveConnexionCatalogue(lue);
        // A failed ASSERT leaves only this call: the rest of the band and its details go
        // unchecked, while the caller goes on with the next band.
        ASSERT_NE(catalogue, nullptr) << code << ":" << item.Ligne << " " << lue;
        if (item.Champ.empty())
            continue;
        // The catalogue entry is turned into the field definitions of a connection, so that the
        // field is looked up by name there.
        TRvBoldConnection champs;
        AjouteChamps(champs, *catalogue);
        EXPECT_NE(champs.BoldFieldDefs().FindField(item.Champ), nullptr) << code << ":" << item.Ligne << " " << item.Champ;
    }
    // The band's own connection is checked apart, since its items may all name another one or
    // there may be none.
    if (bande.Connexion.rfind("RvBold", 0) == 0)
        EXPECT_NE(TrouveConnexionCatalogue(bande.Connexion), nullptr) << code << ":" << bande.Ligne << " " << bande.Connexion;
    // The resolved connection is handed down, not the band's own, which may be empty.
    for (const TBandeLayout& detail : bande.Details)
        VerifieBande(code, detail, connexion);
}

TEST(Editions, EveryConnectionAndFieldOfTheMainWindowThatALayoutNamesIsInTheCatalogue) {
    EnregistreEditions();
    for (const QString& fichier : QDir(":/Editions").entryList({"*.xml"})) {
        const std::string code = fichier.chopped(4).toStdString();
        TReportProject projet(code);
        for (const TRapportLayout& rapport : projet.Layout().Rapports)
            for (const TPageLayout& page : rapport.Pages)
                for (const TBandeLayout& bande : page.Bandes)
                    VerifieBande(code, bande, {});
    }
}

}  // namespace
}  // namespace karvelon
