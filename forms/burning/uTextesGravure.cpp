/*
 * Supplies the burning dialog's texts from two sources behind one interface. The catalogue class
 * keeps no copy of a label: each method asks the catalogue again, so a change of language shows at
 * the next call. The lack-of-space message is the one text that takes values, and both classes
 * build it with RemplitTexte.
 */
#include "forms/burning/uTextesGravure.h"

#include "shell/texts/uFormLocalisationConst.h"
#include "shell/texts/uFormatTexte.h"

namespace karvelon {

namespace {

// The line break between the two sizes (a carriage return where the texts come from).
constexpr const char* kSautDeLigne = "\n";

}  // namespace

// The interface's only member with a body; its other methods are left to the two text classes.
ITextesGravure::~ITextesGravure() = default;

std::string TTextesGravureCatalogue::ErreurInitialisation() const { return textes_.GetSErreurInitialisationASPI(); }
std::string TTextesGravureCatalogue::EffacerToutesLesDonnees() const { return textes_.GetSEffacerToutesLesDonnees(); }
std::string TTextesGravureCatalogue::Effacement() const { return textes_.GetSEffacement(); }
std::string TTextesGravureCatalogue::DisqueNonEffacable() const { return textes_.GetSDisqueNonEffacable(); }
std::string TTextesGravureCatalogue::ErreurEffacementDisque() const { return textes_.GetSErreurEffacementDisque(); }
std::string TTextesGravureCatalogue::EffacementSucces() const { return textes_.GetSEffacementSucces(); }
std::string TTextesGravureCatalogue::VeuillezPatienter() const { return textes_.GetSVeuillezPatienter(); }
std::string TTextesGravureCatalogue::ConfirmationGravure() const { return textes_.GetSConfimationGravure(); }
std::string TTextesGravureCatalogue::Gravure() const { return textes_.GetSGravure(); }
std::string TTextesGravureCatalogue::ErreurGravureCD() const { return textes_.GetSErreurGravureCD(); }
std::string TTextesGravureCatalogue::GravureCDOK() const { return textes_.GetSGravureCDOK(); }

// The line break is passed as a value between the two sizes, so the catalogue's label needs three
// places in this order: free space, break, image size.
std::string TTextesGravureCatalogue::EspaceInsuffisant(const std::string& libre, const std::string& image) const {
    return RemplitTexte(textes_.GetSEspaceCDInsuffisant(), {libre, kSautDeLigne, image});
}

std::string TTextesGravureSauvegarde::EspaceInsuffisant(const std::string& libre, const std::string& image) const {
    // Here the break is part of the template, so just two values are passed: libre for the first
    // %s and image for the second.
    return RemplitTexte(std::string("Espace disponible sur le cd : %s MB.") + kSautDeLigne +
                            "Ce support ne suffit pas pour graver les données : %s MB",
                        {libre, image});
}

}  // namespace karvelon
