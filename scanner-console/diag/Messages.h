#pragma once
// The texts of the scanner test program: a table of 170 messages filled with the built-in French
// texts, which a message file of the operator's language replaces line by line, and the help
// lines of that file.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvelon::diag {

inline constexpr int kNombreMessages = 170;
inline constexpr std::size_t kLongueurMessage = 80;  // characters

// The numbers of the messages.
namespace msg {
enum TMessage : int {
    kTitre = 0,
    kMenuTouches,
    kMenuMoteur,
    kMenuDetecteur,
    kMenuDiagnostic,
    kMenuFutur,
    kMenuLectureAuto,
    kMenuLectureManuelle,
    kMenuParametres,
    kMenuSauvegarde,
    kMenuChangeJeu,
    kMenuFin,
    kMenuChoix,
    kMenuFichierParametres,
    kMenuModuleLecture,
    kMenuModuleSemi,
    kMenuModuleGraphique,
    kMenuLiaison,
    kLiaisonImprimante,
    kLiaisonCarte,
    kLiaisonUsb,
    kAvecHorloge,
    kSansHorloge,
    kMenuVitessePc,
    kMenuJeu,
    kAttention,
    kAncienFichier,
    kAncienTropAncien,
    kAncienVersion,
    kAncienTests,
    kTitreLectureAuto,
    kTitreLectureManuelle,
    kCodeDos,
    kAppuyezTouche,
    kErreurModule,
    kTitreResultat,
    kEnteteResultat,
    kTotalConduite,
    kTotalTravail,
    kTotalDisponibilite,
    kTotalGeneral,
    kVitesseMax,
    kSommes4S,
    kComptes4S,
    kTableIllisible,
    kPageSuivante,
    kTitreAide,
    kTitreTouches,
    kLettresTouches,
    kDureeSignal,
    kDeuxPoints,
    kAideTouches1,
    kAideTouches2,
    kEnteteTouches,
    kToucheArriere,
    kToucheRapide,
    kToucheConduite,
    kToucheTravail,
    kToucheDisponibilite,
    kToucheRepos,
    kSignalOrigine,
    kTopHorloge,
    kSignalDisque,
    kTitreOrigine,
    kOrigineArriere,
    kOrigineAvant,
    kOrigineCorrecte,
    kEtoiles,
    kAttentionEtoiles,
    kCame1,
    kCame2,
    kCame3,
    kCameInvisible,
    kEchecArriere,
    kEchecAvant,
    kZoneBlanche,
    kZoneNoire,
    kProblemeVenir,
    kProblemeMoteur,
    kProblemeDetecteur,
    kProblemeCame,
    kLimitePas,
    kVue24,
    kVue24Contigues,
    kVueMiseAuPoint,
    kVue60,
    kMarqueA,
    kCcd,
    kKilometres,
    kActivite,
    kQuatriemeStylet,
    kMini,
    kMaxi,
    kDelta,
    kPositionDisque,
    kLectures,
    kPhases,
    kLettresMarque,
    kAideDetecteur1,
    kAideDetecteur2,
    kAideDetecteur3,
    kAideDetecteur4,
    kAideDetecteur5,
    kAideDetecteur6,
    kTitreDetecteur,
    kTitrePerformances,
    kControleHorloge,
    kEnCours,
    kDureeMaxi,
    kPhase1,
    kPhase2,
    kControleTermine,
    kDureeReelle,
    kSecondes,
    kHorlogeInvisible,
    kVerifieDisque,
    kVerifieTension,
    kPeriodeHorloge,
    kTempsPas,
    kMs,
    kHorlogeAModifier,
    kFonctionnementPossible,
    kPcTropLent,
    kTitreParametres,
    kGroupeLecture,
    kGroupeMateriel,
    kGroupeTest,
    kLibelleP,
    kLibelleA,
    kLibelleK,
    kLibelleX,
    kLibelleY,
    kLibelleZ,
    kLibelleS,
    kLibelleU,
    kLibelleC,
    kLibelleT,
    kLibelleD,
    kLibelleL,
    kLibelleO,
    kLibelleM,
    kLibelleH,
    kLibelleComplementaires,
    kLibelleVisualisation,
    kAideP,
    kAideA,
    kAideK,
    kAideX,
    kAideY,
    kAideZ,
    kAideS,
    kAideU,
    kAideC,
    kAideT,
    kAideD,
    kAideL,
    kAideO,
    kAideM,
    kAideH,
    kAideComplementaires,
    kAideVisualisation,
    kPlageSaisie,
    kA,
    kCodesAutorises,
    kNouveauJeu,
    kJeuEnregistre,
    kJeuNonEnregistre,
    kAideEditeur,
    kNombreConnus
};
}  // namespace msg

// The rows of keys 1 and 2 in the key test, whose 11th character is an arrow.
static_assert(msg::kToucheArriere == 54 && msg::kToucheRapide == 55);
static_assert(msg::kNombreConnus <= kNombreMessages);

// The message file of a language code: "QX_" + the code's two first characters, upper-cased, +
// "DI7.MES"; "FR" for a code that is empty or holds anything but letters and digits.
std::string NomFichierMessages(std::string_view code);

class TMessages {
public:
    // The built-in French texts.
    TMessages();

    // The message of a number; an empty text outside the table.
    const std::string& operator[](int numero) const;
    // The help lines of the message file read (without their "?").
    const std::vector<std::string>& Aide() const { return aide_; }

    // Reads the message file of the language from the folder (empty: the current folder), else from
    // its QXDAT folder; the file read, or nothing (the texts unchanged) when neither opens.
    std::optional<std::filesystem::path> Charge(std::string_view code, const std::filesystem::path& dossier = {});

    // Reads the text of a message file (UTF-8): each line cut to 80 characters; lines that begin
    // with ";" are skipped, those that begin with "?" are help lines; every other line, cut at a
    // "~" after its first character, replaces the next message from the first, 170 at most. The
    // rows of keys 1 and 2 then get their arrows.
    void Lit(std::string_view texte);

private:
    void PlaceFleches();

    std::array<std::string, kNombreMessages> textes_;
    std::vector<std::string> aide_;
};

}  // namespace karvelon::diag
