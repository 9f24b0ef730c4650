#pragma once
// Row writer and OnInfraction receiver that keep what they receive, for checks in tests.
#include <vector>

#include "engine/frame/uZemControlesHebdo.h"
#include "engine/frame/uZemModuleCalcul.h"

namespace karvelon::testing {

class RecordingRowWriter {
public:
    // A writer that appends every row to Rows (the recorder must outlive it).
    TOnAjouteResultat Writer();
    // The rows of one code, in order of writing.
    std::vector<TLigneResultat> RowsOfCode(int code) const;

    std::vector<TLigneResultat> Rows;
};

class RecordingInfractions {
public:
    TOnInfraction Receiver();
    std::vector<TDonneesInfraction> Infractions;
};

}  // namespace karvelon::testing
