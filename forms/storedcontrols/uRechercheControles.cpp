/*
 * Searches stored control files for objects by text or by date, and merges the lists found. The
 * folder searches run a one-file search on each file through ParFichier, which isolates failures
 * per file; the one-file searches walk the blocks of a class, test one member, and fill a
 * TDataFind from the same block. Merging treats two items as one object when file name and
 * identifier are equal, whatever their values, through either SameObject or the keys of CleObjet,
 * so these two must stay in agreement.
 */
#include "forms/storedcontrols/uRechercheControles.h"

#include <functional>
#include <optional>
#include <unordered_set>

#include "forms/storedcontrols/uBalisesControle.h"
#include "model/control/uControleFormats.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon {

namespace {

constexpr std::string_view kControle = "Controle";

// The members giving the three values of a found object of that class (none for other classes).
struct TMembresValeurs {
    std::string_view ClassName;
    std::string_view Valeurs[3];
};
constexpr TMembresValeurs kMembresValeurs[] = {
        {"Conducteur", {"nom", "prenom", "dCNumero"}},
        {"Vehicule", {"immatriculation", "vIN", ""}},
        {"Entreprise", {"raisonSociale", "numeroSIREN", "adresseCPostal"}},
};

TDataFind Trouve(const std::filesystem::path& fileName, std::string_view block) {
    TDataFind found;
    found.FileName = fileName.filename().string();
    found.DbValue = GetDbValue(block);
    return found;
}

// A control's values: the date of that attribute as a short date (empty for 0), the controller's
// names and the bulletin number. EConvertError for a date that is not one.
void ValeursControle(TDataFind& found, std::string_view block, std::string_view dateAttribute) {
    // Read before the other values: a bad date throws out of the block walk, so the item is not
    // added and the rest of the file is not searched.
    const TDateTime date = GetBaliseDateHeure(GetBalise(block, dateAttribute));
    found.Valeur1 = date == 0 ? std::string() : DateText(date);
    found.Valeur2 = GetBaliseContent(block, "controleur_Nom");
    found.Valeur3 = GetBaliseContent(block, "controleur_Prenom");
    found.NumeroBDC = GetBaliseContent(block, "numeroBDC");
}

void ValeursClasse(TDataFind& found, std::string_view className, std::string_view block) {
    if (className == kControle) {
        ValeursControle(found, block, "controleDate");
        return;
    }
    // A class missing from the table leaves the three values empty; the object is still found,
    // with its file name and identifier.
    for (const TMembresValeurs& membres : kMembresValeurs) {
        if (membres.ClassName != className) continue;
        std::string* valeurs[] = {&found.Valeur1, &found.Valeur2, &found.Valeur3};
        for (int i = 0; i < 3; ++i)
            if (!membres.Valeurs[i].empty()) *valeurs[i] = GetBaliseContent(block, membres.Valeurs[i]);
    }
}

// Calls search on every control file of the folder, in name order, into a new list; a file whose
// search fails adds nothing but its name and the error to the files left out.
TDataFindList ParFichier(const std::filesystem::path& folder,
                         const std::function<void(const std::filesystem::path&, TDataFindList&)>& search) {
    TDataFindList list;
    for (const std::string& name : ListeFichiersControle(folder)) {
        // A list of its own for each file, so that objects found before an error in the same file
        // are dropped with it.
        TDataFindList found;
        try {
            search(folder / name, found);
        } catch (const std::exception& error) {
            list.Ecartes.push_back(FichierEcarte(name, error));
            continue;
        }
        for (const TDataFind& item : found) list.Add(item);
    }
    return list;
}

// A key that is equal for the same object.
std::string CleObjet(const TDataFind& item) { return item.FileName + '\n' + item.DbValue; }

// Builds a set once, so that the merges look up each object by hash instead of scanning a list as
// Contains does.
std::unordered_set<std::string> ClesObjets(const TDataFindList& list) {
    std::unordered_set<std::string> keys;
    for (const TDataFind& item : list) keys.insert(CleObjet(item));
    return keys;
}

void AjouteUnion(const TDataFindListList& lists, TDataFindList& result) {
    // Starts from what the result already holds, so those objects are not added again. insert
    // reports true only for a new key: {A, B} and {B, C} added to an empty result give A, B, C.
    std::unordered_set<std::string> present = ClesObjets(result);
    for (const TDataFindList* list : lists)
        for (const TDataFind& item : *list)
            if (present.insert(CleObjet(item)).second) result.Add(item);
}

// Needs at least one list, as it reads the first; MergeDataFindLists calls it only with two or
// more. The first list sets the order and supplies the values kept.
void AjouteIntersection(const TDataFindListList& lists, TDataFindList& result) {
    std::vector<std::unordered_set<std::string>> others;
    for (std::size_t i = 1; i < lists.size(); ++i) others.push_back(ClesObjets(*lists[i]));
    for (const TDataFind& item : *lists.front()) {
        const std::string key = CleObjet(item);
        bool everywhere = true;
        for (const auto& keys : others) everywhere = everywhere && keys.contains(key);
        if (everywhere) result.Add(item);
    }
}

}  // namespace

const TDataFind& TDataFindList::Items(int index) const {
    // Must come before the cast, which would turn a negative index into a huge one.
    CheckListIndex(index, Count());
    return items_[static_cast<std::size_t>(index)];
}

bool TDataFindList::Contains(const TDataFind& item) const {
    for (const TDataFind& other : items_)
        if (other.SameObject(item)) return true;
    return false;
}

TDataFindList FindDataParValeur(std::string_view className, std::string_view attribute, std::string_view value,
                                const std::filesystem::path& folder) {
    if (value.empty()) return {};  // finds nothing: no file needs reading
    return ParFichier(folder, [&](const std::filesystem::path& file, TDataFindList& list) {
        FindDataInXml(className, attribute, value, list, file);
    });
}

void FindDataInXml(std::string_view className, std::string_view attribute, std::string_view value,
                   TDataFindList& list, const std::filesystem::path& fileName) {
    // find with an empty text succeeds at 0, so without this test every object of the class would
    // match.
    if (value.empty()) return;
    const std::string cherche = LowerTextNoCase(value);
    const std::string text = LitTexteFichier(fileName);
    ForEachBlock(text, className, [&](std::string_view block) {
        // Both sides are in lower case and the member is decoded first, so the search sees the
        // text and not its entities. A missing member reads as empty and does not match.
        if (LowerTextNoCase(GetBaliseContent(block, attribute)).find(cherche) == std::string::npos) return;
        TDataFind found = Trouve(fileName, block);
        ValeursClasse(found, className, block);
        list.Add(std::move(found));
    });
}

TDataFindList FindDataParDate(std::string_view className, std::string_view dateAttribute,
                              const std::filesystem::path& folder, TDateTime debut, TDateTime fin) {
    return ParFichier(folder, [&](const std::filesystem::path& file, TDataFindList& list) {
        FindDataInXmlParDate(className, dateAttribute, file, debut, fin, list);
    });
}

void FindDataInXmlParDate(std::string_view className, std::string_view dateAttribute,
                          const std::filesystem::path& fileName, TDateTime debut, TDateTime fin, TDataFindList& list) {
    const std::string text = LitTexteFichier(fileName);
    ForEachBlock(text, className, [&](std::string_view block) {
        // The date is read for every block before the period is tested, so one bad date fails the
        // whole file even if other objects match. A null date counts as 0 and is compared like any
        // other.
        if (!DansPeriode(GetBaliseDateHeure(GetBalise(block, dateAttribute)), debut, fin)) return;
        TDataFind found = Trouve(fileName, block);
        // Passes the searched attribute on, so that Valeur1 shows the date that matched and not
        // always controleDate.
        if (className == kControle) ValeursControle(found, block, dateAttribute);
        list.Add(std::move(found));
    });
}

void AddDataFindSansDoublon(TDataFindList& list, const TDataFind& item) {
    if (!list.Contains(item)) list.Add(item);
}

void MergeDataFindLists(const TDataFindListList& criteres, TDataFindList& result, bool intersection) {
    // A list that is the result itself is read from a copy, as it grows.
    TDataFindListList lists = criteres;
    // Made at most once, before the result changes, and shared by all entries that point to the
    // result. Adding to a vector while iterating over it would invalidate the iterators. It must
    // live until the merge ends, as lists points into it.
    std::optional<TDataFindList> copie;
    for (const TDataFindList*& list : lists) {
        if (list != &result) continue;
        if (!copie) copie = result;
        list = &*copie;
    }
    if (lists.empty()) {
        // Clears the items only; Ecartes keeps its entries.
        result.Clear();
    } else if (lists.size() == 1) {
        for (const TDataFind& item : *lists.front()) result.Add(item);
    } else if (intersection) {
        AjouteIntersection(lists, result);
    } else {
        AjouteUnion(lists, result);
    }
}

}  // namespace karvelon
