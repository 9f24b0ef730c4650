/*
 * Runs a poppler tool as a child process, reads its output back from a temporary file and picks
 * values out of the text. The four tool functions return the raw text; the page count and the
 * orientation each run pdfinfo again and parse one line of it.
 */
#include "shell/report/testing/PdfOutils.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/Process.h"

namespace karvelon::testing {

namespace {

std::string LitFichier(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Runs /usr/bin/<tool> with the arguments, its output into a file beside the PDF.
std::string Outil(const std::string& outil, std::vector<std::string> arguments, const std::string& pdf) {
    // For "r.pdf" and pdfinfo the file is "r.pdf.pdfinfo.txt". It is removed below whether or not
    // the tool succeeded.
    const std::filesystem::path sortie = pdf + "." + outil + ".txt";
    platform::ProcessStart start;
    start.program = "/usr/bin/" + outil;
    start.arguments = std::move(arguments);
    start.outputFile = sortie;
    const std::unique_ptr<platform::Process> process = platform::Process::Start(start);
    std::string texte;
    if (process && process->Wait() == 0)
        texte = LitFichier(sortie);
    // With an error code, removing a file that was never written does not throw.
    std::error_code ignore;
    std::filesystem::remove(sortie, ignore);
    return texte;
}

// Returns the rest of the first line starting with debut, leading blanks included, or an empty
// string when there is none.
std::string Ligne(const std::string& texte, const std::string& debut) {
    std::istringstream in(texte);
    for (std::string ligne; std::getline(in, ligne);)
        if (ligne.rfind(debut, 0) == 0)
            return ligne.substr(debut.size());
    return {};
}

}  // namespace

std::string PdfTexte(const std::string& pdf) { return Outil("pdftotext", {"-layout", pdf, "-"}, pdf); }
std::string PdfInfo(const std::string& pdf) { return Outil("pdfinfo", {pdf}, pdf); }
std::string PdfFonts(const std::string& pdf) { return Outil("pdffonts", {pdf}, pdf); }
std::string PdfImages(const std::string& pdf) { return Outil("pdfimages", {"-list", pdf}, pdf); }

int PdfPages(const std::string& pdf) {
    const std::string pages = Ligne(PdfInfo(pdf), "Pages:");
    // std::stoi skips the blanks that align the value.
    return pages.empty() ? -1 : std::stoi(pages);
}

bool PdfPaysage(const std::string& pdf) {
    // Reads "595 x 842 pts" as 595, "x" and 842. Without the line both sizes stay 0 and the answer
    // is false.
    std::istringstream in(Ligne(PdfInfo(pdf), "Page size:"));
    double largeur = 0;
    double hauteur = 0;
    std::string x;
    in >> largeur >> x >> hauteur;
    return largeur > hauteur;
}

}  // namespace karvelon::testing
