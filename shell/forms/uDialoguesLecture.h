#pragma once
// The dialogs the import of card and vehicle-unit files reaches through the registry: the card and
// vehicle-unit read result forms ("TFormLectureCarteDC", "TFormLectureVU"), the company-card
// display ("TFormAffichageCTRLEntreprise") and the company-card data ("TFormDonneesCarteEntreprise",
// uDialoguesSaisie.h). TDialoguesImportFormes answers the import through them; a form that is not
// registered answers nothing.
#include <optional>
#include <string>

#include "shell/core/uImportControle.h"
#include "tacho/model/zemDates.h"

class QWidget;

namespace karvelon {

class IZemLocalizer;
class TConducteur;
class TLecture;
class TModelListHandle;
class TVehicule;
class TzemLecture;

inline constexpr const char* kFormLectureCarteDC = "TFormLectureCarteDC";
inline constexpr const char* kFormLectureVU = "TFormLectureVU";
inline constexpr const char* kFormAffichageCTRLEntreprise = "TFormAffichageCTRLEntreprise";

// What both read result forms are given before they show, and whether "&Valider" closed them.
// They are not detail dialogs: the import holds the undo points and saves after the form.
class IFormeLectureResultat {
public:
    virtual ~IFormeLectureResultat();
    // The decoded reading (event base, panels) and the new stored reading; both outlive the form.
    virtual void SetLecture(TzemLecture& lecture, TLecture& lectureBold) = 0;
    // The week window from debut to fin (dates), placed on position.
    virtual void SetPlage(TDateTime debut, TDateTime fin, TDateTime position) = 0;
    // True after "&Valider" (OK); false after "&Annuler" or a close.
    virtual bool Confirme() const = 0;
};

// "Lecture des données d'une carte de conducteur".
class IFormeLectureCarteDC : public IFormeLectureResultat {
public:
    // The combo over the control's drivers (the list outlives the form). trouve: a driver matched
    // and is the list's current element ("assign to" checked); without a current element, "new
    // driver" is checked and the other choice and the combo are disabled.
    virtual void SetConducteurs(TModelListHandle& conducteurs, bool trouve) = 0;
    // RadioButtonAffecterAuConducteur checked, and the combo's driver.
    virtual bool AffecterAuConducteur() const = 0;
    virtual TConducteur* ConducteurChoisi() const = 0;
};

// "Lecture des données d'un VU": the same over the control's vehicles.
class IFormeLectureVU : public IFormeLectureResultat {
public:
    virtual void SetVehicules(TModelListHandle& vehicules, bool trouve) = 0;
    virtual bool AffecterAuVehicule() const = 0;
    virtual TVehicule* VehiculeChoisi() const = 0;
};

// "Activités de l'archive ...": one reading shown read-only. The caller shows it modally after.
class IFormeAffichageCTRLEntreprise {
public:
    virtual ~IFormeAffichageCTRLEntreprise();
    virtual void SetLecture(TzemLecture& lecture, const IZemLocalizer& vocabulaire, bool archive) = 0;
};

// The import's dialogs through the registry and the modal runner, owned by the given window; the
// messages and the question through the message dialog.
class TDialoguesImportFormes final : public IDialoguesImport {
public:
    explicit TDialoguesImportFormes(QWidget* owner) : owner_(owner) {}
    std::optional<TChoixLecture> LectureCarte(const TDemandeLecture& demande) override;
    std::optional<TChoixLecture> LectureVU(const TDemandeLecture& demande) override;
    std::optional<bool> DonneesCarteEntreprise(TDonneesCarteImport& donnees) override;
    bool AffichageCarteEntreprise(TzemLecture& lecture, bool archive) override;
    void Erreur(const std::string& texte) override;
    bool Question(const std::string& texte) override;
    void Message(const std::string& texte) override;

private:
    QWidget* owner_;
};

}  // namespace karvelon
