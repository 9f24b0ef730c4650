#pragma once
// Copies a reading's published values into the persistent reading object of the control model,
// by property name.
#include <string_view>

#include "tacho/model/zemPublished.h"
#include "tacho/model/zemVariant.h"

namespace karvelon {

// One member of a model object, as the object model framework gives it.
class IZemModelMember {
public:
    virtual ~IZemModelMember();
    // A derived member: its value is computed by the model and never assigned.
    virtual bool IsDerived() const = 0;
    // Assigns the value; EPropertyError when the member refuses it.
    virtual void SetAsVariant(const TVariant& value) = 0;
};

// A model object whose members are reached by their expression names.
class IZemModelObject {
public:
    virtual ~IZemModelObject();
    // The member of that name, nullptr when the object has none (not owned).
    virtual IZemModelMember* FindMember(std::string_view expressionName) = 0;
};

// Most property descriptions one copy looks at.
constexpr int kMaxCopiedProperties = 16380;

// For each published property of the reading that holds a value (object references aside), by
// name order: the model member of the same name, when there is one and it is not derived,
// receives the property's value (enumerations and sets as their names). A property error is
// skipped; any other error reaches the caller, the members already assigned keeping their values.
void CopyLecturePropsToBold(const TPublished& lecture, IZemModelObject& modelObject);

}  // namespace karvelon
