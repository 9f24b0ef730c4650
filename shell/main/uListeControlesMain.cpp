/*
 * Keeps the entry shown as current and the control file loaded in step. A change of the list's
 * current entry reaches ChangementEntree through a subscriber; it saves and closes the old control
 * under precedente_, moves precedente_ on, then opens the new one and puts it in the control
 * handle. A second subscriber on that handle reports the new control to the window. Two flags,
 * rechargementEnCours_ and suspendu_, stop this switch while the entries are being deleted,
 * rebuilt or made anew.
 */
#include "shell/main/uListeControlesMain.h"

#include <optional>
#include <utility>
#include <vector>

#include "model/persistence/uCycleControle.h"
#include "model/persistence/uDataModulePersistance.h"
#include "platform/FileNames.h"
#include "shell/core/uOutilsControle.h"

namespace karvelon {

// An observer that runs a function on each notification and detaches itself at the end.
class TListeControlesMain::TAbonne final : public IObserver {
public:
    TAbonne(ISubject& sujet, std::function<void(TSubjectStatus*)> action) : sujet_(&sujet), action_(std::move(action)) {
        sujet_->Attach(this);
    }
    ~TAbonne() override {
        if (sujet_ != nullptr) sujet_->Detach(this);
    }
    TAbonne(const TAbonne&) = delete;
    TAbonne& operator=(const TAbonne&) = delete;

private:
    void Update(ISubject*, TSubjectStatus* status) override {
        // A subject being removed must not be touched again: forgetting it keeps the destructor
        // from detaching from it, and the action is not run.
        if (dynamic_cast<TSubjectIsBeingRemoved*>(status) != nullptr) {
            sujet_ = nullptr;
            return;
        }
        action_(status);
    }

    ISubject* sujet_;
    std::function<void(TSubjectStatus*)> action_;
};

namespace {

// Runs the action at the end of the scope, also on failure.
template <class Action>
class TFinalement {
public:
    explicit TFinalement(Action action) : action_(std::move(action)) {}
    // The action must not let an exception out: a destructor is noexcept, so the program would
    // end.
    ~TFinalement() { action_(); }
    TFinalement(const TFinalement&) = delete;
    TFinalement& operator=(const TFinalement&) = delete;

private:
    Action action_;
};

// Holds the notifications of the index entries coming and going for one scope; the list hears one
// change at the end instead of one per entry.
class TRetenue {
public:
    // With retenir false no subject is kept, and both ends of the scope do nothing.
    TRetenue(const TModelSpace& espace, bool retenir)
        : sujet_(retenir ? &espace.InstancesSubject(TControleRef::StaticClassInfo()) : nullptr) {
        if (sujet_ != nullptr) sujet_->BeginUpdate();
    }
    ~TRetenue() {
        if (sujet_ != nullptr) sujet_->EndUpdate(true);
    }
    TRetenue(const TRetenue&) = delete;
    TRetenue& operator=(const TRetenue&) = delete;

private:
    ISubject* sujet_;
};

// By control date and time; equal ones keep the space's order.
TListOrder OrdreDateHeure() {
    return OrderByNumber<TControleRef>([](const TControleRef& entree) { return entree.GetDateHeureControle(); });
}

}  // namespace

TListeControlesMain::TListeControlesMain(TDataModulePersistance& module, TModelReferenceHandle& handleControle)
    : module_(module), handleControle_(handleControle), suiviNom_([this] { MajNomEntree(); }) {
    liste_.SetOrder(OrdreDateHeure());
    liste_.SetClass(module_.Reference(), TControleRef::StaticClassInfo());
    // Subscribed after the order and the class are set, so the first filling of the list doesn't
    // start a switch.
    abonne1_ = std::make_unique<TAbonne>(liste_, [this](TSubjectStatus* status) {
        // Other list changes, such as a new order with the same current entry, load nothing.
        const auto* change = dynamic_cast<TModelListHandleChanged*>(status);
        if (change != nullptr && change->CurrentChanged) ChangementEntree();
    });
    abonne2_ = std::make_unique<TAbonne>(handleControle_, [this](TSubjectStatus*) {
        if (ControleChange) ControleChange();
    });
}

TListeControlesMain::~TListeControlesMain() { Detache(); }

// Can run at close and again from the destructor: the second call finds the subscribers already
// gone.
void TListeControlesMain::Detache() {
    abonne1_.reset();
    abonne2_.reset();
    suiviNom_.SetHandle(nullptr);
}

TControleRef* TListeControlesMain::EntreePrecedente() const { return dynamic_cast<TControleRef*>(precedente_.Value()); }

bool TListeControlesMain::SelectionneFichier(const std::string& nom) {
    for (TModelObject* objet : liste_.Objects()) {
        auto* entree = dynamic_cast<TControleRef*>(objet);
        if (entree == nullptr || !platform::SameNameNoCase(entree->GetFileName(), nom)) continue;
        RendCourante(*entree);
        return true;
    }
    return false;
}

void TListeControlesMain::SelectionneDerniere() {
    TControleRef* derniere = nullptr;
    for (TModelObject* objet : liste_.Objects()) {
        auto* entree = dynamic_cast<TControleRef*>(objet);
        // With equal dates the later one in the list wins: of two entries both at 10:00, the
        // second is taken. The scan covers the whole list and doesn't rely on its order.
        if (entree != nullptr && (derniere == nullptr || entree->GetDateHeureControle() >= derniere->GetDateHeureControle()))
            derniere = entree;
    }
    if (derniere != nullptr) RendCourante(*derniere);
}

void TListeControlesMain::RendCourante(TControleRef& entree) {
    if (liste_.CurrentElement() != &entree)
        liste_.SetCurrentElement(&entree);
    else if (EntreePrecedente() != &entree)
        ChangementEntree();  // already current but not loaded: no change to hear
}

void TListeControlesMain::ChangementEntree() {
    auto* courante = dynamic_cast<TControleRef*>(liste_.CurrentElement());
    // While the list is being rebuilt or the switch is suspended, a change of current entry is
    // passing and must neither save nor load.
    if (!module_.Reference().IsActive() || courante == nullptr || rechargementEnCours_ || suspendu_) return;
    if (Attente) Attente(true);
    const TFinalement curseur([this] {
        if (Attente) Attente(false);
    });
    try {
        // At the first load there is no previous entry. Without this line SauveFichierControle
        // would return early and leave a control already open unsaved.
        if (precedente_.Value() == nullptr) precedente_.SetValue(courante);
        // The save comes before precedente_ moves, because it uses that entry. Going from A to B,
        // the control is closed under A, precedente_ becomes B, and B is opened.
        SauveFichierControle();
        precedente_.SetValue(courante);
        Ouvre(*courante);
    } catch (const std::exception& erreur) {
        // Without a handler the error goes on to the caller; the busy cursor is restored either
        // way.
        if (!Erreur) throw;
        Erreur(erreur);
    }
}

void TListeControlesMain::Ouvre(TControleRef& entree) {
    std::string enAttente;
    // The pending name serves an entry that has no file yet, and is emptied as it is taken so that
    // a later entry can't get it.
    if (entree.GetFileName().empty()) enAttente = std::exchange(nomFichierEnAttente_, std::string());
    OuvreControle(module_, entree, enAttente, [] () -> TControle& { return GetControle(); });
    suiviNom_.SetExpression(module_.Etat().CP_PaysSet() ? "calc_NomFichierControleSET" : "calc_NomFichierControle");
    // The follower is on the handle before the control is put in it, so the entry's name is
    // brought up to date by that change.
    suiviNom_.SetHandle(&handleControle_);
    handleControle_.SetValue(&GetControle());
}

void TListeControlesMain::MajNomEntree() {
    TControleRef* entree = EntreePrecedente();
    if (entree == nullptr) return;
    const auto* controle = dynamic_cast<const TControle*>(handleControle_.Value());
    // With no control loaded, or its space inactive, the name is empty.
    const std::string nom =
        controle != nullptr && module_.Controle().IsActive() ? NomFinalControle(module_, *controle) : std::string();
    // Written only when different, so an unchanged name causes no change to the entry.
    if (entree->GetNomFichierControleOuvert() != nom) entree->SetNomFichierControleOuvert(nom);
}

void TListeControlesMain::SauveFichierControle() {
    TControleRef* precedente = EntreePrecedente();
    if (!module_.Controle().IsActive() || module_.GetControleOuvert() == nullptr || precedente == nullptr) return;
    // The follower stops first: otherwise closing the control could make MajNomEntree write a name
    // back into the entry just cleared.
    suiviNom_.SetHandle(nullptr);
    precedente->SetNomFichierControleOuvert("");
    FermeControle(module_, *precedente);
    handleControle_.SetValue(nullptr);
}

void TListeControlesMain::RechargeListeControles() {
    // The loaded control is saved under its entry before the entry goes: otherwise the next
    // switch would save it under whatever entry is current then.
    SauveFichierControle();
    precedente_.SetValue(nullptr);
    // With an empty list the switch stays on and the rebuild's notifications aren't held, so an
    // entry that becomes current then is loaded as usual.
    if (liste_.Count() > 0) rechargementEnCours_ = true;
    const TFinalement fin([this] {
        rechargementEnCours_ = false;
        rechargementEnAttente_ = false;
        nomFichierEnAttente_.clear();
    });
    // Used after a successful emptying and after a failed one, so the reference space is active
    // again in both cases.
    const auto reactive = [this] {
        module_.Reference().Deactivate();
        module_.Reference().Activate();
        if (ReferenceRechargee) ReferenceRechargee();
    };
    try {
        // The hold ends with the try block, on failure too, so the notifications are released
        // before the space is deactivated.
        const TRetenue retenue(module_.Reference(), true);
        VideEntrees();
    } catch (...) {
        reactive();
        throw;
    }
    reactive();
    {
        // With the switch off, the list needs to hear only the end of the rebuild.
        const TRetenue retenue(module_.Reference(), rechargementEnCours_);
        module_.RebuildControleRefList();
    }
    liste_.SetOrder(OrdreDateHeure());  // the entries' dates came after their creation
}

void TListeControlesMain::VideEntrees() {
    TModelSpace& reference = module_.Reference();
    std::vector<std::int32_t> ids;
    // The ids are gathered first because deleting changes the set being walked. Each object is
    // then looked up again, since the save after a deletion may have replaced or removed others.
    for (const TControleRef* entree : reference.AllInstances<TControleRef>()) ids.push_back(entree->Id());
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        TModelObject* entree = reference.FindById(*it);
        if (entree == nullptr || entree->IsDeleted()) continue;
        reference.Delete(*entree);
        module_.SaveReference();
    }
}

// Works by names because pointers may not outlive the action. No value means there was no entry,
// which differs from an entry whose file name is empty.
void TListeControlesMain::SansBascule(const std::function<void()>& action) {
    const auto nom = [](const TModelObject* objet) {
        const auto* entree = dynamic_cast<const TControleRef*>(objet);
        return entree != nullptr ? std::optional<std::string>(entree->GetFileName()) : std::nullopt;
    };
    const std::optional<std::string> courante = nom(liste_.CurrentElement());
    const std::optional<std::string> precedente = nom(precedente_.Value());
    const auto retrouve = [this](const std::optional<std::string>& fichier) -> TModelObject* {
        if (!fichier) return nullptr;
        for (TModelObject* objet : liste_.Objects())
            if (dynamic_cast<TControleRef*>(objet)->GetFileName() == *fichier) return objet;
        return nullptr;
    };
    // Keeping the former value allows nesting: an inner call finds true and puts true back, and
    // the outer one restores false.
    const bool avant = std::exchange(suspendu_, true);
    const TFinalement fin([&] {
        // Both entries are put back while suspendu_ is still true, so making the entry current
        // again doesn't reload its control. A previous entry not found leaves precedente_ empty.
        precedente_.SetValue(retrouve(precedente));
        if (TModelObject* entree = retrouve(courante)) liste_.SetCurrentElement(entree);
        suspendu_ = avant;
    });
    action();
}

// While a control is open this raises a flag and does no rebuild; RechargeListeControles clears
// it. With no ControleOuvert function set, the rebuild is immediate.
void TListeControlesMain::ControlesModifies() {
    if (ControleOuvert && ControleOuvert())
        rechargementEnAttente_ = true;
    else
        RechargeListeControles();
}

}  // namespace karvelon
