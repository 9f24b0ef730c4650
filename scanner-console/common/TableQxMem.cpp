/*
 * Turns periods into fixed-length QXMEM.DBF records and writes them out as a table. A period
 * becomes an array of field texts, the disc-reading path adds durations and rest to it, and
 * EncodeEnregistrement pads the texts into a record. Records stay in memory between Cree, which
 * must come first because it sets the path and empties the list, and Ferme, which writes them
 * together. The rest before a period comes from the end of the one encoded before, so one
 * TRemplissageLecture takes a disc's periods in order.
 */
#include "scanner-console/common/TableQxMem.h"

#include <algorithm>
#include <stdexcept>

#include "platform/FileOps.h"
#include "scanner-console/common/Dossiers.h"

namespace karvelon::console {

namespace {

constexpr std::int32_t kMaxDeuxChiffres = 99;
constexpr std::int32_t kMaxQuatreCaracteres = 9999;

std::string& Champ(TChampsQxMem& champs, TChampDbf champ) { return champs[static_cast<std::size_t>(champ)]; }

// 135 minutes become "02" and "15"; past 99 hours the hours stay at "99" while the minutes keep
// their remainder.
void EcritDuree(TChampsQxMem& champs, TChampDbf heures, TChampDbf minutes, std::int32_t duree) {
    Champ(champs, heures) = DeuxChiffres(duree / 60);
    Champ(champs, minutes) = DeuxChiffres(duree % 60);
}

// The pair of fields of the period's own duration, none for the other letters.
bool PaireDuree(char lettre, TChampDbf& heures, TChampDbf& minutes) {
    switch (lettre) {
    case 'C': heures = TChampDbf::DS_COH; minutes = TChampDbf::DS_COM; return true;
    case 'T':
    case 't': heures = TChampDbf::DS_TRH; minutes = TChampDbf::DS_TRM; return true;
    case 'D':
    case 'd': heures = TChampDbf::DS_DIH; minutes = TChampDbf::DS_DIM; return true;
    default: return false;
    }
}

// An end equal to the start stays a length of 0, not a day; once the end is no longer below the
// start, a second pass changes nothing.
TPeriodeActivite FinApresDebut(TPeriodeActivite periode) {
    if (periode.Fin < periode.Debut)
        periode.Fin += kMinutesJour;
    return periode;
}

}  // namespace

TEnregistrementDbf EncodeEnregistrement(const TChampsQxMem& champs) {
    TEnregistrementDbf enregistrement;
    for (std::size_t i = 0; i < champs.size(); ++i) {
        const auto champ = static_cast<TChampDbf>(i);
        const TDescripteurChamp& descripteur = DescripteurChamp(champ);
        // Checked before padding, since resize would silently cut a longer text.
        if (champs[i].size() > descripteur.Longueur)
            throw std::length_error(std::string("QXMEM.DBF: too long for ") + std::string(descripteur.Nom));
        std::string texte = champs[i];
        texte.resize(descripteur.Longueur, ' ');
        enregistrement.Ecrit(champ, texte);
    }
    return enregistrement;
}

std::string DeuxChiffres(std::int32_t nombre) {
    const std::int32_t borne = std::clamp(nombre, 0, kMaxDeuxChiffres);
    return std::string(1, static_cast<char>('0' + borne / 10)) + static_cast<char>('0' + borne % 10);
}

std::string QuatreCaracteres(std::int32_t nombre) {
    std::string texte = std::to_string(std::clamp(nombre, 0, kMaxQuatreCaracteres));
    // At most four characters are left after the clamp, so the count of blanks can't go below
    // zero: 87 gives two blanks and "87".
    return std::string(4 - texte.size(), ' ') + texte;
}

TChampsQxMem ChampsPeriode(const TPeriodeActivite& periode) {
    const TPeriodeActivite p = FinApresDebut(periode);
    TChampsQxMem champs;
    Champ(champs, TChampDbf::DS_JOU) = std::string(1, p.Jour);
    Champ(champs, TChampDbf::DS_ACT) = std::string(1, p.Lettre);
    Champ(champs, TChampDbf::DS_DEH) = DeuxChiffres(p.Debut / 60);
    Champ(champs, TChampDbf::DS_DEM) = DeuxChiffres(p.Debut % 60);
    Champ(champs, TChampDbf::DS_FIH) = DeuxChiffres(p.Fin / 60);
    Champ(champs, TChampDbf::DS_FIM) = DeuxChiffres(p.Fin % 60);
    Champ(champs, TChampDbf::DS_KMS) = QuatreCaracteres(p.Km);
    Champ(champs, TChampDbf::DS_4SE) = DeuxChiffres(p.Valeur4S1);
    Champ(champs, TChampDbf::DS_4SI) = DeuxChiffres(p.Valeur4S2);
    return champs;
}

TEnregistrementDbf EnregistrementSemi(const TPeriodeActivite& periode) {
    TPeriodeActivite p = periode;
    p.Km = p.Valeur4S1 = p.Valeur4S2 = 0;
    return EncodeEnregistrement(ChampsPeriode(p));
}

TEnregistrementDbf TRemplissageLecture::Enregistrement(const TPeriodeActivite& periode) {
    const TPeriodeActivite p = FinApresDebut(periode);
    TChampsQxMem champs = ChampsPeriode(p);
    TChampDbf heures{}, minutes{};
    if (PaireDuree(p.Lettre, heures, minutes))
        EcritDuree(champs, heures, minutes, p.Duree());
    std::int32_t repos = 0;
    if (finPrecedente_) {
        repos = p.Debut - *finPrecedente_;
        // After an end kept as 1500, 01:00 the next day, a start at 70 gives -1430, then 10 once a
        // day is added.
        while (repos < 0)
            repos += kMinutesJour;
    }
    if (p.Lettre == 'R' || p.Lettre == 'r')
        repos += p.Duree();
    EcritDuree(champs, TChampDbf::DS_REH, TChampDbf::DS_REM, repos);
    // Kept whatever the letter, with any day shift already in it, so it may pass 1440.
    finPrecedente_ = p.Fin;
    return EncodeEnregistrement(champs);
}

bool TTableQxMem::Cree(const std::string& dossierDonnees) {
    fichier_ = FichierDans(dossierDonnees, "QXMEM.DBF");
    enregistrements_.clear();
    try {
        // An empty table is written at once, so a folder that can't be written shows here, before
        // a record is added; errors other than filesystem_error go on to the caller.
        platform::WriteFileAtomic(fichier_, EnteteDbf(0));
    } catch (const std::filesystem::filesystem_error&) {
        return false;
    }
    return true;
}

bool TTableQxMem::Ferme() {
    try {
        platform::WriteFileAtomic(fichier_, TableDbf(enregistrements_));
    } catch (const std::filesystem::filesystem_error&) {
        return false;
    }
    return true;
}

}  // namespace karvelon::console
