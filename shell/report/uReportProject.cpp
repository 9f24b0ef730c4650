/*
 * Keeps the settings of a report in maps by name and reads the layout when something first asks
 * for it. Visibility and pictures are checked against the layout before they are kept, so setting
 * one may read the file and throw; parameters and connections are kept unchecked. A missing entry
 * stands for the default: empty text, visible, the layout's own picture, no connection.
 */
#include "shell/report/uReportProject.h"

#include <QtCore/QFile>

namespace karvelon {

// code_ is declared before fichier_ and so is initialised first; the path relies on that order.
// The code "X" gives ":/Editions/X.xml".
TReportProject::TReportProject(std::string code, std::string fichierLayout)
    : code_(std::move(code)), fichier_(fichierLayout.empty() ? ":/Editions/" + code_ + ".xml" : std::move(fichierLayout)) {}

const TProjetLayout& TReportProject::Layout() {
    if (!layout_) {
        QFile file(QString::fromStdString(fichier_));
        if (!file.open(QIODevice::ReadOnly))
            throw EReportError(MessageLayout(fichier_, 0, "mise en page introuvable", code_));
        const QByteArray xml = file.readAll();
        // Assigned only once the reading has succeeded: after an error layout_ is still empty and
        // the next call tries again.
        layout_ = std::make_unique<TProjetLayout>(LitLayout(std::string_view(xml.constData(), xml.size()), fichier_));
    }
    return *layout_;
}

void TReportProject::SetParam(const std::string& nom, const std::string& valeur) {
    if (valeur.empty())
        parametres_.erase(nom);
    else
        parametres_[nom] = valeur;
}

std::string TReportProject::Param(const std::string& nom) const {
    const auto it = parametres_.find(nom);
    return it == parametres_.end() ? std::string() : it->second;
}

bool TReportProject::HasElement(const std::string& page, const std::string& element) {
    return Layout().Element(page, element) != nullptr;
}

void TReportProject::SetVisible(const std::string& page, const std::string& element, bool visible) {
    if (HasElement(page, element))
        visibles_[{page, element}] = visible;
}

bool TReportProject::Visible(const std::string& page, const std::string& element) const {
    const auto it = visibles_.find({page, element});
    return it == visibles_.end() || it->second;
}

void TReportProject::SetBitmap(const std::string& page, const std::string& element, const QImage& image) {
    if (HasElement(page, element))
        images_[{page, element}] = image;
}

QImage TReportProject::Bitmap(const std::string& page, const TItemLayout& item) const {
    // An unnamed item finds nothing here, since SetBitmap refuses an empty element name, and so
    // shows its layout picture.
    const auto it = images_.find({page, item.Nom});
    if (it != images_.end())
        return it->second;
    return item.Texte.empty() ? QImage() : QImage(QString::fromStdString(item.Texte));
}

void TReportProject::Connecte(const std::string& nom, IReportConnection* connexion) {
    if (connexion == nullptr)
        connexions_.erase(nom);
    else
        connexions_[nom] = connexion;
}

IReportConnection* TReportProject::Connexion(const std::string& nom) const {
    const auto it = connexions_.find(nom);
    return it == connexions_.end() ? nullptr : it->second;
}

void AppliqueParametres(TReportProject& projet, const TParametresRapport& parametres) {
    for (const auto& [nom, valeur] : parametres.Valeurs)
        projet.SetParam(nom, valeur);
    // The visibilities name the element alone, hence the fixed page.
    for (const auto& [element, visible] : parametres.Visibilites)
        projet.SetVisible("Report1.Page1", element, visible);
}

}  // namespace karvelon
