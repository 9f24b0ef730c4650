/*
 * Checks the building blocks of the entry screens: time text helpers, the up/down buttons that
 * step a time in an edit field, and the vehicle context with its label and key. The helpers and
 * the context are tested as plain values. The buttons need the GUI fixture, which also collects
 * the messages shown when a bound is refused.
 */
#include <QLineEdit>
#include <QToolButton>

#include "display/entry/zemActiviteTypes.h"
#include "display/entry/zemActiviteUpDowns.h"
#include "display/entry/zemActiviteUtils.h"
#include "display/testing/GuiTest.h"

namespace karvelon {
namespace {

TEST(ActiviteUtils, HeureValide) {
    // Exactly two digits, a colon and two digits, up to 23:59. 24:00 is refused here, although the
    // grid accepts it as the end of a line.
    const std::pair<const char*, bool> cases[] = {
        {"23:59", true}, {"00:00", true}, {"23:60", false}, {"24:00", false}, {"7:30", false},
        {"12345", false}, {"  :  ", false}, {"12:3_", false}, {"12:345", false}};
    for (const auto& [texte, attendu] : cases) EXPECT_EQ(EstHeureValide(texte), attendu) << texte;
}

TEST(ActiviteUtils, ConversionsRoundTrip) {
    // Times are fractions of a day, so 06:00 is 6/24 = 0.25 and one minute is 1/1440. Going back
    // to text drops whole days, also below zero: one minute before 0 reads 23:59.
    EXPECT_DOUBLE_EQ(HeureTexteVersTemps("06:00"), 0.25);
    EXPECT_EQ(TempsVersHeureTexte(0.25), "06:00");
    EXPECT_EQ(TempsVersHeureTexte(1.0), "00:00");      // wraps at 24 hours
    EXPECT_EQ(TempsVersHeureTexte(-1.0 / 1440), "23:59");
}

TEST(ActiviteUtils, PasHeure) {
    struct Case {
        const char* texte;
        const char* init;
        int minutes;
        const char* min;
        const char* max;
        const char* attendu;
    };
    // A blank time starts from init, then steps: 08:00 becomes 08:01. The result is held within
    // the bounds: 07:10 less 15 minutes is 06:55, raised to 07:00, and 12:00 does not pass its
    // maximum of 12:00. With no bound in the way, 23:59 wraps to 00:00.
    const Case cases[] = {
        {"  :  ", "08:00", 1, "", "", "08:01"},   {"11:59", "00:00", 1, "", "12:00", "12:00"},
        {"12:00", "00:00", 1, "", "12:00", "12:00"}, {"23:59", "00:00", 1, "", "", "00:00"},
        {"07:10", "00:00", -15, "07:00", "", "07:00"}, {"10:00", "00:00", 15, "", "", "10:15"}};
    for (const auto& c : cases)
        EXPECT_EQ(PasHeure(c.texte, c.init, c.minutes, c.min, c.max), c.attendu) << c.texte;
}

class UpDownTest : public testing::GuiTest {};

// A refused bound shows one message and leaves the old value in place. Each check expects only the
// newest message, so TakeMessages must also empty the list, and the accepted values in between
// must show none.
TEST_F(UpDownTest, BoundsRefusedWithMessages) {
    TzemActiviteUpDown upDown;
    upDown.SetMin("25:00");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Format HH:MM !!!"});
    EXPECT_EQ(upDown.GetMin(), "");
    upDown.SetMin("07:00");
    upDown.SetMin("");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Format HH:MM !!!"});
    EXPECT_EQ(upDown.GetMin(), "07:00");
    upDown.SetMax("06:00");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Max < Min !!!"});
    upDown.SetMax("12:00");
    upDown.SetMin("13:00");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Min > Max !!!"});
    EXPECT_EQ(upDown.GetMin(), "07:00");
    EXPECT_EQ(upDown.GetMax(), "12:00");
}

TEST_F(UpDownTest, ButtonsDriveTheAssociatedEdit) {
    QWidget fenetre;
    auto* edit = new QLineEdit(&fenetre);
    auto* upDown = new TzemActiviteUpDown(&fenetre);
    upDown->SetAssociate(edit);
    upDown->InitValue = "08:00";
    // The field starts blank, so the first click counts from InitValue: 08:01, then two steps down
    // to 07:59.
    edit->setText(QString::fromStdString(std::string(kHeureVide)));
    upDown->BoutonPlus()->click();
    EXPECT_EQ(edit->text(), "08:01");
    upDown->BoutonMoins()->click();
    upDown->BoutonMoins()->click();
    EXPECT_EQ(edit->text(), "07:59");
    EXPECT_EQ(upDown->size(), QSize(10, 20));
    // Qt removes a deleted child from its parent, so the window does not delete the edit a second
    // time.
    delete edit;
    upDown->Click(1);  // the associate is forgotten with its edit
    EXPECT_EQ(upDown->GetAssociate(), nullptr);
}

TEST(ContexteVehicule, Libelle) {
    struct Case {
        bool aucuneInfo;
        std::uint8_t pays;
        const char* immat;
        const char* attendu;
    };
    // The no-information flag wins even when a country and a registration are set. Otherwise the
    // label joins country letters and registration, with three underscores after B or A and two
    // after UNK, which code 52 gives.
    const Case cases[] = {{true, 1, "AB123", "pas de véhicule"},
                          {false, 0, "", "pas d'information"},
                          {false, 0x06, "AB123", "B___AB123"},
                          {false, 0x01, "W1", "A___W1"},
                          {false, 52, "AB123", "UNK__AB123"}};
    for (const auto& c : cases) {
        TContexteVehicule contexte;
        contexte.TextePasDeVehicule = "pas de véhicule";
        contexte.TextePasDInformation = "pas d'information";
        contexte.SetAucuneInfo(c.aucuneInfo);
        contexte.SetPays(c.pays);
        contexte.SetImmatriculation(c.immat);
        EXPECT_EQ(contexte.GetLibelle(), c.attendu) << c.immat;
    }
}

TEST(ContexteVehicule, ChangesNotifiedOnceAndKeyIgnoresPlaces) {
    TContexteVehicule a;
    int changes = 0;
    a.OnChange = [&] { ++changes; };
    a.SetAucuneInfo(false);
    a.SetAucuneInfo(false);
    a.SetImmatriculation("AB123");
    a.SetKmDebut(100);
    // Three changes from four calls: the repeated SetAucuneInfo(false) changes nothing and is not
    // notified.
    EXPECT_EQ(changes, 3);
    TContexteVehicule b;
    b.Assign(a);
    b.SetLieuDebut("Liège");
    EXPECT_EQ(a.GetCleVehicule(), b.GetCleVehicule());
    // The key joins country, registration and both odometers: 255 for a country not set here,
    // AB123, 100 and 0.
    EXPECT_EQ(a.GetCleVehicule(), "255AB1231000");
    EXPECT_TRUE(b.EstLieuxRenseignes());
    EXPECT_TRUE(b.EstVehiculeComplet());
    EXPECT_EQ(TContexteVehicule().GetCleVehicule(), "");
    EXPECT_EQ(NettoieLieu("a&b<c>d"), "abc>d");
}

}  // namespace
}  // namespace karvelon
