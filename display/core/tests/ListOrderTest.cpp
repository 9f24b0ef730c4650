// Typed order and filter of a list handle over the toy model: texts compared without case as the
// look-ups fold them, numbers as numbers, equal keys in the space's order, applied at each refresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/core/zemListHandle.h"
#include "model/framework/testing/ToyModel.h"

namespace karvelon::test_ListOrderTest {
namespace {

using toy::TChauffeur;
using toy::TPersonne;

// Five people whose names and rates collide on purpose: "martin" and "MARTIN", "Durand" and
// "durand", and a rate of 2.5 twice. The ties show whether equal keys keep the order of creation,
// and the empty first name gives the filter one row to drop.
class ListOrderTest : public ::testing::Test {
protected:
    ListOrderTest() : space(toy::ToyModel()) {
        space.Activate();
        struct Row {
            const char* nom;
            const char* prenom;
            double taux;
        };
        // In the space's order.
        for (const Row& r : {Row{"martin", "Paul", 2.5}, Row{"Durand", "Zoé", 10}, Row{"MARTIN", "Anne", -1},
                             Row{"Été", "", 9}, Row{"durand", "Alain", 2.5}}) {
            TPersonne& p = space.Create<TPersonne>();
            p.SetNom(r.nom);
            p.SetPrenom(r.prenom);
            p.SetTaux(r.taux);
        }
        list.SetClass(space, TPersonne::StaticClassInfo());
    }

    // Gives the rows as "nom/prenom" in list order. The cast holds because the handle is set to
    // the class TPersonne, so its objects are of that class or derived from it.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (TModelObject* o : list.Objects()) {
            const auto& p = static_cast<const TPersonne&>(*o);
            rows.push_back(p.GetNom() + "/" + p.GetPrenom());
        }
        return rows;
    }

    TModelSpace space;
    TModelListHandle list;
};

const auto kParNom = OrderByText<TPersonne>([](const TPersonne& p) { return p.GetNom(); });
// The two names are joined without a separator, and the first name settles the ties of kParNom:
// "durandAlain" now comes before "DurandZoé".
const auto kParNomPrenom = OrderByText<TPersonne>([](const TPersonne& p) { return p.GetNom() + p.GetPrenom(); });
// The rates sort as -1, 2.5, 2.5, 9, 10. Compared as texts, "10" would come before "2.5" and "9".
const auto kParTaux = OrderByNumber<TPersonne>([](const TPersonne& p) { return p.GetTaux(); });
const auto kAvecPrenom = FilterBy<TPersonne>([](const TPersonne& p) { return !p.GetPrenom().empty(); });

TEST_F(ListOrderTest, OrdersAndFiltersGiveTheRows) {
    struct Case {
        const char* nom;
        TListOrder order;
        TListFilter filter;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"none", {}, {}, {"martin/Paul", "Durand/Zoé", "MARTIN/Anne", "Été/", "durand/Alain"}},
        // Folded a to z only: "É" stays after the letters; equal keys in the space's order.
        {"nom", kParNom, {}, {"Durand/Zoé", "durand/Alain", "martin/Paul", "MARTIN/Anne", "Été/"}},
        {"nom+prenom", kParNomPrenom, {}, {"durand/Alain", "Durand/Zoé", "MARTIN/Anne", "martin/Paul", "Été/"}},
        {"number", kParTaux, {}, {"MARTIN/Anne", "martin/Paul", "durand/Alain", "Été/", "Durand/Zoé"}},
        {"filter", {}, kAvecPrenom, {"martin/Paul", "Durand/Zoé", "MARTIN/Anne", "durand/Alain"}},
        {"both", kParNomPrenom, kAvecPrenom, {"durand/Alain", "Durand/Zoé", "MARTIN/Anne", "martin/Paul"}},
        {"other class", {}, FilterBy<TChauffeur>([](const TChauffeur&) { return true; }), {}},
    };
    // The handle is shared by the cases, so each one sets both order and filter; an empty value
    // clears what the case before left. In "other class" the predicate accepts everything, yet no
    // row stays, because the elements are not of the class the filter is typed for.
    for (const Case& c : cases) {
        list.SetOrder(c.order);
        list.SetFilter(c.filter);
        EXPECT_EQ(Rows(), c.rows) << c.nom;
    }
}

TEST_F(ListOrderTest, EachRefreshOrdersAgainAndKeepsTheCurrentElement) {
    list.SetOrder(kParNom);
    // By name the rows are Durand, durand, martin, MARTIN, Été, which puts MARTIN/Anne at 3.
    list.SetCurrentIndex(3);  // MARTIN/Anne
    TModelObject* courant = list.CurrentElement();
    list.SetFilter(kAvecPrenom);
    // The current element is kept as an object, not as a position, through a refresh that drops
    // another row.
    EXPECT_EQ(list.CurrentElement(), courant);
    list.SetFilter({});

    // The creation refreshes the list: the new one, with an empty name, comes first.
    TPersonne& nouveau = space.Create<TPersonne>();
    ASSERT_EQ(list.Count(), 6);
    EXPECT_EQ(list.At(0), &nouveau);
    // The new row at 0 pushes MARTIN/Anne from 3 to 4, and it is still the current one.
    EXPECT_EQ(list.CurrentElement(), courant);
    nouveau.SetNom("Zola");
    list.SetOrder(kParNom);  // orders again
    // Two Durand and two Martin come before "Zola", and "Été" after it, since "É" sorts behind the
    // plain letters: index 4 of six.
    EXPECT_EQ(list.At(4), &nouveau);
}

TEST_F(ListOrderTest, AddNewMakesAnInstanceOfTheClassOrAnElementOfTheRole) {
    // On a list set to a class, AddNew creates the object in the list's space, and the count goes
    // from 5 to 6.
    TModelObject* cree = list.AddNew();
    ASSERT_NE(cree, nullptr);
    EXPECT_TRUE(cree->ClassInfo().InheritsFrom(TPersonne::StaticClassInfo()));
    EXPECT_EQ(list.Count(), 6);

    toy::TDossier& dossier = space.Create<toy::TDossier>();
    TModelReferenceHandle racine;
    racine.SetValue(&dossier);
    TModelListHandle role;
    EXPECT_EQ(role.AddNew(), nullptr);  // no list yet
    // With a root and a role path, the new element must land in the role of the dossier itself,
    // not merely in the space.
    role.SetRoot(&racine, "rPersonne");
    TModelObject* membre = role.AddNew();
    ASSERT_EQ(dossier.GetrPersonne().Count(), 1);
    EXPECT_EQ(dossier.GetrPersonne()[0], membre);
}

TEST_F(ListOrderTest, APathEndingOnASingleRoleListsItsObjectOrNothing) {
    toy::TDossier& dossier = space.Create<toy::TDossier>();
    TModelReferenceHandle racine;
    racine.SetValue(&dossier);
    TModelListHandle role;
    role.SetRoot(&racine, "rResponsable");
    EXPECT_EQ(role.Count(), 0);
    EXPECT_EQ(role.CurrentElement(), nullptr);

    // These come from the fixture's list, still in the space's order: martin/Paul and Durand/Zoé.
    auto& premier = static_cast<TPersonne&>(*list.At(0));
    auto& second = static_cast<TPersonne&>(*list.At(1));
    dossier.SetrResponsable(&premier);
    // Setting the role is enough; the list follows the dossier without any call on the handle.
    ASSERT_EQ(role.Count(), 1);
    EXPECT_EQ(role.CurrentElement(), &premier);
    dossier.SetrResponsable(&second);
    // The second object replaces the first: a single role gives a list of at most one element,
    // which is also the current one.
    EXPECT_EQ(role.Objects(), std::vector<TModelObject*>{&second});
    EXPECT_EQ(role.CurrentHandle().Value(), &second);
    dossier.SetrResponsable(nullptr);
    EXPECT_EQ(role.Count(), 0);
}

}  // namespace
}  // namespace karvelon::test_ListOrderTest
