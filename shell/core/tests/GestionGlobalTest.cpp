// The main program's global state: current objects, debug mode, workstation helpers, regulation
// dates and the checked period on an injected clock, the speed marker, the control's archive and
// the company register's calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/persistence/zemArchive.h"
#include "platform/FileOps.h"
#include "shell/core/tests/GlobalFixture.h"
#include "shell/core/uArchiveControle.h"
#include "shell/core/uMarqueurVitesse.h"
#include "shell/core/uRegistreEntreprises.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon {
namespace {

using testing::GlobalTest;

// ---- workstation, session, dictionary ----

TEST_F(GlobalTest, AnEmptyReferenceSpaceGetsOneLinkedPairAndOneDictionary) {
    // The session is asked for first, so the workstation it is linked to must be the very one that
    // GetPoste returns afterwards, not a second object.
    TSession& session = GetSession();
    TPoste& poste = GetPoste();
    TDictionnaire& dictionnaire = GetDictionnaire();
    EXPECT_EQ(session.GetrPoste(), &poste);
    EXPECT_TRUE(poste.GetrSession().Includes(&session));
    EXPECT_EQ(session.GetrDictionnaireAppli(), &dictionnaire);
    EXPECT_EQ(&GetDictionnaire(), &dictionnaire);
    TModelSpace& reference = module_->Reference();
    // Counting the instances catches a duplicate that the getters would hide by returning the same
    // object each time.
    EXPECT_EQ(reference.AllInstances(TPoste::StaticClassInfo()).size(), 1u);
    EXPECT_EQ(reference.AllInstances(TSession::StaticClassInfo()).size(), 1u);
    EXPECT_EQ(reference.AllInstances(TDictionnaire::StaticClassInfo()).size(), 1u);
}

TEST_F(GlobalTest, WithoutAPersistenceModuleTheWorkstationRaises) {
    // Without the module there is no reference space to hold a workstation, so GetPoste raises,
    // while the control's file name is simply empty.
    SetDataModulePersistanceGlobal(nullptr);
    EXPECT_THROW(GetPoste(), EZEMException);
    EXPECT_EQ(GetNomFichierControle(), "");
}

TEST_F(GlobalTest, WorkstationCountryCodeAndRegulation) {
    // No department or regulation is linked yet, so these are the fallbacks: two underscores and
    // UE.
    EXPECT_EQ(GetCodePaysPoste(), "__");
    EXPECT_EQ(GetReglementationPoste(), "UE");
    TModelSpace& reference = module_->Reference();
    TLieuDepartement& departement = reference.Create<TLieuDepartement>();
    GetPoste().SetrLieuDepartement(&departement);
    // The code is brought to exactly two characters: a shorter one is padded with underscores, a
    // longer one is cut, so 751 gives 75.
    for (const auto& [code, attendu] : {std::pair{"7", "7_"}, {"751", "75"}, {"", "__"}, {"2A", "2A"}}) {
        departement.SetCode(code);
        EXPECT_EQ(GetCodePaysPoste(), attendu) << code;
    }
    TInfractionReglementation& reglementation = reference.Create<TInfractionReglementation>();
    reglementation.SetSystemeID("AETR");
    GetPoste().SetrInfractionReglementation(&reglementation);
    EXPECT_EQ(GetReglementationPoste(), "AETR");
}

TEST_F(GlobalTest, TheWorkstationFoldersAreCreated) {
    TPoste& poste = GetPoste();
    poste.SetCheminFichierControle("Ctrl\\Fichiers\\");
    poste.SetCheminImportFichierCarte("Import/Cartes/");
    poste.SetCheminImportFichierTachy("Import\\Tachy\\");
    // An absolute path is kept as it is, whereas the relative ones in this test end up under
    // travail. Backslashes and slashes both work as separators.
    poste.SetCheminImportCleMemoire(temp.Path() + "ailleurs/Cle/");
    poste.SetCheminTemporaire("Temp\\");
    EXPECT_TRUE(CreeRepertoiresPoste());
    for (const char* dossier : {"travail/Ctrl/Fichiers", "travail/Import/Cartes", "travail/Import/Tachy", "ailleurs/Cle", "travail/Temp"})
        EXPECT_TRUE(std::filesystem::is_directory(temp.File(dossier))) << dossier;
}

// ---- current objects ----

struct FormeTest : IFormeCourante {
    // The form only records what it is sent, so a test can check both which objects arrive and how
    // often.
    void SelectionneConducteur(TConducteur& conducteur) override { conducteurs.push_back(&conducteur); }
    void SelectionneVehicule(TVehicule& vehicule) override { vehicules.push_back(&vehicule); }
    std::vector<TConducteur*> conducteurs;
    std::vector<TVehicule*> vehicules;
};

TEST_F(GlobalTest, CurrentObjectsReachTheEmbeddedFormOutsideAnEdit) {
    TControle& controle = OuvreControle();
    TConducteur& a = controle.GetrConducteur().AddNew();
    TConducteur& b = controle.GetrConducteur().AddNew();
    TVehicule& v = controle.GetrVehicule().AddNew();
    TGestionGlobal& gestion = GestionGlobal();
    EXPECT_EQ(gestion.GetNbControleurs(), -1);
    FormeTest forme;
    gestion.SetFormCourante(&forme);

    // Of the calls below, only this one and the vehicle's reach the form. The repeated driver, the
    // one set during the edit and the null one send nothing, yet the null still becomes the
    // current driver. Ending the edit does not send b afterwards.
    gestion.SetConducteurCourant(&a);
    gestion.SetConducteurCourant(&a);  // already current: nothing
    gestion.SetEnEdition(true);
    gestion.SetConducteurCourant(&b);  // editing: stored, the list is left alone
    gestion.SetEnEdition(false);
    gestion.SetVehiculeCourant(&v);
    gestion.SetConducteurCourant(nullptr);

    EXPECT_EQ(forme.conducteurs, std::vector<TConducteur*>{&a});
    EXPECT_EQ(forme.vehicules, std::vector<TVehicule*>{&v});
    EXPECT_EQ(gestion.GetConducteurCourant(), nullptr);
    EXPECT_EQ(gestion.GetVehiculeCourant(), &v);
}

TEST_F(GlobalTest, ADeletedDriverOrVehicleIsNoLongerCurrent) {
    TControle& controle = OuvreControle();
    TConducteur& conducteur = controle.GetrConducteur().AddNew();
    TVehicule& vehicule = controle.GetrVehicule().AddNew();
    GestionGlobal().SetConducteurCourant(&conducteur);
    GestionGlobal().SetVehiculeCourant(&vehicule);
    // Deleting the object in the model space must reset the current pointer, which would otherwise
    // dangle. The vehicle stays current until it is deleted itself.
    module_->Controle().Delete(conducteur);
    EXPECT_EQ(GestionGlobal().GetConducteurCourant(), nullptr);
    EXPECT_EQ(GestionGlobal().GetVehiculeCourant(), &vehicule);
    module_->Controle().Delete(vehicule);
    EXPECT_EQ(GestionGlobal().GetVehiculeCourant(), nullptr);
}

TEST_F(GlobalTest, DebugModeFollowsTheValueOrTogglesWithTheF6Setting) {
    // Starts from a known state, since in toggle mode the result depends on the state before the
    // call.
    SetModeMiseAuPoint(false);
    SetModeMiseAuPoint(true);
    EXPECT_TRUE(IsModeMiseAuPoint());
    SetModeMiseAuPoint(false);
    EXPECT_FALSE(IsModeMiseAuPoint());

    Parametres("CP_DebugModeByF6AndHideButton=1");
    // With the setting on, the argument is ignored and the state flips: false is passed and debug
    // mode goes on, then true is passed and it goes off.
    SetModeMiseAuPoint(false);
    EXPECT_TRUE(IsModeMiseAuPoint());
    SetModeMiseAuPoint(true);
    EXPECT_FALSE(IsModeMiseAuPoint());
}

TEST_F(GlobalTest, CountryTests) {
    Parametres("CP_PaysApplication=BE\r\nCP_PaysSet=1");
    EXPECT_TRUE(IsPaysSet());
    // The code is compared with CP_PaysApplication regardless of case. An empty code matches no
    // country and so counts as foreign.
    EXPECT_FALSE(EstPaysEtranger("be"));
    EXPECT_FALSE(EstPaysEtranger("BE"));
    EXPECT_TRUE(EstPaysEtranger("FR"));
    EXPECT_TRUE(EstPaysEtranger(""));
}

// ---- regulation dates and the checked period ----

TEST_F(GlobalTest, RegulationsApplyFromTheirDates) {
    struct Case {
        const char* code;
        const char* cle;     // dictionary key set, or nullptr
        const char* valeur;  // its text
        TDateTime debut;     // start of the control's period
        bool attendu;
    };
    // The start date is inclusive: UE applies on 2007-04-11 but not the day before. For AETR and
    // OTR the date comes from the dictionary as DDMMYYYY, and a text of the wrong length, with a
    // letter or naming no real day falls back to 2008-01-01. So 31022010 lets AETR apply from
    // 2008-01-01. An unknown code does not apply even in 2999.
    const Case cases[] = {
        {"UE", nullptr, "", EncodeDate(2007, 4, 11), true},
        {"UE", nullptr, "", EncodeDate(2007, 4, 10), false},
        {"AETR", nullptr, "", EncodeDate(2008, 1, 1), true},  // the default 01012008
        {"AETR", nullptr, "", EncodeDate(2007, 12, 31), false},
        {"AETR", "DATEAETR", "15062010", EncodeDate(2010, 6, 14), false},
        {"AETR", "DATEAETR", "15062010", EncodeDate(2010, 6, 15), true},
        {"AETR", "DATEAETR", "1506201", EncodeDate(2008, 1, 1), true},  // seven digits: 2008-01-01
        {"AETR", "DATEAETR", "3113201x", EncodeDate(2007, 12, 31), false},
        {"AETR", "DATEAETR", "31022010", EncodeDate(2008, 1, 1), true},  // no such day
        {"OTR1", "DATEOTR", "01012012", EncodeDate(2011, 12, 31), false},
        {"OTR2", "DATEOTR", "01012012", EncodeDate(2012, 1, 1), true},
        {"XYZ", nullptr, "", EncodeDate(2999, 12, 31), false},
        {"ue", nullptr, "", EncodeDate(2020, 1, 1), false},  // codes compare exactly
    };
    TControle& controle = OuvreControle();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.valeur);
        // The dictionary lives through the whole loop, so both keys go back to the default text
        // before each row; otherwise a date set by one row would decide the next ones.
        for (const char* cle : {"DATEAETR", "DATEOTR"}) GetDictionnaire().SetValueString(cle, "01012008");
        if (c.cle != nullptr) GetDictionnaire().SetValueString(c.cle, c.valeur);
        controle.SetDebutPeriodeControle(c.debut);
        EXPECT_EQ(ReglementationApplicable(c.code), c.attendu);
        // The shell object takes the period start as an argument, while the free function reads it
        // from the open control; both must agree.
        EXPECT_EQ(TControleShellGlobal().ReglementationApplicable(c.code, c.debut), c.attendu);
    }
}

TEST_F(GlobalTest, DebugModeMakesEveryRegulationApplyButNotTheEuGravity) {
    // With no control open there is no period start to compare, so the answer is false even for
    // UE.
    EXPECT_FALSE(ReglementationApplicable("UE"));  // no control
    TControle& controle = OuvreControle();
    controle.SetDebutPeriodeControle(EncodeDate(2000, 1, 1));
    // Debug mode overrides the code and the date, so even the unknown XYZ applies to a control of
    // the year 2000. The gravity test still compares dates and stays false.
    SetModeMiseAuPoint(true);
    EXPECT_TRUE(ReglementationApplicable("XYZ"));
    EXPECT_FALSE(GraviteEUApplicable());
    SetModeMiseAuPoint(false);
    EXPECT_FALSE(ReglementationApplicable("UE"));
}

TEST_F(GlobalTest, EuGravityAppliesFromItsDictionaryDate) {
    TControle& controle = OuvreControle();
    controle.SetDebutPeriodeControle(EncodeDate(2020, 5, 1));
    EXPECT_FALSE(GraviteEUApplicable());  // default 3000-01-01
    GetDictionnaire().SetValueString("DATEGRAVITEEU", "01052020");
    EXPECT_TRUE(GraviteEUApplicable());
    // An unreadable date falls back to 3000-01-01, which switches the EU gravity off again, unlike
    // the regulations' fallback to 2008.
    GetDictionnaire().SetValueString("DATEGRAVITEEU", "2020");
    EXPECT_FALSE(GraviteEUApplicable());
}

TEST_F(GlobalTest, TheCheckedPeriodStart) {
    struct Case {
        const char* reglementation;
        TDateTime maintenant;
        std::int32_t lieuType;
        const char* duree;  // "ControlDuration" in the settings file, or nullptr
        TDateTime attendu;
    };
    // Day zero of TDateTime is 1899-12-30, so this value is a bare fraction of a day, about
    // 0.6146, that can be added to any date.
    const TDateTime h = EncodeDateTime(1899, 12, 30, 14, 45);  // the time of day kept
    const TDateTime lundi2024 = EncodeDate(2024, 3, 11);       // a Monday
    const TDateTime jeudi2024 = EncodeDate(2024, 3, 14);
    const TDateTime jeudi2007 = EncodeDate(2007, 6, 14);       // Monday 2007-06-11
    // UE in 2024 counts 28 days back from the day itself: 2024-03-14 gives 2024-02-15. The other
    // counted rules start from the Monday of the week: AETR goes from 2024-03-11 back 15 days to
    // 2024-02-25, and in 2007 from 06-11 back 3 days to 06-08. SUISSE has no rule and keeps the
    // current moment. A nonzero ControlDuration replaces the AETR count from place type 2 on and
    // runs from the day itself, so 5 gives 2024-03-09. The time of day is kept throughout.
    const Case cases[] = {
        {"UE", jeudi2024 + h, 0, nullptr, jeudi2024 - 28 + h},
        {"UE", jeudi2007 + h, 0, nullptr, EncodeDate(2007, 6, 11) - 15 + h},
        {"AETR", lundi2024 + h, 0, nullptr, lundi2024 - 15 + h},
        {"AETR", jeudi2024 + h, 1, nullptr, lundi2024 - 15 + h},
        {"AETR", jeudi2007 + h, 0, nullptr, EncodeDate(2007, 6, 11) - 3 + h},
        {"OTR1", jeudi2024 + h, 0, nullptr, lundi2024 - 28 + h},
        {"OTR2", jeudi2007 + h, 0, nullptr, EncodeDate(2007, 6, 11) - 15 + h},
        {"SUISSE", jeudi2024 + h, 0, nullptr, jeudi2024 + h},
        {"AETR", jeudi2024 + h, 2, "5", jeudi2024 - 5 + h},
        {"AETR", jeudi2024 + h, 3, "0", lundi2024 - 15 + h},
        {"AETR", jeudi2024 + h, 2, nullptr, lundi2024 - 15 + h},
        {"AETR", jeudi2024 + h, 1, "5", lundi2024 - 15 + h},  // only from place type 2 on
    };
    TInfractionReglementation& reglementation = module_->Reference().Create<TInfractionReglementation>();
    // Linked once; each row then changes the identifier on this same object.
    GetPoste().SetrInfractionReglementation(&reglementation);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reglementation) + " " + std::to_string(c.lieuType) + " " + (c.duree ? c.duree : "-"));
        reglementation.SetSystemeID(c.reglementation);
        // Removes the settings of the row before, so that a ControlDuration of 5 cannot leak into
        // a row that expects none. Removing a missing file is no error.
        std::filesystem::remove(temp.File("travail/Karvelon.INI"));
        if (c.duree != nullptr) temp.WriteFile("travail/Karvelon.INI", std::string("[PARAM]\r\nControlDuration=") + c.duree + "\r\n");
        // Sets the injected clock, which must be done before the period is calculated.
        maintenant = c.maintenant;
        // The values are floating-point days, so sums may differ in the last bits. The tolerance
        // of 1e-9 day is under a tenth of a millisecond.
        EXPECT_NEAR(CalculeDebutPeriodeControle(c.lieuType), c.attendu, 1e-9);
        EXPECT_NEAR(TControleShellGlobal().CalculeDebutPeriodeControle(c.lieuType), c.attendu, 1e-9);
    }
}

TEST_F(GlobalTest, ANewControlTakesItsPeriodFromTheInstalledShell) {
    const TControleShellGlobal shell;
    // The shell must be installed before the control is opened, because the period start is set
    // while the control is being created. It is removed again before the local object goes out of
    // scope, so no pointer to it is left behind.
    SetControleShell(&shell);
    GetSession().SetLieuType(0);
    maintenant = EncodeDateTime(2024, 3, 14, 9, 0);
    TControle& controle = OuvreControle();
    SetControleShell(nullptr);
    // The workstation has no regulation here, so UE applies and the period starts 28 days earlier,
    // on 2024-02-15 at 9:00.
    EXPECT_NEAR(controle.GetDebutPeriodeControle(), maintenant - 28, 1e-9);
}

// ---- speed marker ----

TEST(MarqueurVitesseTest, ReadingTheSpeed) {
    // The speed is the three digits after @5 and any four characters: XY@5abcd110Z gives 110,
    // whatever surrounds it. The first marker wins. Without @5 the result is 90, so the 070 after
    // @6 is not read.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"@5OONN090", 90}, {"XY@5abcd110Z", 110}, {"sans marqueur", 90}, {"@6OONN070", 90}, {"a@5OONN080@5OONN120", 80},
    };
    for (const auto& [code, vitesse] : cases) EXPECT_EQ(GetVitesseCode(code), vitesse) << code;
    // Once the marker is found, its three characters must all be digits; letters or a text that
    // ends too soon raise instead of falling back to 90.
    for (const char* code : {"@5OONNabc", "@5OONN", "@5OONN9x0"}) EXPECT_THROW(GetVitesseCode(code), EConvertError) << code;
}

TEST(MarqueurVitesseTest, WritingTheSpeed) {
    struct Case {
        const char* name;
        std::int32_t speed;
        bool useSpeed;
        TReglagesVitesse reglages;
        const char* code;
        const char* attendu;
    };
    // A nonzero control marker, the first setting, wins over everything. Otherwise, if the second
    // setting allows speeds, the given speed is written when it is used and not too high, then the
    // default if the third setting is on, then 90. If speeds are not allowed, only the default can
    // be written, else the digits stay 000. Speeds are padded to three digits, so 60 becomes 060.
    // A text without a complete marker comes back unchanged, even with a control marker of 80.
    const Case cases[] = {
        {"control marker", 110, true, {80, true, true, 100}, "@5OONN090", "@5OONN080"},
        {"speed used", 110, true, {0, true, true, 100}, "@5OONN090", "@5OONN110"},
        {"speed too high: default", 150, true, {0, true, true, 100}, "@5OONN090", "@5OONN100"},
        {"speed too high: 90", 150, true, {0, true, false, 100}, "@5OONN000", "@5OONN090"},
        {"speed not used", 70, false, {0, true, false, 100}, "@5OONN000", "@5OONN090"},
        {"lowest speed", 60, true, {0, true, false, 0}, "@5OONN000", "@5OONN060"},
        {"no allowed speeds: default", 70, true, {0, false, true, 85}, "@5OONN000", "@5OONN085"},
        {"no speed at all", 70, true, {0, false, false, 85}, "@5OONN000", "@5OONN000"},
        {"no marker", 70, true, {80, false, false, 0}, "OONN000", "OONN000"},
        {"short template", 70, true, {80, false, false, 0}, "@5OONN00", "@5OONN00"},
        {"marker inside", 70, true, {0, false, true, 120}, "AB@5xyzw000CD", "AB@5xyzw120CD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string code = c.code;
        EXPECT_EQ(InsereVitesseCode(code, c.speed, c.useSpeed, c.reglages), c.attendu);
        // The new code is the return value; the text passed in must not change.
        EXPECT_EQ(code, c.code);
    }
}

TEST_F(GlobalTest, TheSpeedSettingsComeFromTheControlAndTheWorkstation) {
    TPoste& poste = GetPoste();
    poste.SetMarqueurVitesseEnableVitesseAutorisee(true);
    poste.SetMarqueurVitesseVitesseModifiee(true);
    poste.SetMarqueurVitesseValeurDefaut(100);
    // No control is open yet, so only the workstation's settings count: 150 is too high and the
    // default 100 is written. Once a control carries 80, that value takes over for the same call.
    EXPECT_EQ(InsereVitesseCode("@5OONN090", 150, true), "@5OONN100");
    OuvreControle().SetMarqueurVitesseControle(80);
    EXPECT_EQ(InsereVitesseCode("@5OONN090", 150, true), "@5OONN080");
}

// ---- the control's file and archive ----

TEST(NumeroControleTest, TheNumberBetweenTheFirstTwoUnderscores) {
    // The number needs text before the first underscore and a second underscore after it, so
    // _00042_x.XML and 20240105_00042.XML both give 0. Anything but digits between them gives 0 as
    // well. Leading zeros are dropped: 00042 is 42.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"20240105_00042_DUPONT.XML", 42}, {"_00042_x.XML", 0}, {"20240105_00042.XML", 0}, {"", 0},
        {"sans.XML", 0},                  {"a_4x2_b", 0},      {"a__b", 0},                  {"a_7_", 7},
    };
    for (const auto& [nom, numero] : cases) EXPECT_EQ(NumeroControleDeNomFichier(nom), numero) << nom;
}

class ArchiveTest : public GlobalTest {
protected:
    // Each call adds a new driver to the control and hangs one reading on it, so readings made in
    // the same test do not share a driver.
    TLecture& Lecture(TControle& controle, const std::string& type, const std::string& fichier) {
        TLecture& lecture = controle.GetrConducteur().AddNew().GetrLecture().AddNew();
        lecture.SetSourceType(type);
        lecture.SetFileName(fichier);
        return lecture;
    }
    std::string Zip() const { return module_->GetControleZIPFileName(); }
    // A file written into one of the workstation's import folders.
    static void Importe(const std::string& dossierComplet, const std::string& nom, const std::string& octets) {
        const std::filesystem::path dossier = CheminFichier(dossierComplet);
        std::filesystem::create_directories(dossier);
        // The target folder is created just before, as an import folder need not exist yet on a
        // new workstation.
        platform::WriteFileAtomic(dossier / nom, octets);
    }
    static std::string Cartes() { return GetPoste().GetCheminImportFichierCarteComplet(); }
    static std::string Tachy() { return GetPoste().GetCheminImportFichierTachyComplet(); }
    // Opens the archive from disk for each lookup, so the tests see what was really written and
    // not some state kept in memory.
    std::optional<std::string> Entree(const std::string& nom) const { return TZemArchive(Zip(), false).Extract(nom); }
};

TEST_F(ArchiveTest, TheControlFileNameAndNumber) {
    EXPECT_EQ(GetNomFichierControle(), "");
    OuvreControle();
    EXPECT_EQ(GetNomFichierControle(), "20240105_00042_DUPONT.XML");
    EXPECT_EQ(GetNumeroControleFichier(), 42);
    EXPECT_EQ(TControleShellGlobal().GetNomFichierControle(), "20240105_00042_DUPONT.XML");
}

TEST_F(ArchiveTest, AReadingsFileIsArchivedOnceFromTheImportFolders) {
    TControle& controle = OuvreControle();
    controle.SetModeZIP(true);
    Importe(Cartes(), "C_DUPONT.DDD", "carte");
    Importe(Tachy(), "v_ab123.ddd", "unite");

    // Only the file name at the end of the stored path counts: the E: folder is ignored and
    // C_DUPONT.DDD is looked up in the import folders. The next reading finds v_ab123.ddd although
    // its name is in capitals.
    ArchiveFichierLecture(&controle, &Lecture(controle, "CF", "E:\\cartes\\C_DUPONT.DDD"));
    ArchiveFichierLecture(&controle, &Lecture(controle, "TT", "V_AB123.DDD"));
    EXPECT_EQ(Entree("C_DUPONT.DDD"), "carte");
    EXPECT_EQ(Entree("V_AB123.DDD"), "unite");

    // Changes the file on disk after it was archived, so a second archiving that replaced the
    // entry would show up as autre.
    Importe(Cartes(), "C_DUPONT.DDD", "autre");
    ArchiveFichierLecture(&controle, &Lecture(controle, "TF", "C_DUPONT.DDD"));
    EXPECT_EQ(Entree("C_DUPONT.DDD"), "carte");  // the entry already there stays
}

TEST_F(ArchiveTest, OnlyFileReadingsOfZipControlsAreArchived) {
    TControle& controle = OuvreControle();
    Importe(Cartes(), "C.DDD", "carte");
    // The file is there and the type is right, so ZIP mode is the only thing that holds this
    // reading back.
    ArchiveFichierLecture(&controle, &Lecture(controle, "CF", "C.DDD"));  // not in ZIP mode
    EXPECT_FALSE(std::filesystem::exists(Zip()));
    controle.SetModeZIP(true);
    ArchiveFichierLecture(&controle, &Lecture(controle, "CC", "C.DDD"));  // a card read in a reader
    // A file found in no import folder must not leave an empty archive behind either.
    ArchiveFichierLecture(&controle, &Lecture(controle, "CF", "ABSENT.DDD"));
    ArchiveFichierLecture(&controle, nullptr);
    EXPECT_FALSE(std::filesystem::exists(Zip()));
    // Plants a damaged archive under the control's own name. The error is swallowed and the file
    // keeps its bytes, so archiving a reading cannot destroy what is there.
    temp.WriteFile("travail/Controle/20240105_00042_DUPONT.ZIP", "not a zip");
    ArchiveFichierLecture(&controle, &Lecture(controle, "CF", "C.DDD"));  // ignored error
    EXPECT_EQ(temp.ReadFile("travail/Controle/20240105_00042_DUPONT.ZIP"), "not a zip");
}

TEST_F(ArchiveTest, ExtractingAnEntryRaisesItsErrors) {
    // Starts with a text so that the later checks can tell whether a call replaced or cleared it.
    std::string contenu = "ancien";
    EXPECT_THROW(ExtraitFichierArchiveControle("A.DDD", contenu), EArchiveError);  // no control
    OuvreControle();
    EXPECT_THROW(ExtraitFichierArchiveControle("A.DDD", contenu), EArchiveError);  // no archive
    TZemArchive archive(Zip(), true);
    archive.Replace("A.DDD", "octets");
    // Closed before the extraction below opens the same file by itself.
    archive.Close();
    ExtraitFichierArchiveControle("a.ddd", contenu);
    EXPECT_EQ(contenu, "octets");
    // A missing entry raises and also empties the output, so the octets of the call before cannot
    // be mistaken for the result. The shell object's version reports the same case as nullopt
    // instead of raising.
    EXPECT_THROW(ExtraitFichierArchiveControle("B.DDD", contenu), EArchiveError);
    EXPECT_EQ(contenu, "");
    EXPECT_EQ(TControleShellGlobal().ExtractEntreeArchive("A.DDD"), "octets");
    EXPECT_EQ(TControleShellGlobal().ExtractEntreeArchive("B.DDD"), std::nullopt);
}

// ---- the company register ----

struct ServiceGrecoTest : IServiceGreco {
    TDonneesEntrepriseGreco GetDonneesEntreprise(const std::string& url, const std::string& siren) override {
        // Recorded before the error is thrown, so failed calls are listed too.
        appels.push_back(url + " " + siren);
        if (!erreur.empty()) throw std::runtime_error(erreur);
        TDonneesEntrepriseGreco donnees;
        donnees.siren = siren;
        donnees.raisonSociale = "Transports Martin";
        return donnees;
    }
    std::string GetValidationLicenceCopie(const std::string& url, const std::string& siren, const std::string& numero,
                                          const std::string& copie, std::int32_t typeLicence) override {
        appels.push_back(url + " " + siren + " " + numero + " " + copie + " " + std::to_string(typeLicence));
        if (!erreur.empty()) throw std::runtime_error(erreur);
        return "VALIDE";
    }
    std::vector<std::string> appels;
    std::string erreur;
};

TEST_F(GlobalTest, TheCompanyRegisterCalls) {
    // With no client installed the call does not raise: it returns nothing and reports one
    // message, which the next check counts.
    EXPECT_EQ(GetDonneesEntrepriseGreco("123456789"), std::nullopt);  // no client installed
    ASSERT_EQ(messages.Messages.size(), 1u);

    ServiceGrecoTest service;
    SetServiceGreco(&service);
    temp.WriteFile("travail/Karvelon.INI", "[PARAM_GRECO]\r\nURL=https://greco.example\r\n");
    const auto donnees = GetDonneesEntrepriseGreco("123456789");
    ASSERT_TRUE(donnees);
    EXPECT_EQ(donnees->raisonSociale, "Transports Martin");
    EXPECT_EQ(ValideCopieLicenceGreco("123456789", "L1", "C2", 3), "VALIDE");
    // The address comes from the settings file and the arguments reach the client unchanged and in
    // order.
    EXPECT_EQ(service.appels, (std::vector<std::string>{"https://greco.example 123456789",
                                                        "https://greco.example 123456789 L1 C2 3"}));

    // From here both client calls throw. The callers catch the exception, show its text as a
    // message and return an empty result: nullopt for the company data, an empty text for the
    // licence.
    service.erreur = "Serveur injoignable";
    EXPECT_EQ(GetDonneesEntrepriseGreco("123456789"), std::nullopt);
    EXPECT_EQ(ValideCopieLicenceGreco("123456789", "L1", "C2", 3), "");
    // Uninstalls the client before the local object is destroyed.
    SetServiceGreco(nullptr);
    // The first message is compared with itself, so its wording is left open; what is checked is
    // that exactly two more follow it, each with the client's error text.
    EXPECT_EQ(messages.Messages, (std::vector<std::string>{messages.Messages[0], "Serveur injoignable", "Serveur injoignable"}));
}

}  // namespace
}  // namespace karvelon
