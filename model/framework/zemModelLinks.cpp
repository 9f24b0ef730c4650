/*
 * Makes and breaks links between model objects so that a role and its reverse agree. Setting a
 * role or adding to a list checks the target first, then changes both ends through
 * TModelInternals, which journals the steps and tells observers. When a list role has a link
 * class, an object of that class also stands for the pair: adding creates it, and unlinking
 * deletes it. ReleaseForDelete cuts an object's links before it goes, and EnterLinkPair fills in
 * the list ends for a link object whose own roles are already set.
 */
#include <algorithm>

#include "model/framework/zemModelInternal.h"

namespace karvelon {

namespace {

int PositionIn(const std::vector<TModelObject*>& items, const TModelObject& item) {
    const auto found = std::find(items.begin(), items.end(), &item);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

// One end: the role of owner gains target (a list at position, -1 or beyond: at the end).
void AddEnd(TModelObject& owner, const TModelMemberInfo& role, TModelObject& target, int position) {
    if (role.IsSingleRole()) {
        TModelInternals::StoreValue(owner, role.Index(), &target);
        return;
    }
    const int count = static_cast<int>(TModelInternals::Items(owner, role.Index()).size());
    // ListInsert takes the position unchecked, so -1 and anything past the end become count: with
    // 3 items, 7 turns into 3.
    TModelInternals::ListInsert(owner, role.Index(), position < 0 || position > count ? count : position, &target);
}

// One end: the role of owner loses target, when it holds it.
void RemoveEnd(TModelObject& owner, const TModelMemberInfo& role, TModelObject& target) {
    if (role.IsSingleRole()) {
        // Compared first, so an end that holds another object keeps it.
        if (TModelInternals::SingleTarget(owner, role.Index()) == &target)
            TModelInternals::StoreValue(owner, role.Index(), static_cast<TModelObject*>(nullptr));
        return;
    }
    const int position = PositionIn(TModelInternals::Items(owner, role.Index()), target);
    if (position >= 0) TModelInternals::ListErase(owner, role.Index(), position);
}

// Links owner and target, not linked yet, through role and its reverse; a single-valued reverse
// end first leaves the object it held.
void LinkEnds(TModelObject& owner, const TModelMemberInfo& role, TModelObject& target, int position) {
    const TModelMemberInfo* reverse = role.Reverse();
    if (reverse != nullptr && reverse->IsSingleRole()) {
        // Example: B is in A's list and B's reverse role holds A. Adding B to C's list first
        // unlinks B from A on both ends; otherwise A would go on listing B while B names C.
        TModelObject* previous = TModelInternals::SingleTarget(target, reverse->Index());
        if (previous != nullptr && previous != &owner) TModelLinks::Unlink(target, *reverse, *previous);
    }
    AddEnd(owner, role, target, position);
    if (reverse != nullptr) AddEnd(target, *reverse, owner, -1);
}

// The targets of a role as they stand now.
std::vector<TModelObject*> TargetsOf(const TModelObject& object, const TModelMemberInfo& role) {
    // Returned as a copy, since callers unlink or delete while walking it, which changes the list
    // itself.
    if (role.IsMultiRole()) return TModelInternals::Items(object, role.Index());
    TModelObject* target = TModelInternals::SingleTarget(object, role.Index());
    return target == nullptr ? std::vector<TModelObject*>{} : std::vector<TModelObject*>{target};
}

}  // namespace

// The nearest class wins: a class without a linked end of its own takes that of its closest base
// having one. Null means objects of the class link no pair.
const TModelMemberInfo* TModelLinks::LinkedEndOf(const TModelClassInfo& info) {
    for (const TModelClassInfo* c = &info; c != nullptr; c = c->Base())
        if (c->LinkedEnd() != nullptr) return c->LinkedEnd();
    return nullptr;
}

void TModelLinks::CheckTarget(const TModelObject& owner, const TModelMemberInfo& role, const TModelObject& target) {
    if (&target.Space() != &owner.Space())
        throw EModelError(owner.IdString() + "." + role.Name() + " : objet d'un autre espace");
    if (target.IsDeleted()) throw EModelError(owner.IdString() + "." + role.Name() + " : objet supprimé");
    if (!target.ClassInfo().InheritsFrom(role.Target()))
        throw EModelError(owner.IdString() + "." + role.Name() + " : un objet " + target.ClassInfo().Name() +
                          " n'est pas un " + role.Target().Name());
}

void TModelLinks::SetSingle(TModelObject& owner, const TModelMemberInfo& role, TModelObject* target) {
    TModelObject* current = TModelInternals::SingleTarget(owner, role.Index());
    if (current == target) return;
    // Checked before the old link is cut, so a refused target leaves the current one in place.
    if (target != nullptr) CheckTarget(owner, role, *target);
    if (current != nullptr) Unlink(owner, role, *current);
    if (target != nullptr) LinkEnds(owner, role, *target, -1);
}

void TModelLinks::AddToList(TModelObject& owner, const TModelMemberInfo& role, TModelObject* target, int position) {
    if (target == nullptr) return;
    CheckTarget(owner, role, *target);
    // Adding an object already listed does nothing: it keeps its old position.
    if (PositionIn(TModelInternals::Items(owner, role.Index()), *target) >= 0) return;
    if (role.LinkClass() == nullptr) {
        LinkEnds(owner, role, *target, position);
        return;
    }
    TModelObject& link = TModelInternals::SpaceOf(owner).CreateObject(*role.LinkClass());
    // The link's own roles are stored raw and the two list ends entered below, so a role with a
    // link class must have a reverse. The position counts for the owner's list; the target's list
    // gets the owner at its end.
    TModelInternals::StoreValue(link, role.LinkToTarget()->Index(), target);
    TModelInternals::StoreValue(link, role.LinkToOwner()->Index(), &owner);
    AddEnd(owner, role, *target, position);
    AddEnd(*target, *role.Reverse(), owner, -1);
}

void TModelLinks::Unlink(TModelObject& owner, const TModelMemberInfo& role, TModelObject& target) {
    if (role.LinkClass() != nullptr) {
        if (TModelObject* link = FindLinkObject(owner, role, target)) {
            TModelInternals::SpaceOf(owner).Delete(*link);  // takes the pair out of both lists
            return;
        }
    }
    // Reached without a link class, or when no link object joins the two; RemoveEnd ignores an end
    // that is not there.
    RemoveEnd(owner, role, target);
    if (role.Reverse() != nullptr) RemoveEnd(target, *role.Reverse(), owner);
}

TModelObject* TModelLinks::FindLinkObject(TModelObject& owner, const TModelMemberInfo& role, TModelObject& target) {
    const int toTarget = role.LinkToTarget()->Index();
    const int toOwner = role.LinkToOwner()->Index();
    // Scans the whole space, so the cost grows with the number of objects; the first link joining
    // these two is taken.
    for (const auto& object : TModelInternals::Objects(TModelInternals::SpaceOf(owner))) {
        if (!object->ClassInfo().InheritsFrom(*role.LinkClass())) continue;
        if (TModelInternals::SingleTarget(*object, toTarget) == &target &&
            TModelInternals::SingleTarget(*object, toOwner) == &owner)
            return object.get();
    }
    return nullptr;
}

// The order matters: cascaded parts are deleted, a link object takes its pair off both ends, then
// the remaining roles are unlinked. The pair has to be read before that last step, which empties
// the link's own roles.
void TModelLinks::ReleaseForDelete(TModelObject& object) {
    TModelSpace& space = TModelInternals::SpaceOf(object);
    const std::vector<const TModelMemberInfo*>& members = object.ClassInfo().Members();
    for (const TModelMemberInfo* role : members) {
        if (!role->IsRole() || !role->Has(kRoleCascade)) continue;
        // Skipping parts already being deleted ends the recursion when two objects cascade to each
        // other.
        for (TModelObject* part : TargetsOf(object, *role))
            if (!part->IsDeleted() && !TModelInternals::IsDeleting(*part)) space.Delete(*part);
    }
    if (const TModelMemberInfo* end = LinkedEndOf(object.ClassInfo())) {
        TModelObject* owner = TModelInternals::SingleTarget(object, end->LinkToOwner()->Index());
        TModelObject* target = TModelInternals::SingleTarget(object, end->LinkToTarget()->Index());
        if (owner != nullptr && target != nullptr) {
            RemoveEnd(*owner, *end, *target);
            RemoveEnd(*target, *end->Reverse(), *owner);
        }
    }
    for (const TModelMemberInfo* role : members) {
        if (!role->IsRole()) continue;
        for (TModelObject* target : TargetsOf(object, *role)) Unlink(object, *role, *target);
    }
}

// True means the class links no pair or the pair was entered now. False means an end is null or
// the target is already listed, and then both ends stay untouched.
bool TModelLinks::EnterLinkPair(TModelObject& link) {
    const TModelMemberInfo* end = LinkedEndOf(link.ClassInfo());
    if (end == nullptr) return true;
    TModelObject* owner = TModelInternals::SingleTarget(link, end->LinkToOwner()->Index());
    TModelObject* target = TModelInternals::SingleTarget(link, end->LinkToTarget()->Index());
    if (owner == nullptr || target == nullptr) return false;
    if (PositionIn(TModelInternals::Items(*owner, end->Index()), *target) >= 0) return false;
    AddEnd(*owner, *end, *target, -1);
    AddEnd(*target, *end->Reverse(), *owner, -1);
    return true;
}

}  // namespace karvelon
