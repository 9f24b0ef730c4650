/*
 * Turns one received activity into the module's activity row and cuts texts to the widths the
 * tables hold. Both row builders rely on one character-counting cut, so the limits are in
 * characters and not in bytes.
 */
#include "engine/swiss2011/uZemSuisse2011Tables.h"

#include "tacho/model/zemActivites.h"

namespace karvelon::suisse2011 {

namespace {

// "A" + crew digit, from the second character of the cutting code.
std::string Marque(const std::string& decoupage) {
    return "A" + (decoupage.size() > 1 ? decoupage.substr(1, 1) : std::string());
}

}  // namespace

TLigneActivite LigneDepuisActivite(const TDonneesActivite& a) {
    TLigneActivite l;
    l.DHDebut = a.DHDebut;
    l.DHFin = a.DHFin;
    l.CodeEquipier = Tronque(a.Equipier, 6);
    l.Activite = ActiviteToChar(a.Activite);
    l.ActiviteOrigine = ActiviteToChar(a.ActiviteOrigine);
    l.Kms = a.Km;
    l.SI4 = Tronque(std::to_string(a.LieuRepos), 2);
    l.Regulier = Tronque(a.Regulier, 1);
    // An empty code counts as "X" and leaves the three cut marks unset. "J1" gives ReposI and
    // ReposJ "A1"; "H2" gives "A2" to both and to ReposH as well.
    const char genre = a.Decoupage.empty() ? 'X' : a.Decoupage[0];
    if (genre == 'H' || genre == 'J') {
        l.ReposI = l.ReposJ = Marque(a.Decoupage);
        if (genre == 'H') l.ReposH = l.ReposI;
    }
    return l;
}

std::string Tronque(const std::string& texte, std::size_t n) {
    std::size_t caracteres = 0;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        // UTF-8 continuation bytes have 10 as their top bits and are not counted. For "été" and n
        // = 2, the third character starts at byte 3, so the three bytes of "ét" are returned.
        const bool debutCaractere = (static_cast<unsigned char>(texte[i]) & 0xC0) != 0x80;
        if (debutCaractere && caracteres++ == n) return texte.substr(0, i);
    }
    return texte;
}

TLigneInfraction AuxLargeurs(TLigneInfraction r) {
    r.InR_Comment = Tronque(r.InR_Comment, 64);
    r.InR_DureeTXT = Tronque(r.InR_DureeTXT, 15);
    r.InR_NormeTXT = Tronque(r.InR_NormeTXT, 15);
    r.InR_Titre = Tronque(r.InR_Titre, 128);
    r.InR_Col2 = Tronque(r.InR_Col2, 128);
    r.InR_CinqCL = Tronque(r.InR_CinqCL, 8);
    return r;
}

}  // namespace karvelon::suisse2011
