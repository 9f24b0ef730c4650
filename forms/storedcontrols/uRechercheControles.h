#pragma once
// Search over the stored control files of a folder, read as text: the objects of a class whose
// attribute contains a text or whose date lies in a period, and the merging of the result lists
// of several criteria.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tacho/model/zemDates.h"

namespace karvelon {

// One found object. The values depend on its class:
//   Conducteur  nom, prenom, dCNumero
//   Vehicule    immatriculation, vIN, empty
//   Entreprise  raisonSociale, numeroSIREN, adresseCPostal
//   Controle    controleDate as a short date (empty for 0), controleur_Nom, controleur_Prenom,
//               and numeroBDC
struct TDataFind {
    std::string FileName;  // the control file's name, without folder
    std::string DbValue;   // the object's identifier ("Conducteur." + DbValue is its identity text)
    std::string Valeur1;
    std::string Valeur2;
    std::string Valeur3;
    std::string NumeroBDC;  // controls only

    // The same object: equal file names and identifiers (exactly; the values are not compared).
    bool SameObject(const TDataFind& other) const { return FileName == other.FileName && DbValue == other.DbValue; }
};

class TDataFindList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    const TDataFind& Items(int index) const;  // EListError outside the list
    std::vector<TDataFind>::const_iterator begin() const { return items_.begin(); }
    std::vector<TDataFind>::const_iterator end() const { return items_.end(); }

    void Add(TDataFind item) { items_.push_back(std::move(item)); }
    void Clear() { items_.clear(); }
    // True when an item of the list is the same object.
    bool Contains(const TDataFind& item) const;

    // The files of the folder that a search left out, each as "name : why".
    std::vector<std::string> Ecartes;

private:
    std::vector<TDataFind> items_;
};

// The result lists of several criteria, one per criterion (not owned).
using TDataFindListList = std::vector<const TDataFindList*>;

// The period test of the searches and statistics: start <= date <= end + 1 day, so that dates
// given as days take in the whole end day and midnight after it.
inline bool DansPeriode(TDateTime date, TDateTime debut, TDateTime fin) { return debut <= date && date <= fin + 1; }

// The objects of the class, over every control file of the folder (sorted by name), whose
// attribute contains the value without regard to case (Latin, Greek and Cyrillic letters). An
// empty value finds nothing; a missing folder gives an empty list. A file that can't be read, or
// where a control found has a date that is not one, is left out (named in Ecartes) and the
// search goes on with the others.
TDataFindList FindDataParValeur(std::string_view className, std::string_view attribute, std::string_view value,
                                const std::filesystem::path& folder);
// The same over one file, appended to the list. EFOpenError for a file that can't be read;
// EConvertError for a control found whose date is not one.
void FindDataInXml(std::string_view className, std::string_view attribute, std::string_view value,
                   TDataFindList& list, const std::filesystem::path& fileName);

// The objects of the class, over every control file of the folder, whose date attribute lies in
// the period (DansPeriode). Only controls get values (their date being that attribute's). A file
// that can't be read or holds a date that is missing or not one is left out (named in Ecartes).
TDataFindList FindDataParDate(std::string_view className, std::string_view dateAttribute,
                              const std::filesystem::path& folder, TDateTime debut, TDateTime fin);
// The same over one file. EFOpenError, or EConvertError for a date that is missing or not one.
void FindDataInXmlParDate(std::string_view className, std::string_view dateAttribute,
                          const std::filesystem::path& fileName, TDateTime debut, TDateTime fin, TDataFindList& list);

// Appends the item unless the list holds the same object.
void AddDataFindSansDoublon(TDataFindList& list, const TDataFind& item);

// Merges the result lists of several criteria into the result: no list empties it; one list is
// appended as it is; with several, every object once (in list order), or with the intersection
// those of the first list present in every other one (in the first list's order). Except with no
// list, the result is not emptied first.
void MergeDataFindLists(const TDataFindListList& lists, TDataFindList& result, bool intersection);

}  // namespace karvelon
