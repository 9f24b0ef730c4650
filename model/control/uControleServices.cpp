/*
 * Lets the control model reach texts, shell, forms and country profile through four replaceable
 * services, each with a built-in implementation. Each service pairs a global pointer with a setter
 * that stores it and a getter that returns the installed object or, while the pointer is null, a
 * static object of the base class. Since the virtual methods have bodies here, an implementation
 * overrides only what it needs and keeps the built-in answer for the rest. The setters take no
 * lock, so an installation must not run while another thread is using a getter.
 */
#include "model/control/uControleServices.h"

#include <array>
#include <utility>

#include "tacho/download/zemFileName1B.h"

namespace karvelon {

namespace {

// Null selects the built-in object. A reference already taken from a getter does not follow a
// later installation, so it is better fetched again at each use than kept.
const IControleTextes* gTextes = nullptr;
const IControleShell* gShell = nullptr;
const IControleFormes* gFormes = nullptr;
const IRecapProfil* gProfil = nullptr;

// Labels of the source-type codes.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kLibellesTypeSource{{
    {"C_", "Lecture de carte"},
    {"CF", "Lecture de carte : Fichier"},
    {"CC", "Lecture de carte : Carte"},
    {"T_", "Lecture du Tachygraphe"},
    {"TF", "Lecture du Tachygraphe : Fichier"},
    {"TT", "Lecture du Tachygraphe : Vidage"},
    {"MR", "Saisie manuelle - Resume"},
    {"MV", "Saisie manuelle - Reel"},
    {"IR", "Importation vehicule - Reel"},
    {"4A", "Lecture Lumo 7 - Automatique"},
    {"4S", "Lecture Lumo 7 - Semi-Automatique"},
    {"DI", "Image disque"},
}};

}  // namespace

// ---- texts ----

IControleTextes::~IControleTextes() = default;

// The texts are returned by value, so an override may build them on the fly, and the caller's copy
// outlives a change of the installed object.
std::string IControleTextes::GetPublic() const { return "Public"; }
std::string IControleTextes::GetPrive() const { return "Privé"; }
std::string IControleTextes::GetCopie() const { return "Copie"; }
std::string IControleTextes::GetAnalogique() const { return "Analogique"; }
std::string IControleTextes::GetNumerique() const { return "Numérique"; }
std::string IControleTextes::GetSans() const { return "Sans"; }
std::string IControleTextes::GetLesdeux() const { return "Les deux"; }
std::string IControleTextes::GetAVide() const { return "A vide"; }
std::string IControleTextes::GetCabotage() const { return "Cabotage"; }
std::string IControleTextes::GetInternational() const { return "International"; }
std::string IControleTextes::GetNational() const { return "National"; }
std::string IControleTextes::GetFCOS() const { return "FCOS"; }
std::string IControleTextes::GetADR() const { return "ADR"; }
std::string IControleTextes::GetFIMO() const { return "FIMO"; }
std::string IControleTextes::Getjusquau() const { return "jusqu'au"; }
std::string IControleTextes::GetN() const { return "N°"; }
std::string IControleTextes::GetRemorque() const { return "Remorque"; }
std::string IControleTextes::GetSemiRemorque() const { return "Semi-remorque"; }
std::string IControleTextes::GetSConducteurAuVolant() const { return "Conducteur au volant au moment du contrôle"; }
std::string IControleTextes::GetSConducteurEnAttente() const { return "Conducteur en attente lors du contrôle"; }
std::string IControleTextes::GetTransportMarchandises() const { return "Transport de Marchandises"; }
std::string IControleTextes::GetTransportPersonnes() const { return "Transport de Personnes"; }
std::string IControleTextes::GetTexteActivitesDu() const { return "Activités du"; }
std::string IControleTextes::GetTexteAu() const { return "au"; }

std::string IControleTextes::GetLibelleTypeSourceLocalise(std::string_view code) const {
    // The key must match exactly, case included: "CC" finds its label, while "cc" falls through to
    // the question marks.
    for (const auto& [key, libelle] : kLibellesTypeSource)
        if (key == code) return std::string(libelle);
    return "???";
}

const IControleTextes& GetControleTextes() {
    // Built at the first call, so the getter also works while other static objects are still being
    // initialised; the language makes this first construction thread-safe.
    static const IControleTextes builtIn;
    return gTextes != nullptr ? *gTextes : builtIn;
}

void SetControleTextes(const IControleTextes* textes) { gTextes = textes; }

// ---- shell ----

IControleShell::~IControleShell() = default;

TDateTime IControleShell::Maintenant() const { return NowLocalDateTime(); }

std::string IControleShell::GetCodePaysPoste() const { return "__"; }

std::string IControleShell::GetReglementationPoste() const { return "UE"; }

std::int32_t IControleShell::GetSessionLieuType() const { return 0; }

// Goes through the virtual Maintenant, so an override that supplies another clock moves this date
// too. A TDateTime counts days, so the time of day is kept: the period starts exactly 28 days
// back, not at midnight. The built-in answer is the same for every place type.
TDateTime IControleShell::CalculeDebutPeriodeControle(std::int32_t) const { return Maintenant() - 28; }

std::string IControleShell::GetNomFichierControle() const { return {}; }

bool IControleShell::EstPaysEtranger(std::string_view pays) const { return !pays.empty(); }

bool IControleShell::ControlDateWithTimeInRoadControls() const { return true; }

bool IControleShell::UseModuleInfractionSuisse2011EnAETR() const { return false; }

bool IControleShell::ReglementationApplicable(std::string_view code, TDateTime debutPeriodeControle) const {
    // The year 3000 serves as "never": a code that matches none of the branches keeps it and fails
    // the comparison for any realistic date.
    TDateTime debut = EncodeDate(3000, 1, 1);
    if (code == "UE") debut = EncodeDate(2007, 4, 11);
    else if (code == "AETR" || code == "OTR1" || code == "OTR2") debut = EncodeDate(2008, 1, 1);
    // The first day itself counts, and only the start of the period is looked at: for "UE" a
    // period from 2007-04-11 00:00 passes, and one from 2007-04-10 23:00 does not, even if it runs
    // past the limit.
    return debutPeriodeControle >= debut;
}

std::int32_t IControleShell::GetCodeGraviteNatinf(std::string_view) const { return -1; }

// nullopt keeps a missing entry apart from an entry that exists but holds no bytes.
std::optional<std::string> IControleShell::ExtractEntreeArchive(const std::string&) const { return std::nullopt; }

const IControleShell& GetControleShell() {
    static const IControleShell builtIn;
    return gShell != nullptr ? *gShell : builtIn;
}

void SetControleShell(const IControleShell* shell) { gShell = shell; }

// ---- forms ----

IControleFormes::~IControleFormes() = default;

// Callers must test the optional before they use the picture, since without installed forms there
// is never one.
std::optional<TModelBlob> IControleFormes::CreateBitmapInfraction(const TInfraction&) const { return std::nullopt; }

const IControleFormes& GetControleFormes() {
    static const IControleFormes builtIn;
    return gFormes != nullptr ? *gFormes : builtIn;
}

void SetControleFormes(const IControleFormes* formes) { gFormes = formes; }

// ---- country profile ----

IRecapProfil::~IRecapProfil() = default;

bool IRecapProfil::IsPaysSet() const { return false; }

const IRecapProfil& GetRecapProfil() {
    // The built-in object has no state, so one const instance can serve all callers.
    static const IRecapProfil builtIn;
    return gProfil != nullptr ? *gProfil : builtIn;
}

void SetRecapProfil(const IRecapProfil* profil) { gProfil = profil; }

}  // namespace karvelon
