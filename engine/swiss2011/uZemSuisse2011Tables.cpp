#include "engine/swiss2011/uZemSuisse2011Tables.h"

#include <algorithm>
#include <tuple>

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
    const char genre = a.Decoupage.empty() ? 'X' : a.Decoupage[0];
    if (genre == 'H' || genre == 'J') {
        l.ReposI = l.ReposJ = Marque(a.Decoupage);
        if (genre == 'H') l.ReposH = l.ReposI;
    }
    return l;
}

void TTableActivites::Ajoute(const TLigneActivite& ligne) {
    const auto apres =
        std::upper_bound(lignes_.begin(), lignes_.end(), ligne.DHDebut,
                         [](TDateTime d, const TLigneActivite& l) { return d < l.DHDebut; });
    lignes_.insert(apres, ligne);
}

void TTableActivites::AjouteSentinelle() {
    TLigneActivite s;
    s.DHDebut = EncodeDate(1000, 1, 1);
    s.DHFin = lignes_.empty() ? 0 : lignes_.front().DHDebut;
    s.Activite = s.ActiviteOrigine = 'R';
    s.ReposH = s.ReposI = s.ReposJ = "A1";
    s.Regulier = lignes_.empty() ? std::string() : lignes_.front().Regulier;
    lignes_.insert(lignes_.begin(), s);
}

char TTableActivites::Lettre(int i) const {
    const TLigneActivite& l = (*this)[i];
    return colonneActivite_ ? l.Activite : l.ActiviteOrigine;
}

int TTableActivites::PremiereAPartirDe(TDateTime Date) const {
    const auto it =
        std::lower_bound(lignes_.begin(), lignes_.end(), Date,
                         [](const TLigneActivite& l, TDateTime d) { return l.DHDebut < d; });
    return static_cast<int>(it - lignes_.begin());
}

std::string Tronque(const std::string& texte, std::size_t n) {
    std::size_t caracteres = 0;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        const bool debutCaractere = (static_cast<unsigned char>(texte[i]) & 0xC0) != 0x80;
        if (debutCaractere && caracteres++ == n) return texte.substr(0, i);
    }
    return texte;
}

void TTableResultats::Ajoute(TResultat r) {
    r.Comment = Tronque(r.Comment, 64);
    r.DureeTXT = Tronque(r.DureeTXT, 15);
    r.NormeTXT = Tronque(r.NormeTXT, 15);
    r.Titre = Tronque(r.Titre, 128);
    r.Col2 = Tronque(r.Col2, 128);
    r.CinqCL = Tronque(r.CinqCL, 8);
    lignes_.push_back(std::move(r));
}

std::vector<const TResultat*> TTableResultats::Ordonnes() const {
    std::vector<const TResultat*> ordre;
    for (const TResultat& r : lignes_) ordre.push_back(&r);
    auto cle = [](const TResultat* r) {
        return std::make_tuple(r->CodeInf, DelphiRound(r->DateDeb * 86400000.0), r->CodeLigne);
    };
    std::sort(ordre.begin(), ordre.end(),
              [&](const TResultat* a, const TResultat* b) { return cle(a) < cle(b); });
    return ordre;
}

}  // namespace karvelon::suisse2011
