#pragma once
// A value typed into a bound editor and not yet written into the model: a form's "Valider" writes
// it first, as leaving the editor would.
class QWidget;

namespace karvelon {

class IZemSaisieEnCours {
public:
    virtual ~IZemSaisieEnCours() = default;
    // Writes the pending value as leaving the editor would, without the leaving step's message and
    // without taking the focus back; false when it was refused (it stays pending). True without one.
    virtual bool EcritSaisieEnCours() = 0;
};

// The pending value of the focused editor when it is one inside the window part; true without one.
bool EcritSaisieEnCours(const QWidget& dans);

}  // namespace karvelon
