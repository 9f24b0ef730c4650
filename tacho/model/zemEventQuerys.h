#pragma once
// Event query: what charts, lists, editors and the engine's driver hold. It selects events
// through its base, keeps its registered views and refreshes them, carries the display options,
// and runs the hand-modification protocol: a view asks for a change of the selected activities,
// the query brackets it and hands each change to the matching OnAddModif event.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tacho/model/zemDates.h"
#include "tacho/model/zemEventBases.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEventQuerysConst.h"
#include "tacho/model/zemPublished.h"

namespace karvelon {

class TzemSelectionActiviteEvent;
class TzemEventQuery;

// What a registered view offers the query.
class IZemEventQueryView {
public:
    // Redraws the view.
    virtual void RefreshView() = 0;
    // True when the view's container lies on the active page of every enclosing page control up
    // to its form.
    virtual bool IsViewShowing() const = 0;
    // The view's component name.
    virtual std::string GetViewName() const = 0;
    // The query is being destroyed while the view is still registered: the view forgets it.
    virtual void QueryDestroying(TzemEventQuery& query) { (void)query; }

protected:
    ~IZemEventQueryView() = default;
};

class TzemEventQuery;

using TActiviteExport = std::function<void(TzemEventQuery& sender, TEventList& eventList)>;
using TUpdateManualCardUsed = std::function<void(TzemEventQuery& sender, TEventList& eventList,
                                                 std::int32_t ID, const std::string& intitule)>;
using TOnAddModifBoolean = std::function<void(TTypeModif, TEventActivite*, bool)>;
using TOnAddModifString = std::function<void(TTypeModif, TEventActivite*, const std::string&)>;
using TOnAddModifDateTime = std::function<void(TTypeModif, TEventActivite*, TDateTime)>;
using TOnAddModifInteger = std::function<void(TTypeModif, TEventActivite*, std::int32_t)>;

class TzemEventQuery : public TPublished {
public:
    TzemEventQuery() = default;
    // An attached selection forgets this query; the base forgets it too, and so do the views
    // still registered.
    ~TzemEventQuery() override;
    TzemEventQuery(const TzemEventQuery&) = delete;
    TzemEventQuery& operator=(const TzemEventQuery&) = delete;
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }

    // The base is not owned; it is forgotten when it is destroyed.
    TzemEventBase* GetzemEventBase() const { return base_; }
    void SetzemEventBase(TzemEventBase* base);

    const TzemEventQueryOptions& GetOptions() const { return options_; }
    void SetOptions(TzemEventQueryOptions options) { options_ = options; }
    bool RefreshAtPost = true;  // kept with the forms; no behaviour depends on it

    TActiviteExport OnActiviteExport;
    TUpdateManualCardUsed OnUpdateManualCardUsed;
    TOnAddModifBoolean OnAddModifBoolean;
    TOnAddModifString OnAddModifString;
    TOnAddModifDateTime OnAddModifDateTime;
    TOnAddModifInteger OnAddModifInteger;

    // The base's selection; nothing without a base.
    void SelectEvents(TEventClass eventClass, TEventList& dest, TDateTime dateDebutLocal,
                      TDateTime dateFinLocal, const TZemEventFilterRef& filter) const;

    // Views are not owned and kept once each; a view unregisters before it is destroyed.
    void RegisterView(IZemEventQueryView* view);
    void UnregisterView(IZemEventQueryView* view);
    int GetViewCount() const { return static_cast<int>(views_.size()); }
    // Refreshes the showing views from the last registered to the first, skipping sender.
    void NotifyViews(const IZemEventQueryView* sender);

    void BeginModif();
    void EndModif();
    bool IsModifying() const { return modifying_; }

    void DoAddModifBoolean(TTypeModif typeModif, TEventActivite* activite, bool value, bool encadrer);
    void DoAddModifString(TTypeModif typeModif, TEventActivite* activite, const std::string& value,
                          bool encadrer);
    void DoAddModifDateTime(TTypeModif typeModif, TEventActivite* activite, TDateTime value,
                            bool encadrer);
    void DoAddModifInteger(TTypeModif typeModif, TEventActivite* activite, std::int32_t value,
                           bool encadrer);
    // The same change for every selected activity, in selection order.
    void ModifSelectionBoolean(TTypeModif typeModif, bool value, bool encadrer);
    void ModifSelectionString(TTypeModif typeModif, const std::string& value, bool encadrer);
    void ModifSelectionDateTime(TTypeModif typeModif, TDateTime value, bool encadrer);
    void ModifSelectionInteger(TTypeModif typeModif, std::int32_t value, bool encadrer);

    // True when every selected activity of the base's list is a rest whose run of linked rests
    // lasts at least one hour (true for an empty selection); false without base, list or
    // selection.
    bool IsSelectionAllRepos() const;

    // Attaches a selection (not owned; nullptr is ignored); it then names this query and is
    // cleared whenever the merged lists of the base's manager are rebuilt.
    void SetFZemSelectionActivite(TzemSelectionActiviteEvent* selection);
    void ClearSelectionActivite();
    TzemSelectionActiviteEvent* GetSelectionActivite() const { return selection_; }

private:
    friend class TzemEventBase;

    // The attached selection follows the manager of the base.
    void WatchBaseManager();
    template <class V, class Handler>
    void DoAddModif(const Handler& handler, TTypeModif typeModif, TEventActivite* activite,
                    const V& value, bool encadrer);
    template <class V, class Handler>
    void ModifSelection(const Handler& handler, TTypeModif typeModif, const V& value, bool encadrer);

    TzemEventBase* base_ = nullptr;
    TzemEventQueryOptions options_{eqoAvecSaisieDecoupage, eqoAvecSaisieLieuReposHebdo};
    std::vector<IZemEventQueryView*> views_;
    bool modifying_ = false;
    TzemSelectionActiviteEvent* selection_ = nullptr;
};

// Identifiers of the query options, by bit ("eqoAvecSaisieDecoupage", ...).
const std::vector<std::string>& EventQueryOptionNames();

}  // namespace karvelon
