#include "tacho/model/zemVitesseIndex.h"

#include <algorithm>

#include "tacho/model/zemEventList.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon {

void ThrowSecondeHorsEnregistrement() { throw EListError("seconde hors de l'enregistrement de vitesse"); }

TVitesseSeconde FindVitesseSeconde(const TEventList& list, TDateTime T) {
    for (int i = 0; i < list.GetCount(); ++i) {
        const auto* record = ClassCast<TEventVitesse>(list.GetItem(i));
        if (record == nullptr) continue;
        const std::int32_t seconde = SecondeOf(record->GetstartDateLocal(), record->GetendDateLocal(),
                                               record->NbSecondes, T);
        if (seconde >= 0) return {record, seconde};
    }
    return {};
}

TVitesseIndex::TVitesseIndex(const TEventList& list) {
    // Sized once: a day of one-second records is tens of thousands of entries, which growing
    // step by step would copy and map afresh at every query.
    entries_.reserve(static_cast<std::size_t>(list.GetCount()));
    TLocalTimeConverter local;
    for (int i = 0; i < list.GetCount(); ++i) {
        const auto* record = ClassCast<TEventVitesse>(list.GetItem(i));
        TDateTime start = 0, end = 0;
        if (record != nullptr && vitesse_detail::DatesLocales(*record, local, start, end))
            entries_.push_back({start, end, record, record->NbSecondes, i});
    }
    // A stable sort keeps the list order of equal starts.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.start < b.start; });
}

}  // namespace karvelon
