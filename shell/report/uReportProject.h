#pragma once
// A report project: its layout (read at first use), the parameters, element visibility and
// pictures set by the program, the report to run, the orientation and the connections bound by
// name. Parameters, visibility and pictures stay from one run to the next.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <QtGui/QImage>

#include "shell/core/uParametresRapports.h"
#include "shell/report/uReportLayout.h"

namespace karvelon {

class IReportConnection;

class TReportProject {
public:
    // The layout of a code is the resource ":/Editions/" + code + ".xml" unless a file is given.
    explicit TReportProject(std::string code, std::string fichierLayout = {});

    const std::string& Code() const { return code_; }
    std::string Nom() const { return "RvProject_" + code_; }
    const std::string& FichierLayout() const { return fichier_; }
    // The layout, read at the first call; EReportError naming the file when it can't be read.
    const TProjetLayout& Layout();

    // An empty text clears the parameter: its items print nothing.
    void SetParam(const std::string& nom, const std::string& valeur);
    std::string Param(const std::string& nom) const;
    // An unknown page or element is ignored.
    void SetVisible(const std::string& page, const std::string& element, bool visible);
    bool Visible(const std::string& page, const std::string& element) const;
    void SetBitmap(const std::string& page, const std::string& element, const QImage& image);
    // The picture set, else the layout's own (null when it has none).
    QImage Bitmap(const std::string& page, const TItemLayout& item) const;
    bool HasElement(const std::string& page, const std::string& element);

    void SelectionneRapport(const std::string& nom) { rapport_ = nom; }
    const std::string& RapportChoisi() const { return rapport_; }
    // 0 the layout's, 1 landscape, 2 portrait.
    void SetOrientation(int orientation) { orientation_ = orientation; }
    int Orientation() const { return orientation_; }

    // Binds a connection for the runs (not owned); nullptr unbinds it.
    void Connecte(const std::string& nom, IReportConnection* connexion);
    IReportConnection* Connexion(const std::string& nom) const;

private:
    using TCle = std::pair<std::string, std::string>;

    std::string code_;
    std::string fichier_;
    std::unique_ptr<TProjetLayout> layout_;
    std::map<std::string, std::string> parametres_;
    std::map<TCle, bool> visibles_;
    std::map<TCle, QImage> images_;
    std::map<std::string, IReportConnection*> connexions_;
    std::string rapport_ = "Report1";
    int orientation_ = 0;
};

// Sets the parameters, then the visibility of the elements of "Report1.Page1", in their order.
void AppliqueParametres(TReportProject& projet, const TParametresRapport& parametres);

}  // namespace karvelon
