#pragma once
// The machine's sleep and wake-up, as power events of the source tray: the login manager's
// PrepareForSleep signal on the system bus, when there is one.

#include <functional>

#include <QtCore/QObject>

namespace karvelon::acquisition {

class TVeilleAlimentation : public QObject {
    Q_OBJECT
public:
    static constexpr int kMiseEnVeille = 4;  // the machine goes to sleep
    static constexpr int kReveil = 7;        // it woke up

    // Listens on the system bus; without one (or without a login manager) nothing ever comes.
    explicit TVeilleAlimentation(std::function<void(int)> evenement, QObject* parent = nullptr);

    bool Ecoute() const { return ecoute_; }

public slots:
    // The login manager's signal: true before sleeping, false after waking up.
    void PrepareForSleep(bool avant);

private:
    std::function<void(int)> evenement_;
    bool ecoute_ = false;
};

}  // namespace karvelon::acquisition
