/*
 * Turns the records of a disc's activity table into a continuous run of periods, and exported
 * periods back into such a table. When reading, the record count is checked against the table's
 * size first; each live record then closes the hole after the previous period before it is added,
 * so records have to come in time order, as nothing sorts them. When writing, PrepareJoursExport
 * has to run before the records are built, because durations are plain end minus start. Times are
 * minutes throughout and become two-digit hours and minutes only inside a record.
 */
#include "acquisition/disc/EnregistreDisque.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/FileNames.h"
#include "platform/FileOps.h"
#include "platform/CodePage.h"

namespace karvelon {

namespace {

constexpr std::size_t kDebutTexte = 22;  // DS_REF, DS_LIB and DS_VAL, one after the other
constexpr std::size_t kLongueurTexte = 28;
constexpr std::size_t kOctetsDebutTable = 10;

// The number right-aligned in width characters, or the first width characters of a longer one.
std::string Aligne(std::int32_t nombre, std::size_t largeur, char remplissage) {
    std::string texte = std::to_string(nombre);
    if (texte.size() < largeur)
        texte.insert(0, largeur - texte.size(), remplissage);
    return texte.substr(0, largeur);
}

TPeriodeDisque PeriodeGeneree(char type, std::uint8_t jour, std::int32_t debut, std::int32_t fin) {
    TPeriodeDisque periode;
    periode.TypeActivite = periode.TypeLu = type;
    periode.Jour = jour;
    periode.Debut = debut;
    periode.Fin = fin;
    periode.Texte.assign(kLongueurTexte, ' ');
    return periode;
}

// Needs a whole 66-byte record. The direct indexes count from 0 but the field reader counts from
// 1, so the start hour at byte 6 is asked for as position 7. Hour 07 and minute 45 give 465.
TPeriodeDisque PeriodeLue(std::string_view enregistrement) {
    TPeriodeDisque periode;
    periode.TypeActivite = periode.TypeLu = enregistrement[5];
    periode.Jour = static_cast<std::uint8_t>(enregistrement[4] - '0');
    periode.Debut = GetNumberFromDbfField(enregistrement, 7, 2) * 60 + GetNumberFromDbfField(enregistrement, 9, 2);
    periode.Fin = GetNumberFromDbfField(enregistrement, 11, 2) * 60 + GetNumberFromDbfField(enregistrement, 13, 2);
    periode.Km = GetNumberFromDbfField(enregistrement, 15, 4);
    // Cut before the conversion: the 28 characters are bytes of the table, and the UTF-8 text can
    // be longer.
    periode.Texte = platform::Cp1252ToUtf8(std::string(enregistrement.substr(kDebutTexte, kLongueurTexte)));
    return periode;
}

// The rest gap (one, or two over midnight) between the last period and a period from debut.
void AjouteEcart(std::vector<TPeriodeDisque>& periodes, std::int32_t debut) {
    const std::int32_t fin = periodes.back().Fin;
    // Minute 1440 of one day and minute 0 of the next are the same instant, so they meet without a
    // gap.
    if (fin == debut || (fin == kMinutesJour && debut == 0))
        return;
    // A period that ends at 1440 or later leaves nothing of its own day to fill, so the gap starts
    // at minute 0 of day 1.
    TPeriodeDisque ecart = fin < kMinutesJour ? PeriodeGeneree('-', periodes.back().Jour, fin, debut)
                                              : PeriodeGeneree('-', 1, 0, debut);
    if (ecart.Debut <= ecart.Fin) {
        periodes.push_back(ecart);
        return;
    }
    // A start earlier on the clock than the last end means midnight was crossed: an end at 1380
    // and a start at 60 give 1380 to 1440 on the last period's day, then 0 to 60 on day 1.
    ecart.Fin = kMinutesJour;
    periodes.push_back(ecart);
    periodes.push_back(PeriodeGeneree('-', 1, 0, debut));
}

void AjouteEnregistrement(std::vector<TPeriodeDisque>& periodes, std::string_view enregistrement) {
    const TPeriodeDisque periode = PeriodeLue(enregistrement);
    // The first live record also creates what precedes it. Day character 0 gives one outside
    // period up to the start; with any other character, day 0 lies wholly outside and day 1 opens
    // with rest.
    if (periodes.empty()) {
        const bool premierJour = enregistrement[4] == '0';
        periodes.push_back(PeriodeGeneree('_', 0, 0, premierJour ? periode.Debut : kMinutesJour));
        if (!premierJour)
            periodes.push_back(PeriodeGeneree('-', 1, 0, periode.Debut));
    }
    // Adds nothing behind the opening periods, which end exactly at this start.
    AjouteEcart(periodes, periode.Debut);
    periodes.push_back(periode);
}

// The whole records that follow the header, by the table's size.
std::uint64_t EnregistrementsPresents(std::istream& table) {
    const std::istream::pos_type ici = table.tellg();
    table.seekg(0, std::ios::end);
    const std::streamoff taille = table.tellg();
    table.seekg(ici);
    // Also catches the -1 of a failed tellg. Without this test the subtraction would go negative
    // and turn into a huge unsigned count.
    if (taille < static_cast<std::streamoff>(kDbfLongueurEntete))
        return 0;
    // The division drops a partial record and the end-of-file byte: 838 bytes leave 133 after the
    // header, hence 2 records.
    return static_cast<std::uint64_t>(taille - static_cast<std::streamoff>(kDbfLongueurEntete)) /
           kDbfLongueurEnregistrement;
}

void EcritDureeHHMM(TEnregistrementDbf& enregistrement, TChampDbf heures, TChampDbf minutes, std::int32_t duree) {
    enregistrement.Ecrit(heures, Format2Chiffres(duree / 60));
    enregistrement.Ecrit(minutes, Format2Chiffres(duree % 60));
}

}  // namespace

std::int32_t GetNumberFromDbfField(std::string_view enregistrement, std::size_t position, std::size_t longueur) {
    // Position 0 would wrap around in the subtraction below, and a position beyond the end would
    // make substr throw.
    if (position < 1 || position > enregistrement.size())
        return 0;
    // Holding the number at 214748363 before each step keeps the result within 32 bits, as the
    // largest outcome is 2147483639. One more in the cap and a final 9 would overflow.
    constexpr std::int32_t kPlafond = std::numeric_limits<std::int32_t>::max() / 10 - 1;
    std::int32_t nombre = 0;
    for (char c : enregistrement.substr(position - 1, longueur))
        if (c >= '0' && c <= '9')
            nombre = std::min(nombre, kPlafond) * 10 + (c - '0');
    return nombre;
}

std::vector<TPeriodeDisque> LitActivitesDBF(std::istream& table) {
    char debut[kOctetsDebutTable];
    if (!table.read(debut, sizeof debut))
        throw EInOutError("Table d'activités tronquée : en-tête incomplet");
    std::uint32_t nombre = 0;
    // The count is stored low byte first, so it is built from byte 7 down to byte 4: 2C 01 00 00
    // gives 300. The unsigned cast keeps bytes from 80 up from being sign-extended.
    for (int i = 7; i >= 4; --i)
        nombre = nombre << 8 | static_cast<unsigned char>(debut[i]);
    const std::uint64_t presents = EnregistrementsPresents(table);
    if (nombre > presents)
        throw EInOutError("Table d'activités tronquée : " + std::to_string(nombre) + " enregistrement(s) annoncé(s), " +
                          std::to_string(presents) + " présent(s)");
    // With a count of 0 the table may even be shorter than its header, since no record is read
    // after this.
    table.seekg(static_cast<std::streamoff>(kDbfLongueurEntete));
    std::vector<TPeriodeDisque> periodes;
    std::string enregistrement(kDbfLongueurEnregistrement, ' ');
    for (std::uint32_t i = 0; i < nombre; ++i) {
        if (!table.read(enregistrement.data(), static_cast<std::streamsize>(enregistrement.size())))
            throw EInOutError("Table d'activités illisible à l'enregistrement " + std::to_string(i + 1));
        // A deleted record is part of the header's count but adds no period; the time it covered
        // becomes rest if a live record follows.
        if (enregistrement[0] == ' ')
            AjouteEnregistrement(periodes, enregistrement);
    }
    if (!periodes.empty()) {
        const TPeriodeDisque& derniere = periodes.back();
        // Appended even when the last period ends at 1440, so a result that isn't empty closes
        // with an outside period, possibly of zero length.
        periodes.push_back(PeriodeGeneree('_', derniere.Jour, derniere.Fin, kMinutesJour));
    }
    return periodes;
}

std::vector<TPeriodeDisque> LoadActivitesDBF(const std::string& fileName) {
    const std::filesystem::path fichier = platform::ResolveNoCase(fileName);
    std::error_code erreur;
    if (!std::filesystem::is_regular_file(fichier, erreur))
        return {};
    std::ifstream table(fichier, std::ios::binary);
    if (!table)
        return {};
    // The stream reader doesn't know the file, so its message gets the name here.
    try {
        return LitActivitesDBF(table);
    } catch (const EInOutError& e) {
        throw EInOutError(fichier.filename().string() + " : " + e.what());
    }
}

std::string Format2Chiffres(std::int32_t nombre) { return Aligne(nombre, 2, '0'); }

// An end of 60 after a start of 1380 becomes 1500, which a second pass leaves alone.
void PrepareJoursExport(std::vector<TPeriodeExport>& periodes) {
    for (TPeriodeExport& periode : periodes) {
        if (periode.Fin < periode.Debut)
            periode.Fin += kMinutesJour;
        periode.Jour = periode.Debut < 0 ? '1' : '0';
    }
}

// Expects a period already prepared, or an end before the start would give a negative duration.
// Fields not written here, such as DS_REF and DS_REH, stay blank.
TEnregistrementDbf EcritEnregistrementDBF(const TPeriodeExport& periode) {
    TEnregistrementDbf enregistrement;
    enregistrement.Ecrit(TChampDbf::DS_JOU, std::string(1, periode.Jour));
    enregistrement.Ecrit(TChampDbf::DS_ACT, std::string(1, periode.TypeActivite));
    enregistrement.Ecrit(TChampDbf::DS_DEH, Format2Chiffres(periode.Debut / 60));
    enregistrement.Ecrit(TChampDbf::DS_DEM, Format2Chiffres(periode.Debut % 60));
    enregistrement.Ecrit(TChampDbf::DS_FIH, Format2Chiffres(periode.Fin / 60));
    enregistrement.Ecrit(TChampDbf::DS_FIM, Format2Chiffres(periode.Fin % 60));
    // Padded with blanks, which the reader skips: 87 takes two leading blanks, while 12345 is cut
    // to 1234.
    enregistrement.Ecrit(TChampDbf::DS_KMS, Aligne(periode.Km, 4, ' '));
    enregistrement.Ecrit(TChampDbf::DS_4SE, Format2Chiffres(periode.Valeur4SE));
    enregistrement.Ecrit(TChampDbf::DS_4SI, Format2Chiffres(periode.Valeur4SI));
    const std::int32_t duree = periode.Fin - periode.Debut;
    // The duration goes into the pair of fields of its own activity, so 95 minutes of C fill
    // DS_COH with 01 and DS_COM with 35. Other letters leave all three pairs blank.
    switch (periode.TypeActivite) {
        case 'C': EcritDureeHHMM(enregistrement, TChampDbf::DS_COH, TChampDbf::DS_COM, duree); break;
        case 'T': EcritDureeHHMM(enregistrement, TChampDbf::DS_TRH, TChampDbf::DS_TRM, duree); break;
        case 'D': EcritDureeHHMM(enregistrement, TChampDbf::DS_DIH, TChampDbf::DS_DIM, duree); break;
        default: break;
    }
    return enregistrement;
}

void SaveActivitesDBF(const std::string& fileName, std::vector<TPeriodeExport>& periodes) {
    PrepareJoursExport(periodes);
    std::vector<TEnregistrementDbf> enregistrements;
    enregistrements.reserve(periodes.size());
    for (const TPeriodeExport& periode : periodes)
        enregistrements.push_back(EcritEnregistrementDBF(periode));
    // The whole table is in memory before the file is touched. The caller's periods stay prepared
    // even if the write fails.
    try {
        platform::WriteFileAtomic(platform::ResolveNoCase(fileName), TableDbf(enregistrements));
    } catch (const std::filesystem::filesystem_error& erreur) {
        throw EInOutError(std::string("Impossible d'écrire la table d'activités : ") + erreur.what());
    }
}

}  // namespace karvelon
