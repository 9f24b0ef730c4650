#pragma once
// The main window's list of stored controls and the switch of the control space from one control
// file to another when its current entry changes: the control loaded is saved and its files take
// the control's name, then the new entry's file is loaded. Also the rebuild of the list from the
// control folder and the folder watcher's callback. No widget: the window gives the busy cursor,
// the error handler and the refresh of its control form.
#include <exception>
#include <functional>
#include <string>

#include "display/core/zemListHandle.h"
#include "display/core/zemModelWatch.h"
#include "model/framework/zemModelHandles.h"
#include "shell/forms/uListeControles.h"

namespace karvelon {

class TControleRef;
class TDataModulePersistance;

class TListeControlesMain final : public IListeControles {
public:
    // Both outlive this object; the list follows the reference space's index entries.
    TListeControlesMain(TDataModulePersistance& module, TModelReferenceHandle& handleControle);
    ~TListeControlesMain() override;
    TListeControlesMain(const TListeControlesMain&) = delete;
    TListeControlesMain& operator=(const TListeControlesMain&) = delete;

    // ---- what the forms reach ----
    TModelListHandle& Liste() override { return liste_; }
    bool SelectionneFichier(const std::string& nom) override;
    // Saves and names the loaded control first, so that no entry takes another file's control;
    // then deletes the entries (a reference save each), reactivates the reference space and
    // reads the folder again. The flags are cleared also when a step fails.
    void RechargeListeControles() override;
    bool RechargementEnAttente() const override { return rechargementEnAttente_; }

    // ---- state ----
    // The entry whose control file is loaded; nullptr.
    TControleRef* EntreePrecedente() const;
    bool RechargementEnCours() const { return rechargementEnCours_; }
    const std::string& NomFichierEnAttente() const { return nomFichierEnAttente_; }
    void SetNomFichierEnAttente(std::string nom) { nomFichierEnAttente_ = std::move(nom); }

    // Makes the newest entry current (by control date and time) and loads its control.
    void SelectionneDerniere();
    // The switch, run when the current entry changes.
    void ChangementEntree();
    // Saves the loaded control and gives its files their final name.
    void SauveFichierControle();
    // The folder watcher's callback: a rebuild now, or pending while a control is open.
    void ControlesModifies();
    // Both subscribers stop (at close).
    void Detache();
    // Runs the action with the switch off, then finds the current and previous entries again by
    // their file names: a reference save in the discard mode makes the index entries anew.
    void SansBascule(const std::function<void()>& action);

    // Shows the busy cursor (true) and restores it (false).
    std::function<void(bool attente)> Attente;
    // The application's error handler.
    std::function<void(const std::exception& erreur)> Erreur;
    std::function<bool()> ControleOuvert;
    // The current control changed.
    std::function<void()> ControleChange;
    // The reference space was reactivated: links to its objects must be made again.
    std::function<void()> ReferenceRechargee;

private:
    class TAbonne;
    void Ouvre(TControleRef& entree);
    void RendCourante(TControleRef& entree);
    void VideEntrees();
    // The loaded entry shows the name its control's files will take (none: its file's).
    void MajNomEntree();

    TDataModulePersistance& module_;
    TModelReferenceHandle& handleControle_;
    TModelListHandle liste_;
    TModelReferenceHandle precedente_;
    bool rechargementEnCours_ = false;
    bool rechargementEnAttente_ = false;
    bool suspendu_ = false;
    std::string nomFichierEnAttente_;
    std::unique_ptr<TAbonne> abonne1_;
    std::unique_ptr<TAbonne> abonne2_;
    TModelMemberFollower suiviNom_;  // the loaded control's derived file name
};

}  // namespace karvelon
