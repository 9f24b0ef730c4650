/*
 * Draws the chart of one infringement into an image without showing a window. The constructor
 * wires an event base and a selection into a query, and the layers into a container with a one-day
 * amplitude. Prepare then binds the driver's readings, the period and the finding, and Image
 * renders the result. CreateBitmapInfraction runs these steps in that order on a temporary form
 * and returns the picture as BMP bytes.
 */
#include "forms/common/uFormCalqueInfraction.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "display/charts/zemCalqueEventEvenement.h"
#include "display/charts/zemCalquesEchelle.h"
#include "display/charts/zemCalquesEventActivite.h"
#include "display/charts/zemCalquesEventInfraction.h"
#include "display/charts/zemConteneurs.h"
#include "display/core/zemPlages.h"
#include "forms/common/uPeriodeInfraction.h"
#include "forms/record/core/uFicheControlable.h"
#include "model/control/BusinessClassesControle.h"
#include "model/link/uLienZemBold.h"
#include "shell/core/uEdition.h"
#include "tacho/model/zemEventBases.h"
#include "tacho/model/zemEventQuerys.h"
#include "tacho/model/zemSelectionActivite2.h"

namespace karvelon {

namespace {

std::function<void(TConducteur&)>& Restauration() {
    // A static inside the function is created on first use, so the routine can be installed during
    // start-up whatever the initialisation order of the source files.
    static std::function<void(TConducteur&)> restaure;
    return restaure;
}

}  // namespace

void SetRestaurationListeInfractions(std::function<void(TConducteur&)> restaure) { Restauration() = std::move(restaure); }

TFormCalqueInfraction::TFormCalqueInfraction(QWidget* parent)
    : QWidget(parent),
      base_(std::make_unique<TzemEventBase>()),
      selection_(std::make_unique<TzemSelectionActiviteEvent>()),
      query_(std::make_unique<TzemEventQuery>()),
      plageInfraction_(std::make_unique<TzemPlage>()),
      echelle_(std::make_unique<TzemCalqueEchelleTemps>()),
      activites_(std::make_unique<TzemCalqueEventActivite>()),
      infraction_(std::make_unique<TzemCalqueEventInfractionSimple>()),
      evenements_(std::make_unique<TzemCalqueEventEvenement>()) {
    setWindowTitle(QStringLiteral(")"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(kLargeur, kHauteur);
    TzemEventQueryOptions options{eqoAvecSaisieDecoupage, eqoAvecSaisieLieuReposHebdo, eqoAvecHorsChamps};
    // The extra option is included in application mode 2 alone; it has to be in the set before
    // SetOptions.
    if (GetModeApplication() == 2)
        options.Include(eqoSpecifCoupureSuisse);
    query_->SetOptions(options);
    query_->SetzemEventBase(base_.get());
    query_->SetFZemSelectionActivite(selection_.get());
    plageInfraction_->SetAmplitude(1);
    plageInfraction_->SetAmplitudeMove(amJour);
    // Qt deletes the container with this widget, hence a raw pointer beside the unique_ptr
    // members.
    conteneur_ = new TzemConteneur(this);  // child
    conteneur_->setObjectName("zemConteneurInfraction");
    conteneur_->setGeometry(0, 0, kLargeur, kHauteur);
    conteneur_->SetAmplitude(1);
    conteneur_->SetzemPlage(plageInfraction_.get());
    // These three layers draw from the query; the time scale below needs only its parent.
    for (TzemCalqueEvent* calque : std::initializer_list<TzemCalqueEvent*>{activites_.get(), infraction_.get(), evenements_.get()}) {
        calque->SetParent(conteneur_);
        calque->SetzemEventQuery(query_.get());
    }
    echelle_->SetParent(conteneur_);
    // The events layer is left out of the read-only list.
    for (TzemCalque* calque : std::initializer_list<TzemCalque*>{echelle_.get(), activites_.get(), infraction_.get()})
        calque->SetReadOnly(true);
}

// The unique_ptr members are destroyed before the QWidget base deletes its child container. Left
// attached, the container would still point to layers and a window that are gone.
TFormCalqueInfraction::~TFormCalqueInfraction() {
    // The layers and the container leave the query and the window before these go.
    for (TzemCalque* calque :
         std::initializer_list<TzemCalque*>{echelle_.get(), activites_.get(), infraction_.get(), evenements_.get()})
        calque->SetParent(nullptr);
    conteneur_->SetzemPlage(nullptr);
    query_->SetFZemSelectionActivite(nullptr);
    query_->SetzemEventBase(nullptr);
    base_->SetlectureManager(nullptr);
}

void TFormCalqueInfraction::Prepare(const TInfraction& infraction) {
    // The accessors of the model are not const, hence the casts.
    TConducteur* conducteur = const_cast<TInfraction&>(infraction).GetrConducteur();
    if (conducteur == nullptr)
        return;
    // The readings are filled in before the link is used, since the layers draw from the link's
    // reading manager.
    RemplitLectures(*conducteur);
    auto* lien = dynamic_cast<TLinkZemBold*>(&conducteur->GetLink());
    // Without a link of this type the method stops here, and the period and the finding stay
    // unset.
    if (lien == nullptr)
        return;
    // Pairs exist once the driver's engine list was rebuilt (a driver change does it).
    if (lien->LiensInfractions().Count() == 0 && Restauration())
        Restauration()(*conducteur);
    base_->SetlectureManager(&lien->LectureManager());
    auto& i = const_cast<TInfraction&>(infraction);
    // An infringement starting on 10 March 8:30 with no end gets the window from 10 to 12 March,
    // both at midnight.
    const TPeriodeInfraction periode = PeriodeAffichageInfraction(i.GetDebutLocal(), i.GetFinLocal(), i.GetFin());
    plageInfraction_->SetPeriode(periode.Debut, periode.Fin);
    // The pair is looked up by the infringement's address and the result can be null, a case
    // handled below by hiding the layer.
    const TEventInfraction* event = lien->LiensInfractions().GetObject(&infraction);
    infraction_->zemInfractionSource = &lien->InfractionSource();
    infraction_->Infraction = event;
    // Without its finding the layer would draw every finding of the window.
    infraction_->SetVisible(event != nullptr);
    // Comes last, so that the layers are refreshed with the manager, period and finding all in
    // place.
    conteneur_->RefreshCalques();
}

QImage TFormCalqueInfraction::Image() {
    // The image has the container's exact size. A new QImage holds undefined pixels, so it is
    // filled with white before anything is drawn.
    QImage image(kLargeur, kHauteur, QImage::Format_RGB32);
    image.fill(Qt::white);
    conteneur_->render(&image);
    return image;
}

// Gives nothing when the infringement has no driver or the BMP can't be encoded. Being built on
// widgets, it has to run in the GUI thread.
std::optional<TModelBlob> CreateBitmapInfraction(const TInfraction& infraction) {
    if (const_cast<TInfraction&>(infraction).GetrConducteur() == nullptr)
        return std::nullopt;
    // The form lives for this call only; its destructor detaches the event base from the driver's
    // reading manager.
    TFormCalqueInfraction forme;
    forme.Prepare(infraction);
    const QImage image = forme.Image();
    QByteArray octets;
    QBuffer tampon(&octets);
    // QImage writes only to a device that is open for writing.
    tampon.open(QIODevice::WriteOnly);
    if (!image.save(&tampon, "BMP"))
        return std::nullopt;
    TModelBlob blob;
    // The bytes are copied, so the blob does not depend on the local buffer.
    blob.Bytes.assign(octets.begin(), octets.end());
    return blob;
}

}  // namespace karvelon
