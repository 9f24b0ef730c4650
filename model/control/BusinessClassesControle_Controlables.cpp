// The driver, the vehicle and the company: creation defaults and derived members.
#include <algorithm>
#include <cmath>

#include "model/control/BusinessClassesControle.h"
#include "model/control/uControleFormats.h"
#include "platform/CodePage.h"
#include "tacho/sources/zemBase64.h"

namespace karvelon {

namespace {

// The separator is added once the text already holds something, so leading empty parts leave no
// trace, while an empty part further on still gets its separator: "a", "", "b" joined with ", "
// gives "a, , b".
std::string Joindre(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) text += separator;
        text += part;
    }
    return text;
}

// Decoded Base64 text; a text that does not decode gives nothing. Decoded bytes that are not
// UTF-8 are read as Windows-1252.
std::string DecodeTexteBase64(std::string_view base64) {
    std::string bytes;
    try {
        // EConvertError is the one exception turned into an empty result; another kind of
        // exception still reaches the caller.
        const std::vector<std::uint8_t> decoded = DecodeBase64(base64);
        bytes.assign(decoded.begin(), decoded.end());
    } catch (const EConvertError&) {
        return {};
    }
    // Bytes that already look like UTF-8 must pass unchanged, because converting them a second
    // time would turn each accented letter into two wrong characters.
    return platform::LooksLikeUtf8(bytes) ? bytes : platform::Cp1252ToUtf8(bytes);
}

}  // namespace

// ---- TConducteur ----

void TConducteur::CompleteCreate() {
    // A workstation without a configured regulation falls back to "UE", for which
    // DeriveNumeroModule returns module 0.
    const std::string reglementation = GetControleShell().GetReglementationPoste();
    SetReglementation(reglementation.empty() ? "UE" : reglementation);
}

std::string TConducteur::DeriveEd_DateNaissance() {
    // A birth date before 1 January 1900 counts as not given and prints as dashes; 1 January 1900
    // itself is printed.
    if (GetNaissance() < EncodeDate(1900, 1, 1)) return "----------";
    return TexteDate(GetNaissance());
}

bool TConducteur::DeriveModificationDecoupageFaite() {
    for (const TModifActivite* modif : GetrModifActivite()) {
        const std::string valeur = modif->GetValueString();
        // Character positions start at 1, so the test looks at the second character: "1M" matches,
        // "M1" does not. The length is checked first, and one matching modification of type "0" is
        // enough.
        if (modif->GetTypeModif() == "0" && Utf8Length(valeur) >= 2 && Utf8Copy(valeur, 2, 1) == "M") return true;
    }
    return false;
}

// Days from the first to the last day of the readings (local days), inside the control period.
std::int32_t TConducteur::DeriveNbJourActivites() {
    const TLectureList& lectures = GetrLecture();
    if (lectures.Count() == 0) return 0;
    // The two bounds start crossed, so the first usable reading replaces both. If no reading has
    // usable dates they stay crossed, the difference is strongly negative and the result is 0.
    TDateTime premier = EncodeDate(3000, 1, 1);
    TDateTime dernier = EncodeDate(1000, 1, 1);
    for (const TLecture* lecture : lectures) {
        const TDateTime debut = lecture->GetactivityStartDateLocal();
        const TDateTime fin = lecture->GetactivityEndDateLocal();
        // A reading with a NaN or infinite date is skipped as a whole, so its other date does not
        // widen the span either.
        if (!std::isfinite(debut) || !std::isfinite(fin)) continue;
        // Times are dropped before comparing, so a day that is partly covered counts in full: a
        // reading from 10 March 22:00 to 12 March 01:00 spans 3 days. Gaps between readings are
        // counted too, since the outer bounds alone matter.
        premier = std::min(premier, DateOf(debut));
        dernier = std::max(dernier, DateOf(fin));
    }
    // The span is cut to the control period when the driver has a control. With readings from 1 to
    // 31 March and a road control on 20 March whose period starts on 10 March, 10 to 20 March
    // remain, which is 11 days.
    if (const TControle* controle = GetrControle()) {
        premier = std::max(premier, DateOf(controle->GetDebutPeriodeControle()));
        dernier = std::min(dernier, DateOf(controle->GetFinPeriodeControleCalc()));
    }
    // The + 1 counts both end days. Readings wholly outside the period give a negative number, for
    // instance 5 March - 10 March + 1 = -4, which becomes 0.
    return std::max(0, TruncToInt32(dernier - premier + 1));
}

// The rule module: 0 EU/AETR/French, 1 Swiss, 2 Swiss 2011.
std::int32_t TConducteur::DeriveNumeroModule() {
    const std::string reglementation = GetReglementation();
    if (reglementation == "OTR2") return 1;
    if (reglementation == "OTR1") {
        const TControle* controle = GetrControle();
        // The 2011 rules need a control, because their applicability is asked for the first day of
        // its period; a driver without a control gets module 1.
        const bool applicable =
            controle != nullptr && Shell().ReglementationApplicable("OTR1", controle->GetDebutPeriodeControle());
        return applicable ? 2 : 1;
    }
    if (reglementation == "AETR") return Shell().UseModuleInfractionSuisse2011EnAETR() ? 2 : 0;
    // Every other regulation ends here, including the "UE" default set by CompleteCreate and an
    // empty text.
    return 0;
}

std::string TConducteur::DeriveCommentModifications_TXT() { return DecodeTexteBase64(GetCommentModifications()); }

std::string TConducteur::DeriveTitreConducteurPrincipalOrNot() {
    // The driver counts as the one at the wheel when a control refers to him as its main driver;
    // the link alone decides, no flag is stored for it.
    return GetrControleFromConducteurPrincipal() != nullptr ? Textes().GetSConducteurAuVolant()
                                                            : Textes().GetSConducteurEnAttente();
}

std::string TConducteur::DeriveTitulaireDesFormations() {
    std::vector<std::string> parts;
    // The order of these tests is the order in the printed text. ADR is the one entry that also
    // shows the qualification card's number and its end of validity.
    if (GetFIMO()) parts.push_back(Textes().GetFIMO());
    if (GetFCOS()) parts.push_back(Textes().GetFCOS());
    if (GetADR())
        parts.push_back(Textes().GetADR() + " " + Textes().GetN() + " " + GetCarteQualification_Numero() + " " +
                        Textes().Getjusquau() + " " + TexteDate(GetCarteQualification_FinValidite()));
    return Joindre(parts, ", ");
}

// ---- TVehicule ----

void TVehicule::CompleteCreate() {
    // "NCT" is the neutral value of a check. TControle::DeriveAnnexeCT compares the technical
    // checks with this exact text, so a check left empty at creation would be taken for a recorded
    // result.
    for (const int index :
         {miCTFreinage, miCTEchappement, miCTFumee, miCTEmissions, miCTDirection, miCTFeux, miCTRoues,
          miCTSuspension, miCTChassis, miCTTachygraphe, miCTLimiteur, miCTFuites, miCTTransparenceFenetres,
          miMDResuDocuments, miMDDocumentsTransport, miMDDocumentsConsignes, miMDDocumentsAccord,
          miMDDocumentsCertificatVehicule, miMDDocumentsCertificatConducteur, miMDResuCirculation,
          miMDCirculationMarchandiseTransport, miMDCirculationMarchandiseMode, miMDCirculationMarchandiseType,
          miMDCirculationCommun, miMDCirculationManipulation, miMDCirculationFuite, miMDCirculationONU,
          miMDCirculationSignalisation, miMDCirculationEtiquette, miMDResuEquipement, miMDEquipementLampe,
          miMDEquipementCale, miMDEquipementSignaux, miMDEquipementExtincteurs, miMDEquipementVetement})
        SetMemberValue(index, std::string("NCT"));
    // -1 means no choice yet. For the trailer type 0 is a real value, the semi-trailer, so it
    // cannot serve as the default.
    SetMDModeTransport(-1);
    SetTypeRemorque(-1);
}

std::string TVehicule::DeriveIdentifiantTXT() {
    const std::string immat = GetImmatriculation();
    if (immat.find("????") != std::string::npos || immat.empty()) return GetVIN();
    std::string pays = GetPays_ID();
    // The country is padded to three characters so that the registration starts at a fixed place:
    // "F" and "AB123CD" give "F__AB123CD". A longer country code is kept whole.
    if (Utf8Length(pays) < 3) pays.append(3 - Utf8Length(pays), '_');
    return pays + immat;
}

std::string TVehicule::DeriveTypeRemorque_String() {
    switch (GetTypeRemorque()) {
        case 0: return Textes().GetSemiRemorque();
        case 1: return Textes().GetRemorque();
        default: return {};
    }
}

// ---- TEntreprise ----

void TEntreprise::CompleteCreate() {
    SetPays("");
    // Both choices start at -1 because 0 is already a real value, goods transport for the activity
    // and public for the operating mode; -1 makes the derived texts empty.
    SetTypeActivite(-1);
    SetModeFonctionnement(-1);
}

std::string TEntreprise::DeriveDepartement() {
    // The country must match this text exactly. The department is then the first two characters of
    // the postal code, "75012" giving "75"; for other countries it is empty.
    return GetPays() == "F - France" ? Utf8Copy(GetAdresseCPostal(), 1, 2) : std::string();
}

std::string TEntreprise::DeriveTypeActivite_String() {
    switch (GetTypeActivite()) {
        case 0: return Textes().GetTransportMarchandises();
        case 1: return Textes().GetTransportPersonnes();
        default: return {};
    }
}

std::string TEntreprise::DeriveModeFonctionnement_String() {
    switch (GetModeFonctionnement()) {
        case 0: return Textes().GetPublic();
        case 1: return Textes().GetPrive();
        default: return {};
    }
}

std::string TEntreprise::DeriveNumerosirenOuIntracommunautaire() {
    return Shell().EstPaysEtranger(GetPays()) ? GetTVAIntracommunautaire() : GetNumeroSIREN();
}

// A foreign company shows its Community licence, any other its domestic one; nothing without one.
std::string TEntreprise::DeriveLicenceIntOuComm() {
    const bool etranger = Shell().EstPaysEtranger(GetPays());
    const std::string numero = etranger ? GetLicenceComNumero() : GetLicenceIntNumero();
    const std::string copie = etranger ? GetLicenceComCopieNumero() : GetLicenceIntCopieNumero();
    // One of the two numbers is enough for a text. The copy number follows the "N" label without a
    // blank, while the licence number stands in front of the dash.
    if (numero.empty() && copie.empty())
        return {};
    return numero + " - " + Textes().GetCopie() + " " + Textes().GetN() + copie;
}

}  // namespace karvelon
