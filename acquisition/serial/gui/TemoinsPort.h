#pragma once
// The three port lights of the vehicle-unit download form (open, reception, emission) and the
// port that feeds them: the thread's port counts what it sends and receives, the lights look
// at the counts on a timer of the user-interface thread.
#include <QFrame>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/SerialPort.h"

namespace karvelon::acquisition {

// What the port tells its lights; written by the port's threads, read by the form.
struct TEtatPort {
    std::atomic<bool> ouvert{false};
    std::atomic<std::uint64_t> recus{0};
    std::atomic<std::uint64_t> emis{0};
};

// A serial port that keeps TEtatPort up to date.
class TPortTemoin : public platform::SerialPort {
public:
    explicit TPortTemoin(std::shared_ptr<TEtatPort> etat);
    ~TPortTemoin() override;
    void Open(const std::string& name) override;
    void Close() override;
    std::size_t Write(std::span<const std::uint8_t> bytes, int timeoutMs = 5000) override;

private:
    std::shared_ptr<TEtatPort> etat_;
    bool compteurPose_ = false;
};

// One light: lit or not, its colour the only thing drawn.
class TTemoin : public QFrame {
    Q_OBJECT
public:
    TTemoin(QColor couleur, QWidget* parent);
    void Allume(bool on);
    bool Allume() const { return allume_; }

private:
    QColor couleur_;
    bool allume_ = false;
};

// The three lights following one TEtatPort at a time; all off when none is followed.
class TTemoinsPort : public QObject {
    Q_OBJECT
public:
    TTemoinsPort(TTemoin* ouvert, TTemoin* reception, TTemoin* emission, QObject* parent);
    // Follows etat (nullptr: none) and refreshes the lights every intervalleMs.
    void Suit(std::shared_ptr<TEtatPort> etat, int intervalleMs = 50);
    void Rafraichit();

private:
    TTemoin* ouvert_;
    TTemoin* reception_;
    TTemoin* emission_;
    QTimer timer_;
    std::shared_ptr<TEtatPort> etat_;
    std::uint64_t recus_ = 0;
    std::uint64_t emis_ = 0;
};

}  // namespace karvelon::acquisition
