/*
 * Keeps a shown value in step with the model by observing a root object and the members along a
 * dotted path. A change drops the member subscriptions, evaluates the path again and then calls
 * back, since a role may now lead to another object. The follower puts a handle in front: when the
 * handle changes, the watch gets a new root and keeps its path. Reads use the watch's current
 * result, and writes pass one check that may throw. Subjects are not owned, so they are detached
 * before being forgotten, except one that announces its own removal.
 */
#include "display/core/zemModelWatch.h"

#include <algorithm>

namespace karvelon {

namespace {

// A null status gives false, so a notification without status counts as an ordinary change.
bool IsRemoval(TSubjectStatus* status) { return dynamic_cast<TSubjectIsBeingRemoved*>(status) != nullptr; }

// The parts of "a.b.c".
std::vector<std::string_view> PathSteps(std::string_view path) {
    // The steps are views into path, whose text must outlive them. "a.b" gives "a" and "b"; "a."
    // gives only "a", because nothing is left after the dot.
    std::vector<std::string_view> steps;
    while (!path.empty()) {
        const std::size_t dot = path.find('.');
        steps.push_back(path.substr(0, dot));
        if (dot == std::string_view::npos) break;
        path.remove_prefix(dot + 1);
    }
    return steps;
}

}  // namespace

std::string PathResultText(const TModelPathResult& result) {
    if (result.Object == nullptr) return std::string();
    if (result.Member == nullptr) return result.Object->AsString();
    if (const auto* role = dynamic_cast<const TModelSingleRole*>(result.Member)) {
        const TModelObject* object = role->Get();
        return object != nullptr ? object->AsString() : std::string();
    }
    if (const auto* attribute = dynamic_cast<const TModelAttribute*>(result.Member)) return attribute->GetAsText();
    return std::string();
}

// ---- path watch ----

TModelPathWatch::TModelPathWatch(std::function<void()> changed) : changed_(std::move(changed)) {}

TModelPathWatch::~TModelPathWatch() { DetachAll(); }

void TModelPathWatch::Watch(TModelObject* root, std::string path) {
    // Has to come before the new root is stored: it detaches from the old one and sets root_ to
    // nullptr.
    DetachAll();
    root_ = root;
    path_ = std::move(path);
    if (root_ != nullptr) {
        root_->AttachObjectObserver(this);
        rootObserved_ = true;
    }
    Evaluate();
}

void TModelPathWatch::Evaluate() {
    // Subscriptions are rebuilt from scratch, because after a role has changed the later steps
    // belong to another object.
    for (ISubject* subject : subjects_) subject->Detach(this);
    subjects_.clear();
    result_ = TModelPathResult{};
    error_.clear();
    if (root_ == nullptr) return;
    try {
        // Validates the whole path first: a step through an empty role would hide a wrong name.
        result_ = EvaluateModelPath(*root_, path_);
    } catch (const EModelError& e) {
        // With a wrong path only the root stays observed; no member is subscribed.
        error_ = e.what();
        return;
    }
    TModelObject* object = root_;
    for (std::string_view step : PathSteps(path_)) {
        // An empty role ends the walk but is itself already subscribed, so filling it later
        // triggers a new evaluation that reaches further.
        if (object == nullptr) break;
        TModelMember* member = object->FindMemberByName(step);
        Subscribe(*member);
        const auto* role = dynamic_cast<TModelSingleRole*>(member);
        object = role != nullptr ? role->Get() : nullptr;
    }
}

void TModelPathWatch::Subscribe(ISubject& subject) {
    subject.Attach(this);
    subjects_.push_back(&subject);
}

void TModelPathWatch::DetachAll() {
    for (ISubject* subject : subjects_) subject->Detach(this);
    subjects_.clear();
    if (rootObserved_ && root_ != nullptr) root_->DetachObjectObserver(this);
    rootObserved_ = false;
    root_ = nullptr;
    result_ = TModelPathResult{};
}

void TModelPathWatch::Update(ISubject* subject, TSubjectStatus* status) {
    if (IsRemoval(status)) {
        // Something watched is being destroyed: forget it without reading or detaching from it.
        // The root's own observers hear it before its members do (subject nullptr): the root goes.
        if (subject == nullptr) {
            rootObserved_ = false;
            root_ = nullptr;
        }
        // The dying subject leaves the list first, so the loop below detaches only from the
        // others. If a member goes rather than the root, the root stays observed.
        std::erase(subjects_, subject);
        for (ISubject* other : subjects_) other->Detach(this);
        subjects_.clear();
        result_ = TModelPathResult{};
        if (lost_) lost_();
        return;
    }
    // Evaluated before the callback, so that the handler reads the new result.
    Evaluate();
    if (changed_) changed_();
}

// ---- member follower ----

TModelMemberFollower::TModelMemberFollower(std::function<void()> changed)
    : changed_(std::move(changed)), watch_([this] {
          if (changed_) changed_();
      }) {}

TModelMemberFollower::~TModelMemberFollower() {
    if (handle_ != nullptr) handle_->Detach(this);
}

void TModelMemberFollower::SetHandle(TModelReferenceHandle* handle) {
    if (handle == handle_) return;
    if (handle_ != nullptr) handle_->Detach(this);
    handle_ = handle;
    if (handle_ != nullptr) handle_->Attach(this);
    Follow();
}

void TModelMemberFollower::SetExpression(std::string expression) {
    // Watch does not call back by itself, hence the explicit call after it; the current element
    // stays the root.
    watch_.Watch(watch_.Root(), std::move(expression));
    if (changed_) changed_();
}

void TModelMemberFollower::Follow() {
    // The path is passed by value, so Watch gets its own copy of the text it is about to replace.
    watch_.Watch(handle_ != nullptr ? handle_->Value() : nullptr, watch_.Path());
    if (changed_) changed_();
}

void TModelMemberFollower::Update(ISubject*, TSubjectStatus* status) {
    if (IsRemoval(status)) {
        // The handle is on its way out, so it is dropped without Detach; this also keeps the
        // destructor from touching it.
        handle_ = nullptr;
        watch_.Clear();
        if (changed_) changed_();
        return;
    }
    Follow();
}

TModelAttribute* TModelMemberFollower::Attribute() const { return dynamic_cast<TModelAttribute*>(Target().Member); }

std::string TModelMemberFollower::Text() const { return PathResultText(Target()); }

bool TModelMemberFollower::MayModify() const {
    const TModelAttribute* attribute = Attribute();
    // Bitmap attributes are refused even when they are not read-only.
    return attribute != nullptr && !attribute->Owner().IsDeleted() && !attribute->IsReadOnly() &&
           attribute->Info().Type() != TModelType::BlobImageBMP;
}

int TModelMemberFollower::MaxLength() const {
    const TModelAttribute* attribute = Attribute();
    return attribute != nullptr ? attribute->MaxLength() : -1;
}

TModelAttribute& TModelMemberFollower::WritableAttribute() const {
    // Both write methods come through here, so a path that ends on a role or on nothing throws
    // instead of dereferencing a null attribute.
    if (!MayModify()) throw EModelError("\"" + Expression() + "\" ne peut pas être modifié");
    return *Attribute();
}

void TModelMemberFollower::WriteText(std::string_view text) { WritableAttribute().SetAsText(text); }

TVariant TModelMemberFollower::Variant() const {
    const TModelAttribute* attribute = Attribute();
    return attribute != nullptr ? attribute->GetAsVariant() : TVariant();
}

void TModelMemberFollower::WriteVariant(const TVariant& value) { WritableAttribute().SetAsVariant(value); }

}  // namespace karvelon
