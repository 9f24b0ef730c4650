// The company, the drivers and vehicles, and the readings link of every controlable.
#include <gtest/gtest.h>

#include "model/control/tests/ControleFixture.h"
#include "tacho/sources/zemBase64.h"

namespace karvelon::controltest {
namespace {

// ---- company ----

TEST_F(ControleTest, NewCompanyHasNoActivityNorModeYet) {
    TEntreprise& entreprise = space.Create<TEntreprise>();
    EXPECT_EQ(entreprise.GetTypeActivite(), -1);
    EXPECT_EQ(entreprise.GetModeFonctionnement(), -1);
    EXPECT_EQ(entreprise.GetPays(), "");
    EXPECT_EQ(entreprise.GetTypeActivite_String(), "");
    EXPECT_EQ(entreprise.GetModeFonctionnement_String(), "");
    // The index is the code: 0 and 1 have a text, and the last entry shows that the unknown code 2
    // gives an empty one, as -1 does.
    const char* activites[] = {"Transport de Marchandises", "Transport de Personnes", ""};
    const char* modes[] = {"Public", "Privé", ""};
    for (int code = 0; code <= 2; ++code) {
        entreprise.SetTypeActivite(code);
        entreprise.SetModeFonctionnement(code);
        EXPECT_EQ(entreprise.GetTypeActivite_String(), activites[code]);
        EXPECT_EQ(entreprise.GetModeFonctionnement_String(), modes[code]);
    }
}

// The country is compared in two ways. "f - france" loses the department, which wants the exact
// text, yet still counts as France for the SIREN number and the international licence.
TEST_F(ControleTest, CompanyDepartmentIsExactWhileForeignIgnoresCase) {
    struct Case {
        const char* Pays;
        const char* Departement;
        const char* Numero;
        const char* Licence;
    };
    const Case cases[] = {
        {"F - France", "75", "123456789", "INT-1 - Copie N°IC-2"},
        {"f - france", "", "123456789", "INT-1 - Copie N°IC-2"},
        {"D - Allemagne", "", "DE999", "COM-1 - Copie N°CC-2"},
    };
    TEntreprise& entreprise = space.Create<TEntreprise>();
    // The department is the start of this postcode, "75". Both numbers and both licences are
    // filled in, so each case shows which one the country selects.
    entreprise.SetAdresseCPostal("75012");
    entreprise.SetNumeroSIREN("123456789");
    entreprise.SetTVAIntracommunautaire("DE999");
    entreprise.SetLicenceIntNumero("INT-1");
    entreprise.SetLicenceIntCopieNumero("IC-2");
    entreprise.SetLicenceComNumero("COM-1");
    entreprise.SetLicenceComCopieNumero("CC-2");
    for (const Case& c : cases) {
        entreprise.SetPays(c.Pays);
        EXPECT_EQ(entreprise.GetDepartement(), c.Departement) << c.Pays;
        EXPECT_EQ(entreprise.GetNumerosirenOuIntracommunautaire(), c.Numero) << c.Pays;
        EXPECT_EQ(entreprise.GetLicenceIntOuComm(), c.Licence) << c.Pays;
    }
    // Without a licence nothing is printed in its place.
    entreprise.SetPays("F - France");
    // Number and copy are both emptied, so the " - Copie N°" between them must vanish as well.
    entreprise.SetLicenceIntNumero("");
    entreprise.SetLicenceIntCopieNumero("");
    EXPECT_EQ(entreprise.GetLicenceIntOuComm(), "");
}

// ---- driver ----

TEST_F(ControleTest, NewDriverTakesTheWorkstationsRegulation) {
    // The regulation is taken from the shell when the driver is created, hence a new driver for
    // each setting. An empty setting falls back to "UE".
    shell.Reglementation = "AETR";
    EXPECT_EQ(space.Create<TConducteur>().GetReglementation(), "AETR");
    shell.Reglementation = "";
    EXPECT_EQ(space.Create<TConducteur>().GetReglementation(), "UE");
}

TEST_F(ControleTest, BirthDateTextBefore1900IsDashes) {
    TConducteur& conducteur = space.Create<TConducteur>();
    // A driver whose birth date was never set gets the same dashes as one born before 1900. The
    // limit is inclusive: 1 January 1900 already prints as a date.
    EXPECT_EQ(conducteur.GetEd_DateNaissance(), "----------");
    conducteur.SetNaissance(EncodeDate(1899, 12, 31));
    EXPECT_EQ(conducteur.GetEd_DateNaissance(), "----------");
    conducteur.SetNaissance(EncodeDate(1900, 1, 1));
    EXPECT_EQ(conducteur.GetEd_DateNaissance(), "01/01/1900");
}

class JoursActivitesTest : public ControleTest {
protected:
    // The driver is added to the control made just before it, so controle must stay declared ahead
    // of conducteur: members are initialised in the order of their declaration.
    JoursActivitesTest() : controle(NouveauControle()), conducteur(controle.GetrConducteur().AddNew()) {
        controle.SetLieuType(3);
        controle.SetDebutPeriodeControle(EncodeDateTime(2009, 3, 15, 10, 0, 0));
        controle.SetControleDate(EncodeDateTime(2009, 3, 25, 16, 0, 0));
    }
    // Adds a reading from 06:00 on the first day to 20:00 on the last, both in March 2009. The
    // hours lie well inside the day, so a small offset does not move it to another date.
    void Lecture(int premierJour, int dernierJour) {
        TLecture& lecture = conducteur.GetrLecture().AddNew();
        lecture.SetactivityStartDate(EncodeDateTime(2009, 3, premierJour, 6, 0, 0));
        lecture.SetactivityEndDate(EncodeDateTime(2009, 3, dernierJour, 20, 0, 0));
    }
    TControle& controle;
    TConducteur& conducteur;
};

TEST_F(JoursActivitesTest, DaysOfReadingsInsideTheControlPeriod) {
    EXPECT_EQ(conducteur.GetNbJourActivites(), 0);
    Lecture(10, 20);
    // The reading covers 10 to 20 and the control 15 to 25, which leaves 15 to 20: six days.
    EXPECT_EQ(conducteur.GetNbJourActivites(), 6);
    Lecture(22, 30);
    // The second reading adds 22 to 25. The 21st, which no reading covers, counts too: the days
    // run from the first start to the last end, cut to the period, not reading by reading.
    EXPECT_EQ(conducteur.GetNbJourActivites(), 11);  // 15 to 25
    controle.SetDebutPeriodeControle(EncodeDate(2009, 3, 24));
    // Moving the period's start to the 24th leaves the 24th and 25th, and the count follows
    // without touching the readings.
    EXPECT_EQ(conducteur.GetNbJourActivites(), 2);
}

// Both readings end before the 15th, so the cut range would be negative, and the count must stop
// at 0.
TEST_F(JoursActivitesTest, ReadingsBeforeThePeriodGiveNoDay) {
    Lecture(1, 9);
    Lecture(3, 12);
    EXPECT_EQ(conducteur.GetNbJourActivites(), 0);
    conducteur.SetrControle(nullptr);  // without a control the readings' own days count
    // Without a period the range is 1 to 12 March; the days that both readings cover count once.
    EXPECT_EQ(conducteur.GetNbJourActivites(), 12);
}

TEST_F(JoursActivitesTest, LocalDaysOfTheReadings) {
    Lecture(15, 20);
    // The start moves to late on the 18th, which leaves 18, 19 and 20. One hour of offset pushes
    // it to 00:30 on the 19th, while the end at 21:00 stays on the 20th, so two days remain.
    conducteur.GetrLecture()[0]->SetactivityStartDate(EncodeDateTime(2009, 3, 18, 23, 30, 0));
    EXPECT_EQ(conducteur.GetNbJourActivites(), 3);
    GetDateSettings().EnableLocalTime = true;
    GetDateSettings().OffsetHours = 1;  // 18 March 23:30 UTC is 19 March locally
    EXPECT_EQ(conducteur.GetNbJourActivites(), 2);
}

TEST_F(ControleTest, RuleModuleOfTheDriversRegulation) {
    struct Case {
        const char* Reglementation;
        bool Suisse2011EnAETR;
        TDateTime DebutPeriode;
        std::int32_t Module;
    };
    // The two dates lie on either side of the turn of 2008, and 1 January itself already belongs
    // to the later side.
    const TDateTime avant2008 = EncodeDate(2007, 12, 1);
    const TDateTime apres2008 = EncodeDate(2008, 1, 1);
    // OTR2 gives 1 whatever the date and the shell's flag. OTR1 gives 2 from 2008 on and 1 before.
    // AETR gives 2 with the flag and 0 without it. The lower-case "otr2" is not recognised and
    // gives 0, like an empty text.
    const Case cases[] = {
        {"OTR2", true, apres2008, 1}, {"OTR2", false, avant2008, 1}, {"OTR1", false, apres2008, 2},
        {"OTR1", false, avant2008, 1}, {"AETR", false, apres2008, 0}, {"AETR", true, avant2008, 2},
        {"UE", true, apres2008, 0},   {"", false, apres2008, 0},     {"otr2", false, apres2008, 0},
    };
    TControle& controle = NouveauControle();
    TConducteur& conducteur = controle.GetrConducteur().AddNew();
    for (const Case& c : cases) {
        conducteur.SetReglementation(c.Reglementation);
        shell.Suisse2011EnAETR = c.Suisse2011EnAETR;
        controle.SetDebutPeriodeControle(c.DebutPeriode);
        EXPECT_EQ(conducteur.GetNumeroModule(), c.Module) << c.Reglementation << " " << c.Suisse2011EnAETR;
    }
    // The same driver and date gave module 1 in the table; only the debug mode turns it into 2.
    conducteur.SetReglementation("OTR1");
    controle.SetDebutPeriodeControle(avant2008);
    shell.ModeMiseAuPoint = true;  // the debug mode applies every regulation
    EXPECT_EQ(conducteur.GetNumeroModule(), 2);
    conducteur.SetrControle(nullptr);
    // The debug mode is still on here, but without a control OTR1 goes back to module 1.
    EXPECT_EQ(conducteur.GetNumeroModule(), 1);
}

TEST_F(ControleTest, TrainingAndQualificationText) {
    TConducteur& conducteur = space.Create<TConducteur>();
    EXPECT_EQ(conducteur.GetTitulaireDesFormations(), "");
    conducteur.SetFIMO(true);
    conducteur.SetADR(true);
    conducteur.SetCarteQualification_Numero("Q-12");
    conducteur.SetCarteQualification_FinValidite(EncodeDate(2010, 12, 31));
    // The card's number and expiry follow ADR. Once ADR is cleared below they disappear from the
    // text, although both are still stored.
    EXPECT_EQ(conducteur.GetTitulaireDesFormations(), "FIMO, ADR N° Q-12 jusqu'au 31/12/2010");
    conducteur.SetFCOS(true);
    conducteur.SetADR(false);
    EXPECT_EQ(conducteur.GetTitulaireDesFormations(), "FIMO, FCOS");
}

TEST_F(ControleTest, CuttingModificationOfTheOlderForm) {
    struct Case {
        const char* TypeModif;
        const char* Valeur;
        bool Faite;
    };
    // The type must be "0" and the value must hold an M after its first character: "JM" and "XMA"
    // count, "M" and "MJ" do not.
    const Case cases[] = {
        {"0", "JM", true}, {"0", "XMA", true}, {"0", "M", false}, {"0", "MJ", false}, {"1", "JM", false},
    };
    for (const Case& c : cases) {
        // A new driver for each case, since a modification left from an earlier one would keep the
        // result true.
        TConducteur& conducteur = space.Create<TConducteur>();
        // This first modification has the right type but no value. It must neither count nor stop
        // the search before the second one.
        conducteur.GetrModifActivite().AddNew().SetTypeModif("0");
        TModifActivite& modif = conducteur.GetrModifActivite().AddNew();
        modif.SetTypeModif(c.TypeModif);
        modif.SetValueString(c.Valeur);
        EXPECT_EQ(conducteur.GetModificationDecoupageFaite(), c.Faite) << c.TypeModif << " " << c.Valeur;
    }
}

TEST_F(ControleTest, CommentOfTheModificationsDecodedFromBase64) {
    struct Case {
        std::string Stored;
        const char* Text;
    };
    // The bytes E9 74 E9 are not valid UTF-8, so the second case shows the fallback to
    // Windows-1252. Text that is not Base64 gives an empty comment instead of an error.
    const Case cases[] = {
        {EncodeBase64(std::string_view("Journée modifiée")), "Journée modifiée"},
        {EncodeBase64(std::string_view("\xE9t\xE9")), "été"},  // Windows-1252
        {"pas du base64 !", ""},
        {"", ""},
    };
    TConducteur& conducteur = space.Create<TConducteur>();
    for (const Case& c : cases) {
        conducteur.SetCommentModifications(c.Stored);
        EXPECT_EQ(conducteur.GetCommentModifications_TXT(), c.Text) << c.Stored;
    }
}

// ---- vehicle ----

TEST_F(ControleTest, NewVehicleHasNoCheckResults) {
    TControle& controle = NouveauControle();
    TVehicule& vehicule = controle.GetrVehicule().AddNew();
    int nct = 0;
    // Finds the result codes through the class description: attributes of length 3, without the
    // identifiers whose names contain "_ID". A code added to the model is thus checked without
    // naming it here.
    for (const TModelMemberInfo* member : vehicule.ClassInfo().Members())
        if (member->IsAttribute() && member->Length() == 3 && member->Name().find("_ID") == std::string::npos) {
            const std::string code = vehicule.MemberText(member->Index());
            // The one code of this length that starts empty instead of "NCT".
            if (member->Name() == "MDEquipementVol") EXPECT_EQ(code, "");
            else EXPECT_EQ(code, "NCT") << member->Name();
            nct += code == "NCT";
        }
    // The exact count keeps the loop from passing when it matches too few members; it has to
    // change when a code is added or removed.
    EXPECT_EQ(nct, 35);
    EXPECT_EQ(vehicule.GetMDModeTransport(), -1);
    EXPECT_EQ(vehicule.GetTypeRemorque(), -1);
    EXPECT_EQ(vehicule.GetTypeRemorque_String(), "");
    EXPECT_FALSE(controle.GetAnnexeCT());
    vehicule.SetTypeRemorque(0);
    EXPECT_EQ(vehicule.GetTypeRemorque_String(), "Semi-remorque");
    vehicule.SetTypeRemorque(1);
    EXPECT_EQ(vehicule.GetTypeRemorque_String(), "Remorque");
}

TEST_F(ControleTest, VehicleIdentifierFromCountryAndRegistrationElseVin) {
    struct Case {
        const char* PaysId;
        const char* Immatriculation;
        const char* Vin;
        const char* Identifiant;
    };
    // The country is padded with underscores to three characters, so "F" gives "F__" and no
    // country gives "___". A registration that is empty or holds question marks yields to the VIN,
    // and without a VIN the identifier is empty.
    const Case cases[] = {
        {"F", "AB123CD", "VF1", "F__AB123CD"}, {"FRA", "AB123CD", "VF1", "FRAAB123CD"},
        {"", "AB123CD", "", "___AB123CD"},     {"F", "AB????", "VF1", "VF1"},
        {"F", "AB????", "", ""},               {"F", "", "VF1", "VF1"},
    };
    TVehicule& vehicule = space.Create<TVehicule>();
    for (const Case& c : cases) {
        vehicule.SetPays_ID(c.PaysId);
        vehicule.SetImmatriculation(c.Immatriculation);
        vehicule.SetVIN(c.Vin);
        EXPECT_EQ(vehicule.GetIdentifiantTXT(), c.Identifiant) << c.PaysId << " " << c.Immatriculation;
    }
    // The last case left an empty registration and the VIN "VF1". The object's own text stays
    // empty, so it does not fall back to the VIN as the identifier does.
    EXPECT_EQ(vehicule.AsString(), "");
}

// ---- readings link ----

struct LienCompte {
    // The counts live outside the links, so they can still be read after a link is destroyed.
    int Crees = 0;
    int Liberes = 0;
    std::vector<TTypeProprietaire> Proprietaires;
};

// Stands in for the real readings link: it counts its creation and release, and knows a merged
// reading by its title alone.
class TLienEssai final : public IControlableLink {
public:
    explicit TLienEssai(LienCompte& compte) : compte_(compte) { ++compte_.Crees; }
    ~TLienEssai() override { ++compte_.Liberes; }
    bool HasSousLecture(const TLecture& lecture) const override { return lecture.GetIntitule() == "fusionnée"; }
    void DescribeModif(const TModifActiviteNew& modif, std::string& typeModif, std::string& texte) override {
        typeModif = "Type d'activité";
        // Repeats the modification's stored text, which shows that the link was given the right
        // modification.
        texte = "Conduite --> Repos (" + modif.GetchaineModifTXT() + ")";
    }

private:
    LienCompte& compte_;
};

class LienTest : public ControleTest {
protected:
    LienTest() {
        // The factory holds this fixture's address; the base destructor clears it, so no later
        // test can call it.
        SetControlableLinkFactory([this](TControlable& controlable) {
            compte.Proprietaires.push_back(controlable.TypeProprietaire());
            return std::make_unique<TLienEssai>(compte);
        });
    }
    // This body runs before compte is destroyed, the base destructor after. Left to the base, the
    // links would be freed too late and count into a dead object.
    ~LienTest() override { space.Deactivate(); }  // the links count into compte
    LienCompte compte;
};

TEST_F(LienTest, LinkMadeOnceAndAnewAfterItsRelease) {
    TConducteur& conducteur = space.Create<TConducteur>();
    EXPECT_FALSE(conducteur.HasLink());
    IControlableLink& lien = conducteur.GetLink();
    // The typed access returns the object that GetLink made and does not build a second one.
    EXPECT_EQ(&conducteur.GetrLinkZemBold<TLienEssai>(), &lien);
    EXPECT_EQ(&conducteur.GetLink(), &lien);
    EXPECT_EQ(compte.Crees, 1);
    // Releasing the plain attributes frees the link but keeps the driver usable: the next GetLink
    // asks the factory again.
    conducteur.FreePlainAttributes();
    EXPECT_FALSE(conducteur.HasLink());
    EXPECT_EQ(compte.Liberes, 1);
    conducteur.GetLink();
    EXPECT_EQ(compte.Crees, 2);
}

TEST_F(LienTest, OwnerKindGivenToTheLinkAndLinkFreedWithTheControlable) {
    space.Create<TConducteur>().GetLink();
    space.Create<TVehicule>().GetLink();
    TCarteEntreprise& carte = space.Create<TCarteEntreprise>();
    carte.GetLink();
    // The kinds arrive in the order in which the links were requested, and a company card reports
    // itself as tpEntreprise.
    EXPECT_EQ(compte.Proprietaires, (std::vector<TTypeProprietaire>{tpConducteur, tpVehicule, tpEntreprise}));
    // Deleting the card frees its link at once; the other two wait for the space.
    carte.Delete();
    EXPECT_EQ(compte.Liberes, 1);
    space.Deactivate();  // the space's objects free their plain fields
    EXPECT_EQ(compte.Liberes, 3);
}

// Built on the plain fixture, where no factory is set. Reading the description still makes a link,
// but one that returns empty texts.
TEST_F(ControleTest, WithoutReadingsLinkTheBuiltInLinkKnowsNothing) {
    TConducteur& conducteur = space.Create<TConducteur>();
    TModifActiviteNew& modif = conducteur.GetrModifActiviteNew().AddNew();
    EXPECT_EQ(modif.GetModif(), "");
    EXPECT_TRUE(conducteur.HasLink());
}

TEST_F(LienTest, LoggedChangeDescribedByTheLinkMadeWhenMissing) {
    TVehicule& vehicule = space.Create<TVehicule>();
    TModifActiviteNew& modif = vehicule.GetrModifActiviteNew().AddNew();
    modif.SetchaineModifTXT("0;410;R");
    EXPECT_EQ(modif.GetModif(), "Conduite --> Repos (0;410;R)");
    // Reading the description made the link, and the type read next uses the same one.
    EXPECT_EQ(compte.Crees, 1);
    EXPECT_EQ(modif.GetTypeModif(), "Type d'activité");
    modif.SetDateModification(EncodeDateTime(2009, 3, 5, 9, 8, 7));
    EXPECT_EQ(modif.GetDateModification_Str(), "05/03/2009 09:08:07");
    modif.SetrControlable(nullptr);
    // Without an owner there is no link to ask, so both texts are empty.
    EXPECT_EQ(modif.GetModif(), "");
    EXPECT_EQ(modif.GetTypeModif(), "");
}

TEST_F(LienTest, ReadingStateFromTheOwnersLink) {
    TConducteur& conducteur = space.Create<TConducteur>();
    TLecture& lecture = conducteur.GetrLecture().AddNew();
    lecture.SetIntitule("fusionnée");
    EXPECT_EQ(lecture.GetEtatLecture(), 0);  // no link yet, and none made for this
    EXPECT_EQ(compte.Crees, 0);
    conducteur.GetLink();
    // Nothing on the reading has changed since the 0 above, only the owner's link now exists. The
    // derived state therefore may not be kept from the earlier read.
    EXPECT_EQ(lecture.GetEtatLecture(), 1);
    lecture.SetIgnoreArchive(true);
    // The ignore flag is tested first and wins over the merged state, which the link still
    // reports.
    EXPECT_EQ(lecture.GetEtatLecture(), 2);
    lecture.SetIgnoreArchive(false);
    lecture.SetrConducteur(nullptr);
    // The title still matches, but without an owner no link is asked.
    EXPECT_EQ(lecture.GetEtatLecture(), 0);
}

}  // namespace
}  // namespace karvelon::controltest
