#pragma once
// The report layouts compiled into the program.

namespace karvelon {

// Makes the layouts and their pictures readable under ":/Editions/"; once before the first report.
void EnregistreEditions();

}  // namespace karvelon
