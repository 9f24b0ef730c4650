// The reference model: its declaration, derived members, default texts, the file round trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "model/reference/BusinessClassesPyx.h"
#include "model/reference/uPosteSession.h"
#include "model/reference/uTextesReference.h"

namespace karvelon {
namespace {

// Checks the reference model in memory, going from its class descriptions, through texts derived
// from attributes and links, to an XML save and load. Most tests create objects in the fixture's
// space, change one attribute or link, and read the derived text again, which shows that such
// texts follow the current state instead of being frozen at creation. The two summary tests need
// no space and call the file name functions directly. The labels for places come from a text
// provider shared by the whole process, so the test that replaces it must put the default back.
class ReferenceModelTest : public ::testing::Test {
protected:
    ReferenceModelTest() : space(ModelPyx()) {
        SetRepertoireTravail("/travail/");
        space.Activate();
    }

    // The controller is created in the fixture's space, so tests may keep the reference and change
    // it later. The three arguments come in the order of the displayed text: MARTIN, Jean and M.
    // give "MARTIN Jean (M.)".
    TControleur& Controleur(const std::string& nom, const std::string& prenom, const std::string& civilite) {
        TControleur& controleur = space.Create<TControleur>();
        controleur.SetNom(nom);
        controleur.SetPrenom(prenom);
        controleur.SetCivilite(civilite);
        return controleur;
    }

    TModelSpace space;
};

// Looks at OwnMembers only, so inherited members are left out: InfractionGravite counts 0
// attributes although it inherits two from AncetreListe. A member is either a role or an
// attribute, and the flag picks which kind is counted.
int CountMembers(const TModelClassInfo& info, bool roles) {
    return static_cast<int>(std::count_if(info.OwnMembers().begin(), info.OwnMembers().end(),
                                          [roles](const TModelMemberInfo& m) { return m.IsRole() == roles; }));
}

TEST_F(ReferenceModelTest, ClassesCarryTheirAttributesAndRoles) {
    struct Case {
        // An empty base stands for a class without a parent, which is the case of RootPyx alone.
        const char* name;
        const char* base;
        bool persistent;
        int attributes;
        int roles;
    };
    const Case cases[] = {
        {"RootPyx", "", true, 0, 0},          {"ActiviteType", "RootPyx", true, 1, 0},
        {"Controleur", "RootPyx", true, 5, 3}, {"ControleurGrade", "RootPyx", true, 1, 1},
        {"FDCType", "RootPyx", true, 7, 1},    {"FETType", "RootPyx", true, 3, 1},
        {"FonctionnementType", "RootPyx", true, 1, 0}, {"LieuAire", "RootPyx", true, 6, 3},
        {"LieuCommune", "RootPyx", true, 2, 3}, {"LieuDepartement", "RootPyx", true, 3, 4},
        {"LieuVoie", "RootPyx", true, 1, 1},   {"Pays", "RootPyx", true, 9, 1},
        {"PermisCategorie", "RootPyx", true, 2, 1}, {"Poste", "RootPyx", true, 46, 5},
        {"Session", "RootPyx", true, 11, 9},   {"ControleRef", "RootPyx", false, 7, 0},
        {"InfractionType", "RootPyx", true, 11, 4}, {"DictionnaireRecord", "RootPyx", true, 3, 1},
        {"Dictionnaire", "RootPyx", true, 0, 2}, {"InfractionListe", "RootPyx", true, 5, 2},
        {"Fuseaux", "RootPyx", false, 4, 0},   {"SelectControleur", "RootPyx", true, 0, 2},
        {"InfractionGravite", "AncetreListe", true, 0, 1}, {"AncetreListe", "RootPyx", true, 2, 0},
        {"InfractionGroupe", "AncetreListe", true, 0, 1}, {"InfractionSousGroupe", "AncetreListe", true, 0, 2},
        {"Marque", "RootPyx", true, 2, 0},     {"InfractionReglementation", "RootPyx", true, 2, 4},
        {"ListeGenerique", "RootPyx", false, 3, 0}, {"RapportDataStatInfrac", "RootPyx", false, 4, 0},
        {"InfractionListeANePasDetecter", "RootPyx", true, 1, 0},
    };
    EXPECT_EQ(ModelPyx().Name(), "ModelPyx");
    // The total also covers a class that has no row above, since the table lists 31. Adding a
    // class to the model means changing this number as well as adding a row.
    EXPECT_EQ(ModelPyx().Classes().size(), 32u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TModelClassInfo* info = ModelPyx().FindClass(c.name);
        // A fatal check, because the next lines dereference info. It ends the whole test, not just
        // the current row.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->Base() != nullptr ? info->Base()->Name() : "", c.base);
        EXPECT_EQ(info->IsPersistent(), c.persistent);
        EXPECT_EQ(CountMembers(*info, false), c.attributes);
        EXPECT_EQ(CountMembers(*info, true), c.roles);
    }
    // A subclass of AncetreListe has Code and Intitule first.
    EXPECT_EQ(TInfractionSousGroupe::StaticClassInfo().Member(0).Name(), "Code");
    // Member counts inherited members first, unlike OwnMembers: InfractionSousGroupe has no
    // attribute of its own, yet index 1 is valid.
    EXPECT_EQ(TInfractionSousGroupe::StaticClassInfo().Member(1).Name(), "Intitule");
    EXPECT_EQ(TPoste::StaticClassInfo().FindMember("FDCNom")->Length(), 36);
}

// The sort text starts with 9 minus the priority, so that a plain ascending text sort puts the
// highest priority first. Priority 8 gives 1, hence "1 D - Allemagne".
TEST_F(ReferenceModelTest, CountriesSortByPriorityThenText) {
    struct Case {
        const char* code;
        const char* intitule;
        std::int32_t priorite;
        std::int32_t inverse;
        const char* tri;
    };
    // The rows are not in the expected order, and Albanie, first by alphabet, must come last
    // because its priority of 0 gives the prefix 9.
    const Case cases[] = {
        {"D", "Allemagne", 8, 1, "1 D - Allemagne"},
        {"AL", "Albanie", 0, 9, "9 AL - Albanie"},
        {"F", "France", 9, 0, "0 F - France"},
    };
    std::vector<TPays*> pays;
    for (const Case& c : cases) {
        TPays& p = space.Create<TPays>();
        p.SetCodeAlpha(c.code);
        p.SetIntitule(c.intitule);
        p.SetPriorite(c.priorite);
        // The nationality has its own sort text, built from the same prefix but without the
        // country code: "ND" with priority 8 gives "1 ND".
        p.SetNationalite("N" + std::string(c.code));
        EXPECT_EQ(p.GetPrioriteInv(), c.inverse) << c.code;
        EXPECT_EQ(p.GetTri(), c.tri);
        EXPECT_EQ(p.GetTriNationalite(), std::to_string(c.inverse) + " N" + c.code);
        pays.push_back(&p);
    }
    // Comparing as text is enough here because the prefix is a single digit for priorities 0 to 9.
    std::sort(pays.begin(), pays.end(), [](TPays* a, TPays* b) { return a->GetTri() < b->GetTri(); });
    EXPECT_EQ(pays[0]->GetCodeAlpha(), "F");
    EXPECT_EQ(pays[1]->GetCodeAlpha(), "D");
    EXPECT_EQ(pays[2]->GetCodeAlpha(), "AL");
    // After the sort, index 2 is Albanie. Both setters must show in the next read of the sort
    // text, whose prefix goes from 9 to 0.
    pays[2]->SetPriorite(9);
    pays[2]->SetIntitule("Albania");
    EXPECT_EQ(pays[2]->GetTri(), "0 AL - Albania");
}

TEST(ControleRefSummaryTest, SummaryOfAPlainName) {
    // The name is cut at fixed positions: 1 character, 2, 2, then 8 for the date as year, month,
    // day, then 6 that are not shown, and the rest without its extension. E75JD20060314093000 thus
    // gives "E 75 JD 14/03/2006". Underscores in the rest become spaces one for one, doubled ones
    // included. A short name is not rejected: "E75.XML" lets its extension slide into the next
    // fields, and an empty name leaves only the separators.
    const std::pair<const char*, const char*> cases[] = {
        {"E75JD20060314093000TRANSPORTS_EXEMPLE.XML", "E 75 JD 14/03/2006 TRANSPORTS EXEMPLE"},
        {"R75JM20090305140709AB-123-CD.XML", "R 75 JM 05/03/2009 AB-123-CD"},
        {"R75JM20090305140709__12_AB__.XML", "R 75 JM 05/03/2009   12 AB  "},
        {"E75JD20060314093000.XML", "E 75 JD 14/03/2006 "},
        {"E75.XML", "E 75 .X //ML "},
        {"", "   // "},
    };
    for (const auto& [name, resume] : cases) EXPECT_EQ(ResumeNomFichierControle(name), resume) << name;
}

TEST(ControleRefSummaryTest, SummaryOfANumberedName) {
    // Here a number comes before the name, and "^" stands for "/": "12^07" is shown as "12/07".
    // The second number, when there is one, is dropped. Unlike the plain summary, underscores in
    // the last part are kept. Without a number the leading space remains, so the text is one space
    // longer than the plain form.
    const std::pair<const char*, const char*> cases[] = {
        {"12^07_2_R75JM20090305140709AB^12.XML", "12/07 R 75 JM 05/03/2009 AB/12"},
        {"5_1_E75JD20060314093000TRANSPORTS_EXEMPLE.XML", "5 E 75 JD 14/03/2006 TRANSPORTS_EXEMPLE"},
        {"12^07_R75JM20090305140709AB.XML", "12/07 R 75 JM 05/03/2009 AB"},
        {"R75JM20090305140709AB-123-CD.XML", " R 75 JM 05/03/2009 AB-123-CD"},
        {"", "    // "},
    };
    for (const auto& [name, resume] : cases) EXPECT_EQ(ResumeSETNomFichierControle(name), resume) << name;
}

TEST_F(ReferenceModelTest, IndexEntrySummariesFollowTheFileName) {
    TControleRef& ref = space.Create<TControleRef>();
    // An entry without a file name still gives the bare separators, not an empty text.
    EXPECT_EQ(ref.GetResume(), "   // ");
    ref.SetFileName("E75JD20060314093000TRANSPORTS_EXEMPLE.XML");
    EXPECT_EQ(ref.GetResume(), "E 75 JD 14/03/2006 TRANSPORTS EXEMPLE");
    // The same entry takes a numbered name, and the summary is read from the new name with no
    // refresh call in between.
    ref.SetFileName("7^1_3_R13AB20100102030405XY.XML");
    EXPECT_EQ(ref.GetResumeSET(), "7/1 R 13 AB 02/01/2010 XY");
}

// A new control's entry bears a temporary name: while its control is loaded, the summaries come
// from the name the control's files will take, and from the file name again once it is cleared.
TEST_F(ReferenceModelTest, IndexEntrySummariesFollowTheLoadedControlsName) {
    TControleRef& ref = space.Create<TControleRef>();
    ref.SetFileName("PyxF7.XML");
    // Once set, this name wins over FileName, which stays "PyxF7.XML" throughout the test.
    ref.SetNomFichierControleOuvert("R75JM20090305140709AB-123-CD.XML");
    EXPECT_EQ(ref.GetResume(), "R 75 JM 05/03/2009 AB-123-CD");
    ref.SetNomFichierControleOuvert("7^1_3_R13AB20100102030405XY.XML");
    EXPECT_EQ(ref.GetResumeSET(), "7/1 R 13 AB 02/01/2010 XY");
    // The empty text is what marks that no control is loaded; the summary then falls back on
    // FileName.
    ref.SetNomFichierControleOuvert("");
    EXPECT_EQ(ref.GetResume(), ResumeNomFichierControle("PyxF7.XML"));
}

// Each key has one record that holds a text and an integer side by side, so writing one kind
// leaves the other alone. The default passed to a getter is returned only while the key has no
// record, and it is not stored.
TEST_F(ReferenceModelTest, DictionaryGetsAndSetsByExactKey) {
    TDictionnaire& dico = space.Create<TDictionnaire>();
    EXPECT_EQ(dico.GetValueString("DATEAETR", "01012008"), "01012008");
    EXPECT_EQ(dico.GetValueInteger("DATEAETR", 7), 7);
    EXPECT_EQ(dico.GetrDictionnaireRecord().Count(), 0);  // reading creates nothing

    dico.SetValueString("DATEAETR", "01012009");
    ASSERT_EQ(dico.GetrDictionnaireRecord().Count(), 1);
    dico.SetValueString("DATEAETR", "02012009");
    // Same key, other kind of value: the record count must stay at 1 and the text "02012009" must
    // survive.
    dico.SetValueInteger("DATEAETR", 12);
    EXPECT_EQ(dico.GetrDictionnaireRecord().Count(), 1);
    EXPECT_EQ(dico.GetValueString("DATEAETR", ""), "02012009");
    EXPECT_EQ(dico.GetValueInteger("DATEAETR", 0), 12);

    EXPECT_EQ(dico.GetValueString("dateaetr", "défaut"), "défaut");  // case counts
    // A key that differs only by case gets a second record, and the 12 under the first key is
    // untouched.
    dico.SetValueInteger("dateaetr", 3);
    EXPECT_EQ(dico.GetrDictionnaireRecord().Count(), 2);
    EXPECT_EQ(dico.GetValueInteger("DATEAETR", 0), 12);

    EXPECT_TRUE(dico.GetValueBoolean("drapeau", true));
    // A stored false must win over the default of true; otherwise a flag could not be switched
    // off.
    dico.SetValueBoolean("drapeau", false);
    EXPECT_FALSE(dico.GetValueBoolean("drapeau", true));
    // Records keep their order of creation, so "drapeau", the third key written, is at index 2.
    // The link back to the dictionary is set without any explicit call here.
    EXPECT_EQ(dico.GetrDictionnaireRecord()[2]->GetrDictionnaire(), &dico);
}

TEST_F(ReferenceModelTest, SessionControllersText) {
    TSession& session = space.Create<TSession>();
    // No slot object exists yet, but the text still shows one empty place.
    EXPECT_EQ(session.GetrControleurTXT(), "<<Aucun>>");

    TControleur& martin = Controleur("MARTIN", "Jean", "M.");
    TSelectControleur& first = session.GetrSelectControleur().AddNew();
    first.SetrControleur(&martin);
    // This second slot has no controller. It does not appear in the text until the workstation's
    // type asks for two places.
    session.GetrSelectControleur().AddNew();
    // Without a workstation type, one slot.
    EXPECT_EQ(session.GetrControleurTXT(), "MARTIN Jean (M.)");

    TPoste& poste = space.Create<TPoste>();
    TFDCType& force = space.Create<TFDCType>();
    // The number of places shown comes from NbControleur, reached through session, workstation and
    // type, and not from the number of slot objects.
    force.SetNbControleur(2);
    poste.SetrFDCType(&force);
    session.SetrPoste(&poste);
    EXPECT_EQ(session.GetrControleurTXT(), "MARTIN Jean (M.) - <<Aucun>>");

    // Three places for two slot objects: a missing slot reads the same as a slot without a
    // controller.
    force.SetNbControleur(3);
    EXPECT_EQ(session.GetrControleurTXT(), "MARTIN Jean (M.) - <<Aucun>> - <<Aucun>>");

    TControleur& durand = Controleur("DURAND", "Anne", "Mme");
    session.GetrSelectControleur()[1]->SetrControleur(&durand);
    // Changed after the link was made, to prove that the text reads the controller itself and not
    // a copy of his name.
    martin.SetPrenom("Paul");
    EXPECT_EQ(session.GetrControleurTXT(), "MARTIN Paul (M.) - DURAND Anne (Mme) - <<Aucun>>");
    // Linking the slot to the controller also fills the opposite role on the controller's side.
    EXPECT_EQ(durand.GetrSelectControleur().Count(), 1);
}

TEST_F(ReferenceModelTest, SessionPlaceTexts) {
    TSession& session = space.Create<TSession>();
    TLieuAire& aire = space.Create<TLieuAire>();
    aire.SetCode("A12");
    aire.SetIntitule("Aire de Beaune");
    TLieuCommune& commune = space.Create<TLieuCommune>();
    commune.SetCommune("Lyon");
    commune.SetCodePostal("69000");
    TLieuVoie& voie = space.Create<TLieuVoie>();
    voie.SetIntitule("A6");
    struct Case {
        std::int32_t lieuType;
        bool linked;
        const char* roue;
        const char* txt1;
        const char* txt2;
    };
    // Types 0 and 1 ignore the links, types 2 and 3 append the linked place to their label, and
    // values outside 0 to 3 give three empty texts. An unlinked place leaves the label alone, as
    // in "Aire : ".
    const Case cases[] = {
        {0, true, "E", "Bureau", ""},
        {1, true, "E", "Entreprise", ""},
        {2, true, "R", "Aire : A12", "Aire de Beaune"},
        {2, false, "R", "Aire : ", ""},
        {3, true, "R", "Autre lieu : Lyon (69000)", "A6"},
        {3, false, "R", "Autre lieu : ", ""},
        {-1, true, "", "", ""},
        {4, true, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lieuType);
        session.SetLieuType(c.lieuType);
        // One session serves all rows, so each row must also clear the links; otherwise an
        // unlinked row would still see the places of the row before it.
        session.SetrLieuAire(c.linked ? &aire : nullptr);
        session.SetrLieuCommune(c.linked ? &commune : nullptr);
        session.SetrLieuVoie(c.linked ? &voie : nullptr);
        EXPECT_EQ(session.GetCalc_TypeDeControle_RouE(), c.roue);
        EXPECT_EQ(session.GetCalc_LieuTypeTXT1(), c.txt1);
        EXPECT_EQ(session.GetCalc_LieuTypeTXT2(), c.txt2);
    }
}

TEST_F(ReferenceModelTest, PlaceLabelsComeFromTheInstalledTexts) {
    // Overrides the place labels only; the other texts keep the interface's own behaviour.
    struct Textes : ITextesReference {
        std::string GetLibelleTypeLieu(int kind) const override { return "Lieu" + std::to_string(kind) + " "; }
    } textes;
    TSession& session = space.Create<TSession>();
    session.SetLieuType(1);
    EXPECT_EQ(session.GetCalc_LieuTypeTXT1(), "Entreprise");
    SetTextesReference(&textes);
    EXPECT_EQ(session.GetCalc_LieuTypeTXT1(), "Lieu1 ");
    // The provider is a local object, so it must be taken out before the test ends or later tests
    // would reach a destroyed object. Passing nullptr brings the default labels back.
    SetTextesReference(nullptr);
    EXPECT_EQ(session.GetCalc_LieuTypeTXT1(), "Entreprise");
}

TEST_F(ReferenceModelTest, DefaultTexts) {
    TControleur& controleur = Controleur("MARTIN", "Jean", "M.");
    TLieuDepartement& dep = space.Create<TLieuDepartement>();
    dep.SetCode("75");
    dep.SetDepartement("Paris");
    TLieuCommune& commune = space.Create<TLieuCommune>();
    commune.SetCommune("Paris");
    commune.SetCodePostal("75001");
    TSession& session = space.Create<TSession>();
    session.SetrControleur(&controleur);
    TInfractionType& type = space.Create<TInfractionType>();
    type.SetNomReduit("Conduite continue");
    EXPECT_EQ(controleur.AsString(), "MARTIN Jean (M.)");
    // Two spaces separate the code from the name of a department, while a commune puts its postal
    // code in brackets.
    EXPECT_EQ(dep.AsString(), "75  Paris");
    EXPECT_EQ(commune.AsString(), "Paris (75001)");
    // A session has no text of its own: it shows its controller's, and an empty text when none is
    // linked.
    EXPECT_EQ(session.AsString(), "MARTIN Jean (M.)");
    EXPECT_EQ(type.AsString(), "Conduite continue");
    EXPECT_EQ(space.Create<TSession>().AsString(), "");
}

TEST_F(ReferenceModelTest, FifthClassFollowsTheGravity) {
    TInfractionType& type = space.Create<TInfractionType>();
    // Without a gravity the answer is false, so the missing link must be handled.
    EXPECT_FALSE(type.GetCinquiemeClasse());
    TInfractionGravite& gravite = space.Create<TInfractionGravite>();
    gravite.SetCode(2);
    type.SetrInfractionGravite(&gravite);
    EXPECT_TRUE(type.GetCinquiemeClasse());
    EXPECT_TRUE(type.GetCC());
    // The gravity is changed, not the link: both flags are worked out from its code at each read,
    // true for 2 and false for 3.
    gravite.SetCode(3);
    EXPECT_FALSE(type.GetCinquiemeClasse());
    EXPECT_FALSE(type.GetCC());
}

TEST_F(ReferenceModelTest, NewWorkstationDefaults) {
    const TPoste& poste = space.Create<TPoste>();
    // 2005, and the 2 below, are put in when the object is created; they are not mere zero
    // initialisation.
    EXPECT_EQ(poste.GetRacineNumeroBDC(), 2005);
    EXPECT_EQ(poste.GetRacineNumeroBDCTXT(), "2005");
    EXPECT_EQ(poste.GetLastNumeroBDC(), 0);
    EXPECT_EQ(poste.GetOPTIONSREPOS8H(), 2);
    EXPECT_EQ(poste.GetEnableDecalage(), 0);
    EXPECT_EQ(space.Create<TControleRef>().GetLieuType(), 0);
}

TEST_F(ReferenceModelTest, SavedAndLoadedWithTheirLinks) {
    TPoste& poste = space.Create<TPoste>();
    poste.SetCheminFichierControle("Controle\\");
    TInfractionReglementation& ue = space.Create<TInfractionReglementation>();
    ue.SetSystemeID("UE");
    poste.SetrInfractionReglementation(&ue);
    // The same regulation is linked through two distinct roles. Loading must restore both, each
    // with its own opposite end: a single workstation for one, a list for the other.
    poste.SetrRegTemp(&ue);
    TInfractionType& type = space.Create<TInfractionType>();
    TInfractionListe& l1 = space.Create<TInfractionListe>();
    TInfractionListe& l2 = space.Create<TInfractionListe>();
    l1.SetNorme(0.1875);
    // l2 goes in before l1 although it was created after it, so the loaded list proves that the
    // order of the role is saved and not the order of creation.
    type.GetrInfractionListe().Add(&l2);
    type.GetrInfractionListe().Add(&l1);
    TDictionnaire& dico = GetDictionnaire(space);
    dico.SetValueString("K", "V");
    // ControleRef is declared non-persistent, so this object must be absent from the copy.
    space.Create<TControleRef>().SetFileName("x.XML");

    TModelSpace copy(ModelPyx());
    LoadModelSpaceFromXml(copy, SaveModelSpaceToXml(space));
    // Identifiers survive the save, which is how the loaded twin of each object is found.
    auto* p = static_cast<TPoste*>(copy.FindById(poste.Id()));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetCheminFichierControle(), "Controle\\");
    ASSERT_NE(p->GetrInfractionReglementation(), nullptr);
    EXPECT_EQ(p->GetrInfractionReglementation()->GetSystemeID(), "UE");
    EXPECT_EQ(p->GetrRegTemp()->GetrPosteTemp(), p);
    EXPECT_EQ(p->GetrInfractionReglementation()->GetrPoste().Count(), 1);
    auto* t = static_cast<TInfractionType*>(copy.FindById(type.Id()));
    ASSERT_EQ(t->GetrInfractionListe().Count(), 2);
    EXPECT_EQ(t->GetrInfractionListe()[0]->Id(), l2.Id());
    EXPECT_DOUBLE_EQ(t->GetrInfractionListe()[1]->GetNorme(), 0.1875);
    EXPECT_EQ(t->GetrInfractionListe()[1]->GetrInfractionType().Count(), 1);
    EXPECT_EQ(GetDictionnaire(copy).GetValueString("K", ""), "V");
    EXPECT_TRUE(copy.AllInstances<TControleRef>().empty());  // transient
}

}  // namespace
}  // namespace karvelon
