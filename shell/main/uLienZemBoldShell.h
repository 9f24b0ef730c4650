#pragma once
// What the readings link asks of the shell, answered from the global state, the country settings,
// the program's folder and the texts form; and the link's regulation flag kept in step with the
// current control.
#include <functional>
#include <memory>
#include <string>

#include "model/link/uLienZemBoldServices.h"

namespace karvelon {

class TFormLocalisationConst;
class TModelMemberFollower;
class TModelReferenceHandle;

class TLienZemBoldShellMain final : public ILienZemBoldShell {
public:
    // The texts form outlives this object.
    explicit TLienZemBoldShellMain(const TFormLocalisationConst& textes) : textes_(textes) {}

    // The reference space, once the persistence exists; empty: none.
    void SetReference(std::function<TModelSpace*()> reference) { reference_ = std::move(reference); }
    // With a trailing "/".
    void SetRepertoireExecutable(std::string dossier) { repertoireExecutable_ = std::move(dossier); }

    TModelSpace* Reference() const override;
    int GetModeApplication() const override;
    bool IsModeMiseAuPoint() const override;
    bool GraviteEUApplicable() const override;
    TParametresPaysLien ParametresPays() const override;
    std::string RepertoireExecutable() const override { return repertoireExecutable_; }
    std::string Texte(TTexteModif texte) const override;
    void Sablier(bool actif) const override;

private:
    const TFormLocalisationConst& textes_;
    std::function<TModelSpace*()> reference_;
    std::string repertoireExecutable_;
};

// The link's flag SetReglementationEnVigueur follows ReglementationApplicable of the workstation's
// regulation for the control of the handle: set again when the handle's control or its period
// changes, and by Maj (after a change of the debug mode). Without a control it is false, except in
// the debug mode.
class TSuiviReglementation {
public:
    // The handle outlives this object.
    explicit TSuiviReglementation(TModelReferenceHandle& controle);
    ~TSuiviReglementation();
    TSuiviReglementation(const TSuiviReglementation&) = delete;
    TSuiviReglementation& operator=(const TSuiviReglementation&) = delete;

    void Maj();

private:
    std::unique_ptr<TModelMemberFollower> periode_;
};

}  // namespace karvelon
