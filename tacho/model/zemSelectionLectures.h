#pragma once
// Choice of a holder's tachograph files and disc sheets needed to cover a period (company
// control).
#include <vector>

#include "tacho/model/zemDates.h"
#include "tacho/model/zemIntegerList.h"

namespace karvelon {

// One file record of the holder: the period its data covers, and whether it is a disc sheet.
struct TFichierPeriode {
    TDateTime StartPeriode = 0;
    TDateTime EndPeriode = 0;
    bool DiskSheet = false;
};

// Adds to indexes the positions of the files chosen to cover [dateDebut, dateFin]: every disc
// sheet, then the first file covering the whole period alone, else the first file holding the
// period's end with the earlier files that extend the covered span back to the period's start
// (the first one starting before the period included when it reaches into it), else the files overlapping the period that extend
// the covered span, visited from the last. Sorted, except when one file covers the period.
void SelectLecturesForPeriod(const std::vector<TFichierPeriode>& files, TIntegerList& indexes,
                             TDateTime dateDebut, TDateTime dateFin);

}  // namespace karvelon
