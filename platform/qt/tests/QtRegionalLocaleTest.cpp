/*
 * Checks the choice between French and the system's locale, first as a plain function of its two
 * arguments, then through Qt's default as a date widget picks it up. The second test changes
 * LC_TIME and Qt's default for the whole process, so it puts both back.
 */
#include "platform/qt/QtRegionalLocale.h"

#include <clocale>
#include <string>

#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QDateEdit>
#include <gtest/gtest.h>

#include "platform/SystemLocale.h"

namespace karvelon::platform {
namespace {

// Without regional settings the programs' French, else the system's whatever it is.
TEST(QtRegionalLocale, FrenchWithoutRegionalSettingsElseTheSystems) {
    struct Case {
        const char* nom;
        QLocale systeme;
        const char* attendu;
    };
    const QLocale anglais(QLocale::English, QLocale::UnitedStates);
    const QLocale allemand(QLocale::German, QLocale::Germany);
    for (const Case& c : {Case{"C", QLocale::c(), "fr_FR"}, Case{"POSIX", QLocale::c(), "fr_FR"},
                          Case{"C.UTF-8", QLocale::c(), "fr_FR"}, Case{"", QLocale::c(), "fr_FR"},
                          Case{"en_US.UTF-8", anglais, "en_US"}, Case{"de_DE.UTF-8", allemand, "de_DE"}})
        EXPECT_EQ(RegionalLocale(c.nom, c.systeme).name().toStdString(), c.attendu) << c.nom;
}

// A date picker made after the installation, on a machine in the C locale.
TEST(QtRegionalLocale, ADatePickerOfACMachineReadsDayFirstWithFrenchNames) {
    const QLocale avant;
    // Copied into a string because a later setlocale call may overwrite the text it returned.
    const std::string temps = TimeLocaleName();
    std::setlocale(LC_TIME, "C");
    InstallRegionalLocale();
    // Can be restored already: Qt's default was chosen in the line above.
    std::setlocale(LC_TIME, temps.c_str());
    // Day 18 can't be a month, so the text shows the order beyond doubt.
    QDateEdit date(QDate(2026, 12, 18));
    date.setCalendarPopup(true);
    const QString texte = date.text();
    const QString mois = date.calendarWidget()->locale().standaloneMonthName(12);
    QLocale::setDefault(avant);
    EXPECT_EQ(texte.toStdString(), "18/12/2026");
    EXPECT_EQ(mois.toStdString(), "décembre");
}

}  // namespace
}  // namespace karvelon::platform
