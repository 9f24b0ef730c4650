#pragma once
// What a card or vehicle-unit reading says about itself: above, the identification (card type,
// number, holder and validity, or registration, odometers and calibration, with the signature
// summary); below, the characteristics (card chip and last control, or vehicle unit and motion
// sensor, with the signature grid). Everything is read-only.
#include <map>
#include <string>

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyledItemDelegate>

#include "display/panels/VisualContainers.h"
#include "tacho/model/zemActivites.h"

class QFrame;
class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QSplitter;
class QTableWidget;

namespace karvelon {

class IZemLocalizer;
class TzemLecture;
class TsourceSpecificInfoCarte1B;
class TsourceSpecificInfoTachy;
class TEventVuCalibration;

enum TAffichageIdentCaract1B : std::uint8_t { aicIdent = 0, aicCaract = 1, aicAll = 2 };

// A read-only date, time or number box: its designed mask applies only as the workstation's date
// and time formats allow (EditMask is the mask in force, "" for none).
class TzemMaskEditDateTime : public QLineEdit {
    Q_OBJECT
public:
    explicit TzemMaskEditDateTime(QWidget* parent = nullptr);
    const std::string& DesignedMask() const { return designed_; }
    // Stores the designed mask, applies the rules to it and empties the text.
    void SetDesignedMask(const std::string& mask);
    const std::string& EditMask() const { return mask_; }

private:
    std::string designed_;
    std::string mask_;
};

// The shades of the signature grid: grey rows, bold red (error) or green state column.
class TSignatureDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

class TzemIdentCaract1B : public TCustomVisualContainer {
    Q_OBJECT
public:
    explicit TzemIdentCaract1B(QWidget* parent = nullptr);

    bool BtnChronoSvcVisible = false;
    TTypeProprietaire TypeProprietaire() const { return typeProprietaire_; }
    void SetTypeProprietaire(TTypeProprietaire kind);
    TAffichageIdentCaract1B AffichageIdentCaract1B() const { return affichage_; }
    void SetAffichageIdentCaract1B(TAffichageIdentCaract1B affichage);
    // Not owned; a reading refreshes, nullptr keeps the fields.
    void SetLecture(const TzemLecture* lecture);
    void SetZemLocalizer(const IZemLocalizer* localizer) { localizer_ = localizer; }

    void RefreshAffichage();

    // The text of a box by its name; "" for an unknown name.
    QString Field(const std::string& name) const;
    TzemMaskEditDateTime* Edit(const std::string& name) const;
    QFrame& Panel1BCard1() const { return *card1_; }
    QFrame& Panel1BCard2() const { return *card2_; }
    QFrame& Panel1BVehicle1() const { return *vehicle1_; }
    QFrame& Panel1BVehicle2() const { return *vehicle2_; }
    QWidget& Panel1() const { return *panel1_; }
    QWidget& Panel2() const { return *panel2_; }
    QListWidget& OdometerList() const { return *odometres_; }
    QLabel& OdometerCheck() const { return *checkOdometres_; }
    QLabel& CardSignatureSummary() const { return *resumeCarte_; }
    QLabel& VehicleSignatureSummary() const { return *resumeVehicule_; }
    QTableWidget& CardSignatureGrid() const { return *grilleCarte_; }
    QTableWidget& VehicleSignatureGrid() const { return *grilleVehicule_; }
    QPushButton& btnContenuArchiveDriver() const { return *archiveCarte_; }
    QPushButton& btnContenuArchiveVehicle() const { return *archiveVehicule_; }
    QPushButton& btnChronoServices() const { return *chronoSvc_; }
    QLabel& EtatIndetermine() const { return *etatIndetermine_; }

    // Captions of the hidden labels used in the boxes.
    static QString LabelSSansObjet() { return QStringLiteral("Non défini"); }
    static QString LabelSEnCours() { return QStringLiteral("en cours ..."); }

signals:
    // Message 1699: show the raw data of the reading.
    void RawDataRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QFrame* MakePanel(QWidget& half);
    void AddRow(QFrame& panel, const char* label, std::initializer_list<const char*> names,
                const std::string& mask = {});
    QTableWidget* MakeSignatureGrid(QFrame& panel);
    void Set(const std::string& name, const std::string& text);
    void ApplyLayout();
    void RefreshCarteIdent(const TsourceSpecificInfoCarte1B& card);
    void RefreshCarteCaract(const TsourceSpecificInfoCarte1B& card);
    void RefreshVehiculeIdent(const TsourceSpecificInfoTachy& vu, const TEventVuCalibration* calibration);
    void RefreshVehiculeCaract(const TsourceSpecificInfoTachy& vu, const TEventVuCalibration* calibration);
    void RefreshSignatures();
    void FillSignatureGrid(QTableWidget& grid, QLabel& summary);
    std::string Date(double date) const;

    const TzemLecture* lecture_ = nullptr;
    const IZemLocalizer* localizer_ = nullptr;
    TTypeProprietaire typeProprietaire_ = tpInconnu;
    TAffichageIdentCaract1B affichage_ = aicAll;
    std::map<std::string, TzemMaskEditDateTime*> edits_;  // Qt children
    std::map<std::string, QLabel*> labels_;                // captions, by the first box's name
    QSplitter* splitter_;
    QWidget* panel1_;
    QWidget* panel2_;
    QFrame* card1_;
    QFrame* vehicle1_;
    QFrame* card2_;
    QFrame* vehicle2_;
    QListWidget* odometres_ = nullptr;
    QLabel* checkOdometres_ = nullptr;
    QLabel* resumeCarte_ = nullptr;
    QLabel* resumeVehicule_ = nullptr;
    QTableWidget* grilleCarte_ = nullptr;
    QTableWidget* grilleVehicule_ = nullptr;
    QPushButton* archiveCarte_ = nullptr;
    QPushButton* archiveVehicule_ = nullptr;
    QPushButton* chronoSvc_ = nullptr;
    QLabel* etatIndetermine_ = nullptr;
};

}  // namespace karvelon
