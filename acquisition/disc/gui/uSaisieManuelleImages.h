#pragma once
// The manual disc entry's side of a disc read off its scanned images: the image view's segments
// and the disc's vehicle contexts become lines of the entry grid, the user's gestures on the image
// change the lines, and every change goes back to the view as an activities text.
//
// Also the filling of the entry grid from a disc's periods, shared with the scanner readings.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QtCore/QStringList>

#include "acquisition/disc/EnregistreDisque.h"
#include "acquisition/disc/uImagesDisque.h"
#include "tacho/model/zemActivites.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

class TContexteVehicule;
class TFormAffichageImageDisque;
class TzemActiviteScrollBox;

// Minutes after midnight as "HH:MM"; 1440 is "24:00", other values wrap within the day.
std::string MinutesVersHeureTexte(int minutes);

// Registration, nation (44 Sweden for "Sverige", else 52 unknown), odometers and places of a disc
// context; the no-information flag cleared.
constexpr std::uint8_t kNationSuede = 44;
constexpr std::uint8_t kNationInconnue = 52;
void AppliqueContexteDisque(const TDiskContext& source, TContexteVehicule& contexte);

// The disc context in force at a minute of the disc (past 1440 on the next day); nullptr: none.
using TContexteAMinute = std::function<const TDiskContext*(int minute)>;

// Fills the grid's lines from line 0 with the periods (between BeginLoad and EndLoad), appending
// lines as needed; lines beyond the periods stay, so callers clear the grid first. Periods "_" are
// skipped. Each line takes the period's start, end ("24:00" for 1440), duration, day, type ("-"
// and "R" rest, "C" driving with its km, "D" availability, "T" work, else unknown) and, when
// contexteA gives one, the context in force at the period's start. When the grid had no line (or
// only its blank one), its ContexteVehiculeDefaultSiVide (if any) becomes its default context for
// new lines.
void ChargeListe(TzemActiviteScrollBox& grille, const std::vector<TPeriodeDisque>& periodes,
                 const TContexteAMinute& contexteA = {});

// One segment reported by the image view.
class TDiskActivity {
public:
    TDiskActivity() = default;
    // "letter,start,end,km": the letter is the first character of the first part; a number that is
    // not an integer leaves its field at 0. EZEMException for fewer than four parts or no letter.
    explicit TDiskActivity(const std::string& item);

    char TypeActivite = ' ';
    int Debut = 0;  // minutes after midnight
    int Fin = 0;
    int Kilometres = 0;
};

// What the image side needs of the manual disc-entry form.
class IHoteSaisieImages {
public:
    virtual ~IHoteSaisieImages() = default;

    virtual TzemActiviteScrollBox& Grille() = 0;
    // The disc-image form; nullptr when none is open.
    virtual TFormAffichageImageDisque* FormImages() = 0;
    // The image record being entered; nullptr without one.
    virtual const TImageDiskData* ImageDisque() = 0;
    // The date chosen in the date picker.
    virtual TDateTime DateChoisie() = 0;
    // SpinEditDecalageGMT := hours.
    virtual void SetDecalageGMT(int heures) = 0;
    // The form's context proposed for new entries (ContexteVehicule).
    virtual TContexteVehicule& ContexteVehicule() = 0;
    // The vehicle lists of the grid and of the summary.
    virtual void SetListesVehicules(const QStringList& immats, const QStringList& pays) = 0;
    // MemoCommentDriver / MemoCommentController := text; each sets CommentairesModifies.
    virtual void SetCommentaireConducteur(const std::string& texte) = 0;
    virtual void SetCommentaireControleur(const std::string& texte) = 0;
    // Message 1076: SelectionneLigne(index) later, from the event loop.
    virtual void PosteSelectionneLigne(int index) = 0;
    // Message 1077: RechargeImage() later, from the event loop.
    virtual void PosteRechargeImage() = 0;
    // The chart's layers drawn again.
    virtual void RafraichitCalques() = 0;
    // An error box with an OK button.
    virtual void MontreErreur(const std::string& texte) = 0;
};

// The image side of the manual disc entry, owned by the form.
class TSaisieManuelleImages {
public:
    explicit TSaisieManuelleImages(IHoteSaisieImages& hote);

    // Letters of the image view: a line's type to "C", "R", "T", "D", "M" or "?"; a letter to a
    // type ("C", "D", "T"; any other letter rest).
    static char LettreActivite(TActiviteType type);
    static TActiviteType TypeDepuisLettre(char lettre);

    // Connects the disc-image form's six events to the handlers below.
    void ConnecteEvenements(TFormAffichageImageDisque& form);

    // The view's segments and the disc's contexts into the grid, the comments into the memos,
    // then EnvoieActivitesImage and DecalageHeureEte (only those without a disc-image form).
    // Throws on a malformed answer or a failing view; the lines loaded before stay.
    void LoadActivitesImageDisque();
    // The last context whose time is not after the minute; before the first one, the last one;
    // nullptr without contexts.
    const TDiskContext* ContexteA(int minute) const;
    // The grid's lines as the view's activities text, only when every line is valid and a
    // disc-image form exists. The form calls it after every change of the grid.
    void EnvoieActivitesImage();
    // The hour offset := minus the hours between local time and UTC at noon of the chosen day.
    void DecalageHeureEte();

    // OnChange of the form's activity selection: layers and line marks drawn again; the view's
    // selected segment follows a single selected line, -1 for none or several.
    void SelectionChange();
    // Message 1076: the selection becomes line index's activity (none for -1).
    void SelectionneLigne(int index);
    // The view's gestures.
    void DeplaceLimite(int index, bool debut, int minute);
    void DiviseSegment(int index);
    void ChangeTypeSegment(int index, char lettre);
    void InsereActivite(int debut, int fin);
    void DemandeRechargement();
    // Message 1077: the grid cleared and loaded again; an error shows "EXCEPTION HSDI : ".
    void RechargeImage();

    const std::vector<TDiskContext>& ContextesDisque() const { return contextes_; }
    void VideContextesDisque() { contextes_.clear(); }

private:
    std::vector<TDiskActivity> LitSegments() const;
    void ChargeContextes();
    std::vector<TPeriodeDisque> PeriodesDisque(std::vector<TDiskActivity> segments) const;
    void ChargeCommentaires();
    // Runs the change with the grid's updates suspended; the grid shows the lines again after.
    void Modifie(const std::function<void()>& change);
    void DonneContexte(int index, int minute);
    // Line index from debut to fin, of that type, with the context of minute.
    void Remplit(int index, const std::string& debut, const std::string& fin, TActiviteType type, int minute);
    // The drawn activity's line and the rest lines around it; its index, -1 when none is made.
    int PlaceActivite(int premiere, int derniere, int debut, int fin);

    IHoteSaisieImages& hote_;
    std::vector<TDiskContext> contextes_;
};

}  // namespace karvelon
