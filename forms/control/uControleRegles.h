#pragma once
// The rules of the control form that need no widget: the states of its buttons and fields, the
// buttons the user's rights show, how a picked date or time is written into the control, and the
// start of the backup tool with the wait for its end.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/core/uDroitsUtilisateur.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

// What the button and field states depend on.
struct TEntreeEtatControles {
    bool Consultation = true;
    bool Ouvert = false;
    bool ListeVide = true;
    bool NumeroVerrouille = false;    // CP_NumeroControleVerrouille
    bool ModeDroits = false;          // CP_ActiveDirectory
    std::int32_t NiveauUtilisateur = 0;
    bool ControleCourant = false;
    std::int32_t LieuType = 0;        // the current control's
    bool ControleurChoisi = false;    // an item of "Contrôleurs" is selected
    bool Edition1 = false;            // GetModeApplication() == 1
    bool EntrepriseVoyageurs = false; // the control's company has TypeActivite 1
    bool Location = false;            // "Location" is ticked
};

// Enabled, visible and read-only states the form applies, in the order of the rules.
struct TEtatControles {
    bool EnEdition = false;
    // The life-cycle column.
    bool Creer = false;
    bool Supprimer = false;
    bool Modifier = false;
    bool Valider = false;
    bool Annuler = false;
    bool Ouvrir = false;
    bool Archiver = false;
    bool Cloturer = false;
    // The report buttons (the images button follows "Résumé").
    bool MDCT = false;
    bool Bulletin = false;
    bool Resume = false;
    bool Images = false;
    bool TableauResume = false;
    // The grid of stored controls.
    bool GrilleActive = false;
    bool GrilleVisible = false;
    // The controllers.
    bool ComboControleurVisible = false;
    bool GroupeControleursActif = false;
    // Read-only: the main driver, the pickers and the registration; the version; the number.
    bool DescriptionLectureSeule = true;
    bool VersionLectureSeule = true;
    bool NumeroLectureSeule = true;
    // The road type: the combo box while editing, its display edit otherwise.
    bool ComboTypeVoieVisible = false;
    bool EditTypeVoieVisible = true;
    bool EditTypeVoieLectureSeule = true;
    // The fields of the pages and the time zone.
    bool ChampsLectureSeule = true;
    bool TransportPersonnesLectureSeule = true;
    bool TypeLocationActif = false;
    bool TransportDocumentLectureSeule = true;  // edition 1 only
    // The company-control tab; nothing without a current control.
    std::optional<bool> OngletEntrepriseVisible;
};

TEtatControles EtatControles(const TEntreeEtatControles& entree);

// The buttons the rights show.
struct TEntreeDroits {
    bool ModeDroits = false;  // CP_ActiveDirectory
    TDroitsUtilisateur Droits{};
    bool ControleCourant = false;
    bool LangueBGR = false;
    bool Edition2 = false;
};
struct TVisibiliteDroits {
    bool Creer = true;
    bool Supprimer = true;
    bool Modifier = true;
    bool Rapports = true;  // "MD-CT", "Résumé", the images report, "Bulletin", "Tableau Résumé"
    bool Images = true;
    bool Lecture = true;  // the company page's analysis, import and sources
    std::optional<int> LargeurResume;  // 90 when the images button goes
};
TVisibiliteDroits VisibiliteDroits(const TEntreeDroits& entree);

// ---- dates ----

// A picked control date: its day, with the earlier time of day when the time picker shows.
TDateTime NouvelleDateControle(TDateTime ancienne, TDateTime choisie, bool heureVisible);
// A picked control time: the earlier day with the picked time of day.
TDateTime NouvelleHeureControle(TDateTime ancienne, TDateTime choisie);
// A picked period date: its day.
TDateTime JourSeul(TDateTime choisie);
// The time of day alone.
TDateTime HeureSeule(TDateTime choisie);

// The warning a date picker's leaving shows (the name of its text); none. Which picker is left:
enum class TDateQuittee { DateControle, DebutPeriode, FinPeriode };
std::optional<std::string> AvertissementDate(TDateQuittee quittee, bool route, TDateTime controleDate, TDateTime debut,
                                             TDateTime fin);

// ---- the observations memo ----

inline constexpr int kLongueurObservations = 400;
enum class TToucheMemo { Entree, Retour, Caractere, Autre };  // Retour: backspace; Autre: moves
enum class TReponseTouche { Accepte, Refuse, RetourLigne };
// A key typed at the caret line (from 0) holding that many characters, in a memo of that length.
TReponseTouche ToucheObservations(int ligne, int longueurLigne, int longueurTexte, TToucheMemo touche,
                                  bool limite80);
// The lines of a stored text: LF, CR LF and a lone CR each end a line.
std::vector<std::string> LignesObservations(const std::string& texte);
// The lines joined by CR LF.
std::string TexteObservations(const std::vector<std::string>& lignes);

// ---- the backup tool ----

// "<base>BACKUP", the tool's name beside the program.
std::string NomOutilSauvegarde(const std::string& baseExecutable);
// Starts the tool of the folder (any case, with or without ".exe") with the control file's name
// alone as its only argument, then waits, calling pompe between steps, until it has ended and no
// process of its name runs any more. False at once when the tool is missing or can't start.
bool LanceSauvegarde(const std::filesystem::path& repertoire, const std::string& baseExecutable,
                     const std::string& fichierControle, const std::function<void()>& pompe);

}  // namespace karvelon
