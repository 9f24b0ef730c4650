/*
 * Plays the user's part in the tests: questions about an existing file are answered from a queue
 * in order, and messages are collected for comparison.
 */
#pragma once
// The file-exists question answered from a script, and the messages recorded.
#include <deque>
#include <string>
#include <vector>

#include "backup/core/uCopieControles.h"
#include "backup/core/uSauvegardeLogic.h"

namespace karvelon::test_sauvegarde {

class TDialogueScripte final : public IDialogueFichierExiste {
public:
    TReponseFichierExiste Demande(const std::string& nom) override {
        Demandes.push_back(nom);
        // With the queue used up the file is skipped, which also ends the renaming loop of the
        // copy.
        if (Reponses.empty())
            return {TReponseFichierExiste::Annuler, {}};
        TReponseFichierExiste reponse = Reponses.front();
        Reponses.pop_front();
        return reponse;
    }
    std::deque<TReponseFichierExiste> Reponses;  // then Annuler
    std::vector<std::string> Demandes;
};

class TMessagesNotes final : public IMessagesSauvegarde {
public:
    void Message(const std::string& texte) override { Textes.push_back(texte); }
    // Empties the list, so the next call returns what came since.
    std::vector<std::string> Prend() { return std::exchange(Textes, {}); }
    std::vector<std::string> Textes;
};

}  // namespace karvelon::test_sauvegarde
