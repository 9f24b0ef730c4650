/*
 * Builds one page with two speed charts, one by time and one by distance, and keeps their layers
 * in step with the controls above them. The constructor creates the widgets first, then hangs a
 * scale and a speed layer on each container and gives all the layers the same query. Control
 * signals lead to handlers that write the same settings to both speed layers and then ask the
 * containers to repaint. A zoom acts on one chart, through its container. Index 0 is the time
 * chart and index 1 the distance chart.
 */
#include "forms/vehicle/uOngletVitesses.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>

#include "display/charts/zemCalques.h"
#include "display/charts/zemCalquesEchelle.h"
#include "display/charts/zemCalquesEventVitesse.h"
#include "display/charts/zemConteneurs.h"
#include "display/controls/zemQtSupport.h"
#include "forms/vehicle/core/uGraphiquesVehicule.h"
#include "forms/vehicle/uEvenementsVehicule.h"

namespace karvelon {

namespace {

constexpr int kVitesseMax = 140;
// Reference line the speed layers hold until SetRepere first writes the spin box's value to them.
constexpr int kRepereCourbes = 130;
constexpr int kRepereInitial = 90;

}  // namespace

TOngletVitesses::TOngletVitesses(QWidget& page, TEvenementsVehicule& sources)
    : sources_(sources),
      echelleTemps_(std::make_unique<TzemCalqueEchelleTemps>()),
      echelleDistance_(std::make_unique<TzemCalqueEchelleDistance>()),
      vitesses_{std::make_unique<TzemCalqueEventVitesse>(), std::make_unique<TzemCalqueEventVitesse>()} {
    auto* layout = MakeChild<QVBoxLayout>(&page);
    auto* outils = AddChildLayout<QHBoxLayout>(*layout);
    outils->addWidget(MakeChild<QLabel>(QStringLiteral("Plage de vitesse a afficher"), &page));
    // The tuples hold the members' addresses, so assigning through edit fills min_ and max_
    // themselves.
    for (auto [edit, nom, texte] : {std::tuple{&min_, "MaskEditSpeedMin", "  0"}, std::tuple{&max_, "MaskEditSpeedMax", "110"}}) {
        *edit = MakeChild<QLineEdit>(&page);
        (*edit)->setObjectName(QString::fromUtf8(nom));
        (*edit)->setInputMask(QStringLiteral("999;_"));
        (*edit)->setText(QString::fromUtf8(texte));
        (*edit)->setFixedWidth(40);
        outils->addWidget(*edit);
        // Connected after setText, so the first field's initial text can't call PlageChange while
        // max_ is still null.
        QObject::connect(*edit, &QLineEdit::textChanged, &page, [this] { PlageChange(); });
    }
    static const char* const glyphes[3] = {"MAXSPEED", "MINSPEED", "MOYSPEED"};
    static const char* const noms[3] = {"SpeedButtonMax", "SpeedButtonMin", "SpeedButtonMoy"};
    for (std::size_t i = 0; i < courbes_.size(); ++i) {
        courbes_[i] = MakeChild<QToolButton>(&page);
        courbes_[i]->setObjectName(QString::fromUtf8(noms[i]));
        courbes_[i]->setCheckable(true);
        // Checked before the connection below: CourbesChange reads all three buttons, and the
        // later ones are still null during this loop.
        courbes_[i]->setChecked(true);
        courbes_[i]->setIcon(QPixmap::fromImage(ChartImage(glyphes[i])));
        outils->addWidget(courbes_[i]);
        QObject::connect(courbes_[i], &QToolButton::toggled, &page, [this] { CourbesChange(); });
    }
    outils->addWidget(MakeChild<QLabel>(QStringLiteral("Repere :"), &page));
    repere_ = MakeChild<QSpinBox>(&page);
    repere_->setObjectName("SpinEditRepereVitesse");
    repere_->setRange(0, 150);
    repere_->setValue(kRepereInitial);
    outils->addWidget(repere_);
    outils->addStretch(1);
    QObject::connect(repere_, &QSpinBox::valueChanged, &page, [this](int valeur) { SetRepere(valeur); });
    // valueChanged stays silent when the number is the current one; editingFinished then applies
    // it to the layers again.
    QObject::connect(repere_, &QSpinBox::editingFinished, &page, [this] { SetRepere(repere_->value()); });

    // Equal heights, the distance chart taking what remains.
    layout->addWidget(&CreeGraphique(page, 0, "Vitesse en fonction du temps"), 1);
    layout->addWidget(&CreeGraphique(page, 1, "Vitesse en fonction de la distance"), 1);
    sources_.PlageVitesseTemps.SetEchelleStandard(false);
    // CreeGraphique must have run for both charts by here, since it fills conteneurs_.
    echelleTemps_->SetParent(conteneurs_[0]);
    echelleDistance_->SetParent(conteneurs_[1]);
    echelleDistance_->precision = epdAuto;
    for (std::size_t i = 0; i < vitesses_.size(); ++i) {
        TzemCalqueEventVitesse& calque = *vitesses_[i];
        calque.SetParent(conteneurs_[i]);
        calque.SetzemEventQuery(&sources_.Query);
        calque.mode = i == 0 ? calqueEventVitesseModeTemps : calqueEventVitesseModeDistance;
        calque.speedmin = 0;
        calque.speedmax = kVitesseMax;
        calque.ligneRepere = kRepereCourbes;
        calque.AvecReticule = true;
        calque.ShowActiviteIncertaine = false;
    }
    echelleTemps_->SetzemEventQuery(&sources_.Query);
    echelleDistance_->SetzemEventQuery(&sources_.Query);
}

// Reaches the containers through raw pointers, so it must run while the page's widgets still
// exist. The layers are freed after this body by their unique_ptr.
TOngletVitesses::~TOngletVitesses() {
    // The layers and the containers leave the query and the windows before these go.
    echelleTemps_->SetParent(nullptr);
    echelleDistance_->SetParent(nullptr);
    for (auto& calque : vitesses_)
        calque->SetParent(nullptr);
    for (TzemConteneur* conteneur : conteneurs_)
        conteneur->SetzemPlage(nullptr);
}

// Makes one chart's frame, with the title and zoom buttons above the container. It stores the
// buttons and the container in zooms_ and conteneurs_; the caller places the returned frame in a
// layout.
QWidget& TOngletVitesses::CreeGraphique(QWidget& parent, int graphique, const char* titre) {
    auto* cadre = MakeChild<QWidget>(&parent);
    auto* layout = MakeChild<QVBoxLayout>(cadre);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* entete = AddChildLayout<QHBoxLayout>(*layout);
    entete->addWidget(MakeChild<QLabel>(QString::fromUtf8(titre), cadre));
    entete->addStretch(1);
    static const char* const noms[4] = {"BitBtnZoomPlusVT", "BitBtnZoomMoinsVT", "BitBtnZoomPlusVD", "BitBtnZoomMoinsVD"};
    for (const bool plus : {true, false}) {
        // Two slots a chart, zoom in first: zooming out on chart 1 gives 1 * 2 + 1 = 3,
        // BitBtnZoomMoinsVD.
        const std::size_t index = static_cast<std::size_t>(graphique * 2 + (plus ? 0 : 1));
        zooms_[index] = MakeChild<QPushButton>(plus ? QStringLiteral("+") : QString::fromUtf8("−"), cadre);
        zooms_[index]->setObjectName(QString::fromUtf8(noms[index]));
        zooms_[index]->setFixedWidth(24);
        entete->addWidget(zooms_[index]);
        QObject::connect(zooms_[index], &QPushButton::clicked, cadre, [this, graphique, plus] { Zoom(graphique, plus); });
    }
    TzemConteneur*& conteneur = conteneurs_[static_cast<std::size_t>(graphique)];
    conteneur = MakeChild<TzemConteneur>(cadre);
    conteneur->setObjectName(graphique == 0 ? "zemConteneurVitesseTemps" : "zemConteneurVitesseDistance");
    conteneur->SetzemPlage(graphique == 0 ? &sources_.PlageVitesseTemps : &sources_.PlageVitesseDistance);
    layout->addWidget(conteneur, 1);
    // The buttons start in the state for an amplitude of 1; Zoom works it out again from the
    // container.
    const TBoutonsZoom etat = BoutonsZoomVitesse(1);
    zooms_[static_cast<std::size_t>(graphique * 2)]->setEnabled(etat.Plus);
    zooms_[static_cast<std::size_t>(graphique * 2 + 1)]->setEnabled(etat.Moins);
    return *cadre;
}

void TOngletVitesses::Rafraichit() {
    SetRepere(repere_->value());
    for (auto& calque : vitesses_)
        calque->RefreshCalque();
    // Read after the layers' refresh above, so that the scale gets the newly computed range.
    echelleDistance_->distanceTotale = vitesses_[1]->DistanceMax;
    for (TzemConteneur* conteneur : conteneurs_)
        conteneur->update();
}

void TOngletVitesses::Redessine() {
    for (auto& calque : vitesses_)
        calque->RefreshCalque();
    for (TzemConteneur* conteneur : conteneurs_)
        conteneur->update();
}

int TOngletVitesses::Repere() const { return repere_->value(); }

// A differing value goes through the spin box, whose valueChanged signal calls back here with the
// value it kept; that second call finds them equal and updates the layers. From 90, SetRepere(200)
// is clamped to 150 and comes back as SetRepere(150). The early return avoids doing the work
// twice.
void TOngletVitesses::SetRepere(int vitesse) {
    if (repere_->value() != vitesse) {
        repere_->setValue(vitesse);
        return;
    }
    for (auto& calque : vitesses_)
        calque->ligneRepere = vitesse;
    for (TzemConteneur* conteneur : conteneurs_)
        conteneur->update();
}

void TOngletVitesses::PlageChange() {
    const std::optional<TPlageVitesse> plage = PlageVitesseSaisie(min_->text().toStdString(), max_->text().toStdString());
    // When no range comes out of the two texts, the layers keep the last one applied.
    if (!plage)
        return;
    for (auto& calque : vitesses_) {
        calque->speedmin = plage->Min;
        calque->speedmax = plage->Max;
    }
    Redessine();
}

void TOngletVitesses::CourbesChange() {
    for (auto& calque : vitesses_) {
        calque->showVMax = courbes_[0]->isChecked();
        calque->showVMin = courbes_[1]->isChecked();
        calque->showVAvg = courbes_[2]->isChecked();
    }
    Redessine();
}

void TOngletVitesses::Zoom(int graphique, bool plus) {
    TzemConteneur& conteneur = Conteneur(graphique);
    plus ? ConteneurZoomPlus(conteneur) : ConteneurZoomMoins(conteneur);
    // The amplitude is read after the zoom, so the buttons reflect the new state.
    const TBoutonsZoom etat = BoutonsZoomVitesse(conteneur.GetAmplitude());
    zooms_[static_cast<std::size_t>(graphique * 2)]->setEnabled(etat.Plus);
    zooms_[static_cast<std::size_t>(graphique * 2 + 1)]->setEnabled(etat.Moins);
}

}  // namespace karvelon
