#pragma once
// Swiss day cutting: the cutting of uZemModuleDecoupage in a simpler form (no ferry/train or
// out-of-scope handling, no day codes, no 8 h / 24 h candidates, exact comparisons, no period
// closed while the crew state is unknown). Each segment is reported with its own code.
#include "engine/frame/uZemModuleDecoupage.h"

namespace karvelon {

// OnDecoupage (a TOnDecoupageSuisse), OnEndModuleCalcul and the start with the Swiss cutting
// keys come from TZemModuleDecoupageCommun.
class TZemModuleDecoupageSuisse : public TZemModuleDecoupageCommun {
public:
    TZemModuleDecoupageSuisse();

    // The day pass, then the week pass.
    void CalculDecoupage(int Identifiant, bool UtiliseActivite, TDateTime DHDebut, TDateTime DHFin);

    // True for a rest of at least 45 h (exact comparison).
    static bool FiltreReposHebdo(TActivite TypeActivite, TDateTime Duree);

    TReglesPasse Regles(bool Hebdo) const;

private:
    void Rapporte(int Identifiant, const TListNGSegment& Segments) const override;
};

}  // namespace karvelon
