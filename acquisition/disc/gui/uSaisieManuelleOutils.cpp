/*
 * Computes plain values for the disc entry, with no state beyond two constant tables built on
 * first use. Symbol letters are looked up in one table that feeds both the compact time marks and
 * the multi-line hint. Two inverse functions read and write one character of the parameter line.
 * The remaining functions go through a reading's events, mostly from the end backwards, to get its
 * day count, its conflict span and the facts proposed for the next entry.
 */
#include "acquisition/disc/gui/uSaisieManuelleOutils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "acquisition/disc/LigneParametres.h"
#include "model/link/uLienZemBold.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"
#include "tacho/model/zemID1B.h"
#include "tacho/model/zemLecture.h"

namespace karvelon {

namespace {

// The views point into string literals, so they stay valid for the whole run. Periodes and Lignes
// hold the same periods in the same order and must be changed together.
struct TSymbole {
    char Lettre;
    std::vector<std::string_view> Periodes;  // "hh:nn-hh:nn"
    std::vector<std::string_view> Lignes;    // as the hint shows them
};

const std::vector<TSymbole>& Symboles() {
    static const std::vector<std::string_view> zj = {"04:10-05:00", "05:15-05:45", "10:10-11:00", "11:15-11:45",
                                                     "16:15-17:00", "17:15-17:45", "22:10-23:00", "23:15-23:45"};
    static const std::vector<std::string_view> zjLignes = {
        "04:10 -  5:00", "05:15 -  5:45", "10:10 - 11:00", "11:15 - 11:45",
        "16:15 - 17:00", "17:15 - 17:45", "22:10 - 23:00", "23:15 - 23:45"};
    // Z and J share the same marks. Elsewhere an hour below ten at the end of a period loses its
    // zero in the hint only: "05:30-06:10" shows as "05:30 -  6:10".
    static const std::vector<TSymbole> symboles = {
        {'T', {"00:00-24:00"}, {"00:00 - 24:00"}},
        {'K', {"11:00-12:00", "23:00-24:00"}, {"11:00 - 12:00", "23:00 - 24:00"}},
        {'Z', zj, zjLignes},
        {'L',
         {"00:00-00:10", "05:30-06:10", "11:30-12:10", "17:30-18:10", "23:30-24:00"},
         {"00:00 -  0:10", "05:30 -  6:10", "11:30 - 12:10", "17:30 - 18:10", "23:30 - 24:00"}},
        {'V',
         {"00:15-00:45", "01:15-01:45", "12:15-13:45", "13:15-14:45", "11:00-12:00", "23:00-24:00"},
         {"00:15 -  0:45", "01:15 -  1:45", "12:15 - 13:45", "13:15 - 14:45", "11:00 - 12:00", "23:00 - 24:00"}},
        {'E',
         {"00:00-00:15", "05:20-07:00", "11:40-12:15", "17:20-19:00", "23:40-24:00"},
         {"00:00 -  0:15", "05:20 -  7:00", "11:40 - 12:15", "17:20 - 19:00", "23:40 - 24:00"}},
        {'C',
         {"01:15-01:45", "06:15-07:45", "12:45-13:15", "18:15-19:45"},
         {"01:15 -  1:45", "06:15 -  7:45", "12:45 - 13:15", "18:15 - 19:45"}},
        {'J', zj, zjLignes},
        {'M',
         {"00:00-00:20", "05:25-06:10", "11:25-12:10", "17:25-18:10", "23:25-24:00"},
         {"00:00 -  0:20", "05:25 -  6:10", "11:25 - 12:10", "17:25 - 18:10", "23:25 - 24:00"}},
    };
    return symboles;
}

const TSymbole* Symbole(char lettre) {
    for (const TSymbole& s : Symboles())
        if (s.Lettre == lettre) return &s;
    return nullptr;
}

bool EstSourceManuelleOuDisque(const std::string& type) {
    return type == "MR" || type == "MV" || type == "4A" || type == "4S";
}

}  // namespace

// '_' has no entry in the symbol table, so its lookup gives nullptr and both of its texts come out
// empty.
const std::vector<char>& LettresFiltreDisque() {
    static const std::vector<char> lettres = {'_', 'T', 'K', 'Z', 'L', 'V', 'E', 'C', 'J', 'M'};
    return lettres;
}

std::string HoraireSymbole(char lettre) {
    std::string texte;
    if (const TSymbole* s = Symbole(lettre))
        for (std::string_view p : s->Periodes) texte += "(" + std::string(p) + ")";
    return texte;
}

std::string HintSymbole(char lettre) {
    std::string texte;
    if (const TSymbole* s = Symbole(lettre))
        for (std::string_view l : s->Lignes) texte += (texte.empty() ? "" : "\r\n") + std::string(l);
    return texte;
}

// colonne counts from 1 and must not be 0. With '7' as second, a '0' in the column gives 0, a '7'
// gives 1 and a '3' gives -1.
int ChoixDepuisLigne(const std::string& ligne, std::size_t colonne, char second) {
    if (ligne.size() < colonne) return -1;
    const char c = ligne[colonne - 1];
    if (c == '0') return 0;
    return c == second ? 1 : -1;
}

// A -1 from ChoixDepuisLigne passed back here leaves the line as it was, so a value that matches
// neither choice survives a read and write.
std::string EcritChoix(std::string ligne, std::size_t colonne, char second, int choix) {
    if (ligne.size() < colonne || (choix != 0 && choix != 1)) return ligne;
    ligne[colonne - 1] = choix == 0 ? '0' : second;
    return ligne;
}

std::string LitLigneParametresFichier(const std::filesystem::path& fichier) {
    // A file without a first line becomes an empty string, which fails the length test below and
    // so ends in the default line too.
    const std::string ligne = LitPremiereLigneFichier(fichier).value_or("");
    return ligne.size() >= 60 ? ligne : std::string(kLigneParametresDefaut);
}

std::string LangueReglageDepuis(const std::string& codeLangue) {
    std::string debut = codeLangue.substr(0, 2);
    // The unsigned char parameter matters: toupper is undefined for negative values, which a plain
    // char may hold.
    std::transform(debut.begin(), debut.end(), debut.begin(), [](unsigned char c) { return std::toupper(c); });
    return debut == "FR" || debut == "EX" ? "fr" : "en";
}

int AmplitudeJours(const TzemLecture& lecture) {
    const TDateTime debut = lecture.GetactivityStartDateLocal();
    const TDateTime fin = lecture.GetactivityEndDateLocal();
    if (debut == 0 && fin == 0) return 1;
    // Whole days are counted at both ends: 45000.25 to 45002.5 gives 45002 - 45000 + 1 = 3.
    int jours = static_cast<int>(std::floor(fin)) - static_cast<int>(std::floor(debut)) + 1;
    const TDateTime finUtc = lecture.GetactivityEndDate();
    const double minutes = (finUtc - std::floor(finUtc)) * 1440.0;
    // Rounded to the minute, a time just before midnight gives 1440 and one just after gives 0, so
    // both count as midnight.
    const bool minuitUtc = std::round(minutes) == 0 || std::round(minutes) == 1440;
    if (jours > 1 && minuitUtc) --jours;
    // An end before the start would give zero or less; the result stays at least 1.
    return std::max(jours, 1);
}

bool PeriodeControleConflit(const TzemLecture& lecture, TDateTime& debut, TDateTime& fin) {
    const TEventList& events = lecture.Getevents();
    if (events.GetCount() == 0) return false;
    // The end comes from the last activity of known type, but the start from the first event,
    // whatever its class or type. When nothing is found, debut and fin keep the caller's values.
    for (int i = events.GetCount() - 1; i >= 0; --i) {
        const auto* activite = dynamic_cast<const TEventActivite*>(events.GetItem(i));
        if (activite == nullptr || activite->GetTypeActivite() == atInconnu) continue;
        debut = events.GetItem(0)->GetstartDateGMT();
        fin = activite->GetendDateGMT();
        return true;
    }
    return false;
}

void TInfosLastLectureW6OuM::Clear() {
    Immatriculation.clear();
    LieuDebut.clear();
    LieuFin.clear();
    Kilometrage = -1;
    Pays = -1;
}

// Walks backwards, so the first vehicle and the first place met are the latest ones, and stops
// once it has both. Fields without a matching event keep their old values, which is why the caller
// clears the record first.
void InfosDepuisEvenements(TInfosLastLectureW6OuM& infos, const TEventList& events) {
    bool vehicule = false;
    bool lieu = false;
    TFindEvent find;
    for (TEventZEM* e = events.FindLast(find, TEventClass::Of<TEventZEM>()); e != nullptr && !(vehicule && lieu);
         e = events.FindPrior(find)) {
        if (auto* used = dynamic_cast<TEventVehicleUsed*>(e); used != nullptr && !vehicule) {
            // Set even when the event has no vehicle identity, so a registration from an older
            // event is never paired with this odometer.
            vehicule = true;
            if (const TID1BVehicule* v = used->GetID1Bvehicule()) {
                infos.Immatriculation = v->VehicleRegistrationNumber();
                infos.Pays = v->VehicleRegistrationNation();
            }
            infos.Kilometrage = used->odometerEnd;
        } else if (auto* place = dynamic_cast<TEventActiviteLieu*>(e); place != nullptr && !lieu) {
            lieu = true;
            infos.LieuDebut = place->LieuDebut;
            infos.LieuFin = place->LieuFin;
        }
    }
}

void GetInfosLastLectureW6OuM(TInfosLastLectureW6OuM& infos, const std::vector<TLecture*>& lectures,
                              TConducteur& conducteur) {
    infos.Clear();
    for (auto it = lectures.rbegin(); it != lectures.rend(); ++it) {
        if (*it == nullptr || !EstSourceManuelleOuDisque((*it)->GetSourceType())) continue;
        if (const TzemLecture* lecture = conducteur.GetrLinkZemBold().LiensLectures().GetObject(*it))
            InfosDepuisEvenements(infos, lecture->Getevents());
        // The search ends at the latest matching reading even when the link gives no object for
        // it; the record then stays cleared.
        return;
    }
}

}  // namespace karvelon
