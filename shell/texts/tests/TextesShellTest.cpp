/*
 * Compares the French texts built into the core interfaces with those the shell adapters read from
 * the catalogue, then checks that installed adapters follow later translations. The adapters are
 * built on a catalogue and are reached through the global SetControleTextes and
 * SetTextesReference. Passing nullptr to these puts the built-in texts back, which a test must do
 * before its adapters go out of scope.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/control/uControleServices.h"
#include "model/reference/uTextesReference.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "shell/texts/uTextesShell.h"
#include "shell/texts/uZemLocalizer.h"
#include "tacho/model/zemLocalisation.h"

namespace karvelon {
namespace {

// The core layers' built-in French texts are the headless fallback of the catalogue's: they
// must not drift apart.
TEST(TextesShell, CoreDefaultsEqualTheCataloguesFrench) {
    // With no localizer set, this catalogue takes its source type labels from the built-in main
    // window vocabulary.
    const TFormLocalisationConst textes;
    const IControleTextes coeurControle;
    const TControleTextesShell shellControle(textes);
// KV_TEXTES_CONTROLE applies this macro to each getter in its list, so a getter added there is
// compared without a change here. The streamed name tells which one differs.
#define KV_COMPARE(getter) EXPECT_EQ(coeurControle.getter(), shellControle.getter()) << #getter;
    KV_TEXTES_CONTROLE(KV_COMPARE)
#undef KV_COMPARE
    for (const char* code : {"C_", "CF", "CC", "T_", "TF", "TT", "MR", "MV", "IR", "4A", "4S", "DI", "cf", "XX"})
        EXPECT_EQ(coeurControle.GetLibelleTypeSourceLocalise(code), shellControle.GetLibelleTypeSourceLocalise(code))
            << code;

    const ITextesReference coeurReference;
    const TTextesReferenceShell shellReference(textes);
    // Index -1 is outside any list. The catalogue's own GetLibelleTypeLieu throws there, but both
    // sides compared here must return the same text.
    for (int lieu = -1; lieu <= 4; ++lieu)
        EXPECT_EQ(coeurReference.GetLibelleTypeLieu(lieu), shellReference.GetLibelleTypeLieu(lieu)) << lieu;
    EXPECT_EQ(coeurReference.LabelSErreurOuvertureFichierCtrlEntrepriseDAT(),
              shellReference.LabelSErreurOuvertureFichierCtrlEntrepriseDAT());
    for (TListeReference liste : kListesReference)
        EXPECT_EQ(coeurReference.ListeReference(liste), shellReference.ListeReference(liste)) << NomListeReference(liste);

    const IZemVocabulaire coeurVocabulaire;
    TZemLocalizer vocabulaire = TZemLocalizer::FenetrePrincipale();
    // GetSDivers is then read from the catalogue, which makes the comparison below cover its
    // French caption.
    vocabulaire.SetFormTextes(&textes);
    EXPECT_EQ(coeurVocabulaire.Lang_NonSpecifie(), vocabulaire.Lang_NonSpecifie());
    EXPECT_EQ(coeurVocabulaire.GetSDivers(), vocabulaire.GetSDivers());
}

TEST(TextesShell, InstalledTextsFollowTheCatalogue) {
    TFormLocalisationConst textes;
    const TControleTextesShell controle(textes);
    const TTextesReferenceShell reference(textes);
    SetControleTextes(&controle);
    SetTextesReference(&reference);
    // The translations come after the adapters are built and installed, so the checks pass only if
    // each text is read from the catalogue at the call and not copied earlier.
    textes.TraduitLibelle("LabelPrive", "Private");
    textes.TraduitListe("ListBoxTypeLieu", {"Office"});
    textes.TraduitListe("ListBoxReglementation", {"UE=Libelle=EU rules"});
    EXPECT_EQ(GetControleTextes().GetPrive(), "Private");
    EXPECT_EQ(GetTextesReference().GetLibelleTypeLieu(0), "Office");
    EXPECT_EQ(GetTextesReference().GetLibelleTypeLieu(1), "");  // out of the translated list
    EXPECT_EQ(GetTextesReference().ListeReference(TListeReference::Reglementation),
              std::vector<std::string>{"UE=Libelle=EU rules"});  // the seeding reads the translation
    // Both adapters are locals, so the global pointers must be cleared before the function
    // returns.
    SetControleTextes(nullptr);
    SetTextesReference(nullptr);
    EXPECT_EQ(GetControleTextes().GetPrive(), "Privé");
}

}  // namespace
}  // namespace karvelon
