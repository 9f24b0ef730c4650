#pragma once
// A plain list of texts bound to a text member: it shows the member's text (no item when the text
// is not one of the list) and writes the text of the item the user picks.
#include <string>
#include <vector>

#include <QtWidgets/QComboBox>

#include "display/core/zemModelWatch.h"

namespace karvelon {

class TComboTexteLie : public QComboBox {
    Q_OBJECT

public:
    explicit TComboTexteLie(QWidget* parent = nullptr);

    // The handle is not owned; the expression is a member path from its element.
    void SetBoldHandle(TModelReferenceHandle* handle) { follower_.SetHandle(handle); }
    void SetExpression(std::string expression) { follower_.SetExpression(std::move(expression)); }
    void SetItems(const std::vector<std::string>& items);

private:
    void Display();
    void Picked(int index);

    TModelMemberFollower follower_;
    bool affichage_ = false;
};

}  // namespace karvelon
