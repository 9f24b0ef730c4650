// A window built from the toolkit over the toy model, driven with keys and mouse clicks as a user
// would: typed values reach the model, an undo point brings the widgets back, locking greys every
// control.
#include <QtTest/QTest>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include "display/controls/LocalizerBoldCheckBox.h"
#include "display/controls/LocalizerBoldEdit.h"
#include "display/controls/zemBoldMaskEdits.h"
#include "display/controls/zemBoldSortingGrid.h"
#include "display/controls/zemControlState.h"
#include "display/controls/zemQtSupport.h"
#include "display/controls/zemSpeedDateTimes.h"
#include "display/controls/zemSpeedDateTimesForm.h"
#include "display/panels/VisualContainers.h"
#include "display/panels/zemActivitePanels.h"
#include "display/testing/GuiTest.h"
#include "model/framework/testing/ToyModel.h"

namespace karvelon::toy::test_ToolkitWindow {
namespace {

using karvelon::testing::GuiTest;
using karvelon::testing::RenderWidget;

// Background expected in a locked edit, checked both in its palette and in a rendered pixel.
const QColor kGris(181, 181, 181);

// A case file and its first person: title, name, birth date with its date button, the active
// box, the kind of place (the type selector, in a panel) and the people's grid.
class TFenetreDossier : public TCustomVisualContainer {
public:
    // The controls are given the addresses of the handles and the click handler refers to one of
    // them, so the caller must keep all three alive longer than the window.
    TFenetreDossier(TModelReferenceHandle& dossier, TModelReferenceHandle& personne, TModelListHandle& personnes) {
        resize(420, 300);
        titre = Bound<TLocalizerBoldEdit>(dossier, "titre", 10);
        nom = Bound<TLocalizerBoldEdit>(personne, "nom", 40);
        naissance = Bound<TBoldMaskEditDateTime>(personne, "naissance", 70);
        naissance->SetSaisieDate(true);
        naissance->SetTypeDestination(TTypeDestination::tdDate);
        dateButton = MakeChild<TzemSpeedDateTime>(this);
        dateButton->move(220, 70);
        // Ties the button to the date edit: the date confirmed in the popup goes there, and the
        // edit then takes the focus.
        dateButton->SetEditControl(naissance);
        actif = MakeChild<TLocalizerBoldCheckBox>(this);
        actif->setGeometry(10, 100, 200, 17);
        actif->SetCaption("Actif");
        actif->SetExpression("actif");
        actif->SetBoldHandle(&personne);
        panneau = MakeChild<TZemPanel>(this);
        panneau->setGeometry(260, 10, 110, 34);
        // A child of the panel, not of the window, so that disabling the panel disables its
        // buttons too.
        lieu = MakeChild<TzemActivitePanelCTDR>(panneau);
        lieu->move(3, 3);
        // The selector has no expression; a click writes to the model through this handler. The
        // handle is read at click time and must then hold a TDossier, because the static_cast
        // checks nothing.
        lieu->OnCTDRClick = [&dossier](TzemActivitePanelCTDR&, TActiviteType type) {
            static_cast<TDossier*>(dossier.Value())->SetLieuType(static_cast<int>(type));
        };
        grille = MakeChild<TzemBoldSortingGrid>(this);
        grille->setGeometry(10, 130, 400, 160);
        grille->SetBoldHandle(&personnes);
        grille->AddColumn("Nom", "nom");
        grille->AddColumn("Prénom", "prenom");
    }

    // The selector is left out because it is locked through its panel.
    std::vector<QWidget*> Controls() const { return {titre, nom, naissance, dateButton, actif, panneau, grille}; }

    TLocalizerBoldEdit* titre = nullptr;
    TLocalizerBoldEdit* nom = nullptr;
    TBoldMaskEditDateTime* naissance = nullptr;
    TzemSpeedDateTime* dateButton = nullptr;
    TLocalizerBoldCheckBox* actif = nullptr;
    TZemPanel* panneau = nullptr;
    TzemActivitePanelCTDR* lieu = nullptr;
    TzemBoldSortingGrid* grille = nullptr;

private:
    // The expression is set before the handle, so the edit already knows what to show when it is
    // attached.
    template <class Edit>
    Edit* Bound(TModelReferenceHandle& handle, const char* path, int top) {
        auto* edit = MakeChild<Edit>(this);
        edit->setGeometry(10, top, 200, 21);
        edit->SetExpression(path);
        edit->SetBoldHandle(&handle);
        return edit;
    }
};

class ToolkitWindowTest : public GuiTest {
protected:
    // The order counts: the space is activated before objects are created in it, and the handles
    // hold their objects before the window is built on them.
    ToolkitWindowTest() : space(ToyModel()) {
        space.Activate();
        dossier = &space.Create<TDossier>();
        dossier->SetTitre("Contrôle");
        for (const char* nom : {"Martin", "Petit"}) dossier->GetrPersonne().AddNew().SetNom(nom);
        // The first person, "Martin", is row 0 of the grid; the single-person widgets and the grid
        // therefore show the same object.
        personne = dossier->GetrPersonne()[0];
        personne->SetNaissance(EncodeDate(1970, 5, 1));
        personne->SetActif(false);
        dossierHandle.SetValue(dossier);
        personneHandle.SetValue(personne);
        personnes.SetRoot(&dossierHandle, "rPersonne");
        fenetre = std::unique_ptr<TFenetreDossier>(
            CreateComposite<TFenetreDossier>(dossierHandle, personneHandle, personnes));
        ShowActive(*fenetre);
        KeepImageOnFailure(*fenetre, "fenetre");
    }

    // A real click moves the focus, which makes the edit left behind write its value. Selecting
    // everything first makes the keys replace the old text instead of adding to it.
    void TypeInto(QLineEdit& edit, const char* text) {
        QTest::mouseClick(&edit, Qt::LeftButton);
        edit.selectAll();
        QTest::keyClicks(&edit, text);
    }

    // The columns added by the window start at 1, so the name is in column 1 and the first name in
    // column 2.
    std::string Cell(int row, int column) const {
        return ToStdString(fenetre->grille->model()->index(row, column).data().toString());
    }

    TModelSpace space;
    TDossier* dossier = nullptr;
    TPersonne* personne = nullptr;
    TModelReferenceHandle dossierHandle;
    TModelReferenceHandle personneHandle;
    TModelListHandle personnes;
    // Declared last and so destroyed first, while the handles and the space it is bound to still
    // exist.
    std::unique_ptr<TFenetreDossier> fenetre;
};

TEST_F(ToolkitWindowTest, EntryReachesTheModelAndUndoBringsTheWidgetsBack) {
    TFenetreDossier& f = *fenetre;
    EXPECT_EQ(f.naissance->text(), "01/05/1970");
    // Set after the fixture's own changes, so that undoing returns to the prepared case and no
    // further.
    space.SetUndoPoint("saisie");

    TypeInto(*f.titre, "Controle A1");
    TypeInto(*f.nom, "Durand");
    EXPECT_EQ(dossier->GetTitre(), "Controle A1");  // written when the focus left it
    QTest::mouseClick(f.dateButton, Qt::LeftButton);
    // The popup is dereferenced below, so the test has to stop here if the click did not open it.
    ASSERT_NE(f.dateButton->Popup(), nullptr);
    f.dateButton->Popup()->Calendar().setSelectedDate(QDate(1980, 7, 14));
    QTest::mouseClick(&f.dateButton->Popup()->BitBtnValider(), Qt::LeftButton);
    EXPECT_TRUE(f.naissance->hasFocus());
    // The control is 200 pixels wide. This point near its left edge hits the box itself, where the
    // default click would land in the middle.
    QTest::mouseClick(f.actif, Qt::LeftButton, {}, QPoint(7, 8));
    QTest::mouseClick(&f.lieu->Bouton(atTravail), Qt::LeftButton);
    // Lets pending updates run before the model and the grid are read.
    ProcessEvents();

    EXPECT_EQ(personne->GetNom(), "Durand");
    EXPECT_EQ(personne->GetNaissance(), EncodeDate(1980, 7, 14));
    EXPECT_TRUE(personne->GetActif());
    EXPECT_EQ(dossier->GetLieuType(), static_cast<int>(atTravail));
    // Nothing was typed into the grid; it has to follow the change made through the edit.
    EXPECT_EQ(Cell(0, 1), "Durand");

    ASSERT_TRUE(space.UndoTo("saisie"));
    ProcessEvents();
    EXPECT_EQ(f.titre->text(), "Contrôle");
    EXPECT_EQ(f.nom->text(), "Martin");
    EXPECT_EQ(f.naissance->text(), "01/05/1970");
    EXPECT_FALSE(f.actif->isChecked());
    EXPECT_EQ(Cell(0, 1), "Martin");
    // The fixture never sets a place, so -1 is the value from before the click.
    EXPECT_EQ(dossier->GetLieuType(), -1);
}

// Locking takes a different form by control: the edits turn grey, the date button, panel and grid
// are disabled, and the check box becomes read-only.
TEST_F(ToolkitWindowTest, LockingGreysEveryControl) {
    TFenetreDossier& f = *fenetre;
    for (QWidget* control : f.Controls()) SetControlReadOnly(control, true);
    for (QWidget* edit : std::initializer_list<QWidget*>{f.titre, f.nom, f.naissance})
        EXPECT_EQ(edit->palette().color(QPalette::Base), kGris) << ToStdString(WidgetClassName(edit));
    for (QWidget* control : std::initializer_list<QWidget*>{f.dateButton, f.panneau, f.grille})
        EXPECT_FALSE(control->isEnabled()) << ToStdString(WidgetClassName(control));
    EXPECT_FALSE(f.lieu->Bouton(atConduite).isEnabled());  // inside the disabled panel
    EXPECT_TRUE(f.actif->ReadOnly());
    // Locking must not leave any message behind.
    EXPECT_TRUE(TakeMessages().empty());

    // Typing into a locked edit changes neither the edit nor the model.
    TypeInto(*f.nom, "Durand");
    QTest::mouseClick(f.actif, Qt::LeftButton, {}, QPoint(7, 8));
    EXPECT_EQ(personne->GetNom(), "Martin");
    EXPECT_FALSE(personne->GetActif());

    QImage image = KeepImage(f, "verrouillee");
    // The edit is a direct child of the window at (10, 10), 200 by 21 pixels, so the sampled pixel
    // is (190, 20), inside the edit and near its right end.
    EXPECT_EQ(image.pixelColor(f.titre->geometry().topLeft() + QPoint(180, 10)), kGris);  // past the text
}

}  // namespace
}  // namespace karvelon::toy::test_ToolkitWindow
