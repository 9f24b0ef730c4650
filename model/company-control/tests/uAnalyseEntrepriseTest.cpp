// The analysis of a company control over generated folders of tachograph files and discs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "model/company-control/testing/DossierEntreprise.h"
#include "model/company-control/uClassesEntreprise.h"
#include "model/company-control/uControleCourant.h"
#include "model/control/BusinessClassesControle.h"
#include "tacho/download/zemUnzip1B.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemLectureManager.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/testing/TachoZipWriter.h"

namespace karvelon::test_uAnalyseEntreprise {
namespace {

using namespace testing;

// Day zero of the generated files; the tests write dates as offsets from it, with .25 for 06:00
// and 17.0 / 24 for 17:00.
const TDateTime kJour = EncodeDate(2024, 3, 4);
// PackTacho1B packs with this phrase and the fixture sets it for unpacking; the two must agree for
// the packed card to be read.
const char* const kPhrase = "phrase de test";

TitulaireCarte Dupont() { return {}; }
// Card numbers differ from one holder to the next, so the files of two drivers are not taken for
// those of one.
TitulaireCarte Martin() { return {"MARTIN", "PAUL", "1000000000000B01", 0x11, {1980, 1, 2}}; }
TitulaireCarte Durand() { return {"DURAND", "LUC", "1000000000000C01", 0x11, {1975, 3, 4}}; }

// Sets up a control over one week with a real analyser and file source. A test writes files into
// the folder, registers it with AddSupport, and then runs AnalyseFichiers.
class AnalyseTest : public ::testing::Test {
protected:
    AnalyseTest() : data(controle.AssureDonneesControle()) {
        // The pass phrase, the date settings and the format settings are global to the process.
        // The phrase is kept here so that the destructor can put it back for other tests.
        savedPhrase_ = GetZip1BPassPhrase();
        SetZip1BPassPhrase(kPhrase);
        GetDateSettings() = DateSettings{};
        SetZemFormatSettings(std::make_unique<TZemFormatSettings>());
        // Labels come back as their keys, so the texts expected below, such as SConducteur, do not
        // depend on a language.
        controle.OnLibelle = [](const std::string& key, std::string& text) { text = key; };
        controle.OnProgress = [this](TDataControleEntreprise*, const std::string& text) { progres.push_back(text); };
        controle.Analyseur = &analyse;
        controle.SourceFichier = &source;
        controle.DebutPeriode = kJour;
        controle.FinPeriode = kJour + 6;
    }
    ~AnalyseTest() override {
        SetZip1BPassPhrase(savedPhrase_);
        SetZemFormatSettings(nullptr);
    }

    void Ecrit(const std::string& name, const ByteVector& bytes) { folder.WriteFile(name, bytes); }

    // Two drivers, one of them packed, their vehicle, a disc, metadata, a copy and a stray disc.
    void DossierComplet() {
        // Dupont's main card covers days 0 to 2 and names the vehicle from 06:00 on the first to
        // 17:00 on the last.
        Ecrit("A/dupont.ddd", CarteConducteur(Dupont(), JoursTypiques(kJour, 3),
                                              {{"AB-123-CD", 0x11, kJour + 0.25, kJour + 2 + 17.0 / 24}}));
        // Same file name and same days in another folder, but no vehicle. The tests expect a
        // single dupont.ddd, the one that names the vehicle.
        Ecrit("A/z/dupont.ddd", CarteConducteur(Dupont(), JoursTypiques(kJour, 3), {}));
        // Sixty days before the control period, so the file is expected to be listed under Dupont
        // but not selected.
        Ecrit("A/old/dupont_2023.ddd", CarteConducteur(Dupont(), JoursTypiques(kJour - 60, 2), {}));
        folder.WriteFile("A/driver_metadata.ini", DriverMetadata(Dupont(), 7));
        // The disc lies beside the driver metadata, which is what gives it an owner. Its date is
        // day 4, and its contexts are out of time order.
        folder.WriteFile("A/Disk_7_metadata.ini", DiskMetadata("08/03/2024", {{"AB-123-CD", "23:30"}, {"XY", "01:10"}}));
        folder.WriteFile("A/Disk_7_front.jpg", "JPEG");
        const ByteVector martin = CarteConducteur(Martin(), JoursTypiques(kJour + 1, 3),
                                                  {{"AB-123-CD", 0x11, kJour + 1.25, kJour + 3 + 17.0 / 24}});
        Ecrit("B/martin.C1Z", PackTacho1B(martin, kPhrase));
        // The unit was downloaded at noon on day 5 and covers days 0 to 4. Dupont has two
        // insertions in slot 0, Martin one, and Durand, who has no card file here, one in slot 1.
        Ecrit("V/vu.ddd",
              TransfertVehicule("AB-123-CD", kJour + 5.5, JoursTypiques(kJour, 5),
                                {{Dupont(), 0, kJour + 0.25, kJour + 17.0 / 24},
                                 {Dupont(), 0, kJour + 1.25, kJour + 1 + 17.0 / 24},
                                 {Martin(), 0, kJour + 3.25, kJour + 3 + 17.0 / 24},
                                 {Durand(), 1, kJour + 3.25, kJour + 3 + 12.0 / 24}}));
        // Lower case and a stray space: the registration still has to find the unit of AB-123-CD.
        folder.WriteFile("V/vehicle_metadata.ini", VehicleMetadata("ab-123-c d", "France", 0));
        // No driver metadata lies in this folder, so nobody can own this disc and it is expected
        // to be dropped.
        folder.WriteFile("X/Disk_3_metadata.ini", DiskMetadata("05/03/2024", {}));
        // With true, the files in subfolders are taken in as well; the tests that pass false put
        // theirs directly in the folder.
        data.AddSupport(folder.Path(), true);
    }

    // Looks controlables up by label, whatever their position. Two with the same label would
    // collapse into one entry.
    std::map<std::string, TControlableEntreprise*> ParLibelle() const {
        std::map<std::string, TControlableEntreprise*> controlables;
        for (TControlableEntreprise* controlable : data.Controlables)
            controlables[controlable->GetIdentiteLibelle()] = controlable;
        return controlables;
    }

    TempFolder folder;
    TzemAnalyse analyse;
    TzemSource1bFile source;
    // Declared after the analyser and the source it points to, so it is destroyed before them, and
    // before data, which is a reference to an object obtained from it.
    TControleEntreprise controle;
    TDataControleEntreprise& data;
    std::vector<std::string> progres;

private:
    std::string savedPhrase_;
};

// Gives bare file names in the order of the list, so the comparisons check the order too. With
// selectionnes set, files that are not ticked are left out.
std::vector<std::string> Noms(const TControlableEntreprise& controlable, bool selectionnes) {
    std::vector<std::string> noms;
    for (const TFichier1B* fichier : controlable.Fichiers)
        if (!selectionnes || fichier->isSelected)
            noms.push_back(std::filesystem::path(fichier->FileName).filename().string());
    return noms;
}

TEST_F(AnalyseTest, GroupsFilesByHolderAndDropsADiscWithoutDriver) {
    DossierComplet();
    data.AnalyseFichiers();
    const auto controlables = ParLibelle();
    // Printing the progress texts shows how far the analysis got when the number is wrong.
    ASSERT_EQ(controlables.size(), 3u) << ::testing::PrintToString(progres);
    TControlableEntreprise& dupont = *controlables.at("DUPONT JEAN");
    TControlableEntreprise& martin = *controlables.at("MARTIN PAUL");
    TControlableEntreprise& camion = *controlables.at("F___AB-123-CD");
    // Sorted by label, ignoring case.
    EXPECT_EQ(data.Controlables.GetItem(0), &dupont);
    EXPECT_EQ(data.Controlables.GetItem(1), &camion);

    EXPECT_EQ(dupont.GetTypeProprietaire(), tpConducteur);
    // The card has no such number; it comes from driver_metadata.ini in the same folder.
    EXPECT_EQ(dupont.Identite.Get()->IdOption7(), 7);
    // The second dupont.ddd is absent and the old card is listed without being selected, as the
    // next check shows.
    EXPECT_EQ(Noms(dupont, false), (std::vector<std::string>{"dupont.ddd", "dupont_2023.ddd", "Disk_7_metadata.ini"}));
    EXPECT_EQ(Noms(dupont, true), (std::vector<std::string>{"dupont.ddd", "Disk_7_metadata.ini"}));
    EXPECT_EQ(Noms(martin, true), (std::vector<std::string>{"martin.C1Z"}));
    // A packed card is read from an unpacked copy whose extension is C1B. The last 10 characters
    // are exactly that name, so the folder does not matter.
    EXPECT_EQ(martin.Fichiers.GetItem(0)->PreparedFileName.substr(martin.Fichiers.GetItem(0)->PreparedFileName.size() - 10),
              "martin.C1B");
    EXPECT_EQ(Noms(camion, true), (std::vector<std::string>{"vu.ddd"}));

    EXPECT_EQ(camion.GetTypeProprietaire(), tpVehicule);
    EXPECT_EQ(camion.VehicleType, "Gods");
    EXPECT_EQ(camion.TransportType, "Ja - Mot betalning");
    const auto* vehicule = dynamic_cast<const TID1BVehicule*>(camion.Identite.Get());
    ASSERT_NE(vehicule, nullptr);
    EXPECT_EQ(vehicule->TypeActivite(), 1);
    EXPECT_EQ(vehicule->ModeFonctionnement(), 1);
    EXPECT_EQ(vehicule->VehicleRegistrationNation(), 0x11);  // kept from the file

    // Every record kept is in the data object's list once; the stray disc is not.
    EXPECT_EQ(data.Fichiers.GetCount(), 5);
    // Five records remain: Dupont's two cards and disc, Martin's card and the unit.
    EXPECT_EQ(data.Fichiers.FindByFileName("Disk_3_metadata.ini"), nullptr);
    // After an analysis the marks for new and changed files must be cleared, so that a later
    // change can be told apart.
    for (const TFichier1B* fichier : data.Fichiers) {
        EXPECT_EQ(fichier->EtatStructureFichier, esfOk) << fichier->FileName;
        EXPECT_FALSE(fichier->Nouveau || fichier->Modifie) << fichier->FileName;
    }
    EXPECT_EQ(progres.front(), "SAnalyseF1B");
    EXPECT_EQ(progres.back(), "SPDAS2 - 3/3");
}

TEST_F(AnalyseTest, ReadsADiscFromItsMetadata) {
    DossierComplet();
    data.AnalyseFichiers();
    // The search takes a name without its folder and ignores case. The cast gives null if the
    // record is not a disc.
    const auto* disque = dynamic_cast<const TDiskSheet*>(data.Fichiers.FindByFileName("disk_7_METADATA.ini"));
    ASSERT_NE(disque, nullptr);
    // The INI of a disc carries no id: 7 is found in the file name, and the owner's 7 in the
    // driver metadata beside it.
    EXPECT_EQ(disque->idOption7, 7);
    EXPECT_EQ(disque->idOwnerOption7, 7);
    // The INI says 08/03/2024, day first, which is four days after 4 March. A disc covers a single
    // day, so both ends are equal.
    EXPECT_EQ(disque->StartPeriode, kJour + 4);
    EXPECT_EQ(disque->EndPeriode, kJour + 4);
    EXPECT_EQ(disque->Note, "note");
    EXPECT_EQ(disque->TypeProprietaire, tpConducteur);
    ASSERT_EQ(disque->Contexts.GetCount(), 2);
    // Contexts keep the order of the file: XY at 01:10 stays second, after 23:30.
    EXPECT_EQ(disque->Contexts.GetItem(1)->RegistrationNumber, "XY");
    EXPECT_DOUBLE_EQ(disque->Contexts.GetItem(1)->StartTime, EncodeTime(1, 10, 0));
    EXPECT_EQ(disque->Contexts.GetItem(0)->OdometerStart, 1000);
    EXPECT_TRUE(disque->isSelected);
}

TEST_F(AnalyseTest, PeriodsOfOtherPartiesAndTheirCoverage) {
    DossierComplet();
    data.AnalyseFichiers();
    const auto controlables = ParLibelle();
    const TControlableEntreprise& dupont = *controlables.at("DUPONT JEAN");
    // Just one period, from the one vehicle record of the selected card; the old card and the
    // second dupont.ddd name no vehicle.
    ASSERT_EQ(dupont.PeriodesAutreControlable.GetCount(), 1);
    const TPeriodeAutreControlable& utilise = *dupont.PeriodesAutreControlable.GetItem(0);
    EXPECT_EQ(utilise.Identite.Get()->GetIdentifiant(), "F___AB-123-CD");
    EXPECT_NEAR(utilise.StartPeriode, kJour + 0.25, 1e-6);
    EXPECT_NEAR(utilise.EndPeriode, kJour + 2 + 17.0 / 24, 1e-6);
    // The period is covered because the unit's file is there and selected; the next test takes
    // that file away.
    EXPECT_EQ(utilise.GetEtatAutreControlable(), eacOK);

    const TControlableEntreprise& camion = *controlables.at("F___AB-123-CD");
    std::vector<std::string> libelles;
    for (const TPeriodeAutreControlable* periode : camion.PeriodesAutreControlable) libelles.push_back(periode->GetLibelle());
    // Slot 0 makes a driver and slot 1 a co-driver. Durand ends differently from the others
    // because no file of his is present.
    EXPECT_EQ(libelles, (std::vector<std::string>{"DUPONT JEAN (SConducteur)  - SDP", "MARTIN PAUL (SConducteur)  - SDP",
                                                  "DURAND LUC (SConvoyeur)  - SAA"}));
    // Consecutive insertions of one driver make one period.
    EXPECT_NEAR(camion.PeriodesAutreControlable.GetItem(0)->StartPeriode, kJour + 0.25, 1e-6);
    // Dupont's card was out from 17:00 to 06:00 the next day, yet the period runs on to 17:00 of
    // day 1.
    EXPECT_NEAR(camion.PeriodesAutreControlable.GetItem(0)->EndPeriode, kJour + 1 + 17.0 / 24, 1e-6);
}

TEST_F(AnalyseTest, TickingAFileReloadsItsControlable) {
    DossierComplet();
    data.AnalyseFichiers();
    TControlableEntreprise& camion = *ParLibelle().at("F___AB-123-CD");
    TFichier1B& vu = *camion.Fichiers.GetItem(0);
    // Unticking must reach further than the unit itself: its own periods go, and the coverage of
    // Dupont's period is worked out again.
    ASSERT_TRUE(data.CocheFichier(vu, false));
    const TControlableEntreprise& dupont = *ParLibelle().at("DUPONT JEAN");
    EXPECT_EQ(dupont.PeriodesAutreControlable.GetItem(0)->GetEtatAutreControlable(), eacPeriodeNonCouverte);
    EXPECT_EQ(camion.PeriodesAutreControlable.GetCount(), 0);
    EXPECT_TRUE(vu.Modifie);
    ASSERT_TRUE(data.CocheFichier(vu, true));
    // The three periods return from the file alone, without a new analysis.
    EXPECT_EQ(camion.PeriodesAutreControlable.GetCount(), 3);
}

TEST_F(AnalyseTest, UntickingACardRebuildsTheDriversRestsAtOnce) {
    // Driving until 04:00, then rest up to midnight, when driving starts again: a rest of 20 hours
    // that depends on this card being selected.
    const std::vector<JourActivite> jours = {{kJour, {{3, 0}, {0, 240}}, false}, {kJour + 1, {{3, 0}, {2, 60}}, false}};
    Ecrit("R/repos.ddd", CarteConducteur(Dupont(), jours, {}));
    data.AddSupport(folder.File("R"), false);
    data.AnalyseFichiers();
    ASSERT_EQ(data.Controlables.GetCount(), 1);
    TControlableEntreprise& dupont = *data.Controlables.GetItem(0);
    // Rounded to whole minutes from day zero, because fractions of a day in a double are not exact
    // enough to compare.
    const auto repos = [&] {
        std::vector<std::pair<double, double>> periodes;
        for (const TPeriodeSansActivite* periode : dupont.PeriodesSansActivite)
            periodes.emplace_back(std::round((periode->StartPeriode - kJour) * 1440),
                                  std::round((periode->EndPeriode - kJour) * 1440));
        return periodes;
    };
    const auto apresAnalyse = repos();
    ASSERT_FALSE(apresAnalyse.empty());
    ASSERT_TRUE(data.CocheFichier(*dupont.Fichiers.GetItem(0), false));
    // The list must change as soon as the card is unticked. Ticking it again has to give the very
    // same periods.
    EXPECT_NE(repos(), apresAnalyse);
    ASSERT_TRUE(data.CocheFichier(*dupont.Fichiers.GetItem(0), true));
    EXPECT_EQ(repos(), apresAnalyse);
}

TEST_F(AnalyseTest, TicksBackAndForthLeaveTheSavedSpaceAsLargeAsAfterTheFirst) {
    DossierComplet();
    data.AnalyseFichiers();
    TFichier1B& vu = *ParLibelle().at("F___AB-123-CD")->Fichiers.GetItem(0);
    // Measures the control by the bytes it saves, which would grow if objects dropped by a tick
    // stayed in the space.
    const auto enregistre = [&] {
        std::ostringstream flux;
        controle.SaveToStream(flux);
        return flux.str().size();
    };
    // One round trip comes before the measurement, since the first one may leave the space in
    // another state than the analysis did.
    ASSERT_TRUE(data.CocheFichier(vu, false));
    ASSERT_TRUE(data.CocheFichier(vu, true));
    const int objets = controle.GetCount();
    const std::size_t taille = enregistre();
    // Even steps untick and odd steps tick. The twentieth, i = 19, ticks, so the file ends in the
    // state that was measured.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(data.CocheFichier(vu, i % 2 != 0));
    EXPECT_EQ(controle.GetCount(), objets);
    EXPECT_EQ(enregistre(), taille);
    TControleEntreprise relu;
    // The stream is filled by a lambda called on the spot. Loading it into a new control proves
    // that what was saved is complete enough to be read back with the same number of objects.
    std::istringstream flux([&] {
        std::ostringstream sortie;
        controle.SaveToStream(sortie);
        return sortie.str();
    }());
    ASSERT_TRUE(relu.LoadFromStream(flux));
    EXPECT_EQ(relu.GetCount(), objets);
}

TEST_F(AnalyseTest, AFileGoneBeforeItIsReadGivesNoReading) {
    DossierComplet();
    data.AnalyseFichiers();
    TFichier1B& ancien = *data.Fichiers.FindByFileName("dupont_2023.ddd");
    // The file is outside the period and not selected, so the analysis has listed it without
    // keeping a reading.
    ASSERT_FALSE(ancien.Lu);
    std::filesystem::remove(ancien.FileName);
    // The tick itself succeeds although the file is gone; what is missing is the reading. Dupont's
    // period from his other card must survive.
    EXPECT_TRUE(data.CocheFichier(ancien, true));
    EXPECT_FALSE(ancien.Lu);
    EXPECT_EQ(ancien.Lecture, nullptr);
    EXPECT_EQ(ParLibelle().at("DUPONT JEAN")->PeriodesAutreControlable.GetCount(), 1);
}

TEST_F(AnalyseTest, WithTheCountrySettingVanishedFilesAreDropped) {
    DossierComplet();
    data.AnalyseFichiers();
    std::filesystem::remove(folder.File("A/old/dupont_2023.ddd"));
    data.AnalyseFichiers();
    // Without the country setting a record outlives its file, even through a new analysis.
    EXPECT_NE(data.Fichiers.FindByFileName("dupont_2023.ddd"), nullptr);
    controle.PaysSet = true;
    data.AnalyseFichiers();
    EXPECT_EQ(data.Fichiers.FindByFileName("dupont_2023.ddd"), nullptr);
    // Five records less the vanished card; the others must stay.
    EXPECT_EQ(data.Fichiers.GetCount(), 4);
}

TEST_F(AnalyseTest, ADiscAlreadyReadIntoTheControlIsNeitherSelectedNorTicked) {
    // The current control lives in a model space of its own, separate from the company control of
    // the fixture.
    TModelSpace space(ModelControle());
    space.Activate();
    TControle& courant = space.Create<TControle>();
    TConducteur& conducteur = courant.GetrConducteur().AddNew();
    // The driver's number and the name of the reading together match Disk_7 of driver 7, which
    // marks the disc as already taken over.
    conducteur.SetidOption7(7);
    conducteur.GetrLecture().AddNew().SetFileName("Disk_7_metadata.ini");
    // The global callback captures a local object, so it has to be cleared before the test ends.
    // Checks in between use EXPECT, because an ASSERT would return before the clearing.
    SetControleCourant([&courant] { return &courant; });
    DossierComplet();
    data.AnalyseFichiers();
    TFichier1B& disque = *data.Fichiers.FindByFileName("Disk_7_metadata.ini");
    EXPECT_EQ(disque.GetEtat(), 4);
    EXPECT_FALSE(disque.isSelected);
    // A refused tick returns false and must leave both marks as they were.
    EXPECT_FALSE(data.CocheFichier(disque, true));
    EXPECT_FALSE(disque.isSelected || disque.Modifie);
    SetControleCourant({});
    space.Deactivate();
}

TEST_F(AnalyseTest, SecondAnalysisKeepsTheRecordsAndFindsNewFiles) {
    DossierComplet();
    data.AnalyseFichiers();
    const int fichiers = data.Fichiers.GetCount();
    // If the next identifier is unchanged after the second run, that run created no object at all,
    // not even one it then discarded.
    const std::int32_t suivant = static_cast<std::int32_t>(controle.PeekNextID());
    data.AnalyseFichiers();
    EXPECT_EQ(data.Fichiers.GetCount(), fichiers);
    EXPECT_EQ(data.Controlables.GetCount(), 3);
    EXPECT_EQ(controle.PeekNextID(), suivant);
    // A card for day 3 alone, the day of Durand's insertion in slot 1, turns his uncovered period
    // into a covered one.
    Ecrit("C/durand.ddd", CarteConducteur(Durand(), JoursTypiques(kJour + 3, 1), {}));
    data.AnalyseFichiers();
    EXPECT_EQ(data.Fichiers.GetCount(), fichiers + 1);
    const auto controlables = ParLibelle();
    ASSERT_EQ(controlables.count("DURAND LUC"), 1u);
    const TControlableEntreprise& camion = *controlables.at("F___AB-123-CD");
    // The vehicle's periods were not recomputed; the coverage was.
    EXPECT_EQ(camion.PeriodesAutreControlable.GetItem(2)->GetEtatAutreControlable(), eacOK);
}

TEST_F(AnalyseTest, MetadataAloneMakesAControlable) {
    folder.WriteFile("M/driver_metadata.ini", DriverMetadata(Durand(), 12));
    // No tachograph file goes with these two. The country is given as a name in lower case and has
    // to become the S in front of the label, while the underscore of the registration is kept.
    folder.WriteFile("N/vehicle_metadata.ini", VehicleMetadata("ZZ_1", "sverige", 0));
    data.AddSupport(folder.Path(), true);
    data.AnalyseFichiers();
    const auto controlables = ParLibelle();
    ASSERT_EQ(controlables.size(), 2u);
    const TControlableEntreprise& durand = *controlables.at("DURAND LUC");
    EXPECT_EQ(durand.GetTypeProprietaire(), tpConducteur);
    EXPECT_EQ(durand.Identite.Get()->IdOption7(), 12);
    // The metadata says 04/03/1975, day first; read the other way round it would be 3 April.
    EXPECT_EQ(static_cast<const TID1BConducteur*>(durand.Identite.Get())->BirthDate(), EncodeDate(1975, 3, 4));
    const TControlableEntreprise& camion = *controlables.at("S___ZZ_1");
    EXPECT_EQ(camion.GetTypeProprietaire(), tpVehicule);
    EXPECT_EQ(camion.VehicleType, "Gods");
}

TEST_F(AnalyseTest, LongRestsOfADriver) {
    // 20 h 00 of rest, then 19 h 59.
    const std::vector<JourActivite> jours = {{kJour, {{3, 0}, {0, 240}}, false},
                                            {kJour + 1, {{3, 0}, {0, 241}}, false},
                                            {kJour + 2, {{3, 0}, {2, 60}}, false}};
    Ecrit("R/repos.ddd", CarteConducteur(Dupont(), jours, {}));
    data.AddSupport(folder.File("R"), false);
    data.AnalyseFichiers();
    ASSERT_EQ(data.Controlables.GetCount(), 1);
    // The rests of a driver and the driving without card of a vehicle share this list;
    // TypeProprietaire tells which it is.
    const TPeriodeSansActiviteList& repos = data.Controlables.GetItem(0)->PeriodesSansActivite;
    std::vector<std::pair<double, double>> periodes;  // in minutes from the first day
    for (const TPeriodeSansActivite* periode : repos) {
        EXPECT_EQ(periode->TypeProprietaire, tpConducteur);
        EXPECT_FALSE(periode->Ok);
        EXPECT_LT(periode->StartPeriode, periode->EndPeriode);  // never empty once clipped
        periodes.emplace_back(std::round((periode->StartPeriode - kJour) * 1440),
                              std::round((periode->EndPeriode - kJour) * 1440));
    }
    // Searches for one period and does not compare the whole list, so other rests in the control
    // period do not matter. Exact equality works because the minutes were rounded.
    const auto trouve = [&](double debut, double fin) {
        return std::find(periodes.begin(), periodes.end(), std::pair{debut, fin}) != periodes.end();
    };
    // From 240 to 1440 is 1200 minutes, exactly 20 hours, and counts. From 1681 to 2880 is 1199
    // minutes, one short, and must not be listed.
    EXPECT_TRUE(trouve(240, 1440)) << ::testing::PrintToString(periodes);
    EXPECT_FALSE(trouve(1440 + 241, 2880)) << ::testing::PrintToString(periodes);
}

TEST_F(AnalyseTest, DrivingWithoutCardOfAVehicle) {
    // Day 1: driving 10:00-11:00 without card; day 2: a card, then work without card and no driving.
    const std::vector<JourActivite> jours = {{kJour, {{0, 0}, {3, 600}, {0, 660}}, true},
                                            {kJour + 1, {{3, 0}, {0, 60}}, false},
                                            {kJour + 2, {{0, 0}, {2, 600}, {0, 660}}, true}};
    // The card is inserted from midnight to 01:00 on the second day, which matches that day's
    // driving with a card.
    Ecrit("W/vu.ddd", TransfertVehicule("WW-1", kJour + 3.5, jours, {{Dupont(), 0, kJour + 1, kJour + 1 + 1.0 / 24}}));
    data.AddSupport(folder.File("W"), false);
    data.AnalyseFichiers();
    // Dupont is named by the unit but has no file of his own, so the vehicle is the only
    // controlable.
    ASSERT_EQ(data.Controlables.GetCount(), 1);
    const TPeriodeSansActiviteList& sansCarte = data.Controlables.GetItem(0)->PeriodesSansActivite;
    // The work on the third day is also without card but is not driving, so just 10:00 to 11:00 of
    // the first day remains.
    ASSERT_EQ(sansCarte.GetCount(), 1);
    EXPECT_NEAR(sansCarte.GetItem(0)->StartPeriode, kJour + 10.0 / 24, 1e-6);
    EXPECT_NEAR(sansCarte.GetItem(0)->EndPeriode, kJour + 11.0 / 24, 1e-6);
    EXPECT_EQ(sansCarte.GetItem(0)->TypeProprietaire, tpVehicule);
}

TEST_F(AnalyseTest, UnreadableFilesAreLeftOut) {
    // Empty and one-byte files test that nothing is read past the end.
    folder.WriteFile("U/empty.ddd", "");
    folder.WriteFile("U/one.ddd", "x");
    // Bytes that walk as a card or a vehicle unit without naming any holder.
    folder.WriteFile("U/zeros.ddd", std::string(64, '\0'));
    // The length is given because the literal contains zero bytes, at which a plain C string would
    // stop.
    folder.WriteFile("U/icc.ddd", std::string("\x00\x02\x00\x00\x19", 5) + std::string(25, 'A'));
    folder.WriteFile("U/vu.ddd", std::string("\x76\x01", 2) + std::string(40, '\x55'));
    folder.WriteFile("U/photo.JPG", "JPEG");
    data.AddSupport(folder.File("U"), false);
    // A folder that does not exist may be registered; it simply yields no files.
    data.AddSupport(folder.File("missing"), true);
    data.AnalyseFichiers();
    // Neither a record nor a controlable may be left behind by a file that was turned down.
    EXPECT_EQ(data.Fichiers.GetCount(), 0);
    EXPECT_EQ(data.Controlables.GetCount(), 0);
    EXPECT_EQ(controle.GetCount(), 3);  // the data object and its two folders
}

}  // namespace
}  // namespace karvelon::test_uAnalyseEntreprise
