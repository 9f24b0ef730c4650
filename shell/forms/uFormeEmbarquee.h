#pragma once
// The record forms the main window embeds in its central panel: their class names and what such a
// form may answer beyond its ancestor.
namespace karvelon {

class TConducteur;
class TControle;

// The form classes the menu embeds.
inline constexpr const char* kFormControle = "TFormControle";
inline constexpr const char* kFormEntreprise = "TFormEntreprise";
inline constexpr const char* kFormConducteur = "TFormConducteur";
inline constexpr const char* kFormVehicule = "TFormVehicule";
inline constexpr const char* kFormUtilitaires = "TFormDiversUtilitaires";

// What an embedded form may answer beyond its ancestor: the forwarded message 1408, the paging of
// its active chart window (the driver and vehicle forms), and for the control form the reset of
// its grid's sorting, the refresh of the current control, its header and its button states; the
// driver form selects a driver's reading. None by default.
class IFormeEmbarquee {
public:
    virtual ~IFormeEmbarquee() = default;
    // The grid of stored controls shows the list in its own order again.
    virtual void EffaceTriGrille() {}
    // Shows the current control again.
    virtual void RefreshAffichage() {}
    // Message 1408, one queued call per key the main window saw.
    virtual void Message1408() {}
    // Moves the active chart window one page back (-1) or forward (1); false without one.
    virtual bool PageFenetreGraphique(int sens) {
        (void)sens;
        return false;
    }
    // The buttons and fields for consultation or editing, with or without an open control.
    virtual void UpdateEtatControles(bool consultation, bool ouvert) {
        (void)consultation;
        (void)ouvert;
    }
    // Binds the current-control handle to the control the form shows; that control, or nullptr.
    virtual TControle* RefreshEntete() { return nullptr; }
    // Makes the driver (when given) and its current reading current in the form.
    virtual void SelectionneLecture(TConducteur* conducteur) { (void)conducteur; }
};

}  // namespace karvelon
