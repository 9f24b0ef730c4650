/*
 * Walks the reading's value properties in name order and offers each to the model member of the
 * same name. Each property is handled on its own, so one refusal does not stop the rest.
 */
#include "tacho/sources/zemCopyLectureProps.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace karvelon {

namespace {

bool LessNoCase(const TPropInfo* a, const TPropInfo* b) {
    return std::lexicographical_compare(
        a->Name.begin(), a->Name.end(), b->Name.begin(), b->Name.end(), [](char x, char y) {
            // The cast keeps std::toupper defined for negative char values.
            return std::toupper(static_cast<unsigned char>(x)) < std::toupper(static_cast<unsigned char>(y));
        });
}

// The value properties of the object, sorted by name.
std::vector<const TPropInfo*> SortedValueProperties(const TPublished& object) {
    std::vector<const TPropInfo*> properties;
    for (const TPropInfo* property : object.Published().Properties()) {
        // The limit counts the properties kept, not the object references passed over, and applies
        // in published order, before the sort.
        if (static_cast<int>(properties.size()) >= kMaxCopiedProperties) break;
        if (property->Kind != TPropKind::pkClass) properties.push_back(property);
    }
    // Names that differ only in case compare as equal and keep their published order.
    std::stable_sort(properties.begin(), properties.end(), LessNoCase);
    return properties;
}

}  // namespace

IZemModelMember::~IZemModelMember() = default;
IZemModelObject::~IZemModelObject() = default;

void CopyLecturePropsToBold(const TPublished& lecture, IZemModelObject& modelObject) {
    for (const TPropInfo* property : SortedValueProperties(lecture)) {
        try {
            IZemModelMember* member = modelObject.FindMember(property->Name);
            if (member == nullptr) continue;
            // The getter runs even for a derived member, and an EPropertyError it raises also just
            // skips the property.
            const TVariant value = property->Get(lecture);
            if (!member->IsDerived()) member->SetAsVariant(value);
        } catch (const EPropertyError&) {
            // a value the member refuses: the member keeps its own
        }
    }
}

}  // namespace karvelon
