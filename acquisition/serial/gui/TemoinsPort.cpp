/*
 * Carries port activity to the form's lights through a shared TEtatPort made of atomics, so
 * neither side takes a lock for it. TPortTemoin adds to the totals as bytes pass, and TTemoinsPort
 * compares them at each timer tick with those of the tick before. The timer runs only after Suit
 * has been given a state.
 */
#include "acquisition/serial/gui/TemoinsPort.h"

#include <utility>

namespace karvelon::acquisition {

TPortTemoin::TPortTemoin(std::shared_ptr<TEtatPort> etat) : etat_(std::move(etat)) {}

// The state is shared and may outlive the port, so it is marked closed here for whoever still
// watches it.
TPortTemoin::~TPortTemoin() {
    SerialPort::Close();
    etat_->ouvert = false;
}

void TPortTemoin::Open(const std::string& name) {
    // compteurPose_ keeps a reopening from wrapping the handler again, which would count each
    // received byte twice.
    if (!compteurPose_ && OnData) {  // the thread sets its handler before the first opening
        OnData = [etat = etat_, suite = std::move(OnData)](std::span<const std::uint8_t> bytes) {
            etat->recus += bytes.size();
            suite(bytes);
        };
        compteurPose_ = true;
    }
    SerialPort::Open(name);
    etat_->ouvert = IsOpen();
}

void TPortTemoin::Close() {
    SerialPort::Close();
    etat_->ouvert = false;
}

std::size_t TPortTemoin::Write(std::span<const std::uint8_t> bytes, int timeoutMs) {
    const std::size_t ecrits = SerialPort::Write(bytes, timeoutMs);
    etat_->emis += ecrits;
    return ecrits;
}

TTemoin::TTemoin(QColor couleur, QWidget* parent) : QFrame(parent), couleur_(couleur) {
    setFixedSize(12, 12);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    Allume(false);
}

void TTemoin::Allume(bool on) {
    allume_ = on;
    QPalette p = palette();
    // darker(400) divides the brightness by four, so an unlit light keeps a dim trace of its
    // colour.
    p.setColor(QPalette::Window, on ? couleur_ : couleur_.darker(400));
    setPalette(p);
}

TTemoinsPort::TTemoinsPort(TTemoin* ouvert, TTemoin* reception, TTemoin* emission,
                           QObject* parent)
    : QObject(parent), ouvert_(ouvert), reception_(reception), emission_(emission) {
    connect(&timer_, &QTimer::timeout, this, &TTemoinsPort::Rafraichit);
}

void TTemoinsPort::Suit(std::shared_ptr<TEtatPort> etat, int intervalleMs) {
    etat_ = std::move(etat);
    // Starting from the current totals keeps earlier traffic from lighting anything: with 500
    // bytes already received and none since, the first refresh compares 500 with 500.
    recus_ = etat_ ? etat_->recus.load() : 0;
    emis_ = etat_ ? etat_->emis.load() : 0;
    if (etat_) {
        timer_.start(intervalleMs);
    } else {
        timer_.stop();
    }
    Rafraichit();
}

void TTemoinsPort::Rafraichit() {
    if (!etat_) {
        for (TTemoin* t : {ouvert_, reception_, emission_}) t->Allume(false);
        return;
    }
    // Each total is read once, so the value compared is also the one remembered; bytes arriving in
    // between count at the next tick.
    const std::uint64_t recus = etat_->recus;
    const std::uint64_t emis = etat_->emis;
    ouvert_->Allume(etat_->ouvert);
    reception_->Allume(recus != recus_);  // lit while bytes keep coming
    emission_->Allume(emis != emis_);
    recus_ = recus;
    emis_ = emis;
}

}  // namespace karvelon::acquisition
