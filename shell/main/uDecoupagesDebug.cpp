/*
 * Walks the stored controls one by one and, inside each, its drivers, growing a
 * semicolon-separated prefix that every deeper line repeats. The two options act independently, so
 * rests can be exported without being recalculated. The finished lines stay in memory until
 * EcritDecoupages joins them with CRLF endings.
 */
#include "shell/main/uDecoupagesDebug.h"

#include <cstdio>

#include "platform/FileOps.h"
#include "tacho/model/zemUtils.h"

namespace karvelon {

namespace {

std::string DateHeure(TDateTime moment) { return DateToStrOuEspace(moment) + ";" + ZemTimeToStr(moment); }

// A TDateTime counts days, so multiplying by 1440 gives minutes, rounded to absorb binary fraction
// error. Hours do not wrap at 24: 1.875 days is 2700 minutes and prints "45:00".
std::string Duree(TDateTime duree) {
    const std::int64_t minutes = DelphiRound(duree * 1440.0);
    char texte[32];
    std::snprintf(texte, sizeof texte, "%lld:%02lld", static_cast<long long>(minutes / 60),
                  static_cast<long long>(minutes % 60));
    return texte;
}

void AjouteRepos(std::vector<std::string>& lignes, const std::string& ligne, const std::vector<TReposDecoupe>& repos) {
    for (const TReposDecoupe& r : repos)
        lignes.push_back(ligne + (r.Hebdomadaire ? "RH;" : "RJ;") + DateHeure(r.Debut) + ";" + DateHeure(r.Fin) + ";" +
                         Duree(r.Fin - r.Debut));
}

}  // namespace

std::vector<std::string> RecalculDecoupages(IControlesDecoupage& controles, const TOptionsDecoupage& options,
                                            const std::function<void(int fait, int total)>& progression) {
    std::vector<std::string> lignes;
    const int total = controles.NombreControles();
    for (int i = 0; i < total; ++i) {
        const std::string ligneControle = controles.OuvreControle(i) + ";";
        lignes.push_back(ligneControle);
        const int conducteurs = controles.NombreConducteurs();
        for (int c = 0; c < conducteurs; ++c) {
            const std::string ligne = ligneControle + controles.ChargeConducteur(c) + ";";
            lignes.push_back(ligne);
            // The cutting comes before the export so that, with both options on, the rests read
            // below come after the new run.
            if (options.Recalcul)
                controles.Decoupe(c, options.Module);
            if (options.Exportation)
                AjouteRepos(lignes, ligne, controles.Repos(c));
        }
        // Closed after its last driver: the rests are copied into text lines before this.
        controles.FermeControle();
        if (progression)
            progression(i + 1, total);
    }
    return lignes;
}

void EcritDecoupages(const std::filesystem::path& dossier, const std::vector<std::string>& lignes) {
    std::string contenu;
    for (const std::string& ligne : lignes)
        contenu += ligne + "\r\n";
    platform::WriteFileAtomic(dossier / "DECOUPAGE.CSV", contenu);
}

}  // namespace karvelon
