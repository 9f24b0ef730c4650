/*
 * Supplies the toy model's class list, its sample data and the bodies of its derivations and
 * hooks. Every derivation except DeriveTitreCourt adds one to its counter, so a test can see how
 * often a value was computed. Counters and clock live as long as the process and are not reset
 * here, so a test has to reset them or compare with an earlier reading.
 */
#include "model/framework/testing/ToyModel.h"

namespace karvelon::toy {

TToyCounters& ToyCounters() {
    static TToyCounters counters;
    return counters;
}

std::int32_t& ToyClock() {
    static std::int32_t clock = 0;
    return clock;
}

const TModel& ToyModel() {
    // Lists every class of the header, the link class included. A new class has to be added here
    // and to the definitions below.
    static const TModel model(
        "ModelToy", {&TToyRoot::StaticClassInfo(), &TDossier::StaticClassInfo(), &TPersonne::StaticClassInfo(),
                     &TChauffeur::StaticClassInfo(), &TAmende::StaticClassInfo(), &TBureau::StaticClassInfo(),
                     &TRapport::StaticClassInfo(), &TCategorie::StaticClassInfo(),
                     &TLienPersonneCategorie::StaticClassInfo()});
    return model;
}

KARVELON_MODEL_DEFINE(KARVELON_MODEL_TToyRoot)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TDossier)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TPersonne)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TChauffeur)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TAmende)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TBureau)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TRapport)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TCategorie)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TLienPersonneCategorie)

TDossier& AddToyDossier(TModelSpace& space, int people, int finesEach) {
    TDossier& dossier = space.Create<TDossier>();
    const std::int32_t n = dossier.Id();
    dossier.SetTitre("Contrôle n° " + std::to_string(n));
    dossier.SetLieuType(n % 4);
    // Sevenths have mostly no exact binary form, so saving and loading must keep all digits:
    // number 10 gives about 40001.43.
    dossier.SetOuverture(40000.0 + n / 7.0);
    // The line break and the angle brackets need care in XML, so this note exercises writer and
    // reader.
    dossier.SetNote("Observations\r\nsur deux lignes <" + std::to_string(n) + ">");
    TBureau& bureau = space.Create<TBureau>();
    bureau.SetNom("Bureau " + std::to_string(n % 10));
    dossier.SetrBureau(&bureau);
    for (int p = 0; p < people; ++p) {
        TPersonne& personne = dossier.GetrPersonne().AddNew();
        personne.SetNom("Nom" + std::to_string(n * 100 + p));
        personne.SetPrenom(p % 2 == 0 ? "Élise" : "Jean-Marc");
        personne.SetNaissance(25000 + p);
        personne.SetDebut(40000.25 + p / 3.0);
        personne.SetTaux(p * 0.1);
        // People 0, 3, 6 and so on keep the balance unset, so the nullable attribute occurs both
        // with and without a value.
        if (p % 3 != 0) personne.SetSolde(TCurrency::FromUnits(n * 10000 + p));
        for (int f = 0; f < finesEach; ++f) {
            TAmende& amende = personne.GetrAmende().AddNew();
            amende.SetCode(f + 1);
            amende.SetMontant(TCurrency::FromUnits(1350000));
        }
        if (p == 0) dossier.SetrResponsable(&personne);
    }
    return dossier;
}

// ---- TDossier ----

void TDossier::CompleteCreate() {
    SetTitre("Nouveau");
    // -1 lies outside the 0 to 3 that AddToyDossier assigns, so an untouched place type can be
    // recognised.
    SetLieuType(-1);
}

std::int32_t TDossier::DeriveNbPersonnes() {
    ++ToyCounters().NbPersonnes;
    return GetrPersonne().Count();
}

std::string TDossier::DeriveResume() {
    ++ToyCounters().Resume;
    // Without people there is no first one, and a new case file reads "Nouveau / -".
    const TPersonne* first = GetrPersonne().First();
    return GetTitre() + " / " + (first != nullptr ? first->AsString() : std::string("-"));
}

// Also writes the stored copy, as a derivation may.
std::int32_t TDossier::DeriveNbAmendesCalc() {
    ++ToyCounters().NbAmendesCalc;
    std::int32_t total = 0;
    // Adds up the people's own derived counts, so one derivation rests on others: three people
    // with two fines each give 6.
    for (const TPersonne* personne : GetrPersonne()) total += personne->GetNbAmendes();
    SetNbAmendesStocke(total);
    return total;
}

std::string TDossier::DeriveHorodatage() {
    ++ToyCounters().Horodatage;
    // The clock is no part of the model, so no change to an object could show that this text is
    // out of date; the derivation has to declare it.
    ReadsOutsideState();
    return GetTitre() + "@" + std::to_string(ToyClock());
}

std::string TDossier::DeriveTitreCourt() { return GetTitre().substr(0, 3); }

// Reads itself: the value as it stands, without deriving again.
std::int32_t TDossier::DeriveBoucle() {
    ++ToyCounters().Boucle;
    return GetBoucle() + 1;
}

// ---- TBureau ----

std::int32_t TBureau::DeriveNbDossiers() {
    ++ToyCounters().NbDossiers;
    // Counts over the whole space and not through rDossier, so every office gives the same number.
    return static_cast<std::int32_t>(Space().AllInstances<TDossier>().size());
}

// ---- TPersonne ----

void TPersonne::CompleteCreate() { SetActif(true); }

void TPersonne::PrepareDelete() {
    ++ToyCounters().PrepareDelete;
    // Resetting an empty pointer does nothing, so this hook and FreePlainAttributes may both run,
    // in either order.
    lien_.reset();
}

void TPersonne::FreePlainAttributes() {
    ++ToyCounters().FreePlainAttributes;
    TToyRoot::FreePlainAttributes();
    lien_.reset();
}

std::string& TPersonne::Lien() {
    // The name is taken at the first call; a later SetNom does not change the text until lien_ has
    // been released.
    if (!lien_) lien_ = std::make_unique<std::string>("lien de " + GetNom());
    return *lien_;
}

std::int32_t TPersonne::DeriveNbAmendes() {
    ++ToyCounters().NbAmendes;
    return GetrAmende().Count();
}

TDateTime TPersonne::DeriveDebutLocal() {
    ++ToyCounters().DebutLocal;
    // A TDateTime counts days, so 2/24 is two hours: 40000.25, six o'clock, gives eight o'clock.
    return GetDebut() + 2.0 / 24.0;
}

// The exact inverse of DeriveDebutLocal. Both offsets must stay equal, or a written value would
// read back shifted.
void TPersonne::ReverseDeriveDebutLocal(const TDateTime& value) { SetDebut(value - 2.0 / 24.0); }

}  // namespace karvelon::toy
