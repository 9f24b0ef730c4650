// The infringement statistics form in the program: three controls stored in the workstation's
// control folder, the form made through the registry as the utilities form makes it, its report
// run through the main window's runner and written to a PDF.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QPushButton>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "display/testing/GuiTest.h"
#include "forms/Editions/uEditions.h"
#include "forms/report/gui/uFormChoixNomFichierRapport.h"
#include "forms/storedcontrols/gui/uFormEditionStat.h"
#include "forms/storedcontrols/gui/uFormRecherche.h"
#include "model/control/BusinessClassesControle.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/BusinessClassesPyx.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/forms/uRegistreFormes.h"
#include "shell/forms/uServicesRapports.h"
#include "shell/main/tests/DossiersProgramme.h"
#include "shell/main/uFormMain.h"
#include "shell/main/uProgrammePrincipal.h"
#include "shell/report/testing/PdfOutils.h"
#include "shell/report/uFormPrevisualisation.h"
#include "shell/report/uPeintRendu.h"

namespace karvelon::test_EditionStatProgrammeTest {
namespace {

// Runs the statistics report over stored controls and records what the preview receives, so a run
// can be judged without a preview window. The fixture writes three control files through separate
// persistence modules, then starts the program over the same folder and gives its report service
// this recorder. The tests find the form's widgets by object name and click the edition button,
// which leaves report lines in the reference model and a rendered report here. One test turns the
// last rendering into a PDF and reads its words. The recorder must be detached from the service
// before it is destroyed.
class TApercu final : public IPrevisualisation {
public:
    void Montre(const TRendu& rendu, const TOptionsPrevisualisation& options) override {
        rendus.push_back(rendu);
        maximisees.push_back(options.Maximisee);
    }
    std::vector<TRendu> rendus;
    std::vector<bool> maximisees;
};

struct TRecap {
    const char* natinf;
    int nombre;
    const char* nature;
    bool retenue;
};

class EditionStatProgrammeTest : public karvelon::testing::GuiTest {
protected:
    EditionStatProgrammeTest() {
        EnregistreEditions();
        EnregistreFormRecherche();
        EnregistreFormesRapport();
        temp.WriteFile("travail/Karvelon.INI", "[PARAM]\nCountry=FR\n");
        // The three controls fix the expected totals. Retained counts add up by code: 20001 gives
        // 2 + 1 = 3 and 20002 gives 1 + 3 = 4. The 5 of 20003 and the 9 of 20001 in C.XML are not
        // retained and must not show. Place types 1 and 0 are the two company controls, type 2 the
        // roadside one.
        Stocke("A.XML", 1, EncodeDate(2024, 3, 5), {{"20001", 2, "Repos", true}, {"20002", 1, "Conduite", true},
                                                     {"20003", 5, "Vitesse", false}});
        Stocke("B.XML", 0, EncodeDate(2024, 3, 12), {{"20001", 1, "Repos", true}});
        Stocke("C.XML", 2, EncodeDate(2024, 4, 2), {{"20002", 3, "Conduite", true}, {"20001", 9, "Repos", false}});
        TOptionsDemarrage options;
        options.RepertoireExecutable = temp.File("exe/");
        programme = std::make_unique<TProgramme>(std::move(options));
        programme->FormMain().show();
        ProcessEvents();
        ChargeFichierParams(temp.WriteFile("params.ini", "[PARAMS]\r\nCP_RaveReportMode=0\r\nCP_PaysSet=0\r\n"));
        GetServicesRapports()->SetPrevisualisation(&apercu);
    }
    // The form goes first, while the main window it was made with still exists. The service holds
    // a bare pointer to apercu, so that is cleared before the members are destroyed, and the
    // reference changes made by the runs are dropped before the program goes.
    ~EditionStatProgrammeTest() override {
        forme.reset();
        GetServicesRapports()->SetPrevisualisation(nullptr);
        GestionGlobal().Reinitialise();
        programme->Persistance().Reference().DiscardChanges();
        programme.reset();
    }

    // A control written through the persistence into the workstation's control folder.
    void Stocke(const std::string& fichier, int lieuType, TDateTime date, const std::vector<TRecap>& recaps) {
        // Each call has its own module on the executable folder that the program gets later, so
        // the controls reach the program through their files and not through a shared model.
        TPersistanceConfig config;
        config.RepertoireExecutable = temp.File("exe/");
        TDataModulePersistance module(config);
        module.DataModuleCreate();
        module.SetControleFile(fichier);
        module.Controle().Activate();
        TControle& controle = module.Controle().Create<TControle>();
        controle.SetControleDate(date);
        controle.SetLieuType(lieuType);
        for (const TRecap& r : recaps) {
            // The generic parameter lets one body fill an item of either list, whatever type
            // AddNew returns.
            auto remplit = [&](auto& recap) {
                recap.SetNATINF(r.natinf);
                recap.SetNombre(r.nombre);
                recap.SetNature(r.nature);
                // The long text differs from the short one, so finding "Conduite prolongée" in the
                // PDF shows that this field was printed as well.
                recap.SetNatureEx(std::string(r.nature) + " prolongée");
            };
            if (r.retenue)
                remplit(controle.GetrRecapInfraction().AddNew());
            else
                remplit(controle.GetrRecapInfractionFlagNotOk().AddNew());
        }
        module.SaveControle();
        module.Controle().Deactivate();
    }

    // The form as the utilities form makes it.
    TFormEditionStat& Forme() {
        // The form is made on first use and kept. After forme.reset() the next call builds a new
        // one, which the window position test relies on.
        if (!forme) {
            forme.reset(dynamic_cast<TFormEditionStat*>(CreeForme("TFormEditionStat", &programme->FormMain())));
            forme->show();
            ProcessEvents();
        }
        return *forme;
    }
    template <class W>
    W& Enfant(const char* nom) {
        // The lookup makes the form if need be. A missing widget throws with its name, so the test
        // fails with a readable cause instead of going through a null pointer.
        W* w = Forme().findChild<W*>(nom);
        if (w == nullptr)
            throw std::logic_error(nom);
        return *w;
    }
    void Edition() { QTest::mouseClick(&Enfant<QPushButton>("BitBtnEdition"), Qt::LeftButton); }
    std::size_t Lignes() { return programme->Persistance().Reference().AllInstances<TRapportDataStatInfrac>().size(); }
    // The words of the PDF's line that holds the text.
    static std::vector<std::string> Ligne(const std::string& texte, const std::string& mot) {
        // Takes the line of the first occurrence. In "a\n20001 Repos 3\nb", looking for 20001
        // gives the words 20001, Repos and 3; a text that is not found gives an empty list.
        const std::size_t position = texte.find(mot);
        if (position == std::string::npos)
            return {};
        // On the first line rfind returns npos, and adding 1 wraps it to 0, the start of the text.
        // On a last line without a newline the length is too large and substr stops at the end.
        const std::size_t debut = texte.rfind('\n', position) + 1;
        std::istringstream flux(texte.substr(debut, texte.find('\n', position) - debut));
        std::vector<std::string> mots;
        for (std::string m; flux >> m;)
            mots.push_back(m);
        return mots;
    }

    // Members are destroyed in reverse order, so the folders, declared first, outlive the guards
    // and the program that use them.
    karvelon::testing::DossiersProgramme dossiers;
    karvelon::testing::TempFolder& temp = dossiers.temp;
    ConfigPaysGuard configPays;
    DroitsUtilisateurGuard droits;
    std::unique_ptr<TProgramme> programme;
    std::unique_ptr<TFormEditionStat> forme;
    TApercu apercu;
};

TEST_F(EditionStatProgrammeTest, TheReportOfEveryStoredControlRunsOnceItsLinesAreMade) {
    EXPECT_EQ(Forme().windowTitle().toStdString(), "Edition des statistiques sur les infractions");
    EXPECT_TRUE(Enfant<QCheckBox>("CheckBoxTousLesControles").isChecked());
    EXPECT_FALSE(Enfant<QDateEdit>("DateTimePickerDebut").isEnabled());
    Edition();
    Edition();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    EXPECT_EQ(Lignes(), 2u);  // one set after two runs
    ASSERT_EQ(apercu.rendus.size(), 2u);
    EXPECT_EQ(apercu.maximisees, (std::vector<bool>{true, true}));  // the preview opens maximised
    const std::string pdf = temp.File("stat.pdf");
    // Writes the second run's rendering, so the totals read below would show lines counted twice.
    EcritRenduPdf(apercu.rendus.back(), pdf, "Statistiques");
    const std::string texte = karvelon::testing::PdfTexte(pdf);
    EXPECT_NE(texte.find("Rapport Statistique des Infractions"), std::string::npos) << texte;
    EXPECT_NE(texte.find("Tous les contrôles"), std::string::npos);
    EXPECT_EQ(Ligne(texte, "20001"), (std::vector<std::string>{"20001", "Repos", "3"}));
    EXPECT_EQ(Ligne(texte, "20002"), (std::vector<std::string>{"20002", "Conduite", "4"}));
    EXPECT_NE(texte.find("Conduite prolongée"), std::string::npos);
    EXPECT_EQ(texte.find("20003"), std::string::npos);  // not kept
    // The last word of each of these lines is a number of controls: A.XML and B.XML make 2 in a
    // company, C.XML makes 1 on the road.
    EXPECT_EQ(Ligne(texte, "en entreprise").back(), "2");
    EXPECT_EQ(Ligne(texte, "sur route").back(), "1");
    EXPECT_EQ(Ligne(texte, "total").back(), "3");
}

TEST_F(EditionStatProgrammeTest, APeriodWithoutControlGivesTheMessageAndNoReport) {
    Enfant<QCheckBox>("CheckBoxTousLesControles").setChecked(false);
    EXPECT_TRUE(Enfant<QDateEdit>("DateTimePickerDebut").isEnabled());
    // The period from 10 to 31 March leaves out A.XML of 5 March and C.XML of 2 April.
    Enfant<QDateEdit>("DateTimePickerDebut").setDate(QDate(2024, 3, 10));
    Enfant<QDateEdit>("DateTimePickerFin").setDate(QDate(2024, 3, 31));
    Edition();
    ASSERT_EQ(apercu.rendus.size(), 1u);
    EXPECT_EQ(Lignes(), 1u);  // the company control of the 12th only
    Edition();  // leaves one set
    EXPECT_EQ(Lignes(), 1u);
    Enfant<QDateEdit>("DateTimePickerDebut").setDate(QDate(2023, 1, 1));
    Enfant<QDateEdit>("DateTimePickerFin").setDate(QDate(2023, 1, 31));
    // No stored control falls in January 2023. The run must empty the lines left by the previous
    // one and stop before the preview, whose count stays at 2.
    Edition();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Aucune statistiques d'infractions sur cette période !"});
    EXPECT_EQ(apercu.rendus.size(), 2u);
    EXPECT_EQ(Lignes(), 0u);
}

TEST_F(EditionStatProgrammeTest, TheWindowComesBackWhereItWasClosed) {
    Forme().setGeometry(140, 90, 420, 210);
    // Read back after the move, so the comparison uses the geometry the window really took.
    const QRect avant = Forme().geometry();
    Forme().close();
    // Drops the closed form, so the next Forme() call builds another one and an equal geometry can
    // only come from what was stored.
    forme.reset();
    EXPECT_EQ(Forme().geometry(), avant);
}

}  // namespace
}  // namespace karvelon::test_EditionStatProgrammeTest
