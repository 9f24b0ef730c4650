#pragma once
// What the download key's dialogs show and decide, apart from their widgets: the firmware rules
// of the parameter dialog, the lines of the insertion choice and the access lock.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/serial/uClassesRuxFlash.h"

namespace karvelon::acquisition {

// The key's firmware version as a number; 1001 when it is not one.
int VersionNumerique(const std::string& version);
// The content lists, the debug box and their label are enabled above 1001.
bool ContenusModifiables(const std::string& version);
// "Carte" may be chosen from 1005 on.
bool CarteAutorisee(const std::string& version);

// The content lists' items "Tachygraphe", "Carte+Tachy", "Carte" stand for the contents 0, 2, 1.
int IndexDeContenu(std::uint8_t contenu);
std::uint8_t ContenuDIndex(int index);
// The item a content list keeps when index is chosen: "Carte" falls back on "Tachygraphe" when
// the firmware refuses it.
int IndexAccepte(int index, const std::string& version);

// "RUXFlash n° <serial> - Logiciel v.1.005".
std::string LibelleNumeroSerie(const TRuxFlashParams& params);
// "V 1.005" (a version of fewer than two characters is shown as it is).
std::string LibelleVersion(const std::string& version);

// One line of the insertion choice; Insertion is -1 for the system-information line.
struct TLigneChoix {
    std::string Texte;
    bool Coche = false;
    int Insertion = -1;
};
// The lines of the insertions (lone overviews left out), then the system-information line when
// the key's debug byte is '1'.
std::vector<TLigneChoix> LignesChoix(const std::vector<TResumeInsertion>& insertions,
                                     char modeDebug);
// The insertion's name with its placeholders replaced, trimmed.
std::string NomInsertion(const std::string& nom);

// The optional access lock of the parameter dialog.
struct TVerrouAcces {
    std::optional<std::int32_t> Hash;  // none: the dialog opens freely
    std::string Invite;                // shown followed by " :"
    std::string Titre;
};
// HashMotDePasse of the application.
using THashMotDePasse = std::function<std::int32_t(const std::string&)>;
// Whether the typed text opens the lock (an empty text never does).
bool MotDePasseAccepte(const TVerrouAcces& verrou, const std::string& saisie,
                       const THashMotDePasse& hash);

}  // namespace karvelon::acquisition
