/*
 * Installs the program's time layout and gives model elements their identity text.
 */
#include "model/persistence/uDataModuleModel.h"

#include <memory>

#include "tacho/model/uZemFormatSettings.h"

namespace karvelon {

void DataModuleModelCreate() {
    auto settings = std::make_unique<TZemFormatSettings>(CurrentZemFormatSettings());
    settings->LongTimeFormat = settings->ShortTimeFormat;
    SetZemFormatSettings(std::move(settings));
}

std::string GetBoldIdString(const TModelObject* element, const TModelSpace& space) {
    // Deleted objects and those of another space are treated like no object.
    if (element == nullptr || element->IsDeleted() || &element->Space() != &space) return std::string();
    return element->IdString();
}

}  // namespace karvelon
