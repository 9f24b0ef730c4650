#pragma once
// The shell's answers to the texts the core layers ask for: each reads the texts catalogue at the
// call, so it follows a change of language. The core's built-in French texts stay the fallback
// when no shell is installed.
#include <string>
#include <string_view>

#include "model/control/uControleServices.h"
#include "model/reference/uTextesReference.h"
#include "shell/core/uTextesShell.h"

namespace karvelon {

class TFormLocalisationConst;

// The getters of the control model's texts that are plain labels of the catalogue.
#define KV_TEXTES_CONTROLE(X)                                                                      \
    X(GetPublic) X(GetPrive) X(GetCopie) X(GetAnalogique) X(GetNumerique) X(GetSans) X(GetLesdeux) \
    X(GetAVide) X(GetCabotage) X(GetInternational) X(GetNational) X(GetFCOS) X(GetADR) X(GetFIMO)   \
    X(Getjusquau) X(GetN) X(GetRemorque) X(GetSemiRemorque) X(GetSConducteurAuVolant)             \
    X(GetSConducteurEnAttente) X(GetTransportMarchandises) X(GetTransportPersonnes)               \
    X(GetTexteActivitesDu) X(GetTexteAu)

class TControleTextesShell : public IControleTextes {
public:
    explicit TControleTextesShell(const TFormLocalisationConst& textes) : textes_(textes) {}

#define KV_DECLARE(getter) std::string getter() const override;
    KV_TEXTES_CONTROLE(KV_DECLARE)
#undef KV_DECLARE
    std::string GetLibelleTypeSourceLocalise(std::string_view code) const override;

private:
    const TFormLocalisationConst& textes_;
};

class TTextesReferenceShell : public ITextesReference {
public:
    explicit TTextesReferenceShell(const TFormLocalisationConst& textes) : textes_(textes) {}

    // Empty for a kind outside the place types, as the interface promises.
    std::string GetLibelleTypeLieu(int kind) const override;
    std::string LabelSErreurOuvertureFichierCtrlEntrepriseDAT() const override;
    // The catalogue's current items of the list (translated after a change of language).
    std::vector<std::string> ListeReference(TListeReference liste) const override;

private:
    const TFormLocalisationConst& textes_;
};

// The shell core's texts of a control's creation and deletion from the catalogue (the others keep
// their built-in French texts).
class TTextesShellCatalogue : public ITextesShell {
public:
    explicit TTextesShellCatalogue(const TFormLocalisationConst& textes) : textes_(textes) {}

    std::string GetSCharEntreprise() const override;
    std::string GetSCharRoute() const override;
    std::string GetSControlePeriode() const override;
    std::string GetSEntreprise() const override;
    std::string GetSVoulezVousSupprime1() const override;
    std::string GetSFichierIntrouvable() const override;
    std::string LabelSSuppression() const override;
    std::string LabelSAnnulation() const override;

private:
    const TFormLocalisationConst& textes_;
};

}  // namespace karvelon
