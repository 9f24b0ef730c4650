// Infringement texts from templates: every tag, the rest dashes, unknown tags, lone ampersands,
// values holding ampersands and the tail kept after a tag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/results/uFormatInfraction.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon {
namespace {

TZemFormatSettings Formats() {
    TZemFormatSettings settings;
    settings.ShortDateFormat = "dd/mm/yyyy";
    settings.LongTimeFormat = "hh:nn:ss";
    return settings;
}

// Driving from 15/03/2021 08:05 to 16/03/2021 14:05 (30 h), rest from 14/03 22:10 to 15/03 06:40.
TInfractionValeurs Infraction() {
    TInfractionValeurs v;
    v.DebutLocal = EncodeDateTime(2021, 3, 15, 8, 5);
    v.FinLocal = EncodeDateTime(2021, 3, 16, 14, 5, 30);
    v.Duree = "4:35";
    v.DebutReposLocal = EncodeDateTime(2021, 3, 14, 22, 10);
    v.FinReposLocal = EncodeDateTime(2021, 3, 15, 6, 40);
    v.NombreConduite = 3;
    v.Commentaire = "Ferry";
    v.Gravite = "TGI";
    return v;
}

struct Cas {
    const char* nom;
    std::string modele;
    std::string attendu;
};

TEST(FormatInfraction, FillsEveryTag) {
    const FormatSettingsGuard guard(Formats());
    const std::vector<Cas> cas = {
        {"debut", "Le &DDEBUT& à &HDEBUT&", "Le 15/03/2021 à 08:05"},
        {"lower case", "&ddebut& &hdebut& &Dfin&", "15/03/2021 08:05 16/03/2021"},
        {"fin in the long time format", "&HFIN&", "14:05:30"},
        {"duree as stored", "(&DUREE&)", "(4:35)"},
        {"amplitude not a time of day", "&AMPLI&", "30:01"},
        {"rest", "&DDREP& &HDREP& - &DFREP& &HFREP&", "14/03/2021 22:10 - 15/03/2021 06:40"},
        {"count, comment, gravity", "&NBCOND&;&COMMENT&;&GRAVITE&", "3;Ferry;TGI"},
        {"unknown tag", "a &XYZ& b", "a !BALISE INCONNU! b"},
        {"empty tag", "a && b", "a !BALISE INCONNU! b"},
        {"lone ampersand stays", "x & y", "x & y"},
        {"lone ampersand after a tag", "&DUREE& & reste", "4:35 & reste"},
        {"no tag", "Conduite continue", "Conduite continue"},
        {"empty template", "", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(FormatInfraction(c.modele, Infraction()), c.attendu);
    }
}

TEST(FormatInfraction, DatesWithoutValue) {
    const FormatSettingsGuard guard(Formats());
    TInfractionValeurs v;  // every date 0
    EXPECT_EQ(FormatInfraction("[&DDEBUT&][&HDEBUT&][&AMPLI&]", v), "[ ][00:00][0:00]");
    EXPECT_EQ(FormatInfraction("&DDREP& &HDREP& &DFREP& &HFREP&", v), "---------- --:-- ---------- --:--");

    v.DebutReposLocal = EncodeDateTime(1989, 12, 31, 23, 59);
    v.FinReposLocal = EncodeDate(1990, 1, 1);
    EXPECT_EQ(FormatInfraction("&DDREP& &HDREP& &DFREP& &HFREP&", v), "---------- --:-- 01/01/1990 00:00");
}

TEST(FormatInfraction, AmplitudeBeyondADay) {
    TInfractionValeurs v;
    v.DebutLocal = EncodeDateTime(2021, 3, 15, 8, 0);
    for (const auto& [heures, attendu] : std::vector<std::pair<int, std::string>>{
             {30, "30:00"}, {0, "0:00"}, {9, "9:00"}, {100, "100:00"}}) {
        v.FinLocal = v.DebutLocal + heures / 24.0;
        EXPECT_EQ(FormatInfraction("&AMPLI&", v), attendu) << heures;
    }
}

TEST(FormatInfraction, InsertedValuesAreNotScannedAgain) {
    const FormatSettingsGuard guard(Formats());
    TInfractionValeurs v = Infraction();
    const std::vector<std::pair<std::string, std::string>> commentaires = {
        {"&COMMENT&", "[&COMMENT&] 4:35"},
        {"a & b", "[a & b] 4:35"},
        {"&DUREE&", "[&DUREE&] 4:35"},
        {"&", "[&] 4:35"},
        {"&&&&", "[&&&&] 4:35"},
    };
    for (const auto& [commentaire, attendu] : commentaires) {
        SCOPED_TRACE(commentaire);
        v.Commentaire = commentaire;
        EXPECT_EQ(FormatInfraction("[&COMMENT&] &DUREE&", v), attendu);
    }
    v.Gravite = "&GRAVITE&";
    EXPECT_EQ(FormatInfraction("&GRAVITE&&GRAVITE&", v), "&GRAVITE&&GRAVITE&");
}

TEST(FormatInfraction, KeepsAtMost5000CharactersAfterATag) {
    const TInfractionValeurs v = Infraction();
    const std::string longue(6000, 'x');
    EXPECT_EQ(FormatInfraction("a&DUREE&" + longue, v), "a4:35" + std::string(5000, 'x'));
    EXPECT_EQ(FormatInfraction(longue + "&DUREE&", v), longue + "4:35");

    // Characters, not bytes: a two-byte character is never cut.
    std::string accents;
    for (int i = 0; i < 5001; ++i) accents += "é";
    const std::string texte = FormatInfraction("&DUREE&" + accents, v);
    EXPECT_EQ(texte, "4:35" + accents.substr(0, 10000));
}

}  // namespace
}  // namespace karvelon
