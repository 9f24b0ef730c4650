/*
 * Builds the description of the control model and holds the members that cannot come from the
 * macro lists. ModelControle gathers the class descriptions, and the KARVELON_MODEL_DEFINE lines
 * expand each class's list a second time, outside its class. The rest is hand-written: the base
 * class's doors to texts, settings and dates, the lifetime of a controlable's link, and the lookup
 * of an EU counter by its code.
 */
#include "model/control/BusinessClassesControle.h"

#include "model/control/uControleFormats.h"
#include "tacho/model/zemUtils.h"

namespace karvelon {

const TModel& ModelControle() {
    // Built once, at the first call, from the descriptions in the order of the header's forward
    // declarations.
    static const TModel model(
        "ModelControle",
        {&TRootControle::StaticClassInfo(), &TConducteur::StaticClassInfo(), &TControlable::StaticClassInfo(),
         &TControle::StaticClassInfo(), &TEntreprise::StaticClassInfo(), &TInfraction::StaticClassInfo(),
         &TLecture::StaticClassInfo(), &TVehicule::StaticClassInfo(), &TModifActivite::StaticClassInfo(),
         &TRecapInfraction::StaticClassInfo(), &TMultiControleurInfo::StaticClassInfo(),
         &TRecapInfractionConducteur::StaticClassInfo(), &TRapportActiviteJour::StaticClassInfo(),
         &TRapportActiviteSemaine::StaticClassInfo(), &TSourceCTRLEntreprise::StaticClassInfo(),
         &TRapportActiviteVehiculeSemaine::StaticClassInfo(), &TRapportActiviteVehiculeJour::StaticClassInfo(),
         &TPreModifyActivity::StaticClassInfo(), &TRapportKilometrageVehicule::StaticClassInfo(),
         &TRapportKilometrageVehiculeEcart::StaticClassInfo(), &TSousLecture::StaticClassInfo(),
         &TCarteEntreprise::StaticClassInfo(), &TModifActiviteTXTUtilisateur::StaticClassInfo(),
         &TRecapInfractionEU::StaticClassInfo(), &TRecapInfractionFlagNotOk::StaticClassInfo(),
         &TModifActiviteNew::StaticClassInfo()});
    return model;
}

// One line for each class listed in ModelControle; a new class needs both.
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TRootControle)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TControlable)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TConducteur)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TVehicule)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TCarteEntreprise)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TControle)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TEntreprise)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TMultiControleurInfo)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TSourceCTRLEntreprise)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TLecture)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TSousLecture)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TPreModifyActivity)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TModifActivite)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TModifActiviteTXTUtilisateur)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TModifActiviteNew)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TInfraction)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TRecapInfraction)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TRecapInfractionFlagNotOk)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TRecapInfractionConducteur)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TRecapInfractionEU)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TRapportActiviteJour)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TRapportActiviteSemaine)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TRapportActiviteVehiculeJour)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TRapportActiviteVehiculeSemaine)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TRapportKilometrageVehicule)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TRapportKilometrageVehiculeEcart)

// ---- TRootControle ----

const IControleTextes& TRootControle::Textes() {
    // Has to run in each of these accessors: a derivation that got the texts without it would keep
    // its old result when they change.
    ReadsOutsideState();
    return GetControleTextes();
}

const IControleShell& TRootControle::Shell() {
    ReadsOutsideState();
    return GetControleShell();
}

const IControleFormes& TRootControle::Formes() {
    ReadsOutsideState();
    return GetControleFormes();
}

std::string TRootControle::TexteDate(TDateTime date) {
    ReadsOutsideState();
    return DateText(date);
}

std::string TRootControle::TexteDateOuEspace(TDateTime date) {
    ReadsOutsideState();
    return DateToStrOuEspace(date);
}

std::string TRootControle::TexteHeure(TDateTime date) {
    ReadsOutsideState();
    return ZemTimeToStr(date);
}

std::string TRootControle::TexteDateHeure(TDateTime date) {
    ReadsOutsideState();
    return DateTimeText(date);
}

TDateTime TRootControle::VersLocal(TDateTime utc) {
    ReadsOutsideState();
    return DateGMTToLocal(utc);
}

TDateTime TRootControle::VersUTC(TDateTime local) {
    ReadsOutsideState();
    return DateLocalToGMT(local);
}

// ---- TControlable ----

TControlable::~TControlable() = default;

IControlableLink& TControlable::GetLink() {
    // The link is made on demand, so a controlable that nobody analyses costs none, and one that
    // was dropped is made again at the next call.
    if (!rLinkZemBold_) rLinkZemBold_ = CreateControlableLink(*this);
    return *rLinkZemBold_;
}

void TControlable::Remplissage(TzemAnalyse* analyse) {
    GetLink().Remplissage(analyse);
    // Set after the link has finished: if its Remplissage throws, isLoaded keeps its former value.
    SetisLoaded(true);
}

void TControlable::PrepareDelete() {
    TRootControle::PrepareDelete();
    // The link goes after the base step, so it still exists while the base class prepares the
    // deletion.
    rLinkZemBold_.reset();
}

void TControlable::FreePlainAttributes() {
    TRootControle::FreePlainAttributes();
    rLinkZemBold_.reset();
}

// ---- TRecapInfractionEU ----

#define KARVELON_RECAP_EU_CODE_(ARG, code) #code,
// Each use of the layout wants one of its two kinds, and this empty macro swallows the other. The
// argument "_" is a filler that neither macro uses.
#define KARVELON_RECAP_EU_NONE_(ARG, code)

const std::vector<std::string>& TRecapInfractionEU::Codes() {
    // Yields "C1", "C2", "C3", "B1" and so on, in the layout's counting order; the comma after the
    // last code is allowed in a braced list.
    static const std::vector<std::string> codes{
        KARVELON_RECAP_EU_LAYOUT(KARVELON_RECAP_EU_CODE_, KARVELON_RECAP_EU_NONE_, _)};
    return codes;
}

int TRecapInfractionEU::CounterIndex(std::string_view code) const {
    const TModelMember* member = FindMemberByName("nb" + std::string(code));
    // The type test keeps the texts out: the code "C1_TXT" would find nbC1_TXT, which is a String
    // and no counter.
    if (member == nullptr || member->Info().Type() != TModelType::Integer)
        throw EModelError("RecapInfractionEU : pas de compteur pour le code " + std::string(code));
    return member->Index();
}

std::int32_t TRecapInfractionEU::GetCounter(std::string_view code) const {
    // An unknown code throws in CounterIndex, before a value is read.
    return ModelValueAs<std::int32_t>(MemberValue(CounterIndex(code)));
}

void TRecapInfractionEU::SetCounter(std::string_view code, std::int32_t value) {
    SetMemberValue(CounterIndex(code), value);
}

// A counter's text: the number, or nothing for 0.
#define KARVELON_RECAP_EU_DERIVE_(ARG, code)                                 \
    std::string TRecapInfractionEU::Derivenb##code##_TXT() {                 \
        const std::int32_t count = Getnb##code();                            \
        return count == 0 ? std::string() : std::to_string(count);           \
    }
// Writes one Derive method per code. For C1 it is Derivenb C1_TXT without the blank: a count of 3
// gives "3", a count of 0 an empty string.
KARVELON_RECAP_EU_LAYOUT(KARVELON_RECAP_EU_NONE_, KARVELON_RECAP_EU_DERIVE_, _)

}  // namespace karvelon
