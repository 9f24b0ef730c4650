/*
 * Runs a program's body and turns an escaping std::exception into a message and a fixed exit code.
 */
#include "scanner-console/common/Principal.h"

#include <cstdio>
#include <exception>
#include <string>

namespace karvelon::console {

int ExecuteProgramme(std::string_view nom, const std::function<int()>& corps) {
    try {
        return corps();
    } catch (const std::exception& erreur) {
        // The string copy gives %s the closing null that a string_view need not have.
        std::fprintf(stderr, "%s: %s\n", std::string(nom).c_str(), erreur.what());
        return kSortieAnormale;
    }
}

}  // namespace karvelon::console
