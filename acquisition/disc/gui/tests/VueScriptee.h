/*
 * Stands in for the real disc-image view, so a form can be tested without displaying images. Calls
 * from the form are kept as plain strings in public lists, and the values it reads back are public
 * fields that a test can set beforehand.
 */
#pragma once
// A disc-image view for tests: records the form's calls and answers queries with a scripted text.
#include <array>
#include <string>
#include <vector>

#include <QtWidgets/QWidget>

#include "acquisition/disc/gui/DiscImageView.h"

namespace karvelon::testing {

class VueScriptee final : public QWidget, public IDiscImageView {
public:
    explicit VueScriptee(QWidget* parent) : QWidget(parent) {}
    QWidget& Widget() override { return *this; }
    void LoadImages(const QString& front, const QString& back, const QString& brandCode) override {
        chargements.push_back({front.toStdString(), back.toStdString(), brandCode.toStdString()});
    }
    // Logs the code and the text separated by a space, then returns the same scripted answer
    // whatever was asked.
    QString Query(int code, const QString& text) override {
        questions.push_back(std::to_string(code) + " " + text.toStdString());
        return reponse;
    }
    int frontZoom() const override { return front; }
    void setFrontZoom(int zoom) override { front = zoom; }
    int backZoom() const override { return back; }
    void setBackZoom(int zoom) override { back = zoom; }
    int selectedIndex() const override { return selection; }
    void setSelectedIndex(int index) override { selection = index; }
    QString activities() const override { return activites; }
    // The latest text can be read back through activities(), while envois keeps the whole
    // sequence.
    void setActivities(const QString& text) override {
        activites = text;
        envois.push_back(text.toStdString());
    }

    std::vector<std::array<std::string, 3>> chargements;
    std::vector<std::string> questions;
    std::vector<std::string> envois;  // every activities text sent
    QString reponse = "C,360,510,120;";
    // Two different, non-zero zooms let a test tell front from back and notice a reset to 0.
    int front = 50;
    int back = 70;
    int selection = -1;
    QString activites;
};

}  // namespace karvelon::testing
