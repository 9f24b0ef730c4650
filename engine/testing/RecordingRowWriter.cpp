/*
 * Supplies callbacks that append what they receive to a member vector. They capture the recorder's
 * address, so a copied or moved recorder does not get the rows of a callback made earlier.
 */
#include "engine/testing/RecordingRowWriter.h"

namespace karvelon::testing {

TOnAjouteResultat RecordingRowWriter::Writer() {
    return [this](const TLigneResultat& ligne) { Rows.push_back(ligne); };
}

std::vector<TLigneResultat> RecordingRowWriter::RowsOfCode(int code) const {
    std::vector<TLigneResultat> rows;
    for (const TLigneResultat& ligne : Rows)
        if (ligne.Code == code) rows.push_back(ligne);
    return rows;
}

TOnInfraction RecordingInfractions::Receiver() {
    return [this](const TDonneesInfraction& infraction) { Infractions.push_back(infraction); };
}

}  // namespace karvelon::testing
