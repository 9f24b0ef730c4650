// A reading's published values copied into a model object by name.
#include <gtest/gtest.h>

#include "model/framework/tests/ToyFixture.h"
#include "tacho/sources/zemCopyLectureProps.h"

namespace karvelon::toy {
namespace {

// A reading-like object with a few published properties.
class TLectureDemo : public TPublished {
public:
    std::string Nom = "Martin";
    std::string Actif = "peut-être";  // a Boolean member refuses this text
    std::int64_t NbAmendes = 42;       // the member of that name is derived
    double Taux = 0.5;
    std::string Inconnu = "x";         // no member of that name

    const TPublishedInfo& Published() const override {
        static const TPublishedInfo info = TPublishedTable<TLectureDemo>()
                                               .Field("Nom", TPropKind::pkString, &TLectureDemo::Nom)
                                               .Field("Actif", TPropKind::pkString, &TLectureDemo::Actif)
                                               .Field("NbAmendes", TPropKind::pkInt64, &TLectureDemo::NbAmendes)
                                               .Field("taux", TPropKind::pkFloat, &TLectureDemo::Taux)
                                               .Field("Inconnu", TPropKind::pkString, &TLectureDemo::Inconnu)
                                               .Object("rDossier")
                                               .Build();
        return info;
    }
};

class CopyLecturePropsTest : public ToyTest {};

TEST_F(CopyLecturePropsTest, SameNamedMembersTakeTheValuesOthersKeepTheirs) {
    TPersonne& personne = space.Create<TPersonne>();
    personne.GetrAmende().AddNew();
    TLectureDemo lecture;
    CopyLecturePropsToBold(lecture, personne);
    EXPECT_EQ(personne.GetNom(), "Martin");
    EXPECT_EQ(personne.GetTaux(), 0.5);           // copied after the refused one
    EXPECT_TRUE(personne.GetActif());             // refused: keeps its own
    EXPECT_EQ(personne.GetNbAmendes(), 1);        // derived: keeps its own
    EXPECT_EQ(personne.GetrDossier(), nullptr);
}

}  // namespace
}  // namespace karvelon::toy
