/*
 * Drives the test program from start-up to the end of the menu. Execute runs Demarre once, then
 * calls Menu until choice 0; each pass redraws the screen and runs one choice through Choix. The
 * parameter sets, the options, the link and the timing are shared by all the tests. The link takes
 * its settings from the current set, so it is closed and opened again after a choice that may
 * change that set, and also around each external module, which Lance runs to its end.
 */
#include "scanner-console/diag/QxDiag.h"

#include "acquisition/disc/LigneParametres.h"
#include "platform/Process.h"
#include "scanner-console/common/Dossiers.h"
#include "scanner-console/common/Format.h"
#include "scanner-console/diag/EcranDiag.h"
#include "scanner-console/diag/EditeurParametres.h"
#include "scanner-console/diag/ListeResultats.h"

namespace karvelon::diag {

namespace {

using console::IConsole;

constexpr int kLigneMenu = 5;
constexpr int kColonneMenu = 20;
constexpr int kLignesAide = 24;
constexpr int kDureeSurbrillance = 500;
constexpr int kAvertissements = 8;
// The menu's rows, choices 1 to 9 then 0.
constexpr int kLignesMenu[] = {
    msg::kMenuTouches,    msg::kMenuMoteur,     msg::kMenuDetecteur,  msg::kMenuDiagnostic, msg::kMenuLectureAuto,
    msg::kMenuLectureManuelle, msg::kMenuParametres, msg::kMenuSauvegarde, msg::kMenuChangeJeu, msg::kMenuFin,
};

// A single-line frame.
void Cadre(IConsole& ecran, int gauche, int haut, int droite, int bas) {
    std::string trait;
    // The line is built piece by piece because the box character takes several bytes in UTF-8, so
    // a repeated single char can't produce it. It fills the columns strictly between the two
    // corners.
    for (int i = gauche + 1; i < droite; ++i)
        trait += "─";
    EcritEn(ecran, gauche, haut, "┌" + trait + "┐", console::kJaune);
    for (int ligne = haut + 1; ligne < bas; ++ligne) {
        EcritEn(ecran, gauche, ligne, "│", console::kJaune);
        EcritEn(ecran, droite, ligne, "│", console::kJaune);
    }
    EcritEn(ecran, gauche, bas, "└" + trait + "┘", console::kJaune);
}

// A field that yields no number counts as 0.
std::int32_t Entier(const std::string& champ) { return static_cast<std::int32_t>(LitEntierChamp(champ).value_or(0)); }

}  // namespace

// Members are initialised in the order of their declaration in the class, not of this list. The
// link is built on temps_ and the test bench on the windows, messages, link and timing, so those
// must stay declared before their users.
TQxDiag::TQxDiag(const TContexte& contexte)
    : contexte_(contexte),
      fenetres_(contexte.Console),
      jeux_(contexte.Dossier),
      temps_(contexte.Horloge),
      liaison_(contexte.Ports, temps_),
      banc_{fenetres_, messages_, liaison_, temps_} {}

TQxDiag::~TQxDiag() = default;

int TQxDiag::Execute(const std::vector<console::TItem>& items) {
    Demarre(items);
    while (Menu()) {
    }
    return 0;
}

// The order of the steps matters: the parameter sets are opened first, then the command-line
// options override them, then the card check may change the link again. The messages are loaded
// before the help and the age warnings that show them, and the link opens once the set is final.
void TQxDiag::Demarre(const std::vector<console::TItem>& items) {
    jeux_.Demarre();
    options_ = LitOptions(items);
    for (const std::string& jeu : options_.Jeux)
        jeux_.Ouvre(jeu);
    if (options_.Liaison)
        jeux_.FixeLiaison(*options_.Liaison);
    if (jeux_.Liaison() == console::TLiaison::Carte)
        CarteOuBibliotheque();
    if (options_.Horloge)
        jeux_.Jeu().Lecture.M = MPlusCent(jeux_.Jeu().Lecture.M);
    // Without this option the set keeps its own display steps.
    if (!options_.Etapes.empty())
        jeux_.Jeu().Visualisation = options_.Etapes;
    temps_.Calibre([this] { liaison_.Lit(kPortStatut); });
    // The result can be ignored: when no message file opens, the built-in French texts stay in
    // place, and there are then no help lines to show.
    messages_.Charge(options_.Langue, contexte_.Dossier);
    if (options_.Aide)
        Aide();
    OuvreLiaison();
    Modules();
}

// The card link needs a card answering at 0x300 or 0x304; else the library link is used.
void TQxDiag::CarteOuBibliotheque() {
    // The first base that answers wins, so 0 is kept when both do. The number found replaces the O
    // field of the current set, from which OuvreLiaison reads it.
    for (std::int32_t o : {0, 1}) {
        if (CarteRepond(contexte_.Ports, console::BaseCarte(o))) {
            jeux_.Jeu().Lecture.O = std::to_string(o);
            return;
        }
    }
    jeux_.FixeLiaison(console::TLiaison::Bibliotheque);
}

// Fixe reads the set that is current at the time of the call and must come before Ouvre. Callers
// that reopen a link close it first.
void TQxDiag::OuvreLiaison() {
    liaison_.Fixe(jeux_.Liaison(), Entier(jeux_.Jeu().Lecture.O), options_.Horloge);
    liaison_.Ouvre();
}

void TQxDiag::Modules() {
    const TNomsModules noms = NomsModules(contexte_.CheminProgramme);
    const std::filesystem::path dossierProgramme = std::filesystem::path(contexte_.CheminProgramme).parent_path();
    lecture_ = LocaliseModule(noms.Lecture, contexte_.Dossier, dossierProgramme);
    semi_ = LocaliseModule(noms.Semi, contexte_.Dossier, dossierProgramme);
    graphique_ = LocaliseModule(kGraphique1, contexte_.Dossier, dossierProgramme);
    // A module that wasn't found has no date and so gives no warning. Each old one shows its own
    // screen and waits for a key.
    for (const TModule* module : {&lecture_, &semi_, &graphique_})
        if (module->TropAncien())
            AvertissementAge(*module);
}

void TQxDiag::AvertissementAge(const TModule& module) {
    IConsole& ecran = contexte_.Console;
    EffaceEcran(ecran);
    std::string attention;
    for (int i = 0; i < kAvertissements; ++i)
        attention += messages_[msg::kAttention];
    EcritEn(ecran, 1, 10, attention, console::kRougeClair);
    EcritEn(ecran, 1, 17, messages_[msg::kAncienFichier] + module.Nom + messages_[msg::kAncienTropAncien]);
    EcritEn(ecran, 1, 18, messages_[msg::kAncienVersion]);
    EcritEn(ecran, 1, 20, messages_[msg::kAncienTests]);
    ecran.ReadKey();
}

// Pages of 24 lines, each ended by a key. With 30 lines, index 23 ends the first page, index 24
// clears the screen, and index 29, the last, waits again. Without help lines nothing is drawn and
// no key is awaited.
void TQxDiag::Aide() {
    IConsole& ecran = contexte_.Console;
    const std::vector<std::string>& lignes = messages_.Aide();
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        if (i % kLignesAide == 0)
            EffaceEcran(ecran);
        EcritEn(ecran, 1, static_cast<int>(i % kLignesAide) + 1, lignes[i]);
        if (i % kLignesAide == kLignesAide - 1 || i + 1 == lignes.size()) {
            EcritEn(ecran, 1, console::kLignes, messages_[msg::kAppuyezTouche], console::kJaune);
            ecran.ReadKey();
        }
    }
}

void TQxDiag::DessineMenu() {
    IConsole& ecran = contexte_.Console;
    EcranTitre(fenetres_, messages_[msg::kTitre]);
    EcritEn(ecran, 1, 2, messages_[msg::kMenuJeu] + std::to_string(jeux_.Numero()) + " : " + jeux_.NomAffiche(),
          console::kCyanClair);
    EcritEn(ecran, 76, 2, "W6.1C", console::kCyanClair);
    // The frame follows the number of rows: ten rows from 5 to 14 put its top at 4 and its bottom
    // at 15, just above the prompt on row 16.
    Cadre(ecran, kColonneMenu - 3, kLigneMenu - 1, kColonneMenu + 44, kLigneMenu + static_cast<int>(std::size(kLignesMenu)));
    for (std::size_t i = 0; i < std::size(kLignesMenu); ++i) {
        std::string texte = messages_[kLignesMenu[i]];
        // Without the clock option the row stays visible but carries an extra text, and Menu
        // ignores its key.
        if (kLignesMenu[i] == msg::kMenuDiagnostic && !options_.Horloge)
            texte += messages_[msg::kMenuFutur];
        EcritEn(ecran, kColonneMenu, kLigneMenu + static_cast<int>(i), texte);
    }
    EcritEn(ecran, 1, 16, messages_[msg::kMenuChoix], console::kJaune);
    const auto module = [](const TModule& m) { return std::string(1, m.Marque) + m.Nom + "  " + TexteDate(m); };
    // Indexed by the numeric value of the link type, so the order here must follow that of the
    // TLiaison enumeration.
    const int liaisons[] = {msg::kLiaisonCarte, msg::kLiaisonImprimante, msg::kLiaisonUsb};
    const std::string lignes[] = {
        messages_[msg::kMenuFichierParametres] + jeux_.NomAffiche(),
        messages_[msg::kMenuModuleLecture] + module(lecture_),
        messages_[msg::kMenuModuleSemi] + module(semi_),
        messages_[msg::kMenuModuleGraphique] + module(graphique_),
        messages_[msg::kMenuLiaison] + messages_[liaisons[static_cast<int>(liaison_.Liaison())]],
        messages_[options_.Horloge ? msg::kAvecHorloge : msg::kSansHorloge],
        messages_[msg::kMenuVitessePc] + std::to_string(temps_.IndiceVitesse()),
    };
    // The seven lines fill rows 18 to 24; an eighth would go to row 25.
    for (std::size_t i = 0; i < std::size(lignes); ++i)
        EcritEn(ecran, 3, 18 + static_cast<int>(i), lignes[i], console::kGrisClair);
    ecran.Flush();
}

void TQxDiag::MenuChoisi(int ligne, const std::string& texte) {
    EcritEn(contexte_.Console, kColonneMenu, ligne, texte, console::kBlanc, console::kBleu);
    contexte_.Console.Delay(kDureeSurbrillance);
}

bool TQxDiag::Menu() {
    DessineMenu();
    // Keys that aren't accepted loop here without a redraw. Help and completed choices return true
    // instead, so that the next call to Menu draws the screen afresh.
    for (;;) {
        const console::TTouche touche = contexte_.Console.ReadKey();
        if (touche == console::ToucheFonction(1) || touche.EstCaractere('?')) {
            Aide();
            return true;
        }
        if (touche.Etendue || touche.Code < '0' || touche.Code > '9')
            continue;
        const int choix = touche.Code - '0';
        // Saving needs an open parameter set and the automatic diagnostic needs the clock;
        // otherwise the key is ignored as if it weren't on the menu.
        if ((choix == 8 && !jeux_.Ouvert()) || (choix == 4 && !options_.Horloge))
            continue;
        // Choice 0 is the last row: 0 gives index 9 and screen row 14, while 5 gives index 4 and
        // row 9.
        const int rang = choix == 0 ? 9 : choix - 1;
        MenuChoisi(kLigneMenu + rang, messages_[kLignesMenu[rang]]);
        if (choix == 0) {
            liaison_.Ferme();
            return false;
        }
        Choix(choix);
        return true;
    }
}

void TQxDiag::Choix(int choix) {
    switch (choix) {
    case 1: TestTouches(banc_); break;
    case 2: TestOrigine(banc_); break;
    case 3: VueDetecteur(banc_, jeux_.Jeu(), options_.Ccd); break;
    case 4: DiagnosticAutomatique(banc_, jeux_.Jeu()); break;
    case 5: TestLecture(true); break;
    case 6: TestLecture(false); break;
    case 7:
        // The editor works on the sets themselves, so the link is reopened every time to take up a
        // changed link type or card number.
        EditeParametres(fenetres_, messages_, jeux_);
        liaison_.Ferme();
        OuvreLiaison();
        break;
    case 8: SauveParametres(fenetres_, messages_, jeux_); break;
    case 9:
        // The link is left alone when ChoisitJeu returns false.
        if (ChoisitJeu(fenetres_, messages_, jeux_)) {
            liaison_.Ferme();
            OuvreLiaison();
        }
        break;
    default: break;
    }
}

std::int64_t TQxDiag::M() const { return Entier(jeux_.Jeu().Lecture.M); }

// Runs a module and waits for its end. The link and the console are released before the start and
// taken back afterwards, so that this program and the module don't hold them at the same time.
// Both are restored on a failed start too.
TExecution TQxDiag::Lance(const TModule& module, const std::string& commande) {
    IConsole& ecran = contexte_.Console;
    // Keys typed ahead are dropped here, so they aren't left waiting when the console is handed
    // over.
    while (ecran.KeyPressed())
        ecran.ReadKey();
    liaison_.Ferme();
    ecran.Suspend();
    platform::ProcessStart depart;
    depart.program = module.Chemin;
    depart.arguments = {commande};
    depart.workingFolder = contexte_.Dossier;
    TExecution execution;
    // No process object means that the start failed. CodeDos is then set and Sortie stays 0, so
    // callers test CodeDos first.
    if (const std::unique_ptr<platform::Process> processus = platform::Process::Start(depart))
        execution.Sortie = processus->Wait();
    else
        execution.CodeDos = kFichierIntrouvable;
    ecran.Resume();
    OuvreLiaison();
    return execution;
}

void TQxDiag::MontreErreur(int texte, int code) {
    IConsole& ecran = contexte_.Console;
    EcritEn(ecran, 1, 24, messages_[texte] + console::Largeur(code, 4) + "     " + messages_[msg::kAppuyezTouche],
          console::kRougeClair);
    ecran.ReadKey();
}

void TQxDiag::TestLecture(bool automatique) {
    EcranTitre(fenetres_, messages_[automatique ? msg::kTitreLectureAuto : msg::kTitreLectureManuelle]);
    const TJeuDiag& jeu = jeux_.Jeu();
    const TExecution execution =
        Lance(automatique ? lecture_ : semi_, automatique ? CommandeAutomatique(jeu) : CommandeSemi(jeu));
    // An error is shown but doesn't end the test: the result list and, if asked for, the graphic
    // still follow.
    if (execution.CodeDos != 0)
        MontreErreur(msg::kCodeDos, execution.CodeDos);
    else if (execution.Sortie != 0)
        MontreErreur(msg::kErreurModule, execution.Sortie & 0xFF);
    // An empty folder must give an empty prefix: a lone "/" would point at the root instead of the
    // current folder.
    const std::string dossier = contexte_.Dossier.empty() ? std::string() : contexte_.Dossier.string() + "/";
    MontreResultats(fenetres_, messages_, console::FichierDans(dossier, "QXMEM.DBF"), M());
    // The letter G anywhere in the set's display steps asks for the graphic.
    if (jeu.Visualisation.find('G') != std::string::npos)
        Graphique();
}

void TQxDiag::Graphique() {
    const std::filesystem::path dossierProgramme = std::filesystem::path(contexte_.CheminProgramme).parent_path();
    // The module is searched again rather than taken from start-up, so a file added or replaced
    // since then is used, and the menu shows its new date.
    graphique_ = LocaliseModule(kGraphique1, contexte_.Dossier, dossierProgramme);
    const TExecution execution = Lance(graphique_, kDateGraphique);
    // A start error takes precedence over the exit code, and both are shown under the same
    // message.
    const int code = execution.CodeDos != 0 ? execution.CodeDos : execution.Sortie & 0xFF;
    if (code != 0)
        MontreErreur(msg::kCodeDos, code);
}

}  // namespace karvelon::diag
