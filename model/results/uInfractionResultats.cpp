// Texts and fines of infringement objects.
#include "model/results/uInfractionResultats.h"

#include "engine/results/fines/uMontantInfraction.h"

namespace karvelon {

// Gathers what a template can show. The times are the local ones, as the text is meant for
// reading; a value not copied here cannot reach the text through the overload below.
TInfractionValeurs ValeursInfraction(const TInfraction& infraction) {
    TInfractionValeurs valeurs;
    valeurs.DebutLocal = infraction.GetDebutLocal();
    valeurs.FinLocal = infraction.GetFinLocal();
    valeurs.Duree = infraction.GetDuree();
    valeurs.DebutReposLocal = infraction.GetDebutReposLocal();
    valeurs.FinReposLocal = infraction.GetFinReposLocal();
    valeurs.NombreConduite = infraction.GetNombreConduite();
    valeurs.Commentaire = infraction.GetCommentaire();
    valeurs.Gravite = infraction.GetGravite();
    return valeurs;
}

std::string FormatInfraction(const std::string& modele, const TInfraction& infraction) {
    return FormatInfraction(modele, ValeursInfraction(infraction));
}

// The rest's length is the difference of the stored UTC times, so a clock change during the rest
// does not alter it: 08:00 to 08:20 is 20 minutes in any zone.
std::int32_t GetMontantInfraction(const std::string& pays, const TInfraction& infraction) {
    return GetMontantInfraction(pays, infraction.GetCodeInf_EU(), infraction.GetDureeVal(),
                                infraction.GetFinRepos() - infraction.GetDebutRepos());
}

}  // namespace karvelon
