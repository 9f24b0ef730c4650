/*
 * Reads a script token by token and appends one synthetic activity for each. The distance is split
 * off first, then the duration is parsed, and the letter is looked at last to choose the kind of
 * activity and its cut code or flag. Activities are appended as tokens are read, so those before a
 * bad token remain in the list when the exception leaves.
 */
#include "engine/testing/DriverScript.h"

#include <sstream>

#include "tacho/model/zemExceptions.h"

namespace karvelon::testing {

namespace {

TDateTime ParseDuration(const std::string& text, const std::string& token) {
    const auto colon = text.find(':');
    // There must be at least one character before the colon and exactly two after it: "4:30" has
    // length 4 and its colon at 1, and 4 - 1 = 3.
    if (colon == std::string::npos || colon == 0 || text.size() - colon != 3)
        throw EConvertError("Jeton de script invalide : " + token);
    try {
        return Hours(std::stoi(text.substr(0, colon)), std::stoi(text.substr(colon + 1)));
    } catch (const std::exception&) {
        throw EConvertError("Jeton de script invalide : " + token);
    }
}

}  // namespace

void AddScript(SyntheticActivities& activities, const std::string& script) {
    std::istringstream in(script);
    std::string token;
    while (in >> token) {
        std::string body = token.substr(1);
        int km = 0;
        // The distance has to come off before the duration is parsed, whose length check would
        // reject it. "C4:30/320" gives km 320 and body "4:30". Letters other than C drop the
        // value.
        if (const auto slash = body.find('/'); slash != std::string::npos) {
            km = std::stoi(body.substr(slash + 1));
            body = body.substr(0, slash);
        }
        const TDateTime d = ParseDuration(body, token);
        switch (token[0]) {
            case 'C':
                activities.Conduite(d).Km = km;
                break;
            case 'T':
                activities.Travail(d);
                break;
            case 'D':
                activities.Dispo(d);
                break;
            case 'R':
                activities.Repos(d);
                break;
            case 'J':
                activities.Repos(d, "J1");
                break;
            case 'K':
                activities.Repos(d, "J2");
                break;
            case 'H':
                activities.Repos(d, "H1");
                break;
            case 'F':
                activities.Travail(d).ActiviteFerryTrain = true;
                break;
            case 'O':
                activities.Travail(d).HorsChamps = true;
                break;
            default:
                throw EConvertError("Jeton de script invalide : " + token);
        }
    }
}

}  // namespace karvelon::testing
