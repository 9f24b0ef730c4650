#pragma once
// What poppler-utils says of a PDF file (pdftotext, pdfinfo, pdffonts, pdfimages), for the tests
// of the reports. Each tool runs with an argument list; its output is returned as text (empty when
// the tool failed).
#include <string>

namespace karvelon::testing {

// pdftotext -layout: the text of every page, pages ended by a form feed.
std::string PdfTexte(const std::string& pdf);
std::string PdfInfo(const std::string& pdf);
std::string PdfFonts(const std::string& pdf);
std::string PdfImages(const std::string& pdf);
// The "Pages:" line of pdfinfo; -1 when missing.
int PdfPages(const std::string& pdf);
// The "Page size:" line of pdfinfo: true when wider than high.
bool PdfPaysage(const std::string& pdf);

}  // namespace karvelon::testing
