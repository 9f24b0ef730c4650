/*
 * Finds the activity band in each column of the turn and turns its width into timed periods of
 * activity. The steps share TTablesLecture and build on each other: SeuilleActivite makes the
 * sensors binary, PremierePasse finds the reference start, SecondePasse measures again close to
 * it, LargeurType and Classe turn widths into classes, and PeriodesDesClasses joins the classes
 * into periods. Both passes measure with MesureBande, in different modes. The second pass
 * overwrites the widths of the first and puts band starts into the sensor matrix, so the order
 * cannot be changed.
 */
#include "scanner-console/lecture/AnalyseActivite.h"

#include <algorithm>
#include <cstdlib>

#include "tacho/model/zemDates.h"

namespace karvelon::lecture {

namespace {

constexpr std::uint8_t kMarque = 255;
constexpr std::uint8_t kClair = 0;
constexpr int kCapteurFin = 23;        // a band lies below this sensor
constexpr int kPontFin = 22;           // a clear sensor is bridged below this one
constexpr int kLargeurElargie = 6;     // a previous width from which a band may be widened
constexpr int kReferenceRecherche = 12;
constexpr int kToleranceRecherche = 24;
constexpr int kToleranceSuivi = 3;
constexpr int kLargeurComptee = 2;     // bands wider than this count for the reference start
constexpr int kColonnesSansBande = 120;
constexpr int kPasHistorique = 6;      // the search start follows the starts of every 6th column
constexpr int kHistorique = 9;         // ... of the 9 before
constexpr std::uint8_t kPeintPasse1 = 100;
constexpr int kPeintFond = 50;
constexpr int kPeintParCapteur = 15;
constexpr int kLargeurTypeMin = 9;
constexpr int kLargeurTypeMax = 12;
constexpr int kLargeurMax = kCapteurs;
// MesureBande reads no sensor above 23, so the byte of sensor 24 is free to carry the start once
// the thresholding is done.
constexpr std::size_t kOctetDebut = kCapteurs - 1;  // the band start is kept in the last byte
constexpr char kLettres[] = {' ', 'D', 'T', 'C'};

using TCapteurs = std::span<const std::uint8_t, kCapteurs>;

// Sensors are numbered from 1, bytes from 0. Testing for not 0 rather than for 255 lets the bands
// painted with 100 by the first pass still count as marked.
bool Marque(TCapteurs capteurs, int capteur) { return capteurs[static_cast<std::size_t>(capteur - 1)] != kClair; }

int Largeur(const TTablesLecture& tables, int colonne) { return tables.Largeurs.At(colonne, 0); }

// Mode 2 after a column of width 6 or more: the marks left within that width above the band.
int ElargitSuivi(TCapteurs capteurs, const TBande& bande, int fin, int precedente) {
    // With start 10, width 3 and a previous width of 10, sensors 20 down to 14 are looked at.
    // Three marks there give 3 + 3 = 6, more than 10 / 2, so the column takes width 10; with two
    // marks it stays at 3.
    int capteur = std::min(bande.Debut + precedente, kCapteurFin);
    while (capteur > fin && !Marque(capteurs, capteur))
        --capteur;
    int marques = 0;
    for (; capteur > fin; --capteur)
        marques += Marque(capteurs, capteur) ? 1 : 0;
    return marques > 0 && bande.Largeur + marques > precedente / 2 ? precedente : bande.Largeur;
}

// A band starting at sensor 1 is refused because its real beginning may lie below the first
// sensor.
bool Acceptable(const TBande& bande, const TCritereBande& critere) {
    return bande.Largeur >= critere.LargeurMin && bande.Debut != 1 &&
           std::abs(critere.Reference - bande.Debut) <= critere.Tolerance + critere.E;
}

void PeintPasse1(TMatriceActivite& matrice, int colonne, const TBande& bande) {
    // Bridged clear sensors are painted too, so the second pass finds the band without holes. For
    // no band the width 0 keeps the loop from using start 0 as an index.
    const auto capteurs = matrice.Colonne(colonne);
    for (int capteur = bande.Debut; capteur < bande.Debut + bande.Largeur; ++capteur)
        capteurs[static_cast<std::size_t>(capteur - 1)] = kPeintPasse1;
}

void PeintPasse2(TTablesLecture& tables) {
    for (int colonne = 1; colonne <= kColonnes; ++colonne) {
        const auto capteurs = tables.Activite.Colonne(colonne);
        // The start has to be read before the loop, which paints over its byte as sensor 24. After
        // this the starts are gone; the later steps use the widths alone.
        const int debut = capteurs[kOctetDebut];
        const int largeur = Largeur(tables, colonne);
        // Width 8 gives 170; from width 14 on the sum passes 255 and is cut to fit the byte.
        const auto dedans = static_cast<std::uint8_t>(std::min(kPeintParCapteur * largeur + kPeintFond, 255));
        for (int capteur = 1; capteur <= kCapteurs; ++capteur) {
            const bool bande = largeur > 0 && capteur >= debut && capteur < debut + largeur;
            capteurs[static_cast<std::size_t>(capteur - 1)] = bande ? dedans : static_cast<std::uint8_t>(kPeintFond);
        }
    }
}

// The search start after a band: the starts of this column and of every 6th column before it
// that is wider than 2, averaged.
int DepartSuivant(const TTablesLecture& tables, int colonne, int reference) {
    int somme = 0;
    int nombre = 0;
    // The current column is included, so its width and start must already be stored. The earlier
    // columns looked at hold second-pass values as well.
    for (int k = 0; k <= kHistorique; ++k) {
        const int avant = colonne - k * kPasHistorique;
        if (avant <= 0)
            break;
        if (Largeur(tables, avant) > kLargeurComptee) {
            somme += tables.Activite.At(avant, kOctetDebut);
            ++nombre;
        }
    }
    if (nombre == 0)
        return reference - kToleranceSuivi;
    const auto moyenne = static_cast<int>(DelphiRound(static_cast<double>(somme) / nombre));
    // One sensor of slack below the mean, but never more than 3 below the reference: with
    // reference 12, a mean of 11 gives 10 and a mean of 8 gives 9.
    return std::max(moyenne - 1, reference - kToleranceSuivi);
}

// The limits are tried from the narrowest class up. A width above the last one says nothing by
// itself and repeats the previous class, while one below the minimum is no activity and breaks
// such a run.
int ClasseDe(int largeur, int classePrecedente, int largeurMin, const std::int64_t (&limites)[3]) {
    if (largeur < largeurMin)
        return kClasseAucune;
    for (int classe = kClasseDisponibilite; classe <= kClasseConduite; ++classe)
        if (largeur <= limites[classe - 1])
            return classe;
    return classePrecedente;
}

}  // namespace

void SeuilleActivite(TMatriceActivite& matrice, std::int32_t seuil, bool parColonne) {
    for (int colonne = 1; colonne <= kColonnes; ++colonne) {
        const auto capteurs = matrice.Colonne(colonne);
        std::int32_t limite = seuil;
        if (parColonne) {
            const auto [bas, haut] = std::minmax_element(capteurs.begin(), capteurs.end());
            // The limit is computed before the column is overwritten. Lowest 20, highest 200 and
            // common threshold 90 give (110 + 90) / 2 = 100.
            limite = ((*bas + *haut) / 2 + seuil) / 2;
        }
        for (std::uint8_t& valeur : capteurs)
            valeur = valeur > limite ? kMarque : kClair;
    }
}

TBande MesureBande(TCapteurs capteurs, int depart, TModeMesure mode, const TCritereBande& critere) {
    int j = std::max(depart, 1);
    while (j < kCapteurFin && !Marque(capteurs, j))
        ++j;
    // In follow mode the start must also lie below reference + tolerance + E. With reference 12,
    // tolerance 3 and E 0 a band may start at sensors 9 to 14.
    const bool suite = mode == TModeMesure::Recherche ? j < kCapteurFin
                                                      : critere.Reference + critere.Tolerance + critere.E > j;
    if (!suite)
        return {};
    TBande bande{j, 0};
    while (j < kCapteurFin) {
        // Marks at 8, 9, 11 and 12 make one band of width 5 with the bridge, and one of width 2
        // without it. Two clear sensors in a row end the band either way.
        const bool pont = critere.Pont && j < kPontFin && Marque(capteurs, j + 1);
        if (!Marque(capteurs, j) && !pont)
            break;
        ++bande.Largeur;
        ++j;
    }
    if (mode == TModeMesure::Suivi && bande.Largeur > 0 && critere.LargeurPrecedente >= kLargeurElargie)
        bande.Largeur = ElargitSuivi(capteurs, bande, j, critere.LargeurPrecedente);
    if (mode == TModeMesure::Recherche) {
        // The call repeats itself on the sensors above this band and so compares all later bands.
        // It ends because every band moves j up by at least one sensor, and sensor 23 gives none.
        // On equal widths the lower band stays.
        const TBande suivante = MesureBande(capteurs, j, mode, critere);
        if (suivante.Largeur > bande.Largeur && std::abs(critere.Reference - suivante.Debut) <= critere.Tolerance)
            bande = suivante;
    }
    return Acceptable(bande, critere) ? bande : TBande{};
}

int PremierePasse(TTablesLecture& tables, const TParametresAnalyse& parametres) {
    // With E at 0 this tolerance admits every start from 2 to 22, as none is more than 10 from
    // sensor 12: the first pass does not yet know where the band lies.
    const TCritereBande critere{kReferenceRecherche, kToleranceRecherche, parametres.ToleranceE(), parametres.LargeurMin,
                                parametres.Pont()};
    // Starting at 1 nudges the truncated mean upwards: starts 10, 11 and 11 give 33 / 3 = 11,
    // where 32 / 3 would give 10.
    std::int64_t somme = 1;
    std::int64_t nombre = 0;
    for (int colonne = 1; colonne <= kColonnes; ++colonne) {
        const TBande bande = MesureBande(tables.Activite.Colonne(colonne), 1, TModeMesure::Recherche, critere);
        tables.Largeurs.At(colonne, 0) = static_cast<std::uint8_t>(bande.Largeur);
        if (bande.Largeur > kLargeurComptee) {
            somme += bande.Debut;
            ++nombre;
        }
        if (parametres.PeintBandes)
            PeintPasse1(tables.Activite, colonne, bande);
    }
    return nombre == 0 ? 1 : std::max(static_cast<int>(somme / nombre), 1);
}

void SecondePasse(TTablesLecture& tables, int reference, const TParametresAnalyse& parametres) {
    const int e = parametres.ToleranceE();
    const int departInitial = std::max(reference - kToleranceSuivi - e, 1);
    TCritereBande critere{reference, kToleranceSuivi, e, parametres.LargeurMin, parametres.Pont()};
    int depart = departInitial;
    int derniereBande = 0;
    for (int colonne = 1; colonne <= kColonnes; ++colonne) {
        // After a long gap the followed start may no longer fit, so the search returns to the
        // reference. With the last band in column 200 this happens from column 321 on.
        if (colonne - derniereBande > kColonnesSansBande)
            depart = departInitial;
        // This is the width just stored for the neighbour, widening included, so a wide band can
        // carry on over several damaged columns. Column 1 reads margin column 0, which neither
        // pass writes.
        critere.LargeurPrecedente = Largeur(tables, colonne - 1);
        const TBande bande = MesureBande(tables.Activite.Colonne(colonne), depart, TModeMesure::Suivi, critere);
        // Width and start are stored before DepartSuivant, which averages them; without a band
        // both become 0.
        tables.Largeurs.At(colonne, 0) = static_cast<std::uint8_t>(bande.Largeur);
        tables.Activite.At(colonne, kOctetDebut) = static_cast<std::uint8_t>(bande.Debut);
        if (bande.Largeur == 0)
            continue;
        derniereBande = colonne;
        depart = std::max(DepartSuivant(tables, colonne, reference) - e, 1);
    }
    if (parametres.PeintBandes)
        PeintPasse2(tables);
}

int LargeurType(const TTablesLecture& tables, const TParametresAnalyse& parametres) {
    std::array<std::int64_t, kLargeurMax + 1> parLargeur{};
    std::int64_t bandes = 0;
    for (int colonne = 1; colonne <= kColonnes; ++colonne) {
        const int largeur = Largeur(tables, colonne);
        if (largeur > 0) {
            ++parLargeur[static_cast<std::size_t>(std::min(largeur, kLargeurMax))];
            ++bandes;
        }
    }
    // More than 90 % (95 %) of the columns with a band, in whole numbers.
    const std::int64_t centiemes = parametres.Pont() ? 95 : 90;
    std::int64_t cumul = 0;
    int largeur = std::max(parametres.LargeurMin, 0);
    for (; largeur < kLargeurMax; ++largeur) {
        cumul += parLargeur[static_cast<std::size_t>(largeur)];
        // With 1000 band columns and 90 %, 880 up to width 9 and 40 of width 10 give 920 and stop
        // at 10. Without bands 0 > 0 never holds, so the loop runs out and the upper bound 12 is
        // returned.
        if (100 * cumul > centiemes * bandes)
            break;
    }
    return std::clamp(largeur, kLargeurTypeMin, kLargeurTypeMax);
}

void Classe(TTablesLecture& tables, int largeurType, const TParametresAnalyse& parametres) {
    const double d = largeurType;
    // With d 10, D 0.5 and T 0.75 the limits are 5, 7 and 13: widths 6 and 7 are work, 8 to 13
    // driving, and 14 repeats the column before.
    const std::int64_t limites[3] = {DelphiRound(d * parametres.D - 0.1), DelphiRound(d * parametres.T - 0.1),
                                     parametres.T > 0 ? DelphiRound(d / parametres.T) : DelphiRound(d * 1.1)};
    int precedente = kClasseAucune;  // column 0
    for (int colonne = 1; colonne <= kColonnes; ++colonne) {
        precedente = ClasseDe(Largeur(tables, colonne), precedente, parametres.LargeurMin, limites);
        tables.Classes.At(colonne, 0) = static_cast<std::uint8_t>(precedente);
    }
}

std::vector<console::TPeriodeActivite> PeriodesDesClasses(TTablesLecture& tables,
                                                          const TParametresAnalyse& parametres) {
    // With the shift P the day runs from column P + 1 to P + 1440, so classes beyond 1440 are read
    // from the wrap copy.
    CopieTour(tables.Classes);
    const int p = parametres.Decalage();
    const auto classe = [&tables](int colonne) -> std::uint8_t& { return tables.Classes.At(colonne, 0); };
    std::vector<console::TPeriodeActivite> periodes;
    bool ouverte = false;
    // Closes the open period at the minute where the next begins, so neighbours share that minute;
    // class none closes without opening.
    const auto change = [&](int nouvelle, std::int32_t minute) {
        if (ouverte)
            periodes.back().Fin = minute;
        ouverte = nouvelle != kClasseAucune;
        if (ouverte)
            periodes.push_back({kLettres[nouvelle], '0', minute, minute});
    };
    // The first column opens the day at minute 0, not at c - P = 1, so no minute is lost at the
    // start.
    change(classe(p + 1), 0);
    for (int c = p + 2; c <= p + kColonnes - 1; ++c) {
        const int ici = classe(c);
        const int avant = classe(c - 1);
        const int apres = classe(c + 1);
        if (ici == avant)
            continue;
        // A drop must last two columns, and a column followed by a higher class waits for it: 3 3
        // 1 3 stays driving throughout, and 1 2 3 goes straight from 1 to 3. A single column above
        // both neighbours still makes its own period of one minute.
        if ((avant > ici && apres != ici) || apres > ici) {
            // Written back because the next column compares itself with this corrected class.
            classe(c) = static_cast<std::uint8_t>(avant);
            continue;
        }
        change(ici, c - p);
    }
    change(kClasseAucune, console::kMinutesJour);
    if (periodes.empty())
        periodes.push_back({});
    // Just the letter changes: adjoining driving periods are not merged, and each gets its own
    // kilometre count later.
    for (console::TPeriodeActivite& periode : periodes)
        if (periode.Duree() < parametres.S)
            periode.Lettre = kLettres[kClasseConduite];
    return periodes;
}

}  // namespace karvelon::lecture
