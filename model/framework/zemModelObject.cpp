/*
 * Holds the state of model objects: a slot per member, with a value and, once needed, a holder
 * that carries observers and, for a multi role, the items. Reads go through ReadValue, which
 * recomputes a derived member that is not valid and notes what the derivation reads; those inputs
 * are then observed, so a later change invalidates the result. Checked writes pass to TModelLinks
 * for single roles and to StoreValue or a reverse function for attributes. The raw layer journals
 * changes before telling observers. Derivation frames and text depth are kept per thread.
 */
#include "model/framework/zemModelObject.h"

#include <algorithm>

#include "model/framework/zemModelInternal.h"
#include "model/framework/zemModelText.h"

namespace karvelon {

namespace {

// The derivation running on this thread, with the members it has read so far.
struct TDerivationFrame {
    TModelAttribute* Holder;
    // In reading order and with repeats; ReplaceInputs sorts them and drops the duplicates.
    std::vector<ISubject*> Inputs;
    // Set when the result depends on something no member can announce; such a value is not cached,
    // so a later read derives it afresh.
    bool Outside = false;
    TDerivationFrame* Outer;
};
thread_local TDerivationFrame* tFrame = nullptr;

// Default texts that name each other through roles stop here.
constexpr int kMaxDefaultTextDepth = 16;
thread_local int tDefaultTextDepth = 0;

}  // namespace

// ---- derivation bookkeeping ----

void TModelInternals::NoteRead(ISubject& subject) {
    // A member that reads itself is not noted, or it would become its own input and observer.
    if (tFrame != nullptr && &subject != static_cast<ISubject*>(tFrame->Holder))
        tFrame->Inputs.push_back(&subject);
}

bool TModelInternals::Deriving() { return tFrame != nullptr; }

void TModelObject::ReadsOutsideState() {
    if (tFrame != nullptr) tFrame->Outside = true;
}

// ---- objects ----

TModelObject::TModelObject(const TModelObjectInit& init)
    : space_(init.Space), class_(init.Info), id_(init.Id),
      slots_(static_cast<std::size_t>(init.Info->MemberCount())) {
    // Nullable members keep the value an untouched slot starts with; a multi role's items live in
    // its holder, not in Value.
    for (const TModelMemberInfo* member : class_->Members())
        if (!member->IsMultiRole() && !member->IsNullable())
            slots_[static_cast<std::size_t>(member->Index())].Value = DefaultModelValue(member->Type());
}

TModelObject::~TModelObject() = default;

std::string TModelObject::IdString() const { return class_->Name() + "." + std::to_string(id_); }

std::string TModelObject::AsString() const {
    // Two objects whose texts name each other recurse through MemberText. Sixteen nested calls run
    // on a thread and the next one returns an empty string, so the text repeats but ends.
    if (tDefaultTextDepth >= kMaxDefaultTextDepth) return std::string();
    ++tDefaultTextDepth;
    std::string text;
    try {
        for (const TDefaultTextPart& part : class_->DefaultTextParts()) {
            if (!part.IsPath) {
                text += part.Text;
                continue;
            }
            const TModelPathResult found = EvaluateModelPath(*const_cast<TModelObject*>(this), part.Text);
            if (found.Member != nullptr) text += found.Member->GetAsText();
        }
    } catch (...) {
        --tDefaultTextDepth;
        throw;
    }
    --tDefaultTextDepth;
    return text;
}

void TModelObject::Delete() { space_->Delete(*this); }

// Creates the holder on first use, so an untouched member costs no more than its slot. The slot is
// indexed unchecked: callers must bring a valid index. The kind picks the class here, and the
// static_casts in AttributeHolder, SingleRoleHolder and ListHolder rely on that choice.
TModelMember& TModelObject::Holder(int index) const {
    TSlot& slot = slots_[static_cast<std::size_t>(index)];
    if (!slot.Holder) {
        auto& self = const_cast<TModelObject&>(*this);
        const TModelMemberInfo& info = class_->Member(index);
        if (info.IsMultiRole()) slot.Holder = info.MakeList(self);
        else if (info.IsSingleRole()) slot.Holder = std::make_unique<TModelSingleRole>(self, index);
        else slot.Holder = std::make_unique<TModelAttribute>(self, index);
    }
    return *slot.Holder;
}

TModelMember& TModelObject::Member(int index) const {
    class_->Member(index);  // bounds
    return Holder(index);
}

TModelMember* TModelObject::FindMemberByName(std::string_view name) const {
    const TModelMemberInfo* info = class_->FindMember(name);
    return info == nullptr ? nullptr : &Holder(info->Index());
}

TModelAttribute& TModelObject::AttributeHolder(int index) const {
    if (!class_->Member(index).IsAttribute()) throw EModelError(class_->Member(index).QualifiedName() + " n'est pas un attribut");
    return static_cast<TModelAttribute&>(Holder(index));
}

TModelSingleRole& TModelObject::SingleRoleHolder(int index) const {
    if (!class_->Member(index).IsSingleRole()) throw EModelError(class_->Member(index).QualifiedName() + " n'est pas un rôle simple");
    return static_cast<TModelSingleRole&>(Holder(index));
}

TModelObjectList& TModelObject::ListHolder(int index) const {
    if (!class_->Member(index).IsMultiRole()) throw EModelError(class_->Member(index).QualifiedName() + " n'est pas une liste");
    return static_cast<TModelObjectList&>(Holder(index));
}

// ---- reading, deriving ----

const TModelValue& TModelObject::ReadValue(int index) const {
    const TModelMemberInfo& info = class_->Member(index);
    if (info.IsDerived()) {
        auto& holder = static_cast<TModelAttribute&>(Holder(index));
        // Noted while the reader's frame is still current; EnsureDerived may push a frame for this
        // member and pop it again.
        TModelInternals::NoteRead(holder);
        EnsureDerived(holder);
        // Volatility spreads outwards: a derivation that reads a value which cannot be cached
        // cannot be cached either.
        if (holder.volatile_ && tFrame != nullptr) tFrame->Outside = true;
    } else if (tFrame != nullptr) {
        // Outside a derivation this branch is skipped, which spares creating a holder for a plain
        // read.
        TModelInternals::NoteRead(Holder(index));
    }
    return slots_[static_cast<std::size_t>(index)].Value;
}

void TModelObject::EnsureDerived(TModelAttribute& holder) const {
    // A derivation that reads its own member gets the value as it stands.
    if (holder.deriving_ || holder.valid_) return;
    Derive(holder);
}

// Runs the derive function under its own frame and caches the result unless it read outside state
// or an input changed meanwhile. Should the function throw, the slot keeps its old value and
// valid_ stays false, so the next read tries again.
void TModelObject::Derive(TModelAttribute& holder) const {
    const TModelMemberInfo& info = holder.Info();
    TDerivationFrame frame{&holder, {}, false, tFrame};
    struct TRestore {
        TDerivationFrame& Frame;
        TModelAttribute& Holder;
        // Runs on a throw as well: the outer frame becomes current again, and the inputs read up
        // to then are observed.
        ~TRestore() {
            tFrame = Frame.Outer;
            Holder.deriving_ = false;
            Holder.ReplaceInputs(std::move(Frame.Inputs));
        }
    };
    TModelValue value;
    {
        TRestore restore{frame, holder};
        tFrame = &frame;
        holder.deriving_ = true;
        // Cleared before the run; Invalidate sets it when an input reports a change while
        // deriving_ is true, and valid_ then stays false below.
        holder.stale_ = false;
        holder.valid_ = false;
        value = NormalizeModelValue(info.Type(), info.DeriveFn()(const_cast<TModelObject&>(*this)));
    }
    slots_[static_cast<std::size_t>(info.Index())].Value = std::move(value);
    holder.volatile_ = frame.Outside;
    holder.valid_ = !frame.Outside && !holder.stale_;
}

// ---- writing ----

void TModelObject::CheckChangeable() const {
    if (deleted_) throw EModelError("objet supprimé : " + IdString());
}

TModelValue TModelObject::MemberValue(int index) const { return ReadValue(index); }

void TModelObject::SetMemberValue(int index, TModelValue value) {
    const TModelMemberInfo& info = class_->Member(index);
    if (info.IsRole()) {
        if (info.IsMultiRole()) throw EModelError(info.QualifiedName() + " : une liste ne prend pas de valeur");
        if (!std::holds_alternative<TModelObject*>(value) && !std::holds_alternative<std::monostate>(value))
            throw EModelError(info.QualifiedName() + " : un rôle ne prend qu'un objet");
        WriteSingleRole(index, ModelValueAs<TModelObject*>(value));
        return;
    }
    CheckChangeable();
    if (!info.IsWritable()) throw EModelError("membre en lecture seule : " + info.QualifiedName());
    TModelValue normalized = NormalizeModelValue(info.Type(), std::move(value));
    // A member that cannot be null takes its type's default when given an empty value;
    // SetMemberNull refuses the same request instead.
    if (std::holds_alternative<std::monostate>(normalized) && !info.IsNullable())
        normalized = DefaultModelValue(info.Type());
    if (info.Kind() == TMemberKind::DerivedWritable) {
        // Nothing is stored here: the reverse function gets the normalized value, and it is up to
        // that function to change the members this one is derived from.
        info.ReverseDeriveFn()(*this, normalized);
        return;
    }
    TModelInternals::StoreValue(*this, index, std::move(normalized));
}

bool TModelObject::IsMemberNull(int index) const {
    const TModelValue& value = ReadValue(index);
    if (const auto* object = std::get_if<TModelObject*>(&value)) return *object == nullptr;
    return std::holds_alternative<std::monostate>(value);
}

void TModelObject::SetMemberNull(int index) {
    const TModelMemberInfo& info = class_->Member(index);
    if (info.IsSingleRole()) {
        WriteSingleRole(index, nullptr);
        return;
    }
    if (!info.IsAttribute() || !info.IsNullable()) throw EModelError(info.QualifiedName() + " ne peut pas être nul");
    SetMemberValue(index, std::monostate{});
}

TModelObject* TModelObject::ReadSingleRole(int index) const { return ModelValueAs<TModelObject*>(ReadValue(index)); }

void TModelObject::WriteSingleRole(int index, TModelObject* object) {
    CheckChangeable();
    TModelLinks::SetSingle(*this, class_->Member(index), object);
}

TVariant TModelObject::MemberVariant(int index) const {
    const TModelMemberInfo& info = class_->Member(index);
    // Roles have no variant form: reading gives an empty variant, while SetMemberVariant throws
    // for them.
    if (info.IsRole()) return TVariant();
    return ModelValueToVariant(info.Type(), ReadValue(index));
}

void TModelObject::SetMemberVariant(int index, const TVariant& value) {
    const TModelMemberInfo& info = class_->Member(index);
    if (!info.IsAttribute() || !info.IsWritable())
        throw EPropertyError("membre non modifiable par valeur : " + info.QualifiedName());
    SetMemberValue(index, ModelValueFromVariant(info.Type(), info.IsNullable(), value));
}

std::string TModelObject::MemberText(int index) const {
    const TModelMemberInfo& info = class_->Member(index);
    if (info.IsMultiRole()) return std::string();
    if (info.IsSingleRole()) {
        const TModelObject* target = ReadSingleRole(index);
        return target == nullptr ? std::string() : target->AsString();
    }
    return ModelValueToText(info.Type(), ReadValue(index));
}

void TModelObject::SetMemberText(int index, std::string_view text) {
    const TModelMemberInfo& info = class_->Member(index);
    if (!info.IsAttribute()) throw EModelError(info.QualifiedName() + " ne prend pas de texte");
    SetMemberValue(index, ModelValueFromText(info.Type(), info.IsNullable(), text));
}

const TPublishedInfo& TModelObject::Published() const { return class_->Published(); }

IZemModelMember* TModelObject::FindMember(std::string_view expressionName) {
    return FindMemberByName(expressionName);
}

void TModelObject::AttachObjectObserver(IObserver* observer) {
    if (!objectObservers_) objectObservers_ = std::make_unique<TGestionObserver>(nullptr);
    objectObservers_->Attach(observer);
}

void TModelObject::DetachObjectObserver(IObserver* observer) {
    if (objectObservers_) objectObservers_->Detach(observer);
}

// ---- raw access ----

void TModelInternals::StoreValue(TModelObject& object, int index, TModelValue value) {
    TModelObject::TSlot& slot = object.slots_[static_cast<std::size_t>(index)];
    // An equal value ends here, with no journal entry and no notification.
    if (slot.Value == value) return;
    TModelJournal& journal = Journal(*object.space_);
    // The old value moves into the journal, so this must come before the new one is stored. Undo
    // passes through here too, with recording suspended.
    if (journal.IsRecording()) journal.RecordValue(object, index, std::move(slot.Value));
    slot.Value = std::move(value);
    // Comes last, so observers that read back see the new value. Without a holder there is no
    // member observer to tell.
    if (slot.Holder) slot.Holder->Changed();
}

void TModelInternals::LoadValue(TModelObject& object, int index, TModelValue value) {
    // Bypasses comparison, journal and observers, so undo cannot take this write back.
    object.slots_[static_cast<std::size_t>(index)].Value = std::move(value);
}

TModelObject* TModelInternals::SingleTarget(const TModelObject& object, int index) {
    // Reads the slot without noting it as a derivation input, unlike ReadSingleRole.
    return ModelValueAs<TModelObject*>(object.slots_[static_cast<std::size_t>(index)].Value);
}

const std::vector<TModelObject*>& TModelInternals::Items(const TModelObject& object, int index) {
    // Stands in for a list whose holder has not been made yet. Don't keep the returned reference
    // across an insert: that creates the holder, and the items are then found elsewhere.
    static const std::vector<TModelObject*> kNone;
    const auto& holder = object.slots_[static_cast<std::size_t>(index)].Holder;
    return holder ? static_cast<const TModelObjectList&>(*holder).items_ : kNone;
}

void TModelInternals::ListInsert(TModelObject& object, int index, int position, TModelObject* item) {
    auto& list = static_cast<TModelObjectList&>(object.Holder(index));
    // The position must lie in 0..size; AddEnd clamps it, and undo supplies one that was recorded.
    list.items_.insert(list.items_.begin() + position, item);
    TModelJournal& journal = Journal(*object.space_);
    if (journal.IsRecording()) journal.RecordListInsert(object, index, position);
    list.Changed();
}

void TModelInternals::ListErase(TModelObject& object, int index, int position) {
    auto& list = static_cast<TModelObjectList&>(object.Holder(index));
    // Kept for the journal entry, as undo has to put the same object back at the same place.
    TModelObject* item = list.items_[static_cast<std::size_t>(position)];
    list.items_.erase(list.items_.begin() + position);
    TModelJournal& journal = Journal(*object.space_);
    if (journal.IsRecording()) journal.RecordListErase(object, index, position, item);
    list.Changed();
}

void TModelInternals::ListReorder(TModelObject& object, int index, std::vector<TModelObject*> order) {
    auto& list = static_cast<TModelObjectList&>(object.Holder(index));
    if (list.items_ == order) return;
    // After the swap, order holds the former sequence, which is what the journal needs to undo the
    // change.
    std::swap(list.items_, order);
    TModelJournal& journal = Journal(*object.space_);
    if (journal.IsRecording()) journal.RecordListOrder(object, index, std::move(order));
    list.Changed();
}

void TModelInternals::NotifyObjectObservers(TModelObject& object, TSubjectStatus& status) {
    if (object.objectObservers_) object.objectObservers_->Notify(&status);
}

// Clears this object's own ends without journal or notifications; the objects at the other ends
// are not touched and keep any pointer back.
void TModelInternals::DropLinks(TModelObject& object) {
    for (const TModelMemberInfo* member : object.class_->Members()) {
        TModelObject::TSlot& slot = object.slots_[static_cast<std::size_t>(member->Index())];
        if (member->IsSingleRole()) slot.Value = static_cast<TModelObject*>(nullptr);
        else if (member->IsMultiRole() && slot.Holder) static_cast<TModelObjectList&>(*slot.Holder).items_.clear();
    }
}

// ---- member holders ----

TModelMember::TModelMember(TModelObject& owner, int index) : owner_(&owner), index_(index) {}

TModelMember::~TModelMember() {
    // Observers hear TSubjectIsBeingRemoved while this is still a whole member.
    observers_.reset();
}

const TModelMemberInfo& TModelMember::Info() const { return owner_->ClassInfo().Member(index_); }

void TModelMember::Attach(IObserver* observer) {
    if (!observers_) observers_ = std::make_unique<TGestionObserver>(this);
    observers_->Attach(observer);
}

void TModelMember::Detach(IObserver* observer) {
    if (observers_) observers_->Detach(observer);
}

void TModelMember::Notify(std::unique_ptr<TSubjectStatus> status) {
    if (observers_) observers_->Notify(std::move(status));
}

void TModelMember::Notify(TSubjectStatus* status) {
    if (observers_) observers_->Notify(status);
}

// Makes the observer manager even when nobody is attached, so an observer that arrives before
// EndUpdate joins a manager already in the update.
void TModelMember::BeginUpdate() {
    if (!observers_) observers_ = std::make_unique<TGestionObserver>(this);
    observers_->BeginUpdate();
}

void TModelMember::EndUpdate(bool notify) {
    if (observers_) observers_->EndUpdate(notify);
}

std::int32_t TModelMember::ObserverCount() const { return observers_ ? observers_->GetObserverCount() : 0; }

void TModelMember::Update(ISubject*, TSubjectStatus*) {}

void TModelMember::Changed() {
    if (!observers_) return;
    TSubjectHasChanged status;
    observers_->Notify(&status);
}

bool TModelMember::IsDerived() const { return Info().IsDerived(); }

void TModelMember::SetAsVariant(const TVariant& value) {
    // Conversion and model errors both leave as EPropertyError with their text kept, so a caller
    // that sets properties has one type to catch for them.
    try {
        owner_->SetMemberVariant(index_, value);
    } catch (const EConvertError& error) {
        throw EPropertyError(error.what());
    } catch (const EModelError& error) {
        throw EPropertyError(error.what());
    }
}

TVariant TModelMember::GetAsVariant() const { return owner_->MemberVariant(index_); }
std::string TModelMember::GetAsText() const { return owner_->MemberText(index_); }
void TModelMember::SetAsText(std::string_view text) { owner_->SetMemberText(index_, text); }

bool TModelMember::IsReadOnly() const {
    const TModelMemberInfo& info = Info();
    // Single roles count as writable without asking IsWritable; a multi role is changed through
    // its list methods, not by assigning a value.
    if (info.IsRole()) return info.IsMultiRole();
    return !info.IsWritable();
}

TModelAttribute::~TModelAttribute() {
    // Inputs already destroyed are no longer listed, as Update struck them off; the others must
    // not keep a pointer to this observer.
    for (ISubject* input : inputs_) input->Detach(this);
}

int TModelAttribute::MaxLength() const {
    const int length = Info().Length();
    return length > 0 ? length : -1;
}

void TModelAttribute::Update(ISubject* subject, TSubjectStatus* status) {
    if (dynamic_cast<TSubjectIsBeingRemoved*>(status) != nullptr) {
        // The input goes away: forget it without calling it.
        std::erase(inputs_, subject);
        valid_ = false;
        return;
    }
    Invalidate();
}

// Tells observers once per valid result: if an input changes three times with no read between, the
// first change clears valid_ and notifies, and the other two return early. A volatile member keeps
// valid_ false, so it is tested apart and passes each change on.
void TModelAttribute::Invalidate() {
    if (deriving_) {
        stale_ = true;
        return;
    }
    if (!valid_ && !volatile_) return;
    valid_ = false;
    Changed();
}

// A run that read quantity, price and quantity again leaves two inputs. The sorted order serves
// both unique and the search for old inputs that are no longer read, which are detached.
void TModelAttribute::ReplaceInputs(std::vector<ISubject*> inputs) {
    std::sort(inputs.begin(), inputs.end());
    inputs.erase(std::unique(inputs.begin(), inputs.end()), inputs.end());
    for (ISubject* input : inputs_)
        if (!std::binary_search(inputs.begin(), inputs.end(), input)) input->Detach(this);
    for (ISubject* input : inputs) input->Attach(this);
    inputs_ = std::move(inputs);
}

// Goes through ReadValue, so a derivation that follows the role has it as an input.
TModelObject* TModelSingleRole::Get() const { return ModelValueAs<TModelObject*>(Owner().MemberValue(Index())); }

void TModelSingleRole::Set(TModelObject* object) { Owner().SetMemberValue(Index(), object); }

TModelObjectList::TModelObjectList(TModelObject& owner, int index) : TModelMember(owner, index) {}

int TModelObjectList::Count() const { return static_cast<int>(Objects().size()); }

TModelObject* TModelObjectList::At(int index) const {
    const std::vector<TModelObject*>& items = Objects();
    CheckListIndex(index, static_cast<int>(items.size()));
    return items[static_cast<std::size_t>(index)];
}

int TModelObjectList::IndexOf(const TModelObject* object) const {
    const std::vector<TModelObject*>& items = Objects();
    const auto found = std::find(items.begin(), items.end(), object);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

const std::vector<TModelObject*>& TModelObjectList::Objects() const {
    // Count, At and IndexOf come through here, which makes the list an input of the running
    // derivation; the methods that change the list use items_ directly and note no read.
    TModelInternals::NoteRead(const_cast<TModelObjectList&>(*this));
    return items_;
}

void TModelObjectList::Add(TModelObject* object) {
    if (object == nullptr) return;
    Owner().CheckChangeable();
    TModelLinks::AddToList(Owner(), Info(), object, -1);
}

void TModelObjectList::Insert(int index, TModelObject* object) {
    if (object == nullptr) return;
    Owner().CheckChangeable();
    // With 3 items the limit passed is 4, which admits index 3 as an append.
    CheckListIndex(index, static_cast<int>(items_.size()) + 1);  // the end is a place too
    TModelLinks::AddToList(Owner(), Info(), object, index);
}

TModelObject& TModelObjectList::AddNewObject() {
    // Checked before the creation, or a deleted owner would leave a new object in the space that
    // this list does not hold.
    Owner().CheckChangeable();
    TModelObject& object = Owner().Space().CreateObject(ElementClass());
    Add(&object);
    return object;
}

void TModelObjectList::Remove(TModelObject* object) {
    if (object == nullptr || std::find(items_.begin(), items_.end(), object) == items_.end()) return;
    Owner().CheckChangeable();
    TModelLinks::Unlink(Owner(), Info(), *object);
}

void TModelObjectList::Clear() {
    // Copied because Remove shrinks items_ during the loop.
    const std::vector<TModelObject*> items = items_;
    for (TModelObject* object : items) Remove(object);
}

void TModelObjectList::Sort(const std::function<int(const TModelObject&, const TModelObject&)>& compare) {
    Owner().CheckChangeable();
    std::vector<TModelObject*> order = items_;
    // Stable, so objects that compare equal keep their order; a list already in order comes out
    // unchanged, and ListReorder then records nothing.
    std::stable_sort(order.begin(), order.end(),
                     [&compare](const TModelObject* a, const TModelObject* b) { return compare(*a, *b) < 0; });
    TModelInternals::ListReorder(Owner(), Index(), std::move(order));
}

// ---- paths ----

TModelPathResult EvaluateModelPath(TModelObject& root, std::string_view path) {
    // An empty path gives root with no member, a full walk gives the last object and its member,
    // and a null role on the way gives neither. For client.city the first dot is at 6, so the step
    // is client; its target becomes current, at becomes 7, and city is the last step.
    if (path.empty()) return {&root, nullptr};
    TModelObject* current = &root;
    std::size_t at = 0;
    while (true) {
        const std::size_t dot = path.find('.', at);
        const std::string_view step = path.substr(at, dot == std::string_view::npos ? path.npos : dot - at);
        TModelMember* member = current->FindMemberByName(step);
        if (member == nullptr)
            throw EModelError("membre inconnu '" + std::string(step) + "' dans " + current->ClassInfo().Name());
        if (dot == std::string_view::npos) return {current, member};
        if (!member->Info().IsSingleRole())
            throw EModelError("'" + std::string(step) + "' n'est pas un rôle simple");
        current = static_cast<TModelSingleRole*>(member)->Get();
        if (current == nullptr) return {};
        at = dot + 1;
    }
}

}  // namespace karvelon
