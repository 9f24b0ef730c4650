// Infringement texts from templates: every tag, the rest dashes, unknown tags, lone ampersands,
// values holding ampersands and the tail kept after a tag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/results/uFormatInfraction.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon {
namespace {

// Checks the text made from a template by comparing whole strings. Small builders start from one
// full infringement or an empty one and change just the values a case is about, and a table then
// pairs each template with its values and expected text. Dates print according to the global
// format settings, so the table test installs these formats first. The length test does without
// them because its one tag, the stored duration, involves no date formatting.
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
    // The 30 seconds matter twice: they show in the long time format as 14:05:30, and they make
    // the amplitude 30 h 00 min 30 s, which is expected as 30:01.
    v.FinLocal = EncodeDateTime(2021, 3, 16, 14, 5, 30);
    v.Duree = "4:35";
    v.DebutReposLocal = EncodeDateTime(2021, 3, 14, 22, 10);
    v.FinReposLocal = EncodeDateTime(2021, 3, 15, 6, 40);
    v.NombreConduite = 3;
    v.Commentaire = "Ferry";
    v.Gravite = "TGI";
    return v;
}

// No date at all (0), as an infringement without rest.
TInfractionValeurs SansDates() { return {}; }

// Each rest date is judged on its own, which needs both to be settable: a start on 31/12/1989
// gives dashes while an end on 01/01/1990 is still printed.
TInfractionValeurs Repos(TDateTime debut, TDateTime fin) {
    TInfractionValeurs v = Infraction();
    v.DebutReposLocal = debut;
    v.FinReposLocal = fin;
    return v;
}

// Dates count days, so hours are added as a fraction of 24; 100 h is a little over four days and
// must still read 100:00. With 0 hours both dates are real and equal, unlike the case without
// dates.
TInfractionValeurs Amplitude(int heures) {
    TInfractionValeurs v;
    v.DebutLocal = EncodeDateTime(2021, 3, 15, 8, 0);
    v.FinLocal = v.DebutLocal + heures / 24.0;
    return v;
}

// The order of the two dates is not checked, which lets a case put the end half an hour before the
// start and expect -0:30.
TInfractionValeurs Bornes(TDateTime debut, TDateTime fin) {
    TInfractionValeurs v;
    v.DebutLocal = debut;
    v.FinLocal = fin;
    return v;
}

// The duration stays at 4:35, so a &DUREE& placed after the comment shows that the scan resumed
// right behind the inserted text, whatever ampersands it holds.
TInfractionValeurs Commentaire(const std::string& commentaire) {
    TInfractionValeurs v = Infraction();
    v.Commentaire = commentaire;
    return v;
}

// Used with two adjacent gravity tags: the first inserted value looks like a tag itself, and the
// second tag must still be found after it.
TInfractionValeurs Gravite(const std::string& gravite) {
    TInfractionValeurs v = Infraction();
    v.Gravite = gravite;
    return v;
}

struct Cas {
    const char* nom;
    std::string modele;
    TInfractionValeurs valeurs;
    std::string attendu;
};

TEST(FormatInfraction, Templates) {
    // The guard is a named local so that the formats stay in force until the last case has run.
    const FormatSettingsGuard guard(Formats());
    const std::vector<Cas> cas = {
        // every tag
        {"debut", "Le &DDEBUT& à &HDEBUT&", Infraction(), "Le 15/03/2021 à 08:05"},
        {"lower case", "&ddebut& &hdebut& &Dfin&", Infraction(), "15/03/2021 08:05 16/03/2021"},
        {"fin in the long time format", "&HFIN&", Infraction(), "14:05:30"},
        {"duree as stored", "(&DUREE&)", Infraction(), "(4:35)"},
        {"amplitude not a time of day", "&AMPLI&", Infraction(), "30:01"},
        {"rest", "&DDREP& &HDREP& - &DFREP& &HFREP&", Infraction(), "14/03/2021 22:10 - 15/03/2021 06:40"},
        {"count, comment, gravity", "&NBCOND&;&COMMENT&;&GRAVITE&", Infraction(), "3;Ferry;TGI"},
        // unknown tags, lone ampersands
        {"unknown tag", "a &XYZ& b", Infraction(), "a !BALISE INCONNU! b"},
        {"empty tag", "a && b", Infraction(), "a !BALISE INCONNU! b"},
        {"lone ampersand stays", "x & y", Infraction(), "x & y"},
        {"lone ampersand after a tag", "&DUREE& & reste", Infraction(), "4:35 & reste"},
        {"no tag", "Conduite continue", Infraction(), "Conduite continue"},
        {"empty template", "", Infraction(), ""},
        // dates of 0: a space, midnight, the rest dashes
        {"no dates", "[&DDEBUT&][&HDEBUT&][&AMPLI&]", SansDates(), "[ ][00:00][0:00]"},
        {"no rest", "&DDREP& &HDREP& &DFREP& &HFREP&", SansDates(), "---------- --:-- ---------- --:--"},
        {"rest before 1990", "&DDREP& &HDREP& &DFREP& &HFREP&",
         Repos(EncodeDateTime(1989, 12, 31, 23, 59), EncodeDate(1990, 1, 1)),
         "---------- --:-- 01/01/1990 00:00"},
        // amplitudes beyond a day
        {"amplitude 30 h", "&AMPLI&", Amplitude(30), "30:00"},
        {"amplitude 0", "&AMPLI&", Amplitude(0), "0:00"},
        {"amplitude 9 h", "&AMPLI&", Amplitude(9), "9:00"},
        {"amplitude 100 h", "&AMPLI&", Amplitude(100), "100:00"},
        {"negative amplitude keeps its sign", "&AMPLI&", Bornes(EncodeDateTime(2021, 3, 15, 8, 30),
                                                                EncodeDateTime(2021, 3, 15, 8, 0)), "-0:30"},
        // a time of day stays inside its day
        {"start a quarter minute before midnight", "&DDEBUT& &HDEBUT&",
         Bornes(EncodeDateTime(2021, 3, 15, 23, 59, 45), EncodeDateTime(2021, 3, 16, 1, 0)), "15/03/2021 23:59"},
        // inserted values are not scanned again
        {"comment holding its own tag", "[&COMMENT&] &DUREE&", Commentaire("&COMMENT&"), "[&COMMENT&] 4:35"},
        {"comment a & b", "[&COMMENT&] &DUREE&", Commentaire("a & b"), "[a & b] 4:35"},
        {"comment holding another tag", "[&COMMENT&] &DUREE&", Commentaire("&DUREE&"), "[&DUREE&] 4:35"},
        {"comment a lone ampersand", "[&COMMENT&] &DUREE&", Commentaire("&"), "[&] 4:35"},
        {"comment of ampersands", "[&COMMENT&] &DUREE&", Commentaire("&&&&"), "[&&&&] 4:35"},
        {"gravity holding its own tag", "&GRAVITE&&GRAVITE&", Gravite("&GRAVITE&"), "&GRAVITE&&GRAVITE&"},
    };
    for (const Cas& c : cas) {
        // Adds the case name to a failure message, as the cases share one assertion.
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(FormatInfraction(c.modele, c.valeurs), c.attendu);
    }
}

TEST(FormatInfraction, KeepsAtMost5000CharactersAfterATag) {
    const TInfractionValeurs v = Infraction();
    const std::string longue(6000, 'x');
    // The limit counts from the end of the tag: of 6000 characters 5000 remain, and neither the
    // leading "a" nor the inserted 4:35 uses up part of it.
    EXPECT_EQ(FormatInfraction("a&DUREE&" + longue, v), "a4:35" + std::string(5000, 'x'));
    // Text in front of a tag is not shortened, so all 6000 characters survive here.
    EXPECT_EQ(FormatInfraction(longue + "&DUREE&", v), longue + "4:35");

    // Characters, not bytes: a two-byte character is never cut.
    std::string accents;
    for (int i = 0; i < 5001; ++i) accents += "é";
    const std::string texte = FormatInfraction("&DUREE&" + accents, v);
    // 5001 accented letters take 10002 bytes in UTF-8; keeping 5000 of them leaves 10000 bytes, so
    // exactly one whole letter is dropped.
    EXPECT_EQ(texte, "4:35" + accents.substr(0, 10000));
}

}  // namespace
}  // namespace karvelon
