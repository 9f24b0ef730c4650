#pragma once
// What a form may ask of the main window, without knowing it: the main window installs itself at
// its creation; outside the program (and in tests that install none) there is none.
#include <cstdint>
#include <filesystem>
#include <string>

namespace karvelon {

class IControlesDecoupage;
class IListeControles;
class TConducteur;
class TControlable;
class TEventList;
class TLecture;
class TModelReferenceHandle;
class TzemDemandeImageDisque;

// The menu actions the main window runs or queues.
enum class TActionMenu { Aucune, Controle, Entreprise, ConducteurEdition, ConducteurImport, Vehicule, Utilitaires };

// The alarms of the settings' Alarm text.
struct TAlarmes {
    double SeuilVitesse = 0;
    bool AvecCoupuresCourant = false;
    bool AvecSessionsTermineesIncorrectement = false;
    bool AvecAnomalieGenerateurImpulsion = false;
};

// The user given on the command line of the rights-controlled mode.
struct TUtilisateurSET {
    std::int32_t Niveau = 0;
    std::string Nom;
    std::string Infos;
};

// Each member does nothing (or answers false, empty) here, so a test's fake overrides only what it
// needs.
class IFenetrePrincipale {
public:
    virtual ~IFenetrePrincipale();

    virtual bool ControleOuvert() const { return false; }
    virtual void SetControleOuvert(bool ouvert) { (void)ouvert; }
    // The handle of the current control; nullptr without a main window.
    virtual TModelReferenceHandle* HandleControle() { return nullptr; }
    virtual bool ModeExpress() const { return false; }
    virtual bool ModeFormation() const { return false; }
    virtual bool AfficheFuseauHoraire() const { return false; }
    // The three flags above (written to the settings file when the window closes).
    virtual void SetModeExpress(bool value) { (void)value; }
    virtual void SetModeFormation(bool value) { (void)value; }
    virtual void SetAfficheFuseauHoraire(bool value) { (void)value; }
    // The settings' Alarm text and the alarms it gives.
    virtual std::string Alarme() const { return {}; }
    virtual TAlarmes Alarmes() const { return {}; }
    virtual TUtilisateurSET Utilisateur() const { return {}; }
    virtual void MajLabelMode() {}
    // The mode label and the readings link's regulation flag, in which the debug mode counts.
    virtual void MajLabelModeReglementation() { MajLabelMode(); }
    virtual void ChargeLogoFDC() {}
    // Closes the embedded form and disables the commands (before a restart).
    virtual void DesactiveCommandes() {}
    // Starts the restart launcher and closes the window; false when it is missing.
    virtual bool RelanceApplication() { return false; }
    // The language menu, at the mouse.
    virtual void PopupLangue() {}
    // Closes the main window.
    virtual void Ferme() {}
    // The executable's folder, with a trailing "/".
    virtual std::string RepertoireExecutable() const { return {}; }
    // A file extracted for the outside viewer, deleted when the main window closes.
    virtual void AjouteFichierVisionneuse(const std::string& fichier) { (void)fichier; }
    // The desktop's document opener.
    virtual void OuvreDocument(const std::filesystem::path& document) { (void)document; }
    // The frame's menu action: queued for its timer, or run now.
    virtual void MetEnAttente(TActionMenu action) { (void)action; }
    virtual void Execute(TActionMenu action) { (void)action; }
    virtual bool ModeImport() const { return false; }
    // The walk over the stored controls the "Decoup Debug" run needs (not owned; nullptr: none).
    virtual void SetControlesDecoupage(IControlesDecoupage* controles) { (void)controles; }
    // The list of stored controls; nullptr without a main window.
    virtual IListeControles* ListeControles() { return nullptr; }
    // A driver's manual or disc entry (mode "MV", "4A", "4S", "DI" or "DI2"): the scanner option kept
    // for the entry form, then the reading made from the entry, replacing existante when given. A
    // driver made by the entry comes back in conducteur. nullptr: cancelled, or no main window.
    // The main window's title.
    virtual void SetTitre(const std::string& titre) { (void)titre; }
    // The current reading of a stored company card, shown from the event loop without being taken
    // from the card's link: looked up again then, nothing when the card or its reading is gone.
    virtual void PosteAfficheLectureStockee(TControlable& carte) { (void)carte; }
    virtual TLecture* SaisieManuelleConducteur(TConducteur*& conducteur, const std::string& mode,
                                               TzemDemandeImageDisque* imageDisque, bool optionScanner,
                                               double dateSaisie, TLecture* existante) {
        (void)conducteur, (void)mode, (void)imageDisque, (void)optionScanner, (void)dateSaisie, (void)existante;
        return nullptr;
    }
    // The events the next manual entry opens with (a reading edited again; not owned, nullptr: none).
    virtual void SetEvenementsAEditer(const TEventList* evenements) { (void)evenements; }
};

// The installed main window; nullptr when there is none.
IFenetrePrincipale* GetFenetrePrincipale();
// Not owned; nullptr uninstalls it.
void SetFenetrePrincipale(IFenetrePrincipale* fenetre);

}  // namespace karvelon
