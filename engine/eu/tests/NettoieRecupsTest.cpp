// The clean-up of the compensation records against its plain reading: every pair looked at, the
// scan of the merges restarted after each one. Generated lists hold touching chains of every
// mark and kind, records within weekly ones, and daily surpluses ending with weekly rests.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/eu/uZemReglesHebdoEU.h"
#include "engine/frame/uZemRoutinesCalcul.h"
#include "engine/testing/SyntheticActivities.h"

namespace karvelon::test_NettoieRecups {
namespace {

using testing::Hours;

const TDateTime kLundi = EncodeDate(2024, 1, 8);

void NettoieLentement(TListeRecup& l, const std::vector<TDateTime>& finsHebdo) {
    for (int i = l.Count() - 1; i >= 0; --i)
        for (int j = 0; j < i; ++j)
            if (l[j].TypeRepos == "H" && !Avant(l[i].Debut, l[j].Debut) &&
                !Avant(l[j].Fin, l[i].Fin)) {
                l.Delete(i);
                break;
            }
    for (bool fusion = true; fusion;) {
        fusion = false;
        for (int i = 0; i < l.Count() && !fusion; ++i)
            for (int j = 0; j < l.Count() && !fusion; ++j) {
                if (i == j || l[i].Marque != l[j].Marque || l[i].TypeRepos != l[j].TypeRepos)
                    continue;
                const bool apres = l[i].Fin == l[j].Debut;
                const bool avant = l[j].Fin == l[i].Debut;
                if (apres == avant) continue;
                if (apres)
                    l[i].Fin = l[j].Fin;
                else
                    l[i].Debut = l[j].Debut;
                l[i].Montant += l[j].Montant;
                l.Delete(j);
                fusion = true;
            }
    }
    for (TDateTime fin : finsHebdo)
        for (int i = l.Count() - 1; i >= 0; --i)
            if (l[i].TypeRepos == "R" && l[i].Marque == 0 && l[i].Fin == fin) l.Delete(i);
    l.Sort([](const TRecup& a, const TRecup& b) { return CompareDateTime(a.Debut, b.Debut) < 0; });
}

// Records on a grid of 30 minutes, so that ends meet starts, in shuffled order; amounts with
// fractions, so that the order of the sums shows.
void Genere(std::mt19937& aleas, TListeRecup& a, TListeRecup& b, std::vector<TDateTime>& fins) {
    const auto pas = [&aleas](int n) { return Hours(0, 30 * static_cast<int>(aleas() % n)); };
    for (int i = 0; i < 120; ++i) {
        const bool hebdo = aleas() % 5 == 0;
        const std::string type = hebdo ? "H" : "R";
        const auto marque = static_cast<std::uint8_t>(aleas() % 2);
        const TDateTime debut = kLundi + pas(200);
        const TDateTime fin = debut + pas(hebdo ? 12 : 4);
        const TDateTime montant = Hours(0, static_cast<int>(aleas() % 600)) / 7;
        a.Emplace(type, marque, debut, fin, montant, false, 2).Echeance = i;  // names the record
        b.Add(std::make_unique<TRecup>(a.Last()));
        if (hebdo && aleas() % 2 == 0) fins.push_back(fin);
    }
}

TEST(NettoieRecups, SameRecordsAsThePairwiseScan) {
    std::mt19937 aleas(3);
    int retires = 0;
    for (int essai = 0; essai < 60; ++essai) {
        TListeRecup rapide, lent;
        std::vector<TDateTime> fins;
        Genere(aleas, rapide, lent, fins);
        NettoieRecups(rapide, fins);
        NettoieLentement(lent, fins);
        retires += 120 - rapide.Count();
        ASSERT_EQ(rapide.Count(), lent.Count()) << essai;
        for (int i = 0; i < rapide.Count(); ++i) {
            SCOPED_TRACE(std::to_string(essai) + " " + std::to_string(i));
            EXPECT_EQ(rapide[i].Debut, lent[i].Debut);
            EXPECT_EQ(rapide[i].Fin, lent[i].Fin);
            EXPECT_EQ(rapide[i].Montant, lent[i].Montant);
            EXPECT_EQ(rapide[i].Marque, lent[i].Marque);
            EXPECT_EQ(rapide[i].TypeRepos, lent[i].TypeRepos);
            EXPECT_EQ(rapide[i].Echeance, lent[i].Echeance);  // the same record kept
        }
    }
    EXPECT_GT(retires, 60 * 20);  // the lists did merge and drop
}

}  // namespace
}  // namespace karvelon::test_NettoieRecups
