// The infringement page over the real EU rule module and day cutting: a driver whose generated card
// holds two reduced weekly rests, the second compensation still owed after the control period.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include <algorithm>
#include <cstdio>
#include <set>

#include "engine/eu/uZemModuleInfraction.h"
#include "engine/frame/uZemModuleFactory.h"
#include "engine/testing/DriverScript.h"
#include "engine/testing/SourceHolder.h"
#include "forms/driver/tests/ConducteurFixture.h"
#include "forms/driver/uOngletGraphiques.h"
#include "model/link/uLienZemBoldServices.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"
#include "tacho/sources/zemBase64.h"

namespace karvelon::test_MoteurUE {
namespace {

const TDateTime kLundi = EncodeDate(2024, 1, 8);
const std::string kJour = "C4:30 R0:45 C4:30 J14:15 ";
const std::string kJourSansRepos = "C4:30 R0:45 C4:30 ";

std::string Jours(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += kJour;
    return s;
}

class MoteurUETest : public testing::ConducteurTest {
protected:
    MoteurUETest() {
        RegisterModuleInfractionEU();
        lienShell.Espace = &module->Reference();
        SetLienZemBoldShell(&lienShell);
        ue = &module->Reference().Create<TInfractionReglementation>();
        ue->SetSystemeID("UE");
        controle->SetDebutPeriodeControle(kLundi);
        controle->SetFinPeriodeControle(kLundi + 12);
        // Monday 06:00: a week ending with a weekly rest of 30 h, then weeks ending with 50 h, too
        // short to give the first 15 h back; the data go on past the deadline of that debt.
        testing::SyntheticActivities activites(kLundi - 4);
        std::string semaines;
        for (int i = 0; i < 4; ++i)
            semaines += Jours(4) + kJourSansRepos + "H50:00 ";
        testing::AddScript(activites, "T1:00 H101:00 " + Jours(4) + kJourSansRepos + "H30:00 " + semaines + kJourSansRepos);
        karvelon::testing::CardFileContent carte = testing::EmptyDriverCard();
        testing::WriteActivityDays(carte, activites.Activities);
        const karvelon::testing::ByteVector octets = karvelon::testing::MakeCardFile(carte).Build();
        conducteur = &Conducteur("DEBITEUR");
        conducteur->SetReglementation("UE");
        TLecture& lecture = conducteur->GetrLecture().AddNew();
        lecture.SetSourceType("CC");
        lecture.SetDataBinary(EncodeBase64(std::span<const std::uint8_t>(octets)));
        sources.AddLien().Setsource(&source1B);
        analyse.SetzemSourceManager(&sources);
        conducteur->Remplissage(&analyse);  // as the import's analysis does when the form loads it
    }
    ~MoteurUETest() override {
        forme.reset();
        SetLienZemBoldShell(nullptr);
        analyse.SetzemSourceManager(nullptr);
    }

    TLinkZemBold& Lien() { return dynamic_cast<TLinkZemBold&>(conducteur->GetLink()); }
    TInfractionType& Type(int code, const std::string& codeEU, const std::string& natinf) {
        auto& type = module->Reference().Create<TInfractionType>();
        type.SetrInfractionReglementation(ue);
        type.SetCodeInfractionInterne(code);
        type.SetCodeEuropeen(codeEU);
        type.SetNATINF(natinf);
        type.SetNomReduit("code " + std::to_string(code));
        return type;
    }
    // The findings of a run of the source over the control's period, as the search runs it.
    std::vector<const TEventInfraction*> Constats() {
        Lien().InfractionSource().CalculInfraction(0, 0, kLundi, controle->GetFinPeriodeControleCalcEdition());
        std::vector<const TEventInfraction*> constats;
        const TEventList& liste = Lien().InfractionSource().Infractions();
        for (int i = 0; i < liste.GetCount(); ++i)
            constats.push_back(static_cast<const TEventInfraction*>(liste.GetItem(i)));
        return constats;
    }

    ModuleInfractionRegistrationGuard garde{0};
    TzemSource1bFile source1B;
    TzemSourceManager sources;
    TzemAnalyse analyse;
    testing::TLienShellTest lienShell;
    TInfractionReglementation* ue = nullptr;
    TConducteur* conducteur = nullptr;
};

std::string Id(std::int32_t minute) {
    char id[16];
    std::snprintf(id, sizeof id, "%010d", minute);
    return id;
}

// The cutting run by the form leaves each cut reported as the link's three modification lines, in
// the driver's text.
TEST_F(MoteurUETest, TheCutsOfRecalculeDecoupageAreTheLinksModificationLines) {
    Forme();
    TzemInfractionSource& source = Lien().InfractionSource();
    std::set<std::string> attendues;
    auto lien = source.OnInfractionDecoupage;
    source.OnInfractionDecoupage = [&](TzemInfractionSource& s, TEventActivite& activite, const std::string& code) {
        const std::string id = Id(activite.ID);
        attendues.insert(id + "0" + (code.empty() ? 'X' : code[0]) + "A");
        attendues.insert(id + "6" + (code.size() > 1 && code[1] == '2' ? "O" : "N"));
        attendues.insert(id + "8N");
        lien(s, activite, code);
    };
    forme->RecalculeDecoupage();
    const std::vector<std::string>& lignes = Lien().LignesModif();
    EXPECT_EQ(std::set<std::string>(lignes.begin(), lignes.end()), attendues);
    // The reduced weekly rest of Friday 12 January 15:45 is a weekly cut.
    EXPECT_EQ(attendues.count(Id(MinuteNumber(EncodeDateTime(2024, 1, 12, 15, 45))) + "0HA"), 1u);
    EXPECT_NE(conducteur->GetModifActiviteTXT().find(Id(MinuteNumber(EncodeDateTime(2024, 1, 12, 15, 45))) + "0HA"),
              std::string::npos);
}

// The recut button on the charts, while editing, recomputes the cutting: the reduced weekly rest of
// Friday 12 January 15:45 becomes weekly and the cut reaches the link's lines and the driver.
TEST_F(MoteurUETest, TheRecutButtonRecomputesTheCuttingIntoTheLinksLines) {
    Forme();
    const TDateTime vendredi = EncodeDateTime(2024, 1, 12, 15, 45);
    const std::string ligne = Id(MinuteNumber(vendredi)) + "0HA";
    const auto repos = [&]() -> const TEventActivite* {
        const TEventList& liste = Lien().LectureManager().GetEventList(0);
        for (int i = 0; i < liste.GetCount(); ++i)
            if (auto* activite = dynamic_cast<const TEventActivite*>(liste.GetItem(i));
                activite != nullptr && SameDateTime(activite->GetstartDateGMT(), vendredi))
                return activite;
        return nullptr;
    };
    ASSERT_NE(repos(), nullptr);
    ASSERT_NE(repos()->GetReposType(), kReposTypeHebdomadaire);
    const std::vector<std::string>& lignes = Lien().LignesModif();
    ASSERT_EQ(std::count(lignes.begin(), lignes.end(), ligne), 0);

    forme->BitBtnModifierClick();
    forme->PageControl().setCurrentIndex(pgGraphiques);
    ProcessEvents();
    QPushButton& bouton = forme->Graphiques().BoutonRedecoupage();
    ASSERT_TRUE(bouton.isVisible());
    QTest::mouseClick(&bouton, Qt::LeftButton);
    ASSERT_NE(repos(), nullptr);
    EXPECT_EQ(repos()->GetReposType(), kReposTypeHebdomadaire);
    EXPECT_EQ(std::count(lignes.begin(), lignes.end(), ligne), 1);
    EXPECT_NE(conducteur->GetModifActiviteTXT().find(ligne), std::string::npos);
}

// The compensation still owed is information: whatever its type, it is never listed.
TEST_F(MoteurUETest, ACompensationStillOwedAfterThePeriodIsNotListed) {
    Forme();
    forme->RecalculeDecoupage();
    const TEventInfraction* dette = nullptr;
    std::vector<const TEventInfraction*> infractions;
    for (const TEventInfraction* constat : Constats()) {
        if (constat->CodeInfractionInterne == 11 && constat->Information)
            dette = constat;
        else if (!constat->Information)
            infractions.push_back(constat);
    }
    ASSERT_NE(dette, nullptr);
    Type(11, dette->CodeInf_EU, "11011");
    for (const TEventInfraction* i : infractions)
        if (!i->CodeInf_EU.empty())
            Type(i->CodeInfractionInterne, i->CodeInf_EU, "9" + i->CodeInf_EU);
    const std::size_t attendues = infractions.size();
    for (const bool miseAuPoint : {false, true}) {
        SCOPED_TRACE(miseAuPoint ? "debug mode" : "normal mode");
        lienShell.MiseAuPoint = miseAuPoint;
        if (conducteur->GetrInfraction().Count() > 0)
            dialogs.Answer(mrYes);
        forme->BitBtnInfractionClick();
        TakeMessages();
        for (TInfraction* i : conducteur->GetrInfraction()) {
            EXPECT_NE(i->GetNATINF(), "11011");
            EXPECT_EQ(i->GetIntitule().rfind("CodInterne=11=", 0), std::string::npos) << i->GetIntitule();
        }
        if (miseAuPoint) {
            EXPECT_EQ(static_cast<std::size_t>(conducteur->GetrInfraction().Count()), attendues);
        }
    }
}

}  // namespace
}  // namespace karvelon::test_MoteurUE
