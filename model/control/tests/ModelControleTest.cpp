// The control model as a whole: its classes, members and associations, and a control saved and
// loaded again through the model file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/control/tests/ControleFixture.h"
#include "platform/testing/TempFolder.h"

namespace karvelon::controltest {
namespace {

// One expected row of the model. A member counts as a role when IsRole() says so and as an
// attribute otherwise, so Attributes covers stored, derived and transient members alike.
struct ClassShape {
    const char* Name;
    const char* Base;  // "" for the root
    bool Persistent;
    int Attributes;    // own attributes
    int Roles;         // own roles
};

// Classes in model order with their numbers of own attributes and roles.
const ClassShape kShapes[] = {
    {"RootControle", "", true, 0, 0},
    {"Conducteur", "Controlable", true, 72, 6},
    {"Controlable", "RootControle", true, 4, 5},
    {"Controle", "RootControle", true, 108, 10},
    {"Entreprise", "RootControle", true, 47, 1},
    {"Infraction", "RootControle", true, 31, 1},
    {"Lecture", "RootControle", true, 19, 4},  // with DateLecture, the download date it decodes with
    {"Vehicule", "Controlable", true, 143, 2},
    {"ModifActivite", "RootControle", true, 8, 1},
    {"RecapInfraction", "RootControle", true, 17, 1},
    {"MultiControleurInfo", "RootControle", true, 1, 1},
    {"RecapInfractionConducteur", "RootControle", false, 7, 1},
    {"RapportActiviteJour", "RootControle", false, 26, 1},
    {"RapportActiviteSemaine", "RootControle", false, 12, 2},
    {"SourceCTRLEntreprise", "RootControle", true, 2, 1},
    {"RapportActiviteVehiculeSemaine", "RootControle", false, 10, 2},
    {"RapportActiviteVehiculeJour", "RootControle", false, 15, 1},
    {"PreModifyActivity", "RootControle", true, 5, 1},
    {"RapportKilometrageVehicule", "RootControle", false, 10, 1},
    {"RapportKilometrageVehiculeEcart", "RootControle", false, 13, 1},
    {"SousLecture", "RootControle", true, 3, 1},
    {"CarteEntreprise", "Controlable", true, 5, 1},
    {"ModifActiviteTXTUtilisateur", "RootControle", true, 4, 1},
    {"RecapInfractionEU", "RootControle", false, 168, 2},
    {"RecapInfractionFlagNotOk", "RootControle", true, 17, 1},
    {"ModifActiviteNew", "RootControle", true, 15, 1},
};

// Rows and classes are compared index by index, so the order of kShapes is part of the
// expectation. A class added to the model needs its row at the same position, and an added member
// needs its count raised here. The size is asserted first so that the loop cannot index past the
// end of either list.
TEST(ModelControle, ClassesInModelOrderWithTheirMembers) {
    const TModel& model = ModelControle();
    EXPECT_EQ(model.Name(), "ModelControle");
    ASSERT_EQ(model.Classes().size(), std::size(kShapes));
    for (std::size_t i = 0; i < std::size(kShapes); ++i) {
        const ClassShape& shape = kShapes[i];
        const TModelClassInfo& info = *model.Classes()[i];
        SCOPED_TRACE(shape.Name);
        EXPECT_EQ(info.Name(), shape.Name);
        // A class without a base gives a null Base(), turned into an empty string to match the ""
        // of the RootControle row.
        EXPECT_EQ(info.Base() != nullptr ? info.Base()->Name() : std::string(), shape.Base);
        EXPECT_EQ(info.IsPersistent(), shape.Persistent);
        const auto& own = info.OwnMembers();
        // OwnMembers leaves out what is inherited: Conducteur is expected to have 72 + 6 = 78 own
        // members, without the 4 + 5 it takes over from Controlable. Whatever is not a role is
        // counted as an attribute by subtraction.
        const auto roles = std::count_if(own.begin(), own.end(), [](const TModelMemberInfo& m) { return m.IsRole(); });
        EXPECT_EQ(static_cast<int>(own.size() - roles), shape.Attributes);
        EXPECT_EQ(roles, shape.Roles);
    }
}

// Each counter has a text member with the suffix _TXT, but the two are not always neighbours: the
// C counters fill indexes 0 to 2 and their texts 3 to 5, while nbB1 is directly followed by its
// text. The 84 codes give 2 x 84 = 168 attributes, which puts the total and its text at 166 and
// 167.
TEST(ModelControle, EuCountersStandInModelOrder) {
    const TModelClassInfo& info = TRecapInfractionEU::StaticClassInfo();
    auto name = [&info](int index) { return info.Member(index).Name(); };
    EXPECT_EQ(name(0), "nbC1");
    EXPECT_EQ(name(3), "nbC1_TXT");
    EXPECT_EQ(name(5), "nbC3_TXT");
    EXPECT_EQ(name(6), "nbB1");
    EXPECT_EQ(name(7), "nbB1_TXT");
    // D12 and D13 form a group of their own: both counters come first, then both texts, and only
    // then D14. The position of nbD12 is looked up, so these checks depend only on the order
    // inside the group.
    const int d12 = info.FindMember("nbD12")->Index();
    EXPECT_EQ(name(d12 + 1), "nbD13");
    EXPECT_EQ(name(d12 + 2), "nbD12_TXT");
    EXPECT_EQ(name(d12 + 3), "nbD13_TXT");
    EXPECT_EQ(name(d12 + 4), "nbD14");
    EXPECT_EQ(name(166), "nbTOTAL");
    EXPECT_EQ(name(167), "nbTOTAL_TXT");
    EXPECT_EQ(info.FindMember("nbL3"), nullptr);
    EXPECT_EQ(info.FindMember("nbL5")->Kind(), TMemberKind::Transient);
    EXPECT_EQ(info.FindMember("nbL5_TXT")->Kind(), TMemberKind::Derived);

    // Codes have one entry per counter and none for the texts, so their indexes differ from the
    // member indexes: B1 is code 3 but member 6. The D codes are addressed as 15 + (n - 1), which
    // gives 26 for D12 and 27 for D13.
    const std::vector<std::string>& codes = TRecapInfractionEU::Codes();
    ASSERT_EQ(codes.size(), 84U);
    EXPECT_EQ(codes[0], "C1");
    EXPECT_EQ(codes[3], "B1");
    EXPECT_EQ(codes[15 + 11], "D12");
    EXPECT_EQ(codes[15 + 12], "D13");
    EXPECT_EQ(codes[82], "L8");
    EXPECT_EQ(codes[83], "TOTAL");
}

// Samples each kind of member with its nullability and length. Length 0 is also expected for a
// text such as BGCh1, so it does not mark a member as something other than text, and a derived
// member can have a length, as Calc_Departement has.
TEST(ModelControle, KindsOfMembersAsDeclared) {
    struct Case {
        // A reference, so each row points at the class info itself and holds no copy of it.
        const TModelClassInfo& Class;
        const char* Member;
        TMemberKind Kind;
        bool Nullable;
        int Length;
    };
    const Case cases[] = {
        {TControle::StaticClassInfo(), "ControleDate", TMemberKind::Stored, true, 0},
        {TControle::StaticClassInfo(), "BGCh1", TMemberKind::DerivedPersistent, false, 0},
        {TControle::StaticClassInfo(), "Version", TMemberKind::Transient, false, 0},
        {TControle::StaticClassInfo(), "NumeroBDC", TMemberKind::Stored, false, 32},
        {TControle::StaticClassInfo(), "Calc_Departement", TMemberKind::Derived, false, 2},
        {TConducteur::StaticClassInfo(), "ModifActiviteTXT", TMemberKind::Stored, false, 1000000},
        {TConducteur::StaticClassInfo(), "EtatLectureImagesDisque", TMemberKind::Transient, false, 0},
        {TInfraction::StaticClassInfo(), "DebutLocal", TMemberKind::DerivedWritable, false, 0},
        {TRecapInfraction::StaticClassInfo(), "Consignation", TMemberKind::Stored, true, 0},
        {TRecapInfractionFlagNotOk::StaticClassInfo(), "ProcesVerbal", TMemberKind::DerivedWritable, false, 0},
        {TLecture::StaticClassInfo(), "SourceType", TMemberKind::Stored, false, 2},
        {TVehicule::StaticClassInfo(), "MDEquipementVol", TMemberKind::Stored, false, 3},
    };
    for (const Case& c : cases) {
        const TModelMemberInfo* member = c.Class.FindMember(c.Member);
        // Stops at the first name that is not found, because the checks below dereference the
        // pointer.
        ASSERT_NE(member, nullptr) << c.Member;
        EXPECT_EQ(member->Name(), c.Member);
        EXPECT_EQ(member->Kind(), c.Kind) << c.Member;
        EXPECT_EQ(member->IsNullable(), c.Nullable) << c.Member;
        EXPECT_EQ(member->Length(), c.Length) << c.Member;
    }
    // The driver's members: the controlable's first, then its own, then its roles.
    const TModelClassInfo& conducteur = TConducteur::StaticClassInfo();
    // Controlable brings 4 attributes (indexes 0 to 3) and 5 roles (4 to 8), so index 4 is its
    // first role and index 9 the first attribute of the driver itself. Adding a member to
    // Controlable shifts these numbers.
    EXPECT_EQ(conducteur.Member(0).Name(), "CreationAutomatique");
    EXPECT_EQ(conducteur.Member(4).Name(), "rLecture");
    EXPECT_EQ(conducteur.Member(9).Name(), "Nom");
    // The lookup also answers to the spelling with a small initial, which is the one
    // ExpressionName returns.
    EXPECT_EQ(conducteur.FindMember("nom")->ExpressionName(), "nom");
}

// ---- a control saved and loaded again ----

class ControleFichierTest : public ControleTest {
protected:
    // A control with its company, two drivers, a vehicle, a company card and what they carry.
    TControle& ControleComplet() {
        // The company is used below without being created here, so NouveauControle has to supply
        // one.
        TControle& controle = NouveauControle();
        controle.SetLieuType(3);
        controle.SetLang_R("R");
        controle.SetImmatriculation("AB-123-CD");
        // The line break inside the text has to survive the XML round trip as well.
        controle.SetLieuDescription("Aire de repos\r\nsortie 12");
        controle.SetControleur_Nom("Martin");
        // Version, StartTextControlePeriode and RapportAvecGraphique get values other than their
        // empty ones, so that a test can tell that loading did not bring them back.
        controle.SetVersion(4);
        controle.SetStartTextControlePeriode("Contrôle période");
        controle.SetRapportAvecGraphique(true);
        controle.GetrEntreprise()->SetNomCondense("TRANSPORTS EXEMPLE");
        controle.GetrMultiControleurInfo().AddNew().SetIntitule("M. Durand Jean");
        controle.GetrSourceControleEntreprise().AddNew().SetRecursif(true);

        TConducteur& premier = controle.GetrConducteur().AddNew();
        premier.SetNom("Dupont");
        premier.SetPrenom("Élise");
        premier.SetNaissance(EncodeDate(1970, 5, 17));
        // isLoaded and EtatLectureImagesDisque are expected to be empty after loading, hence the
        // values that differ from false and 0.
        premier.SetisLoaded(true);
        premier.SetEtatLectureImagesDisque(3);
        TConducteur& second = controle.GetrConducteur().AddNew();
        second.SetNom("Durand");
        second.SetPrenom("Paul");
        // The second driver is the main one, so a link that merely fell back to the first driver
        // would be noticed, and the two drivers get different titles.
        controle.SetrConducteurPrincipal(&second);

        TLecture& lecture = premier.GetrLecture().AddNew();
        lecture.SetSourceType("CC");
        // The period runs from 1 March 08:00 to 3 March 18:00. It lasts less than two and a half
        // days but touches three calendar days, and activityDays is expected to be 3.
        lecture.SetactivityStartDate(EncodeDateTime(2009, 3, 1, 8, 0, 0));
        lecture.SetactivityEndDate(EncodeDateTime(2009, 3, 3, 18, 0, 0));
        lecture.SetIgnoreArchive(true);
        lecture.SetLanguageChanged(2);
        lecture.GetrSousLecture().AddNew().SetDateOffset(0.5);
        lecture.GetrPreModifyActivity().AddNew().SetDecalageHeure(1);
        // This association is transient: the reading itself is saved through rLecture, but the
        // link to it as the current one is not.
        premier.SetrLectureCourante(&lecture);

        // The leading zeros matter: ValueInteger is computed from this text and must give 42.
        premier.GetrModifActivite().AddNew().SetValueString("0000000042");
        premier.GetrModifActiviteNew().AddNew().SetchaineModifTXT("0;123;1");
        premier.GetrModifActiviteTXTUtilisateur().AddNew().SetPosition(2);

        // The first driver owns two infractions, only one of them with FlagOk set here. The second
        // driver owns none, so deleting the first must leave no infraction in the space.
        TInfraction& infraction = premier.GetrInfraction().AddNew();
        infraction.SetNATINF("11223");
        infraction.SetFlagOk(true);
        infraction.SetMontant(135);
        premier.GetrInfraction().AddNew().SetNATINF("445");

        TVehicule& vehicule = controle.GetrVehicule().AddNew();
        vehicule.SetImmatriculation("AB-123-CD");
        // With the driver's reading and the card's below, the control carries three readings under
        // three different owners.
        vehicule.GetrLecture().AddNew().SetSourceType("TT");
        TCarteEntreprise& carte = controle.GetrCarteEntreprise().AddNew();
        carte.SetNom("Carte société");
        carte.SetDateArchivage(EncodeDate(2009, 2, 1));
        carte.GetrLecture().AddNew().SetSourceType("EC");

        TRecapInfraction& recap = controle.GetrRecapInfraction().AddNew();
        recap.SetNATINF("11223");
        // One recap line has a Consignation and the next has none, so the round trip covers both a
        // value and a null.
        recap.SetConsignation(TCurrency::FromUnits(1350000));
        recap.SetPVouAF("PV");
        controle.GetrRecapInfraction().AddNew().SetNATINF("445");  // Consignation stays null
        controle.GetrRecapInfractionFlagNotOk().AddNew().SetNombre(1);
        // The class is not persistent, so this object lives in the first space only and must be
        // missing after a reload, along with the link to it.
        TRecapInfractionEU& eu = space.Create<TRecapInfractionEU>();
        eu.SetnbB3(12);
        controle.SetrRecapInfractionEU(&eu);
        return controle;
    }

    // Loads the model file into a second space.
    void Recharge(const std::string& text) {
        // The second space is made active before the text is read into it. The disk test activates
        // it too, but needs no separate load call because the space has its persistence by then.
        other.Activate();
        LoadModelSpaceFromXml(other, text);
    }

    // Every written member of every saved object has its value again, under the same identity.
    void ExpectSameWrittenValues() {
        // The walk starts from the saved space and pairs objects by identity, not by position.
        // Objects of non-persistent classes are skipped because they have no counterpart. A failed
        // ASSERT leaves only this function, so the calling test still runs its remaining checks.
        for (TModelObject* object : space.Objects()) {
            if (!object->ClassInfo().IsPersistent()) continue;
            TModelObject* copy = other.FindById(object->Id());
            ASSERT_NE(copy, nullptr) << object->IdString();
            // Compared by address: both spaces are built on the same model, so objects of one
            // class share one class info.
            ASSERT_EQ(&copy->ClassInfo(), &object->ClassInfo());
            for (const TModelMemberInfo* member : object->ClassInfo().Members())
                ExpectSameMember(*object, *copy, *member);
        }
    }

    // Chooses the comparison by the kind of member: lists by size and order of identities, single
    // links by the identity of their target, stored attributes by value. Attributes of the other
    // kinds fall through unchecked, as they are computed or not kept; the tests below look at
    // examples of them.
    void ExpectSameMember(TModelObject& object, TModelObject& copy, const TModelMemberInfo& member) {
        const std::string where = object.IdString() + "." + member.Name();
        if (member.IsMultiRole()) {
            if (member.IsTransientAssociation()) return;
            // The cast to a list is valid only because IsMultiRole was tested first.
            const auto& original = static_cast<TModelObjectList&>(object.Member(member.Index())).Objects();
            const auto& loaded = static_cast<TModelObjectList&>(copy.Member(member.Index())).Objects();
            // The sizes must agree before the loop, which indexes both lists up to the original's
            // size.
            ASSERT_EQ(loaded.size(), original.size()) << where;
            for (std::size_t i = 0; i < original.size(); ++i)
                EXPECT_EQ(loaded[i]->IdString(), original[i]->IdString()) << where;
        } else if (member.IsSingleRole()) {
            if (member.IsTransientAssociation()) return;
            const TModelObject* original = ModelValueAs<TModelObject*>(object.MemberValue(member.Index()));
            const TModelObject* loaded = ModelValueAs<TModelObject*>(copy.MemberValue(member.Index()));
            // Objects of two spaces never share an address, so links are compared by identity
            // text. A null link counts as "", which makes two null links equal.
            EXPECT_EQ(loaded ? loaded->IdString() : "", original ? original->IdString() : "") << where;
        } else if (member.Kind() == TMemberKind::Stored) {
            EXPECT_EQ(copy.MemberValue(member.Index()), object.MemberValue(member.Index())) << where;
        }
    }

    // A second space on the same model, apart from the fixture's own, so that loaded objects
    // cannot be mistaken for the saved ones.
    TModelSpace other{ModelControle()};
};

// Goes through the XML text alone, without a file. After the general comparison it checks what
// that comparison skips: the transient class, the transient links and a value that stayed null.
TEST_F(ControleFichierTest, SavedControlComesBackWithItsValuesLinksAndIdentities) {
    ControleComplet();
    Recharge(SaveModelSpaceToXml(space));
    ExpectSameWrittenValues();

    // Transient classes and associations are not kept.
    EXPECT_TRUE(other.AllInstances<TRecapInfractionEU>().empty());
    const TControle& controle = *other.AllInstances<TControle>().front();
    EXPECT_EQ(controle.GetrRecapInfractionEU(), nullptr);
    const TConducteur& premier = *controle.GetrConducteur()[0];
    EXPECT_EQ(premier.GetrLectureCourante(), nullptr);
    // This association is kept, unlike rLectureCourante. Pointer equality shows that the link and
    // the list lead to the same loaded object, not to two copies.
    EXPECT_EQ(controle.GetrConducteurPrincipal(), controle.GetrConducteur()[1]);
    EXPECT_TRUE(other.AllInstances<TRecapInfraction>()[1]->IsMemberNull(TRecapInfraction::miConsignation));
}

// ControleComplet gave each transient member checked here a value other than its empty one, for
// example 4 for Version, so 0, "" or false shows that it was not carried over. The computed
// members are then read from the loaded objects, which proves that the saved data suffices for
// them.
TEST_F(ControleFichierTest, TransientMembersAreEmptyAfterLoadingAndDerivedOnesRecomputed) {
    ControleComplet();
    Recharge(SaveModelSpaceToXml(space));
    const TControle& controle = *other.AllInstances<TControle>().front();
    EXPECT_EQ(controle.GetVersion(), 0);
    EXPECT_EQ(controle.GetStartTextControlePeriode(), "");
    EXPECT_FALSE(controle.GetRapportAvecGraphique());
    const TConducteur& premier = *controle.GetrConducteur()[0];
    EXPECT_FALSE(premier.GetisLoaded());
    EXPECT_EQ(premier.GetEtatLectureImagesDisque(), 0);
    const TLecture& lecture = *premier.GetrLecture()[0];
    EXPECT_FALSE(lecture.GetIgnoreArchive());
    EXPECT_EQ(lecture.GetLanguageChanged(), 0);

    EXPECT_EQ(controle.GetcalcConducteurNb(), 2);
    // Surname and first name are separated by two blanks; the file text is expected to have both
    // as well.
    EXPECT_EQ(controle.GetBGCh1(), "Dupont  Élise");
    EXPECT_EQ(controle.GetBGCh2(), "Durand  Paul");
    EXPECT_EQ(lecture.GetEtatLecture(), 0);
    EXPECT_EQ(lecture.GetactivityDays(), 3);
    EXPECT_EQ(premier.GetrModifActivite()[0]->GetValueInteger(), 42);
    // The first driver is not the main one and so gets the waiting title. This depends on
    // rConducteurPrincipal having been restored to the second driver.
    EXPECT_EQ(premier.GetTitreConducteurPrincipalOrNot(), "Conducteur en attente lors du contrôle");
    EXPECT_EQ(controle.GetrConducteur()[1]->GetTitreConducteurPrincipalOrNot(),
              "Conducteur au volant au moment du contrôle");
    EXPECT_EQ(controle.GetRecapInf_Retenues_NbTotal(), 1);
    EXPECT_EQ(controle.GetRecapInf_NonRetenues_NbTotal(), 1);
    // The date is written day first: 1 February 2009 becomes 01/02/2009.
    EXPECT_EQ(other.AllInstances<TCarteEntreprise>().front()->AsString(), "Carte société - 01/02/2009");
}

// Looks at the text of the file itself, where element names start with a small letter: BGCh1 is
// written as bGCh1. The computed calcConducteurNb and the transient version must be absent,
// although Version was set to 4.
TEST_F(ControleFichierTest, DerivedPersistentTextsAreWrittenButNotReadBack) {
    ControleComplet();
    const std::string text = SaveModelSpaceToXml(space);
    EXPECT_NE(text.find("<bGCh1><content>Dupont  Élise</content></bGCh1>"), std::string::npos);
    EXPECT_EQ(text.find("<calcConducteurNb>"), std::string::npos);
    // The angle brackets keep the search from matching an attribute called version, such as the
    // one in an XML declaration.
    EXPECT_EQ(text.find("<version>"), std::string::npos);
    EXPECT_NE(text.find("<lieuType><content>3</content></lieuType>"), std::string::npos);
}

TEST_F(ControleFichierTest, ControlFileOnDiskKeepsTheControl) {
    testing::TempFolder folder;
    // The fixture's space is already active, so it is deactivated before its persistence is
    // replaced and activated again afterwards.
    space.Deactivate();
    space.SetPersistence(std::make_unique<TModelXmlFilePersistence>(folder.File("R75JM.XML")));
    space.Activate();
    ControleComplet();
    // Has to come before the second space is activated, because that space takes its objects from
    // the file written here.
    space.UpdateDatabase();
    other.SetPersistence(std::make_unique<TModelXmlFilePersistence>(folder.File("R75JM.XML")));
    other.Activate();
    ExpectSameWrittenValues();
}

// Deletion must reach two levels down: the sub-readings and PreModifyActivity objects belong to
// the driver's reading, not to the driver directly. Counts are taken over the whole space, so an
// object left without an owner would show up. The deleted driver is not touched again.
TEST_F(ControleFichierTest, DeletingADriverDeletesWhatItOwns) {
    TControle& controle = ControleComplet();
    TConducteur* premier = controle.GetrConducteur()[0];
    premier->Delete();
    EXPECT_EQ(controle.GetrConducteur().Count(), 1);
    EXPECT_EQ(space.AllInstances<TInfraction>().size(), 0U);
    EXPECT_EQ(space.AllInstances<TLecture>().size(), 2U);  // the vehicle's and the card's
    EXPECT_EQ(space.AllInstances<TSousLecture>().size(), 0U);
    EXPECT_EQ(space.AllInstances<TPreModifyActivity>().size(), 0U);
    EXPECT_EQ(space.AllInstances<TModifActivite>().size(), 0U);
    EXPECT_EQ(space.AllInstances<TModifActiviteNew>().size(), 0U);
    EXPECT_EQ(space.AllInstances<TModifActiviteTXTUtilisateur>().size(), 0U);
}

}  // namespace
}  // namespace karvelon::controltest
