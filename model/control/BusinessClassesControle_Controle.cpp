// The control: creation defaults, derived members, file names and searches.
#include <cmath>

#include "model/control/BusinessClassesControle.h"
#include "model/control/uControleFormats.h"
#include "model/control/uNomFichierControle.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon {

namespace {

// Stands in for a missing registration or company name, so that the name part of a control file
// name is never empty.
const std::string kPartieNomVide = "________";

// Types 2 and 3 are road controls, 0 and 1 company controls. Another value, such as -1, is
// neither, so "not a road control" does not mean "company control" and callers have to handle that
// third case.
bool EstControleRoute(std::int32_t lieuType) { return lieuType == 2 || lieuType == 3; }

// The first character of a text, "_" for an empty one.
std::string Initiale(std::string_view text) { return text.empty() ? std::string("_") : Utf8Copy(text, 1, 1); }

// A registration without "_" and blanks.
std::string ImmatriculationCompacte(std::string_view immat) {
    // Case and hyphens are kept: "AB 12_CD" becomes "AB12CD", but "AB-12" stays as it is. Going
    // byte by byte works for UTF-8, since "_" and the blank never occur inside a multi-byte
    // character.
    std::string compact;
    for (char c : immat)
        if (c != '_' && c != ' ') compact += c;
    return compact;
}

// The words of a text split at blanks.
std::vector<std::string_view> Mots(std::string_view text) {
    // The words are views into the given text, so that text has to outlive the returned vector.
    std::vector<std::string_view> mots;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        // A blank at position 0 comes from a leading or doubled blank and adds no empty word. When
        // no blank is left, the rest of the text is the last word and the loop stops.
        if (blank != 0) mots.push_back(text.substr(0, blank));
        if (blank == std::string_view::npos) break;
        text.remove_prefix(blank + 1);
    }
    return mots;
}

bool ContientPrenom(std::string_view prenoms, std::string_view prenom) {
    // Whole words are compared without regard to case: "jean" is found in "Marie Jean" but not in
    // "Jeanne".
    for (std::string_view mot : Mots(prenoms))
        if (SameTextNoCase(mot, prenom)) return true;
    return false;
}

}  // namespace

bool EstControleEntreprise(std::int32_t lieuType) { return lieuType == 0 || lieuType == 1; }

// ---- creation and searches ----

void TControle::CompleteCreate() {
    const IControleShell& shell = GetControleShell();
    // The clock is read once, so the control date and the end of the period start out identical.
    const TDateTime maintenant = shell.Maintenant();
    SetControleDate(maintenant);
    SetFinPeriodeControle(maintenant);
    // The start of the period depends on the place type of the session, not on the place type of
    // this control.
    SetDebutPeriodeControle(shell.CalculeDebutPeriodeControle(shell.GetSessionLieuType()));
    SetVisu_DateAffichage(0);
    // -1 marks a choice not yet made where 0 would be a real value; transport type 0, for example,
    // prints as national. The tachograph type below does start at a real value, 0 for analogue.
    SetVisu_OngletActivite(-1);
    SetLocationType(-1);
    SetServiceType(-1);
    SetTransportType(-1);
    SetTypeTachygraphe(0);
    SetIDFuseauHoraire(105);
}

TConducteur* TControle::FindConducteur(std::string_view, std::string_view numeroCarte) const {
    // The first 14 characters of a driver card number identify the holder and the last two count
    // replacements and renewals, so a renewed card still finds the same driver. The unnamed first
    // parameter plays no part in the search.
    const std::string debut = Utf8Copy(numeroCarte, 1, 14);
    for (TConducteur* conducteur : GetrConducteur())
        if (Utf8Copy(conducteur->GetDCNumero(), 1, 14) == debut) return conducteur;
    return nullptr;
}

TVehicule* TControle::FindVehicule(std::string_view, std::string_view immat) const {
    // Both registrations are compacted and compared without regard to case, so "ab 123 cd" finds
    // "AB123CD". The first match in list order is returned, and the first parameter is ignored.
    const std::string cherche = ImmatriculationCompacte(immat);
    for (TVehicule* vehicule : GetrVehicule())
        if (SameTextNoCase(ImmatriculationCompacte(vehicule->GetImmatriculation()), cherche)) return vehicule;
    return nullptr;
}

TVehicule* TControle::FindVehiculeByImmatriculation(std::string_view immatriculation) const {
    return FindVehicule({}, immatriculation);
}

TConducteur* TControle::FindConducteurByIdOption7(std::int32_t idOption7) const {
    for (TConducteur* conducteur : GetrConducteur())
        if (conducteur->GetidOption7() == idOption7) return conducteur;
    return nullptr;
}

TVehicule* TControle::FindVehiculeByIdOption7(std::int32_t idOption7) const {
    for (TVehicule* vehicule : GetrVehicule())
        if (vehicule->GetidOption7() == idOption7) return vehicule;
    return nullptr;
}

TConducteur* TControle::FindConducteurByNomPrenomDatenaissance(std::string_view nom, std::string_view prenom,
                                                                 TDateTime dateNaissance) const {
    // One common first name is enough: "Jean Paul" finds a driver stored as "Paul Marie" if the
    // name and birth date also agree. The searched words form the outer loop, so a driver matching
    // an earlier word wins over one matching a later word. Without a first name there is no word
    // to try and the result is null.
    for (std::string_view cherche : Mots(prenom))
        for (TConducteur* conducteur : GetrConducteur())
            if (SameTextNoCase(conducteur->GetNom(), nom) && ContientPrenom(conducteur->GetPrenom(), cherche) &&
                CompareDateTime(dateNaissance, conducteur->GetNaissance()) == 0)
                return conducteur;
    return nullptr;
}

// ---- counts and flags ----

std::int32_t TControle::DerivecalcConducteurNb() { return GetrConducteur().Count(); }

std::int32_t TControle::DerivecalcVehiculeNb() { return GetrVehicule().Count(); }

std::int32_t TControle::DerivecalcConducteurNb_WithoutEntreprise() {
    std::int32_t count = 0;
    // Entries flagged as the company are left out here, whereas DerivecalcConducteurNb counts
    // them.
    for (const TConducteur* conducteur : GetrConducteur())
        if (!conducteur->GetisEntreprise()) ++count;
    return count;
}

bool TControle::DeriveInfractionCalculOk() { return false; }

std::string TControle::DeriveLieuTXT() { return {}; }

std::string TControle::DeriveLieuDepartementTXT() {
    return EstControleRoute(GetLieuType()) ? GetLieuDepartement_Code() : std::string();
}

bool TControle::DeriveCalc_TypeDeControle_isRoute() { return EstControleRoute(GetLieuType()); }

std::string TControle::DeriveCalc_TypeDeControle_RouE() {
    // The texts for E and R open the control file names; a control of neither kind gets an empty
    // text.
    if (EstControleEntreprise(GetLieuType())) return GetLang_E();
    if (EstControleRoute(GetLieuType())) return GetLang_R();
    return {};
}

bool TControle::DeriveAnnexeCT() {
    // The first vehicle alone decides; a control without a vehicle has no annex.
    const TVehicule* vehicule = GetrVehicule().First();
    if (vehicule == nullptr) return false;
    for (const std::string& resultat :
         {vehicule->GetCTChassis(), vehicule->GetCTDirection(), vehicule->GetCTEchappement(),
          vehicule->GetCTEmissions(), vehicule->GetCTFeux(), vehicule->GetCTFreinage(), vehicule->GetCTFuites(),
          vehicule->GetCTFumee(), vehicule->GetCTLimiteur(), vehicule->GetCTRoues(), vehicule->GetCTSuspension(),
          vehicule->GetCTTachygraphe()})
        if (resultat != "NCT") return true;
    return false;
}

std::string TControle::DeriveBGCh1() {
    const TConducteurList& conducteurs = GetrConducteur();
    // The count is checked before indexing, so a control without drivers gives an empty text.
    return conducteurs.Count() > 0 ? conducteurs[0]->AsString() : std::string();
}

std::string TControle::DeriveBGCh2() {
    const TConducteurList& conducteurs = GetrConducteur();
    return conducteurs.Count() > 1 ? conducteurs[1]->AsString() : std::string();
}

// Also writes the sum into the stored nbjouractivites.
std::int32_t TControle::DeriveNbJourActivitesCalc() {
    std::int32_t total = 0;
    // The drivers' own counts are added, so a calendar day covered by two drivers counts twice: 5
    // and 3 days give 8.
    for (const TConducteur* conducteur : GetrConducteur()) total += conducteur->GetNbJourActivites();
    Setnbjouractivites(total);
    return total;
}

bool TControle::SomeReading(bool drivers, char firstLetter) const {
    // The lambda takes the base class, which lets drivers and vehicles share one search. The empty
    // test must come before front(), which is undefined on an empty string.
    auto has = [firstLetter](const TControlable& controlable) {
        for (const TLecture* lecture : controlable.GetrLecture())
            if (!lecture->GetSourceType().empty() && lecture->GetSourceType().front() == firstLetter) return true;
        return false;
    };
    if (drivers) {
        for (const TConducteur* conducteur : GetrConducteur())
            if (has(*conducteur)) return true;
    } else {
        for (const TVehicule* vehicule : GetrVehicule())
            if (has(*vehicule)) return true;
    }
    return false;
}

bool TControle::DeriveAvecLectureDisque() { return SomeReading(true, '4'); }

// "C" covers the source types "CF" and "CC", which TLecture::EstSourceBinaire lists as binary.
bool TControle::DeriveAvecArchiveConducteur() { return SomeReading(true, 'C'); }

// Looks at the vehicles' readings for "TF" and "TT"; the drivers' readings are not searched.
bool TControle::DeriveAvecArchiveVehicule() { return SomeReading(false, 'T'); }

// Infringements of all drivers, retained or not, of a gravity code (0: any).
std::int32_t TControle::CountInfractions(bool retenues, std::int32_t gravite) const {
    // The gravity is looked up from the NATINF code when a specific one is asked for. With 0 the
    // lookup is skipped, so the totals also include infringements whose gravity is none of 1, 2 or
    // 3 and can exceed the sum of the three partial counts.
    std::int32_t count = 0;
    for (const TConducteur* conducteur : GetrConducteur())
        for (const TInfraction* infraction : conducteur->GetrInfraction())
            if (infraction->GetFlagOk() == retenues &&
                (gravite == 0 || Shell().GetCodeGraviteNatinf(infraction->GetNATINF()) == gravite))
                ++count;
    return count;
}

std::int32_t TControle::DeriveRecapInf_Retenues_NbTotal() { return CountInfractions(true, 0); }
std::int32_t TControle::DeriveRecapInf_Retenues_NbGraviteIM() { return CountInfractions(true, 1); }
std::int32_t TControle::DeriveRecapInf_Retenues_NbGraviteIG() { return CountInfractions(true, 2); }
std::int32_t TControle::DeriveRecapInf_Retenues_NbGraviteITG() { return CountInfractions(true, 3); }
std::int32_t TControle::DeriveRecapInf_NonRetenues_NbGraviteIM() { return CountInfractions(false, 1); }
std::int32_t TControle::DeriveRecapInf_NonRetenues_NbGraviteIG() { return CountInfractions(false, 2); }
std::int32_t TControle::DeriveRecapInf_NonRetenues_NbGraviteITG() { return CountInfractions(false, 3); }
std::int32_t TControle::DeriveRecapInf_NonRetenues_NbTotal() { return CountInfractions(false, 0); }

// ---- period ----

std::int32_t TControle::DeriveNbJourAnalyses() {
    // Both end days count and times are dropped: a period from 1 March and a control on 28 March
    // at 15:00 give 28 days. The end is the control date for company controls too.
    return TruncToInt32(std::floor(GetControleDate()) - std::floor(GetDebutPeriodeControle()) + 1);
}

TDateTime TControle::DeriveFinPeriodeControleCalc() {
    // For a company control the end is the midnight after the last day, so that this day is
    // covered in full: 31 March 10:00 becomes 1 April 00:00. Any other control ends at its own
    // date and time.
    return EstControleEntreprise(GetLieuType()) ? DateOf(GetFinPeriodeControle()) + 1 : GetControleDate();
}

TDateTime TControle::DeriveFinPeriodeControleCalcEdition() {
    // This variant is for display and leaves out the added day; a period ending on 31 March must
    // print that date, not 1 April.
    return EstControleEntreprise(GetLieuType()) ? GetFinPeriodeControle() : GetControleDate();
}

std::string TControle::DeriveTextControlePeriode() {
    return GetStartTextControlePeriode() + ": " + TexteDateOuEspace(GetDebutPeriodeControle()) + " - " +
           TexteDateOuEspace(GetFinPeriodeControleCalcEdition());
}

// ---- texts ----

std::string TControle::DeriveEd_HeureTxt() { return TexteHeure(GetControleDate()); }

std::string TControle::DeriveEd_DateTxt() { return TexteDateOuEspace(GetControleDate()); }

// An end time never given (0) prints blank, not midnight.
std::string TControle::DeriveEd_HeureFinControleTxt() {
    return GetHeureFinControle() == 0 ? std::string() : TexteHeure(GetHeureFinControle());
}

std::string TControle::DeriveControleDateToStr() {
    // The time is shown if the shell setting asks for it and the control is not a company control,
    // which includes controls of neither kind.
    if (!EstControleEntreprise(GetLieuType()) && Shell().ControlDateWithTimeInRoadControls())
        return TexteDateHeure(GetControleDate());
    return TexteDate(GetControleDate());
}

std::string TControle::DeriveNatureDeplacement_String() {
    // A transport type without a case, such as the initial -1, leaves the nature empty.
    std::string nature;
    switch (GetTransportType()) {
        case 0: nature = Textes().GetNational(); break;
        case 1: nature = Textes().GetInternational(); break;
        case 2: nature = Textes().GetCabotage(); break;
        default: break;
    }
    return GetAVide() ? Textes().GetAVide() + " - " + nature : nature;
}

std::string TControle::DeriveTypeTachygraphe_String() {
    switch (GetTypeTachygraphe()) {
        case 0: return Textes().GetAnalogique();
        case 1: return Textes().GetNumerique();
        case 2: return Textes().GetSans();
        case 3: return Textes().GetLesdeux();
        default: return {};
    }
}

// ---- file names and summaries ----

std::string TControle::DeriveCalc_Departement() { return Shell().GetCodePaysPoste(); }

std::string TControle::NomFichierInitialesEtDate() const {
    // This part is always 16 characters when both initials are present or replaced by "_": two
    // initials and 14 digits. In the format "nn" is the minutes, because "mm" is the month.
    // DeriveResume relies on this width.
    return Initiale(GetControleur_Prenom()) + Initiale(GetControleur_Nom()) +
           FormatDateTimeZem("yyyymmddhhnnss", GetControleDate(), TZemFormatSettings());
}

// The registration of a road control, else the company's condensed name, cleaned.
std::string TControle::NomFichierPartieNom(bool numbered) const {
    std::string partie;
    // A control that is not a road control uses the company if there is one, even when its place
    // type is not a company type. The numbered names use their own cleaning functions.
    if (EstControleRoute(GetLieuType())) {
        partie = numbered ? ReplaceFileNameCharsRegistration(GetImmatriculation())
                          : ReplaceFileNameChars(GetImmatriculation());
    } else if (const TEntreprise* entreprise = GetrEntreprise()) {
        partie = numbered ? ReplaceFileNameCharsSET(entreprise->GetNomCondense())
                          : ReplaceFileNameChars(entreprise->GetNomCondense());
    }
    // The test comes after the cleaning, so a name that the cleaning leaves empty gets the
    // placeholder too.
    return partie.empty() ? kPartieNomVide : partie;
}

// The department of the open control file, unless it is missing or a new control's temporary
// name: then the workstation's.
std::string TControle::DeriveCalc_NomFichierControle() {
    const std::string ouvert = Shell().GetNomFichierControle();
    // Characters 2 and 3 hold the department, following the control type: "R75JD..." gives "75". A
    // name shorter than three characters gives none, and the workstation's is used.
    std::string departement = Utf8Length(ouvert) >= 3 ? Utf8Copy(ouvert, 2, 2) : std::string();
    if (departement.empty() || departement == "XX" || departement == "yx") departement = GetCalc_Departement();
    // The fallback must be two characters long, because DeriveResume reads the later parts at
    // fixed positions.
    if (departement.empty()) departement = "XX";
    return GetCalc_TypeDeControle_RouE() + departement + NomFichierInitialesEtDate() + NomFichierPartieNom(false) +
           ".XML";
}

std::string TControle::DeriveCalc_NomFichierControleSET() {
    // The department comes straight from the workstation here; the name of the open control file
    // is not consulted.
    std::string departement = GetCalc_Departement();
    if (departement.empty()) departement = "XX";
    // The order number and version in front have no fixed length, so the positions used in
    // DeriveResume do not apply to this name.
    return SlashToCaret(GetNumeroBDC()) + "_" + std::to_string(GetVersion()) + "_" + GetCalc_TypeDeControle_RouE() +
           departement + NomFichierInitialesEtDate() + NomFichierPartieNom(true) + ".XML";
}

std::string TControle::DeriveResume() {
    const std::string nom = GetCalc_NomFichierControle();
    auto part = [&nom](std::int64_t position, std::int64_t count) { return Utf8Copy(nom, position, count); };
    const auto longueur = static_cast<std::int64_t>(Utf8Length(nom));
    // Cuts the file name at fixed positions: "R75JD20240305143000AB123CD.XML" becomes "R 75 JD
    // 05/03/2024 AB123CD". The name part starts at 20, after 1 + 2 + 2 + 14 characters, and 23 is
    // those 19 plus the 4 of ".XML": a length of 30 leaves 7 characters. A change to the layout in
    // DeriveCalc_NomFichierControle has to be made here as well.
    return part(1, 1) + " " + part(2, 2) + " " + part(4, 2) + " " + part(12, 2) + "/" + part(10, 2) + "/" +
           part(6, 4) + " " + UnderscoreToBlank(part(20, longueur - 23));
}

std::string TControle::DeriveChaineDefaut() {
    const std::string date = TexteDateOuEspace(GetControleDate());
    if (EstControleEntreprise(GetLieuType())) {
        const TEntreprise* entreprise = GetrEntreprise();
        std::string nom = entreprise != nullptr ? entreprise->GetNomCondense() : std::string();
        // A missing company and a company without a condensed name look the same in the label; the
        // date is still shown.
        if (nom.empty()) nom = "???";
        return GetLang_E() + ": " + nom + " (" + date + ")";
    }
    if (EstControleRoute(GetLieuType())) {
        const std::string immat = GetImmatriculation().empty() ? std::string("???") : GetImmatriculation();
        return GetLang_R() + ": " + immat + " (" + date + ")";
    }
    // Without a known kind of control the label has neither a letter nor a date.
    return "???";
}

}  // namespace karvelon
