/*
 * Turns the result table of a reading into a paged list on the console, followed by its totals.
 * LitQxMem cuts the file into raw records, LignesResultat converts them to numbers, and TexteLigne
 * and LignesTotaux make the text that MontreResultats puts on the screen. The steps before
 * MontreResultats don't touch the console, and a table that can't be read ends in a message
 * instead of a list.
 */
#include "scanner-console/diag/ListeResultats.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "acquisition/disc/LigneParametres.h"
#include "platform/FileOps.h"
#include "scanner-console/common/Format.h"
#include "scanner-console/common/Periodes.h"
#include "scanner-console/diag/EcranDiag.h"

namespace karvelon::diag {

namespace {

constexpr std::size_t kTailleMaxTable = 1 << 20;
constexpr std::size_t kEnteteMinimal = 32;
constexpr int kLignePremiere = 4;

// Reads a little-endian number, starting from its last byte: the bytes 02 01 give 0x0102 = 258.
// There is no bounds check here, so the caller must know that position + taille lies within the
// data.
std::uint32_t Mot(const std::string& octets, std::size_t position, std::size_t taille) {
    std::uint32_t valeur = 0;
    for (std::size_t i = taille; i-- > 0;)
        valeur = valeur << 8 | static_cast<unsigned char>(octets[position + i]);
    return valeur;
}

// A field that doesn't hold a number counts as 0, so a damaged field doesn't stop the list.
std::int32_t Nombre(const TEnregistrementDbf& e, TChampDbf champ) {
    return static_cast<std::int32_t>(LitEntierChamp(e.Lit(champ)).value_or(0));
}

std::int32_t Minutes(const TEnregistrementDbf& e, TChampDbf heures, TChampDbf minutes) {
    return Nombre(e, heures) * 60 + Nombre(e, minutes);
}

// Pads the text with blanks up to the column (1-based) the next text starts at.
void Jusqua(std::string& texte, std::size_t colonne) {
    // For column 18 the text grows to 17 characters. Text that already reaches further is left
    // alone, and what follows is then shifted right instead of cutting it.
    if (texte.size() < colonne - 1)
        texte.resize(colonne - 1, ' ');
}

}  // namespace

std::optional<std::vector<TEnregistrementDbf>> LitQxMem(const std::filesystem::path& fichier) {
    std::string octets;
    try {
        octets = platform::ReadFileBounded(fichier, kTailleMaxTable);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
    // Ensures that the header fields read below, up to byte 9, exist.
    if (octets.size() < kEnteteMinimal)
        return std::nullopt;
    // In a dBASE header the record count takes four bytes from offset 4 and the header length two
    // bytes from offset 8. The records start right after the header.
    const std::uint32_t nombre = Mot(octets, 4, 4);
    const std::size_t entete = Mot(octets, 8, 2);
    std::vector<TEnregistrementDbf> enregistrements;
    for (std::size_t i = 0; i < nombre; ++i) {
        const std::size_t debut = entete + i * kDbfLongueurEnregistrement;
        // The count in the header may promise more than the file holds; reading stops before the
        // first record that would be cut off.
        if (debut + kDbfLongueurEnregistrement > octets.size())
            break;
        enregistrements.emplace_back(std::string_view(octets).substr(debut, kDbfLongueurEnregistrement));
    }
    return enregistrements;
}

std::vector<TLigneResultat> LignesResultat(const std::vector<TEnregistrementDbf>& enregistrements) {
    std::vector<TLigneResultat> lignes;
    for (const TEnregistrementDbf& e : enregistrements) {
        // A blank activity ends the list, even if later records are filled. The test for empty
        // must come first, as front() needs a character.
        const std::string_view act = e.Lit(TChampDbf::DS_ACT);
        if (act.empty() || act.front() == ' ')
            break;
        TLigneResultat ligne;
        ligne.Debut = Minutes(e, TChampDbf::DS_DEH, TChampDbf::DS_DEM);
        ligne.Fin = Minutes(e, TChampDbf::DS_FIH, TChampDbf::DS_FIM);
        ligne.Activite = act.front();
        ligne.Duree = ligne.Fin - ligne.Debut;
        // A period that runs past midnight has its end before its start: 23:30 to 00:15 is 15 -
        // 1410 = -1395, and adding 1440 gives 45 minutes.
        while (ligne.Duree < 0)
            ligne.Duree += console::kMinutesJour;
        ligne.Km = Nombre(e, TChampDbf::DS_KMS);
        ligne.Valeur1 = Nombre(e, TChampDbf::DS_4SE);
        ligne.Valeur2 = Nombre(e, TChampDbf::DS_4SI);
        lignes.push_back(ligne);
    }
    return lignes;
}

std::string TexteDuree(std::int64_t minutes) {
    char texte[24];
    // Hours aren't limited to a day: 125 gives "2:05" and 1500 gives "25:00".
    std::snprintf(texte, sizeof texte, "%lld:%02lld", static_cast<long long>(minutes / 60),
                  static_cast<long long>(minutes % 60));
    return texte;
}

// Columns of the heading "Début  Fin  Act  Conduite  Travail  Dispo.   Kms  4S  4S".
std::string TexteLigne(const TLigneResultat& ligne) {
    std::string texte = HeureMinute(ligne.Debut) + "  " + HeureMinute(ligne.Fin) + "  " + ligne.Activite;
    // The duration goes under the heading of its activity. Other letters give 0, and their line
    // shows no duration.
    const std::size_t colonne = ligne.Activite == 'C' ? 18 : ligne.Activite == 'T' ? 28 : ligne.Activite == 'D' ? 37 : 0;
    if (colonne) {
        Jusqua(texte, colonne);
        texte += console::AligneADroite(TexteDuree(ligne.Duree), 6);
    }
    Jusqua(texte, 45);
    texte += console::Largeur(ligne.Km, 4) + "  " + console::Largeur(ligne.Valeur1, 2) + "  " +
             console::Largeur(ligne.Valeur2, 2);
    return texte;
}

// Activities other than C, T and D add nothing to the durations or the general total, but their 4S
// values still enter the sums and the maximum.
std::vector<std::string> LignesTotaux(const std::vector<TLigneResultat>& lignes, std::int64_t m,
                                      const TMessages& messages) {
    std::int64_t conduite = 0, travail = 0, dispo = 0, somme1 = 0, somme2 = 0, maximum = 0;
    for (const TLigneResultat& l : lignes) {
        if (l.Activite == 'C')
            conduite += l.Duree;
        else if (l.Activite == 'T')
            travail += l.Duree;
        else if (l.Activite == 'D')
            dispo += l.Duree;
        somme1 += l.Valeur1;
        somme2 += l.Valeur2;
        maximum = std::max<std::int64_t>({maximum, l.Valeur1, l.Valeur2});
    }
    std::vector<std::string> totaux = {
        messages[msg::kTotalConduite] + TexteDuree(conduite),
        messages[msg::kTotalTravail] + TexteDuree(travail),
        messages[msg::kTotalDisponibilite] + TexteDuree(dispo),
        messages[msg::kTotalGeneral] + TexteDuree(conduite + travail + dispo),
    };
    // The second modulo keeps a negative M within 0 to 99: -1 becomes 99, while 201 becomes 1.
    const std::int64_t mode = ((m % 100) + 100) % 100;
    if (mode == 0)
        totaux.push_back(messages[msg::kVitesseMax] + std::to_string(maximum * 10));
    else if (mode == 1)
        totaux.push_back(messages[msg::kSommes4S] + std::to_string(somme1) + "  " + std::to_string(somme2));
    else
        totaux.push_back(messages[msg::kComptes4S] + std::to_string(somme1) + " " + TexteDuree(somme1) + "  " +
                         std::to_string(somme2) + " " + TexteDuree(somme2));
    return totaux;
}

void MontreResultats(console::TFenetres& fenetres, const TMessages& messages, const std::filesystem::path& table,
                     std::int64_t m) {
    console::IConsole& ecran = fenetres.Console();
    EcranTitre(fenetres, messages[msg::kTitreResultat]);
    const std::optional<std::vector<TEnregistrementDbf>> enregistrements = LitQxMem(table);
    if (!enregistrements) {
        ecran.GotoXY(1, kLignePremiere);
        ecran.Write(messages[msg::kTableIllisible]);
        AttendTouche(ecran, messages[msg::kAppuyezTouche]);
        return;
    }
    const std::vector<TLigneResultat> lignes = LignesResultat(*enregistrements);
    int ligneEcran = kLignePremiere;
    // Writes the heading and sends the next record back to the top row; a new page needs both.
    auto enTete = [&] {
        ecran.GotoXY(1, 3);
        ecran.Write(messages[msg::kEnteteResultat]);
        ligneEcran = kLignePremiere;
    };
    enTete();
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        // Checked before a record is written, not after, so exactly 21 records fill rows 4 to 24
        // without bringing up an empty second page.
        if (ligneEcran >= kLignePremiere + kLignesParPage) {
            AttendTouche(ecran, messages[msg::kPageSuivante]);
            EcranTitre(fenetres, messages[msg::kTitreResultat]);
            enTete();
        }
        ecran.GotoXY(1, ligneEcran++);
        ecran.Write(TexteLigne(lignes[i]));
    }
    // The totals get a screen of their own, also when the list is empty.
    AttendTouche(ecran, messages[msg::kPageSuivante]);
    EcranTitre(fenetres, messages[msg::kTitreResultat]);
    int ligne = kLignePremiere;
    for (const std::string& total : LignesTotaux(lignes, m, messages)) {
        ecran.GotoXY(1, ligne++);
        ecran.Write(total);
    }
    AttendTouche(ecran, messages[msg::kAppuyezTouche]);
}

}  // namespace karvelon::diag
