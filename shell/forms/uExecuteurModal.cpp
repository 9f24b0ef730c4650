/*
 * Runs a form as a modal dialog and hands back its result. MontreModal passes the form to the
 * installed runner, or to the program's own when none is installed. That runner turns the form
 * into a dialog window, waits in a local event loop until it is hidden or destroyed, then reads
 * the result.
 */
#include "shell/forms/uExecuteurModal.h"

#include <QtCore/QEvent>
#include <QtCore/QEventLoop>
#include <QtCore/QPointer>

#include <memory>

#include "shell/forms/uRegistreFormes.h"

namespace karvelon {

namespace {

// Ends the loop when the watched form is hidden by the program (a closed form is hidden; a
// minimised window's hiding comes from the window system).
class TFinModale final : public QObject {
public:
    explicit TFinModale(QEventLoop& boucle) : boucle_(boucle) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && !event->spontaneous())
            boucle_.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& boucle_;
};

class TExecuteurProgramme final : public IExecuteurModal {
public:
    TResultatModal Execute(TFormAncetre& forme) override {
        QWidget* owner = forme.parentWidget();
        if (forme.windowTitle().isEmpty() && owner != nullptr)
            forme.setWindowTitle(owner->window()->windowTitle());
        // A form that stays on top keeps it.
        forme.setWindowFlags(Qt::Dialog | (forme.windowFlags() & Qt::WindowStaysOnTopHint));
        // Set before show(), because Qt applies a change of modality only when the window is next
        // shown.
        forme.setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
        QPointer<TFormAncetre> garde(&forme);
        QEventLoop boucle;
        TFinModale fin(boucle);
        forme.installEventFilter(&fin);
        QObject::connect(&forme, &QObject::destroyed, &boucle, &QEventLoop::quit);
        forme.show();
        // A form that closed itself while being shown has already sent its Hide, and a quit()
        // before exec() has no effect, so entering the loop then would wait for nothing.
        if (forme.isVisible())
            boucle.exec();
        // The reference dangles once the form is destroyed, so neither the filter nor the result
        // is touched.
        if (!garde)
            return TFormAncetreDetail::Aucun;
        forme.removeEventFilter(&fin);
        return ResultatModal(forme);
    }
};

IExecuteurModal* gInstalle = nullptr;

}  // namespace

IExecuteurModal::~IExecuteurModal() = default;

IExecuteurModal& GetExecuteurModal() {
    static TExecuteurProgramme programme;
    return gInstalle != nullptr ? *gInstalle : programme;
}

void SetExecuteurModal(IExecuteurModal* executeur) { gInstalle = executeur; }

TResultatModal ResultatModal(const TFormAncetre& forme) {
    const auto* detail = dynamic_cast<const TFormAncetreDetail*>(&forme);
    return detail != nullptr ? detail->Resultat() : TFormAncetreDetail::Aucun;
}

TResultatModal MontreModal(TFormAncetre& forme) { return GetExecuteurModal().Execute(forme); }

TResultatModal MontreModal(const std::string& classe, QWidget* owner) {
    std::unique_ptr<TFormAncetre> forme(CreeForme(classe, owner));
    if (!forme)
        return TFormAncetreDetail::Aucun;
    // Tells whether the form was destroyed during the run; the unique_ptr must then let go of it,
    // or it would be deleted twice.
    const QPointer<TFormAncetre> garde(forme.get());
    const TResultatModal resultat = MontreModal(*forme);
    if (!garde)
        static_cast<void>(forme.release());  // destroyed during the run
    return resultat;
}

}  // namespace karvelon
