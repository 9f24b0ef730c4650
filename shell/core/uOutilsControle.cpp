/*
 * Carries a control through its life: found or built from the session, completed, closed, and
 * deleted with a line in a log; it also answers small questions about readings and reference
 * tables. The open control and the models come from the persistence module, whose absence raises
 * an exception. The window and the dialogs are reached through two replaceable interfaces whose
 * built-in versions do nothing or decline, so the same paths run without a user interface. Session
 * data is copied by functions that test the control's place type or the number of controllers,
 * which must therefore be settled first.
 */
#include "shell/core/uOutilsControle.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/uPosteSession.h"
#include "model/reference/uRechercheReference.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDatesReglementation.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uTextesShell.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemEvents.h"
#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemID1B.h"
#include "tacho/model/zemLecture.h"
#include "tacho/model/zemNations.h"
#include "tacho/model/zemNotifier.h"
#include "tacho/model/zemUtils.h"

namespace karvelon {

namespace {

// Neither pointer is owned: whoever installs an object keeps it alive until it is replaced or
// reset with nullptr.
IFenetreControles* gFenetre = nullptr;
IDialoguesControle* gDialogues = nullptr;

TDataModulePersistance& ModulePersistance() {
    TDataModulePersistance* module = GetDataModulePersistanceGlobal();
    if (module == nullptr) throw EZEMException("no persistence module is installed");
    return *module;
}

TModelSpace& Reference() { return ModulePersistance().Reference(); }

// The session's selected controller at that position; nullptr.
TControleur* ControleurSelectionne(const TSession& session, int index) {
    const TSelectControleurList& liste = session.GetrSelectControleur();
    return index >= 0 && index < liste.Count() ? liste[index]->GetrControleur() : nullptr;
}

// The list only grows: entries beyond nb stay when the number of controllers falls. With an empty
// list and nb = 3, the first entry gets the name held by the control itself and the other two get
// "?".
void CompleteMultiControleurs(TControle& controle, std::int32_t nb) {
    TMultiControleurInfoList& liste = controle.GetrMultiControleurInfo();
    while (liste.Count() < nb) {
        // Read before AddNew, which would already make the count 1.
        const bool premier = liste.Count() == 0;
        liste.AddNew().SetIntitule(premier ? controle.GetControleur_Civilite() + " " + controle.GetControleur_Nom() + " " +
                                                 controle.GetControleur_Prenom()
                                           : "?");
    }
}

void CopieLieuSession(TControle& controle, const TSession& session) {
    // The type goes in before the copies below, since each of them returns at once when the
    // control's type is not its own.
    controle.SetLieuType(session.GetLieuType());
    controle.SetModeZIP(controle.GetLieuType() < 2);
    if (controle.GetLieuType() == 2) CopieLieuAireDansControle(controle, session.GetrLieuAire());
    if (controle.GetLieuType() == 3) {
        CopieLieuDepartementDansControle(controle, session.GetrLieuDepartement());
        CopieLieuCommuneDansControle(controle, session.GetrLieuCommune());
        CopieLieuVoieDansControle(controle, session.GetrLieuVoie());
    }
}

TControle& NouveauControle(TModelSpace& espace) {
    TControle& controle = espace.Create<TControle>();
    // A date is a count of days with the time as its fraction, so floor keeps the day and drops
    // the time: 45000.75 becomes 45000.
    controle.SetDebutPeriodeControle(std::floor(controle.GetDebutPeriodeControle()));
    controle.SetFinPeriodeControle(std::floor(controle.GetFinPeriodeControle()));
    // The number is used up here, even if the control is later abandoned, because giving it
    // advances the workstation's counter.
    if (ConfigPays().CP_GenerationAutomatiqueNoControle) controle.SetNumeroBDC(DonneNumeroControle(GetPoste()));
    const std::int32_t nb = GestionGlobal().GetNbControleurs();
    const TSession& session = GetSession();
    for (std::int32_t i = 0; i < nb; ++i) {
        // The entry must exist before the copy, which writes to entry i when there are several
        // controllers. With a single one, the copy fills the control's own fields and leaves this
        // entry as created.
        controle.GetrMultiControleurInfo().AddNew();
        CopieControleurDansControle(controle, ControleurSelectionne(session, i), nb, i);
    }
    CopieLieuSession(controle, session);
    return controle;
}

// Makes the company on first need, with the default country, so the data entry and the completion
// of a control share one company whichever runs first.
TEntreprise& EntrepriseDuControle(TControle& controle) {
    if (TEntreprise* entreprise = controle.GetrEntreprise()) return *entreprise;
    TEntreprise& entreprise = ModulePersistance().Controle().Create<TEntreprise>();
    entreprise.SetPays_ID(GetCodePaysSTRParDefaut());
    entreprise.SetPays(GetLibellePaysParDefaut());
    controle.SetrEntreprise(&entreprise);
    return entreprise;
}

// Adds at most one company driver. The control must already have its company, because the name is
// read from it without a test.
void AjouteConducteurEntreprise(TControle& controle) {
    for (const TConducteur* conducteur : controle.GetrConducteur())
        if (conducteur->GetisEntreprise()) return;
    TConducteur& conducteur = ModulePersistance().Controle().Create<TConducteur>();
    conducteur.SetisEntreprise(true);
    const std::string nomCondense = controle.GetrEntreprise()->GetNomCondense();
    conducteur.SetNom(" " + (nomCondense.empty() ? GetTextesShell().GetSEntreprise() : nomCondense));
    GetFenetreControles().InitConducteurControle(conducteur);
    // Attaching the driver to the control is what keeps it from the removal of drivers without a
    // control that follows in CompleteNouveauControle.
    controle.GetrConducteur().Add(&conducteur);
}

void SupprimeConducteursOrphelins(TModelSpace& espace) {
    // Deleting changes the set of instances being walked, so the walk stops after each deletion
    // and starts again; the loop ends with a pass that finds nothing to delete.
    for (bool encore = true; encore;) {
        encore = false;
        for (TConducteur* conducteur : espace.AllInstances<TConducteur>()) {
            if (conducteur->GetrControle() != nullptr) continue;
            espace.Delete(*conducteur);
            encore = true;
            break;
        }
    }
}

void CompleteDatesVehicule(TVehicule& vehicule) {
    if (vehicule.GetDatePremiereMiseEnCirculation().empty())
        vehicule.SetDatePremiereMiseEnCirculation(DateToStrOuEspace(vehicule.GetDatePremiereMiseEnCirculation_Value()));
    if (vehicule.GetDateProchaineControleTechnique().empty())
        vehicule.SetDateProchaineControleTechnique(DateToStrOuEspace(vehicule.GetDateProchaineControleTechnique_Value()));
}

// A deletion confirmed or not, after the comment form (with a log line) or the question.
bool ConfirmeSuppression(const std::string& nomFichier, bool avecCommentaire) {
    const ITextesShell& textes = GetTextesShell();
    IDialoguesControle& dialogues = GetDialoguesControle();
    const auto question = [&] {
        return dialogues.QuestionOuiNon(textes.GetSVoulezVousSupprime1() + " \"" + nomFichier + "\" ?");
    };
    if (!avecCommentaire) return question();
    TCommentSuppression comment{nomFichier, {}, {}};
    const std::optional<bool> forme = dialogues.CommentSuppression(comment);
    // No value means that there is no comment form, which is not a refusal: the plain question
    // then decides.
    const bool confirme = forme ? *forme : question();
    // Whatever the absent form may have left is dropped, so the log line carries only the file
    // name, with empty user and comments.
    if (!forme) comment = {nomFichier, {}, {}};
    const std::string action = confirme ? textes.LabelSSuppression() : textes.LabelSAnnulation();
    // Refusals are logged as well. The line is written before the caller removes anything, so a
    // log that cannot be written raises an exception and the control stays.
    AjouteLogSuppressionControle(LigneLogSuppression(nomFichier, comment.Utilisateur, action, comment.Commentaires));
    return confirme;
}

// Replaces the characters that separate fields and lines by spaces, so a typed comment cannot
// split its record: "a;b" becomes "a b".
std::string ChampLog(std::string texte) {
    for (char& c : texte)
        if (c == ';' || c == '\r' || c == '\n') c = ' ';
    return texte;
}

std::string DateHeureLog() {
    const TZemFormatSettings formats = CurrentZemFormatSettings();
    // Taken once for both parts; two readings of the clock around midnight could pair one day's
    // date with the other day's time.
    const TDateTime maintenant = MaintenantGlobal();
    return FormatDateTimeZem(formats.ShortDateFormat, maintenant, formats) + " " +
           FormatDateTimeZem(formats.LongTimeFormat, maintenant, formats);
}

void EcritLog(const std::string& fichier, const std::string& lignes, std::ios::openmode mode) {
    // Binary mode writes the "\r\n" of the lines as they are, without a second translation of the
    // line end.
    std::ofstream sortie(std::filesystem::path(fichier), std::ios::binary | mode);
    sortie << lignes;
    // Flushed before the test, so that an error on buffered text is seen here and not lost in the
    // destructor. A file that could not be opened fails the same test.
    sortie.flush();
    if (!sortie) throw EZEMException("Écriture impossible : " + fichier);
}

// The default country: the last one whose system identifier is the default code.
const TPays* PaysParDefaut() {
    const std::string code = GetCodePaysSTRParDefaut();
    const TPays* trouve = nullptr;
    // The walk goes on after a match, which is why the last one wins; nullptr when no country has
    // the code.
    for (const TPays* pays : Reference().AllInstances<TPays>())
        if (pays->GetSystemeID() == code) trouve = pays;
    return trouve;
}

}  // namespace

// ---- main window and dialogs ----

IFenetreControles::~IFenetreControles() = default;
void IFenetreControles::SetControleOuvert(bool) {}
TControleRef* IFenetreControles::EntreeCourante() const { return nullptr; }
void IFenetreControles::InitConducteurControle(TConducteur&) {}
void IFenetreControles::OuvreDocument(const std::string&) {}
bool IFenetreControles::RechargementEnAttente() const { return false; }
void IFenetreControles::RechargeListeControles() {}
void IFenetreControles::ReprendEntreeCourante() {}

void SetFenetreControles(IFenetreControles* fenetre) { gFenetre = fenetre; }

// Gives a window in every case, so callers need no test; after a reset with nullptr the built-in
// one answers again.
IFenetreControles& GetFenetreControles() {
    static IFenetreControles builtIn;
    return gFenetre != nullptr ? *gFenetre : builtIn;
}

IDialoguesControle::~IDialoguesControle() = default;
// No value tells the caller that no form exists, which it treats differently from false, a form
// that was refused.
std::optional<bool> IDialoguesControle::DonneesControle(TDonneesControle&) { return std::nullopt; }
std::optional<bool> IDialoguesControle::CommentSuppression(TCommentSuppression&) { return std::nullopt; }
// Without installed dialogs the answer is no, so a deletion that depends on the question does not
// take place.
bool IDialoguesControle::QuestionOuiNon(const std::string&) { return false; }

void SetDialoguesControle(IDialoguesControle* dialogues) { gDialogues = dialogues; }

IDialoguesControle& GetDialoguesControle() {
    static IDialoguesControle builtIn;
    return gDialogues != nullptr ? *gDialogues : builtIn;
}

// ---- life of a control ----

std::string DonneNumeroControle(TPoste& poste) {
    // The stored value is the number to give now, and it is advanced afterwards: 42 gives "000042"
    // after the prefix and leaves 43. Numbers longer than six digits are kept whole.
    std::string numero = std::to_string(poste.GetLastNumeroBDC());
    if (numero.size() < 6) numero.insert(0, 6 - numero.size(), '0');
    poste.SetLastNumeroBDC(poste.GetLastNumeroBDC() + 1);
    return poste.GetRacineNumeroBDCTXT() + numero;
}

// Returns the open control, with its controller list completed to the configured number, or builds
// a new one from the session. The texts and the controller below are then filled for both, so a
// call can also change a control that was already open.
TControle& GetControle() {
    TDataModulePersistance& module = ModulePersistance();
    const std::int32_t nb = GestionGlobal().GetNbControleurs();
    TControle* controle = module.GetControleOuvert();
    if (controle != nullptr)
        CompleteMultiControleurs(*controle, nb);
    else
        controle = &NouveauControle(module.Controle());
    const ITextesShell& textes = GetTextesShell();
    // The two language texts are defaults and keep a value already present, while the period text
    // is set again on each call.
    if (controle->GetLang_E().empty()) controle->SetLang_E(textes.GetSCharEntreprise());
    if (controle->GetLang_R().empty()) controle->SetLang_R(textes.GetSCharRoute());
    controle->SetStartTextControlePeriode(textes.GetSControlePeriode());
    const TControleur* premier = ControleurSelectionne(GetSession(), 0);
    // Card number and matricule must both be empty, so a control that already names its controller
    // is not given to the one now selected in the session.
    if (nb == 1 && controle->GetControleur_CarteNumero().empty() && controle->GetControleur_Matricule().empty() &&
        premier != nullptr) {
        controle->SetControleur_CarteNumero(premier->GetCarteNumero());
        // The card number goes to two fields, and the controller's own identification goes to the
        // matricule, the same crossing as in CopieControleurDansControle.
        controle->SetControleur_Identification(premier->GetCarteNumero());
        controle->SetControleur_Matricule(premier->GetIdentification());
    }
    return *controle;
}

TControleRef& CreeControleRef() {
    TDataModulePersistance& module = ModulePersistance();
    // The open control is saved before the new entry is created.
    module.SaveControle();
    return module.Reference().Create<TControleRef>();
}

// The order matters: the company comes first because the company driver takes its name, the orphan
// drivers go once that driver is attached, and the window hears of the control last, when it is
// complete.
void CompleteNouveauControle(TControle& controle) {
    EntrepriseDuControle(controle);
    if (ConfigPays().CP_ConducteurEntreprise) AjouteConducteurEntreprise(controle);
    SupprimeConducteursOrphelins(ModulePersistance().Controle());
    for (TVehicule* vehicule : controle.GetrVehicule()) CompleteDatesVehicule(*vehicule);
    GetFenetreControles().SetControleOuvert(true);
}

// False means only that the form was refused. With the setting off or no form installed, the
// answer is true and the control is untouched.
bool SaisieDonneesControle(TControle& controle) {
    if (!ConfigPays().CP_SaisieInformationsCreationControle) return true;
    TDonneesControle donnees;
    donnees.Reglementation = GetReglementationPoste();
    const std::optional<bool> confirme = GetDialoguesControle().DonneesControle(donnees);
    if (!confirme) return true;  // no form: as when the setting is off
    // Set before the refusal is tested, so a refused form still leaves the workstation's
    // regulation as the control's default; the company is created only after a confirmation.
    controle.SetDefault_Conducteur_Reglementation(GetReglementationPoste());
    if (!*confirme) return false;
    TEntreprise& entreprise = EntrepriseDuControle(controle);
    controle.SetDefault_Conducteur_Reglementation(donnees.Reglementation);
    controle.SetDefault_Vehicule_MarchandiseDangereuse(donnees.MarchandiseDangereuse);
    entreprise.SetTypeActivite(donnees.TypeActivite);
    entreprise.SetModeFonctionnement(donnees.ModeFonctionnement);
    entreprise.SetNumeroSIREN(donnees.SIREN);
    // A NIC that the form did not show is not written, so the company keeps the one it had.
    if (donnees.NICVisible) entreprise.SetnumeroNic(donnees.NIC);
    return true;
}

void FermeControleCourant() {
    // The current driver and vehicle are forgotten first, so nothing global still points into the
    // control while it closes.
    GestionGlobal().SetConducteurCourant(nullptr);
    GestionGlobal().SetVehiculeCourant(nullptr);
    IFenetreControles& fenetre = GetFenetreControles();
    const TControle* controle = ModulePersistance().GetControleOuvert();
    if (TControleRef* entree = fenetre.EntreeCourante(); controle != nullptr && entree != nullptr)
        entree->SetFileName(controle->GetCalc_NomFichierControle());
    fenetre.SetControleOuvert(false);
}

// Asks, logs when comments are wanted, then removes the files, closes the control in the window
// and deletes its list entry. The entry is destroyed on success, so the caller must not use it
// again; an early return leaves it in place.
void SupprimeControle(TControleRef& entree, bool avecCommentaire) {
    TDataModulePersistance& module = ModulePersistance();
    // With directory accounts in use, a user level below 4 ends here without a message or a log
    // line.
    if (ConfigPays().CP_ActiveDirectory && module.Etat().NiveauUtilisateur() < 4) return;
    const TControle* controle = module.GetControleOuvert();
    const std::string nomFichier = controle != nullptr ? controle->GetCalc_NomFichierControle() : entree.GetFileName();
    if (!ConfirmeSuppression(nomFichier, avecCommentaire)) return;
    // Both names are taken while the control is still open, before the save and the deactivation,
    // since the files are removed only afterwards.
    const std::string xml = module.GetControleXMLFileName();
    const std::string zip = module.GetControleZIPFileName();
    module.SaveControle();
    module.Controle().Deactivate();
    std::error_code erreur;
    // remove gives false for a missing file as well as for an error, so both show the same
    // message. The deletion goes on, which also clears an entry whose file has already gone.
    if (xml.empty() || !std::filesystem::remove(xml, erreur))
        GetZemNotifier().ShowMessage(GetTextesShell().GetSFichierIntrouvable());
    // A zip that cannot be removed is passed over: the error code keeps remove from throwing, and
    // nothing is shown.
    if (!zip.empty()) std::filesystem::remove(zip, erreur);
    GetFenetreControles().SetControleOuvert(false);
    module.Reference().Delete(entree);
}

// ---- deletion log ----

std::string NomFichierLogSuppression() { return GetRepertoireTravail() + "logDeleteControl.txt"; }

// Five fields, each closed by a semicolon, the last included. The typed texts go through ChampLog,
// so the number of semicolons stays the same whatever they contain; the line end is added when the
// line is written.
std::string LigneLogSuppression(const std::string& fichier, const std::string& utilisateur, const std::string& action,
                                const std::string& commentaires) {
    return DateHeureLog() + ";" + ChampLog(fichier) + ";" + ChampLog(utilisateur) + ";" + ChampLog(action) + ";" +
           ChampLog(commentaires) + ";";
}

void AjouteLogSuppressionControle(const std::string& ligne) {
    const std::string fichier = NomFichierLogSuppression();
    std::error_code erreur;
    // The first deletion creates the file with its heading, and later lines are appended to it.
    if (!std::filesystem::exists(fichier, erreur)) CreeLogSuppressionControle(fichier);
    EcritLog(fichier, ligne + "\r\n", std::ios::app);
}

void CreeLogSuppressionControle(const std::string& fichier) {
    // Truncates, so calling this on an existing log erases its lines; AjouteLogSuppressionControle
    // does so only when the file is not found.
    EcritLog(fichier, DateHeureLog() + " CREATELOG\r\n//LOG FORMAT : Date;User;Action;Comments;\r\n", std::ios::trunc);
}

void OuvreLogSuppressionControle() {
    const std::string fichier = NomFichierLogSuppression();
    std::error_code erreur;
    // Without a log there is nothing to open and the call does nothing.
    if (std::filesystem::exists(fichier, erreur)) GetFenetreControles().OuvreDocument(fichier);
}

// ---- copies from the session ----

void CopieControleurDansControle(TControle& controle, const TControleur* controleur, std::int32_t nb,
                                 std::int32_t index) {
    // With several controllers only the title of entry index changes and the control's own
    // controller fields are left alone. An index of -1 or past the list is ignored, and a null
    // controller empties the title.
    if (nb != 1) {
        TMultiControleurInfoList& liste = controle.GetrMultiControleurInfo();
        if (index != -1 && index < liste.Count()) liste[index]->SetIntitule(controleur ? controleur->AsString() : "");
        return;
    }
    // Gives an empty text for a null controller, so the calls below clear each field instead of
    // leaving the previous controller's data in place.
    const auto lit = [controleur](auto lecture) { return controleur != nullptr ? lecture(*controleur) : std::string(); };
    controle.SetControleur_Civilite(lit([](const TControleur& c) { return c.GetCivilite(); }));
    controle.SetControleur_Prenom(lit([](const TControleur& c) { return c.GetPrenom(); }));
    controle.SetControleur_Nom(lit([](const TControleur& c) { return c.GetNom(); }));
    controle.SetControleur_FonctionOuGrade(lit([](const TControleur& c) {
        // A controller may have no grade, which gives an empty function.
        return c.GetrControleurGrade() != nullptr ? c.GetrControleurGrade()->GetIntitule() : std::string();
    }));
    const std::string carte = lit([](const TControleur& c) { return c.GetCarteNumero(); });
    controle.SetControleur_Identification(carte);
    controle.SetControleur_CarteNumero(carte);
    controle.SetControleur_Matricule(lit([](const TControleur& c) { return c.GetIdentification(); }));
}

void CopieLieuAireDansControle(TControle& controle, const TLieuAire* aire) {
    // The area writes the same department and commune fields as the type 3 copies, so each side
    // acts only for its own type and cannot overwrite the other's place.
    if (controle.GetLieuType() != 2) return;
    // The area, its department and its commune may each be missing; the missing one writes empty
    // texts, so nothing of an earlier place remains.
    const TLieuDepartement* departement = aire != nullptr ? aire->GetrLieuDepartement() : nullptr;
    const TLieuCommune* commune = aire != nullptr ? aire->GetrLieuCommune() : nullptr;
    controle.SetLieuAire_Code(aire ? aire->GetCode() : "");
    controle.SetLieuAire_Intitule(aire ? aire->GetIntitule() : "");
    controle.SetLieuAire_TypeLieu(aire ? aire->GetLieuType() : "");
    controle.SetLieuDepartement_Code(departement ? departement->GetCode() : "");
    controle.SetLieuDepartement_Intitule(departement ? departement->GetDepartement() : "");
    controle.SetLieuCommune_Intitule(commune ? commune->GetCommune() : "");
    controle.SetLieuCommune_CodePostal(commune ? commune->GetCodePostal() : "");
    controle.SetLieuVoie(aire ? aire->GetVoie() : "");
    controle.SetLieuTypeVoie(aire ? aire->GetVoieType() : "");
    controle.SetLieuDescription(aire ? aire->GetDescription() : "");
}

void CopieLieuDepartementDansControle(TControle& controle, const TLieuDepartement* departement) {
    if (controle.GetLieuType() != 3) return;
    controle.SetLieuDepartement_Intitule(departement ? departement->GetDepartement() : "");
    controle.SetLieuDepartement_Code(departement ? departement->GetCode() : "");
}

void CopieLieuCommuneDansControle(TControle& controle, const TLieuCommune* commune) {
    if (controle.GetLieuType() != 3) return;
    controle.SetLieuCommune_Intitule(commune ? commune->GetCommune() : "");
    controle.SetLieuCommune_CodePostal(commune ? commune->GetCodePostal() : "");
}

// Like the two copies above, it acts for type 3 only, and a null street empties the field; the
// type of street is not touched.
void CopieLieuVoieDansControle(TControle& controle, const TLieuVoie* voie) {
    if (controle.GetLieuType() != 3) return;
    controle.SetLieuVoie(voie ? voie->AsString() : "");
}

// ---- readings ----

namespace {

template <class E>
const E* DernierEvenement(const TzemLecture& lecture) {
    const TEventList& evenements = lecture.Getevents();
    // Walks back from the end, so the first match is the last such event in list order; dates are
    // not compared.
    for (int i = evenements.GetCount() - 1; i >= 0; --i)
        if (const auto* evenement = dynamic_cast<const E*>(evenements.GetItem(i))) return evenement;
    return nullptr;
}

}  // namespace

// Takes the vehicle of the last use in the reading; empty when there is no such event or it names
// no vehicle.
std::string GetVehiculeLecture(const TzemLecture& lecture) {
    const auto* evenement = DernierEvenement<TEventVehicleUsed>(lecture);
    const TID1BVehicule* vehicule = evenement != nullptr ? evenement->GetID1Bvehicule() : nullptr;
    return vehicule != nullptr ? vehicule->GetLibelle() : std::string();
}

std::string GetNomPrenomCarteLecture(const TzemLecture& lecture) {
    // The cast also tells the kind of reading: information that is not a card's, or none at all,
    // gives an empty text.
    const auto* carte = dynamic_cast<const TsourceSpecificInfoCarte1B*>(lecture.GetsourceSpecificInfos());
    return carte != nullptr ? carte->holderSurname + " " + carte->holderFirstNames : std::string();
}

std::string GetConducteurLectureVU(const TzemLecture& lecture) {
    const auto* evenement = DernierEvenement<TeventVuCardIWRecord>(lecture);
    const TID1BConducteur* conducteur = evenement != nullptr ? evenement->GetID1BConducteur() : nullptr;
    return conducteur != nullptr ? conducteur->GetLibelle() : std::string();
}

// ---- reference lookups ----

std::string GetIntituleGraviteNatinf(const std::string& natinf) {
    const TInfractionType* type = FindInfractionTypeByNatinf(Reference(), natinf);
    const TInfractionGravite* gravite = type != nullptr ? type->GetrInfractionGravite() : nullptr;
    return gravite != nullptr ? gravite->GetIntitule() : std::string();
}

std::int32_t GetCodeGraviteNatinf(const std::string& natinf) {
    const TInfractionType* type = FindInfractionTypeByNatinf(Reference(), natinf);
    const TInfractionGravite* gravite = type != nullptr ? type->GetrInfractionGravite() : nullptr;
    // -1 stands for both an unknown code and a type without a severity.
    return gravite != nullptr ? gravite->GetCode() : -1;
}

std::int32_t GetMontantNatinf(const std::string& natinf) {
    const TInfractionType* type = FindInfractionTypeByNatinf(Reference(), natinf);
    // An amount of 0 or less counts as none, so the result is either positive or -1.
    return type != nullptr && type->GetMontant() > 0 ? type->GetMontant() : -1;
}

std::string GetCodeAlphaPays(std::uint8_t code) {
    const TPays* pays = FindPaysByCodeNum(Reference(), code);
    return pays != nullptr ? pays->GetCodeAlpha() : std::string();
}

std::string GetLibellePays(std::uint8_t code) {
    const TPays* pays = FindPaysByCodeNum(Reference(), code);
    return pays != nullptr ? pays->AsString() : std::string();
}

// Takes one or two hex digits: "1" is read as "01" and gives nation 1. Empty or unreadable text
// falls back to nation 0, while anything longer than two characters returns "F__" without being
// read.
std::string NationHexToAlpha(const std::string& hex) {
    if (hex.size() > 2) return "F__";
    std::vector<std::uint8_t> octets;
    const std::string chiffres = hex.size() == 1 ? "0" + hex : hex;
    const std::uint8_t nation = HexTextToBytes(chiffres, octets) && octets.size() == 1 ? octets[0] : 0;
    return NationToAlpha(nation, 3, '_');
}

std::string GetCodePaysHEXParDefaut() { return ConfigPays().CP_CodePaysHEXParDefaut; }
std::string GetCodePaysSTRParDefaut() { return ConfigPays().CP_CodePaysSTRParDefaut; }
// The nationality uses the same code as the default country; only the label has a text of its own.
std::string GetCodeNationaliteParDefaut() { return GetCodePaysSTRParDefaut(); }

std::string GetLibellePaysParDefaut() {
    const TPays* pays = PaysParDefaut();
    return pays != nullptr ? pays->AsString() : std::string();
}

std::string GetNationaliteParDefaut() {
    const TPays* pays = PaysParDefaut();
    return pays != nullptr ? pays->GetNationalite() : std::string();
}

}  // namespace karvelon
