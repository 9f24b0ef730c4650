/*
 * Builds the messages, sort orders and columns of the infringement list from plain values and
 * settings. The sort orders wrap a key taken from each infringement, with descending orders
 * obtained by reversing the key itself. The columns start as a full set of seven, from which the
 * settings remove some while the total width is kept.
 */
#include "forms/driver/core/uInfractionsConducteur.h"

#include <cctype>
#include <cstdio>

#include "model/control/BusinessClassesControle.h"
#include "shell/core/uConfigPays.h"

namespace karvelon {

namespace {

std::string DateOuBlanc(const std::string& format, TDateTime date, const TZemFormatSettings& settings) {
    return date == 0 ? std::string(" ") : FormatDateTimeZem(format, date, settings);
}

// A text key that an ascending order puts in descending order of the text (without case): each
// byte inverted in two hex digits, a terminator above every digit so that a longer text comes
// before its prefix.
std::string CleDescendante(const std::string& texte) {
    // "A" is 65, and 255 - 65 = 190 gives "BEZ"; "AB" gives "BEBDZ". At the third character B
    // sorts before Z, so "AB" comes ahead of "A".
    std::string cle;
    cle.reserve(texte.size() * 2 + 1);
    char paire[3];
    for (const char c : texte) {
        const auto octet = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
        std::snprintf(paire, sizeof paire, "%02X", 255 - octet);
        cle += paire;
    }
    return cle + "Z";
}

}  // namespace

std::string MessageAucuneInfraction(const std::string& aucune, const std::string& au, TDateTime debutPeriode,
                                    TDateTime finPeriodeCalc, bool fin23h59, const TZemFormatSettings& format) {
    TDateTime finDate = finPeriodeCalc;
    TDateTime finHeure = finPeriodeCalc;
    // An end at midnight starting 18/12 is shown as 17/12 and 23:59. The two copies are shifted
    // separately because one supplies only the day and the other only the time.
    if (fin23h59) {
        finDate -= 1;
        finHeure -= 1.0 / (24 * 60);
    }
    const std::string& jour = format.ShortDateFormat;
    return aucune + " " + DateOuBlanc(jour, DateOf(debutPeriode), format) + " " + au + " " +
           DateOuBlanc(jour, finDate, format) + " " + FormatDateTimeZem(format.LongTimeFormat, finHeure, format);
}

std::string MessageInfractionsNonRetenues(const std::string& texte, const std::vector<TConstatEcarte>& constats) {
    if (constats.empty()) return std::string();
    std::string message = texte;
    for (const TConstatEcarte& constat : constats) {
        message += "\n" + std::to_string(constat.Code);
        if (!constat.Intitule.empty()) message += " - " + constat.Intitule;
        message += " : " + std::to_string(constat.Nombre);
    }
    return message;
}

TListOrder OrdreInfractions(int mode) {
    if (mode == 1)
        return OrderByNumber<TInfraction>([](const TInfraction& i) { return i.GetDebutLocal(); });
    if (mode == 2)
        return OrderByText<TInfraction>([](const TInfraction& i) {
            // The day is written year first so that text order is date order. The time is left
            // out, so infringements of equal gravity on one day share a key.
            return CleDescendante(i.GetGravite() + FormatDateTimeZem("yyyymmdd", i.GetDebutLocal(), TZemFormatSettings()));
        });
    // Negating the date turns the ascending numeric order into newest first.
    return OrderByNumber<TInfraction>([](const TInfraction& i) { return -i.GetDebutLocal(); });
}

int ModeTriSuivant(int mode) { return mode == 0 ? 1 : mode == 1 ? 2 : 0; }

std::vector<TColonneInfraction> ColonnesInfractions(const TConfigPays& config, bool graviteEU) {
    std::vector<TColonneInfraction> colonnes = {
        {"Description", "Description", 330}, {"Durée", "duree", 50},     {"Gravité", "gravite", 70},
        {"Code", config.CP_CodeNationalDansListeInfractionsConducteur ? "nATINF" : "codeInf_EU", 60},
        {"Montant", "montant", 60},          {"Repos", "dureeReposStr", 60}, {"Ok", "flagOk", 30}};
    std::vector<int> retirees;
    // Positions count from the end as it stands at each removal: 5 is Gravité, 4 Code, 3 Montant
    // and 2 Repos. They must go in descending order, since removing a column leaves the positions
    // nearer the end unchanged. With all four gone, Description grows from 330 to 580.
    if (!config.CP_InfractionAvecGravite || !graviteEU)
        retirees.push_back(5);
    if (!config.CP_InfractionAvecCodeEU || !graviteEU)
        retirees.push_back(4);
    if (!config.CP_MontantInfractionsBelges) {
        retirees.push_back(3);
        retirees.push_back(2);
    }
    RetireColonnesDepuisFin(colonnes, retirees);
    return colonnes;
}

void RetireColonnesDepuisFin(std::vector<TColonneInfraction>& colonnes, const std::vector<int>& positions) {
    for (const int position : positions) {
        const int index = static_cast<int>(colonnes.size()) - position;
        // The first column receives the widths, so it can never be removed itself. The test also
        // skips positions past either end and makes an empty list harmless, as front() is then not
        // reached.
        if (index <= 0 || position <= 0)
            continue;
        colonnes.front().Largeur += colonnes[static_cast<std::size_t>(index)].Largeur;
        colonnes.erase(colonnes.begin() + index);
    }
}

}  // namespace karvelon
