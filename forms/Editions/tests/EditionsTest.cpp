// The layouts compiled in: each reads and names the elements its report sets.
#include <QtCore/QDir>

#include <gtest/gtest.h>

#include "forms/Editions/uEditions.h"
#include "shell/report/uReportProject.h"

namespace karvelon {
namespace {

TEST(Editions, EveryLayoutReadsAndCarriesItsCode) {
    EnregistreEditions();
    const QStringList fichiers = QDir(":/Editions").entryList({"*.xml"});
    ASSERT_FALSE(fichiers.isEmpty());
    for (const QString& fichier : fichiers) {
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

}  // namespace
}  // namespace karvelon
