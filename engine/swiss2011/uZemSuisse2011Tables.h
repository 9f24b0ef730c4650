#pragma once
// The Swiss 2011 module's rows: the activities it reads and the results it writes, kept in the
// frame's tables.
#include <string>

#include "engine/frame/uZemModuleCalcul.h"
#include "engine/frame/uZemTablesCalcul.h"
#include "tacho/model/zemDates.h"

namespace karvelon::suisse2011 {

// The row of one received activity; the cut marks come from its cutting code ("J1", "H2", "X").
TLigneActivite LigneDepuisActivite(const TDonneesActivite& a);

// The text cut to at most n characters (UTF-8 sequences are kept whole).
std::string Tronque(const std::string& texte, std::size_t n);

// The row with its texts cut to the widths of the result table (Comment 64, DureeTXT and NormeTXT
// 15, Titre and Col2 128, CinqCL 8).
TLigneInfraction AuxLargeurs(TLigneInfraction r);

// The result table: delivery order is code, start (to the millisecond), line.
class TTableResultats : public TTableInfractions {
public:
    TTableResultats() : TTableInfractions(TCleDate::Milliseconde) {}
};

}  // namespace karvelon::suisse2011
