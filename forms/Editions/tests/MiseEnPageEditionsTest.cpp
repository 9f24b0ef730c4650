// Every layout laid out with texts of realistic length: the parameters the program gives each
// report (the French texts of the catalogue, the longest where the program chooses among several)
// and fields as long as the reference data and real controls make them. No text is wider or
// higher than its box, no two boxes of a page overlap, no text runs into its neighbour and texts side
// by side share their baseline, measured with the font the PDF embeds.
#include <QtCore/QBuffer>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetricsF>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include <pugixml.hpp>

#include "display/testing/GuiTest.h"
#include "forms/Editions/uEditions.h"
#include "forms/company/core/uCartesInfractionsEntreprise.h"
#include "forms/control/core/uRapportsControle.h"
#include "forms/driver/core/uParametresRapportsConducteur.h"
#include "forms/driver/core/uRapportsInfractionsConducteur.h"
#include "forms/storedcontrols/gui/uEditionStatLogic.h"
#include "forms/vehicle/core/uParametresRapportsVehicule.h"
#include "model/reference/uListesReference.h"
#include "shell/core/uBulletinControle.h"
#include "shell/report/uMiseEnPage.h"
#include "shell/report/uPeintRendu.h"
#include "shell/report/uReportConnection.h"
#include "shell/report/uReportProject.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon::test_MiseEnPageEditions {
namespace {

// ---- samples ----

const std::string kNom = "VAN DEN BROECK-MARTINEZ DE LA TORRE";  // 36 characters
// Several of these samples are also search keys: the tests find the name, the date, the count and
// the file name again on the page by their exact text, so they must stay different from one
// another.
const std::string kPrenom = "Jean-Baptiste Marie-Emmanuel Joseph";
const std::string kDate = "31/12/2024";
const std::string kHeure = "23:59";
const std::string kDateHeure = kDate + " " + kHeure;
// A whole week, 7 times 24 hours: three digits before the colon make the text wider than a time of
// day.
const std::string kDuree = "168:00";
const std::string kImmatriculation = "WOB-ZK 2950";
const std::string kTelephone = "+33 1 23 45 67 89";
const std::string kNombre = "999";
const std::string kCorpsControle = "Controleur des Transports Terrestres 20A";
const std::string kResume = "E 20A JB 31/12/2024 TRANSPORTS VAN DEN BROECK";
const std::string kNomFichier = "E20AJB20241231235959TRANSPORTS_VAN_DEN_BROECK.xml";

TLibelles Libelles() {
    return [](std::string_view nom) { return GetTextesFormes().Texte(nom); };
}

std::vector<std::string> Liste(std::string_view nom) { return GetTextesFormes().Liste(nom); }

std::string PlusLong(const std::vector<std::string>& textes) {
    // Length is counted in bytes, so an accented letter in UTF-8 counts for two, and it is not the
    // printed width. The first of equally long texts wins, and an empty list gives an empty
    // string.
    std::string long_;
    for (const std::string& texte : textes)
        if (texte.size() > long_.size())
            long_ = texte;
    return long_;
}

// A value of a reference item "key=Name=value;Name=value".
std::string Valeur(const std::string& item, const std::string& nom) {
    // The search starts after the first "=", which ends the key. In
    // "12=CodeAlpha=F;Intitule=France" it starts at position 3 and finds "Intitule=" at 15, so the
    // value starts at 24.
    const std::size_t debut = item.find(nom + "=", item.find('=') + 1);
    if (debut == std::string::npos)
        return {};
    const std::size_t valeur = debut + nom.size() + 1;
    // For the last value there is no ";" and find gives npos; the huge count that results is cut
    // by substr at the end of the string.
    return item.substr(valeur, item.find(';', valeur) - valeur);
}

// The longest of a value over the items of a reference list, as the program shows it.
std::string PlusLongReference(TListeReference liste, const std::function<std::string(const std::string&)>& texte) {
    // Each item is turned into its printed text before the lengths are compared, so a long value
    // that the report does not show has no influence.
    std::vector<std::string> textes;
    for (const std::string& item : ListeReferenceFrancaise(liste))
        textes.push_back(texte(item));
    return PlusLong(textes);
}

std::string PaysLePlusLong() {
    return PlusLongReference(TListeReference::Pays, [](const std::string& item) {
        return Valeur(item, "CodeAlpha") + " - " + Valeur(item, "Intitule");
    });
}

std::string IntituleInfractionLePlusLong() {
    return PlusLongReference(TListeReference::CodeInfractionInterne,
                             [](const std::string& item) { return Valeur(item, "Intitule"); });
}

// ---- parameters, by the program's own functions ----

TSourceRapportConducteur SourceConducteur() {
    // The other sources take their title, service name and department from here, which keeps the
    // common heading texts the same in the reports.
    TSourceRapportConducteur s;
    s.TitreApplication = "T.O.R.V.A. (V9.99.99) - OTR1: 22/25.06.13 / OTR2: 8/26.06.13";
    s.FDCNom = "Controleur des Transports Terrestres";
    s.CodeDepartement = "20A";
    s.Service26Semaines = true;
    s.Reglementation = "OTR1";
    // Whatever infringement code is asked, the answer is the same long duration, so no line of the
    // report is left without one.
    s.DureeInfraction = [](int) { return std::optional<std::string>(kDuree); };
    return s;
}

TSourceRapportsControle SourceControle() {
    return {kCorpsControle, SourceConducteur().TitreApplication, true, false};
}

TSourceRapportVehicule SourceVehicule() {
    TSourceRapportVehicule s;
    s.Commun = SourceConducteur();
    s.Decalage = true;
    s.VINDansRapports = true;
    s.Pays = PaysLePlusLong();
    s.Immatriculation = kImmatriculation;
    s.VIN = "WDB9340321L123456";
    return s;
}

std::string LieuLePlusLong() {
    TSourceLieu s;
    s.TypeLieu = 3;
    s.Commune = "Saint-Remy-en-Bouzemont-Saint-Genest";
    s.Voie = "Route départementale 1234 bis";
    s.Departement = "20A";
    // The same source is worded twice, as place type 3 and then as type 2 with a rest area added,
    // and the longer wording is kept. The text functions are the program's own, so a change of
    // wording there reaches the layout tests by itself.
    const std::string autreLieu = TexteLieu(s, Libelles(), Liste);
    s.TypeLieu = 2;
    s.Aire = "Aire de repos de la forêt de Chantilly";
    return PlusLong({autreLieu, TexteLieu(s, Libelles(), Liste)});
}

void Ajoute(TParametresRapport& p, const TParametresRapport& autres) {
    // Values are appended without looking for a name that is already there, so the two sets should
    // not share names.
    p.Valeurs.insert(p.Valeurs.end(), autres.Valeurs.begin(), autres.Valeurs.end());
}

TParametresRapport Bulletin() {
    TParametresRapport p = ParametresBulletinStandard(nullptr, LieuLePlusLong(), Libelles());
    TResumeRecaps resume;
    // All three outcomes are switched on together with a deposit and several sheet numbers, which
    // brings the texts built from the summary to their full length.
    resume.Immobilisation = resume.ProcesVerbal = resume.AmendeForfaitaire = true;
    resume.Consignation = 1350.5;
    resume.Feuillets = "N°2024000127 N°2024000126 N°2024000125 ";
    p.Set("Immo", Libelles()("LabelImmo"));
    p.Set("Consignation", TexteConsignation(resume, Libelles()));
    p.Set("SuiteDonneeValue", TexteSuiteDonnee(resume, Libelles()));
    return p;
}

TParametresRapport FicheControle(bool sui2) {
    TSourceFicheControle s;
    s.SUI2 = sui2;
    s.HeureVide = "00:00";
    // Picks the longer of the first two trailer types by its index: 0 when the first is strictly
    // longer, otherwise 1. The list must hold at least two entries.
    s.TypeRemorque = Liste("ListBoxTypeRemorque")[0].size() > Liste("ListBoxTypeRemorque")[1].size() ? 0 : 1;
    s.KmsCond = 9999999;
    s.LieuTXT = "Saint-Remy-en-Bouzemont-Saint-Genest, Aire de repos de la forêt de Chantilly, A 31";
    s.DerniereLectureTachy = kDateHeure;
    s.DerniereLectureCarte = kDateHeure;
    return ParametresFicheControle(s, Libelles(), Liste);
}

TParametresRapport Entete() {
    TSourceEntete s;
    s.TitreApplication = SourceConducteur().TitreApplication;
    s.ControleurNom = kNom;
    s.ControleurPrenom = kPrenom;
    s.FDCNom = SourceConducteur().FDCNom;
    return ParametresEnteteRapport(s, Libelles());
}

TParametresRapport ListeREF() {
    TSourceListe s;
    s.TitreApplication = SourceConducteur().TitreApplication;
    s.IdTexte = kImmatriculation;
    s.AvecEntete = true;
    // The program prints one of these four titles, depending on the report; the longest stands for
    // them all in the one layout they share.
    s.Titre = PlusLong({Libelles()("LabelSTitreREF_EventFault_Controller"), Libelles()("LabelSTitreREF_List_Controller"),
                        Libelles()("LabelSTitreREF_EventFault_Company"), Libelles()("LabelSTitreREF_List_Company")});
    s.Proprietaire = plConducteur;
    // Driver and vehicle are both present, so that the heading carries the texts of both at once.
    s.AConducteur = s.AVehicule = true;
    s.ConducteurNom = kNom;
    s.ConducteurPrenom = kPrenom;
    s.DCNumero = "F100000012345678";
    s.DateNaissance = kDate;
    s.VehiculePays = PaysLePlusLong();
    s.Immatriculation = kImmatriculation;
    s.NomCondense = "TRANSPORTS VAN DEN BROECK";
    s.FDCNom = SourceConducteur().FDCNom;
    s.CodeDepartement = "20A";
    s.NumeroBDC = "20A-2024-000123";
    s.ControleDate = s.DebutPeriode = s.FinPeriode = kDate;
    s.ControleurNom = kNom;
    s.ControleurPrenom = kPrenom;
    s.LieuCommune_CodePostal = "20100";
    s.Resume = kResume;
    s.Decalage = true;
    return ParametresRapportREF(s, Libelles());
}

TParametresRapport Statistiques() {
    TSourceStat s;
    s.Periode = {false, 45657, 45657};
    s.TitreApplication = SourceConducteur().TitreApplication;
    s.EnableDecalage = 1;
    s.FDCNom = SourceConducteur().FDCNom;
    s.CodeDepartement = "20A";
    s.NombreCE = s.NombreCR = 99999;
    return ParametresRapportRIS(s, Libelles());
}

TParametresRapport Kilometrage(bool anomalies) {
    return ParametresRapportKilometrage(SourceVehicule(), anomalies, {99999, 7, 999}, Liste("ListBoxColRKV"), Libelles());
}

TParametresRapport TableauResume(const std::string& code) {
    for (const TTableauResume& tableau : TableauxResume())
        if (tableau.Projet == code) {
            // The heading parameters come first and those of the table are added behind them.
            TParametresRapport p = Entete();
            Ajoute(p, ParametresTableauResume(tableau, SourceControle(), kResume, Liste("ListBoxInfracTitresResume"),
                                              Libelles()));
            return p;
        }
    // A code that starts with "RInf" but belongs to no summary table ends here with no parameters,
    // and no failure is raised at this point.
    return {};
}

TParametresRapport MDCT() {
    TSourceMDCT s;
    s.Decalage = true;
    s.Lignes = Liste("ListBoxMDCT");
    s.FDCNom = SourceConducteur().FDCNom;
    s.FDCVille = "Saint-Remy-en-Bouzemont-Saint-Genest";
    s.ControleurPrenom = kPrenom;
    s.ControleurNom = kNom;
    return ParametresMDCT(s);
}

// A caption of the company form: the text or title of the widget, or its page title.
std::string LibelleFormeEntreprise(std::string_view objet) {
    // The form is parsed on the first call only and kept for the later ones. A file that cannot be
    // loaded is reported as a failure, and the lookups then run on an empty document.
    static const pugi::xml_document ui = [] {
        pugi::xml_document document;
        EXPECT_TRUE(document.load_file(KARVELON_FORME_ENTREPRISE));
        return document;
    }();
    // The search goes through the whole tree and stops at the first widget element whose name
    // attribute matches.
    const pugi::xml_node widget = ui.find_node([&](const pugi::xml_node& n) {
        return std::string_view(n.name()) == "widget" && objet == n.attribute("name").value();
    });
    // A widget that was not found is a null node without children, so the loop is skipped and the
    // failure below is reached. For one that was found, whichever of "text" and "title" comes
    // first in the file gives the caption.
    for (const pugi::xml_node enfant : widget.children()) {
        const std::string_view nom = enfant.attribute("name").value();
        if (nom == "text" || nom == "title")
            return enfant.child("string").text().get();
    }
    ADD_FAILURE() << "no caption for " << objet;
    return {};
}

TParametresRapport FicheEntreprise() {
    TSourceFicheEntreprise s;
    // The source asks for its captions through this function, so the sheet is laid out with the
    // texts that stand in the form file.
    s.Libelle = LibelleFormeEntreprise;
    s.TypeActivite = 0;
    s.ModeFonctionnement = 0;
    s.Region = "Saint-Remy-en-Bouzemont-Saint-Genest";
    s.CorpsControle = kCorpsControle;
    s.Resume = kResume;
    s.TitreApplication = SourceConducteur().TitreApplication;
    s.Creation.GroupeRegion = true;
    TParametresRapport p = Entete();
    Ajoute(p, ParametresFicheEntreprise(s, Libelles()));
    return p;
}

// The parameters the program gives a report project.
TParametresRapport ParametresProgramme(const std::string& code) {
    // Some reports are known by their exact code, while the "RIC_", "RIE_" and "RInf" families
    // share one function each and are recognised by their prefix. A layout added under a new code
    // needs a branch here: the tests go through the whole resource folder, and a code without a
    // branch ends in the failure at the bottom.
    const auto commence = [&code](std::string_view debut) { return code.rfind(debut, 0) == 0; };
    if (code == "BDC_FR2")
        return Bulletin();
    if (code == "BDC_SUI" || code == "BDC_SUI2")
        return FicheControle(code == "BDC_SUI2");
    if (code == "AKT_BGR")
        return ParametresActeControle({true, kCorpsControle}, Libelles());
    if (code == "MD_BGR")
        return ParametresMDBGR(kCorpsControle, Libelles());
    if (code == "MDCT_FR")
        return MDCT();
    if (code == "RAC_SWI_EUR")
        return ParametresRapportActivite(SourceConducteur(), true, Liste("ListBoxColRAC"), Libelles());
    if (commence("RIC_"))
        return ParametresRapportInfractions(SourceConducteur(), true, Libelles());
    if (code == "RMC_ALL")
        return ParametresListeModifications(SourceConducteur(), true, Libelles());
    if (commence("RIE_"))
        return ParametresResumeInfractions(SourceControle(), Libelles());
    if (commence("RInf"))
        return TableauResume(code);
    if (code == "RAV_SWI_EUR")
        return ParametresRapportActiviteVehicule(SourceVehicule(), Liste("ListBoxColRAV"), Libelles());
    if (code == "RKV_SWI_EUR" || code == "RKVA_SWI_EUR")
        return Kilometrage(code == "RKVA_SWI_EUR");
    if (code == "REF_SWI_EUR")
        return ListeREF();
    if (code == "RIS_SWI_EUR")
        return Statistiques();
    if (code == kProjetFicheEntreprise)
        return FicheEntreprise();
    ADD_FAILURE() << "no parameters for " << code;
    return {};
}

// ---- fields ----

// The field texts by name: as long as real data make them.
const std::map<std::string, std::string>& ExemplesChamps() {
    // The table is built once, on first use. Fields with the same kind of content share a sample,
    // so one longer value tightens the check for all of them. A field newly read by a layout must
    // be added here, otherwise ExempleChamp reports a failure.
    static const std::map<std::string, std::string> exemples = [] {
        std::map<std::string, std::string> e;
        for (const char* nom : {"Nom", "Controleur_Nom", "ContactNom", "DirigeantNom", "RaisonSociale",
                                "ProprietaireRaisonSociale", "Utilisateur"})
            e[nom] = kNom;
        for (const char* nom : {"Prenom", "Controleur_Prenom", "ContactPrenom", "DirigeantPrenom",
                                "Controleur_FonctionOuGrade", "Controleur_Identification", "ContactFonction",
                                "DirigeantFonction", "AdresseLigne1", "AdresseLigne2", "AdresseVille"})
            e[nom] = kPrenom;
        for (const char* nom : {"Ed_DateTxt", "Ed_DateNaissance", "PeriodeControleDateDebutTXT", "PeriodeControleDateFinTXT",
                                "DCDateFinValidite", "TXT_DateDebut", "TXT_DateFin", "TXT_DateJour", "StartDateTXT",
                                "EndDateTXT"})
            e[nom] = kDate;
        for (const char* nom : {"DebutLocal", "FinLocal", "DHBegin", "DHEnd", "dateModification_Str"})
            e[nom] = kDateHeure;
        for (const char* nom : {"Ed_HeureTxt", "Ed_HeureFinControleTxt", "PeriodeControleHeureDebutTXT",
                                "PeriodeControleHeureFinTXT", "TXT_HeureDebut", "TXT_HeureFin"})
            e[nom] = kHeure;
        for (const char* nom : {"Duree", "Ecart", "DHDuree", "ConduiteSC_TXT", "TXT_Amplitude", "TXT_Conduite",
                                "TXT_ConduiteSur2Semaines", "TXT_Dispo", "TXT_Dispo2", "TXT_DispoEquipier",
                                "TXT_HeuresNuit", "TXT_ReposJournalier", "TXT_ReposJournalier24", "TXT_Service",
                                "TXT_Travail", "TXT_TravailEquipier"})
            e[nom] = kDuree;
        for (const char* nom : {"CalcConducteurNb", "CalcVehiculeNb", "Nombre", "NbConduiteSC", "NbJourAnalyses",
                                "RInfraction__size", "Total"})
            e[nom] = kNombre;
        for (const char* nom : {"Immatriculation", "Remorque1Immatriculation"})
            e[nom] = kImmatriculation;
        // The country goes in as code and name together, the longest pair of the reference list.
        for (const char* nom : {"Pays", "Remorque1Pays"})
            e[nom] = PaysLePlusLong();
        for (const char* nom : {"Telephone", "ContactTelephone", "DirigeantTelephone"})
            e[nom] = kTelephone;
        for (const char* nom : {"ContactEmail", "DirigeantEmail"})
            e[nom] = "jean-baptiste.vandenbroeck@transports-vdb.fr";
        for (const char* nom : {"ContactTitre", "DirigeantTitre"})
            e[nom] = "Mlle";
        for (const char* nom : {"LicenceComCopieNumero", "LicenceComNumero", "LicenceIntCopieNumero",
                                "LicenceIntNumero", "LicenceIntOuComm"})
            e[nom] = "2024/20A/0012345";
        for (const char* nom : {"Intitule", "Nature", "NatureEx"})
            e[nom] = IntituleInfractionLePlusLong();
        e["Nationalite"] = PlusLongReference(TListeReference::Pays,
                                             [](const std::string& item) { return Valeur(item, "Nationalite"); });
        e["Modif"] = "Conduite -> Travail, 31/12/2024 23:59 - 31/12/2024 23:59 (Equipage)";
        e["TXT1"] = "Conduite sans carte appropriée";
        e["TXT2"] = "Véhicule WOB-ZK 2950, carte F100000012345678, 31/12/2024 23:59 - 31/12/2024 23:59";
        for (const char* nom : {"commentModifications_TXT", "Observation", "ObservationBulletinControle"})
            e[nom] =
            "Le conducteur déclare avoir oublié sa carte au dépôt le 30/12/2024 ; présentation des disques des "
            "vingt-huit derniers jours demandée sous huitaine au siège de l'entreprise. Véhicule immobilisé sur "
            "l'aire jusqu'à la prise du repos journalier de onze heures, reprise de la conduite autorisée à 10:45.";
        for (const char* nom : {"Provenance", "Destination"})
            e[nom] = "Saint-Remy-en-Bouzemont-Saint-Genest (F)";
        e["NbPersonnesOuNatureMarchandise"] = "Matériaux de construction : palettes de parpaings et sacs de ciment";
        e["AdresseCPostal"] = "CH-12345";
        e["CategoriePoids"] = "Plus de 19 tonnes";
        e["CategorieVehicule"] = "Véhicule articulé (tracteur + semi-remorque)";
        e["Consignation"] = "1350,50 €";
        e["Montant"] = "1350,50 €";
        e["DCNumero"] = "F100000012345678";
        e["NumeroIdentification"] = "1234567890";
        e["NumeroBDC"] = "20A-2024-000123";
        e["NomCondense"] = "TRANSPORTS VAN DEN BROECK";
        e["NomFichier"] = kNomFichier;
        e["NATINF"] = "99999";
        e["Norme"] = "12:00";
        e["Gravite"] = "Infraction très grave";
        e["NumeroNic"] = "00012";
        e["NumeroSIREN"] = "123456789";
        e["TVAIntracommunautaire"] = "FR12123456789";
        e["NumerosirenOuIntracommunautaire"] = "FR12123456789";
        e["LieuDepartementTXT"] = "20A";
        e["LieuTypeVoie"] = "Route départementale";
        e["StartKms"] = e["EndKms"] = "9999999";
        e["TXT_Kms"] = "99999";
        e["TitulaireDesFormations"] = "FIMO, FCOS, ADR N° 1234567890 jusqu'au 31/12/2030";
        // Where the program chooses among fixed texts, the longest of them is the sample.
        e["TypeModif"] = PlusLong({Libelles()("LabelSModification"), Libelles()("LabelSSuppression"),
                                   Libelles()("LabelSAnnulation")});
        e["TypeTachygraphe_String"] = PlusLong({GetTextesFormes().GetAnalogique(), GetTextesFormes().GetNumerique(),
                                                GetTextesFormes().GetSans(), GetTextesFormes().GetLesdeux()});
        e["TypeActivite_String"] = "Transport de marchandises";
        e["NatureDeplacement_String"] = GetTextesFormes().GetAVide() + ", " + GetTextesFormes().GetInternational();
        return e;
    }();
    return exemples;
}

std::string ExempleChamp(const std::string& champ) {
    const auto& exemples = ExemplesChamps();
    if (const auto it = exemples.find(champ); it != exemples.end())
        return it->second;
    // The numbered counters share this prefix and are answered by rule instead of one table entry
    // each.
    if (champ.rfind("RRecapInfractionEU_nb", 0) == 0)
        return kNombre;
    // The failure does not stop the test: the field is laid out empty, and further fields without
    // a sample are reported in the same run.
    ADD_FAILURE() << "no sample for the field " << champ;
    return {};
}

std::vector<std::uint8_t> CaseCochee() {
    // One plain white picture of 13 by 13 pixels serves all picture fields; the checks look at the
    // box of a picture and not at what it shows.
    QImage image(13, 13, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    // The buffer writes straight into the byte array, which holds the complete PNG once save
    // returns.
    image.save(&tampon, "PNG");
    return {octets.begin(), octets.end()};
}

const std::string kImage = "image:";  // before the name of a picture field

// One row of samples over the fields a layout reads from it.
class TConnexionExemple final : public TConnexionLignes {
public:
    // The column list and the row are both built by walking the same sorted set, which puts each
    // value under its own column. A picture field gets an empty text in the row, since its content
    // is handed out by ImageBytes.
    explicit TConnexionExemple(const std::set<std::string>& champs) : TConnexionLignes(Champs(champs)) {
        TLigne ligne;
        for (const std::string& champ : champs)
            ligne.push_back(champ.rfind(kImage, 0) == 0 ? std::string() : ExempleChamp(champ));
        AjouteLigne(std::move(ligne));
    }
    std::vector<std::uint8_t> ImageBytes(const std::string&) const override { return CaseCochee(); }

private:
    static std::vector<TChampConnexion> Champs(const std::set<std::string>& noms) {
        std::vector<TChampConnexion> champs;
        for (const std::string& nom : noms)
            champs.push_back({nom.rfind(kImage, 0) == 0 ? nom.substr(kImage.size()) : nom});
        return champs;
    }
};

using TChampsParConnexion = std::map<std::string, std::set<std::string>>;

void ChampsBande(const TBandeLayout& bande, const std::string& connexionBande, TChampsParConnexion& champs,
                 std::set<std::string>& parametres) {
    // As in the program's layouts, a band without a connection of its own reads from the one of
    // the band around it.
    const std::string connexion = bande.Connexion.empty() ? connexionBande : bande.Connexion;
    if (!connexion.empty())
        champs[connexion];
    for (const TItemLayout& item : bande.Items) {
        // An item that names its own connection has its field filed there; the others use the
        // band's. Picture fields get their mark at this point, the only place where the item's
        // kind is known.
        if (!item.Champ.empty())
            champs[item.Connexion.empty() ? connexion : item.Connexion].insert(
                item.Genre == TGenreItem::ImageField ? kImage + item.Champ : item.Champ);
        if (!item.Parametre.empty())
            parametres.insert(item.Parametre);
    }
    for (const TBandeLayout& detail : bande.Details)
        ChampsBande(detail, connexion, champs, parametres);
}

// A layout's project with samples for every connection and parameter, laid out.
class TEditionExemple {
public:
    explicit TEditionExemple(const std::string& code) : projet_(code) {
        EnregistreEditions();
        // The fields of all reports, pages and bands are gathered before a connection is created,
        // because a connection's field list is fixed by its constructor and several bands may read
        // from the same one.
        std::set<std::string> parametres;
        for (const TRapportLayout& rapport : projet_.Layout().Rapports)
            for (const TPageLayout& page : rapport.Pages)
                for (const TBandeLayout& bande : page.Bandes)
                    ChampsBande(bande, {}, champs_, parametres);
        for (const auto& [nom, champs] : champs_)
            connexions_.emplace(nom, std::make_unique<TConnexionExemple>(champs));
        // The project gets plain pointers, while connexions_ keeps the ownership; the connections
        // must live for as long as the project is laid out.
        for (const auto& [nom, connexion] : connexions_)
            projet_.Connecte(nom, connexion.get());
        AppliqueParametres(projet_, ParametresProgramme(code));
        // A project may hold several reports and the first one is laid out; the list must not be
        // empty.
        projet_.SelectionneRapport(projet_.Layout().Rapports.front().Nom);
    }
    void ChangeParametre(const std::string& nom, const std::string& valeur) { projet_.SetParam(nom, valeur); }
    // With the French date format, as the program runs in France.
    TRendu MiseEnPage() {
        // The guard covers the layout step only. A test that depends on how dates are formatted
        // while the parameters are built in the constructor has to install its own settings.
        TZemFormatSettings reglages;
        reglages.ShortDateFormat = "dd/mm/yyyy";
        const FormatSettingsGuard installes(reglages);
        // The qualification is needed because this method hides the free function of the same
        // name.
        return karvelon::MiseEnPage(projet_);
    }

private:
    TReportProject projet_;
    TChampsParConnexion champs_;
    std::map<std::string, std::unique_ptr<TConnexionExemple>> connexions_;
};

// ---- measures ----

constexpr double kTolerance = 0.5;  // 0.05 mm

std::string Decrit(const TElementRendu& e) {
    // Page units are tenths of a millimetre, hence the divisions by 10.
    std::ostringstream out;
    out << '"' << e.Chaine.toStdString() << "\" at " << e.Rect.x() / 10 << "," << e.Rect.y() / 10 << " mm, "
        << e.Rect.width() / 10 << "x" << e.Rect.height() / 10 << " mm";
    return out.str();
}

// The texts wider or higher than their boxes (a memo's lines wrap: only its words count).
std::vector<std::string> TextesDebordants(const TRendu& rendu) {
    std::vector<std::string> fautes;
    for (const TPageRendu& page : rendu.Pages)
        for (const TElementRendu& e : page.Elements) {
            if (e.Genre != TElementRendu::gTexte)
                continue;
            const QFontMetricsF metriques(e.Police);
            double largeur = 0;
            // For wrapped text the widest single word counts: "Plus de 19 tonnes" passes if
            // "tonnes" fits. Words are split at blanks only, so a hyphenated name counts as one
            // word.
            if ((e.Alignement & Qt::TextWordWrap) != 0) {
                for (const QString& mot : e.Chaine.split(' '))
                    largeur = std::max(largeur, metriques.horizontalAdvance(mot));
            } else {
                largeur = metriques.horizontalAdvance(e.Chaine);
            }
            // With the tolerance of 0.5 unit a text of 200.4 still passes in a box 200 wide, and
            // one of 200.6 is reported.
            if (largeur > e.Rect.width() + kTolerance)
                fautes.push_back(Decrit(e) + ": text " + std::to_string(largeur / 10) + " mm wide");
            // This compares the height of one line of the font; the number of lines a memo wraps
            // into does not enter.
            if (metriques.height() > e.Rect.height() + kTolerance)
                fautes.push_back(Decrit(e) + ": text " + std::to_string(metriques.height() / 10) + " mm high");
        }
    return fautes;
}

// The pairs of text or picture boxes of a page that overlap.
std::vector<std::string> BoitesSuperposees(const TRendu& rendu) {
    std::vector<std::string> fautes;
    for (const TPageRendu& page : rendu.Pages)
        for (std::size_t i = 0; i < page.Elements.size(); ++i)
            for (std::size_t j = i + 1; j < page.Elements.size(); ++j) {
                const TElementRendu& a = page.Elements[i];
                const TElementRendu& b = page.Elements[j];
                // Drawn lines are left out, since frames and rules may touch or cross the boxes
                // they belong to.
                if (a.Genre == TElementRendu::gLigne || b.Genre == TElementRendu::gLigne)
                    continue;
                const QRectF commun = a.Rect.intersected(b.Rect);
                // The common area must exceed the tolerance both ways. Boxes that share an edge,
                // one from 0 to 100 and the next from 100 to 200, have a common width of 0 and
                // pass.
                if (commun.width() > kTolerance && commun.height() > kTolerance)
                    fautes.push_back(Decrit(a) + " and " + Decrit(b));
            }
    return fautes;
}

// Where the ink of a text's first line lies: its left and right ends and its baseline.
struct TEncre {
    // Haut and Bas enclose the first line alone, even when the text wraps over several lines, so
    // that a label can be compared with the first line of a memo.
    double Gauche, Droite, Haut, Bas, Ligne;
};

// Works out where the alignment places a text inside its box. Width and height come first, then
// the left and top edges follow from the alignment flags, and a text without one of those flags
// starts at the left or at the top.
TEncre Encre(const TElementRendu& e) {
    const QFontMetricsF metriques(e.Police);
    const bool renvoi = (e.Alignement & Qt::TextWordWrap) != 0;
    // The very large height puts no limit on wrapping, so the measured block holds all the lines.
    const QRectF bloc = metriques.boundingRect(QRectF(0, 0, e.Rect.width(), 1e7), e.Alignement, e.Chaine);
    const double largeur = renvoi ? bloc.width() : metriques.horizontalAdvance(e.Chaine);
    const double hauteur = renvoi ? bloc.height() : metriques.height();
    const double gauche = (e.Alignement & Qt::AlignRight) != 0     ? e.Rect.right() - largeur
                          : (e.Alignement & Qt::AlignHCenter) != 0 ? e.Rect.center().x() - largeur / 2
                                                                   : e.Rect.left();
    // The whole block is aligned, and the first line is then measured from its top. In a box from
    // 100 to 160 a centred text 40 high starts at 130 - 20 = 110, and its baseline lies at 110
    // plus the font's ascent.
    const double haut = (e.Alignement & Qt::AlignBottom) != 0    ? e.Rect.bottom() - hauteur
                        : (e.Alignement & Qt::AlignVCenter) != 0 ? e.Rect.center().y() - hauteur / 2
                                                                 : e.Rect.top();
    return {gauche, gauche + largeur, haut, haut + metriques.height(), haut + metriques.ascent()};
}

// Calls the check on each pair of texts of a page whose first lines stand side by side, the left one first.
void PourTextesVoisins(const TRendu& rendu,
                       const std::function<void(const TElementRendu&, const TEncre&, const TElementRendu&,
                                                const TEncre&)>& verifie) {
    // Both orders of a pair are visited, and the test on the left ends lets through just the one
    // with the left text first. Two texts that start at the same place are not handed to the
    // check.
    for (const TPageRendu& page : rendu.Pages)
        for (const TElementRendu& a : page.Elements)
            for (const TElementRendu& b : page.Elements) {
                if (&a == &b || a.Genre != TElementRendu::gTexte || b.Genre != TElementRendu::gTexte)
                    continue;
                const TEncre ea = Encre(a);
                const TEncre eb = Encre(b);
                const double commun = std::min(ea.Bas, eb.Bas) - std::max(ea.Haut, eb.Haut);
                if (ea.Gauche < eb.Gauche && commun > (ea.Bas - ea.Haut) / 2)
                    verifie(a, ea, b, eb);
            }
}


// The texts with less room than a blank before the next one on their line: a reader takes them for
// one word (a lone punctuation mark stands against its neighbours).
std::vector<std::string> TextesAccoles(const TRendu& rendu) {
    std::vector<std::string> fautes;
    PourTextesVoisins(rendu, [&](const TElementRendu& a, const TEncre& ea, const TElementRendu& b, const TEncre& eb) {
        const auto mot = [](const TElementRendu& e) {
            // A text without a letter or digit, such as a dash or a colon, may stand close to its
            // neighbour and is not reported.
            return std::any_of(e.Chaine.begin(), e.Chaine.end(), [](QChar c) { return c.isLetterOrNumber(); });
        };
        // The blank is measured in the left text's font, so the gap required grows with the size
        // of the print.
        const double blanc = QFontMetricsF(a.Police).horizontalAdvance(' ');
        // With a blank of 8 and the left ink from 100 to 200, a text starting at 205 leaves 5 and
        // is reported, and one starting at 210 is not. A negative gap, where the ink overlaps, is
        // reported too. The second condition leaves out texts that start within a blank of each
        // other.
        if (eb.Gauche - ea.Droite < blanc && eb.Gauche > ea.Gauche + blanc && mot(a) && mot(b))
            fautes.push_back(Decrit(a) + " runs into " + Decrit(b));
    });
    return fautes;
}

// The texts of one size side by side whose baselines differ: a value higher than its label.
std::vector<std::string> LignesDecalees(const TRendu& rendu) {
    std::vector<std::string> fautes;
    PourTextesVoisins(rendu, [&](const TElementRendu& a, const TEncre& ea, const TElementRendu& b, const TEncre& eb) {
        // Sizes must be equal, since a heading and small print on one line may rest on different
        // baselines. The doubled tolerance allows 1 unit, a tenth of a millimetre.
        if (a.Police.pixelSize() == b.Police.pixelSize() && std::abs(ea.Ligne - eb.Ligne) > kTolerance * 2)
            fautes.push_back(Decrit(a) + " and " + Decrit(b) + " on baselines " + std::to_string(ea.Ligne / 10) +
                             " and " + std::to_string(eb.Ligne / 10) + " mm");
    });
    return fautes;
}

std::vector<std::string> Codes() {
    // Registering comes before listing, so that the compiled-in folder is there to be read.
    EnregistreEditions();
    std::vector<std::string> codes;
    for (const QString& fichier : QDir(":/Editions").entryList({"*.xml"}))
        codes.push_back(fichier.chopped(4).toStdString());
    return codes;
}

std::string Lignes(const std::vector<std::string>& fautes) {
    std::string texte;
    // Each fault goes on an indented line of its own below the report's code in the failure
    // message.
    for (const std::string& faute : fautes)
        texte += "\n  " + faute;
    return texte;
}

TEST(MiseEnPageEditions, TheReportFontIsTheEmbeddedDejaVuSans) {
    // QFontInfo tells which font is really used and not which one was asked for. If another font
    // were substituted, the widths and baselines measured by the other tests would not be those of
    // the printed report, so this test is the one to look at first when many of them fail.
    EXPECT_EQ(QFontInfo(PoliceRapport("DejaVu Sans", 8, false)).family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(QFontInfo(PoliceRapport("DejaVu Sans", 8, true)).family(), QStringLiteral("DejaVu Sans"));
}

TEST(MiseEnPageEditions, NoTextIsWiderOrHigherThanItsBox) {
    for (const std::string& code : Codes()) {
        // Each layout gets its own project and samples, and EXPECT lets the loop go on, so one run
        // lists the faults of all layouts.
        TEditionExemple edition(code);
        const std::vector<std::string> fautes = TextesDebordants(edition.MiseEnPage());
        EXPECT_TRUE(fautes.empty()) << code << ":" << Lignes(fautes);
    }
}

TEST(MiseEnPageEditions, NoTwoBoxesOverlap) {
    for (const std::string& code : Codes()) {
        TEditionExemple edition(code);
        // The check uses the boxes and not the ink: two boxes that overlap are reported even if
        // their sample texts would not touch.
        const std::vector<std::string> fautes = BoitesSuperposees(edition.MiseEnPage());
        EXPECT_TRUE(fautes.empty()) << code << ":" << Lignes(fautes);
    }
}

TEST(MiseEnPageEditions, NoTextRunsIntoTheNextOnItsLine) {
    for (const std::string& code : Codes()) {
        // The edition is a temporary that is gone after this statement; the check runs on the
        // finished layout within it.
        const std::vector<std::string> fautes = TextesAccoles(TEditionExemple(code).MiseEnPage());
        EXPECT_TRUE(fautes.empty()) << code << ":" << Lignes(fautes);
    }
}

TEST(MiseEnPageEditions, TextsSideBySideShareTheirBaseline) {
    for (const std::string& code : Codes()) {
        // A value in a taller box or with another vertical alignment than its label shows up here,
        // even if both fit their boxes.
        const std::vector<std::string> fautes = LignesDecalees(TEditionExemple(code).MiseEnPage());
        EXPECT_TRUE(fautes.empty()) << code << ":" << Lignes(fautes);
    }
}

// ---- the faults met on printed reports ----

// The texts of the report whose string passes the test.
std::vector<const TElementRendu*> TextesSi(const TRendu& rendu, const std::function<bool(const std::string&)>& test) {
    // The pointers lead into the elements of the given layout, so the caller must keep it in a
    // variable while using them. They come in page order and, within a page, in the order of its
    // elements.
    std::vector<const TElementRendu*> trouves;
    for (const TPageRendu& page : rendu.Pages)
        for (const TElementRendu& e : page.Elements)
            if (e.Genre == TElementRendu::gTexte && test(e.Chaine.toStdString()))
                trouves.push_back(&e);
    return trouves;
}

std::vector<const TElementRendu*> Textes(const TRendu& rendu, const std::string& texte) {
    return TextesSi(rendu, [&](const std::string& chaine) { return chaine == texte; });
}

const TElementRendu& Texte(const TRendu& rendu, const std::string& texte) {
    const std::vector<const TElementRendu*> trouves = Textes(rendu, texte);
    // Throwing ends the test with a message naming the text, and callers can use the result
    // without testing for null.
    if (trouves.empty())
        throw std::runtime_error("no text " + texte);
    return *trouves.front();
}

TEST(MiseEnPageEditions, TheBulletinPrintsTheDriverRowRightUnderItsHeadings) {
    const TRendu rendu = TEditionExemple("BDC_FR2").MiseEnPage();
    const TElementRendu& titre = Texte(rendu, Libelles()("LabelNom"));
    const std::vector<const TElementRendu*> noms = Textes(rendu, kNom);  // the controller's, then the driver's
    // The first match whose top lies below the heading is the driver's name; the controller's
    // stands higher up and is passed over.
    const auto dessous = std::find_if(noms.begin(), noms.end(),
                                      [&](const TElementRendu* e) { return e->Rect.top() > titre.Rect.top(); });
    ASSERT_NE(dessous, noms.end());
    const TElementRendu& nom = **dessous;
    // Equal left ends show that the name stands in the column of its heading and not merely
    // somewhere below it.
    EXPECT_NEAR(nom.Rect.left(), titre.Rect.left(), kTolerance);
    for (const TElementRendu& e : rendu.Pages[0].Elements)  // nothing printed between them
        if (e.Genre == TElementRendu::gTexte && &e != &titre && &e != &nom)
            EXPECT_FALSE(e.Rect.top() > titre.Rect.top() + kTolerance && e.Rect.top() < nom.Rect.top() - kTolerance &&
                         e.Rect.right() > titre.Rect.left() && e.Rect.left() < titre.Rect.right())
                << Decrit(e);
}

TEST(MiseEnPageEditions, TheBulletinJoinsTheTwoDriverHeadingsWithEt) {
    const TRendu rendu = TEditionExemple("BDC_FR2").MiseEnPage();
    const TElementRendu& volant = Texte(rendu, Libelles()("LabelCondAuVolant"));
    const TElementRendu& et = Texte(rendu, Libelles()("Labelet"));
    const TElementRendu& attente = Texte(rendu, Libelles()("LabelCondEnAttente"));
    // The three tops must be exactly equal, which puts the boxes in one row; the left ends then
    // give the reading order.
    EXPECT_EQ(volant.Rect.top(), et.Rect.top());
    EXPECT_EQ(et.Rect.top(), attente.Rect.top());
    EXPECT_LT(volant.Rect.left(), et.Rect.left());
    EXPECT_LT(et.Rect.left(), attente.Rect.left());
}

TEST(MiseEnPageEditions, TheDriverInfringementReportPrintsTheBirthDateOnce) {
    for (const char* code : {"RIC_ALL_EUR", "RIC_ALL_EUR_GRAVITE_IMAGES_MONTANTS", "RMC_ALL"}) {
        const TRendu rendu = TEditionExemple(code).MiseEnPage();
        // The label is counted by its exact text, so a second printing of it anywhere in the
        // report is caught.
        EXPECT_EQ(Textes(rendu, Libelles()("LabelSDateDeNaissance")).size(), 1u) << code;
    }
}

TEST(MiseEnPageEditions, EveryDateLabelComesWithTheDayOfPrinting) {
    // The guard spans the whole test because the parameters are built outside the layout step,
    // both in the constructor of the edition and in the direct call below.
    TZemFormatSettings reglages;
    reglages.ShortDateFormat = "dd/mm/yyyy";
    const FormatSettingsGuard installes(reglages);
    const std::string date = Libelles()("LabelRapport_Date");
    const std::string aujourdhui = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toStdString();
    for (const std::string& code : Codes()) {
        const TRendu rendu = TEditionExemple(code).MiseEnPage();
        // Label and date must form one text, so the label by itself must not be found.
        EXPECT_TRUE(Textes(rendu, date).empty()) << code;
        // The combined text is required only of the reports whose parameters include "Date"; the
        // others are checked for a stray label alone.
        if (ParametresProgramme(code).Valeur("Date"))
            EXPECT_FALSE(Textes(rendu, date + " " + aujourdhui).empty()) << code;
    }
}

// The texts that hold the given text.
std::vector<const TElementRendu*> TextesAvec(const TRendu& rendu, const std::string& partie) {
    return TextesSi(rendu, [&](const std::string& chaine) { return chaine.find(partie) != std::string::npos; });
}

// The text the program gives a parameter of the report.
std::string Parametre(const std::string& code, const std::string& nom) {
    // A parameter the program does not give comes back as an empty string, so a misspelt name
    // shows up in the caller as a text that is not found.
    return ParametresProgramme(code).Valeur(nom).value_or(std::string());
}

TEST(MiseEnPageEditions, TheRoadsideFormPrintsOnlyTheTimeOfTheControl) {
    for (const char* code : {"BDC_SUI", "BDC_SUI2"})
        EXPECT_TRUE(Textes(TEditionExemple(code).MiseEnPage(), "00:00").empty()) << code;
}

TEST(MiseEnPageEditions, TheVehicleReportsPrintTheVinOnceAndNeverItsLabelAlone) {
    const std::string vin = SourceVehicule().VIN;
    for (const char* code : {"RAV_SWI_EUR", "RKV_SWI_EUR", "RKVA_SWI_EUR"}) {
        const TRendu rendu = TEditionExemple(code).MiseEnPage();
        // The number is searched as a part of a text because it may be printed together with its
        // label; the next check refuses the label without the number.
        EXPECT_EQ(TextesAvec(rendu, vin).size(), 1u) << code;
        EXPECT_TRUE(Textes(rendu, Libelles()("LabelSVIN")).empty()) << code;
    }
}

// The text of the given row (same top) that stands right of the element.
const TElementRendu* Suivant(const TRendu& rendu, const TElementRendu& e) {
    // Only the first page is searched, so the element must come from there too. Among the texts of
    // the row the one with the nearest left edge wins, and null means that nothing stands to the
    // right.
    const TElementRendu* suivant = nullptr;
    for (const TElementRendu& autre : rendu.Pages[0].Elements)
        if (autre.Genre == TElementRendu::gTexte && std::abs(autre.Rect.top() - e.Rect.top()) < kTolerance &&
            autre.Rect.left() > e.Rect.left() && (suivant == nullptr || autre.Rect.left() < suivant->Rect.left()))
            suivant = &autre;
    return suivant;
}

TEST(MiseEnPageEditions, TheTwoWeekDrivingStandsBesideItsLabelAwayFromTheWeekColumns) {
    const TRendu rendu = TEditionExemple("RAC_SWI_EUR").MiseEnPage();
    const TElementRendu& libelle = Texte(rendu, Parametre("RAC_SWI_EUR", "ConduiteSur2Semaines"));
    const TElementRendu* total = Suivant(rendu, libelle);
    ASSERT_NE(total, nullptr);
    const TElementRendu* colonne = Suivant(rendu, *total);
    ASSERT_NE(colonne, nullptr);
    // The gaps are measured between the inks and not the boxes, since a value aligned right in a
    // wide box can look far from its label. The total must stand nearer to its label than to the
    // next column.
    EXPECT_LT(Encre(*total).Gauche - Encre(libelle).Droite, Encre(*colonne).Gauche - Encre(*total).Droite);
}

// The company report: no flag printed, the control's file beside its label, the totals under their
// headings, those of all infringements only when the program asks for them.
TEST(MiseEnPageEditions, TheCompanyReportPrintsNoStrayWords) {
    for (const std::string& code : Codes()) {
        // The other reports are skipped; the check applies to the layouts of this family, whatever
        // their number.
        if (code.rfind("RIE_", 0) != 0)
            continue;
        TEditionExemple edition(code);
        const TRendu rendu = edition.MiseEnPage();
        EXPECT_TRUE(Textes(rendu, "RecapComplet").empty()) << code;
        const TElementRendu* fichier = Suivant(rendu, Texte(rendu, Parametre(code, "ControleN")));
        ASSERT_NE(fichier, nullptr) << code;
        EXPECT_EQ(fichier->Chaine.toStdString(), kNomFichier) << code;
        const TElementRendu& nombre = Texte(rendu, Parametre(code, "Nombre"));
        const std::vector<const TElementRendu*> nombres = Textes(rendu, kNombre);
        // The same sample fills many counters, so it is enough that one of them starts at the left
        // end of the heading and lies below it.
        EXPECT_TRUE(std::any_of(nombres.begin(), nombres.end(), [&](const TElementRendu* e) {
            return std::abs(e->Rect.left() - nombre.Rect.left()) < kTolerance && e->Rect.top() > nombre.Rect.top();
        })) << code;
        EXPECT_EQ(Textes(rendu, Parametre(code, "NonRetenues")).size(), 1u) << code;
        // The same project is laid out a second time with the parameter emptied. The heading for
        // the infringements not retained must then vanish, while the heading for the count still
        // appears once.
        edition.ChangeParametre("RecapComplet", "");
        const TRendu retenues = edition.MiseEnPage();
        EXPECT_TRUE(Textes(retenues, Parametre(code, "NonRetenues")).empty()) << code;
        EXPECT_EQ(Textes(retenues, Parametre(code, "Nombre")).size(), 1u) << code;
    }
}

TEST(MiseEnPageEditions, TheBulletinPrintsTheGoodsOriginDestinationAndNatureBesideTheirLabels) {
    const TRendu rendu = TEditionExemple("BDC_FR2").MiseEnPage();
    // Each entry pairs the parameter that holds the label with the field whose sample must stand
    // right of it.
    for (const auto& [libelle, champ] : std::map<std::string, std::string>{
             {"Origine", "Provenance"}, {"Destination", "Destination"}, {"NatureMarchandise", "NbPersonnesOuNatureMarchandise"}}) {
        const TElementRendu* valeur = Suivant(rendu, Texte(rendu, Parametre("BDC_FR2", libelle)));
        ASSERT_NE(valeur, nullptr) << libelle;
        EXPECT_EQ(valeur->Chaine.toStdString(), ExempleChamp(champ)) << libelle;
    }
}

// The summary tables name the controller once, with the first name, and print no label alone.
TEST(MiseEnPageEditions, TheSummaryTablesNameTheControllerOnceAndNoLabelAlone) {
    for (const char* code : {"RInfracEntreprise", "RInfracEntreprise_D19aH19", "RInfEntreprise_I1aL8"}) {
        const TRendu rendu = TEditionExemple(code).MiseEnPage();
        ASSERT_EQ(Textes(rendu, Parametre(code, "DataTextLibelleControleur")).size(), 1u) << code;
        const TElementRendu* nom = Suivant(rendu, Texte(rendu, Parametre(code, "DataTextLibelleControleur")));
        ASSERT_NE(nom, nullptr) << code;
        // Name and first name must come as one text joined by a blank; a second text for the first
        // name would not match.
        EXPECT_EQ(nom->Chaine.toStdString(), kNom + " " + kPrenom) << code;
        // The label of the control number is a text of its own only when nothing was joined to it,
        // so finding it means an empty label was printed.
        EXPECT_TRUE(Textes(rendu, Parametre(code, "DataTextLibelleControleNo")).empty()) << code;
    }
}

TEST(MiseEnPageEditions, TheDriverInfringementReportsPrintGravityAndAmountsOnlyWhereTheirNameSays) {
    for (const std::string& code : Codes()) {
        if (code.rfind("RIC_", 0) != 0)
            continue;
        const TRendu rendu = TEditionExemple(code).MiseEnPage();
        // A layout whose code contains the part must print the heading exactly twice, and one
        // without it not at all. "RIC_ALL_EUR_GRAVITE_IMAGES_MONTANTS" expects 2 for both
        // headings, "RIC_ALL_EUR" 0 for both.
        const auto colonnes = [&](const std::string& partie) { return code.find(partie) != std::string::npos ? 2u : 0u; };
        EXPECT_EQ(Textes(rendu, Parametre(code, "Gravite")).size(), colonnes("_GRAVITE")) << code;
        EXPECT_EQ(Textes(rendu, Parametre(code, "Montant")).size(), colonnes("_MONTANTS")) << code;
    }
}

// An EU code as its letter and number ("D19" gives D, 19).
std::pair<char, int> CodeUE(const std::string& code) { return {code[0], std::stoi(code.substr(1))}; }

// The codes a column title parameter names: "DataTextD19_21" D19 to D21, "DataTextJ1_K4" J1 to K4,
// "DataTextH4" H4 alone.
bool DansColonne(const std::string& parametre, const std::string& code) {
    const std::string plage = parametre.substr(std::string("DataText").size());
    if (plage == "Total")
        return code == "TOTAL";
    // The total is settled before the codes are split, because "TOTAL" has no number to read.
    if (code == "TOTAL")
        return false;
    const std::size_t tiret = plage.find('_');
    const std::pair<char, int> debut = CodeUE(plage.substr(0, tiret));
    std::string fin = tiret == std::string::npos ? plage : plage.substr(tiret + 1);
    // An end without a letter takes that of the start: "D19_21" gives "21" and then "D21". "J1_K4"
    // keeps "K4", so J7 lies inside, as J comes before K. Without an underscore the start is also
    // the end.
    if (std::isdigit(static_cast<unsigned char>(fin[0])))
        fin = plage[0] + fin;
    return debut <= CodeUE(code) && CodeUE(code) <= CodeUE(fin);
}

// Each driver's and the total's counter of an EU code stands under the title of the codes it belongs to.
TEST(MiseEnPageEditions, TheSummaryTablesPrintEachCodeUnderItsColumnTitle) {
    for (const char* code : {"RInfracEntreprise_D19aH19", "RInfEntreprise_I1aL8"}) {
        const TRendu rendu = TEditionExemple(code).MiseEnPage();
        std::vector<std::pair<std::string, const TElementRendu*>> titres;
        for (const auto& [nom, valeur] : ParametresProgramme(code).Valeurs)
            if (nom.rfind("DataText", 0) == 0 && nom != "DataTextConducteur" && nom.find("Libelle") == std::string::npos &&
                nom != "DataTextControleurNomPrenom")
                titres.emplace_back(nom, &Texte(rendu, valeur));
        int codes = 0;
        for (const TElementRendu& e : rendu.Pages[0].Elements) {
            const std::string texte = e.Chaine.toStdString();
            // Recognises the printed codes by their shape: at most five characters, a capital
            // first and a digit last, or the word "TOTAL". Dates and counts start with a digit and
            // are passed over.
            if (e.Genre != TElementRendu::gTexte || texte.size() > 5 || texte.empty() || !std::isupper(texte[0]) ||
                (texte != "TOTAL" && !std::isdigit(static_cast<unsigned char>(texte.back()))))
                continue;
            ++codes;
            for (const auto& [nom, titre] : titres)
                EXPECT_EQ(DansColonne(nom, texte), e.Rect.left() >= titre->Rect.left() - kTolerance &&
                                                       e.Rect.left() < titre->Rect.right())
                    << code << " " << texte << " " << nom;
        }
        // Without this count a report that prints no code at all would pass.
        EXPECT_GT(codes, 0) << code;
    }
}

TEST(MiseEnPageEditions, APeriodJoinsItsTwoDatesWithADash) {
    for (const std::string& code : Codes()) {
        const TRendu rendu = TEditionExemple(code).MiseEnPage();
        for (const TElementRendu* periode : Textes(rendu, Libelles()("LabelSPeriode"))) {
            const TElementRendu* debut = Suivant(rendu, *periode);
            // A period label followed by something other than the sample date, or by nothing, is
            // not a pair of dates and is passed over.
            if (debut == nullptr || debut->Chaine.toStdString() != kDate)
                continue;
            const TElementRendu* tiret = Suivant(rendu, *debut);
            ASSERT_NE(tiret, nullptr) << code;
            // The dash must be the next text after the first date and a text of its own.
            EXPECT_EQ(tiret->Chaine.toStdString(), "-") << code;
        }
    }
}

// Each layout printed once, kept among the test artefacts as editions/<code>.pdf to be looked at.
TEST(MiseEnPageEditions, EveryLayoutPrintsToPdf) {
    const std::filesystem::path dossier = std::filesystem::path(testing::ArtefactsFolder()) / "editions";
    std::filesystem::create_directories(dossier);
    for (const std::string& code : Codes()) {
        const TRendu rendu = TEditionExemple(code).MiseEnPage();
        const std::filesystem::path pdf = dossier / (code + ".pdf");
        EcritRenduPdf(rendu, pdf.string(), code);
        // The test asks only that the file is not empty; how the page looks is left to whoever
        // opens it.
        EXPECT_GT(std::filesystem::file_size(pdf), 0u) << code;
    }
}

}  // namespace
}  // namespace karvelon::test_MiseEnPageEditions
