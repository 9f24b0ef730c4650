#include "tacho/model/zemSelectionLectures.h"

#include <algorithm>

namespace karvelon {

namespace {

// The span covered by the files chosen so far.
struct TCovered {
    TDateTime minStart = EncodeDate(3000, 1, 1);
    TDateTime maxEnd = EncodeDate(1000, 1, 1);

    // Widens the span with the file; true when it changed.
    bool Extend(const TFichierPeriode& file) {
        const bool changed = file.StartPeriode < minStart || file.EndPeriode > maxEnd;
        minStart = std::min(minStart, file.StartPeriode);
        maxEnd = std::max(maxEnd, file.EndPeriode);
        return changed;
    }
};

int FirstFile(const std::vector<TFichierPeriode>& files, auto predicate) {
    const auto found = std::find_if(files.begin(), files.end(), predicate);
    return found == files.end() ? -1 : static_cast<int>(found - files.begin());
}

}  // namespace

void SelectLecturesForPeriod(const std::vector<TFichierPeriode>& files, TIntegerList& indexes,
                             TDateTime dateDebut, TDateTime dateFin) {
    const int count = static_cast<int>(files.size());
    for (int i = 0; i < count; ++i)
        if (files[i].DiskSheet) indexes.Add(i);
    const int covering = FirstFile(files, [&](const TFichierPeriode& f) {
        return f.StartPeriode <= dateDebut && f.EndPeriode >= dateFin;
    });
    if (covering >= 0) {
        indexes.Add(covering);
        return;
    }
    TCovered covered;
    const int last = FirstFile(files, [&](const TFichierPeriode& f) {
        return f.StartPeriode <= dateFin && f.EndPeriode >= dateFin;
    });
    if (last >= 0) {
        covered.Extend(files[last]);
        indexes.Add(last);
        for (int i = last - 1; i >= 0; --i) {
            const TFichierPeriode& file = files[i];
            // The first file starting before the period is the last one visited: taken when it
            // reaches into the period (it holds the period's start), whatever lies before it.
            const bool beforeStart = file.StartPeriode < dateDebut;
            if ((!beforeStart || file.EndPeriode >= dateDebut) && covered.Extend(file)) indexes.Add(i);
            if (beforeStart || (covered.minStart <= dateDebut && covered.maxEnd >= dateFin)) break;
        }
    } else {
        for (int i = count - 1; i >= 0; --i) {
            const TFichierPeriode& file = files[i];
            if (file.EndPeriode >= dateDebut && file.StartPeriode <= dateFin && covered.Extend(file))
                indexes.Add(i);
        }
    }
    indexes.Sort();
}

}  // namespace karvelon
