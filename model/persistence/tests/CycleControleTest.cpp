// A control's file from its temporary name to its derived name: opening, saving, company-control
// data in the archive, renaming.
#include <filesystem>

#include "model/persistence/tests/PersistanceFixture.h"
#include "model/persistence/uCycleControle.h"
#include "model/persistence/zemArchive.h"

namespace karvelon::testing {
namespace {

// The workstation as the control model sees it; the open file is the module's.
class TShellTest : public IControleShell {
public:
    TDateTime Maintenant() const override { return EncodeDateTime(2009, 3, 5, 14, 7, 9); }
    std::string GetCodePaysPoste() const override { return "75"; }
    std::string GetNomFichierControle() const override { return Module ? Module->GetNomFichierControle() : ""; }
    TDataModulePersistance* Module = nullptr;
};

class CycleControleTest : public PersistanceTest {
protected:
    // The module is built and started before the shell is installed, and the shell gets its module
    // pointer before SetControleShell makes it visible.
    CycleControleTest() : module(Start(ModelControle())) {
        shell.Module = module.get();
        SetControleShell(&shell);
    }
    // Runs before the members are destroyed, so the registered pointer is cleared while shell and
    // module still exist.
    ~CycleControleTest() override { SetControleShell(nullptr); }

    TControleRef& Entree() { return module->Reference().Create<TControleRef>(); }

    // Opens the entry's control and fills its kind letters as the shell does when it fetches it.
    TControle& Ouvre(TControleRef& entree) {
        TControle& controle = OuvreControle(*module, entree);
        // Only empty letters are filled: a control read back from its file keeps those saved with
        // it.
        if (controle.GetLang_E().empty()) controle.SetLang_E("E");
        if (controle.GetLang_R().empty()) controle.SetLang_R("R");
        return controle;
    }

    // A road control of Jean Martin for the vehicle AB-123-CD.
    static void Remplit(TControle& controle) {
        // Kind 3 selects the R letter. With country 75, the initials JM and the fixed clock, the
        // derived name is R, 75, JM, 20090305140709, then AB-123-CD.
        controle.SetLieuType(3);
        controle.SetControleur_Prenom("Jean");
        controle.SetControleur_Nom("Martin");
        controle.SetImmatriculation("AB-123-CD");
    }

    bool ExisteControle(const std::string& name) const { return std::filesystem::exists(Controle(name)); }

    // Opens a new road control and closes it: the entry and the file keep the temporary name.
    TControleRef& FermeSansRenommer() {
        TControleRef& entree = Entree();
        Remplit(Ouvre(entree));
        // Copied before the close, because a rename would change the entry's name. Callers must
        // first make renaming impossible, by occupying the derived name or by setting
        // NePasRenommer.
        const std::string temporaire = entree.GetFileName();
        FermeControle(*module, entree);
        EXPECT_EQ(entree.GetFileName(), temporaire);
        EXPECT_TRUE(ExisteControle(temporaire));
        return entree;
    }

    TShellTest shell;
    std::unique_ptr<TDataModulePersistance> module;
};

TEST_F(CycleControleTest, ANewControlGoesFromItsTemporaryNameToItsDerivedName) {
    TControleRef& entree = Entree();
    TControle& controle = Ouvre(entree);
    const std::string temporaire = entree.GetFileName();
    EXPECT_TRUE(temporaire.starts_with("Pyx") && temporaire.ends_with(".XML")) << temporaire;
    EXPECT_EQ(module->GetNomFichierControle(), temporaire);
    EXPECT_EQ(module->GetControleOuvert(), &controle);
    Remplit(controle);

    FermeControle(*module, entree);
    EXPECT_EQ(entree.GetFileName(), "R75JM20090305140709AB-123-CD.XML");
    EXPECT_TRUE(ExisteControle("R75JM20090305140709AB-123-CD.XML"));
    EXPECT_FALSE(ExisteControle(temporaire));
    // Closing deactivates the control space, so the controle reference must not be used from here
    // on.
    EXPECT_FALSE(module->Controle().IsActive());
    EXPECT_EQ(module->GetNomFichierControle(), "");
    EXPECT_EQ(module->ControleEntreprise(), nullptr);

    TControle& relu = Ouvre(entree);
    EXPECT_EQ(relu.GetImmatriculation(), "AB-123-CD");
    EXPECT_EQ(entree.GetFileName(), "R75JM20090305140709AB-123-CD.XML");
    FermeControle(*module, entree);  // same name: nothing to rename
    EXPECT_EQ(entree.GetFileName(), "R75JM20090305140709AB-123-CD.XML");
    EXPECT_TRUE(ExisteControle("R75JM20090305140709AB-123-CD.XML"));
}

TEST_F(CycleControleTest, TheIndexReadsASavedControl) {
    TControleRef& entree = Entree();
    Remplit(Ouvre(entree));
    FermeControle(*module, entree);
    // With the entry gone, the rebuild can only make a new one from the file on disk.
    entree.Delete();
    module->RebuildControleRefList();
    const std::vector<TControleRef*> refs = module->Reference().AllInstances<TControleRef>();
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs[0]->GetFileName(), "R75JM20090305140709AB-123-CD.XML");
    EXPECT_EQ(refs[0]->GetLieuType(), 3);
    // The entry holds the time to the minute, so 14:07:09 comes back as 14:07:00; the tolerance of
    // 1e-9 day leaves room for rounding only.
    EXPECT_NEAR(refs[0]->GetDateHeureControle(), EncodeDateTime(2009, 3, 5, 14, 7, 0), 1e-9);
    EXPECT_EQ(refs[0]->GetResume(), "R 75 JM 05/03/2009 AB-123-CD");
}

TEST_F(CycleControleTest, CompanyControlDataGoesIntoTheArchiveAndComesBack) {
    TControleRef& entree = Entree();
    TControle& controle = Ouvre(entree);
    const std::string temporaire = entree.GetFileName();
    controle.SetLieuType(1);
    controle.SetControleur_Prenom("Jean");
    controle.SetControleur_Nom("Dupont");
    controle.SetModeZIP(true);
    TEntreprise& entreprise = module->Controle().Create<TEntreprise>();
    entreprise.SetNomCondense("TRANSPORTS EXEMPLE");
    controle.SetrEntreprise(&entreprise);
    module->LoadControleEntreprise();  // a new company control: silent
    EXPECT_TRUE(notifier.Messages.empty());
    EXPECT_EQ(Entreprise(*module).Debut, controle.GetDebutPeriodeControle());
    EXPECT_EQ(Entreprise(*module).Fin, controle.GetFinPeriodeControle());
    Entreprise(*module).Donnees->Texte = "support USB";

    FermeControle(*module, entree);
    // Kind 1 selects E, Jean Dupont gives JD, and the space in the company name becomes an
    // underscore.
    const std::string nom = "E75JD20090305140709TRANSPORTS_EXEMPLE";
    EXPECT_EQ(entree.GetFileName(), nom + ".XML");
    // Dropping the last 4 characters removes .XML, so this looks for an archive under the
    // temporary name: none may stay behind.
    EXPECT_FALSE(ExisteControle(temporaire.substr(0, temporaire.size() - 4) + ".ZIP"));
    ASSERT_TRUE(ExisteControle(nom + ".ZIP"));
    EXPECT_TRUE(TZemArchive(Controle(nom + ".ZIP"), false).Contains("CtrlEntreprise.DAT"));

    Ouvre(entree);
    ASSERT_NE(Entreprise(*module).Donnees, nullptr);
    // Reopening without a stored object would create an empty TFakeDonnees, so this text, not the
    // mere presence of Donnees, shows that the archive was read.
    EXPECT_EQ(Entreprise(*module).Donnees->Texte, "support USB");
    EXPECT_TRUE(notifier.Messages.empty());
}

TEST_F(CycleControleTest, FilesAreNotRenamedOntoAnotherControl) {
    // The derived name is occupied before the close, so the control must stay under its temporary
    // name and the other file must keep its content.
    temp.WriteFile("travail/Controle/R75JM20090305140709AB-123-CD.XML", "un autre contrôle");
    FermeSansRenommer();
    EXPECT_EQ(temp.ReadFile("travail/Controle/R75JM20090305140709AB-123-CD.XML"), "un autre contrôle");
}

TEST_F(CycleControleTest, CountrySettingsChooseTheName) {
    // The module was given the address of etat, so a flag changed after the start still counts at
    // the next close.
    etat.NePasRenommer = true;
    TControleRef& entree = FermeSansRenommer();

    etat.NePasRenommer = false;
    struct ProfilSet : IRecapProfil {
        bool IsPaysSet() const override { return true; }
    } profil;
    SetRecapProfil(&profil);
    TControle& controle = Ouvre(entree);
    // The slash can't stand in a file name and becomes ^, so 12/07 gives the prefix 12^07_0_
    // before the usual name.
    controle.SetNumeroBDC("12/07");
    FermeControle(*module, entree);
    SetRecapProfil(nullptr);
    EXPECT_EQ(entree.GetFileName(), "12^07_0_R75JM20090305140709AB-123-CD.XML");
}

TEST_F(CycleControleTest, APendingNameIsTakenByANewEntry) {
    TControleRef& entree = Entree();
    // The third argument names the file of an entry that has none yet, in place of a generated
    // temporary name.
    OuvreControle(*module, entree, "E13JM20090101000000X.XML");
    EXPECT_EQ(entree.GetFileName(), "E13JM20090101000000X.XML");
    EXPECT_EQ(module->GetControleXMLFileName(), Controle("E13JM20090101000000X.XML"));
}

TEST_F(CycleControleTest, TheGivenCreationMakesOnlyAMissingControl) {
    int creations = 0;
    // Counts its calls: the first opening finds no stored control and creates one, the second
    // loads the saved one, so creations stays at 1 and no duplicate appears in the space.
    const TCreationControle cree = [&]() -> TControle& {
        ++creations;
        TControle& controle = module->Controle().Create<TControle>();
        Remplit(controle);
        return controle;
    };
    TControleRef& entree = Entree();
    EXPECT_EQ(OuvreControle(*module, entree, "", cree).GetControleur_Nom(), "Martin");
    FermeControle(*module, entree);
    EXPECT_EQ(OuvreControle(*module, entree, "", cree).GetControleur_Nom(), "Martin");
    EXPECT_EQ(creations, 1);
    EXPECT_EQ(module->Controle().AllInstances<TControle>().size(), 1u);
}

TEST_F(CycleControleTest, ClosingWithoutAnOpenControlDoesNothing) {
    TControleRef& entree = Entree();
    FermeControle(*module, entree);
    EXPECT_EQ(entree.GetFileName(), "");
    // A file name alone isn't an open control: with nothing in the space, the close must not write
    // PyxA.XML.
    module->SetControleFile("PyxA.XML");
    FermeControle(*module, entree);
    EXPECT_FALSE(ExisteControle("PyxA.XML"));
}

}  // namespace
}  // namespace karvelon::testing
