#pragma once
// The parameters of the control bulletin by edition: the standard bulletin, the roadside check
// form of the Swiss edition (two versions) and the control act of the Bulgarian edition, with the
// values computed from the control (recap summary, place text, trailer type, odometer reading, last
// downloads). The runner fills them into the edition's project.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/uParametresRapports.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

class TControlable;
class TControle;
class TEventList;
class TzemAnalyse;

// The items of a list of the texts catalogue, by name.
using TListesTextes = std::function<std::vector<std::string>(std::string_view nomListe)>;

// What the control's infringement recaps say, walked in order.
struct TResumeRecaps {
    bool Immobilisation = false;
    bool ProcesVerbal = false;
    bool AmendeForfaitaire = false;
    std::string Feuillets;  // "N°<last> ... N°<first> ", the last recap first
    double Consignation = 0;
};
// All false, empty or 0 without a control.
TResumeRecaps ResumeRecapInfractions(const TControle* controle);
// "Consignation": text, ": ", the sum, the currency, then the receipt's sheets; empty for no sum.
std::string TexteConsignation(const TResumeRecaps& resume, const TLibelles& libelles);
// "SuiteDonneeValue": procès-verbal and/or fixed fines.
std::string TexteSuiteDonnee(const TResumeRecaps& resume, const TLibelles& libelles);

// The place text: by place type (empty in the edition 2), or commune, area and road.
struct TSourceLieu {
    int Edition = 0;
    int TypeLieu = 0;
    bool CommuneAireLieu = false;  // CP_RCF_CommuneAireLieu
    std::string Commune, Aire, Voie, Departement;
};
std::string TexteLieu(const TSourceLieu& source, const TLibelles& libelles, const TListesTextes& listes);
TSourceLieu SourceLieu(const TControle& controle, int edition, bool communeAireLieu);

// The first vehicle's trailer type: item 0 or 1 of the trailer types, else empty.
std::string TexteTypeRemorque(int typeRemorque, const TListesTextes& listes);

// ---- odometer and downloads, read through the holders' links ----
// Loads the holder's stored readings into its link when they are not loaded yet.
void ChargeLectures(TControlable& titulaire, TzemAnalyse* analyse);
// Over the activities of a card slot: the oldest odometer record of the vehicle context of the last
// activity that overlaps [debut, fin] (local) and has one; 0 when none.
int KmsActivites(const TEventList& activites, TDateTime debut, TDateTime fin);
// "KmsCond": the control's first driver, its readings loaded, over its first card slot and the
// control's period; 0 without a driver.
int KmsConducteur(TControle& controle, TzemAnalyse* analyse);
// The latest card download of the holder's card readings, and the latest download of its
// vehicle-unit readings, as its link decoded them; 0 when none.
TDateTime DateDerniereLectureCarte(TControlable& titulaire);
TDateTime DateDerniereLectureTachy(TControlable& titulaire);

// ---- the parameters by edition ----
TParametresRapport ParametresBulletinStandard(const TControle* controle, const std::string& lieuTXT,
                                              const TLibelles& libelles);

struct TSourceFicheControle {
    bool SUI2 = false;             // CP_BDC_SUI2
    bool CommuneAireLieu = false;  // CP_RCF_CommuneAireLieu
    std::string HeureVide;         // midnight in the long time format
    std::optional<int> TypeRemorque;  // the first vehicle's, none without a vehicle
    int KmsCond = 0;
    std::string LieuTXT;
    // SUI2: nullopt without a first vehicle; " " when none was downloaded.
    std::optional<std::string> DerniereLectureTachy;
    std::string DerniereLectureCarte = " ";
};
TParametresRapport ParametresFicheControle(const TSourceFicheControle& source, const TLibelles& libelles,
                                           const TListesTextes& listes);

struct TSourceActeControle {
    bool Decalage = false;  // the workstation's EnableDecalage is 1
    std::optional<std::string> CorpsControle;  // the workstation's control-force type
};
TParametresRapport ParametresActeControle(const TSourceActeControle& source, const TLibelles& libelles);

}  // namespace karvelon
