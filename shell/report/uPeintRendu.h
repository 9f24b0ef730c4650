#pragma once
// Painting of a laid-out run on any paged device: the PDF writer, the printer, the preview. The
// painter's window is the page in 0.1 mm and its viewport the device's page, so breaks and
// positions are the same everywhere.
#include <functional>
#include <string>

class QPagedPaintDevice;
class QPrinter;

namespace karvelon {

struct TRendu;

// Called with each page number (from 1) as it is painted.
using TStatutPage = std::function<void(int page)>;

// Gives the device the run's page (size, orientation, no margins).
void PrepareDevice(const TRendu& rendu, QPagedPaintDevice& device);
// Paints every page, a new page between two; EReportError when the device can't be painted on.
void PeintRendu(const TRendu& rendu, QPagedPaintDevice& device, const TStatutPage& statut = {});

// Writes the run as a PDF (300 dpi, title and creator set) to a temporary file beside the target,
// renamed onto it at the end; EReportError, and no file, when it can't be written.
void EcritRenduPdf(const TRendu& rendu, const std::string& chemin, const std::string& titre,
                   const TStatutPage& statut = {});

// Prints on the printer as it is set up (the page is set from the run).
void ImprimeRendu(const TRendu& rendu, QPrinter& printer, const TStatutPage& statut = {});
// A high-resolution printer, document "Edition", through the program's print dialog; false when
// the dialog was cancelled.
bool ImprimeRenduDialogue(const TRendu& rendu, const TStatutPage& statut = {});

}  // namespace karvelon
