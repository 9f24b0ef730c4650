#pragma once
// A combo box that tells, before its list drops down, so that the list can be built again.
#include <functional>

#include <QtWidgets/QComboBox>

namespace karvelon {

class TComboBoxDeroulante final : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    std::function<void()> AvantDeroulement;

    void showPopup() override;
};

}  // namespace karvelon
