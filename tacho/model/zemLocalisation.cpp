/*
 * Keeps one global pointer to the installed vocabulary; while it is null, lookups return a default
 * object created on the first call and kept until exit.
 */
#include "tacho/model/zemLocalisation.h"

namespace karvelon {

namespace {

const IZemVocabulaire* gVocabulaire = nullptr;

}  // namespace

std::string IZemVocabulaire::Lang_NonSpecifie() const { return "(Non spécifié)"; }

std::string IZemVocabulaire::GetSDivers() const { return "Divers"; }

const IZemVocabulaire& GetZemVocabulaire() {
    static const IZemVocabulaire builtIn;
    return gVocabulaire != nullptr ? *gVocabulaire : builtIn;
}

void SetZemVocabulaire(const IZemVocabulaire* vocabulaire) { gVocabulaire = vocabulaire; }

}  // namespace karvelon
