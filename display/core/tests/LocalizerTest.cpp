// The display's vocabulary: built-in texts, an installed translation, and the look-ups.
#include <gtest/gtest.h>

#include "display/core/zemLocalizer.h"

namespace karvelon {
namespace {

// Overrides three texts and leaves the rest to the base class. The lists hold "key=text" entries,
// and the odd ones are deliberate: an entry without "=" and a key given twice.
class Traduction : public IZemLocalizer {
public:
    std::string Lang_Conduite() const override { return "Driving"; }
    const TZemStringList& Lang_EventFaultTypeString() const override { return faults_; }
    const TZemStringList& Lang_Pays() const override { return pays_; }

private:
    TZemStringList faults_{"A=Conflit", "10=Absence", "35=Capteur", "103=(Appareil)", "pas de clé"};
    TZemStringList pays_{"17=France", "17=Doublon"};
};

TEST(LocalizerTest, BuiltInUntilOneIsInstalled) {
    EXPECT_EQ(GetZemLocalizer().Lang_Conduite(), "Conduite");
    EXPECT_EQ(GetZemLocalizer().Lang_NonSpecifie(), "(Non spécifié)");
    EXPECT_EQ(GetZemLocalizer().Lang_Affichage(), "");
    Traduction traduction;
    SetZemLocalizer(&traduction);
    EXPECT_EQ(GetZemLocalizer().Lang_Conduite(), "Driving");
    // A text the translation does not override still comes from the base class.
    EXPECT_EQ(GetZemLocalizer().Lang_Semaine(), "Semaine %d");
    // Must happen before traduction goes out of scope, and lets later tests start from the
    // built-in texts.
    SetZemLocalizer(nullptr);
    EXPECT_EQ(GetZemLocalizer().Lang_Conduite(), "Conduite");
}

TEST(LocalizerTest, LookUps) {
    const Traduction traduction;
    // The number is looked up by its hexadecimal digits: 10 is "A", while 0x10 is "10".
    EXPECT_EQ(traduction.GetLibelleEventFaultType(10), "Conflit");   // key "A"
    EXPECT_EQ(traduction.GetLibelleEventFaultType(0x10), "Absence");  // key "10"
    // The full text is made of the hexadecimal code, the fault's own text and "(Appareil)", the
    // text listed under key 103.
    EXPECT_EQ(traduction.GetLibelleEventFaultTypeComplet(0x35), "(35) - Capteur (Appareil)");
    // Of two entries with the same key, the first wins.
    EXPECT_EQ(traduction.GetLibellePays(17), "France");
    EXPECT_EQ(traduction.GetLibellePays(99), "");
    EXPECT_EQ(traduction.GetLibelleTypeSource("DI"), "Image disque");
    EXPECT_EQ(traduction.GetLibelleTypeSource("cf"), "???");
    std::string crew = "avant";
    EXPECT_FALSE(traduction.GetLibelleEquipage(7, crew));
    // A failed look-up leaves the caller's string as it was.
    EXPECT_EQ(crew, "avant");
    EXPECT_TRUE(traduction.GetLibelleEquipage(3, crew));
    EXPECT_EQ(crew, "Double équipage");
    std::string alarm = "x";
    EXPECT_TRUE(traduction.GetLibelleAlarme("v", alarm));
    EXPECT_EQ(alarm, "Accélération/Décélération");
    std::string seuil = "x";
    EXPECT_TRUE(traduction.GetTexteSeuilAlarme("V", "3", seuil, false));
    EXPECT_EQ(seuil, "3 Km/h/s");
    // The flag changes only the unit; the number 3 is printed as given, without conversion.
    EXPECT_TRUE(traduction.GetTexteSeuilAlarme("V", "3", seuil, true));
    EXPECT_EQ(seuil, "3 m/s²");
    // The entry is split at its first "=", so the text may contain more of them. The key matches
    // because only "l" and "L" differ, an ASCII letter.
    EXPECT_EQ(LocalizerValue({"Clé=Valeur=avec égal"}, "CLé"), "Valeur=avec égal");
}

}  // namespace
}  // namespace karvelon
