/*
 * Rolls a model space back to its last loaded or saved state while carrying its transient state
 * across the rollback. Take copies the transient values, DiscardChanges then runs, and Restore
 * writes the copies back, so the three must run in that order. The copies refer to objects by
 * identifier and not by pointer, because the discard may remove objects. Restore first settles
 * which object stands for each copy and only then writes values, so roles between remade objects
 * can be joined whatever their order.
 */
#include "model/persistence/uAbandonModifications.h"

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace karvelon {

namespace {

// One member value to put back: an attribute value, or the identifier of a role's object.
struct TValeur {
    // Position in the members of the object's class, so it is meaningful only for an object of
    // exactly that class; Survivor checks this.
    int Index = 0;
    bool Role = false;
    TModelValue Value;
    std::int32_t TargetId = 0;  // 0: no object
};

struct TObjetTransitoire {
    const TModelClassInfo* Info = nullptr;
    std::int32_t Id = 0;  // identifier of the object before the discard (a persistent object keeps it)
    std::vector<TValeur> Values;
};

// An object of a transient class is kept whole: its single roles and its writable, non-derived
// attributes. For a persistent object only transient attributes and roles of transient
// associations count, as the rest is what the discard must revert. Multi-valued roles are not
// copied.
bool IsTransientState(const TModelMemberInfo& member, bool transientObject) {
    if (member.IsSingleRole()) return transientObject || member.IsTransientAssociation();
    if (!member.IsAttribute() || member.IsDerived()) return false;
    return transientObject ? member.IsWritable() : member.Kind() == TMemberKind::Transient;
}

TObjetTransitoire Snapshot(const TModelObject& object, bool transientObject) {
    TObjetTransitoire saved{&object.ClassInfo(), object.Id(), {}};
    for (const TModelMemberInfo* member : object.ClassInfo().Members()) {
        if (!IsTransientState(*member, transientObject)) continue;
        TValeur value{member->Index(), member->IsRole(), {}, 0};
        if (value.Role) {
            const TModelObject* target = object.SingleRoleHolder(member->Index()).Get();
            value.TargetId = target != nullptr ? target->Id() : 0;
        } else {
            value.Value = object.MemberValue(member->Index());
        }
        saved.Values.push_back(std::move(value));
    }
    return saved;
}

class TRestauration {
public:
    explicit TRestauration(TModelSpace& space) : space_(space) {}

    void Take(const TModelSpace& space) {
        for (TModelObject* object : space.Objects()) {
            const bool transientObject = !object->ClassInfo().IsPersistent();
            TObjetTransitoire saved = Snapshot(*object, transientObject);
            // A transient object is recorded even when it has no values, since it may have to be
            // created again; a persistent one without transient values needs nothing.
            if (transientObject) transients_.push_back(std::move(saved));
            else if (!saved.Values.empty()) persistents_.push_back(std::move(saved));
        }
    }

    void Restore() {
        // The objects that the discard left are found by their identifier before any new object
        // takes one; a transient object made before the last save is among them.
        for (TModelObject* object : space_.Objects()) survivors_[object->Id()] = object;
        std::vector<std::pair<TModelObject*, const TObjetTransitoire*>> targets;
        // A persistent object that the discard removed is not made again, and its copied values
        // are dropped with it.
        for (const TObjetTransitoire& saved : persistents_)
            if (TModelObject* object = Survivor(saved)) targets.emplace_back(object, &saved);
        for (const TObjetTransitoire& saved : transients_) {
            TModelObject* object = Survivor(saved);
            if (object == nullptr) object = &space_.CreateObject(*saved.Info);
            // Old identifiers lead to the object now standing for them, whether it survived or was
            // just created under a new identifier.
            remade_[saved.Id] = object;
            targets.emplace_back(object, &saved);
        }
        for (auto& [object, saved] : targets) Write(*object, *saved);
    }

private:
    TModelObject* Survivor(const TObjetTransitoire& saved) const {
        const auto found = survivors_.find(saved.Id);
        return found != survivors_.end() && &found->second->ClassInfo() == saved.Info ? found->second : nullptr;
    }

    TModelObject* Target(std::int32_t id, const TModelClassInfo& target) const {
        if (id == 0) return nullptr;
        TModelObject* object = nullptr;
        // Remade objects are looked up first: if a survivor of another class bears the old
        // identifier, the link must still go to the object made for that copy.
        if (const auto found = remade_.find(id); found != remade_.end()) object = found->second;
        else if (const auto left = survivors_.find(id); left != survivors_.end()) object = left->second;
        // A wrong class gives no target, so Write clears the role instead of joining unrelated
        // objects.
        return object != nullptr && object->ClassInfo().InheritsFrom(target) ? object : nullptr;
    }

    void Write(TModelObject& object, const TObjetTransitoire& saved) const {
        for (const TValeur& value : saved.Values) {
            if (!value.Role) {
                object.SetMemberValue(value.Index, value.Value);
                continue;
            }
            const TModelMemberInfo& member = object.ClassInfo().Member(value.Index);
            TModelObject* target = Target(value.TargetId, member.Target());
            TModelSingleRole& role = object.SingleRoleHolder(value.Index);
            if (role.Get() != target) role.Set(target);
        }
    }

    TModelSpace& space_;
    std::vector<TObjetTransitoire> persistents_;
    std::vector<TObjetTransitoire> transients_;
    std::unordered_map<std::int32_t, TModelObject*> survivors_;
    std::unordered_map<std::int32_t, TModelObject*> remade_;
};

}  // namespace

void AbandonneModificationsPersistantes(TModelSpace& space) {
    TRestauration restauration(space);
    restauration.Take(space);
    space.DiscardChanges();
    restauration.Restore();
}

}  // namespace karvelon
