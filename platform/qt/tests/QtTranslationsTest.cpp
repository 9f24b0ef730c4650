/*
 * Checks the mapping from codes to locales, then the button texts of a real message box while
 * languages replace one another. The second test needs a QApplication and Qt's French and German
 * translation files; without the files its ASSERT_TRUE lines end it.
 */
#include "platform/qt/QtTranslations.h"

#include <string>

#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace karvelon::platform {
namespace {

TEST(QtTranslations, LanguageCodesOfTheProgramsAndOfIso) {
    struct Case {
        const char* code;
        const char* locale;
    };
    for (const Case& c : {Case{"FRA", "fr_FR"}, Case{"fra", "fr_FR"}, Case{"BGR", "bg_BG"}, Case{"ENG", "en_US"},
                          Case{"DEU", "de_DE"}, Case{"PTB", "pt_BR"}, Case{"nl", "nl_NL"}, Case{"pt_BR", "pt_BR"},
                          Case{"", "C"}, Case{"XYZ", "C"}, Case{"C", "C"}})
        EXPECT_EQ(QtLocaleOf(c.code).name().toStdString(), c.locale) << c.code;
}

// The texts of a message box's Yes and No buttons.
std::string OuiNon() {
    // A new box each time, so its texts are looked up with the translator installed at that
    // moment.
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    return (box.button(QMessageBox::Yes)->text() + "/" + box.button(QMessageBox::No)->text()).toStdString();
}

TEST(QtTranslations, StandardButtonsFollowTheInstalledLanguage) {
    const auto anglais = OuiNon();
    EXPECT_EQ(anglais, "&Yes/&No");
    ASSERT_TRUE(InstallQtTranslations("FRA"));
    EXPECT_EQ(OuiNon(), "&Oui/&Non");
    ASSERT_TRUE(InstallQtTranslations("DEU"));
    EXPECT_EQ(OuiNon(), "&Ja/&Nein");
    // A language Qt has no texts for: its built-in English ones, not the previous language's.
    EXPECT_FALSE(InstallQtTranslations("XYZ"));
    EXPECT_EQ(OuiNon(), anglais);
    // French goes in again first, since the texts are already English here and the removal would
    // otherwise show nothing.
    ASSERT_TRUE(InstallQtTranslations("fr"));
    RemoveQtTranslations();
    EXPECT_EQ(OuiNon(), anglais);
}

}  // namespace
}  // namespace karvelon::platform
