#pragma once
// The engine side of a controlable: its readings merged by a reading manager, the event base
// and query over them, the activity selection and the infringement source, paired with the
// model's stored readings.
#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/frame/zemInfractionSources.h"
#include "model/link/uConstatsEcartes.h"
#include "model/control/BusinessClassesControle.h"
#include "tacho/model/zemEventBases.h"
#include "tacho/model/zemEventQuerysConst.h"
#include "tacho/model/zemEventQuerys.h"
#include "tacho/model/zemLecture.h"
#include "tacho/model/zemLectureManager.h"
#include "tacho/model/zemSelectionActivite2.h"

namespace karvelon {

// Pairs of engine objects with model objects, two parallel lists kept as one: the engine objects
// owned or not (chosen by the type), the model objects never owned.
template <class Engine, class Element, bool Owns>
class TLinkTBoldElementTObject {
public:
    using Holder = std::conditional_t<Owns, std::unique_ptr<Engine>, Engine*>;

    void Add(Holder engine, Element* element) { pairs_.emplace_back(std::move(engine), element); }
    void Clear() { pairs_.clear(); }
    int Count() const { return static_cast<int>(pairs_.size()); }
    // The model object of the last pair of that engine object, or nullptr.
    Element* GetBoldElement(const Engine* engine) const {
        for (auto it = pairs_.rbegin(); it != pairs_.rend(); ++it)
            if (Raw(it->first) == engine) return it->second;
        return nullptr;
    }
    // The engine object of the last pair of that model object, or nullptr.
    Engine* GetObject(const Element* element) const {
        for (auto it = pairs_.rbegin(); it != pairs_.rend(); ++it)
            if (it->second == element) return Raw(it->first);
        return nullptr;
    }
    // Drops the first pair of the model object (freeing an owned engine object).
    void Remove(const Element* element) {
        const auto found =
            std::find_if(pairs_.begin(), pairs_.end(), [element](const auto& p) { return p.second == element; });
        if (found != pairs_.end()) pairs_.erase(found);
    }

private:
    static Engine* Raw(const Holder& holder) {
        if constexpr (Owns) return holder.get();
        else return holder;
    }
    std::vector<std::pair<Holder, Element*>> pairs_;
};

// Engine readings (owned) with the stored readings.
using TLiensLectures = TLinkTBoldElementTObject<TzemLecture, TLecture, true>;
// Engine findings (owned by the infringement source until its next run) with the infringements.
using TLiensInfractions = TLinkTBoldElementTObject<TEventInfraction, TInfraction, false>;

// The zone the description of a modification writes its dates in.
enum class TZoneModif { Locale, UTC };

class TLinkZemBold : public IControlableLink {
public:
    // Builds the engine objects, wires the source's and the query's events to this link and
    // loads the modification lines of the controlable.
    explicit TLinkZemBold(TControlable& controlable);
    ~TLinkZemBold() override;
    TLinkZemBold(const TLinkZemBold&) = delete;
    TLinkZemBold& operator=(const TLinkZemBold&) = delete;

    bool HasSousLecture(const TLecture& lecture) const override;
    // The dates in local time.
    void DescribeModif(const TModifActiviteNew& modif, std::string& typeModif, std::string& texte) override;
    // The dates in local time or in UTC.
    void DescribeModif(const TModifActiviteNew& modif, TZoneModif zone, std::string& typeModif, std::string& texte);
    void Remplissage(TzemAnalyse* analyse) override;
    // Pairs a reading decoded at its import with its stored reading; the driver is completed
    // from it as a conversion would (the card's expiry).
    void AjouteLectureDecodee(std::unique_ptr<TzemLecture> engine, TLecture& lecture);

    // Rebuilds each stored reading's sub-readings from the manager's.
    void UpdateSousLecture();
    // -1, 0 or 1 as the first reading starts before, with (to the millisecond) or after the second.
    static int CompareByDate(const TLecture& a, const TLecture& b);
    // Re-evaluates the ferry/train rests of every merged list; true when one changed.
    bool RecalcActivites();

    // ---- engine events ----
    // One infringement found for the link's driver becomes a TInfraction (or none).
    void HandleInfraction(TzemInfractionSource& source, TEventInfraction& event);
    // The day cutting's code of an activity recorded as three modifications, without a user.
    void HandleInfractionDecoupage(TzemInfractionSource& source, TEventActivite& activite, const std::string& code);
    // The answer to the engine's parameter key; value holds the engine's default on entry.
    void HandleInfractionParametrage(const std::string& key, TVariant& value);
    // The findings dropped since the last OublieConstatsEcartes because no infringement type with
    // a national code took them (not those whose national code the user excluded from detection),
    // one entry per internal code in the order met.
    const std::vector<TConstatEcarte>& ConstatsEcartes() const { return constatsEcartes_; }
    void OublieConstatsEcartes() { constatsEcartes_.clear(); }

    // ---- activity modifications ----
    // Objects of the older form when the controlable has any, else lines.
    int GetModifCount() const;
    // Applies the modifications not applied yet, each with its limits recomputed.
    void ApplyPendingModifs();
    // Rebuilds the merged lists (gaps filled) and replays every modification on them.
    void ReapplyModifs();
    // Record a modification of the activity (by user u; none: no history object) and apply it.
    void SetModifString(TTypeModif kind, TEventActivite* activite, const std::string& u, const std::string& value);
    void SetModifBoolean(TTypeModif kind, TEventActivite* activite, const std::string& u, bool value);
    void SetModifInteger(TTypeModif kind, TEventActivite* activite, const std::string& u, std::int32_t value);
    void SetModifDate(TTypeModif kind, TEventActivite* activite, const std::string& u, TDateTime value);
    // A line as the modification list shows it: the kind's label, the activity's UTC span, the
    // value's text.
    void DescribeModifLine(const std::string& line, std::string& label, TDateTime& debut, TDateTime& fin,
                           std::string& valeur);
    // A logged change: the kind's label and the text of the values before and after, its dates
    // in that zone.
    void DescribeModif(const std::string& line, bool equipageAvant, const std::string& horsChampsAvant,
                       const std::string& typeActiviteAvant, TDateTime finAvant, TDateTime debutAvant,
                       std::string& label, std::string& description, TZoneModif zone = TZoneModif::Locale);

    TControlable& Controlable() const { return controlable_; }
    TzemLectureManager& LectureManager() { return *lectureManager_; }
    TzemEventBase& EventBase() { return *eventBase_; }
    TzemEventQuery& EventQuery() { return *eventQuery_; }
    TzemSelectionActiviteEvent& SelectionActivite() { return *selectionActivite_; }
    TzemInfractionSource& InfractionSource() { return *infractionSource_; }
    TLiensLectures& LiensLectures() { return liensLectures_; }
    TLiensInfractions& LiensInfractions() { return liensInfractions_; }
    const std::vector<std::string>& LignesModif() const { return lignesModif_; }

    std::string Reglementation;
    int NbModifsAppliquees = 0;
    // The user recorded with the modifications that the views send through the query.
    std::string Utilisateur;

    // A modification line: the activity's ID on 10 digits, the kind's digit, the value.
    static std::string LigneModif(std::int32_t id, TTypeModif kind, const std::string& valeur);
    // A local date-time as a line's value, "DDMMYYYYHHNN".
    static std::string TexteDateModif(TDateTime date);

    // The first modified-copy ID; modification n gives IDs base + 3n, + 1 (rest copy), + 2 (rest made).
    static constexpr std::int32_t kBaseIDModif = 410065408;

private:
    struct TValeurModif;

    void MarqueLecturesIncluses();
    std::vector<TLecture*> LecturesTriees() const;
    TzemLecture& Convertit(TLecture& lecture, TzemAnalyse* analyse);
    void CompleteConducteur(TLecture& lecture, const TzemLecture& engine);
    void AjouteAuManager(TLecture& lecture, TzemLecture& engine);

    // Infringements.
    TInfraction& NouvelleInfraction(const TEventInfraction& event, const std::string& pays);
    void Garde(TInfraction& infraction, TEventInfraction& event);
    bool GardeOuSupprime(TInfraction& infraction, TEventInfraction& event);
    void Ecarte(const TEventInfraction& event);
    // Parameters.
    bool ParametreCommun(const std::string& key, TVariant& value, const TConducteur* conducteur);
    bool ParametreConducteur(const std::string& key, TVariant& value, const TConducteur& conducteur);

    // Modifications.
    void ChargeLignes();
    void EcritLignes();
    bool FormeAncienne() const;
    void Enregistre(TTypeModif kind, TEventActivite* activite, const std::string& u, const TValeurModif& valeur);
    void WriteModifLine(TTypeModif kind, TEventActivite& activite, const std::string& u, const std::string& texte);
    void WriteModifObjet(TTypeModif kind, TEventActivite& activite, const TValeurModif& valeur);
    void ApplyModif(int n, bool limites);
    void ApplyLine(int n, bool limites);
    void ApplyObjet(int n, bool limites);
    void Applique(int n, TEventActivite& activite, TTypeModif kind, const TValeurModif& valeur, bool limites);
    void ChangeDebut(int n, TEventActivite* activite, TDateTime debut, bool limites);
    void ChangeFin(int n, TEventActivite* activite, TDateTime fin, bool limites);
    TEventActivite* Modifiable(TEventActivite* activite, std::int32_t id);
    void Limites(const TEventActivite& activite, bool recalcule);
    TEventActivite* AjusteRepos(TEventActivite* repos, std::int32_t id, TDateTime debutLocal, TDateTime finLocal);
    void Reordonne();
    void CreeRepos(const TEventActivite& activite, std::int32_t id, TDateTime debutLocal, TDateTime finLocal);
    std::string TexteValeur(TTypeModif kind, const std::string& valeur, TZoneModif zone = TZoneModif::Locale) const;

    TControlable& controlable_;
    std::vector<std::string> lignesModif_;
    std::vector<TConstatEcarte> constatsEcartes_;
    // Destroyed in reverse: the source before the query, the readings last.
    TLiensLectures liensLectures_;
    TLiensInfractions liensInfractions_;
    std::unique_ptr<TzemLectureManager> lectureManager_;
    std::unique_ptr<TzemSelectionActiviteEvent> selectionActivite_;
    std::unique_ptr<TzemEventQuery> eventQuery_;
    std::unique_ptr<TzemEventBase> eventBase_;
    std::unique_ptr<TzemInfractionSource> infractionSource_;
};

// Makes every controlable's link a TLinkZemBold.
void InstallLinkZemBold();

}  // namespace karvelon
