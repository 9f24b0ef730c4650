/*
 * Keeps a small window on top of the others with one framed line per reading session. Callers add
 * a session, then change it by its ID; each change goes into the session's record first, and
 * AfficheLigne copies the record to the labels. Adding a line only starts the timer: it is the
 * tick that shows the window, turns the spinners, drops finished lines and restacks the rest. Once
 * no line is left, a tick hides the window and stops the timer until the next session.
 */
#include "acquisition/sources/gui/uFicStatus.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "display/controls/zemQtSupport.h"

namespace karvelon::acquisition {

namespace {

constexpr int kLargeurLigne = 320;
constexpr int kHauteurLigne = 78;
constexpr int kHauteurTitre = 20;
constexpr int kPremierEcart = 1;
constexpr int kEcart = 3;

QLabel* Libelle(QWidget* parent, int y, bool gras) {
    auto* label = MakeChild<QLabel>(parent);
    // Plain text keeps a name or message containing "<" from being rendered as markup.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(4, y, kLargeurLigne - 8, 14);
    if (gras) {
        QFont police = label->font();
        police.setBold(true);
        label->setFont(police);
    }
    return label;
}

// The next turn of a state text's spinner.
std::string Tourne(const std::string& etat) {
    if (!etat.empty() && etat.front() == '\\') return "/" + etat.substr(1);
    if (!etat.empty() && etat.front() == '/') return "\\" + etat.substr(1);
    return "/ " + etat;
}

}  // namespace

TframeCardStatus::TframeCardStatus(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Box);
    setFixedSize(kLargeurLigne, kHauteurLigne);
    labelTypeCarte = Libelle(this, 2, true);
    labelCardHolder = Libelle(this, 17, false);
    labelPeriode = Libelle(this, 32, false);
    labelEtat = Libelle(this, 47, false);
    ProgressBar1 = MakeChild<QProgressBar>(this);
    ProgressBar1->setGeometry(4, 63, kLargeurLigne - 8, 11);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->hide();
}

TFichStatus::TFichStatus(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    // The window appears by itself during a reading, so it must not take the keyboard focus from
    // where the user is typing.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowOpacity(200.0 / 255.0);
    titre_ = MakeChild<QLabel>("Lecture de données 1B en cours", this);
    titre_->setGeometry(0, 0, kLargeurLigne + 2, kHauteurTitre);
    titre_->setAlignment(Qt::AlignCenter);
    panel_ = MakeChild<QWidget>(this);
    panel_->setGeometry(0, kHauteurTitre, kLargeurLigne + 2, kPremierEcart);
    timer_ = MakeChild<QTimer>(this);
    timer_->setInterval(kPeriodeTimerMs);
    connect(timer_, &QTimer::timeout, this, &TFichStatus::Tick);
    resize(kLargeurLigne + 2, kHauteurTitre + kPremierEcart);
    SetPosition(kPositionInitiale);
}

// The lines are members, so their frames are deleted before the QWidget base deletes its remaining
// children; each frame leaves panel_ as it goes and is not deleted twice.
TFichStatus::~TFichStatus() = default;

TSessionStatus* TFichStatus::Trouve(std::uint32_t sessionID) {
    // 0 marks a finished line awaiting removal, so it must not match a lookup.
    if (sessionID == 0) return nullptr;
    for (auto& ligne : lignes_) {
        if (ligne->SessionID == sessionID) return ligne.get();
    }
    return nullptr;
}

const TSessionStatus* TFichStatus::LigneSession(std::uint32_t sessionID) const {
    return const_cast<TFichStatus*>(this)->Trouve(sessionID);
}

void TFichStatus::AjouteSession(std::uint32_t sessionID, const std::string& nomSource) {
    // A repeated ID keeps its existing line, so a second insertion event does not reset what is
    // shown.
    if (sessionID == 0 || Trouve(sessionID)) return;
    auto ligne = std::make_unique<TSessionStatus>();
    ligne->SessionID = sessionID;
    ligne->NomSource = nomSource;
    ligne->Etat = nomSource + " : " + "insertion";
    ligne->Frame = std::make_unique<TframeCardStatus>(panel_);
    ligne->Frame->setObjectName(QStringLiteral("Frame%1").arg(sessionID));
    AfficheLigne(*ligne);
    lignes_.push_back(std::move(ligne));
    timer_->start();
}

void TFichStatus::MajSession(std::uint32_t sessionID, TZem_SourceEventType evType, int valeur,
                             const std::string& texte) {
    TSessionStatus* ligne = Trouve(sessionID);
    if (!ligne) return;
    // "*" stands for "no new text": the last real text is kept, and the states that need one reuse
    // it.
    if (texte != "*") ligne->DernierTexte = texte;
    const std::string& utilise = ligne->DernierTexte;
    QProgressBar* barre = ligne->Frame->ProgressBar1;
    switch (evType) {
    case dsetConnecting:
        ligne->Etat = "Connexion en cours (" + ligne->NomSource + ")";
        break;
    case dsetConnected:
        ligne->Etat = "Connecte (" + ligne->NomSource + ")";
        break;
    case dsetIdentified:
        ligne->Etat = utilise;
        break;
    case dsetDisconnecting:
        barre->hide();
        [[fallthrough]];
    case dsetVehicIdentified:
    case dsetPeriodAvailable:
    case dsetHashFile:
    case dsetReadFile:
    case dsetSignFile:
    case dsetDataAvailable:
        // Skipping "*" here leaves the displayed state alone, with its spinner where it was.
        if (texte != "*") ligne->Etat = utilise;
        break;
    case dsetDisconnected:
        ligne->Etat = std::string(" ") + "terminé";
        ligne->Termine = true;
        ligne->HeureFin = std::chrono::steady_clock::now();
        // Giving up the ID makes later events for this session fall through Trouve and lets the
        // same ID open a fresh line. HeureFin is already reached, so the next tick removes this
        // one.
        ligne->SessionID = 0;
        ligne->Frame->setObjectName(ligne->Frame->objectName() + "DELETED");
        break;
    case dsetCustom:
        ligne->Etat = utilise;
        // A negative value opens the bar and gives its maximum, later ones give the progress: -50
        // sets the range 0 to 50, 20 then shows 20 of 50, and 60 is held at 50, because
        // QProgressBar ignores values outside its range.
        if (valeur < 0) {
            barre->setRange(0, -valeur);
            barre->setValue(0);
            barre->show();
        } else {
            barre->setValue(std::min(valeur, barre->maximum()));
        }
        break;
    case dsetError:
        break;
    }
    AfficheLigne(*ligne);
}

// Shared body of the four text setters: champ selects the record's field to replace, and an
// unknown or finished session is ignored.
void TFichStatus::Modifie(std::uint32_t sessionID, std::string TSessionStatus::*champ, const std::string& texte) {
    if (TSessionStatus* ligne = Trouve(sessionID)) {
        ligne->*champ = texte;
        AfficheLigne(*ligne);
    }
}

void TFichStatus::SetNom(std::uint32_t sessionID, const std::string& texte) { Modifie(sessionID, &TSessionStatus::Nom, texte); }

void TFichStatus::SetTypeLibelle(std::uint32_t sessionID, const std::string& texte) {
    Modifie(sessionID, &TSessionStatus::TypeLibelle, texte);
}

void TFichStatus::SetDetenteur(std::uint32_t sessionID, const std::string& texte) {
    Modifie(sessionID, &TSessionStatus::Detenteur, texte);
}

void TFichStatus::SetPeriode(std::uint32_t sessionID, const std::string& texte) {
    Modifie(sessionID, &TSessionStatus::Periode, texte);
}

void TFichStatus::AfficheLigne(TSessionStatus& ligne) {
    TframeCardStatus& frame = *ligne.Frame;
    frame.labelTypeCarte->setText(ToQString(ligne.TypeLibelle + " " + ligne.Nom));
    frame.labelCardHolder->setText(ToQString(ligne.Detenteur));
    frame.labelPeriode->setText(ToQString(ligne.Periode));
    frame.labelEtat->setText(ToQString(ligne.Etat));
}

// The tens digit of code places the window horizontally (1 centre, 2 right, otherwise left), the
// units digit vertically (1 centre, 2 bottom, otherwise top); 12 is bottom centre. The code is
// kept so that Dispose can apply it again when the height changes.
void TFichStatus::SetPosition(int code) {
    position_ = code;
    const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!ecran) return;
    const QRect zone = ecran->availableGeometry();
    int x = zone.left() + 20;
    if (code / 10 % 10 == 1) x = zone.left() + (zone.width() - width()) / 2;
    // QRect::right() is the last pixel inside, hence the + 1: on an area from 0 to 1919, a
    // 322-pixel window lands at x = 1920 - 322 - 20 = 1578.
    if (code / 10 % 10 == 2) x = zone.right() + 1 - width() - 20;
    int y = zone.top() + 20;
    if (code % 10 == 1) y = zone.top() + (zone.height() - height()) / 2;
    if (code % 10 == 2) y = zone.bottom() + 1 - height() - 40;
    move(x, y);
}

void TFichStatus::Tick() {
    if (lignes_.empty()) {
        timer_->stop();
        hide();
        return;
    }
    const auto maintenant = std::chrono::steady_clock::now();
    // Going backwards, an erase shifts only lines already visited, so none is skipped.
    for (std::size_t i = lignes_.size(); i-- > 0;) {
        TSessionStatus& ligne = *lignes_[i];
        if (ligne.Termine && ligne.HeureFin <= maintenant) {
            lignes_.erase(lignes_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!ligne.Termine) {
            ligne.Etat = Tourne(ligne.Etat);
            AfficheLigne(ligne);
        }
    }
    Dispose();
}

void TFichStatus::Dispose() {
    if (lignes_.empty()) {
        hide();
        return;
    }
    int y = kPremierEcart;
    for (const auto& ligne : lignes_) {
        ligne->Frame->move(1, y);
        ligne->Frame->show();
        y += ligne->Frame->height() + kEcart;
    }
    // The gap added after the last frame is taken off and a bottom margin added. Two 78-pixel
    // lines bring y from 1 to 82 to 163, so the panel is 161 high and the window 181.
    const int hauteurPanel = y - kEcart + kPremierEcart;
    panel_->resize(panel_->width(), hauteurPanel);
    const int hauteur = kHauteurTitre + hauteurPanel;
    const bool changee = hauteur != height();
    resize(width(), hauteur);
    show();
    // Runs after the resize because SetPosition uses the new height; a window placed at the bottom
    // or centre would otherwise drift as lines come and go.
    if (changee) SetPosition(position_);
}

}  // namespace karvelon::acquisition
