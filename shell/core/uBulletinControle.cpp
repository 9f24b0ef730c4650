/*
 * Computes the values printed on a control bulletin and gathers them into named report parameters,
 * with one builder for each of three editions. Small functions first turn the control into plain
 * data (recap summary, place source, odometer value, download dates), and the text functions and
 * builders then work on that data and on the caption and list lookups passed in. Only the odometer
 * and download functions go through a holder's link to its decoded readings. KmsConducteur loads
 * those readings itself; the two download-date functions do not, so ChargeLectures has to run
 * before them.
 */
#include "shell/core/uBulletinControle.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <utility>

#include "model/control/BusinessClassesControle.h"
#include "model/link/uLienZemBold.h"
#include "tacho/model/zemEventContext.h"
#include "tacho/model/zemEvents.h"
#include "tacho/model/zemID1B.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon {

namespace {

// The shortest decimal text of a sum, with the installed decimal separator.
std::string Decimal(double valeur) {
    char tampon[64];
    // to_chars ignores the locale and writes ".", which is why the separator is swapped
    // afterwards: 12.5 becomes "12,5" when the separator is ",".
    const auto fin = std::to_chars(tampon, tampon + sizeof tampon, valeur);
    std::string texte(tampon, fin.ptr);
    if (const std::size_t point = texte.find('.'); point != std::string::npos)
        texte.replace(point, 1, CurrentZemFormatSettings().DecimalSeparator);
    return texte;
}

// An index past the end gives an empty text, so a list shorter than expected leaves blanks on the
// form instead of failing.
std::string Item(const std::vector<std::string>& items, std::size_t index) {
    return index < items.size() ? items[index] : std::string();
}

// The standard bulletin's parameters that take the caption "Label" + their name, in order; the
// computed place text goes after "TypeTachy".
constexpr const char* kAvantLieu[] = {
    "Titre1", "Titre2", "Titre3", "DateControle", "HeureDebutControle", "HeureFinControle", "Controleur", "Grade",
    "LieuControle", "EntrepriseControlee", "NSirenOuIntracomm", "LicenceOuAutorisation", "TypeActiviteEntreprise",
    "NatureDeplacementVideTransport", "Origine", "Destination", "NatureMarchandise", "CondAuVolant",
    "CondEnAttente", "Prenom", "et", "Nom", "DateNaissance", "TitulaireDesFormations", "CarteTachyN",
    "Nationalite", "Vehicule", "Genre", "Immat", "PaysDImmat", "Proprietaire", "Remorque", "EtendueControles",
    "SuiteDonnee", "InfractionsRelevees", "Natinf", "Nombre", "Libelle", "MesuresPrises", "Observations",
    "SignatureCachetAgent", "TypeTachy"};
// These names go to the catalogue with "Label" in front, so renaming one changes both the report
// parameter and the caption looked up.
constexpr const char* kApresLieu[] = {
    "ReglementationSurTempsConduiteReposPeriode", "du", "au", "ReglementationFiscale",
    "ReglementationDesTransports", "CodeDeLaRouteAvecSansPesee", "TransportDesMatieresDangereuses",
    "TransportDesAnimauxVivants", "TransportDeDechets", "ReglementationDuTravail", "FormationProfessionnelle"};

// The T parameters of the roadside check form in setting order, with their item of ListBoxBDCCE.
struct TParametreListe {
    const char* Nom;
    int Index;
};
// The item numbers do not follow the parameter order: T1101 takes 33, T1102 jumps to 45, and T1201
// comes back to 34. An added parameter therefore needs its index written out, not derived from its
// position.
constexpr TParametreListe kParametresT[] = {
    {"T0101", 4},  {"T0201", 5},  {"T0202", 6},  {"T0203", 7},  {"T0204", 8},  {"T0205", 9},  {"T0301", 10},
    {"T0401", 11}, {"T0501", 12}, {"T0502", 13}, {"T0503", 14}, {"T0504", 15}, {"T0505", 16}, {"T0506", 17},
    {"T0507", 18}, {"T0508", 19}, {"T0601", 20}, {"T0701", 21}, {"T0702", 22}, {"T0703", 23}, {"T0704", 24},
    {"T0801", 25}, {"T0802", 26}, {"T0803", 27}, {"T0804", 28}, {"T0805", 29}, {"T0901", 30}, {"T1001", 31},
    {"T1003", 32}, {"T1101", 33}, {"T1102", 45}, {"T1103", 46}, {"T1104", 47}, {"T1105", 48}, {"T1106", 49},
    {"T1107", 50}, {"T1108", 51}, {"T1109", 52}, {"T1110", 53}, {"T1111", 54}, {"T0001", 55}, {"T0002", 56},
    {"T0003", 57}, {"T0004", 58}, {"T0005", 59}, {"T0006", 60}, {"T1201", 34}, {"T1301", 35}, {"T1302", 36},
    {"T1303", 37}, {"T1304", 38}, {"T1305", 39}, {"T1306", 40}, {"T1401", 41}, {"T1501", 42}, {"T1601", 43},
    {"T1701", 44}, {"T1801", 61}, {"T1802", 62}, {"T1803", 63}, {"T1804", 64}, {"T1805", 65}, {"T1806", 66},
    {"T1901", 67}, {"T1902", 68}};
// Used for T0203 instead of its table item 7 when the place is given as commune, area and road.
constexpr int kIndexT0203CommuneAireLieu = 71;

}  // namespace

TResumeRecaps ResumeRecapInfractions(const TControle* controle) {
    TResumeRecaps resume;
    if (controle == nullptr)
        return resume;
    for (const TRecapInfraction* recap : controle->GetrRecapInfraction()) {
        // The three flags are joined by "or", so one recap is enough to set them and a later one
        // cannot clear them.
        resume.Immobilisation = resume.Immobilisation || recap->GetImmobilisation();
        resume.ProcesVerbal = resume.ProcesVerbal || recap->GetProcesVerbal();
        resume.AmendeForfaitaire = resume.AmendeForfaitaire || recap->GetAmendeForfaitaire();
        resume.Consignation += recap->GetConsignation().AsFloat();
        // Each sheet is put in front of those already gathered: sheets 12 then 15 give "N°15 N°12
        // ", with a blank at the end. Recaps without a sheet number add nothing here, though their
        // sum is still counted.
        if (!recap->GetNumeroFeuillet().empty())
            resume.Feuillets = "N°" + recap->GetNumeroFeuillet() + " " + resume.Feuillets;
    }
    return resume;
}

std::string TexteConsignation(const TResumeRecaps& resume, const TLibelles& libelles) {
    // Written as a negation so that a NaN sum is left out too, along with zero and negative sums.
    if (!(resume.Consignation > 0))
        return {};
    std::string texte = libelles("LabelConsignation") + ": " + Decimal(resume.Consignation) + libelles("LabelDevise");
    // The sheets already end with a blank, so the closing parenthesis follows a space, as in "N°15
    // N°12 )".
    if (!resume.Feuillets.empty())
        texte += " (" + libelles("Labelvoirquittance") + " " + resume.Feuillets + ")";
    return texte;
}

std::string TexteSuiteDonnee(const TResumeRecaps& resume, const TLibelles& libelles) {
    // The case of both flags has to be tested first, otherwise one of the single cases would hide
    // the other measure.
    if (resume.ProcesVerbal && resume.AmendeForfaitaire)
        return libelles("LabelProcesVerbal") + "/" + libelles("LabelAmendesForfaitaires");
    if (resume.ProcesVerbal)
        return libelles("LabelProcesVerbal");
    if (resume.AmendeForfaitaire)
        return libelles("LabelAmendesForfaitaires");
    return {};
}

std::string TexteLieu(const TSourceLieu& s, const TLibelles& libelles, const TListesTextes& listes) {
    std::string texte;
    // Edition 2 drops only the type's own wording; the area or road details below are still added
    // for types 2 and 3. A negative type is kept away from the cast, which would turn it into a
    // huge index.
    if (s.Edition != 2 && s.TypeLieu >= 0)
        texte = Item(listes("ListBoxTypeLieu"), static_cast<std::size_t>(s.TypeLieu));
    // This form replaces the whole text, so the type wording fetched above is dropped.
    if (s.CommuneAireLieu)
        return s.Commune + ", " + s.Aire + ", " + s.Voie;
    // Nothing separates the type wording from the area or commune that follows, so any gap between
    // them has to come from the list's item. Types other than 2 and 3 keep the wording alone.
    if (s.TypeLieu == 2)
        texte += s.Aire + " " + libelles("SLabelCommune") + " " + s.Commune + " " + libelles("SLabelDep") + " " +
                 s.Departement;
    else if (s.TypeLieu == 3)
        texte += s.Commune + " " + libelles("SLabelVoie") + " " + s.Voie + " " + libelles("SLabelDep") + " " +
                 s.Departement;
    return texte;
}

// Copies what TexteLieu needs out of the control, so the text can be composed without one.
TSourceLieu SourceLieu(const TControle& controle, int edition, bool communeAireLieu) {
    TSourceLieu s;
    s.Edition = edition;
    s.TypeLieu = controle.GetLieuType();
    s.CommuneAireLieu = communeAireLieu;
    s.Commune = controle.GetLieuCommune_Intitule();
    s.Aire = controle.GetLieuAire_Intitule();
    s.Voie = controle.GetLieuVoie();
    s.Departement = controle.GetLieuDepartement_Code();
    return s;
}

std::string TexteTypeRemorque(int typeRemorque, const TListesTextes& listes) {
    // Other values give an empty text even if the list holds more items.
    if (typeRemorque != 0 && typeRemorque != 1)
        return {};
    return Item(listes("ListBoxTypeRemorque"), static_cast<std::size_t>(typeRemorque));
}

void ChargeLectures(TControlable& titulaire, TzemAnalyse* analyse) {
    // Readings already loaded are kept, so calling this again before each use does not fill the
    // link twice.
    if (!titulaire.GetisLoaded())
        titulaire.Remplissage(analyse);
}

int KmsActivites(const TEventList& activites, TDateTime debut, TDateTime fin) {
    int kms = 0;
    for (const TEventActivite* activite : activites.ActivitesDuSlot(-1)) {
        // Both bounds are inclusive: an activity ending exactly at debut or starting exactly at
        // fin still counts. An activity without a context is skipped, because the next step goes
        // through it.
        if (activite->GetendDateLocal() < debut || activite->GetstartDateLocal() > fin || !activite->GetContext())
            continue;
        // A null result and a sub-context of another class both end up as a null pointer here, so
        // the test below covers the two cases.
        const auto* vehicule = dynamic_cast<const TSubContextKilometrage*>(activite->GetContext()->FindSubContext(
            TID1BClass::Of<TID1BVehicule>(), TSubContextClass::Of<TSubContextKilometrage>()));
        // The value is overwritten, not summed or compared: two overlapping activities with
        // records 1000 then 1200 return 1200, and a later one without a record leaves 1200 in
        // place.
        if (vehicule != nullptr && vehicule->GetEarliestKilometrage() != nullptr)
            kms = vehicule->GetEarliestKilometrage()->Valeur;
    }
    return kms;
}

int KmsConducteur(TControle& controle, TzemAnalyse* analyse) {
    if (controle.GetrConducteur().Count() == 0)
        return 0;
    TConducteur& conducteur = *controle.GetrConducteur()[0];
    // Loading has to come before the link is queried, since the event lists are read from its
    // LectureManager.
    ChargeLectures(conducteur, analyse);
    auto* lien = dynamic_cast<TLinkZemBold*>(&conducteur.GetLink());
    // A link of another kind or one without event lists gives 0, which the caller cannot tell from
    // a true odometer value of 0. The count is checked because list 0 is taken next.
    if (lien == nullptr || lien->LectureManager().GetEventListCount() == 0)
        return 0;
    return KmsActivites(lien->LectureManager().GetEventList(0), controle.GetDebutPeriodeControle(),
                        controle.GetFinPeriodeControleCalc());
}

namespace {

// The greatest date the decoded readings of the holder give, by the reading's information.
template <class Info>
TDateTime DerniereDate(TControlable& titulaire, TDateTime Info::*date) {
    auto* lien = dynamic_cast<TLinkZemBold*>(&titulaire.GetLink());
    if (lien == nullptr)
        return 0;
    // Starting from 0 makes "no matching reading" come out as 0, the value the header promises for
    // none.
    TDateTime derniere = 0;
    for (TLecture* lecture : titulaire.GetrLecture()) {
        const TzemLecture* decodee = lien->LiensLectures().GetObject(lecture);
        // The cast also serves as the filter: a reading whose information is not of class Info
        // yields null and is ignored, so card and vehicle-unit readings can sit in the same
        // holder.
        const auto* info = decodee != nullptr ? dynamic_cast<const Info*>(decodee->GetsourceSpecificInfos()) : nullptr;
        if (info != nullptr)
            derniere = std::max(derniere, info->*date);
    }
    return derniere;
}

}  // namespace

TDateTime DateDerniereLectureCarte(TControlable& titulaire) {
    return DerniereDate(titulaire, &TsourceSpecificInfoCarte1B::LastCardDownload);
}

TDateTime DateDerniereLectureTachy(TControlable& titulaire) {
    return DerniereDate(titulaire, &TsourceSpecificInfoTachy::downloadingTime);
}

TParametresRapport ParametresBulletinStandard(const TControle* controle, const std::string& lieuTXT,
                                              const TLibelles& libelles) {
    TParametresRapport p;
    for (const char* nom : kAvantLieu)
        p.Set(nom, libelles(std::string("Label") + nom));
    // Set between the two caption loops to keep the parameter order, with the place text right
    // after "TypeTachy".
    p.Set("LieuTXT", lieuTXT);
    for (const char* nom : kApresLieu)
        p.Set(nom, libelles(std::string("Label") + nom));
    // A null control gives an empty summary, so the bulletin still gets its captions, with blank
    // values.
    const TResumeRecaps resume = ResumeRecapInfractions(controle);
    p.Set("Immo", resume.Immobilisation ? libelles("LabelImmo") : std::string());
    p.Set("Consignation", TexteConsignation(resume, libelles));
    // AF and PV are set to empty texts; the measures taken are written in SuiteDonneeValue
    // instead.
    p.Set("AF", "");
    p.Set("PV", "");
    p.Set("SuiteDonneeValue", TexteSuiteDonnee(resume, libelles));
    return p;
}

TParametresRapport ParametresFicheControle(const TSourceFicheControle& s, const TLibelles& libelles,
                                           const TListesTextes& listes) {
    TParametresRapport p;
    p.Set("UTC", "");
    p.Set("HeureVide", s.HeureVide);
    const std::vector<std::string> textes = listes("ListBoxBDCCE");
    // Items 0 to 3 fill titles 1 to 4, which is why the T parameters start at item 4.
    for (std::size_t i = 0; i < 4; ++i)
        p.Set("BDC_SWI_TITRE" + std::to_string(i + 1), Item(textes, i));
    // Without a vehicle the parameter is not set at all, which differs from setting it to an empty
    // text for an unlisted trailer type.
    if (s.TypeRemorque)
        p.Set("TypeRemorque", TexteTypeRemorque(*s.TypeRemorque, listes));
    for (const TParametreListe& t : kParametresT) {
        // The string_view makes this a comparison of characters; comparing the two char pointers
        // would compare addresses.
        const bool lieu = s.CommuneAireLieu && std::string_view(t.Nom) == "T0203";
        p.Set(t.Nom, Item(textes, static_cast<std::size_t>(lieu ? kIndexT0203CommuneAireLieu : t.Index)));
    }
    if (s.SUI2) {
        p.Set("TdownloadingTime", libelles("LabelSLastDownload"));
        p.Set("TLastCardDownload", libelles("LabelSDownloadDate"));
        // Left unset without a first vehicle, while the card date below is always set within this
        // edition and is a single blank by default.
        if (s.DerniereLectureTachy)
            p.Set("downloadingTime", *s.DerniereLectureTachy);
        p.Set("LastCardDownload", s.DerniereLectureCarte);
    }
    p.Set("KmsCond", std::to_string(s.KmsCond));
    p.Set("LieuTXT", s.LieuTXT);
    return p;
}

TParametresRapport ParametresActeControle(const TSourceActeControle& s, const TLibelles& libelles) {
    TParametresRapport p;
    p.Set("UTC", s.Decalage ? "UTC" : "");
    p.Set("Titre1", libelles("LabelSTitre1"));
    p.Set("Titre2", libelles("LabelSTitre2"));
    for (int n = 1; n <= 81; ++n) {
        char ligne[32];
        std::snprintf(ligne, sizeof ligne, "LabelSLigne%02dAKT", n);
        p.Set("Texte" + std::to_string(n), libelles(ligne));
    }
    if (s.CorpsControle)
        p.Set("CorpsControle", *s.CorpsControle);
    return p;
}

}  // namespace karvelon
