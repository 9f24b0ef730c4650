/*
 * Adds up the infractions and the control places of the stored files of a folder. For each file,
 * AjouteStatInfracFichier reads the control, applies the period, counts the place, then adds the
 * recaps that refer to the file's first control. All files feed one TDataStatInfracList, where
 * each NATINF value has a single item whose number grows from file to file.
 */
#include "forms/storedcontrols/uStatInfrac.h"

#include "forms/storedcontrols/uBalisesControle.h"
#include "forms/storedcontrols/uRechercheControles.h"
#include "model/control/uControleFormats.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon {

namespace {

// What the statistics read of a file's control.
struct TControleLu {
    bool Trouve = false;
    std::string PremierId;  // the first control's identifier: the owner of the kept recaps
    // Kept when the file holds no control, so the period test then runs on this date.
    TDateTime Date = EncodeDate(2000, 1, 1);
    std::string LieuType;  // of the last control
};

TControleLu LitControle(std::string_view text) {
    TControleLu controle;
    ForEachBlock(text, "Controle", [&controle](std::string_view block) {
        // Overwritten by each control, while PremierId is set once: with controls 5 and 8, the
        // date and place come from 8 and the identifier from 5. A bad date throws and ends the
        // reading.
        controle.Date = GetBaliseDateHeure(GetBalise(block, "controleDate"));
        controle.LieuType = GetBaliseContent(block, "lieuType");
        if (!controle.Trouve) controle.PremierId = GetDbValue(block);
        controle.Trouve = true;
    });
    return controle;
}

// Other values, including the empty one of a file without a control, count in neither total.
void CompteLieu(const std::string& lieuType, TDataStatInfracList& list) {
    if (lieuType == "0" || lieuType == "1") ++list.NombreCE;
    else if (lieuType == "2" || lieuType == "3") ++list.NombreCR;
}

void AjouteRecaps(std::string_view text, const std::string& identite, TDataStatInfracList& list) {
    ForEachBlock(text, "RecapInfraction", [&](std::string_view block) {
        // Compares with the full identity text, such as "Controle.5", so recaps of other controls
        // are skipped.
        if (GetBaliseContent(block, "rControle") != identite) return;
        TDataStatInfrac& item = list.FindDataStatInfrac(GetBaliseContent(block, "nATINF"));
        item.Nature = GetBaliseContent(block, "nature");
        item.NatureEx = GetBaliseContent(block, "natureEx");
        // Numbers add up, 2 then 3 giving 5, while the two natures keep the last text read.
        item.Nombre += StrToIntOrZero(GetBaliseContent(block, "nombre"));
    });
}

}  // namespace

const TDataStatInfrac& TDataStatInfracList::Items(int index) const {
    CheckListIndex(index, Count());
    return items_[static_cast<std::size_t>(index)];
}

TDataStatInfrac& TDataStatInfracList::FindDataStatInfrac(std::string_view natinf) {
    if (const auto found = index_.find(natinf); found != index_.end()) return items_[found->second];
    // Stores the position the new item is about to take, so it must run before emplace_back.
    // Positions stay valid when the items grow.
    index_.emplace(std::string(natinf), items_.size());
    TDataStatInfrac& item = items_.emplace_back();
    item.NATINF = natinf;
    return item;
}

TDataStatInfracList StatInfracRepertoire(const std::filesystem::path& folder, bool filtrePeriode, TDateTime debut,
                                         TDateTime fin) {
    TDataStatInfracList list;
    for (const std::string& name : ListeFichiersControle(folder)) {
        try {
            AjouteStatInfracFichier(folder / name, filtrePeriode, list, debut, fin);
        } catch (const std::exception& error) {
            // File and control are read before the list is touched, so an unreadable file or a bad
            // date leaves the totals unchanged.
            list.Ecartes.push_back(FichierEcarte(name, error));
        }
    }
    return list;
}

void AjouteStatInfracFichier(const std::filesystem::path& fileName, bool filtrePeriode, TDataStatInfracList& list,
                             TDateTime debut, TDateTime fin) {
    const std::string text = LitTexteFichier(fileName);
    const TControleLu controle = LitControle(text);
    if (filtrePeriode && !DansPeriode(controle.Date, debut, fin)) return;
    CompteLieu(controle.LieuType, list);
    if (controle.Trouve) AjouteRecaps(text, "Controle." + controle.PremierId, list);
}

}  // namespace karvelon
