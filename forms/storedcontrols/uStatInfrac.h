#pragma once
// Infringement statistics over the stored control files of a folder, read as text: the controls
// counted by kind of place and their kept infringement recaps summed by NATINF code.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tacho/model/zemDates.h"

namespace karvelon {

// The total of one NATINF code.
struct TDataStatInfrac {
    std::string NATINF;
    std::string Nature;    // of the last recap counted
    std::string NatureEx;  // of the last recap counted
    std::int64_t Nombre = 0;
};

class TDataStatInfracList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    const TDataStatInfrac& Items(int index) const;  // EListError outside the list
    std::vector<TDataStatInfrac>::const_iterator begin() const { return items_.begin(); }
    std::vector<TDataStatInfrac>::const_iterator end() const { return items_.end(); }

    // The item of that code (compared exactly), appended when there is none; valid until the
    // next item is appended.
    TDataStatInfrac& FindDataStatInfrac(std::string_view natinf);

    int NombreCE = 0;  // controls at a company or an office (lieuType 0 or 1)
    int NombreCR = 0;  // controls on the road (lieuType 2 or 3)
    // The files of the folder left out, each as "name : why".
    std::vector<std::string> Ecartes;

private:
    std::vector<TDataStatInfrac> items_;
    std::map<std::string, std::size_t, std::less<>> index_;  // code -> place in items_
};

inline TDataStatInfrac& FindDataStatInfrac(TDataStatInfracList& list, std::string_view natinf) {
    return list.FindDataStatInfrac(natinf);
}

// The statistics of every control file of the folder (sorted by name), restricted to the
// controls whose date lies in the period (start <= date <= end + 1 day) when the filter is on.
// A missing folder gives an empty list. A file that can't be read, or whose control date is not
// one, adds nothing but its name to Ecartes, and the count goes on with the others.
TDataStatInfracList StatInfracRepertoire(const std::filesystem::path& folder, bool filtrePeriode, TDateTime debut,
                                         TDateTime fin);

// One file's share. Its control is its last Controle block (date and kind of place); a file
// without one is dated 2000-01-01 with no kind of place. When the control is counted, its kind of
// place adds to a counter, and each RecapInfraction of the file's first Controle (its rControle)
// adds its nombre (0 when not an integer) to its NATINF code's total and gives it its nature texts.
// Recaps of other classes (the not-kept ones) are never counted. EFOpenError for a file that can't
// be read, EConvertError for a control date that is not one: the list is then left as it was.
void AjouteStatInfracFichier(const std::filesystem::path& fileName, bool filtrePeriode, TDataStatInfracList& list,
                             TDateTime debut, TDateTime fin);

}  // namespace karvelon
