// Discarding persistent changes only, the combo selection handler, the model module.
#include <gtest/gtest.h>

#include "model/framework/testing/ToyModel.h"
#include "model/persistence/uAbandonModifications.h"
#include "model/persistence/uComboSelection.h"
#include "model/persistence/uDataModuleModel.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon::toy {
namespace {

class ModelModuleTest : public ::testing::Test {
protected:
    ModelModuleTest() : space(ToyModel()) { space.Activate(); }
    TModelSpace space;
};

TEST_F(ModelModuleTest, DiscardRevertsPersistentStateAndKeepsTransientState) {
    TDossier& dossier = AddToyDossier(space, 2, 1);
    TPersonne& martin = *dossier.GetrPersonne()[0];
    TRapport& ancien = space.Create<TRapport>();
    // The text of a report is transient: the discard must leave later values of it alone.
    ancien.SetTexte("avant");
    space.UpdateDatabase();  // the saved state

    dossier.SetTitre("changé");
    dossier.SetOuvert(true);
    // The discard undoes this deletion of a saved person; the test then reaches the person through
    // the list rather than through martin.
    martin.Delete();
    TPersonne& nouvelle = dossier.GetrPersonne().AddNew();
    // Made after the save, so the discard removes it and the link from orphelin must become null.
    TDossier& autre = space.Create<TDossier>();
    ancien.SetTexte("après");
    TRapport& rapport = space.Create<TRapport>();
    rapport.SetTexte("état du dossier");
    rapport.SetrDossier(&dossier);
    TRapport& orphelin = space.Create<TRapport>();
    orphelin.SetrDossier(&autre);
    (void)nouvelle;

    AbandonneModificationsPersistantes(space);

    EXPECT_EQ(dossier.GetTitre().rfind("Contrôle", 0), 0u);
    EXPECT_EQ(dossier.GetrPersonne().Count(), 2);
    EXPECT_FALSE(dossier.GetrPersonne()[0]->IsDeleted());
    EXPECT_EQ(space.AllInstances<TDossier>().size(), 1u);
    EXPECT_TRUE(dossier.GetOuvert());  // transient attribute kept

    const std::vector<TRapport*> rapports = space.AllInstances<TRapport>();
    // All three reports survive, in creation order. The two made after the save are reached
    // through the new list, not through the earlier references, because only ancien is expected to
    // be the same object.
    ASSERT_EQ(rapports.size(), 3u);
    EXPECT_EQ(rapports[0], &ancien);  // made before the save: the same object
    EXPECT_EQ(ancien.GetTexte(), "après");
    EXPECT_EQ(rapports[1]->GetTexte(), "état du dossier");
    EXPECT_EQ(rapports[1]->GetrDossier(), &dossier);
    // The link must hold from both ends.
    EXPECT_EQ(dossier.GetrRapport(), rapports[1]);
    EXPECT_EQ(rapports[2]->GetrDossier(), nullptr);  // its case file is gone
}

TEST_F(ModelModuleTest, ComboSelectionWritesTheBoundElement) {
    TDossier& dossier = AddToyDossier(space, 2, 0);
    TPersonne* second = dossier.GetrPersonne()[1];
    TModelReferenceHandle handle;
    handle.SetValue(&dossier);

    // The flag asks for the write, and spaces around the path are ignored.
    ComboSelectChange({&handle, " rResponsable ", true}, second);
    EXPECT_EQ(dossier.GetrResponsable(), second);
    ComboSelectChange({&handle, "rResponsable", true}, nullptr);  // nothing selected
    EXPECT_EQ(dossier.GetrResponsable(), second);
    ComboSelectChange({&handle, "rResponsable", false}, dossier.GetrPersonne()[0]);  // not set-value
    EXPECT_EQ(dossier.GetrResponsable(), second);
    // Titre is an attribute, not a role, and can't receive an element.
    EXPECT_THROW(ComboSelectChange({&handle, "Titre", true}, second), EModelError);

    TModelReferenceHandle personne;
    personne.SetValue(second);
    // Breaks the path at rBureau: the selection then has no element to write to and is dropped
    // without an exception.
    dossier.SetrBureau(nullptr);
    ComboSelectChange({&personne, "rDossier.rBureau.rDossier", true}, &dossier);  // empty role on the way
    // An empty path addresses the handle itself, so its value changes from the case file to the
    // person.
    ComboSelectChange({&handle, "", true}, second);
    EXPECT_EQ(handle.Value(), second);
}

TEST(ModelModuleStartTest, LongTimeFormatTakesTheShortLayout) {
    TZemFormatSettings settings;
    settings.LongTimeFormat = "hh:nn:ss";
    settings.ShortTimeFormat = "h:nn";
    FormatSettingsGuard guard(settings);
    // Copies the short layout over the long one, so 9:30:15 is shown as 9:30, without seconds.
    DataModuleModelCreate();
    ASSERT_NE(GetZemFormatSettings(), nullptr);
    EXPECT_EQ(GetZemFormatSettings()->LongTimeFormat, "h:nn");
    EXPECT_EQ(GetZemFormatSettings()->ShortTimeFormat, "h:nn");
    EXPECT_EQ(FormatDateTimeZem(GetZemFormatSettings()->LongTimeFormat, EncodeTime(9, 30, 15), *GetZemFormatSettings()),
              "9:30");
}

TEST_F(ModelModuleTest, IdentityTextOfAnElement) {
    TDossier& dossier = space.Create<TDossier>();
    // A second space over the same model: the text is given only for an element of the space asked
    // about, and is empty otherwise or for null.
    TModelSpace other(ToyModel());
    EXPECT_EQ(GetBoldIdString(&dossier, space), "Dossier." + std::to_string(dossier.Id()));
    EXPECT_EQ(GetBoldIdString(&dossier, other), "");
    EXPECT_EQ(GetBoldIdString(nullptr, space), "");
}

}  // namespace
}  // namespace karvelon::toy
