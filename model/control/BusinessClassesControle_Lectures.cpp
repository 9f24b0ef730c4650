// Stored readings and activity modifications: their derived members.
#include "model/control/BusinessClassesControle.h"
#include "model/control/uControleFormats.h"

namespace karvelon {

// ---- TLecture ----

std::int32_t TLecture::DeriveactivityDays() {
    return TruncToInt32(static_cast<double>(DelphiRound(GetactivityEndDate() - GetactivityStartDate() + 1)));
}

// Derived again when the shell changes LanguageChanged, as at each read.
std::string TLecture::DeriveTypeTXT() {
    GetLanguageChanged();
    return Textes().GetLibelleTypeSourceLocalise(GetSourceType());
}

TDateTime TLecture::DeriveactivityStartDateLocal() { return VersLocal(GetactivityStartDate()); }

TDateTime TLecture::DeriveactivityEndDateLocal() { return VersLocal(GetactivityEndDate()); }

std::string TLecture::DeriveChaineDefaut() {
    const TDateTime debut = GetactivityStartDateLocal();
    const TDateTime fin = GetactivityEndDateLocal();
    return Textes().GetTexteActivitesDu() + " " + TexteDateHeure(debut) + " " + Textes().GetTexteAu() + " " +
           TexteDateHeure(fin);
}

// A line feed without a carriage return before it gets one, but in the first position.
std::string TLecture::DerivesignatureCalc() {
    const std::string signature = Getsignature();
    std::string calc;
    calc.reserve(signature.size() + signature.size() / 16);
    for (std::size_t i = 0; i < signature.size(); ++i) {
        if (signature[i] == '\n' && i > 0 && signature[i - 1] != '\r') calc += '\r';
        calc += signature[i];
    }
    return calc;
}

// 2 for a reading enclosed in another, 1 for one whose sub-readings the owner's link merged.
std::int32_t TLecture::DeriveEtatLecture() {
    if (GetIgnoreArchive()) return 2;
    ReadsOutsideState();
    TControlable* owner = GetrConducteur();
    return owner != nullptr && owner->HasLink() && owner->GetLink().HasSousLecture(*this) ? 1 : 0;
}

// ---- modifications ----

std::int32_t TModifActivite::DeriveValueInteger() { return StrToIntOrZero(GetValueString()); }

// Asks the controlable's link, which is made when missing.
std::string TModifActiviteNew::Description(bool kind) {
    ReadsOutsideState();
    TControlable* controlable = GetrControlable();
    if (controlable == nullptr) return {};
    std::string typeModif;
    std::string texte;
    controlable->GetLink().DescribeModif(*this, typeModif, texte);
    return kind ? typeModif : texte;
}

std::string TModifActiviteNew::DeriveModif() { return Description(false); }

std::string TModifActiviteNew::DeriveTypeModif() { return Description(true); }

std::string TModifActiviteNew::DeriveDateModification_Str() { return TexteDateHeure(GetDateModification()); }

}  // namespace karvelon
