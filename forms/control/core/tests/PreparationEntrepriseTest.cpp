// The company-control preparation over a started persistence module and a folder of a company's
// files: what the trees show, the support folders, the analysis, the ticks and the import.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "acquisition/disc/uImagesDisque.h"
#include "forms/control/core/uPreparationEntreprise.h"
#include "model/company-control/testing/DossierEntreprise.h"
#include "model/company-control/uClassesEntreprise.h"
#include "model/control/uControleServices.h"
#include "model/link/uLienZemBold.h"
#include "model/persistence/zemArchive.h"
#include "shell/core/tests/GlobalFixture.h"
#include "shell/core/uImportControle.h"
#include "shell/core/uOutilsControle.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemID1B.h"

namespace karvelon::test_PreparationEntrepriseTest {
namespace {

namespace kt = karvelon::testing;

// Dates count in days, so a fraction is a time of day: kJour + 0.25 is 4 March 2024 at 06:00, and
// kJour + 17.0 / 24 the same day at 17:00.
const TDateTime kJour = EncodeDate(2024, 3, 4);

// The default holder, whose label the tests below expect to be "DUPONT JEAN".
kt::TitulaireCarte Dupont() { return {}; }
kt::TitulaireCarte Martin() { return {"MARTIN", "PAUL", "1000000000000B01", 0x11, {1980, 1, 2}}; }
kt::TitulaireCarte Durand() { return {"DURAND", "LUC", "1000000000000C01", 0x11, {1975, 3, 4}}; }

// Answers yes to every question, so that a run never waits for a user.
struct DialoguesControleTest : IDialoguesControle {
    bool QuestionOuiNon(const std::string&) override { return true; }
};

// ---- what a node shows, on objects made by hand ----

class NoeudsTest : public ::testing::Test {
protected:
    NoeudsTest() {
        // Returns the key itself between angle brackets, so the tests can see which label was
        // asked for without depending on a language.
        espace.OnLibelle = [](const std::string& cle, std::string& texte) { texte = "<" + cle + ">"; };
        controlable = espace.Create<TControlableEntreprise>();
        controlable->SetTypeProprietaire(tpConducteur);
    }

    // Held as a member so that the same date formats apply for the whole test, both to the code
    // under test and to the expected texts.
    FormatSettingsGuard reglages{TZemFormatSettings()};
    TControleEntreprise espace;
    TControlableEntreprise* controlable = nullptr;
};

TEST_F(NoeudsTest, TextsBoundsAndHints) {
    auto* identite = espace.Create<TID1BConducteur>();
    identite->SetCardIssuingMemberState(0x11);
    identite->SetDriverNom("DUPONT");
    identite->SetDriverPrenom("JEAN");
    identite->SetCardNumberConducteur("1000000123456700");
    auto* fichier = espace.Create<TFichier1B>();
    fichier->FileName = "/tmp/societe/A/dupont.ddd";
    fichier->StartPeriode = kJour + 0.25;
    fichier->EndPeriode = kJour + 2.5;
    auto* periode = espace.Create<TPeriodeAutreControlable>();
    periode->IntituleAutre = "AB-123-CD";
    periode->StartPeriode = kJour;
    periode->EndPeriode = kJour + 1;
    auto* repos = espace.Create<TPeriodeSansActivite>();
    repos->StartPeriode = kJour + 3;
    repos->EndPeriode = kJour + 3.5;
    // The last value, 2, is the image that the Images test expects for a node made of plain text.
    TTreeText texte{"Titre", "01", 2};

    EXPECT_EQ(TexteNoeud(controlable, nullptr), "???");
    EXPECT_EQ(IndiceNoeud(controlable), "???");  // without identity, one line
    controlable->Identite.Set(identite);
    const std::string libelle = identite->GetLibelle();
    EXPECT_EQ(TexteNoeud(controlable, nullptr), libelle);
    EXPECT_EQ(IndiceNoeud(controlable), libelle + "\n" + identite->GetIdentifiantComplet());
    EXPECT_EQ(IndiceNoeud(fichier), "");  // hints on controlables only

    struct TCas {
        TTreeObject objet;
        const TTreeText* texte;
        std::string attendu;
    };
    // A node without an object shows the text passed beside it; the others take theirs from the
    // object, so they are given no text. A file shows its name without the folder.
    const TCas cas[] = {
        {std::monostate{}, &texte, "Titre"},
        {fichier, nullptr, "dupont.ddd"},
        {&controlable->PeriodesAutreControlable, nullptr, "<SVehicules>"},  // a driver's
        {&controlable->PeriodesSansActivite, nullptr, "<SDM>"},
        {periode, nullptr, periode->GetLibelle()},
        {repos, nullptr, repos->GetLibelle()},
    };
    for (const TCas& c : cas) EXPECT_EQ(TexteNoeud(c.objet, c.texte), c.attendu) << c.attendu;
    // The same list changes its caption with its owner: a driver's lists vehicles, a vehicle's
    // lists drivers.
    controlable->SetTypeProprietaire(tpVehicule);
    EXPECT_EQ(TexteNoeud(&controlable->PeriodesAutreControlable, nullptr), "<SConducteurs>");

    // Builds the expected text from the current settings instead of a fixed string, so it follows
    // the formats in force.
    const auto dateHeure = [](TDateTime date) {
        const TZemFormatSettings r = CurrentZemFormatSettings();
        return FormatDateTimeZem(r.ShortDateFormat + " " + r.ShortTimeFormat, date, r);
    };
    EXPECT_EQ(TexteDebut(fichier), dateHeure(kJour + 0.25));
    EXPECT_EQ(TexteFin(fichier), dateHeure(kJour + 2.5));
    EXPECT_EQ(TexteFin(repos), dateHeure(kJour + 3.5));
    // Only the partly covered state hides the bounds, and it hides both; the period itself keeps
    // its dates throughout the loop.
    for (auto [etat, montre] : {std::pair{eacOK, true}, std::pair{eacPeriodeCouvertePartiellement, false},
                                std::pair{eacPeriodeNonCouverte, true}}) {
        periode->SetEtatAutreControlable(etat);
        EXPECT_EQ(TexteDebut(periode), montre ? dateHeure(kJour) : "") << int{etat};
        EXPECT_EQ(TexteFin(periode), montre ? dateHeure(kJour + 1) : "") << int{etat};
    }
    EXPECT_EQ(TexteDebut(controlable), "");
}

// A file whose signature state the test chooses.
class TFichierSigne : public TFichier1B {
public:
    // Create passes the space first and then its own arguments, hence the order of the parameters.
    TFichierSigne(TObjectSerializableSpace* space, TEtatSignature etat) : TFichier1B(space), etat_(etat) {}
    TEtatSignature GetEtatSignature() const override { return etat_; }

private:
    TEtatSignature etat_;
};

TEST_F(NoeudsTest, Images) {
    auto* periode = espace.Create<TPeriodeAutreControlable>();
    TTreeText texte{"Titre", "01", 2};
    // Plain text nodes carry their own image number, here the 2 given above.
    EXPECT_EQ(ImageNoeud(std::monostate{}, &texte), 2);
    // Files: state 1 gives 1, state 3 gives 0.
    EXPECT_EQ(ImageNoeud(espace.Create<TFichierSigne>(esNonSigne), nullptr), 1);
    EXPECT_EQ(ImageNoeud(espace.Create<TFichierSigne>(esCleEuropeenneOk), nullptr), 0);
    // Periods of the other party: 0 for OK and ignored, else 1.
    for (auto [etat, image] : {std::pair{eacOK, 0}, std::pair{eacIgnore, 0}, std::pair{eacPeriodeNonCouverte, 1},
                               std::pair{eacPeriodeCouvertePartiellement, 1}, std::pair{eacControlableInconnu, 1}}) {
        periode->SetEtatAutreControlable(etat);
        EXPECT_EQ(ImageNoeud(periode, nullptr), image) << int{etat};
    }
    // Lists and controlables by their state.
    EXPECT_EQ(ImageNoeud(&controlable->PeriodesAutreControlable, nullptr), 2);  // empty
    controlable->PeriodesAutreControlable.Add(periode);
    // The period was left in the last state of the loop, eacControlableInconnu, whose image is 1,
    // and the list now shows 1 instead of the 2 of an empty list.
    EXPECT_EQ(ImageNoeud(&controlable->PeriodesAutreControlable, nullptr), 1);
    // This list is empty too, but gives 3: the two kinds of list do not share their image for the
    // empty case.
    EXPECT_EQ(ImageNoeud(&controlable->PeriodesSansActivite, nullptr), 3);
    EXPECT_EQ(ImageNoeud(controlable, nullptr), 1);  // no file ticked
}

TEST(RepertoireSupport, ExactlyOneTrailingSlash) {
    // Supports are compared by their folder text, so each spelling has to end up the same:
    // "/data/A", "/data/A/" and "/data/A//" all give "/data/A/". A closing backslash is replaced
    // as well, while those inside the path stay, and the root remains a single "/".
    for (auto [saisi, attendu] : {std::pair{"/data/A", "/data/A/"}, std::pair{"/data/A/", "/data/A/"},
                                  std::pair{"/data/A//", "/data/A/"}, std::pair{"C:\\data\\A\\", "C:\\data\\A/"},
                                  std::pair{"/", "/"}})
        EXPECT_EQ(RepertoireSupport(saisi), attendu) << saisi;
}

// ---- the runs, over a persistence module ----

class PreparationTest : public kt::GlobalTest {
protected:
    // Sets up the objects in order of dependence: the persistence module first, then the global
    // hooks, then the import, and last the preparation, which is given pointers to the import's
    // analyser and source file.
    PreparationTest() {
        TPersistanceConfig config;
        config.RepertoireExecutable = temp.Path() + "exe/";
        config.NouveauControleEntreprise = FabriqueControleEntreprise();
        module_ = std::make_unique<TDataModulePersistance>(std::move(config));
        module_->DataModuleCreate();
        SetDataModulePersistanceGlobal(module_.get());
        InstallLinkZemBold();
        SetControleShell(&shellControle);
        SetDialoguesControle(&dialoguesControle);
        CreeRepertoiresPoste();
        import = std::make_unique<TImportControle>();
        TEnvironnementPreparation env;
        env.Travail = temp.Path() + "travail/";
        env.Analyseur = &import->Analyse();
        env.Source = &import->Source1bFile();
        // Keeps each progress text, so that the import test can look at the last one.
        env.Progression = [this](const std::string& texte) { progres.push_back(texte); };
        // Keys come back untranslated, which keeps the expected texts free of any language.
        env.Traduit = [](const std::string& cle) { return cle; };
        preparation = std::make_unique<TPreparationEntreprise>(*module_, conducteurs, vehicules, std::move(env));
    }
    ~PreparationTest() override {
        // The preparation goes before the import because its environment points into it. The
        // global hooks are cleared afterwards, since the dialogues and the shell they point to are
        // members of this fixture and die with it.
        preparation.reset();
        import.reset();
        SetDialoguesControle(nullptr);
        SetControleShell(nullptr);
        SetControlableLinkFactory({});
    }

    // An open office control in ZIP mode over the week of kJour, saved.
    TControle& Controle() {
        bool cree = false;
        // EXPECT and not ASSERT, because the ASSERT macros need a function that returns void.
        EXPECT_TRUE(import->OuvreControleSiNecessaire(cree));
        TControle& controle = *module_->GetControleOuvert();
        controle.SetModeZIP(true);
        controle.SetLieuType(0);
        controle.SetDebutPeriodeControle(kJour);
        // The period runs from 4 to 10 March, wide enough for every file that Dossier makes.
        controle.SetFinPeriodeControle(kJour + 6);
        // Saved only once the mode and the period are set; the tests load the company control
        // after this.
        module_->SaveControle();
        return controle;
    }
    // Two card files of one driver, one of another, one vehicle-unit transfer, a disc of a third.
    void Dossier() {
        // Writes a card with three days of activity from debut and one use of the vehicle
        // AB-123-CD, from 06:00 on the first day to 17:00 on the third.
        const auto carte = [&](const std::string& nom, const kt::TitulaireCarte& titulaire, TDateTime debut) {
            dossier.WriteFile(nom, kt::CarteConducteur(titulaire, kt::JoursTypiques(debut, 3),
                                                       {{"AB-123-CD", 0x11, debut + 0.25, debut + 2 + 17.0 / 24}}));
        };
        carte("A/dupont.ddd", Dupont(), kJour);
        // Follows on from the first card: 4 to 6 March there, 7 to 9 March here. Unticking one of
        // the two therefore changes what is known of Dupont.
        carte("A/dupont_2.ddd", Dupont(), kJour + 3);
        carte("B/martin.ddd", Martin(), kJour + 1);
        // Gives Martin the number 9, which the import test later finds on the driver.
        dossier.WriteFile("B/driver_metadata.ini", kt::DriverMetadata(Martin(), 9));
        // Covers five days from 4 March and is dated 9 March at noon. It has Dupont at the wheel
        // on the first day and Martin on the second, both from 06:00 to 17:00.
        dossier.WriteFile("V/vu.ddd", kt::TransfertVehicule("AB-123-CD", kJour + 5.5, kt::JoursTypiques(kJour, 5),
                                                            {{Dupont(), 0, kJour + 0.25, kJour + 17.0 / 24},
                                                             {Martin(), 0, kJour + 1.25, kJour + 1 + 17.0 / 24}}));
        // Durand has no card file, only a disc, so his identity and his number 5 can come from
        // this file alone.
        dossier.WriteFile("D/driver_metadata.ini", kt::DriverMetadata(Durand(), 5));
        dossier.WriteFile("D/Disk_5_metadata.ini", kt::DiskMetadata("06/03/2024", {{"AB-123-CD", "06:00"}}));
        dossier.WriteFile("D/Disk_5_front.jpg", "JPEG");
        dossier.WriteFile("D/Disk_5_back.jpg", "JPEG");
    }
    // Adds a source at each call, even for a folder already listed; merging equal ones is left to
    // the analysis.
    void Source(TControle& controle, const std::string& repertoire, bool recursif = true) {
        TSourceCTRLEntreprise& source = controle.GetrSourceControleEntreprise().AddNew();
        source.SetRepertoire(repertoire);
        source.SetRecursif(recursif);
    }
    // Called anew after each analysis, because a changed period replaces the controlables and
    // earlier pointers would no longer be those of the trees.
    std::map<std::string, TControlableEntreprise*> ParLibelle() const {
        std::map<std::string, TControlableEntreprise*> controlables;
        for (TControlableEntreprise* c : preparation->Donnees()->Controlables) controlables[c->GetIdentiteLibelle()] = c;
        return controlables;
    }
    // The node of the object in the tree; -1.
    static ITreeSink::TNode Noeud(const ITreeSink& arbre, const TTreeObject& objet, ITreeSink::TNode depuis = ITreeSink::kRoot) {
        // Searches depth first and stops at the first match. The result holds only until the trees
        // are filled again, so the tests look nodes up afresh instead of keeping their numbers.
        for (ITreeSink::TNode enfant : arbre.Children(depuis)) {
            if (arbre.ObjectOf(enfant) == objet) return enfant;
            if (const ITreeSink::TNode trouve = Noeud(arbre, objet, enfant); trouve >= 0) return trouve;
        }
        return -1;
    }
    std::vector<std::string> EntreesArchive() const {
        TZemArchive archive(module_->GetControleZIPFileName(), false);
        std::vector<std::string> noms = archive.Names();
        // Sorted so that the expected lists do not depend on the order in which the import adds
        // the entries.
        std::sort(noms.begin(), noms.end());
        return noms;
    }

    TControleShellGlobal shellControle;
    DialoguesControleTest dialoguesControle;
    kt::TempFolder dossier;
    // Declared before the preparation, as are the two trees, because the preparation works on all
    // three and must not outlive them.
    std::unique_ptr<TImportControle> import;
    TArbreMemoire conducteurs;
    TArbreMemoire vehicules;
    std::vector<std::string> progres;
    std::unique_ptr<TPreparationEntreprise> preparation;
};

TEST_F(PreparationTest, AnalysisFillsBothTreesAndAddsEachSupportOnce) {
    Dossier();
    TControle& controle = Controle();
    module_->LoadControleEntreprise();
    // The closing slash is removed so that the first source is typed without it and the next one
    // with it.
    std::string sansBarre = dossier.Path();
    while (!sansBarre.empty() && sansBarre.back() == '/') sansBarre.pop_back();
    Source(controle, sansBarre);
    ASSERT_TRUE(preparation->Analyse(controle));
    EXPECT_GT(conducteurs.NodeCount(), 0);
    EXPECT_GT(vehicules.NodeCount(), 0);
    EXPECT_EQ(conducteurs.Children(ITreeSink::kRoot).size(), 3u);  // Dupont, Durand, Martin
    EXPECT_EQ(vehicules.Children(ITreeSink::kRoot).size(), 1u);
    ASSERT_EQ(preparation->Donnees()->Supports.GetCount(), 1);
    EXPECT_EQ(preparation->Donnees()->Supports.GetItem(0)->Repertoire, sansBarre + "/");

    // The same folder typed with its "/", and the analysis run again: still one support.
    Source(controle, sansBarre + "/");
    // The control now has two sources, but both come down to the same folder with the same choice
    // of sub-folders, so they share one support.
    ASSERT_TRUE(preparation->Analyse(controle));
    EXPECT_EQ(preparation->Donnees()->Supports.GetCount(), 1);
    Source(controle, sansBarre + "/", false);  // another choice of sub-folders is another support
    ASSERT_TRUE(preparation->Analyse(controle));
    EXPECT_EQ(preparation->Donnees()->Supports.GetCount(), 2);

    // A changed period starts from an empty space.
    ParLibelle().at("MARTIN PAUL")->isSelected = false;
    // Martin was just unticked by hand. Were the old space kept, he would still be unticked after
    // the analysis; finding him ticked again shows that everything was rebuilt.
    controle.SetPeriodeChanged(true);
    ASSERT_TRUE(preparation->Analyse(controle));
    // The analysis clears the flag itself, so the next one does not start from empty again.
    EXPECT_FALSE(controle.GetPeriodeChanged());
    EXPECT_TRUE(ParLibelle().at("MARTIN PAUL")->isSelected);
    // The three sources give two supports again, rebuilt from the control and not carried over.
    EXPECT_EQ(preparation->Donnees()->Supports.GetCount(), 2);
    EXPECT_EQ(conducteurs.Children(ITreeSink::kRoot).size(), 3u);
}

TEST_F(PreparationTest, TickingAFileRecomputesItsHolderAndARefusedTickIsUndone) {
    Dossier();
    TControle& controle = Controle();
    module_->LoadControleEntreprise();
    Source(controle, dossier.Path());
    ASSERT_TRUE(preparation->Analyse(controle));
    TControlableEntreprise& dupont = *ParLibelle().at("DUPONT JEAN");
    TFichier1B* carte = dupont.Fichiers.GetItem(0);
    const ITreeSink::TNode noeud = Noeud(conducteurs, carte);
    ASSERT_GE(noeud, 0);
    // Copies the dates and not the pointers, because a tick replaces the period objects and only
    // their bounds can be compared before and after.
    const auto bornes = [&] {
        std::vector<std::pair<TDateTime, TDateTime>> b;
        for (const TPeriodeAutreControlable* p : dupont.PeriodesAutreControlable) b.emplace_back(p->StartPeriode, p->EndPeriode);
        return b;
    };
    const auto periodes = bornes();
    ASSERT_TRUE(preparation->Coche(conducteurs, noeud, false));
    EXPECT_FALSE(carte->isSelected);
    // The node is searched for again: the first tick refilled the tree, and the number found
    // earlier may no longer be that of this file.
    EXPECT_FALSE(conducteurs.IsChecked(Noeud(conducteurs, carte)));
    EXPECT_NE(bornes(), periodes);
    // The tree shows the new periods, not the replaced ones.
    for (const TPeriodeAutreControlable* periode : dupont.PeriodesAutreControlable)
        EXPECT_GE(Noeud(conducteurs, const_cast<TPeriodeAutreControlable*>(periode)), 0);
    // Ticking the file again has to give back exactly the first periods, so the calculation
    // depends on the ticked files alone and not on the order of the clicks.
    ASSERT_TRUE(preparation->Coche(conducteurs, Noeud(conducteurs, carte), true));
    EXPECT_EQ(bornes(), periodes);

    // A disc already read into the control (state 4) is never ticked.
    TControlableEntreprise& durand = *ParLibelle().at("DURAND LUC");
    TFichier1B* disque = durand.Fichiers.GetItem(0);
    ASSERT_TRUE(disque->IsDisque());
    // The disc counts as already read once a driver with its holder's number, 5, has a reading
    // bearing the name of its metadata file.
    TConducteur& lu = controle.GetrConducteur().AddNew();
    lu.SetidOption7(5);
    TLecture& lecture = lu.GetrLecture().AddNew();
    lecture.SetFileName("Disk_5_metadata.ini");
    // Checked first, since the refusal below means nothing unless the disc really is in state 4.
    ASSERT_EQ(disque->GetEtat(), 4);
    // Starts from unticked, so that a tick wrongly accepted would show.
    disque->isSelected = false;
    EXPECT_FALSE(preparation->Coche(conducteurs, Noeud(conducteurs, disque), true));
    EXPECT_FALSE(disque->isSelected);
    // The refusal has to reach the tree too: its box must not stay ticked while the file is not.
    EXPECT_FALSE(conducteurs.IsChecked(Noeud(conducteurs, disque)));

    // A period without activity and a controlable take the tick as it is.
    TPeriodeSansActivite* repos = dupont.PeriodesSansActivite.GetCount() > 0 ? dupont.PeriodesSansActivite.GetItem(0) : nullptr;
    // The made-up activity need not leave a period without activity, so this part runs only if
    // there is one.
    if (repos != nullptr) {
        EXPECT_TRUE(preparation->Coche(conducteurs, Noeud(conducteurs, repos), true));
        EXPECT_TRUE(repos->Ok);
    }
    EXPECT_TRUE(preparation->Coche(conducteurs, Noeud(conducteurs, &dupont), false));
    EXPECT_FALSE(dupont.isSelected);
}

TEST_F(PreparationTest, APeriodLeadsToItsOtherPartyInTheOtherTree) {
    Dossier();
    TControle& controle = Controle();
    module_->LoadControleEntreprise();
    Source(controle, dossier.Path());
    ASSERT_TRUE(preparation->Analyse(controle));
    // The vehicle's label is its registration number behind the prefix "F___", the same form as in
    // the names of driver files.
    TControlableEntreprise& camion = *ParLibelle().at("F___AB-123-CD");
    TControlableEntreprise& martin = *ParLibelle().at("MARTIN PAUL");
    const TPeriodeAutreControlable* versCamion = nullptr;
    // Keeps the last period; one is enough, as Martin's files know only the one vehicle.
    for (const TPeriodeAutreControlable* p : martin.PeriodesAutreControlable) versCamion = p;
    ASSERT_NE(versCamion, nullptr);
    // Takes a node of one tree and returns nodes of the other. The const_cast is there because
    // tree objects are held as pointers to non-const.
    const auto noeuds = preparation->AutrePartie(
        conducteurs, Noeud(conducteurs, const_cast<TPeriodeAutreControlable*>(versCamion)));
    EXPECT_EQ(noeuds, std::vector<ITreeSink::TNode>{Noeud(vehicules, &camion)});
    EXPECT_EQ(&preparation->AutreArbre(conducteurs), &vehicules);

    // A period whose other party is not among the controlables leads nowhere.
    TPeriodeAutreControlable* inconnue = preparation->Espace()->Create<TPeriodeAutreControlable>();
    // An identity with nothing filled in, which matches none of the controlables.
    inconnue->Identite.Set(preparation->Espace()->Create<TID1BVehicule>());
    martin.PeriodesAutreControlable.Add(inconnue);
    // Needed for the new period to have a node at all; without it Noeud would return -1 and the
    // empty answer would prove nothing.
    preparation->RemplitArbres();
    EXPECT_TRUE(preparation->AutrePartie(conducteurs, Noeud(conducteurs, inconnue)).empty());
}

TEST_F(PreparationTest, ImportCreatesTheHoldersArchivesTheTickedFilesOnceAndNumbersThem) {
    Dossier();
    TControle& controle = Controle();
    // Created before the import with Martin's name and card number, by which the import is to
    // recognise him instead of adding a second Martin.
    TConducteur& dejaLa = controle.GetrConducteur().AddNew();  // Martin, from before
    dejaLa.SetNom("MARTIN");
    dejaLa.SetDCNumero(Martin().Carte);
    module_->LoadControleEntreprise();
    Source(controle, dossier.Path());
    ASSERT_TRUE(preparation->Analyse(controle));
    // Every file of Dupont unticked: Dupont comes from his last file, without a reading.
    TControlableEntreprise& dupont = *ParLibelle().at("DUPONT JEAN");
    // Each node is looked up at its turn, because the tick before it has refilled the tree.
    for (TFichier1B* fichier : dupont.Fichiers) preparation->Coche(conducteurs, Noeud(conducteurs, fichier), false);

    ASSERT_TRUE(preparation->Importe(controle, *import));
    EXPECT_TRUE(controle.GetExportCTRLEntrepriseDejaFait());
    // One step for each controlable: three drivers and one vehicle.
    EXPECT_EQ(progres.back(), "4/4");
    std::map<std::string, TConducteur*> conducteursParNom;
    std::vector<std::string> noms;
    for (TConducteur* c : controle.GetrConducteur()) {
        // Entries that stand for the company sit in the same list as the drivers and are left out
        // of the count.
        if (c->GetisEntreprise()) continue;
        conducteursParNom[c->GetNom()] = c;
        noms.push_back(c->GetNom());
    }
    // Martin keeps his place at the head as he was there first; the two created drivers follow.
    ASSERT_EQ(noms, (std::vector<std::string>{"MARTIN", "DUPONT", "DURAND"}));
    // Compares addresses: the existing object itself was completed, not replaced by an equal one.
    EXPECT_EQ(conducteursParNom.at("MARTIN"), &dejaLa);
    EXPECT_EQ(dejaLa.GetidOption7(), 9);
    EXPECT_EQ(dejaLa.GetrLecture().Count(), 1);
    TConducteur& dupontCree = *conducteursParNom.at("DUPONT");
    // Dupont has no ticked file left, so he is created with his identity but no reading.
    EXPECT_EQ(dupontCree.GetrLecture().Count(), 0);
    EXPECT_EQ(dupontCree.GetPrenom(), "JEAN");
    EXPECT_EQ(dupontCree.GetDCNumero(), Dupont().Carte);
    EXPECT_EQ(dupontCree.GetDCPays(), "11");
    TConducteur& durandCree = *conducteursParNom.at("DURAND");  // from its disc's identity
    EXPECT_EQ(durandCree.GetidOption7(), 5);
    EXPECT_EQ(durandCree.GetNaissance(), EncodeDate(1975, 3, 4));  // only discs: as a holder without ticked file
    ASSERT_EQ(controle.GetrVehicule().Count(), 1);
    EXPECT_EQ(controle.GetrVehicule()[0]->GetrLecture().Count(), 1);
    const std::vector<std::string> archives = EntreesArchive();
    // Only the ticked card and vehicle files go into the archive. Dupont's two cards are missing
    // because they were unticked, and Durand's disc adds no entry.
    EXPECT_EQ(archives, (std::vector<std::string>{"martin.ddd", "vu.ddd"}));

    // A second import makes and reads nothing more.
    const int nbConducteurs = controle.GetrConducteur().Count();
    ASSERT_TRUE(preparation->Importe(controle, *import));
    EXPECT_EQ(controle.GetrConducteur().Count(), nbConducteurs);
    EXPECT_EQ(controle.GetrVehicule().Count(), 1);
    EXPECT_EQ(dejaLa.GetrLecture().Count(), 1);
    EXPECT_EQ(EntreesArchive(), archives);
}

TEST_F(PreparationTest, TheImportRefreshesTheDriversDiscImageStatesFromTheWorkingFolderOnlyWhenSetTo) {
    Dossier();
    TControle& controle = Controle();
    TConducteur& martin = controle.GetrConducteur().AddNew();  // from before, its state stale
    martin.SetNom("MARTIN");
    martin.SetDCNumero(Martin().Carte);
    // A value that is no longer true: no disc waits for Martin in the working folder, so a refresh
    // has to bring it down to 0.
    martin.SetEtatLectureImagesDisque(2);
    module_->LoadControleEntreprise();
    Source(controle, dossier.Path());
    ASSERT_TRUE(preparation->Analyse(controle));
    // A disc of Durand (number 5) waits in the control's disc folder of the working folder.
    const std::filesystem::path attente = RepertoireImagesConducteur(preparation->Environnement().Travail, controle, 5);
    std::filesystem::create_directories(attente);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the import looks for it.
    std::ofstream(attente / "Disk_7_metadata.ini") << kt::DiskMetadata("05/03/2024", {{"AB-123-CD", "06:00"}});

    // Returns a map ordered by name, so the comparison does not depend on the order in which the
    // drivers were created.
    const auto etats = [&] {
        std::map<std::string, int> e;
        for (const TConducteur* c : controle.GetrConducteur())
            if (!c->GetisEntreprise()) e[c->GetNom()] = c->GetEtatLectureImagesDisque();
        return e;
    };
    ASSERT_TRUE(preparation->Importe(controle, *import));  // the setting off: untouched
    // Martin keeps his stale 2, and Durand stays at 0 although a disc is waiting for him.
    EXPECT_EQ(etats(), (std::map<std::string, int>{{"DUPONT", 0}, {"DURAND", 0}, {"MARTIN", 2}}));

    // Works on a copy of the environment, so the fixture's own preparation keeps the setting off;
    // the analyser and source pointers are shared by both.
    TEnvironnementPreparation env = preparation->Environnement();
    env.EtatLectureImagesDisque = true;
    TPreparationEntreprise avecEtats(*module_, conducteurs, vehicules, std::move(env));
    ASSERT_TRUE(avecEtats.Importe(controle, *import));
    // All the drivers are looked at again, not only those with a disc: Durand goes from 0 to 2 for
    // the one that waits, and Martin falls from 2 to 0.
    EXPECT_EQ(etats(), (std::map<std::string, int>{{"DUPONT", 0}, {"DURAND", 2}, {"MARTIN", 0}}));
}

TEST_F(PreparationTest, TheSetProfileTakesTheControlsDiscFolderIntoTheFirstSource) {
    TControle& controle = Controle();
    const std::filesystem::path travail = temp.Path() + "travail/";
    // The number becomes a single folder name: the space in "BDC 12" turns into an underscore, and
    // ".." into "__", which keeps the folder under OPTION7 instead of climbing out of it.
    for (auto [numero, dossierAttendu] : {std::pair{"BDC 12", "BDC_12"}, std::pair{"..", "__"}}) {
        controle.SetNumeroBDC(numero);
        SourceOption7(controle, travail);
        // Both passes use the same control, so the second has to overwrite the source written by
        // the first.
        ASSERT_EQ(controle.GetrSourceControleEntreprise().Count(), 1);  // written, not added
        const TSourceCTRLEntreprise& source = *controle.GetrSourceControleEntreprise()[0];
        EXPECT_EQ(source.GetRepertoire(), (travail / "OPTION7" / dossierAttendu).generic_string() + "/") << numero;
        EXPECT_TRUE(source.GetRecursif());
    }
}

}  // namespace
}  // namespace karvelon::test_PreparationEntrepriseTest
