/*
 * Turns a manual entry into a stored reading of a driver. CreeLectureSaisieManuelle leads: it sets
 * up the import's shared source and the reading's information, runs the analysis, and after a
 * successful entry creates the stored reading, removes the replaced one and recomputes the driver.
 * The two comments pass through the driver's current reading, first the replaced one and then the
 * new one, so the new reading must be made current before they are copied back.
 */
#include "shell/core/uLectureSaisieManuelle.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "acquisition/disc/gui/uDemandeImageDisque.h"
#include "model/link/uLienZemBold.h"
#include "model/link/uLienZemBoldServices.h"
#include "model/persistence/uDataModulePersistance.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uDatesReglementation.h"
#include "shell/core/uImportControle.h"
#include "tacho/model/zemLecture.h"
#include "tacho/model/zemLectureManager.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/sources/zemCopyLectureProps.h"
#include "tacho/sources/zemSourceSaisieManuelle.h"

namespace karvelon {

namespace {

std::string Majuscules(std::string texte) {
    std::transform(texte.begin(), texte.end(), texte.begin(), [](unsigned char c) { return std::toupper(c); });
    return texte;
}

// Gives nullptr both when the reading has no information and when its information is of another
// kind, so callers test once for the two cases.
TsourceSpecificInfoSaisieManuelle* Infos(const TzemLecture& lecture) {
    return dynamic_cast<TsourceSpecificInfoSaisieManuelle*>(lecture.GetsourceSpecificInfos());
}

// The driver's merged activities without the replaced reading's, gaps filled.
std::unique_ptr<TzemLectureManager> ActivitesSans(TConducteur& conducteur, TLecture& existante) {
    TLinkZemBold& lien = conducteur.GetrLinkZemBold();
    const TzemLecture* remplacee = lien.LiensLectures().GetObject(&existante);
    TzemLectureManager& propre = lien.LectureManager();
    auto autres = std::make_unique<TzemLectureManager>();
    autres->SetTypeProprietaire(tpConducteur);
    for (int i = 0; i < propre.GetSubLectureCount(); ++i) {
        const TzemSubLecture& sous = *propre.GetSubLecture(i);
        // Clones go into the new manager, so the driver's own merged activities stay as they are
        // whatever the entry does with the copy.
        if (sous.Lecture != remplacee) autres->AddSubLectureObject(sous.Clone());
    }
    autres->Rebuild(true);
    return autres;
}

// The driver joins the open control's list only when a control is open; otherwise it exists in the
// model space without a control.
TConducteur& ConducteurInconnu(TDataModulePersistance& module) {
    TConducteur& inconnu = module.Controle().Create<TConducteur>();
    inconnu.SetCreationAutomatique(true);
    inconnu.SetNom("inconnu");
    inconnu.SetPrenom("inconnu");
    TImportControle::InitConducteurControle(&inconnu);
    if (TControle* controle = module.GetControleOuvert()) controle->GetrConducteur().Add(&inconnu);
    return inconnu;
}

}  // namespace

void InitInfosSaisieManuelle(TzemLecture& lecture, TLecture* existante, TConducteur* conducteur,
                             TzemDemandeImageDisque* imageDisque) {
    if (lecture.GetsourceSpecificInfos() == nullptr)
        lecture.SetsourceSpecificInfos(std::make_unique<TsourceSpecificInfoSaisieManuelle>());
    TsourceSpecificInfoSaisieManuelle* infos = Infos(lecture);
    if (infos == nullptr) return;
    // A null existante clears the driver's current reading, and the comments of the information
    // then keep their initial values.
    if (conducteur != nullptr) conducteur->SetrLectureCourante(existante);
    if (existante != nullptr) {
        infos->CommentDriver = existante->GetCommentDriver();
        infos->CommentController = existante->GetCommentController();
    }
    infos->DemandeImageDisque = imageDisque;
}

void CopieInfosSaisieManuelle(const TzemLecture& lecture, TConducteur& conducteur) {
    const TsourceSpecificInfoSaisieManuelle* infos = Infos(lecture);
    TLecture* courante = conducteur.GetrLectureCourante();
    if (infos == nullptr || courante == nullptr) return;
    courante->SetCommentDriver(infos->CommentDriver);
    courante->SetCommentController(infos->CommentController);
}

// The mode is compared as written, in upper case, while the scanner flag is worked out by the
// caller whatever the case: "4s" with scanner true and resume false gives "4S", and "MV" with
// resume true gives "MR".
std::string TypeSourceSaisieManuelle(const std::string& mode, bool scanner, bool resume) {
    if (mode == "DI" || mode == "DI2") return "DI";
    if (scanner) return resume ? "4A" : "4S";
    return resume ? "MR" : "MV";
}

TLecture* CreeLectureSaisieManuelle(TImportControle& import, TConducteur*& conducteur, const std::string& mode,
                                    TLecture* existante, TzemDemandeImageDisque* imageDisque, TDateTime dateSaisie) {
    auto lecture = std::make_unique<TzemLecture>();
    TzemSourceSaisieManuelle& source = import.SourceSaisieManuelle();
    const std::string majuscules = Majuscules(mode);
    source.ModeLumo7 = majuscules == "4S" || majuscules == "4A";
    source.ModeLumo7Str = mode;
    // The source belongs to the import and outlives this call, so it is cleared first; without a
    // driver it would otherwise keep the activities of an earlier entry.
    source.SetactiviteesExistantes(nullptr);
    // Freed on the way out: the source forgets it then.
    std::unique_ptr<TzemLectureManager> autres;
    if (conducteur != nullptr) {
        if (existante != nullptr) autres = ActivitesSans(*conducteur, *existante);
        // When a reading is replaced, the source gets the copy without it; otherwise the old
        // activities would count as existing ones beside those being typed.
        source.SetactiviteesExistantes(autres ? autres.get() : &conducteur->GetrLinkZemBold().LectureManager());
    }
    InitInfosSaisieManuelle(*lecture, existante, conducteur, imageDisque);
    import.Source1bFile().VerificationSignature = true;

    // The unknown driver, the new stored reading and the deletion of the old one all come after
    // this test, so a cancelled entry creates and deletes no model object here.
    if (!import.Analyse().FillLecture(source, *lecture, dateSaisie, 0, false)) return nullptr;
    const TsourceSpecificInfoSaisieManuelle* infos = Infos(*lecture);
    lecture->SetSourceType(TypeSourceSaisieManuelle(mode, source.ModeLumo7, infos != nullptr && infos->IsResume));

    TDataModulePersistance& module = *GetDataModulePersistanceGlobal();
    if (conducteur == nullptr) conducteur = &ConducteurInconnu(module);
    TLecture& bold = module.Controle().Create<TLecture>();
    conducteur->SetrLectureCourante(&bold);
    if (imageDisque != nullptr) {
        const std::string& chemin = imageDisque->Image.CheminMetadata;
        // Keeps what follows the last slash or backslash. Without a separator, npos + 1 wraps to 0
        // and the whole path is kept.
        bold.SetFileName(chemin.substr(chemin.find_last_of("\\/") + 1));
    }
    CopieInfosSaisieManuelle(*lecture, *conducteur);
    CopyLecturePropsToBold(*lecture, bold);
    std::string donnees;
    source.GetDataBase64(donnees);
    bold.SetDataBinary(donnees);

    TLinkZemBold& lien = conducteur->GetrLinkZemBold();
    // The driver's list and the links drop the old reading before it is deleted, so neither keeps
    // a pointer to a destroyed object. The caller's existante must not be used afterwards.
    if (existante != nullptr) {
        conducteur->GetrLecture().Remove(existante);
        lien.LiensLectures().Remove(existante);
        module.Controle().Delete(*existante);
    }
    conducteur->GetrLecture().Add(&bold);
    // Ownership of the analysed reading passes to the links here. Everything that reads *lecture
    // has to come before this line, and the driver is refilled after it so that the new reading is
    // taken in.
    lien.LiensLectures().Add(std::move(lecture), &bold);
    conducteur->Remplissage(&import.Analyse());

    SetReglementationEnVigueur(ReglementationApplicable(conducteur->GetReglementation()));
    // The regulation just set is the driver's, so it must precede this computation. The bounds,
    // date 0 to the year 3000, take in the driver's whole period and not just the new reading.
    lien.InfractionSource().CalculDecoupage(0, EncodeDate(3000, 1, 1));
    return &bold;
}

}  // namespace karvelon
