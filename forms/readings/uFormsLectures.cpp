#include "forms/readings/uFormsLectures.h"

#include "forms/readings/uFormAffichageCTRLEntreprise.h"
#include "forms/readings/uFormLectureCarteDC.h"
#include "forms/readings/uFormLectureVU.h"
#include "shell/forms/uDialoguesLecture.h"
#include "shell/forms/uRegistreFormes.h"

namespace karvelon {

namespace {

template <class Forme>
void Enregistre(const char* classe) {
    EnregistreForme(classe, [](QWidget* owner) -> TFormAncetre* { return new Forme(owner); });
}

}  // namespace

void EnregistreFormesLectures() {
    Enregistre<TFormAffichageCTRLEntreprise>(kFormAffichageCTRLEntreprise);
    Enregistre<TFormLectureCarteDC>(kFormLectureCarteDC);
    Enregistre<TFormLectureVU>(kFormLectureVU);
}

}  // namespace karvelon
