/*
 * Computes, from plain values, what the control form enables, shows and accepts, and runs the
 * backup tool beside the program. The form passes its inputs, gets a result back and applies it
 * itself, so the rules for states, rights, dates and the memo keep nothing between calls.
 * LignesObservations and TexteObservations are the two directions between the stored text and its
 * lines. LanceSauvegarde is the one function with an outside effect: it blocks its caller until
 * the tool has ended.
 */
#include "forms/control/uControleRegles.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/Process.h"
#include "shell/core/uProcessus.h"

namespace karvelon {

// Three facts decide the buttons: reading or editing, control open or not, list empty or not.
// While reading with a filled list, a closed control gives Creer, Supprimer, Ouvrir and Archiver
// with the grid; an open one gives Modifier, Cloturer and the report buttons.
TEtatControles EtatControles(const TEntreeEtatControles& e) {
    TEtatControles s;
    const bool consultation = e.Consultation;
    const bool liste = !e.ListeVide;
    s.EnEdition = !consultation;
    s.Creer = consultation && !e.Ouvert;
    s.Supprimer = consultation && liste && !e.Ouvert;
    s.Modifier = consultation && e.Ouvert;
    s.Valider = s.Annuler = !consultation;
    s.Ouvrir = s.Archiver = liste && !e.Ouvert;
    s.Cloturer = liste && e.Ouvert && consultation;
    s.MDCT = s.Bulletin = s.Resume = s.TableauResume = liste && e.Ouvert;
    s.Images = s.Resume;
    s.GrilleActive = consultation && !e.Ouvert;
    s.GrilleVisible = !e.Ouvert;
    s.ComboControleurVisible = !consultation && e.ControleurChoisi;
    s.GroupeControleursActif = !consultation;
    s.DescriptionLectureSeule = consultation;
    s.VersionLectureSeule = true;
    // Level 4 lifts the number lock only when the rights mode is on, and reading still keeps the
    // number read-only.
    const bool niveau4 = e.ModeDroits && e.NiveauUtilisateur == 4;
    s.NumeroLectureSeule = consultation || (e.NumeroVerrouille && !niveau4);
    s.ComboTypeVoieVisible = !consultation;
    s.EditTypeVoieVisible = consultation;
    s.EditTypeVoieLectureSeule = consultation;
    s.ChampsLectureSeule = consultation;
    s.TransportPersonnesLectureSeule = consultation || !e.EntrepriseVoyageurs;
    s.TypeLocationActif = !consultation && e.Location;
    s.TransportDocumentLectureSeule = consultation || !e.Edition1;
    // Without a current control the value stays unset, which tells the form to leave the tab as it
    // is; types 0 and 1 of an open control show it.
    if (e.ControleCourant) s.OngletEntrepriseVisible = e.Ouvert && e.LieuType < 2;
    return s;
}

TVisibiliteDroits VisibiliteDroits(const TEntreeDroits& e) {
    TVisibiliteDroits v;
    if (e.ModeDroits) {
        v.Creer = e.Droits[DroitCreerControle];
        v.Supprimer = e.Droits[DroitSupprimerControle];
        v.Modifier = e.Droits[DroitFiches];
        v.Rapports = e.Droits[DroitImpression];
        v.Lecture = e.Droits[DroitLecture];
    }
    // The images button follows the reports right, then goes for BGR or edition 2 whatever the
    // rights say; the width is set in that case alone.
    v.Images = v.Rapports;
    if (e.LangueBGR || e.Edition2) {
        v.Images = false;
        v.LargeurResume = 90;
    }
    return v;
}

// ---- dates ----

namespace {
double Jour(TDateTime d) { return std::trunc(d); }
// The day is the whole part and the time the fraction: 45000.75 is day 45000 at 18:00. The
// absolute value keeps the time positive for days before zero, so -1.25 gives 0.25.
double Heure(TDateTime d) { return std::fabs(d - std::trunc(d)); }
}  // namespace

TDateTime NouvelleDateControle(TDateTime ancienne, TDateTime choisie, bool heureVisible) {
    return Jour(choisie) + (heureVisible ? Heure(ancienne) : 0.0);
}

TDateTime NouvelleHeureControle(TDateTime ancienne, TDateTime choisie) { return Jour(ancienne) + Heure(choisie); }

TDateTime JourSeul(TDateTime choisie) { return Jour(choisie); }

TDateTime HeureSeule(TDateTime choisie) { return Heure(choisie); }

std::optional<std::string> AvertissementDate(TDateQuittee quittee, bool route, TDateTime controleDate, TDateTime debut,
                                             TDateTime fin) {
    // The comparisons are strict, so equal dates pass. On leaving the start, a road control checks
    // it against the control date, another control against the end of the period.
    switch (quittee) {
        case TDateQuittee::DateControle:
            if (debut > controleDate) return "LabelS_ControlDateMustBeUpperToStartOfPeriod";
            break;
        case TDateQuittee::DebutPeriode:
            if (route && debut > controleDate) return "LabelS_StartOfPeriodMustBeLowerThanControlDate";
            if (!route && fin < debut) return "LabelS_StartDateOfPeriodMustBeLowerThanEndDateOfPeriod";
            break;
        case TDateQuittee::FinPeriode:
            if (fin < debut) return "LabelS_EndDateOfPeriodMustBeUpperToStartDateOfPeriod";
            break;
    }
    return std::nullopt;
}

// ---- the observations memo ----

TReponseTouche ToucheObservations(int ligne, int longueurLigne, int longueurTexte, TToucheMemo touche,
                                  bool limite80) {
    // Tested before the limits, so that a full memo can still be shortened and moved through.
    if (touche == TToucheMemo::Retour || touche == TToucheMemo::Autre) return TReponseTouche::Accepte;
    if (ligne > 3) return TReponseTouche::Refuse;
    if (touche == TToucheMemo::Entree) return ligne > 2 ? TReponseTouche::Refuse : TReponseTouche::Accepte;
    if (longueurLigne >= 100 || longueurTexte >= kLongueurObservations) return TReponseTouche::Refuse;
    if (limite80 && longueurLigne >= 80) return ligne > 2 ? TReponseTouche::Refuse : TReponseTouche::RetourLigne;
    return TReponseTouche::Accepte;
}

std::vector<std::string> LignesObservations(const std::string& texte) {
    // Starting with one line makes an empty text one empty line, and a text ending in a line break
    // gets a last empty line.
    std::vector<std::string> lignes(1);
    for (std::size_t i = 0; i < texte.size(); ++i) {
        const char c = texte[i];
        if (c != '\r' && c != '\n') {
            lignes.back() += c;
            continue;
        }
        if (c == '\r' && i + 1 < texte.size() && texte[i + 1] == '\n') ++i;
        lignes.emplace_back();
    }
    return lignes;
}

std::string TexteObservations(const std::vector<std::string>& lignes) {
    std::string texte;
    for (std::size_t i = 0; i < lignes.size(); ++i) texte += (i == 0 ? "" : "\r\n") + lignes[i];
    return texte;
}

// ---- the backup tool ----

std::string NomOutilSauvegarde(const std::string& baseExecutable) { return baseExecutable + "BACKUP"; }

bool LanceSauvegarde(const std::filesystem::path& repertoire, const std::string& baseExecutable,
                     const std::string& fichierControle, const std::function<void()>& pompe) {
    const std::string nom = NomOutilSauvegarde(baseExecutable);
    const std::optional<std::filesystem::path> programme = ProgrammeDuRepertoire(repertoire, nom);
    if (!programme) return false;
    platform::ProcessStart start;
    start.program = *programme;
    start.arguments = {std::filesystem::path(fichierControle).filename().string()};
    const std::unique_ptr<platform::Process> process = platform::Process::Start(start);
    if (!process) return false;
    platform::WaitOptions attente;
    attente.pump = pompe;
    platform::WaitPumping(*process, attente);
    // An earlier run of the tool still going made ours end at once: wait for it the same way.
    while (IsAppliActive({nom})) {
        if (pompe) pompe();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // True says that the tool ran and ended; its exit code is not read.
    return true;
}

}  // namespace karvelon
