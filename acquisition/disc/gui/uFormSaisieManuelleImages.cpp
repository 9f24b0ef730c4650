// The entry form's side of the disc images and of the disc table's lines: the hooks the image
// logic answers.
#include "acquisition/disc/gui/uFormSaisieManuelle.h"

namespace karvelon {

void TFormSaisieManuelle::ChargeListeGrille(const std::vector<TPeriodeDisque>&) {}
void TFormSaisieManuelle::LoadActivitesImages() {}
void TFormSaisieManuelle::ConnecteImages(TFormAffichageImageDisque&) {}
void TFormSaisieManuelle::EnvoieActivitesImageGrille() {}
void TFormSaisieManuelle::DecalageHeureEteImages() {}
void TFormSaisieManuelle::SelectionChangeImages() {}

}  // namespace karvelon
