#include "tacho/model/zemLocalisation.h"

namespace karvelon {

namespace {

const IZemVocabulaire* gInstalled = nullptr;

}  // namespace

std::string IZemVocabulaire::Lang_NonSpecifie() const { return "(Non spécifié)"; }

std::string IZemVocabulaire::GetSDivers() const { return "Divers"; }

const IZemVocabulaire& GetZemVocabulaire() {
    static const IZemVocabulaire builtIn;
    return gInstalled != nullptr ? *gInstalled : builtIn;
}

void SetZemVocabulaire(const IZemVocabulaire* vocabulaire) { gInstalled = vocabulaire; }

}  // namespace karvelon
