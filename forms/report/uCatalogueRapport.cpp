#include "forms/report/uCatalogueRapport.h"

#include <algorithm>
#include <cstdio>

#include "forms/report/uExpressionRapport.h"
#include "model/control/BusinessClassesControle.h"
#include "model/reference/BusinessClassesPyx.h"

namespace karvelon {

namespace {

using TChamps = std::vector<TChampCatalogue>;

TChampCatalogue T(std::string nom, std::string expression, int longueur = 100, TJeuVariables jeu = jvImage) {
    TChampCatalogue champ;
    champ.Nom = std::move(nom);
    champ.Expression = std::move(expression);
    champ.Longueur = longueur;
    champ.Variables = jeu;
    return champ;
}

TChampCatalogue C(std::string nom, std::string expression, TrvBoldFieldType type) {
    TChampCatalogue champ = T(std::move(nom), std::move(expression));
    champ.Type = type;
    return champ;
}

// The ticked box when the condition holds.
TChampCatalogue Coche(std::string nom, const std::string& condition) {
    return C(std::move(nom), "if (" + condition + ") then varBmpChecked else varBmpUnchecked endif", bftImageBMP);
}

void Ajoute(TChamps& champs, const TChamps& autres) { champs.insert(champs.end(), autres.begin(), autres.end()); }

// One field per EU code of the recap, in counting order; the drivers' order puts H3 after H5.
TChamps ChampsEU(const std::string& suffixe, TrvBoldFieldType type, bool h3ApresH5) {
    std::vector<std::string> codes = TRecapInfractionEU::Codes();
    if (h3ApresH5) {
        const auto h3 = std::find(codes.begin(), codes.end(), "H3");
        const auto h5 = std::find(codes.begin(), codes.end(), "H5");
        std::rotate(h3, h3 + 1, h5 + 1);
    }
    TChamps champs;
    for (const std::string& code : codes) champs.push_back(C("", "rRecapInfractionEU.nb" + code + suffixe, type));
    return champs;
}

// The technical-control rows, without the windows row.
std::vector<std::string> LignesCT() {
    return {"cTFreinage", "cTEchappement", "cTFumee",   "cTEmissions",   "cTDirection", "cTFeux",
            "cTRoues",    "cTSuspension",  "cTChassis", "cTTachygraphe", "cTLimiteur",  "cTFuites"};
}

std::vector<std::string> LignesMD() {
    return {"mDDocumentsTransport",
            "mDDocumentsConsignes",
            "mDDocumentsAccord",
            "mDDocumentsCertificatVehicule",
            "mDDocumentsCertificatConducteur",
            "mDCirculationMarchandiseTransport",
            "mDCirculationMarchandiseMode",
            "mDCirculationMarchandiseType",
            "mDCirculationCommun",
            "mDCirculationManipulation",
            "mDCirculationFuite",
            "mDCirculationONU",
            "mDCirculationSignalisation",
            "mDCirculationEtiquette",
            "mDEquipementLampe",
            "mDEquipementCale",
            "mDEquipementSignaux",
            "mDEquipementExtincteurs",
            "mDEquipementVetement",
            "mDEquipementVol"};
}

std::string NomEtat(const std::string& prefixe, std::size_t ligne, std::size_t colonne) {
    char nom[16];
    std::snprintf(nom, sizeof nom, "%02zu%zu", ligne + 1, colonne);
    return prefixe + nom;
}

// One box per row and status, row by row; "ImageMD_182" stands right after "ImageMD_160".
TChamps ChampsEtats(const std::string& prefixe, const std::vector<std::string>& lignes,
                    const std::vector<std::string>& etats) {
    TChamps champs;
    for (std::size_t l = 0; l < lignes.size(); ++l)
        for (std::size_t c = 0; c < etats.size(); ++c)
            champs.push_back(Coche(NomEtat(prefixe, l, c), lignes[l] + " = '" + etats[c] + "'"));
    const auto nommee = [&](const std::string& nom) {
        return std::find_if(champs.begin(), champs.end(), [&](const TChampCatalogue& c) { return c.Nom == nom; });
    };
    const auto deplace = nommee(prefixe + "182");
    const auto apres = nommee(prefixe + "160");
    if (deplace != champs.end() && apres != champs.end())
        std::rotate(apres + 1, deplace, deplace + 1);
    return champs;
}

TChamps ChampsControle() {
    TChamps champs = {
        T("", "nomFichier", 255),
        C("", "calcConducteurNb", bftInteger),
        C("", "calcVehiculeNb", bftInteger),
        T("", "lieuDepartement_Intitule", 255),
        T("", "lieuDepartement_Code", 255),
        T("", "lieuVoie", 255),
        T("", "lieuDescription", 2000),
        C("", "infractionCalculOk", bftBoolean),
        T("", "controleur_Civilite", 255),
        T("", "controleur_Nom", 255),
        T("ControleDate", "controleDateToStr"),
        T("", "controleur_Prenom", 255),
        T("", "controleur_FonctionOuGrade", 255),
        T("", "controleur_Identification", 255),
        T("", "lieuAire_Code", 255),
        T("", "calc_NomFichierControle", 255),
        T("", "calc_TypeDeControle_RouE", 255),
        C("", "lieuType", bftInteger),
        T("", "calc_Departement", 2),
        T("", "lieuTypeVoie", 255),
        T("", "lieuAire_Intitule", 255),
        T("", "lieuAire_TypeLieu", 255),
        T("", "lieuCommune_Intitule", 255),
        T("", "lieuCommune_CodePostal", 255),
        T("", "immatriculation", 255),
        T("", "chaineDefaut", 255),
        T("DebutPeriodeControle", "debutPeriodeControle.formatDateTime('ddddd t')"),
        T("", "ed_DateTxt"),
        T("", "ed_HeureTxt"),
        C("Image_Pesee", "if (pesee) then varBmpChecked else varBmpUnchecked endif", bftImageBMP),
        C("Image_CT3Mois", "if (cT3mois) then varBmpChecked else varBmpUnchecked endif", bftImageBMP),
        C("Image_AnnexeCT", "if (annexeCT) then varBmpChecked else varBmpUnchecked endif", bftImageBMP),
        T("", "observationBulletinControle"),
        T("", "lieuDepartementTXT"),
        C("Image_AVide", "if (aVide) then varBmpChecked else varBmpUnchecked endif", bftImageBMP),
        C("Image_TInterieur", "if (transportType = 0) then varBmpChecked else varBmpUnchecked endif", bftImageBMP),
        C("Image_TExterieur", "if (transportType = 1) then varBmpChecked else varBmpUnchecked endif", bftImageBMP),
        C("Image_TransportCabotage", "if (transportType = 2) then varBmpChecked else varBmpUnchecked endif",
          bftImageBMP),
        C("Image_TExceptionnel", "if (transportExceptionnel) then varBmpChecked else varBmpUnchecked endif",
          bftImageBMP),
        T("", "numeroBDC"),
        C("", "nbJourAnalyses", bftInteger),
        C("Image_TachyA",
          "if ((typeTachygraphe = 0) or (typeTachygraphe = 3)) then varBmpChecked else varBmpUnchecked endif",
          bftImageBMP),
        C("Image_TachyN",
          "if ((typeTachygraphe = 1) or (typeTachygraphe = 3)) then varBmpChecked else varBmpUnchecked endif",
          bftImageBMP),
        C("FIMO", "if (fIMO) then varBmpChecked else varBmpUnchecked endif", bftImageBMP),
        C("FCOS", "if (fCOS) then varBmpChecked else varBmpUnchecked endif", bftImageBMP),
        C("Image_LocationAvecConducteur",
          "if (location and (locationType=0)) then varBmpChecked else varBmpUnchecked endif", bftImageBMP),
        C("Image_LocationSansConducteur",
          "if (location and (locationType=1)) then varBmpChecked else varBmpUnchecked endif", bftImageBMP),
        T("FinPeriodeControleCalcTXT", "finPeriodeControleCalc.formatDateTime('ddddd t')"),
        T("Vehicule1", "if (lieuType>1) then rVehicule->first.AsString else '' endif"),
        T("", "resume"),
        C("Image_TVc",
          "if (rEntreprise.typeActivite=1) and (transportType=1) and (occasionnelRegulier=1) then varBmpChecked else "
          "varBmpUnchecked endif",
          bftImageBMP),
        C("Image_TVd",
          "if (rEntreprise.typeActivite=1) and (transportType=1) and (occasionnelRegulier=0) then varBmpChecked else "
          "varBmpUnchecked endif",
          bftImageBMP),
        C("Image_TMb",
          "if (rEntreprise.typeActivite=0) and (transportType=1) then varBmpChecked else varBmpUnchecked endif",
          bftImageBMP),
        C("Image_TMc",
          "if (rEntreprise.typeActivite=0) and (transportType=0) then varBmpChecked else varBmpUnchecked endif",
          bftImageBMP),
        C("Image_TVf",
          "if (rEntreprise.typeActivite=1) and (transportType=0) and (occasionnelRegulier=1) then varBmpChecked else "
          "varBmpUnchecked endif",
          bftImageBMP),
        C("Image_TVg",
          "if (rEntreprise.typeActivite=1) and (transportType=0) and (occasionnelRegulier=0) then varBmpChecked else "
          "varBmpUnchecked endif",
          bftImageBMP),
        T("", "bGCh2"),
        T("", "bGCh1"),
        C("TD1", "if transportDocument then varBmpChecked else varBmpUnchecked endif", bftImageBMP),
        C("TD2", "if not transportDocument then varBmpChecked else varBmpUnchecked endif", bftImageBMP),
        C("InfractionPresente", "if (rRecapInfraction->size<>0) then varBmpChecked else varBmpUnchecked endif",
          bftImageBMP),
        C("InfractionNonPresente", "if (rRecapInfraction->size=0) then varBmpChecked else varBmpUnchecked endif",
          bftImageBMP),
        C("NombreInfractions", "rConducteur.rInfraction->size", bftInteger),
        T("PeriodeTXT",
          "debutPeriodeControle.formatDateTime('ddddd')+' - '+finPeriodeControleCalcEdition.formatDateTime('ddddd')"),
        T("Vehicule2",
          "if (rVehicule->size=0) then '???' else if (rVehicule->size=1) then rVehicule->first.immatriculation else "
          "'+++' endif endif"),
        T("PeriodeControleDateDebutTXT", "debutPeriodeControle.formatdatetime('ddddd')"),
        T("PeriodeControleHeureDebutTXT", "debutPeriodeControle.formatdatetime('t')"),
        T("PeriodeControleDateFinTXT", "finPeriodeControleCalcEdition.formatdatetime('ddddd')"),
        T("PeriodeControleHeureFinTXT", "finPeriodeControleCalcEdition.formatdatetime('t')"),
        C("AvecLectureDisqueImage", "if (avecLectureDisque) then varBmpChecked else varBmpUnchecked endif",
          bftImageBMP),
        C("AvecArchiveConducteurImage", "if (avecArchiveConducteur) then varBmpChecked else varBmpUnchecked endif",
          bftImageBMP),
        C("AvecArchiveVehiculeImage", "if (avecArchiveVehicule) then varBmpChecked else varBmpUnchecked endif",
          bftImageBMP),
    };
    Ajoute(champs, ChampsEU("", bftInteger, false));
    Ajoute(champs, {
                       C("MarchandiseDangereuse",
                         "if (default_Vehicule_MarchandiseDangereuse) then varBmpChecked else varBmpUnchecked endif",
                         bftImageBMP),
                       T("", "ed_HeureFinControleTxt"),
                       T("", "natureDeplacement_String"),
                       T("", "typeTachygraphe_String"),
                   });
    return champs;
}

TChamps ChampsConducteurs() {
    TChamps champs = {
        C("", "creationAutomatique", bftBoolean),
        T("", "nom", 255),
        T("", "prenom", 255),
        T("", "nationalite", 255),
        T("", "permisNumero", 255),
        T("", "permisPays", 255),
        T("", "permisAutorite", 255),
        T("", "dCNumero", 255),
        T("", "dCPays", 255),
        T("", "dCAutorite", 255),
        T("", "dCDateDilivrance", 255),
        T("", "dCDateDebutValidite", 255),
        T("", "dCDateFinValidite", 255),
        T("", "dCDateDechargement", 255),
        T("", "dCEtat", 255),
        T("", "dCDateEvenement", 255),
        T("", "dCDateHeureActiviteDebut", 255),
        T("", "dCCapaEvenement", 255),
        T("", "dCIdentNumeroSerie", 255),
        T("", "dCIdentNumeroAgrement", 255),
        T("", "dCIdentFabricant", 255),
        T("", "dCIdentType", 255),
        T("", "dCIdentVersion", 255),
        T("", "dCCapaErreur", 255),
        T("", "dCCapaTaille", 255),
        T("", "dCCapaRVehicule", 255),
        T("", "dCCapaRSite", 255),
        T("", "dCDateHeureActiviteFin", 255),
        T("", "civilite", 10),
        C("", "infractionCalculOk", bftBoolean),
        T("", "permisCategorie", 255),
        T("", "ed_DateNaissance"),
        C("", "rInfraction->size", bftInteger),
        T("", "numeroIdentification"),
        C("PI1", "if (rInfraction->size=0) then varBmpChecked else varBmpUnchecked endif", bftImageBMP),
        C("PI2", "if (rInfraction->size<>0) then varBmpChecked else varBmpUnchecked endif", bftImageBMP),
        C("Image_REG1", "if (reglementation='UE') then varBmpChecked else varBMPUnchecked endif", bftImageBMP),
        C("Image_REG2", "if (reglementation='AETR') then varBmpChecked else varBMPUnchecked endif", bftImageBMP),
        C("Image_REG3",
          "if ((reglementation ='OTR1') or (reglementation='OTR2')) then varBmpChecked else varBMPUnchecked endif",
          bftImageBMP),
        T("", "telephone"),
        T("", "rRecapInfractionConducteur.intitule"),
    };
    Ajoute(champs, ChampsEU("_TXT", bftString, true));
    Ajoute(champs, {
                       T("commentModifications_TXT", "commentModifications_TXT", 10000),
                       T("", "titreConducteurPrincipalOrNot"),
                       T("", "titulaireDesFormations"),
                   });
    return champs;
}

TChamps ChampsConducteurUnique() {
    TChamps champs = ChampsConducteurs();
    champs.resize(39);
    Ajoute(champs, {
                       T("", "nationalite_ID"),
                       T("", "torvacndadre", 255),
                       T("", "torvacndcmpl", 255),
                       T("", "torvacndcodp"),
                       T("", "torvacndcomu", 255),
                       T("", "telephone"),
                   });
    return champs;
}

TChamps ChampsVehicule() {
    TChamps champs = {
        C("", "creationAutomatique", bftBoolean),
        T("", "pays", 255),
        T("", "immatriculation", 255),
        T("", "dateHeureActiviteDebut", 255),
        T("", "dateHeureActiviteFin", 255),
        T("", "categoriePoids", 255),
        T("", "categorieVehicule", 255),
        T("", "remorque1Immatriculation", 255),
        T("", "remorque2Immatriculation", 255),
        T("", "remorque1Pays", 255),
        T("", "remorque2Pays", 255),
        T("", "proprietaireSIREN", 255),
        T("", "proprietaireRaisonSociale", 255),
        T("", "vUKilometrage", 255),
        T("", "vUDateEtalonnage", 255),
        T("", "vUVehiculeNumeroSerie", 255),
        T("", "vUDateMouvement", 255),
        T("", "vUPneumatique", 255),
        T("", "vUFabricant", 255),
        T("", "vUFabricantPiece", 255),
        T("", "vUFabricantSerie", 255),
        T("", "vULogicielVersion", 255),
        T("", "vULogicielDate", 255),
        T("", "vUFabricantDate", 255),
        T("", "vUHomologation", 255),
        T("", "vUMouvementHomologation", 255),
        T("", "vUMouvementSerie", 255),
        T("", "vUDateCouplage", 255),
        C("", "mDModeCiterneFixe", bftBoolean),
        C("", "mDModeCiterneDemontable", bftBoolean),
        C("", "mDModeConteneurCiterne", bftBoolean),
        C("", "mDModeConteneur", bftBoolean),
        C("", "mDModeEnVrac", bftBoolean),
        C("", "mDModeVehiculeBatterie", bftBoolean),
        C("", "mDModeColis", bftBoolean),
        T("MDQuantite", "mDQuantite.AsString"),
        C("MDApplicationMarginal", "if (mDApplicationMarginal) then varBmpChecked else varBmpUnchecked endif",
          bftImageBMP),
        T("", "mDCodeONU1", 10),
        T("", "mDCodeONU2", 10),
        T("", "mDCodeONU3", 10),
        T("", "mDCodeONU4", 10),
        T("", "mDCodeONU5", 10),
        T("", "mDCodeONU6", 10),
        T("", "mDCodeONU7", 10),
        T("", "mDExpediteurNom", 60),
        T("", "mDExpediteurAdresse1", 40),
        T("", "mDExpediteurAdresse2", 40),
        T("", "mDExpediteurCPostal", 15),
        T("", "mDExpediteurVille", 40),
        T("", "mDChargementAdresse1", 40),
        T("", "mDChargementNom", 60),
        T("", "mDChargementAdresse2", 40),
        T("", "mDDestinataireVille", 40),
        T("", "mDChargementCPostal", 15),
        T("", "mDChargementVille", 40),
        T("", "mDDestinataireNom", 60),
        T("", "mDDestinataireAdresse1", 40),
        T("", "mDDestinataireAdresse2", 40),
        T("", "mDDestinataireCPostal", 15),
        T("", "mDObservation", 2000),
        C("", "marchandiseDangereuse", bftBoolean),
        T("", "provenance", 255),
        T("", "destination", 255),
        T("", "cTChassis"),
        T("", "cTDirection"),
        T("", "cTEchappement"),
        T("", "cTEmissions"),
        T("", "cTFeux"),
        T("", "cTFreinage"),
        T("", "cTFuites"),
        T("", "cTFumee"),
        T("", "cTLimiteur"),
        T("", "cTRoues"),
        T("", "cTSuspension"),
        T("", "cTTachygraphe"),
        T("", "remorque3Immatriculation"),
        T("", "remorque3Pays"),
    };
    Ajoute(champs, ChampsEtats("ImageCT_", LignesCT(), {"COK", "NCT", "NCO"}));
    Ajoute(champs, ChampsEtats("ImageMD_", LignesMD(), {"COK", "NCO", "NAP"}));
    Ajoute(
        champs,
        {
            C("Image_SemiRemorque", "if (typeRemorque = 0) then varBmpChecked else varBmpUnchecked endif", bftImageBMP),
            C("Image_Remorque", "if (typeRemorque = 1) then varBmpChecked else varBmpUnchecked endif", bftImageBMP),
            C("Image_PTAC1", "if (categoriePoids = '<= 3,5 t.') then varBmpChecked else varBmpUnchecked endif",
              bftImageBMP),
            C("Image_PTAC2", "if (categoriePoids = '>3,5 t. et <= 6 t.') then varBmpChecked else varBmpUnchecked endif",
              bftImageBMP),
            C("Image_PTAC3", "if (categoriePoids = '>6 t. et <= 12 t.') then varBmpChecked else varBmpUnchecked endif",
              bftImageBMP),
            C("Image_PTAC4", "if (categoriePoids = '> 12 t.') then varBmpChecked else varBmpUnchecked endif",
              bftImageBMP),
            C("Image_TypeCTTE", "if (categorieVehicule = 'CTTE') then varBmpChecked else varBmpUnchecked endif",
              bftImageBMP),
            C("Image_TypeCAM", "if (categorieVehicule = 'CAM') then varBmpChecked else varBmpUnchecked endif",
              bftImageBMP),
            C("Image_TypeTRR", "if (categorieVehicule = 'TRR') then varBmpChecked else varBmpUnchecked endif",
              bftImageBMP),
            C("Image_TypeTCP", "if (categorieVehicule = 'TCP') then varBmpChecked else varBmpUnchecked endif",
              bftImageBMP),
            C("Image_TypeAutres", "if (categorieVehicule = 'Autres') then varBmpChecked else varBmpUnchecked endif",
              bftImageBMP),
            C("Image_Voyageurs9pEtPlus", "if (categoriePoids = '> 9p') then varBmpChecked else varBmpUnchecked endif",
              bftImageBMP),
            C("Image_VoyageursInf9p", "if (categoriePoids = '<= 9p') then varBmpChecked else varBmpUnchecked endif",
              bftImageBMP),
            T("", "mDExpediteurPays"),
            T("", "mDChargementPays"),
            T("", "mDDestinatairePays"),
        });
    for (int k = 0; k <= 6; ++k)
        champs.push_back(Coche("ModeTransport" + std::to_string(k), "mDModeTransport = " + std::to_string(k)));
    for (int k = 1; k <= 8; ++k)
        champs.push_back(Coche("Img_TVBG" + std::to_string(k), "categorieVehicule = 'TVBG" + std::to_string(k) + "'"));
    std::vector<std::string> lignes = LignesCT();
    lignes.push_back("cTTransparenceFenetres");
    for (std::size_t k = 0; k < lignes.size(); ++k) {
        const std::string& l = lignes[k];
        champs.push_back(T("CT" + std::to_string(k + 1),
                           "if (" + l + " = 'COK') then varCh2 else if (" + l + " = 'NCT') then varCh3 else if (" + l +
                               " = 'NCO') then varCh4 else varCh1 endif endif endif",
                           0, jvCases));
        champs.back().Type = bftImageBMP;
    }
    Ajoute(
        champs,
        {
            C("Img_TMd", "if (marchandiseDangereuse) then varBmpChecked else varBmpUnchecked endif", bftImageBMP),
            T("", "cTNumeroTicketControleTracteur"),
            T("", "cTNumeroTicketControleRemorquePrincipale"),
            C("MDVTBG1", "if (remorque1Immatriculation='') then varBmpChecked else varBmpUnchecked endif", bftImageBMP),
            C("MDVTBG2",
              "if (remorque1Immatriculation<>'') and (typeRemorque=1) then varBmpChecked else varBmpUnchecked endif",
              bftImageBMP),
            C("MDVTBG3",
              "if (remorque1Immatriculation<>'') and (typeRemorque=0) then varBmpChecked else varBmpUnchecked endif",
              bftImageBMP),
            T("", "pays_ID"),
            T("remorque1pays_ID", "remorque1pays_ID"),
            T("", "silhouette"),
            T("", "poidsEnsemble"),
            T("", "nbPersonnesOuNatureMarchandise", 2000),
            T("", "typeRemorque_String"),
        });
    return champs;
}

TChamps ChampsEntreprise() {
    return {
        T("", "raisonSociale", 255),
        T("", "nomCondense", 255),
        T("", "numeroSIREN", 9),
        T("", "carteNumero", 255),
        T("", "adresseLigne1", 255),
        T("", "adresseLigne2", 255),
        T("", "adresseCPostal", 255),
        T("", "adresseVille", 255),
        T("", "licenceComNumero", 255),
        T("", "licenceComCopieNumero", 255),
        T("", "licenceComCopieValidation", 255),
        T("", "licenceIntNumero", 255),
        T("", "licenceIntCopieNumero", 255),
        T("", "licenceIntCopieValidation", 255),
        T("", "observation", 2000),
        T("", "numeroNic", 5),
        C("", "typeActivite", bftInteger),
        C("", "modeFonctionnement", bftInteger),
        T("", "contactFonction", 255),
        T("", "contactNom", 255),
        T("", "contactPrenom", 255),
        T("", "contactTitre", 255),
        T("", "dirigeantFonction", 255),
        T("", "dirigeantNom", 255),
        T("", "dirigeantPrenom", 255),
        T("", "dirigeantTitre", 255),
        T("", "prelevementDate", 255),
        T("", "prelevementHeure", 255),
        T("", "pays", 255),
        T("TypeTransportStr", "if (typeActivite=0) then varMarchandises else varVoyageurs endif", 255, jvTexte),
        T("", "tVAIntracommunautaire"),
        T("", "departement"),
        C("Image_TransportPublic", "if (modeFonctionnement = 0) then varBmpChecked else varBmpUnchecked endif",
          bftImageBMP),
        C("Image_TransportPrive", "if (modeFonctionnement = 1) then varBmpChecked else varBmpUnchecked endif",
          bftImageBMP),
        C("Image_Marchandises", "if (typeActivite = 0) then varBmpChecked else varBmpUnchecked endif", bftImageBMP),
        C("Image_Voyageurs", "if (typeActivite = 1) then varBmpChecked else varBmpUnchecked endif", bftImageBMP),
        C("Image_TitreLC", "if (licenceComNumero <> '') then varBmpChecked else varBmpUnchecked endif", bftImageBMP),
        C("Image_TitreLTI", "if (licenceIntNumero <> '') then varBmpChecked else varBmpUnchecked endif", bftImageBMP),
        C("Image_TitreCEMT", "varBmpUnchecked", bftImageBMP),
        C("Image_TitreAutre", "varBmpUnchecked", bftImageBMP),
        C("Image_TVa", "if ((typeActivite=1) and (modeFonctionnement=0)) then varBmpChecked else varBmpUnchecked endif",
          bftImageBMP),
        C("Image_TMa", "if ((typeActivite=0) and (modeFonctionnement=0)) then varBmpChecked else varBmpUnchecked endif",
          bftImageBMP),
        T("", "pays_ID", 255),
        T("", "dirigeantTelephone"),
        T("", "dirigeantEmail"),
        T("", "contactTelephone"),
        T("", "contactEmail"),
        T("", "typeActivite_String"),
        T("", "numerosirenOuIntracommunautaire"),
        T("", "licenceIntOuComm"),
        T("", "modeFonctionnement_String"),
    };
}

TChamps ChampsInfraction() {
    return {
        T("", "intitule", 255),
        C("", "flagOk", bftBoolean),
        T("DebutLocal", "debutlocal.formatDateTime('ddddd t')"),
        T("FinLocal", "finLocal.formatDateTime('ddddd t')"),
        T("", "duree", 255),
        T("", "norme", 255),
        C("", "point", bftInteger),
        T("", "objet", 255),
        T("", "commentaire", 2000),
        T("InfractionTypeCode", "infractionTypeCode.asString", 3),
        T("", "rConducteur.nom"),
        C("Valide", "if (flagOk) then varBmpChecked else varBmpUnchecked endif", bftImageBMP),
        T("", "ecart"),
        T("", "gravite"),
        C("", "imageGraph", bftImageBMP),
        C("", "montant", bftInteger),
        C("", "montantIfAmendeRetenue", bftInteger),
    };
}

TChamps ChampsRecap() {
    return {
        T("NATINF", "ed_nATINF"),
        C("", "nombre", bftInteger),
        T("", "nature"),
        T("Consignation", "ed_Consignation"),
        C("", "procesVerbal", bftBoolean),
        C("", "amendeForfaitaire", bftBoolean),
        C("", "immobilisation", bftBoolean),
        C("Image_PV", "if (pVOuAF = 'PV') then varBmpChecked else varBmpUnchecked endif", bftImageBMP),
        C("image_AF", "if (pVOuAF = 'AF') then varBmpChecked else varBmpUnchecked endif", bftImageBMP),
        C("Image_Immob", "if (immobilisation) then varBmpChecked else varBmpUnchecked endif", bftImageBMP),
        T("", "natureEx", 2000),
        T("", "gravite", 255),
        C("", "montant", bftInteger),
    };
}

TChamps ChampsRecapConducteur() {
    return {
        T("", "intitule"),    C("", "nombre", bftInteger), T("", "intituleEx", 2000),
        T("", "codeInf_EU"),  T("", "rConducteur.nom"),    T("", "rConducteur.prenom"),
        T("", "rConducteur"), T("", "gravite", 255),       C("", "montant", bftInteger),
    };
}

TChamps ChampsSemaines() {
    return {
        T("", "tXT_Conduite", 255),   T("", "tXT_Dispo", 255),
        T("", "tXT_Travail", 255),    T("", "tXT_Service", 255),
        T("", "tXT_Kms", 255),        C("", "numeroSemaine", bftInteger),
        T("", "tXT_Dispo2", 255),     T("", "tXT_Amplitude", 255),
        T("", "tXT_HeuresNuit", 255), T("", "tXT_ConduiteSur2Semaines", 255),
    };
}

TChamps ChampsJours() {
    return {
        C("", "dD", bftDateTime),
        C("", "conduite", bftDateTime),
        C("", "travail", bftDateTime),
        C("", "dispo", bftDateTime),
        C("", "rJ", bftDateTime),
        T("", "tXT_DateDebut", 255),
        T("", "tXT_HeureDebut", 255),
        T("", "tXT_HeureFin", 255),
        T("", "tXT_Travail", 255),
        T("", "tXT_Dispo", 255),
        T("", "tXT_Conduite", 255),
        T("", "tXT_Amplitude", 255),
        T("", "tXT_Service", 255),
        T("", "tXT_ReposJournalier", 255),
        C("", "numeroSemaine", bftInteger),
        C("", "kms", bftInteger),
        T("", "tXT_Kms", 255),
        C("", "dispo2", bftDateTime),
        T("", "tXT_Dispo2", 255),
        T("", "tXT_DateFin", 255),
        C("", "dF", bftDateTime),
        C("", "amplitude", bftDateTime),
        C("", "heuresNuit", bftDateTime),
        T("", "tXT_HeuresNuit", 255),
        C("", "rJ24", bftDateTime),
        T("", "tXT_ReposJournalier24"),
    };
}

TChamps ChampsSemainesVehicule() {
    return {
        C("", "numeroSemaine", bftInteger),
        T("", "tXT_Conduite"),
        T("", "tXT_Travail"),
        T("", "tXT_Dispo"),
        T("", "tXT_TravailEquipier"),
        T("", "tXT_DispoEquipier"),
        T("", "tXT_Kms"),
        T("", "tXT_ConduiteSur2Semaines", 255),
    };
}

TChamps ChampsJoursVehicule() {
    return {
        C("", "numeroSemaine", bftInteger),
        T("", "tXT_DateJour"),
        T("", "tXT_Conduite"),
        T("", "tXT_Travail"),
        T("", "tXT_Dispo"),
        T("", "tXT_TravailEquipier"),
        T("", "tXT_DispoEquipier"),
        T("", "tXT_Kms"),
    };
}

TChamps ChampsEcarts() {
    return {
        C("", "ecart", bftInteger), T("", "conduiteSC_TXT"), C("", "iDLigne", bftInteger),      T("", "total"),
        T("", "startDateTXT"),      T("", "endDateTXT"),     C("", "nbConduiteSC", bftInteger),
    };
}

TChamps ChampsKilometrage() {
    return {
        T("", "startDateTXT"),       T("", "endDateTXT"), C("", "startKms", bftInteger),
        C("", "endKms", bftInteger), T("", "intitule"),   C("", "iDLigne", bftInteger),
    };
}

TChamps ChampsModifications() {
    return {
        T("dateModification_Str", "dateModification_Str"),
        T("", "utilisateur"),
        T("", "typeModif"),
        T("", "modif", 255),
    };
}

TChamps ChampsPoste() {
    return {
        T("", "rFDCType.intitule"),
        T("", "fDCNom"),
        T("", "fDCAdresse1"),
        T("", "fDCAdresse2"),
        T("FDCCPostal", "fDCCPostal+' '+fDCVille"),
        T("RLieuDepartement_departement_asString", "rLieuDepartement.code + ' ' + rLieuDepartement.departement"),
    };
}

TChamps ChampsStatistiques() {
    return {
        T("", "nATINF"),
        T("", "nature", 255),
        T("", "natureEx", 2000),
        C("", "nombre", bftInteger),
    };
}

TChamps Sans(TChamps champs, std::size_t derniers) {
    champs.resize(champs.size() - derniers);
    return champs;
}

bool EstVariable(const std::string& nom) {
    const auto& noms = NomsVariables();
    return std::any_of(noms.begin(), noms.end(), [&](const std::string& v) { return TNoCaseEqual{}(v, nom); });
}

// A member path whose steps before the last are single roles: the connection reads it directly.
bool CheminDirect(const TModelClassInfo* classe, const std::string& texte) {
    if (!EstCheminSimple(texte) || EstVariable(texte))
        return false;
    for (std::size_t debut = 0, fin = texte.find('.'); fin != std::string::npos; debut = fin + 1, fin = texte.find('.', debut)) {
        const TModelMemberInfo* membre = classe != nullptr ? classe->FindMember(texte.substr(debut, fin - debut)) : nullptr;
        if (membre == nullptr || !membre->IsSingleRole())
            return false;
        classe = &membre->Target();
    }
    return true;
}

// Each expression that is not read directly is read once.
void Prepare(std::vector<TConnexionCatalogue>& connexions) {
    for (TConnexionCatalogue& connexion : connexions) {
        const TModelClassInfo* classe = ModeleConnexion(connexion).FindClass(connexion.Classe);
        for (TChampCatalogue& champ : connexion.Champs) {
            if (champ.Calcul || CheminDirect(classe, champ.Expression))
                continue;
            auto expression = std::make_shared<const TExpressionRapport>(champ.Expression);
            champ.Calcul = [expression](TModelObject* element, const TAbstractRvBoldConnection& c) {
                return expression->Valeur(element, c.Variables);
            };
        }
    }
}

std::vector<TConnexionCatalogue> Catalogue() {
    const TChamps conducteurs = ChampsConducteurs();
    const TChamps vehicule = ChampsVehicule();
    std::vector<TConnexionCatalogue> c = {
        {"RvBoldConnectionControle", rcControle, "self", "Controle", ChampsControle()},
        {"RvBoldConnectionConducteurs", rcControle, "rConducteur->orderby(nom+prenom)", "Conducteur", conducteurs},
        {"RvBoldConnectionConducteursIsEntrepriseFalse", rcConducteurNonEntreprise, "self", "Conducteur",
         Sans(conducteurs, 2)},
        {"RvBoldConnectionConducteurUnique", rcControle, "rConducteur->first", "Conducteur", ChampsConducteurUnique()},
        {"RvBoldConnectionVehicule", rcControle, "rVehicule->first", "Vehicule", vehicule},
        {"RvBoldConnectionVehicule_2", rcControle, "rVehicule->first", "Vehicule", vehicule},
        {"RvBoldConnection9", rcControle, "rVehicule", "Vehicule", Sans(vehicule, 4)},
        {"RvBoldConnectionEntreprise", rcControle, "rEntreprise", "Entreprise", ChampsEntreprise()},
        {"RvBoldConnectionInfraction", rcConducteurs, "rInfraction->orderby(debut)", "Infraction", ChampsInfraction()},
        {"RvBoldConnection1", rcControle, "rRecapInfraction->orderby(natinf)", "RecapInfraction", ChampsRecap()},
        {"RvBoldConnectionRecapInfractionFlagNotOk", rcControle, "rRecapInfractionFlagNotOk->orderby(natinf)",
         "RecapInfractionFlagNotOk", ChampsRecap()},
        {"RvBoldConnection2", rcConducteurs, "rRecapInfractionConducteur", "RecapInfractionConducteur",
         ChampsRecapConducteur()},
        {"RvBoldConnection4", rcConducteurs, "rRapportActiviteSemaine", "RapportActiviteSemaine", ChampsSemaines()},
        {"RvBoldConnection3", rcSemainesConducteur, "rJour", "RapportActiviteJour", ChampsJours()},
        {"RvBoldConnectionRapportVehiculeSemaine", rcVehicule, "rSemaine", "RapportActiviteVehiculeSemaine",
         ChampsSemainesVehicule()},
        {"RvBoldConnectionRapportVehiculeJour", rcSemainesVehicule, "rJour", "RapportActiviteVehiculeJour",
         ChampsJoursVehicule()},
        {"RvBoldConnectionRapportKilometrageEcart", rcControle,
         "RapportKilometrageVehiculeEcart.allInstances->orderby(iDLigne)", "RapportKilometrageVehiculeEcart",
         ChampsEcarts()},
        {"RvBoldConnectionRapportKilometrage", rcEcarts, "rKilometrage->orderby(startDateGMT)",
         "RapportKilometrageVehicule", ChampsKilometrage()},
        {"RvBoldConnectionModifications", rcConducteurNonEntreprise,
         "rModifActiviteNew->orderdescending(dateModification)", "ModifActiviteNew", ChampsModifications()},
        {"RvBoldConnection5", rcReference, "Poste.allInstances->first", "Poste", ChampsPoste()},
        {"RvBoldConnection6", rcReference, "RapportDataStatInfrac.allInstances", "RapportDataStatInfrac",
         ChampsStatistiques()},
    };
    Prepare(c);
    return c;
}

std::map<std::string, TModelValue> Variables(const TSourcesConnexionsRapport& sources) {
    std::map<std::string, TModelValue> variables = {
        {"varBmpChecked", TModelBlob{sources.Coche}},
        {"varBmpUnchecked", TModelBlob{sources.NonCoche}},
        {"varMarchandises", std::string("Marchandises")},
        {"varVoyageurs", std::string("Voyageurs")},
    };
    for (std::size_t k = 0; k < sources.Cases.size(); ++k)
        variables["varCh" + std::to_string(k + 1)] = TModelBlob{sources.Cases[k]};
    return variables;
}

}  // namespace

const std::vector<TConnexionCatalogue>& CatalogueConnexions() {
    static const std::vector<TConnexionCatalogue> catalogue = Catalogue();
    return catalogue;
}

const TConnexionCatalogue* TrouveConnexionCatalogue(const std::string& nom) {
    for (const TConnexionCatalogue& connexion : CatalogueConnexions())
        if (connexion.Nom == nom)
            return &connexion;
    return nullptr;
}

const std::vector<std::string>& NomsVariables() {
    static const std::vector<std::string> noms = {"varBmpChecked", "varBmpUnchecked", "varCh1",      "varCh2", "varCh3",
                                                  "varCh4",        "varMarchandises", "varVoyageurs"};
    return noms;
}

const TModel& ModeleConnexion(const TConnexionCatalogue& connexion) {
    return connexion.Racine == rcReference ? ModelPyx() : ModelControle();
}

void AjouteChamps(TAbstractRvBoldConnection& connexion, const TConnexionCatalogue& catalogue) {
    for (const TChampCatalogue& entree : catalogue.Champs) {
        TrvBoldField& champ = connexion.BoldFieldDefs().Add();
        champ.SetFieldType(entree.Type);
        champ.SetFieldName(entree.Nom);
        champ.StringFieldProperties.Length = entree.Longueur;
        if (entree.Calcul)
            champ.SetCalcul(entree.Expression, entree.Calcul);
        else
            champ.SetExpression(entree.Expression);
    }
}

// ---- the main window's set ----

TConnexionsRapportMain::TConnexionsRapportMain(const TSourcesConnexionsRapport& sources) : sources_(sources) {
    const auto liste = [](const std::string& texte) {
        auto expression = std::make_shared<const TExpressionRapport>(texte);
        return [expression](TModelObject& racine) { return ObjetsExpression(expression->Evalue(&racine, {})); };
    };
    nonEntreprise_ = std::make_unique<TListeRapport>(sources_.Controle, liste("rConducteur->select(not isEntreprise)"));
    const std::map<std::string, TModelValue> variables = Variables(sources_);
    for (const TConnexionCatalogue& catalogue : CatalogueConnexions()) {
        TElement element;
        if (catalogue.Racine == rcReference) {
            auto expression = std::make_shared<const TExpressionRapport>(catalogue.Liste);
            element.Liste = std::make_unique<TListeRapport>(sources_.Reference, [expression](TModelSpace& espace) {
                return ObjetsExpression(expression->Evalue(nullptr, {}, &espace));
            });
        } else if (catalogue.Nom == "RvBoldConnectionConducteurUnique") {
            element.Liste = std::make_unique<TListeRapport>(
                Racine(catalogue.Racine), [this, premier = liste(catalogue.Liste)](TModelObject& racine) {
                    if (TModelObject* conducteur = conducteurUnique_.Value())
                        return std::vector<TModelObject*>{conducteur};
                    return premier(racine);
                });
        } else {
            element.Liste = std::make_unique<TListeRapport>(Racine(catalogue.Racine), liste(catalogue.Liste));
        }
        element.Connexion = std::make_unique<TRvBoldConnection>();
        element.Connexion->Variables = variables;
        AjouteChamps(*element.Connexion, catalogue);
        element.Connexion->SetListe(element.Liste.get());
        noms_.push_back(catalogue.Nom);
        elements_.emplace(catalogue.Nom, std::move(element));
    }
}

TConnexionsRapportMain::~TConnexionsRapportMain() = default;

TModelReferenceHandle* TConnexionsRapportMain::Racine(TRacineConnexion racine) {
    const auto courante = [this](const char* nom) { return &Liste(nom)->CurrentHandle(); };
    switch (racine) {
        case rcControle: return sources_.Controle;
        case rcConducteurs: return courante("RvBoldConnectionConducteurs");
        case rcSemainesConducteur: return courante("RvBoldConnection4");
        case rcVehicule: return &vehicule_;
        case rcSemainesVehicule: return courante("RvBoldConnectionRapportVehiculeSemaine");
        case rcEcarts: return courante("RvBoldConnectionRapportKilometrageEcart");
        case rcConducteurNonEntreprise: return &nonEntreprise_->CurrentHandle();
        case rcReference: return nullptr;
    }
    return nullptr;
}

IReportConnection* TConnexionsRapportMain::Connexion(const std::string& nom) { return ConnexionBold(nom); }

std::vector<std::string> TConnexionsRapportMain::Noms() const { return noms_; }

void TConnexionsRapportMain::ActiveImages(const std::string& connexion,
                                          const std::function<bool(const std::string& champ)>& regle) {
    if (TRvBoldConnection* c = ConnexionBold(connexion))
        for (const auto& champ : c->BoldFieldDefs())
            if (champ->FieldType() == bftImageBMP)
                champ->Enabled = regle(champ->FieldName());
}

void TConnexionsRapportMain::FigeConducteurs(std::vector<TModelObject*> conducteurs) {
    if (TListeRapport* liste = Liste("RvBoldConnectionConducteurs"))
        liste->Attache(std::move(conducteurs));
}

void TConnexionsRapportMain::LibereConducteurs() {
    if (TListeRapport* liste = Liste("RvBoldConnectionConducteurs"))
        liste->Detache();
}

namespace {

// The object's index in the list read again; -1 when it lacks it.
int IndexRafraichi(TListeRapport& liste, const TModelObject& objet) {
    liste.Rafraichit();
    for (int i = 0; i < liste.Count(); ++i)
        if (liste.At(i) == &objet)
            return i;
    return -1;
}

}  // namespace

bool TConnexionsRapportMain::PlaceSur(const std::string& nom, TModelObject& objet) {
    TListeRapport* liste = Liste(nom);
    TRvBoldConnection* connexion = ConnexionBold(nom);
    if (liste == nullptr || connexion == nullptr)
        return false;
    connexion->Restore();  // a walk whose run never came
    const TConnexionCatalogue* catalogue = TrouveConnexionCatalogue(nom);
    if (catalogue != nullptr && catalogue->Racine == rcConducteurNonEntreprise) {
        const int parmi = IndexRafraichi(*nonEntreprise_, objet);
        if (parmi < 0)
            return false;
        nonEntreprise_->SetCurrentIndex(parmi);
    }
    const int index = IndexRafraichi(*liste, objet);
    if (index < 0)
        return false;
    // Current before the opening, the object is also the one a run's end restores.
    liste->SetCurrentIndex(index);
    connexion->Open();
    connexion->First();
    for (int i = 0; i < index; ++i)
        connexion->Next();
    return true;
}

TRvBoldConnection* TConnexionsRapportMain::ConnexionBold(const std::string& nom) {
    const auto it = elements_.find(nom);
    return it != elements_.end() ? it->second.Connexion.get() : nullptr;
}

TListeRapport* TConnexionsRapportMain::Liste(const std::string& nom) {
    const auto it = elements_.find(nom);
    return it != elements_.end() ? it->second.Liste.get() : nullptr;
}

TTriFiltreTemporaire::TTriFiltreTemporaire(TListeRapport* liste, TListeRapport::TTriFiltre triFiltre) : liste_(liste) {
    if (liste_ == nullptr)
        return;
    avant_ = liste_->TriFiltre();
    liste_->SetTriFiltre(std::move(triFiltre));
}

TTriFiltreTemporaire::~TTriFiltreTemporaire() {
    if (liste_ != nullptr)
        liste_->SetTriFiltre(std::move(avant_));
}

TAvecGraphique::TAvecGraphique(TControle& controle, bool avec) : controle_(controle) {
    controle_.SetRapportAvecGraphique(avec);
}

TAvecGraphique::~TAvecGraphique() { controle_.SetRapportAvecGraphique(false); }

TConnexionsRapportMain* ConnexionsRapportMain() {
    IServicesRapports* services = GetServicesRapports();
    return services != nullptr ? dynamic_cast<TConnexionsRapportMain*>(services->ConnexionsRapport()) : nullptr;
}

void InstalleFabriqueConnexionsRapport() {
    SetFabriqueConnexionsRapport(
        [](const TSourcesConnexionsRapport& sources) { return std::make_unique<TConnexionsRapportMain>(sources); });
}

}  // namespace karvelon
