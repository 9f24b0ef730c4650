// The company-control space: its classes, searches, coverage, states, labels, tree and storage.
#include <gtest/gtest.h>

#include <sstream>

#include "model/company-control/uClassesEntreprise.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/persistence/zemArchive.h"
#include "platform/testing/TempFolder.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon::test_uClassesEntreprise {
namespace {

// A whole day number, so fractions added to it read as clock times: kJour + 1.5 is noon on 5
// March.
const TDateTime kJour = EncodeDate(2024, 3, 4);

// Every text is its key in brackets, "SD" its French text with the trailing blank.
void Textes(const std::string& key, std::string& text) { text = key == "SD" ? "Durée : " : "[" + key + "]"; }

// Each test gets its own control space. The helpers create every object through that space and
// wire it into the lists by hand, so no test deletes what it receives. Identities come first, then
// the controlable that holds one, then its files and periods, which take their owner type from the
// controlable.
class EntrepriseTest : public ::testing::Test {
protected:
    // Asking for the data object here, before anything else is created, gives it the first
    // identifier of the space, which NewObjectsTakeTheirCreationDefaults checks.
    EntrepriseTest() : data(controle.AssureDonneesControle()) {
        controle.OnLibelle = Textes;
        controle.DebutPeriode = kJour;
        controle.FinPeriode = kJour + 6;
        // The format settings are shared by the whole process, not held by the space, so the
        // destructor has to remove them or they would leak into later tests.
        SetZemFormatSettings(std::make_unique<TZemFormatSettings>());
    }
    ~EntrepriseTest() override { SetZemFormatSettings(nullptr); }

    // The forename is fixed, which is why the expected labels read "DUPONT JEAN" or "DURAND JEAN".
    TID1BConducteur* Conducteur(const char* nom, const char* carte, std::uint8_t nation = 0x11) {
        auto* identite = controle.Create<TID1BConducteur>();
        identite->SetDriverNom(nom);
        identite->SetDriverPrenom("JEAN");
        identite->SetCardNumberConducteur(carte);
        identite->SetCardIssuingMemberState(nation);
        return identite;
    }
    TID1BVehicule* Vehicule(const char* immatriculation, std::uint8_t nation = 0x11) {
        auto* identite = controle.Create<TID1BVehicule>();
        identite->SetVehicleRegistrationNumber(immatriculation);
        identite->SetVehicleRegistrationNation(nation);
        return identite;
    }
    // FindOrCreate may return an existing entry when the identity matches one, and its type is
    // then overwritten. Set the type before adding files or periods without activity, because
    // those helpers copy it.
    TControlableEntreprise& Controlable(TID1B* identite, TTypeProprietaire type) {
        TControlableEntreprise& controlable = *data.Controlables.FindOrCreate(identite);
        controlable.SetTypeProprietaire(type);
        return controlable;
    }
    // The same file object goes into two lists, the one of the whole control and the one of its
    // owner. It starts selected, unlike a newly created file, because coverage and states only
    // take selected files into account.
    TFichier1B& Fichier(TControlableEntreprise& controlable, const std::string& nom, TDateTime debut, TDateTime fin) {
        auto* fichier = controle.Create<TFichier1B>();
        fichier->FileName = nom;
        fichier->StartPeriode = debut;
        fichier->EndPeriode = fin;
        fichier->isSelected = true;
        fichier->TypeProprietaire = controlable.GetTypeProprietaire();
        fichier->Identite.Set(controlable.Identite.Get());
        data.Fichiers.Add(fichier);
        controlable.Fichiers.Add(fichier);
        return *fichier;
    }
    // The period is left in its unknown state with no slot. A test sets the state itself or lets
    // CheckPeriodesAutreControlable work it out.
    TPeriodeAutreControlable& Periode(TControlableEntreprise& controlable, TID1B* autre, TDateTime debut,
                                      TDateTime fin) {
        auto* periode = controle.Create<TPeriodeAutreControlable>();
        periode->StartPeriode = debut;
        periode->EndPeriode = fin;
        periode->Identite.Set(autre);
        controlable.PeriodesAutreControlable.Add(periode);
        return *periode;
    }
    TPeriodeSansActivite& SansActivite(TControlableEntreprise& controlable, TDateTime debut, TDateTime fin) {
        auto* periode = controle.Create<TPeriodeSansActivite>();
        periode->StartPeriode = debut;
        periode->EndPeriode = fin;
        periode->TypeProprietaire = controlable.GetTypeProprietaire();
        controlable.PeriodesSansActivite.Add(periode);
        return *periode;
    }

    // The order of these two members matters: data is bound to an object that controle makes, so
    // controle must be constructed first.
    TControleEntreprise controle;
    TDataControleEntreprise& data;
};

// Turns a space into its stored bytes so that two spaces can be compared as a whole.
std::string Stream(const TObjectSerializableSpace& space) {
    std::ostringstream stream;
    space.SaveToStream(stream);
    return stream.str();
}

TEST_F(EntrepriseTest, NewObjectsTakeTheirCreationDefaults) {
    EXPECT_EQ(data.ID(), kFirstObjectID);
    TControlableEntreprise& controlable = Controlable(nullptr, tpInconnu);
    EXPECT_TRUE(controlable.isSelected);
    EXPECT_EQ(controlable.GetIdentiteLibelle(), "???");
    TPeriodeAutreControlable& periode = Periode(controlable, nullptr, 0, 0);
    EXPECT_EQ(periode.Slot, -1);
    EXPECT_EQ(periode.GetEtatAutreControlable(), eacInconnu);
    EXPECT_EQ(periode.EtatInitial(), eacInconnu);
    TFichier1B& fichier = *controle.Create<TFichier1B>();
    EXPECT_FALSE(fichier.isSelected || fichier.Nouveau || fichier.Modifie || fichier.Lu);
    TControleEntreprise vide;
    EXPECT_EQ(vide.GetLibelle("SOK"), "???");
    EXPECT_EQ(vide.DonneesControle(), nullptr);
}

// FinPeriode is the start of the last day, so the usable end is that day at 23:59: with kJour + 6
// this is 10 March 23:59. The seven signature states share five texts, since 2 and 5 both read as
// OK and 4 and 6 both as an error.
TEST_F(EntrepriseTest, EndOfLastDayAndSignatureTexts) {
    EXPECT_DOUBLE_EQ(controle.GetFinPeriodeJour(), kJour + 6 + EncodeTime(23, 59, 0));
    const char* attendus[] = {"[SNonverifie]", "[SOKCledeTest]", "[SOK]", "[SNonsigne]", "[SErreur]", "[SOK]", "[SErreur]"};
    for (int etat = 0; etat < 7; ++etat) EXPECT_EQ(controle.GetEtatSignatureLibelle(etat), attendus[etat]) << etat;
}

// The first state given is kept as the initial one. Here "not covered" is set, then "partly
// covered"; ignoring and toggling back restores "not covered", not the later state. Toggling from
// OK does not lead to ignored but to eacErreur.
TEST_F(EntrepriseTest, ToggleIgnoreReturnsToTheFirstStateGiven) {
    TPeriodeAutreControlable& periode = Periode(Controlable(nullptr, tpConducteur), nullptr, 0, 0);
    periode.SetEtatAutreControlable(eacPeriodeNonCouverte);
    periode.SetEtatAutreControlable(eacPeriodeCouvertePartiellement);
    periode.ToggleIgnore();
    EXPECT_EQ(periode.GetEtatAutreControlable(), eacIgnore);
    periode.ToggleIgnore();
    EXPECT_EQ(periode.GetEtatAutreControlable(), eacPeriodeNonCouverte);
    periode.SetEtatAutreControlable(eacOK);
    periode.ToggleIgnore();
    EXPECT_EQ(periode.GetEtatAutreControlable(), eacErreur);
}

// Only the last part of the path is compared, without case, so two files of the same name in
// different folders cannot be told apart by this search.
TEST_F(EntrepriseTest, FileNameFoundWithoutFolderNorCase) {
    TControlableEntreprise& controlable = Controlable(Conducteur("A", "1"), tpConducteur);
    TFichier1B& fichier = Fichier(controlable, "/one/f.ddd", 0, 0);
    EXPECT_EQ(data.Fichiers.FindByFileName("/two/F.DDD"), &fichier);
    EXPECT_EQ(data.Fichiers.FindByFileName("F.DDD"), &fichier);
    EXPECT_EQ(data.Fichiers.FindByFileName("/one/g.ddd"), nullptr);
}

// The search first compares identifiers loosely: plates without case, blanks and underscores, card
// numbers on their first 14 characters. 1000000123456700 and 1000000123456799 share 10000001234567
// and so meet. Only then does the IdOption7 number decide, as for card "2", which reaches jean
// through 9.
TEST_F(EntrepriseTest, FindOrCreateByIdentifierThenByNumber) {
    TControlableEntreprise& camion = Controlable(Vehicule("AB_123 CD"), tpVehicule);
    TControlableEntreprise& jean = Controlable(Conducteur("JEAN", "1000000123456700"), tpConducteur);
    jean.Identite.Get()->SetIdOption7(9);
    EXPECT_EQ(data.Controlables.FindOrCreate(Vehicule("ab123cd")), &camion);
    EXPECT_EQ(data.Controlables.FindOrCreate(Conducteur("X", "1000000123456799")), &jean);  // 14 characters
    TID1BConducteur* numero = Conducteur("Y", "2");
    numero->SetIdOption7(9);
    EXPECT_EQ(data.Controlables.FindOrCreate(numero), &jean);
    EXPECT_EQ(data.Controlables.FindByIdentity(Vehicule("ab123cd")), nullptr);  // exact identifiers only
    EXPECT_EQ(data.FindControlable(nullptr), nullptr);
    TID1BConducteur* autre = Conducteur("Z", "3");
    TControlableEntreprise* nouveau = data.Controlables.FindOrCreate(autre);
    EXPECT_EQ(nouveau->Identite.Get(), autre);
    // Three entries prove that the matching lookups added nothing: camion, jean and the one made
    // for card "3".
    EXPECT_EQ(data.Controlables.GetCount(), 3);
}

// The period runs from 10 to 20. Full cover needs an unbroken chain between both ends, and
// touching bounds such as 15 and 15 count as joined. Partial cover needs at least one end inside a
// file, so 12 to 18 counts as not covered although it lies within the period.
TEST(Couverture, PassesOverTheOtherPartysFiles) {
    struct Case {
        const char* nom;
        std::vector<std::pair<double, double>> fichiers;
        TEtatAutreControlable etat;
    } cases[] = {
        {"none", {}, eacPeriodeNonCouverte},
        {"exact", {{10, 20}}, eacOK},
        {"wider", {{5, 25}}, eacOK},
        {"middle only", {{12, 18}}, eacPeriodeNonCouverte},
        {"start only", {{5, 15}}, eacPeriodeCouvertePartiellement},
        {"end only", {{15, 25}}, eacPeriodeCouvertePartiellement},
        {"two halves", {{10, 15}, {15, 20}}, eacOK},
        {"halves in reverse order", {{15, 20}, {10, 15}}, eacOK},
        {"halves with a hole", {{10, 14}, {16, 20}}, eacPeriodeCouvertePartiellement},
        {"chain from the start", {{13, 17}, {10, 13}, {17, 20}}, eacOK},
        {"outside", {{0, 9}, {21, 30}}, eacPeriodeNonCouverte},
    };
    for (const Case& c : cases) {
        // The list is built afresh for each row, in the row's order. The result must not depend on
        // that order: 13-17 comes before 10-13 in the chain case, yet 10-13-17-20 is still found.
        TAutreControlableList intervalles;
        for (const auto& [a, b] : c.fichiers) intervalles.push_back({a, b, false});
        EXPECT_EQ(CouverturePeriode(10, 20, intervalles), c.etat) << c.nom;
    }
}

// Each period holds its own identity object, so the vehicle is found by its plate and not by
// pointer. With b.ddd unselected, cover stops at kJour + 1: the period from kJour + 0.5 to kJour +
// 2 has its start covered and its end not, hence partial. An unmatched plate and a missing
// identity both give eacControlableInconnu.
TEST_F(EntrepriseTest, CoverageUsesTheSelectedFilesOfTheOtherParty) {
    TID1BVehicule* camion = Vehicule("AB-123-CD");
    TControlableEntreprise& conducteur = Controlable(Conducteur("A", "1"), tpConducteur);
    TControlableEntreprise& vehicule = Controlable(camion, tpVehicule);
    Fichier(vehicule, "/v/a.ddd", kJour, kJour + 1);
    Fichier(vehicule, "/v/b.ddd", kJour + 1, kJour + 2).isSelected = false;
    TPeriodeAutreControlable& couverte = Periode(conducteur, Vehicule("AB-123-CD"), kJour, kJour + 1);
    TPeriodeAutreControlable& partielle = Periode(conducteur, Vehicule("AB-123-CD"), kJour + 0.5, kJour + 2);
    TPeriodeAutreControlable& inconnue = Periode(conducteur, Vehicule("ZZ-999-ZZ"), kJour, kJour + 1);
    TPeriodeAutreControlable& sans = Periode(conducteur, nullptr, kJour, kJour + 1);
    data.CheckPeriodesAutreControlable();
    EXPECT_EQ(couverte.GetEtatAutreControlable(), eacOK);
    // The check gives "not covered" as the first state even when it ends in OK, and that first
    // state is the one a later ToggleIgnore falls back to.
    EXPECT_EQ(couverte.EtatInitial(), eacPeriodeNonCouverte);
    EXPECT_EQ(partielle.GetEtatAutreControlable(), eacPeriodeCouvertePartiellement);
    EXPECT_EQ(inconnue.GetEtatAutreControlable(), eacControlableInconnu);
    EXPECT_EQ(sans.GetEtatAutreControlable(), eacControlableInconnu);
}

// The name is chosen by rank: the designated controlable, then IntituleAutre, then the identity,
// and "Inconnu" when there is none. The role in brackets appears only once a slot is set, 0 for
// the driver and 1 for the second crew member, so slot -1 leaves it out.
TEST_F(EntrepriseTest, LabelsOfPeriods) {
    TControlableEntreprise& vehicule = Controlable(Vehicule("AB-123-CD"), tpVehicule);
    TControlableEntreprise& jean = Controlable(Conducteur("DUPONT", "1"), tpConducteur);
    TPeriodeAutreControlable& p = Periode(vehicule, Conducteur("DURAND", "2"), 0, 0);
    EXPECT_EQ(p.GetLibelle(), "DURAND JEAN - [SErreur]");
    p.Slot = 0;
    p.SetEtatAutreControlable(eacPeriodeCouvertePartiellement);
    EXPECT_EQ(p.GetLibelle(), "DURAND JEAN ([SConducteur])  - [SPCP]");
    p.Slot = 1;
    p.IntituleAutre = "DURAND Paul";
    p.SetEtatAutreControlable(eacIgnore);
    EXPECT_EQ(p.GetLibelle(), "DURAND Paul ([SConvoyeur])  - [SI]");
    p.ControlableDesigne.Set(&jean);
    p.SetEtatAutreControlable(eacOK);
    EXPECT_EQ(p.GetLibelle(), "DUPONT JEAN ([SConvoyeur])  - [SDP]");
    EXPECT_EQ(Periode(vehicule, nullptr, 0, 0).GetLibelle(), "Inconnu - [SErreur]");

    struct Case {
        TTypeProprietaire type;
        int minutes;
        const char* libelle;
    } cases[] = {
        {tpInconnu, 45, "Durée :  0 [SH] 45"},
        {tpConducteur, 20 * 60 + 30, "[SPSAD] 20 [SH]"},
        {tpVehicule, 60, "[SCSCD] 1 [SH]"},
        {tpVehicule, 59, "[SCSCD] 0 [SH] 59"},
    };
    for (const Case& c : cases) {
        // Minutes become a fraction of a day, for example 45/1440. The helper copies the vehicle
        // type from its owner, so the type of the row has to be set afterwards.
        TPeriodeSansActivite& periode = SansActivite(vehicule, kJour, kJour + c.minutes / 1440.0);
        periode.TypeProprietaire = c.type;
        EXPECT_EQ(periode.GetLibelle(), c.libelle);
    }
    // The heading names the other side: a vehicle lists drivers and a driver lists vehicles. The
    // support heading instead follows the type of the owner itself.
    EXPECT_EQ(vehicule.PeriodesAutreControlable.GetTypeProprietaireLibelle(), "[SConducteurs]");
    EXPECT_EQ(jean.PeriodesAutreControlable.GetTypeProprietaireLibelle(), "[SVehicules]");
    EXPECT_EQ(vehicule.PeriodesSansActivite.GetTypeSupportLibelle(), "[SCSC]");
    EXPECT_EQ(jean.PeriodesSansActivite.GetTypeSupportLibelle(), "[SDM]");
    EXPECT_EQ(Controlable(nullptr, tpInconnu).PeriodesSansActivite.GetTypeSupportLibelle(), "???");
}

// Here 3 is the good state and 1 asks for attention. One object is changed step by step, and each
// state is worked out again on every call, so a fault in a file, a period or a gap pulls the
// controlable to 1 and settling it brings back 3.
TEST_F(EntrepriseTest, StatesOfFilesListsAndControlables) {
    TControlableEntreprise& vehicule = Controlable(Vehicule("AB-123-CD"), tpVehicule);
    EXPECT_EQ(vehicule.GetEtat(), 1);  // nothing selected
    EXPECT_EQ(vehicule.PeriodesAutreControlable.GetEtat(), 2);
    EXPECT_EQ(vehicule.PeriodesSansActivite.GetEtat(), 3);
    TFichier1B& fichier = Fichier(vehicule, "/v/a.ddd", kJour, kJour + 1);
    EXPECT_EQ(fichier.GetEtat(), 1);  // not checked yet
    // The state of a file is read from this status text. A signature made with the test key still
    // gives 3, and the controlable reaches 3 although its empty list of periods stands at 2.
    fichier.SignatureTXT = SignatureStatusLine(0x0501, kSignatureTest);
    EXPECT_EQ(fichier.GetEtat(), 3);
    EXPECT_EQ(vehicule.GetEtat(), 3);
    TPeriodeAutreControlable& periode = Periode(vehicule, nullptr, 0, 0);
    periode.SetEtatAutreControlable(eacPeriodeNonCouverte);
    EXPECT_EQ(vehicule.GetEtat(), 1);
    EXPECT_EQ(vehicule.PeriodesAutreControlable.GetEtat(), 1);
    periode.ToggleIgnore();
    EXPECT_EQ(vehicule.GetEtat(), 3);
    EXPECT_EQ(vehicule.PeriodesAutreControlable.GetEtat(), 3);
    TPeriodeSansActivite& repos = SansActivite(vehicule, 0, 1);
    EXPECT_EQ(vehicule.GetEtat(), 1);
    repos.Ok = true;
    EXPECT_EQ(vehicule.GetEtat(), 3);
    fichier.SignatureTXT = SignatureStatusLine(0x0501, kSignatureErreur);
    EXPECT_EQ(fichier.GetEtat(), 1);
    EXPECT_EQ(vehicule.GetEtat(), 1);
    auto* disque = controle.Create<TDiskSheet>();
    EXPECT_EQ(disque->GetEtatSignature(), esNonSigne);
    EXPECT_EQ(disque->GetEtat(), 1);  // no current control: never linked
}

// GetSelectedFileCount includes the disc sheet, giving 2, while GetFichierCount leaves out discs
// and unselected files, giving 1. HasModifiedFile does look at discs, so one edited sheet is
// enough.
TEST_F(EntrepriseTest, SelectedFileCounts) {
    TControlableEntreprise& jean = Controlable(Conducteur("A", "1"), tpConducteur);
    Fichier(jean, "/a/1.ddd", 0, 1);
    Fichier(jean, "/a/2.ddd", 0, 1).isSelected = false;
    auto* disque = controle.Create<TDiskSheet>();
    disque->isSelected = true;
    jean.Fichiers.Add(disque);
    EXPECT_EQ(jean.GetSelectedFileCount(), 2);
    EXPECT_EQ(jean.GetFichierCount(), 1);
    EXPECT_FALSE(jean.HasModifiedFile());
    disque->Modifie = true;
    EXPECT_TRUE(jean.HasModifiedFile());
}

// The sort reorders the list itself, by the full label with its prefix and not by the bare plate.
// Entries are added as b, A, c so that creation order cannot pass.
TEST_F(EntrepriseTest, ControlablesSortedByLabelIgnoringCase) {
    Controlable(Vehicule("b-2"), tpVehicule);
    Controlable(Vehicule("A-1"), tpVehicule);
    Controlable(Vehicule("c-3"), tpVehicule);
    SortControlables(data.Controlables);
    std::vector<std::string> libelles;
    for (const TControlableEntreprise* c : data.Controlables) libelles.push_back(c->GetIdentiteLibelle());
    EXPECT_EQ(libelles, (std::vector<std::string>{"F___A-1", "F___b-2", "F___c-3"}));
}

// Adds a filled control for the tree tests. Each test calls Remplit itself, and jean stays null
// until then.
class ArbreTest : public EntrepriseTest {
protected:
    void Remplit() {
        TControlableEntreprise& vehicule = Controlable(Vehicule("AB-123-CD"), tpVehicule);
        vehicule.VehicleType = "Gods";
        // The older download is added first, noon on 5 March against 06:00 on 6 March, so the
        // newest-first order in the tree can only come from the dates.
        TFichier1B& ancien = Fichier(vehicule, "/v/a.ddd", kJour, kJour + 1);
        ancien.DownloadDateLocal = kJour + 1.5;
        Fichier(vehicule, "/v/b.ddd", kJour, kJour + 1).DownloadDateLocal = kJour + 2.25;
        Periode(vehicule, Conducteur("DURAND", "2"), kJour, kJour + 1).Slot = 0;
        SansActivite(vehicule, kJour, kJour + 0.5);

        jean = &Controlable(Conducteur("DUPONT", "1"), tpConducteur);
        auto* disque = controle.Create<TDiskSheet>();
        disque->StartPeriode = kJour;
        disque->Note = "n";
        for (const char* immatriculation : {"AB1", "AB2"}) {
            auto* contexte = controle.Create<TDiskSheetContext>();
            contexte->RegistrationNumber = immatriculation;
            contexte->StartTime = EncodeTime(23, 30, 0);
            disque->Contexts.Add(contexte);
        }
        // The disc goes into the driver's own list only and stays unselected, which is why its
        // node first appears without a tick.
        jean->Fichiers.Add(disque);
    }
    TControlableEntreprise* jean = nullptr;
};

// Filling the same tree again must find the existing nodes and refresh them; adding them anew
// would change both the dump and the node count. A detail without a value gets no node, as for the
// transport type, which Remplit leaves empty.
TEST_F(ArbreTest, SecondFillUpdatesInPlace) {
    Remplit();
    TArbreMemoire arbre;
    data.FillTree(arbre, tpVehicule);
    const std::string premier = arbre.Dump();
    const int noeuds = arbre.NodeCount();
    data.FillTree(arbre, tpVehicule);
    EXPECT_EQ(arbre.Dump(), premier);
    EXPECT_EQ(arbre.NodeCount(), noeuds);
    EXPECT_NE(premier.find("91 \"[STypVehic] : Gods\""), std::string::npos) << premier;
    EXPECT_EQ(premier.find("92 "), std::string::npos) << premier;  // no transport type
    // The latest download comes first.
    EXPECT_LT(premier.find("[SDechargele] 06/03/2024 [SA] 06:00"), premier.find("[SDechargele] 05/03/2024 [SA] 12:00"))
        << premier;
    EXPECT_NE(premier.find("04 \"[SSignatures] : [SNonverifie]\" (1)"), std::string::npos) << premier;
    EXPECT_EQ(premier.find("Controlable " + std::to_string(jean->ID())), std::string::npos);  // drivers apart
}

// Context keys count from 0 and their labels from 1, so the second context is ctx1 with the label
// 2.
TEST_F(ArbreTest, DiscNodesKeepTheirTickAndShowTheirContexts) {
    Remplit();
    TArbreMemoire arbre;
    data.FillTree(arbre, tpConducteur);
    const std::string texte = arbre.Dump();
    EXPECT_NE(texte.find("Disks \"[SDisks]\""), std::string::npos) << texte;
    EXPECT_NE(texte.find("ctx1 \"[SContext] 2\""), std::string::npos) << texte;
    EXPECT_NE(texte.find("03 \"[SStartTime] : 23:30\""), std::string::npos) << texte;
    EXPECT_NE(texte.find("TDiskSheet " + std::to_string(jean->Fichiers.GetItem(0)->ID()) + " [ ]"), std::string::npos)
        << texte;
    // isSelected sets the tick only when the node is created. After that the tick belongs to the
    // tree, so changing the field and filling again leaves the dump as it was.
    jean->Fichiers.GetItem(0)->isSelected = true;
    data.FillTree(arbre, tpConducteur);
    EXPECT_EQ(arbre.Dump(), texte);  // an existing disc node keeps its tick
}

TEST_F(ArbreTest, NothingWithoutControlables) {
    TArbreMemoire arbre;
    data.FillTree(arbre, tpConducteur);
    EXPECT_EQ(arbre.NodeCount(), 0);
}

// Covers the full path of a saved control: space to bytes, bytes to an archive entry, then back
// into a second space. The period is stored as ignored with an earlier first state, and it points
// at its own controlable, so links between objects are tested too.
TEST_F(EntrepriseTest, SpaceRoundTripsThroughTheControlArchive) {
    TControlableEntreprise& vehicule = Controlable(Vehicule("AB-123-CD"), tpVehicule);
    vehicule.TransportType = "Ja";
    TFichier1B& fichier = Fichier(vehicule, "/v/a.ddd", kJour, kJour + 1);
    fichier.idOwnerOption7 = 4;
    TPeriodeAutreControlable& periode = Periode(vehicule, Conducteur("D", "2"), kJour, kJour + 1);
    periode.SetEtatAutreControlable(eacPeriodeNonCouverte);
    periode.ToggleIgnore();
    periode.ControlableDesigne.Set(&vehicule);
    SansActivite(vehicule, kJour, kJour + 1).Ok = true;
    data.AddSupport("/support", true);
    auto* disque = controle.Create<TDiskSheet>();
    disque->Comment = "c";
    disque->Contexts.Add(controle.Create<TDiskSheetContext>());
    data.Fichiers.Add(disque);
    const std::string octets = Stream(controle);

    testing::TempFolder folder;
    const std::string zip = folder.File("C.ZIP");
    {
        // The block ends the writing archive before the same file is opened again for reading.
        TZemArchive archive(zip, true);
        archive.Replace(kEntreeControleEntreprise, octets);
        archive.Close();
    }
    const TZemArchive archive(zip, false);
    // An entry that is absent becomes an empty text, which loads without error as an empty space,
    // so such a failure shows up in the comparison of bytes below and not in the load.
    std::istringstream stream(archive.Extract(kEntreeControleEntreprise).value_or(""));
    TControleEntreprise relu;
    ASSERT_TRUE(relu.LoadFromStream(stream));
    // Loading only brings back the objects. This call attaches the loaded data object to the
    // space, and DonneesControle relies on it.
    relu.AdopteDonneesControle();
    // Equal bytes cover every stored field at once, but a field that is never written would go
    // unnoticed, which is why single values are checked as well.
    EXPECT_EQ(Stream(relu), octets);
    const TDataControleEntreprise& donnees = *relu.DonneesControle();
    ASSERT_EQ(donnees.Controlables.GetCount(), 1);
    const TControlableEntreprise& lu = *donnees.Controlables.GetItem(0);
    EXPECT_EQ(lu.GetTypeProprietaire(), tpVehicule);
    EXPECT_EQ(lu.PeriodesAutreControlable.TypeProprietaire, tpVehicule);
    EXPECT_EQ(lu.TransportType, "Ja");
    EXPECT_EQ(lu.Fichiers.GetItem(0)->idOwnerOption7, 4);
    EXPECT_EQ(lu.PeriodesAutreControlable.GetItem(0)->GetEtatAutreControlable(), eacIgnore);
    // The link must lead to the controlable of the new space, not to an object of the space that
    // was saved.
    EXPECT_EQ(lu.PeriodesAutreControlable.GetItem(0)->ControlableDesigne.Get(), &lu);
    EXPECT_TRUE(lu.PeriodesSansActivite.GetItem(0)->Ok);
    EXPECT_EQ(donnees.Supports.GetItem(0)->Repertoire, "/support");
    // Index 1 because the disc was added after the vehicle file. The cast shows that the class of
    // an object survives storage in a list of mixed files.
    const auto* disqueLu = dynamic_cast<const TDiskSheet*>(donnees.Fichiers.GetItem(1));
    ASSERT_NE(disqueLu, nullptr);
    EXPECT_EQ(disqueLu->Comment, "c");
    EXPECT_EQ(disqueLu->Contexts.GetCount(), 1);
}

// An empty stream is valid input, not an error: it loads no object at all, and adopting afterwards
// creates the data object that was not found.
TEST(EntrepriseStockage, EmptyEntryReadsAsAnEmptySpace) {
    TControleEntreprise controle;
    std::istringstream vide("");
    ASSERT_TRUE(controle.LoadFromStream(vide));
    EXPECT_EQ(controle.GetCount(), 0);
    controle.AdopteDonneesControle();
    ASSERT_NE(controle.DonneesControle(), nullptr);
    EXPECT_EQ(controle.DonneesControle()->Controlables.GetCount(), 0);
}

// Persistence knows only the base class, so it receives a maker: the first call returns the maker
// and the second builds the space. The period is set through the base and must arrive in the
// fields of the derived class.
TEST(EntrepriseStockage, PersistenceMakesCompanyControlSpaces) {
    const std::unique_ptr<TControleEntrepriseBase> space = FabriqueControleEntreprise()();
    EXPECT_NE(dynamic_cast<TControleEntreprise*>(space.get()), nullptr);
    space->SetPeriodeControle(kJour, kJour + 1);
    EXPECT_EQ(static_cast<TControleEntreprise&>(*space).FinPeriode, kJour + 1);
}

}  // namespace
}  // namespace karvelon::test_uClassesEntreprise
