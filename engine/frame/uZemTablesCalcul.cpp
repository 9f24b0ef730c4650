/*
 * Converts between the structures exchanged with the rule modules and the rows those modules work
 * on. Activities become rows with narrowed texts and distance, and the activity table keeps them
 * sorted by start, which its binary searches rely on. Findings stay in order of arrival and are
 * sorted only on request, through pointers to the stored rows. The remaining functions fill a
 * finding's value and norm and turn the finished row into the structure handed out.
 */
#include "engine/frame/uZemTablesCalcul.h"

#include <algorithm>
#include <charconv>
#include <tuple>

#include "engine/frame/uZemRoutinesCalcul.h"
#include "tacho/model/zemActivites.h"

namespace karvelon {

namespace {

bool DebutAvant(const TLigneActivite& l, TDateTime d) { return l.DHDebut < d; }

}  // namespace

int TLigneActivite::Lieu() const {
    int lieu = 0;
    // Reading stops at the first character that is no digit, so "2x" gives 2; a leading minus is
    // read too.
    const auto [fin, erreur] = std::from_chars(SI4.data(), SI4.data() + SI4.size(), lieu);
    return erreur == std::errc() ? lieu : 0;
}

std::string MarqueCoupure(const std::string& Decoupage) {
    if (Decoupage.empty() || Decoupage[0] == 'X') return "-";
    // A one-letter code such as "J" gives "A" without a digit, which still counts as a cut because
    // the row tests only the first letter.
    return "A" + Decoupage.substr(1, 1);
}

TLigneActivite LigneActivite(const TDonneesActivite& a) {
    TLigneActivite l;
    l.DHDebut = a.DHDebut;
    l.DHFin = a.DHFin;
    l.CodeEquipier = a.Equipier.substr(0, 6);
    l.Activite = ActiviteToChar(a.Activite);
    l.ActiviteOrigine = ActiviteToChar(a.ActiviteOrigine);
    l.Kms = std::clamp(a.Km, -32768, 32767);
    // Only two characters are kept: a place of 123 is stored as "12" and Lieu() reads back 12.
    l.SI4 = std::to_string(a.LieuRepos).substr(0, 2);
    l.ReposI = l.ReposJ = MarqueCoupure(a.Decoupage);
    // "H2" sets all three marks to "A2", while "J2" leaves this one at "-"; a weekly cut is
    // therefore a daily cut as well.
    l.ReposH = !a.Decoupage.empty() && a.Decoupage[0] == 'H' ? l.ReposI : "-";
    l.Regulier = a.Regulier.substr(0, 1);
    return l;
}

bool TTableActivites::Ajoute(const TLigneActivite& Ligne) {
    // The rows are sorted, so a row with the same start can only be the one found here; one
    // comparison settles the duplicate test.
    const auto it = std::lower_bound(lignes_.begin(), lignes_.end(), Ligne.DHDebut, DebutAvant);
    if (it != lignes_.end() && it->DHDebut == Ligne.DHDebut) return false;
    lignes_.insert(it, Ligne);
    return true;
}

void TTableActivites::Insere(const TLigneActivite& Ligne) {
    const auto apres =
        std::upper_bound(lignes_.begin(), lignes_.end(), Ligne.DHDebut,
                         [](TDateTime d, const TLigneActivite& l) { return d < l.DHDebut; });
    lignes_.insert(apres, Ligne);
}

namespace {

// This date also serves as the mark by which OuvreDonnees recognises the sentinel, so both must
// use the same constant.
const TDateTime kDebutSentinelle = EncodeDate(1000, 1, 1);

}  // namespace

TLigneActivite TTableActivites::Sentinelle() const {
    TLigneActivite s;
    s.DHDebut = kDebutSentinelle;
    // Ends where the first activity starts, leaving no gap between them; an empty table gives 0.
    s.DHFin = lignes_.empty() ? 0 : lignes_.front().DHDebut;
    s.Activite = s.ActiviteOrigine = 'R';
    s.ReposH = s.ReposI = s.ReposJ = "A1";
    s.Regulier = lignes_.empty() ? std::string() : lignes_.front().Regulier;
    return s;
}

// Existing rows move up by one, so indexes taken before this call no longer fit.
void TTableActivites::AjouteSentinelle() { lignes_.insert(lignes_.begin(), Sentinelle()); }

bool TTableActivites::OuvreDonnees(int Index) const {
    // Index 1 needs a table that is not empty, since the first row is read.
    return Index == 0 || (Index == 1 && lignes_.front().DHDebut == kDebutSentinelle);
}

int TTableActivites::PremiereDepuis(TDateTime Date) const {
    const auto it = std::lower_bound(lignes_.begin(), lignes_.end(), Date, DebutAvant);
    return static_cast<int>(it - lignes_.begin());
}

char TTableActivites::Lettre(int Index) const {
    const TLigneActivite& l = (*this)[Index];
    return colonneActivite_ ? l.Activite : l.ActiviteOrigine;
}

// The returned reference holds only until the next addition or removal, which may move the rows.
TLigneInfraction& TTableInfractions::Ajoute(TLigneInfraction Ligne) {
    lignes_.push_back(std::move(Ligne));
    return lignes_.back();
}

void TTableInfractions::Supprime(int Index) {
    // Index must lie within 0 .. Count()-1, as erase does not check it. Later rows move down by
    // one.
    lignes_.erase(lignes_.begin() + static_cast<std::ptrdiff_t>(Index));
}

// The pointers refer to the table's own rows, so the result must be used before the table changes.
std::vector<const TLigneInfraction*> TTableInfractions::Ordonnees() const {
    std::vector<const TLigneInfraction*> ordre;
    for (const TLigneInfraction& l : lignes_) ordre.push_back(&l);
    const bool ms = cle_ == TCleDate::Milliseconde;
    using TCle = std::tuple<int, const std::string&, const std::string&, int, double, int>;
    auto cle = [ms](const TLigneInfraction* l) {
        // A day has 86400000 ms, so noon (0.5) counts as 43200000. Dates that round to the same
        // millisecond compare equal, and InR_CodeLigne then decides the order.
        const double date =
            ms ? static_cast<double>(DelphiRound(l->InR_DateDeb * 86400000.0)) : l->InR_DateDeb;
        return TCle(l->InR_CodeR, l->InR_CodeC, l->InR_CodeG, l->InR_CodeInf, date,
                    l->InR_CodeLigne);
    };
    std::stable_sort(
        ordre.begin(), ordre.end(),
        [&](const TLigneInfraction* a, const TLigneInfraction* b) { return cle(a) < cle(b); });
    return ordre;
}

void ValeurEtNorme(const TLigneResultat& Resultat, TLigneInfraction& Ligne) {
    if (Resultat.Duree != -1) {
        Ligne.InR_DureeTXT = DureeToHHMM(Resultat.Duree);
        Ligne.InR_DureeVAL = Resultat.Duree;
    }
    if (Resultat.Norme != -1) {
        Ligne.InR_NormeTXT = DureeToHHMM(Resultat.Norme);
        Ligne.InR_NormeVAL = Resultat.Norme;
    }
}

void ValeursEntieres(TLigneInfraction& Ligne, double Duree, double Norme) {
    // The cast drops the fraction, so 7.9 becomes 7 in the text and in the value, and the two
    // agree.
    const auto entier = [](double v) { return static_cast<long long>(v); };
    Ligne.InR_DureeTXT = std::to_string(entier(Duree));
    Ligne.InR_NormeTXT = std::to_string(entier(Norme));
    Ligne.InR_DureeVAL = static_cast<double>(entier(Duree));
    Ligne.InR_NormeVAL = static_cast<double>(entier(Norme));
    Ligne.InR_TypeData = 1;
}

bool PorteSegmentsConduite(int CodeInf) { return (CodeInf >= 1 && CodeInf <= 4) || CodeInf == 33; }

TDonneesInfraction DonneesInfraction(int Identifiant, const TLigneInfraction& Ligne,
                                     bool Segments) {
    TDonneesInfraction d;
    d.Identifiant = Identifiant;
    d.CodeInfraction = Ligne.InR_CodeInf;
    d.DHDebut = Ligne.InR_DateDeb;
    d.DHFin = Ligne.InR_DateFinDT;
    d.Duree = Ligne.InR_DureeTXT;
    d.Norme = Ligne.InR_NormeTXT;
    d.Commentaire = Ligne.InR_Comment;
    d.NbPoint = Ligne.InR_Point;
    d.CinquiemeClasse = Ligne.InR_CinqCL;
    d.CodeLigne = Ligne.InR_CodeLigne;
    d.Titre = Ligne.InR_Titre;
    d.Infrac = Ligne.InR_Infrac;
    d.DHDebutRepos = Ligne.InR_DateDebutRepos;
    d.DHFinRepos = Ligne.InR_DateFinRepos;
    // TzemInfractionSource::ModuleInfraction reads the number back from this text and uses it in
    // place of NbPoint, provided it is the list's sole entry.
    if (Segments && !Ligne.InR_Col2.empty())
        d.ListeCleValeur.push_back("NbSegmentConduite=" + Ligne.InR_Col2);
    d.DureeVal = Ligne.InR_DureeVAL;
    d.NormeVal = Ligne.InR_NormeVAL;
    d.TypeData = Ligne.InR_TypeData;
    d.CodeInf_EU = Ligne.InR_CodeInf_EU;
    d.Grav_EU = Ligne.InR_Grav_EU;
    return d;
}

}  // namespace karvelon
