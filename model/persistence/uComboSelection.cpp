/*
 * Writes the object chosen in a combo box into the model, through the bound handle or the role its
 * member path ends on.
 */
#include "model/persistence/uComboSelection.h"

#include "platform/CodePage.h"

namespace karvelon {

void ComboSelectChange(const TComboLiaison& combo, TModelObject* selected) {
    if (selected == nullptr || !combo.ActionSetValue || combo.Handle == nullptr) return;
    const std::string expression = platform::TrimControls(combo.Expression);
    if (expression.empty()) {
        combo.Handle->SetValue(selected);
        return;
    }
    const TModelPathResult target = combo.Handle->Evaluate(expression);
    // A path without an end element is silently ignored; only an element of another kind raises.
    if (target.Member == nullptr) return;
    auto* role = dynamic_cast<TModelSingleRole*>(target.Member);
    if (role == nullptr) throw EModelError("\"" + expression + "\" ne désigne pas un rôle simple");
    role->Set(selected);
}

}  // namespace karvelon
