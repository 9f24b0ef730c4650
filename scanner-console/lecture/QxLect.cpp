/*
 * Runs one disc reading, from the command-line items to the exit code. Execute has Demarre build
 * the settings, link, pixel plan, tables and buffer; Traite then fills tables_ from the scanner or
 * a stored image, calibrates, analyses and writes the periods. The stages pass their results on
 * through members: tables_ is changed in place, seuil_ goes from CalibreCapteurs to Analyse, and
 * periodes_ from Analyse to EcritResultat. Errors go to rapport_, which also supplies the exit
 * code, and a false result skips the stages left.
 */
#include "scanner-console/lecture/QxLect.h"

#include "scanner-console/common/Format.h"
#include "scanner-console/common/TableQxMem.h"
#include "scanner-console/lecture/AnalyseActivite.h"
#include "scanner-console/lecture/AnalyseTraces.h"
#include "scanner-console/lecture/Fusion.h"
#include "scanner-console/lecture/ImageDisque.h"
#include "scanner-console/lecture/ImageUnBit.h"
#include "scanner-console/lecture/ParametresAnalyse.h"

namespace karvelon::lecture {

namespace {

constexpr int kLigneEtat = console::kLignes - 1;  // line 24
constexpr int kLigneMode = console::kLignes;      // line 25

constexpr std::string_view kTexteEnCours = "Saisie automatique en cours, appuyez sur <ECHAP> pour interrompre.    ";
constexpr std::string_view kMarque = "LUMO-SEPT P/I/U.Z9";

}  // namespace

// Without a display or image store in the context, the pointers fall back to the object's own null
// versions, so the other methods use them without a test. The object has to stay at its address,
// since these pointers and the lambda below refer to it.
TQxLect::TQxLect(const TContexte& contexte)
    : contexte_(contexte),
      rapport_(contexte.Console, contexte.Affichage),
      traces_(contexte.Traces ? contexte.Traces : &affichageNul_),
      images_(contexte.Images ? contexte.Images : &imagesNulles_) {
    rapport_.FermeAffichage = [this] { traces_->Ferme(); };
}

void TQxLect::Demarre(const std::vector<console::TItem>& items) {
    reglages_ = LitReglages(items, contexte_.CheminProgramme, contexte_.Affichage);
    rapport_.Silencieux = reglages_.Parametres.Q;
    liaison_.emplace(contexte_.Ports, reglages_.Liaison, reglages_.Interface);
    liaison_->Ouvre(reglages_.Mode.TempsLiaison, reglages_.Parametres.SansHorloge);
    liaison_->PreparePorts();
    disposition_ = TDisposition{reglages_.Etapes.TracesCompletes(), reglages_.Avec4S()};
    ecarts_ = EcartsDe(reglages_, contexte_.VariableOS);
    plan_ = ConstruitPlan(ecarts_, disposition_,
                          reglages_.Liaison == console::TLiaison::Usb);
    // Takes the same flag as the layout: Repartit throws when the layout has full-resolution
    // traces and the tables have none.
    tables_ = std::make_unique<TTablesLecture>(disposition_.TracesCompletes);
    // Sized for the whole turn, or Repartit throws: 3 kilometre pixels, 24 sensors and 4 4S pixels
    // make 31 bytes a column, 44640 in all.
    tampon_.assign(static_cast<std::size_t>(disposition_.OctetsColonne()) * kColonnes, 0);
}

void TQxLect::Bandeau() {
    const console::TParametresQxLect& p = reglages_.Parametres;
    console::IConsole& ecran = contexte_.Console;
    ecran.GotoXY(1, kLigneEtat);
    ecran.Write(kTexteEnCours);
    std::string mode = std::string(kMarque) + console::Largeur(p.P, 3) + console::Largeur(reglages_.Interface, 1) +
                       "M" + console::Largeur(reglages_.Mode.Unites, 2) + "D" + console::Largeur(p.H, 4) + "  Disques ";
    mode += p.U == '_' ? std::string("Automatiques") : "Universels " + std::string(1, p.U);
    ecran.GotoXY(1, kLigneMode);
    ecran.Write(mode);
    ecran.ClrEol();
    ecran.GotoXY(1, kLigneEtat);
    ecran.Flush();
}

void TQxLect::LitDisque() {
    liaison_->LitDisque(plan_, tampon_);
    tables_->Repartit(tampon_, disposition_, reglages_.Mode.QuatrePixelsKm);
}

bool TQxLect::ObtientDisque(bool image) {
    // A stored image replaces the reading, so it is not stored again even when both image flags
    // are set.
    if (image) {
        if (images_->Charge(*tables_))
            return true;
        rapport_.Signale(kErreurImage, kTexteImageIncorrecte, "", false);
        return false;
    }
    LitDisque();
    // Stocke is called only when asked for; if it fails, the run ends although the disc has been
    // read.
    if (!reglages_.Etapes.StockeImage ||
        images_->Stocke(*tables_, reglages_.Avec4S(), TexteParametres(reglages_, ecarts_)))
        return true;
    rapport_.Signale(kErreurDisque, console::kTexteErreurDisque, "", false);
    return false;
}

void TQxLect::Montre(int etapes, TEtapeAffichage etape) {
    // One common bit is enough, so kEtapePasses alone turns on three different pictures.
    if (reglages_.Etapes.Affichage & etapes)
        traces_->Montre(etape, *tables_);
}

void TQxLect::CalibreCapteurs() {
    seuil_ = Calibre(*tables_, reglages_.Parametres.A);
    // Reported without ending the run: Analyse still follows and uses the threshold found.
    if (seuil_->Erreur)
        rapport_.Signale(kErreurLecture, kTexteMalLu, kTexteVerifiez, true);
}

bool TQxLect::Analyse() {
    const TParametresAnalyse parametres = ParametresAnalyse(reglages_);
    // Dereferences seuil_, so CalibreCapteurs has to run first.
    SeuilleActivite(tables_->Activite, seuil_->Seuil, parametres.SeuilParColonne);
    Montre(kEtapeSeuillage, TEtapeAffichage::Seuillage);
    const std::string& imageUnBit = reglages_.Parametres.I;
    // The one-bit image is taken from the thresholded matrix, before the passes and the
    // classification work on the tables.
    if (!imageUnBit.empty() &&
        EcritImageUnBit(imageUnBit, tables_->Activite, reglages_.Parametres.P) == TEcritureImage::Erreur) {
        rapport_.Signale(kErreurDisque, console::kTexteErreurDisque, "", false);
        return false;
    }
    const int reference = PremierePasse(*tables_, parametres);
    Montre(kEtapePasses, TEtapeAffichage::Passe1);
    SecondePasse(*tables_, reference, parametres);
    Montre(kEtapePasses, TEtapeAffichage::Passe2);
    Classe(*tables_, LargeurType(*tables_, parametres), parametres);
    Montre(kEtapePasses, TEtapeAffichage::Classement);
    periodes_ = PeriodesDesClasses(*tables_, parametres);
    AnalyseTraces(*tables_, periodes_, parametres);
    return true;
}

bool TQxLect::EcritResultat() {
    console::TTableQxMem table;
    if (table.Cree(reglages_.DossierDonnees)) {
        const TFusion fusion = PeriodesAEcrire(periodes_, ParametresFusion(reglages_));
        console::TRemplissageLecture remplissage;
        for (const console::TPeriodeActivite& periode : fusion.Gardees)
            table.Ajoute(remplissage.Enregistrement(PeriodeEcrite(periode, reglages_.Avec4S())));
        // Having too many periods does not end the run: those kept are already in the table, which
        // is still closed. If Ferme then fails, error 5 is reported after error 4.
        if (fusion.Reste)
            rapport_.Signale(kErreurTropDePeriodes, console::kTexteTropDeSecteurs, console::kTexteSeulsLesPremiers,
                             true);
        if (table.Ferme())
            return true;
    }
    rapport_.Signale(kErreurDisque, console::kTexteErreurDisque, "", false);
    return false;
}

bool TQxLect::Traite(bool image) {
    if (!ObtientDisque(image))
        return false;
    liaison_->MetAuRepos();
    Montre(kEtapeLecture, TEtapeAffichage::Lecture);
    // With F there is no calibration, analysis or table: seuil_ and periodes_ stay as they were.
    if (!reglages_.Parametres.F) {
        CalibreCapteurs();
        if (!Analyse() || !EcritResultat())
            return false;
    }
    Montre(kEtapeKm, TEtapeAffichage::Ecriture);
    traces_->Ferme();
    return true;
}

int TQxLect::Execute(const std::vector<console::TItem>& items) {
    Demarre(items);
    // Choisit is called only with the L flag, and when it gives false the disc is read from the
    // scanner. The choice comes before Prepare, which is handed the display threshold of images_.
    const bool image = reglages_.Etapes.ChargeImage && images_->Choisit();
    traces_->Prepare(reglages_.DossierDonnees, reglages_.Avec4S(), images_->SeuilAffichage());
    if (contexte_.Affichage && !reglages_.Parametres.Q)
        Bandeau();
    // The result is not needed here: the link is closed either way and the exit code comes from
    // rapport_.
    Traite(image);
    liaison_->Ferme();
    return rapport_.CodeSortie();
}

}  // namespace karvelon::lecture
