#pragma once
// Printing of a window: the print dialog, then the window with all its children drawn into 90 %
// of the page, centred, in landscape when it is wider than high, with its title above.
#include <string>

class QPrinter;
class QWidget;

namespace karvelon {

// The printed rectangle of a page: 90 % of each side (truncated), centred.
struct TRectangleImpression {
    int Gauche = 0;
    int Haut = 0;
    int Largeur = 0;
    int Hauteur = 0;
    bool operator==(const TRectangleImpression&) const = default;
};
TRectangleImpression RectangleImpression(int largeurPage, int hauteurPage);

// The print dialog: false when the user cancels. The application's is the system's dialog; tests
// install their own (not owned; nullptr restores the system's).
class IDialogueImpression {
public:
    virtual ~IDialogueImpression();
    virtual bool Execute(QPrinter& printer) = 0;
};
void SetDialogueImpression(IDialogueImpression* dialogue);
// The installed dialog, else the system's (one print dialog for the whole program).
IDialogueImpression& GetDialogueImpression();
// The caption of the system's print dialog (empty: Qt's own).
void SetTitreDialogueImpression(const std::string& titre);

// Prints the window; an empty title prints no header line. False when the dialog was cancelled,
// the printer is already printing or the job failed.
bool ImprimeFenetre(QWidget& fenetre, const std::string& titre);

}  // namespace karvelon
