/*
 * Builds and cuts the path and name texts used around control files, purely on strings and without
 * touching the disk. The two disc folder functions share one base, made from the folder of the
 * given file and the driver's name, and only return the path without creating it.
 */
#include "shell/core/uCheminsUtils.h"

#include <algorithm>

#include "model/reference/uPosteSession.h"
#include "tacho/download/zemFileName1B.h"

namespace karvelon {

namespace {

std::string RepertoireDisques(const std::string& file, const std::string& conducteur) {
    // The folder part is empty or already ends with "/", so a file without a folder gives a
    // relative path starting at "OPTION7/".
    return RepertoireDuFichier(file) + "OPTION7/" + NettoieNomFichier(conducteur) + "/";
}

}  // namespace

std::string CheminRelatif(const std::string& path) {
    const std::string& travail = GetRepertoireTravail();
    // A plain text prefix test: the remainder starts with a separator if the working folder is
    // held without a final one.
    return path.starts_with(travail) ? path.substr(travail.size()) : path;
}

std::string RepertoireDuFichier(const std::string& file) {
    std::string path = file;
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::string::size_type last = path.rfind('/');
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string GetRepertoireQueueDisques(const std::string& file, const std::string& conducteur) {
    return RepertoireDisques(file, conducteur) + "QUEUE/";
}

std::string GetRepertoireDisquesConducteur(const std::string& file, const std::string& conducteur,
                                           std::int32_t numero) {
    return RepertoireDisques(file, conducteur) + "DRIVER/" + std::to_string(numero) + "/";
}

std::string FormateChampFixe(const std::string& text, std::int32_t count) {
    if (count <= 0) return {};
    std::string field = PadField(text, static_cast<std::size_t>(count));
    // Runs after the padding, so blanks inside the text change as well: "AB C" on 6 characters
    // becomes "AB_C__".
    std::replace(field.begin(), field.end(), ' ', '_');
    return field;
}

std::string ExtraitEntreAccolades(const std::string& text) {
    const std::string::size_type open = text.find('{');
    if (open == std::string::npos) return {};
    const std::string::size_type close = text.find('}', open + 1);
    // For "a{b}c", open is 1 and close is 3, so one character, "b", is taken.
    return text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

}  // namespace karvelon
