/*
 * Prints the control reports: event and information lists, and the control bulletin in its
 * variants. An entry method collects the current control, workstation, driver and vehicle into a
 * source structure, turns it into project parameters, then hands a TDemandeRapport to
 * ImprimeRapport. ExecuteRapport lays the project out once per run and sends the result to the
 * preview, an external viewer or a saved PDF. Projects are cached by code, so parameters, logo and
 * bindings set on one stay for whoever fetches it next. Data connections must be bound before the
 * layout runs, and PDFs written on the way are tracked for later deletion.
 */
#include "shell/main/uRapportsMain.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include <QtGui/QImageReader>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QProgressDialog>

#include "display/controls/ZemMessageDlg.h"
#include "model/company-control/uControleCourant.h"
#include "model/control/BusinessClassesControle.h"
#include "model/reference/BusinessClassesPyx.h"
#include "model/reference/uPosteSession.h"
#include "platform/FileOps.h"
#include "shell/core/uBulletinControle.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDatesReglementation.h"
#include "shell/forms/uDialoguesSaisie.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/forms/uFormAncetre.h"
#include "shell/forms/uRegistreFormes.h"
#include "shell/core/uEdition.h"
#include "shell/core/uFichiersUtils.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uImportControle.h"
#include "shell/core/uProcessus.h"
#include "shell/forms/uImpressionFenetre.h"
#include "shell/report/uMiseEnPage.h"
#include "shell/report/uPeintRendu.h"
#include "shell/report/uReportConnection.h"
#include "shell/report/uReportProject.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemUtils.h"

namespace karvelon {

namespace {

// In milliseconds: a cleanup pass every 30 seconds once FormCreate has started the timer.
constexpr int kDelaiFichiersTemp = 30000;
// Matches the width of 128 declared for the string columns in ConnexionListe; change both
// together.
constexpr std::size_t kLongueurTexte = 128;
// 1 shifted by 30 is 1,073,741,824 bytes (1 GiB), the bound SauvegardePdf gives when it reads the
// snapshot back into memory.
constexpr std::size_t kTailleMaxPdf = std::size_t{1} << 30;
const char* const kPageListe = "Report1.Page1";

// At most count characters of a UTF-8 text.
std::string Coupe(const std::string& texte, std::size_t count) {
    // Counts characters, not bytes, so a cut never splits a multi-byte sequence. For "été" and a
    // count of 2, the first round moves i past the two bytes of "é", the second past "t", and the
    // 3-byte text "ét" is returned. A text shorter than count comes back whole.
    std::size_t i = 0;
    for (std::size_t n = 0; i < texte.size() && n < count; ++n) {
        ++i;
        // Continuation bytes have the form 10xxxxxx, so masking with 0xC0 gives 0x80; they belong
        // to the character just passed and are skipped with it.
        while (i < texte.size() && (static_cast<unsigned char>(texte[i]) & 0xC0) == 0x80)
            ++i;
    }
    return texte.substr(0, i);
}

// The workstation, when the reference space is there.
TPoste* PosteCourant() {
    // GetPoste reports an absent workstation by throwing; here that becomes a null pointer, which
    // the callers test before they fill the workstation's fields.
    try {
        return &GetPoste();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Unbinds a connection at the end of a list report.
class TLiaisonRapport {
public:
    // Keeps a reference to the project and leaves the connection with the caller: both must
    // outlive this object, because the destructor still calls the project.
    TLiaisonRapport(TReportProject& projet, std::string nom, IReportConnection& connexion)
        : projet_(projet), nom_(std::move(nom)) {
        projet_.Connecte(nom_, &connexion);
    }
    ~TLiaisonRapport() { projet_.Connecte(nom_, nullptr); }
    // A copy would unbind the same name a second time, perhaps while the original still needs it.
    TLiaisonRapport(const TLiaisonRapport&) = delete;
    TLiaisonRapport& operator=(const TLiaisonRapport&) = delete;

private:
    TReportProject& projet_;
    std::string nom_;
};

// The connections a band and its details name.
void NomsConnexions(const TBandeLayout& bande, std::set<std::string>& noms) {
    // An empty name means that the band or item has no connection of its own. The set drops
    // repeats, and the recursion reaches details nested at any depth.
    if (!bande.Connexion.empty())
        noms.insert(bande.Connexion);
    for (const TItemLayout& item : bande.Items)
        if (!item.Connexion.empty())
            noms.insert(item.Connexion);
    for (const TBandeLayout& detail : bande.Details)
        NomsConnexions(detail, noms);
}

// Binds for one run the set's connections that the chosen report names and the project lacks.
class TLiaisonsRun {
public:
    // Reads the project's chosen report, so SelectionneRapport must have been called before.
    // Without a connection set or a matching report nothing is bound, and the destructor then has
    // nothing to undo.
    TLiaisonsRun(TReportProject& projet, IConnexionsRapport* connexions) : projet_(projet) {
        const TRapportLayout* rapport = projet.Layout().Rapport(projet.RapportChoisi());
        if (connexions == nullptr || rapport == nullptr)
            return;
        std::set<std::string> noms;
        for (const TPageLayout& page : rapport->Pages)
            for (const TBandeLayout& bande : page.Bandes)
                NomsConnexions(bande, noms);
        for (const std::string& nom : noms) {
            IReportConnection* connexion = connexions->Connexion(nom);
            // A name that is already bound keeps its connection, as with the rows that
            // EditionListe binds itself; a name unknown to the set is passed over.
            if (projet.Connexion(nom) != nullptr || connexion == nullptr)
                continue;
            projet.Connecte(nom, connexion);
            liees_.push_back(nom);
        }
    }
    ~TLiaisonsRun() {
        // Unbinds just the names recorded by the constructor, so bindings made by a caller survive
        // the run.
        for (const std::string& nom : liees_)
            projet_.Connecte(nom, nullptr);
    }
    TLiaisonsRun(const TLiaisonsRun&) = delete;
    TLiaisonsRun& operator=(const TLiaisonsRun&) = delete;

private:
    TReportProject& projet_;
    std::vector<std::string> liees_;
};

}  // namespace

// A request for the viewer falls back to the preview when the viewer program was not found; other
// destinations pass through unchanged.
int DestinationEffective(int destination, bool visionneuseTrouvee) {
    return destination == drVisionneuse && !visionneuseTrouvee ? drPrevisualisation : destination;
}

// Number "B12" with version 3 gives "B12_3_". Without a current control the caller passes an empty
// number and 0, which gives "_0_".
std::string PrefixeFichierRapport(const std::string& numeroBDC, int version) {
    return numeroBDC + "_" + std::to_string(version) + "_";
}

// Builds the rows as text, in the order of the columns declared here: AjouteLigne takes its values
// by position, so a new column needs its value at the same place. A null periode keeps every row;
// otherwise rows that DansPeriodeListe refuses are left out.
TConnexionLignes ConnexionListe(const TReadingRows& lignes, const TPeriodeListe* periode) {
    TConnexionLignes connexion({{"DHBegin", "datetime", 0}, {"DHEnd", "datetime", 0}, {"DHDuree", "string", 128},
                                {"TXT1", "string", 128}, {"TXT2", "string", 128}});
    AjouteIndexASCDSC(connexion);
    // Read once before the loop, so all rows share the same date and time format.
    const TZemFormatSettings formats = CurrentZemFormatSettings();
    const std::string format = formats.ShortDateFormat + " " + formats.LongTimeFormat;
    for (const TReadingRow& ligne : lignes) {
        if (periode != nullptr && !DansPeriodeListe(ligne.DHBegin, ligne.DHEnd, *periode))
            continue;
        connexion.AjouteLigne({FormatDateTimeZem(format, ligne.DHBegin, formats), FormatDateTimeZem(format, ligne.DHEnd, formats),
                               Coupe(ligne.DHDuree, kLongueurTexte), Coupe(ligne.TXT1, kLongueurTexte),
                               Coupe(ligne.TXT2, kLongueurTexte)});
    }
    return connexion;
}

TRapportsMain::TRapportsMain(TConfigRapportsMain config, QObject* parent) : QObject(parent), config_(std::move(config)) {
    // Callbacks left empty in the configuration get the default implementations, so later code can
    // call these two without testing them.
    if (!config_.DemarreVisionneuse)
        config_.DemarreVisionneuse = DemarreDetache;
    if (!config_.Verrouille)
        config_.Verrouille = FichierVerrouille;
    timer_.setInterval(kDelaiFichiersTemp);
    connect(&timer_, &QTimer::timeout, this, [this] { SupprimeFichiersTemporaires(); });
}

TRapportsMain::~TRapportsMain() {
    // Stops the timer before the last cleanup pass, which takes the files still listed at that
    // moment.
    timer_.stop();
    SupprimeFichiersTemporaires();
}

// The periodic cleanup begins here, not in the constructor; until this call, produced files wait
// for the destructor's pass.
void TRapportsMain::FormCreate() { timer_.start(); }

// The namespace qualifier is needed: inside the class the bare name would find this method, which
// takes no arguments, instead of the free function.
void TRapportsMain::SupprimeFichiersTemporaires() { karvelon::SupprimeFichiersTemporaires(fichiersProduits_, config_.Verrouille); }

// Without a text source the label is empty, so reports can still be produced without one.
std::string TRapportsMain::Libelle(std::string_view nom) const {
    return config_.Textes != nullptr ? config_.Textes->Texte(nom) : std::string();
}

TLibelles TRapportsMain::Libelles() const {
    // The returned function holds this object's pointer and must not outlive it; here it is passed
    // straight to the parameter builders.
    return [this](std::string_view nom) { return Libelle(nom); };
}

// Copies the translated titles into members that later runs read, so it has to be called again
// after a language change. The two format texts may hold "%p", which Statut replaces with the page
// number.
void TRapportsMain::MajTitresRave() {
    SetTitreDialogueImpression(Libelle("Label_RaveTitleSetup"));
    titreStatut_ = Libelle("Label_RaveTitleStatus");
    titrePrevisualisation_ = Libelle("Label_RaveTitlePreview");
    formatFichier_ = Libelle("Label_RaveStatusFormatFiler");
    formatImprimante_ = Libelle("Label_RaveStatusFormatPrinter");
}

TReportProject& TRapportsMain::Projet(const std::string& code) {
    // The index operator inserts an empty entry for a new code, and the project is made on that
    // first request. It lives on the heap, so the returned reference stays good when other codes
    // are added.
    std::unique_ptr<TReportProject>& projet = projets_[code];
    if (!projet)
        projet = std::make_unique<TReportProject>(code);
    return *projet;
}

// Returns a callback for the page numbers of one run. The dialog sits behind a shared pointer so
// that the callback can be copied while its copies drive the same dialog; the dialog goes away
// with the last copy.
TStatutPage TRapportsMain::Statut(const std::string& format, int pages) {
    // Made at the first page only, shown only when the run lasts; closed at the last page.
    auto progression = std::make_shared<std::unique_ptr<QProgressDialog>>();
    const QString titre = QString::fromStdString(titreStatut_);
    const QString texte = QString::fromStdString(format);
    // The texts are captured by value, so a later MajTitresRave does not alter a run in progress.
    // The label starts each time from a copy of the format, which keeps "%p" there for the next
    // page.
    return [progression, titre, texte, pages](int page) {
        if (!*progression) {
            *progression = std::make_unique<QProgressDialog>();
            (*progression)->setWindowTitle(titre);
            (*progression)->setCancelButton(nullptr);
            (*progression)->setRange(0, pages);
            (*progression)->setMinimumDuration(1000);
        }
        (*progression)->setLabelText(QString(texte).replace(QStringLiteral("%p"), QString::number(page)));
        (*progression)->setValue(page);
    };
}

std::string TRapportsMain::Instantane(const TRendu& rendu, const std::string& titre) {
    const std::string fichier = GetFichierTemporaire(".pdf");
    // Listed before it is written, so that a write that fails halfway still leaves its file to the
    // cleanup.
    fichiersProduits_.push_back(fichier);
    EcritRenduPdf(rendu, fichier, titre, Statut(formatFichier_, static_cast<int>(rendu.Pages.size())));
    return fichier;
}

// Returns the path of the PDF snapshot, or an empty string when the destination is out of range or
// the report went to the preview, which writes no snapshot here. The path names a temporary file,
// so a caller must not count on it lasting.
std::string TRapportsMain::ExecuteRapport(TReportProject& projet, const TDemandeRapport& demande) {
    std::optional<std::filesystem::path> visionneuse;
    if (demande.Destination == drVisionneuse)
        visionneuse = ProgrammeDuRepertoire(demande.RepertoireVisionneuse, "PrintPeek");
    // After this line the destination is drVisionneuse only if the viewer was found, which is what
    // makes the dereference of visionneuse further down valid.
    const int destination = DestinationEffective(demande.Destination, visionneuse.has_value());
    if (destination < drPrevisualisation || destination > drPdf)
        return {};
    // The selection comes first because TLiaisonsRun looks up the connections of the chosen
    // report.
    projet.SelectionneRapport(demande.Rapport);
    projet.SetOrientation(demande.Orientation);
    // The lambda limits the bindings to the layout itself: they are released as soon as MiseEnPage
    // returns or throws, before a preview or a question to the user can keep the run waiting.
    const TRendu rendu = [&] {
        const TLiaisonsRun liaisons(projet, connexions_);
        return MiseEnPage(projet);
    }();
    if (destination == drPrevisualisation) {
        TOptionsPrevisualisation options;
        options.Titre = titrePrevisualisation_;
        options.ImpressionPermise = true;
        options.SauvegardePdf = ConfigPays().CP_EnablePdfSaveInRaveReportPreview;
        options.TitreDocument = demande.TypeRapport;
        options.Maximisee = demande.PrevisualisationMaximisee;
        options.ChoisitFichierPdf = [] {
            return QFileDialog::getSaveFileName(nullptr, QString(), QString(), QStringLiteral("Adobe Acrobat (PDF) (*.pdf)"))
                .toStdString();
        };
        // Counts pages with the printer wording, as this callback serves printing from the
        // preview; Instantane uses the file wording.
        options.StatutImpression = Statut(formatImprimante_, static_cast<int>(rendu.Pages.size()));
        (previsualisation_ != nullptr ? *previsualisation_ : dialogue_).Montre(rendu, options);
        return {};
    }
    // From here on, both remaining cases work from a PDF on disk: the viewer gets it as its
    // argument, the save copies it.
    const std::string instantane = Instantane(rendu, demande.TypeRapport);
    if (destination == drVisionneuse) {
        platform::ProcessStart start;
        start.program = *visionneuse;
        start.arguments = {instantane};
        start.workingFolder = demande.RepertoireVisionneuse;
        // The snapshot stays listed in fichiersProduits_ while the viewer has it; the cleanup is
        // given the Verrouille test for files in use.
        config_.DemarreVisionneuse(start);
    } else if (ZemMessageDlg(QString::fromStdString(Libelle("LabelSVoulezVousSauvegarderRapport")),
                             TMsgDlgType::mtConfirmation, TMsgDlgButtons{mbYes, mbNo}) == mrYes) {
        SauvegardePdf(instantane, demande);
    }
    return instantane;
}

// Copies the snapshot to the file the user picks, then writes its metadata. It ends without a
// message when no chooser is registered or the user gives up the choice.
void TRapportsMain::SauvegardePdf(const std::string& instantane, const TDemandeRapport& demande) {
    IChoixNomFichierRapport* choix = GetChoixNomFichierRapport();
    if (choix == nullptr)
        return;
    const TControle* controle = GetControleCourant();
    const TPoste* poste = PosteCourant();
    // Stays empty without a workstation; the folder test below then fails and the user is told
    // that the report cannot be saved.
    const std::string repertoire = poste != nullptr ? poste->GetCheminExportComplet() : std::string();
    const std::optional<TChoixFichierRapport> fichier =
        choix->Choisit(PrefixeFichierRapport(controle != nullptr ? controle->GetNumeroBDC() : std::string(),
                                             controle != nullptr ? controle->GetVersion() : 0),
                       ".pdf", repertoire);
    if (!fichier)
        return;
    // With the error code, a path that cannot be examined counts as missing instead of throwing.
    std::error_code erreur;
    if (repertoire.empty() || !std::filesystem::is_directory(CheminSysteme(repertoire), erreur)) {
        ZemShowMessage(QString::fromStdString(Libelle("LabelSCheminExistePas") + "\n" + repertoire + "\n\n" +
                                              Libelle("LabelSSauvegardeRapportImpossible")));
        return;
    }
    // The PDF first: a metadata file never names a PDF that is not there.
    platform::WriteFileAtomic(fichier->CheminPdf, platform::ReadFileBounded(instantane, kTailleMaxPdf));
    // The metadata are optional: without a registered writer the PDF alone is saved. Without a
    // control, its fields go out empty rather than stopping the save.
    if (IEcrivainMetadonneesRapport* ecrivain = GetEcrivainMetadonneesRapport()) {
        TMetadonneesRapport metadonnees;
        metadonnees.NumeroControle = controle != nullptr ? controle->GetNumeroBDC() : std::string();
        metadonnees.TypeRapport = demande.TypeRapport;
        metadonnees.Entreprise = controle != nullptr && controle->GetrEntreprise() != nullptr
                                     ? controle->GetrEntreprise()->GetNomCondense()
                                     : std::string();
        metadonnees.ControleurPrenom = controle != nullptr ? controle->GetControleur_Prenom() : std::string();
        metadonnees.ControleurNom = controle != nullptr ? controle->GetControleur_Nom() : std::string();
        metadonnees.CheminXml = fichier->CheminXml;
        metadonnees.Conducteur = demande.Conducteur;
        metadonnees.Immatriculation = demande.Immatriculation;
        ecrivain->Ecrit(metadonnees);
    }
    // Opens the export folder, not the PDF itself, and only if the user asked for it and the
    // configuration supplies a way to open it.
    if (fichier->OuvrirRepertoire && config_.OuvreDocument)
        config_.OuvreDocument(CheminSysteme(repertoire));
}

// For drPdf the report runs twice: a preview first, then the PDF with its question about saving.
// Each run lays the project out again, so its data must stay bound until this method returns.
// Other destinations in range run once, and those out of range do nothing.
void TRapportsMain::ImprimeRapport(TReportProject& projet, const TDemandeRapport& demande) {
    if (demande.Destination == drPdf) {
        // Works on a copy because the second run needs the request with its original destination.
        TDemandeRapport apercu = demande;
        apercu.Destination = drPrevisualisation;
        ExecuteRapport(projet, apercu);
    }
    if (demande.Destination >= drPrevisualisation && demande.Destination <= drPdf)
        ExecuteRapport(projet, demande);
}

// Puts the configured picture on the first of the two known pages that has a "BitMapL" element,
// then stops. An empty setting, a missing file or an unreadable picture leaves the project as it
// was; since projects are cached, that may be the logo of an earlier run.
void TRapportsMain::ChargeLogoRapport(TReportProject& projet) {
    const std::string reglage = config_.ReportLogoJpeg ? config_.ReportLogoJpeg() : std::string();
    if (reglage.empty())
        return;
    const std::filesystem::path fichier = CheminSysteme(CheminAbsolu(reglage));
    std::error_code erreur;
    if (!std::filesystem::is_regular_file(fichier, erreur))
        return;
    try {
        for (const char* page : {kPageListe, "ReportBDC.Bulletin"}) {
            if (!projet.HasElement(page, "BitMapL"))
                continue;
            QImageReader lecteur(QString::fromStdString(fichier.string()));
            const QImage image = lecteur.read();
            if (!image.isNull())
                projet.SetBitmap(page, "BitMapL", image);
            return;
        }
    } catch (const EReportError&) {  // a project without layout keeps no logo
    }
}

void TRapportsMain::AfficheTexteRapport(TReportProject& projet, const std::string& texte, bool visible) {
    // An EReportError is absorbed here, so a caller can switch a text without first checking that
    // the layout has it.
    try {
        projet.SetVisible(kPageListe, texte, visible);
    } catch (const EReportError&) {
    }
}

// Fills the header parameters of the project it is given. Without a control or a workstation, the
// related fields stay at their defaults or empty, and the parameters are applied all the same.
void TRapportsMain::RemplitEnteteRapport(TReportProject& projet) {
    const TConfigPays& pays = ConfigPays();
    const TControle* controle = GetControleCourant();
    const TPoste* poste = PosteCourant();
    TSourceEntete source;
    source.PaysSet = pays.CP_PaysSet;
    source.TitreApplication = GetTitreApplication(pays.CP_NumeroModuleInf_Titre_OTR);
    source.ActiveDirectory = pays.CP_ActiveDirectory;
    source.UtilisateurLigneCommande = config_.UtilisateurLigneCommande ? config_.UtilisateurLigneCommande() : std::string();
    if (controle != nullptr) {
        source.ControleurNom = controle->GetControleur_Nom();
        source.ControleurPrenom = controle->GetControleur_Prenom();
    }
    source.FDCNom = poste != nullptr ? poste->GetFDCNom() : std::string();
    AppliqueParametres(projet, ParametresEnteteRapport(source, Libelles()));
}

void TRapportsMain::EditionListeEvenementsAnomalies(const std::string& idTexte, const TReadingRows& lignes,
                                                    bool avecEntete, int proprietaire) {
    EditionListe(true, idTexte, lignes, avecEntete, proprietaire);
}

void TRapportsMain::EditionListeInformations(const std::string& idTexte, const TReadingRows& lignes, bool avecEntete,
                                             int proprietaire) {
    EditionListe(false, idTexte, lignes, avecEntete, proprietaire);
}

// Shared by both list reports; the evenements flag changes nothing but the titles chosen by
// TitreListe.
void TRapportsMain::EditionListe(bool evenements, const std::string& idTexte, const TReadingRows& lignes,
                                 bool avecEntete, int proprietaire) {
    const TControle* controle = GetControleCourant();
    std::optional<TPeriodeListe> periode;
    // The rows are limited to the control period only if the country's configuration asks for it
    // and a control is current; otherwise periode stays empty and the whole list is printed.
    if (ConfigPays().CP_FilterEventFaultListReportsOnControlPeriod && controle != nullptr)
        periode = PeriodeListe(controle->GetLieuType(), controle->GetDebutPeriodeControle(),
                               controle->GetFinPeriodeControleCalc(), controle->GetControleDate());
    TConnexionLignes connexion = ConnexionListe(lignes, periode ? &*periode : nullptr);
    TReportProject& projet = Projet("REF_SWI_EUR");
    // Declared after connexion so that it is destroyed first: the project lets go of the rows
    // before they disappear. It must also live through EditionRapportREF, whose layout reads them.
    const TLiaisonRapport liaison(projet, "RvDataSetConnectionEF", connexion);
    const TTitreListe titre = TitreListe(evenements, proprietaire, Libelles());
    // Set on the cached project, which EditionRapportREF fetches again under the same code;
    // changing the code in one method alone would lose these titles and the rows.
    projet.SetParam("Vehicule", titre.Vehicule);
    projet.SetParam("TitreRapportREF", titre.Titre);
    EditionRapportREF(idTexte, avecEntete, titre.Titre, proprietaire);
}

// Gathers everything into one TSourceListe before the parameters are applied. The driver and
// vehicle come from the global state, not from idTexte, and AConducteur and AVehicule tell an
// absent one from one with empty fields.
void TRapportsMain::EditionRapportREF(const std::string& idTexte, bool avecEntete, const std::string& titre,
                                      int proprietaire) {
    const TConfigPays& pays = ConfigPays();
    const TControle* controle = GetControleCourant();
    const TPoste* poste = PosteCourant();
    TSourceListe s;
    s.PaysSet = pays.CP_PaysSet;
    s.TitreApplication = GetTitreApplication(false);
    s.IdTexte = idTexte;
    s.AvecEntete = avecEntete;
    s.Titre = titre;
    s.Proprietaire = proprietaire;
    if (const TConducteur* conducteur = GestionGlobal().GetConducteurCourant()) {
        s.AConducteur = true;
        s.ConducteurNom = conducteur->GetNom();
        s.ConducteurPrenom = conducteur->GetPrenom();
        s.DCNumero = conducteur->GetDCNumero();
        s.DateNaissance = DateToStrOuEspace(conducteur->GetNaissance());
    }
    if (const TVehicule* vehicule = GestionGlobal().GetVehiculeCourant()) {
        s.AVehicule = true;
        s.VehiculePays = vehicule->GetPays();
        s.Immatriculation = vehicule->GetImmatriculation();
    }
    if (poste != nullptr) {
        s.FDCNom = poste->GetFDCNom();
        if (const TLieuDepartement* departement = poste->GetrLieuDepartement())
            s.CodeDepartement = departement->GetCode();
        s.Decalage = poste->GetEnableDecalage() == 1;
    }
    if (controle != nullptr) {
        if (controle->GetrEntreprise() != nullptr)
            s.NomCondense = controle->GetrEntreprise()->GetNomCondense();
        s.NumeroBDC = controle->GetNumeroBDC();
        s.ControleDate = DateToStrOuEspace(controle->GetControleDate());
        s.DebutPeriode = DateToStrOuEspace(controle->GetDebutPeriodeControle());
        s.FinPeriode = DateToStrOuEspace(controle->GetFinPeriodeControleCalcEdition());
        s.ControleurNom = controle->GetControleur_Nom();
        s.ControleurPrenom = controle->GetControleur_Prenom();
        s.LieuCommune_CodePostal = controle->GetLieuCommune_CodePostal();
        s.Resume = controle->GetResume();
    }
    TReportProject& projet = Projet("REF_SWI_EUR");
    AppliqueParametres(projet, ParametresRapportREF(s, Libelles()));
    ChargeLogoRapport(projet);
    TDemandeRapport demande;
    demande.RepertoireVisionneuse = config_.RepertoireExecutable;
    demande.Destination = pays.CP_RaveReportMode;
    demande.TypeRapport = titre;
    demande.PrevisualisationMaximisee = true;
    // The text identifying the list's owner goes to the metadata as driver or registration
    // according to the owner type; for other owners both keep their defaults.
    if (proprietaire == plConducteur)
        demande.Conducteur = idTexte;
    if (proprietaire == plVehicule)
        demande.Immatriculation = idTexte;
    ImprimeRapport(projet, demande);
}

}  // namespace karvelon

// ---- the control bulletin ----
namespace karvelon {

namespace {

// Of the first vehicle: the pictures of its technical control and dangerous goods stay off.
bool ImageVehiculeActive(const std::string& champ) {
    // Compares in upper case, so "ImageCT_1" becomes "IMAGECT_1" and is refused, while "ImageA" is
    // accepted.
    std::string nom = champ;
    // Taking the byte as unsigned char matters: toupper is undefined for negative values other
    // than EOF, which bytes above 127 can give in a signed char.
    std::transform(nom.begin(), nom.end(), nom.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return !(nom.starts_with("IMAGECT_") || nom.starts_with("IMAGEMD_") || nom.starts_with("CT"));
}

// The main driver, then the other drivers that are not company drivers, by name and first name.
std::vector<TModelObject*> ConducteursBulletin(TControle& controle) {
    // The main driver leads whatever the name, even if marked as a company; the company test
    // applies to the others. Without a main driver the list starts with the sorted others.
    TConducteur* principal = controle.GetrConducteurPrincipal();
    std::vector<TConducteur*> autres;
    for (TConducteur* conducteur : controle.GetrConducteur())
        if (conducteur != principal && !conducteur->GetisEntreprise())
            autres.push_back(conducteur);
    // Sorts on last name and first name joined without a separator; a stable sort keeps drivers
    // with equal keys in the control's order.
    std::stable_sort(autres.begin(), autres.end(), [](const TConducteur* a, const TConducteur* b) {
        return a->GetNom() + a->GetPrenom() < b->GetNom() + b->GetPrenom();
    });
    std::vector<TModelObject*> ordre;
    if (principal != nullptr)
        ordre.push_back(principal);
    ordre.insert(ordre.end(), autres.begin(), autres.end());
    return ordre;
}

// Unlike ConducteursBulletin, keeps company drivers and gives the main driver no special place.
std::vector<TModelObject*> ConducteursControle(TControle& controle) {
    std::vector<TModelObject*> conducteurs;
    for (TConducteur* conducteur : controle.GetrConducteur())
        conducteurs.push_back(conducteur);
    std::stable_sort(conducteurs.begin(), conducteurs.end(), [](TModelObject* a, TModelObject* b) {
        // The downcast holds because the loop above put nothing but TConducteur objects in the
        // list.
        const auto* x = static_cast<TConducteur*>(a);
        const auto* y = static_cast<TConducteur*>(b);
        return x->GetNom() + x->GetPrenom() < y->GetNom() + y->GetPrenom();
    });
    return conducteurs;
}

// The driver the reports show: the program's current driver when it is one of the control's, else
// the first of the reports' list.
TConducteur* ConducteurCourantRapport(TControle& controle, const std::vector<TModelObject*>& conducteurs) {
    TConducteur* courant = GestionGlobal().GetConducteurCourant();
    // The current driver may belong to another control, so ownership is checked by comparing the
    // control's address.
    if (courant != nullptr && courant->GetrControle() == &controle)
        return courant;
    return conducteurs.empty() ? nullptr : static_cast<TConducteur*>(conducteurs.front());
}

}  // namespace

std::vector<std::string> TRapportsMain::ListeTextes(std::string_view nom) const {
    return config_.Textes != nullptr ? config_.Textes->Liste(nom) : std::vector<std::string>();
}

// Asks for the end time only if the country uses it and none is set yet, 0 meaning not set. The
// form's value is stored when the modal call returns; if it is 0, the question comes back at the
// next printing.
void TRapportsMain::DemandeHeureFinControle(TControle& controle) {
    if (!ConfigPays().CP_HeureFinControle || controle.GetHeureFinControle() != 0)
        return;
    const std::unique_ptr<TFormAncetre> forme(CreeForme(kFormHeureFinControle, nullptr));
    auto* heure = dynamic_cast<IFormeHeureFinControle*>(forme.get());
    if (heure == nullptr)
        return;
    const TDateTime maintenant = MaintenantGlobal();
    // The whole part of a TDateTime is the day and the fraction the time: 45000.75 less 45000
    // leaves 0.75, which proposes 18:00.
    heure->SetHeureFin(maintenant - std::floor(maintenant));
    MontreModal(*forme);
    controle.SetHeureFinControle(heure->GetHeureFin());
}

void TRapportsMain::ActiveImagesBulletin() {
    if (connexions_ == nullptr)
        return;
    connexions_->ActiveImages("RvBoldConnectionControle", [](const std::string&) { return true; });
    connexions_->ActiveImages("RvBoldConnectionEntreprise", [](const std::string&) { return true; });
    connexions_->ActiveImages("RvBoldConnectionVehicule", ImageVehiculeActive);
}

void TRapportsMain::ImprimeBulletin(TReportProject& projet, const std::string& rapport, const std::string& type) {
    TDemandeRapport demande;
    demande.Rapport = rapport;
    demande.RepertoireVisionneuse = config_.RepertoireExecutable;
    demande.Destination = ConfigPays().CP_RaveReportMode;
    demande.Orientation = 0;
    demande.TypeRapport = type;
    demande.PrevisualisationMaximisee = true;
    ImprimeRapport(projet, demande);
}

// Prints the BDC_SUI or BDC_SUI2 sheet. Readings are loaded only for the second, and before the
// parameters are built, because the dates of the last readings go into them. The first vehicle of
// the control stands for all, and its absence leaves its fields at their defaults.
void TRapportsMain::ImprimeFicheControle(TControle& controle, const std::string& lieu) {
    const TConfigPays& pays = ConfigPays();
    TSourceFicheControle source;
    source.SUI2 = pays.CP_BDC_SUI2;
    source.CommuneAireLieu = pays.CP_RCF_CommuneAireLieu;
    source.HeureVide = FormatDateTimeZem("tt", 0, CurrentZemFormatSettings());
    TVehicule* vehicule = controle.GetrVehicule().Count() > 0 ? controle.GetrVehicule()[0] : nullptr;
    if (vehicule != nullptr)
        source.TypeRemorque = vehicule->GetTypeRemorque();
    source.LieuTXT = lieu;
    const auto texteDate = [](TDateTime date) {
        // Date 0 means no reading and gives a single space instead of a formatted date.
        return date != 0 ? FormatDateTimeZem("ddddd tt", date, CurrentZemFormatSettings()) : std::string(" ");
    };
    // The drivers list stays as it is while the readings load.
    const std::vector<TModelObject*> conducteurs = ConducteursControle(controle);
    if (connexions_ != nullptr)
        connexions_->FigeConducteurs(conducteurs);
    // Null when nothing has been imported; the functions that follow receive it as it is.
    TzemAnalyse* analyse = GetImportControle() != nullptr ? &GetImportControle()->Analyse() : nullptr;
    source.KmsCond = KmsConducteur(controle, analyse);
    if (source.SUI2) {
        if (vehicule != nullptr) {
            ChargeLectures(*vehicule, analyse);
            source.DerniereLectureTachy = texteDate(DateDerniereLectureTachy(*vehicule));
        }
        if (TConducteur* conducteur = ConducteurCourantRapport(controle, conducteurs)) {
            ChargeLectures(*conducteur, analyse);
            source.DerniereLectureCarte = texteDate(DateDerniereLectureCarte(*conducteur));
        }
    }
    TReportProject& projet = Projet(source.SUI2 ? "BDC_SUI2" : "BDC_SUI");
    AppliqueParametres(projet, ParametresFicheControle(source, Libelles(), [this](std::string_view nom) { return ListeTextes(nom); }));
    ChargeLogoRapport(projet);
    if (connexions_ != nullptr)
        connexions_->LibereConducteurs();
    const std::vector<std::string> textes = ListeTextes("ListBoxBDCCE");
    // The first entry of the list serves as the report type shown and saved; an empty list gives
    // an empty type.
    ImprimeBulletin(projet, "Report1", textes.empty() ? std::string() : textes[0]);
}

// Chooses the bulletin from the application mode: 1 prints AKT_BGR, 0 prints BDC_FR2 and 2 the
// control sheet. Another mode prints nothing, though the end time may still be asked. Without a
// current control it returns at once.
void TRapportsMain::RemplitRapportBulletinControle() {
    TControle* controle = GetControleCourant();
    if (controle == nullptr)
        return;
    const TConfigPays& pays = ConfigPays();
    const int edition = GetModeApplication();
    const TListesTextes listes = [this](std::string_view nom) { return ListeTextes(nom); };
    // Comes before the parameters are collected, so the time just entered is already in the
    // control when they are read.
    DemandeHeureFinControle(*controle);
    if (edition != 1)
        ActiveImagesBulletin();
    if (edition == 1) {
        TSourceActeControle source;
        if (const TPoste* poste = PosteCourant()) {
            source.Decalage = poste->GetEnableDecalage() == 1;
            if (const TFDCType* type = poste->GetrFDCType())
                source.CorpsControle = type->GetIntitule();
        }
        TReportProject& projet = Projet("AKT_BGR");
        AppliqueParametres(projet, ParametresActeControle(source, Libelles()));
        ImprimeBulletin(projet, "Report1", Libelle("LabelSTitre1"));
    } else {
        const std::string lieu = TexteLieu(SourceLieu(*controle, edition, pays.CP_RCF_CommuneAireLieu), Libelles(), listes);
        if (edition == 0) {
            // Fixes the drivers' order for the bulletin, main driver first. It has to hold until
            // ImprimeBulletin returns, since the layout reads the connections there; the release
            // is at the end of the method.
            if (connexions_ != nullptr)
                connexions_->FigeConducteurs(ConducteursBulletin(*controle));
            TReportProject& projet = Projet("BDC_FR2");
            AppliqueParametres(projet, ParametresBulletinStandard(controle, lieu, Libelles()));
            ChargeLogoRapport(projet);
            ImprimeBulletin(projet, "ReportBDC", "BULLETIN DE CONTROLE");
        } else if (edition == 2) {
            ImprimeFicheControle(*controle, lieu);
        }
    }
    if (connexions_ != nullptr)
        connexions_->LibereConducteurs();
}

}  // namespace karvelon
