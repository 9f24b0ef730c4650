/*
 * Ties three reading forms to their registry keys; EnregistreFormesLectures has to run before one
 * of them is asked for by its key.
 */
#include "forms/readings/uFormsLectures.h"

#include "forms/readings/uFormAffichageCTRLEntreprise.h"
#include "forms/readings/uFormLectureCarteDC.h"
#include "forms/readings/uFormLectureVU.h"
#include "shell/forms/uDialoguesLecture.h"
#include "shell/forms/uRegistreFormes.h"

namespace karvelon {

void EnregistreFormesLectures() {
    EnregistreForme<TFormAffichageCTRLEntreprise>(kFormAffichageCTRLEntreprise);
    EnregistreForme<TFormLectureCarteDC>(kFormLectureCarteDC);
    EnregistreForme<TFormLectureVU>(kFormLectureVU);
}

}  // namespace karvelon
