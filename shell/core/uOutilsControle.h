#pragma once
// The control being conducted: its creation with a number, the session's controllers and place,
// its completion, closing and deletion with the deletion log, and the reference lookups the forms
// use (gravity and amount of a NATINF code, countries, the default country). They work on the
// persistence module installed in the global state (SetDataModulePersistanceGlobal).
#include <cstdint>
#include <optional>
#include <string>

#include "model/control/BusinessClassesControle.h"
#include "model/reference/BusinessClassesPyx.h"

namespace karvelon {

class TzemLecture;

// What the helpers ask of the main window; the built-in one does nothing (no main window).
class IFenetreControles {
public:
    virtual ~IFenetreControles();
    // Marks the main window as having an open control or none.
    virtual void SetControleOuvert(bool ouvert);
    // The current entry of the list of stored controls; nullptr.
    virtual TControleRef* EntreeCourante() const;
    // Initialises a driver of the control as the main window does for a control driver.
    virtual void InitConducteurControle(TConducteur& conducteur);
    // Opens a file with the desktop's document opener.
    virtual void OuvreDocument(const std::string& fichier);
    // The list of stored controls: a rebuild asked while a control was open, the rebuild, and the
    // current entry taken again (the loaded control saved under its final name and loaded again).
    virtual bool RechargementEnAttente() const;
    virtual void RechargeListeControles();
    virtual void ReprendEntreeCourante();
};
// Not owned; nullptr restores the built-in one.
void SetFenetreControles(IFenetreControles* fenetre);
IFenetreControles& GetFenetreControles();

// The control data asked at creation (in and out).
struct TDonneesControle {
    std::string Reglementation;
    bool MarchandiseDangereuse = false;
    std::int32_t TypeActivite = -1;        // index chosen in the form
    std::int32_t ModeFonctionnement = -1;  // index chosen in the form
    std::string SIREN;
    std::string NIC;
    bool NICVisible = false;  // set by the form: whether its NIC field shows
};

// The comment asked before a deletion (the file name in, the rest out).
struct TCommentSuppression {
    std::string NomFichier;
    std::string Utilisateur;
    std::string Commentaires;
};

// The dialogs of the helpers. A dialog that is not there (no GUI, no form registered) answers
// nothing; the built-in question answers No.
class IDialoguesControle {
public:
    virtual ~IDialoguesControle();
    // True when confirmed, false when cancelled.
    virtual std::optional<bool> DonneesControle(TDonneesControle& donnees);
    virtual std::optional<bool> CommentSuppression(TCommentSuppression& comment);
    // A Yes/No question (question icon, No by default, the application title as caption); true
    // on Yes.
    virtual bool QuestionOuiNon(const std::string& question);
};
// Not owned; nullptr restores the built-in one.
void SetDialoguesControle(IDialoguesControle* dialogues);
IDialoguesControle& GetDialoguesControle();

// ---- life of a control ----

// The control of the control space, its multi-controller list completed up to the session's
// number of controllers; a new one (number, controllers, place, ZIP mode) when the space holds
// none. The space must be active.
TControle& GetControle();
// The control number of the workstation's prefix and counter, padded to six digits; the counter
// goes up by one.
std::string DonneNumeroControle(TPoste& poste);
// Saves the open control and makes a new index entry.
TControleRef& CreeControleRef();
// The company (default country), the company driver, orphan drivers removed, the vehicles' date
// texts; then the main window has an open control.
void CompleteNouveauControle(TControle& controle);
// The control data in the form when the setting asks for it; false when the user cancels.
bool SaisieDonneesControle(TControle& controle);
// Forgets the current driver and vehicle, names the current entry after the control, and marks
// the main window as having no open control.
void FermeControleCourant();
// Deletes the open control's files and the entry after a confirmation (with a comment and a log
// line when avecCommentaire). Nothing for a level below 4 in the rights-controlled mode. A log
// that can't be written raises before any file is touched.
void SupprimeControle(TControleRef& entree, bool avecCommentaire);

// ---- deletion log ----

// "logDeleteControl.txt" in the working folder.
std::string NomFichierLogSuppression();
// One log line: date, time and the fields, each with its ";" and line breaks turned to blanks.
std::string LigneLogSuppression(const std::string& fichier, const std::string& utilisateur, const std::string& action,
                                const std::string& commentaires);
// Appends a line, creating the log first when missing; raises on a write error.
void AjouteLogSuppressionControle(const std::string& ligne);
// Creates the log with its two header lines; raises on a write error.
void CreeLogSuppressionControle(const std::string& fichier);
// Opens the log with the desktop's document opener when it exists.
void OuvreLogSuppressionControle();

// ---- copies from the session ----

void CopieControleurDansControle(TControle& controle, const TControleur* controleur, std::int32_t nb,
                                 std::int32_t index);
void CopieLieuAireDansControle(TControle& controle, const TLieuAire* aire);
void CopieLieuDepartementDansControle(TControle& controle, const TLieuDepartement* departement);
void CopieLieuCommuneDansControle(TControle& controle, const TLieuCommune* commune);
void CopieLieuVoieDansControle(TControle& controle, const TLieuVoie* voie);

// ---- readings ----

// The vehicle of the reading's last vehicle-used event; empty.
std::string GetVehiculeLecture(const TzemLecture& lecture);
// The card holder's surname and first names; empty without a card identification.
std::string GetNomPrenomCarteLecture(const TzemLecture& lecture);
// The driver card of the last insertion/withdrawal record of a vehicle-unit reading; empty.
std::string GetConducteurLectureVU(const TzemLecture& lecture);

// ---- reference lookups ----

std::string GetIntituleGraviteNatinf(const std::string& natinf);
std::int32_t GetCodeGraviteNatinf(const std::string& natinf);  // -1
std::int32_t GetMontantNatinf(const std::string& natinf);      // -1 unless above 0
std::string GetCodeAlphaPays(std::uint8_t code);
std::string GetLibellePays(std::uint8_t code);
// "F__" for a text of more than two characters; else the nation of those hexadecimal digits.
std::string NationHexToAlpha(const std::string& hex);
std::string GetCodePaysHEXParDefaut();
std::string GetCodePaysSTRParDefaut();
std::string GetCodeNationaliteParDefaut();
// The default country (the last one whose SystemeID is the default code): its text and nationality.
std::string GetLibellePaysParDefaut();
std::string GetNationaliteParDefaut();

}  // namespace karvelon
