#pragma once
// What the main window asks of the session form before running it: the uniformed-forces controls
// hidden, the controller slots made, the session bound.
namespace karvelon {

class TSession;

class IFormeSession {
public:
    virtual ~IFormeSession() = default;
    // Hides the controls of the uniformed forces present.
    virtual void CacheForcesEnTenue() = 0;
    // Sets the number of controller slots and makes the missing ones.
    virtual void UpdateControleurs() = 0;
    virtual void LieSession(TSession& session) = 0;
};

}  // namespace karvelon
