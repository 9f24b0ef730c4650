#pragma once
// What a model-bound control follows: the members a path reads from an object (TModelPathWatch)
// and the element of a handle with the member at the end of a path (TModelMemberFollower). Both
// call back when what they show may have changed; neither reads the model while a watched member
// or object is being destroyed (it is then only forgotten, and the result becomes empty).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/framework/zemModelHandles.h"

namespace karvelon {

// The text a path's result shows: an attribute's display text, the default text of the object a
// single role reaches (or of the start object for an empty path); "" for a list or nothing.
std::string PathResultText(const TModelPathResult& result);

class TModelPathWatch final : private IObserver {
public:
    explicit TModelPathWatch(std::function<void()> changed);
    ~TModelPathWatch() override;
    TModelPathWatch(const TModelPathWatch&) = delete;
    TModelPathWatch& operator=(const TModelPathWatch&) = delete;

    // Follows path ("a.b.c", member names in any case; empty: the object itself) from root
    // (nullptr: nothing). A path the classes do not have gives an empty result and Error().
    void Watch(TModelObject* root, std::string path);
    void Clear() { Watch(nullptr, std::string()); }

    TModelObject* Root() const { return root_; }
    const std::string& Path() const { return path_; }
    // The member at the end and its owner; empty when a role on the way holds no object.
    const TModelPathResult& Result() const { return result_; }
    const std::string& Error() const { return error_; }
    // Called when something watched is being destroyed and the result became empty; the handler
    // must not read the model.
    void SetOnLost(std::function<void()> lost) { lost_ = std::move(lost); }

private:
    void Update(ISubject* subject, TSubjectStatus* status) override;
    void Evaluate();
    void Subscribe(ISubject& subject);
    void DetachAll();

    std::function<void()> changed_;
    std::function<void()> lost_;
    TModelObject* root_ = nullptr;
    std::string path_;
    TModelPathResult result_;
    std::string error_;
    std::vector<ISubject*> subjects_;  // the members on the way and at the end
    bool rootObserved_ = false;
};

// The element of a handle and the member a path reaches from it, as an edit shows it.
class TModelMemberFollower final : private IObserver {
public:
    explicit TModelMemberFollower(std::function<void()> changed);
    ~TModelMemberFollower() override;
    TModelMemberFollower(const TModelMemberFollower&) = delete;
    TModelMemberFollower& operator=(const TModelMemberFollower&) = delete;

    // Not owned: the follower forgets a handle that is destroyed.
    void SetHandle(TModelReferenceHandle* handle);
    void SetExpression(std::string expression);
    TModelReferenceHandle* Handle() const { return handle_; }
    const std::string& Expression() const { return watch_.Path(); }
    // See TModelPathWatch::SetOnLost.
    void SetOnLost(std::function<void()> lost) { watch_.SetOnLost(std::move(lost)); }

    TModelObject* Element() const { return watch_.Root(); }
    const TModelPathResult& Target() const { return watch_.Result(); }
    // The attribute at the end, nullptr for a role or none.
    TModelAttribute* Attribute() const;
    // The text shown: an attribute's display text, the default text of the object a single role
    // (or an empty path) reaches; "" without an element.
    std::string Text() const;
    // The element exists and is not deleted, and the path ends on a writable attribute.
    bool MayModify() const;
    // The declared length of a String attribute, -1 when none.
    int MaxLength() const;

    // Writes through the attribute's text conversion; EModelError when it may not be modified,
    // EConvertError for a text its type cannot take.
    void WriteText(std::string_view text);
    TVariant Variant() const;
    void WriteVariant(const TVariant& value);

private:
    void Update(ISubject* subject, TSubjectStatus* status) override;
    void Follow();
    TModelAttribute& WritableAttribute() const;

    std::function<void()> changed_;
    TModelReferenceHandle* handle_ = nullptr;
    TModelPathWatch watch_;
};

}  // namespace karvelon
