#pragma once
// The reader-selection dialog: TReaderDialog holds the options and the answer, TSelectReaderForm
// is its form.
#include <QDialog>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "acquisition/pcsc/PCSCClasses.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTimer;
class QTreeWidget;

namespace karvelon::acquisition {

enum TReaderDialogOption { rdATRFIlterChange, rdSizeChange, rdNoneReader };
using TReaderDialogOptions = std::set<TReaderDialogOption>;

// A reader as the dialog lists it.
struct TLecteurListe {
    std::string Nom;
    std::string Atr;  // hexadecimal, empty without a card
};
// The manager's readers with their cards' answers-to-reset, those matching the filter only
// when it holds bytes.
std::vector<TLecteurListe> LecteursListes(TResourceManager& manager, const TAtr& filtre);
// The ATR filter page's count: the bytes of a well-formed text, else "xxx".
std::string CompteOctets(const std::string& hex);

class TSelectReaderForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRafraichissementMs = 1000;
    static constexpr const char* kAucun = "(none)";

    TSelectReaderForm(TResourceManager& manager, TReaderDialogOptions options,
                      QWidget* parent = nullptr);

    // Lists the readers again (the timer's step); the chosen one stays chosen.
    void Rafraichit();
    void Choisit(const std::string& nom);
    // The chosen reader, "(none)" for none, empty before a choice.
    std::string Choix() const;
    std::string AtrChoisi() const;
    std::vector<std::string> GroupesCoches() const;
    void BasculeTaille();
    // Applies the texts of the ATR filter page; false when the mask's length differs.
    bool AppliqueFiltre();
    void CopieAtr();

    TAtr Filtre;
    QTabWidget* Pages;
    QTreeWidget* Lecteurs;
    QListWidget* Groupes;
    QPushButton* BoutonTaille;
    QPushButton* BoutonOk;
    QLineEdit* EditAtr;
    QLineEdit* EditMasque;
    QLabel* CompteAtr;
    QLabel* CompteMasque;

private:
    QWidget* PageLecteurs();
    QWidget* PageFiltre();
    void MontreCompte(QLineEdit* edit, QLabel* compte);

    TResourceManager& manager_;
    TReaderDialogOptions options_;
    QTimer* minuterie_;
};

class TReaderDialog {
public:
    explicit TReaderDialog(TResourceManager& manager) : manager_(manager) {}

    // Shows the form modally; true when the user confirmed. Then ReaderName (empty for
    // "(none)"), ReaderATR and the checked groups hold the answer.
    bool Execute();
    // The first reader of a freshly updated manager.
    void SelectFirstReader();

    TReaderDialogOptions Options{rdATRFIlterChange, rdSizeChange};
    TAtr ATRFilter;
    std::string Title = "Select reader";
    std::string Text = "Select reader from following:";
    std::string ReaderName;
    std::string ReaderATR;
    std::vector<std::string> Groups;
    // Runs the form modally (tests drive it instead); its result.
    std::function<int(TSelectReaderForm&)> Montre;

private:
    TResourceManager& manager_;
};

}  // namespace karvelon::acquisition
