#pragma once
// The selection handler of the model-bound combo boxes, over the model framework; the display
// toolkit installs it on its combo boxes.
#include <string>

#include "model/framework/zemModelHandles.h"

namespace karvelon {

// What a model-bound combo box is bound to.
struct TComboLiaison {
    TModelReferenceHandle* Handle = nullptr;  // its value is where the expression starts
    std::string Expression;                   // member path of the element written; blank: the handle itself
    bool ActionSetValue = true;               // the combo's select-change action is "set value"
};

// Writes the selected object into the combo's element: the single-valued role at the end of the
// expression, or the handle itself when the expression is blank. Nothing without a selected
// object, without the set-value action, or when the path ends on an empty role. EModelError when
// the expression does not end on a single-valued role.
void ComboSelectChange(const TComboLiaison& combo, TModelObject* selected);

}  // namespace karvelon
