#pragma once
// What the manual disc-entry form computes without widgets: the universal disc symbols' time
// marks, the two columns of the scanner's parameter line it shows as choices, the language of the
// scanner's set-up program, the chart's day count and the facts of the driver's last manual or
// disc reading proposed for the next entry.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tacho/model/zemDates.h"

namespace karvelon {

class TConducteur;
class TEventList;
class TLecture;
class TzemLecture;

// The filter letters of the disc symbols, in the combo's order.
const std::vector<char>& LettresFiltreDisque();
// The time marks of a symbol, "(hh:nn-hh:nn)..." ("" for "_" and unknown letters).
std::string HoraireSymbole(char lettre);
// The same periods one per line, separated by CR LF ("" for "_").
std::string HintSymbole(char lettre);

// The parameter line's columns shown as the two radio groups (1-based, as the scanner counts).
inline constexpr std::size_t kColonneLargeurDispo = 58;
inline constexpr std::size_t kColonneUtilisationDisque = 59;
// Radio index from a column: "0" the first choice, the other value the second, anything else -1.
int ChoixDepuisLigne(const std::string& ligne, std::size_t colonne, char second);
// The line with the column set to "0" (choice 0) or the other value (choice 1); any other
// choice, or a line too short, leaves it unchanged.
std::string EcritChoix(std::string ligne, std::size_t colonne, char second, int choix);
inline constexpr char kLargeurEtroite = '2';
inline constexpr char kPlusieursConducteurs = '7';

// The first line of the parameter file (found in any case) when it holds at least 60
// characters, else the default line.
std::string LitLigneParametresFichier(const std::filesystem::path& fichier);

// "fr", or "en" when the language code does not begin with "FR" or "EX" (any case).
std::string LangueReglageDepuis(const std::string& codeLangue);

// Days the chart shows for a reading: local calendar days from its first activity to its last,
// one less when that is more than one and the last activity ends exactly at midnight UTC; 1
// without activity.
int AmplitudeJours(const TzemLecture& lecture);
// The span CheckNoConflict looks at: the first event's start to the end of the last activity of
// known type (UTC); false when the reading has no such activity.
bool PeriodeControleConflit(const TzemLecture& lecture, TDateTime& debut, TDateTime& fin);

// The facts of the driver's last manual or disc reading proposed for the next entry.
class TInfosLastLectureW6OuM {
public:
    void Clear();
    std::string Immatriculation;
    std::int32_t Kilometrage = -1;  // -1: none
    std::int32_t Pays = -1;         // -1: none
    std::string LieuDebut;
    std::string LieuFin;
};

// From the end of the reading's events: the last vehicle used gives the registration, nation and
// end odometer, the last place the two places.
void InfosDepuisEvenements(TInfosLastLectureW6OuM& infos, const TEventList& events);
// Clears the record, then fills it from the last of the readings (in order) whose source is
// "MR", "MV", "4A" or "4S", through the driver's link; nothing without such a reading.
void GetInfosLastLectureW6OuM(TInfosLastLectureW6OuM& infos, const std::vector<TLecture*>& lectures,
                              TConducteur& conducteur);

}  // namespace karvelon
