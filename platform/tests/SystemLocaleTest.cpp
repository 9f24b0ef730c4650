/*
 * Checks which locale names count as neutral and that the reported time locale follows the C
 * library's.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/SystemLocale.h"

namespace karvelon::platform {
namespace {

TEST(SystemLocale, OnlyTheCAndPosixLocalesHaveNoRegionalSettings) {
    const std::pair<const char*, bool> cas[] = {
        {"", true},         {"C", true},           {"POSIX", true},       {"C.UTF-8", true},
        {"C.utf8", true},   {"fr_FR.UTF-8", false}, {"en_US.UTF-8", false}, {"de_DE", false},
        {"ca_ES.UTF-8", false},
    };
    for (const auto& [nom, neutre] : cas) EXPECT_EQ(IsNeutralLocaleName(nom), neutre) << nom;
}

TEST(SystemLocale, TheTimeLocaleNameIsTheCLibrarysCurrentOne) {
    // LC_TIME is process-wide, so the old name is kept and put back for later tests.
    const std::string avant = TimeLocaleName();
    std::setlocale(LC_TIME, "POSIX");
    // A C library may report the POSIX locale under either name.
    EXPECT_TRUE(TimeLocaleName() == "C" || TimeLocaleName() == "POSIX") << TimeLocaleName();
    std::setlocale(LC_TIME, avant.c_str());
    EXPECT_EQ(TimeLocaleName(), avant);
}

}  // namespace
}  // namespace karvelon::platform
