/*
 * Builds events from a text script for tests and lists events as text again. ParseEvents splits a
 * line into words, puts the six fixed columns and the fields after them into a TLigne, and lets
 * Evenement create the event for the class named first. Fields are marked as they are read, so
 * CheckAllUsed has to run after the event is built to find those nobody asked for. DumpEvents
 * writes the events with the same leading columns, then the contexts met on the way. Unreadable
 * input is reported through Echec, and ParseEvents puts the line number in front.
 */
#include "tacho/testing/EventScript.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "tacho/model/zemID1B.h"

namespace karvelon::testing {

namespace {

// Milliseconds in a day, 24 * 60 * 60 * 1000. Time values count in days, so multiplying by this
// gives milliseconds.
constexpr std::int64_t kMsParJour = 86400000;

// Marked noreturn so that functions such as Genre and Evenement can end in a call to it without
// returning a value.
[[noreturn]] void Echec(const std::string& message) { throw std::invalid_argument(message); }

// The whole text must be a number: for "12a" stoll uses 2 of 3 characters, and the text is
// refused. The catch also turns stoll's out_of_range into invalid_argument, the type ParseEvents
// catches to add the line number.
std::int64_t Entier(const std::string& text) {
    if (text.empty()) Echec("nombre attendu");
    std::size_t used = 0;
    std::int64_t value = 0;
    try {
        value = std::stoll(text, &used);
    } catch (const std::exception&) {
        Echec("nombre illisible: " + text);
    }
    if (used != text.size()) Echec("nombre illisible: " + text);
    return value;
}

std::int32_t Entier32(const std::string& text) { return static_cast<std::int32_t>(Entier(text)); }

// ---- kinds, entry types ----

constexpr char kLettres[] = {'I', 'C', 'R', 'T', 'D'};  // by TActiviteType ordinal

// The position of the letter in kLettres is the ordinal of the kind, so "T" gives 3. The table has
// to keep the order of TActiviteType.
TActiviteType Genre(const std::string& text) {
    for (int i = 0; i < 5; ++i)
        if (text.size() == 1 && text[0] == kLettres[i]) return static_cast<TActiviteType>(i);
    Echec("genre d'activité inconnu: " + text);
}

// The reverse of Genre. An ordinal outside 0 to 4 is written as '?', which Genre does not accept
// back.
char Lettre(TActiviteType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < 5 ? kLettres[i] : '?';
}

// Indexed by the ordinal of TentryTypeDailyWorkPeriod, both when Entree reads a name and when the
// dump writes one, so the order must follow that type.
const char* const kEntrees[] = {"begin", "end", "mbegin", "mend", "vbegin", "vend"};

TentryTypeDailyWorkPeriod Entree(const std::string& text) {
    for (int i = 0; i < 6; ++i)
        if (text == kEntrees[i]) return static_cast<TentryTypeDailyWorkPeriod>(i);
    Echec("type d'entrée inconnu: " + text);
}

// ---- fields ----

class TChamps {
public:
    // Splits each word at its first '=', so a value may itself contain one. A word without '='
    // becomes a flag with an empty value, and when a key is repeated the last one counts.
    TChamps(const std::vector<std::string>& tokens, std::size_t from) {
        for (std::size_t i = from; i < tokens.size(); ++i) {
            const std::size_t eq = tokens[i].find('=');
            if (eq == std::string::npos)
                values_[tokens[i]] = "";
            else
                values_[tokens[i].substr(0, eq)] = tokens[i].substr(eq + 1);
        }
    }
    // Only presence counts, whatever the value: "crew=0" sets the flag just as "crew" does.
    bool Has(const std::string& key) { return Use(key) != nullptr; }
    // Every read passes through here, because this is where a key is marked as used for
    // CheckAllUsed. The returned pointer stays valid, as the map is not changed after
    // construction.
    const std::string* Use(const std::string& key) {
        const auto found = values_.find(key);
        if (found == values_.end()) return nullptr;
        used_.insert(key);
        return &found->second;
    }
    // A missing key gives the default, but a key without a value is an error, since Entier refuses
    // an empty text.
    std::int32_t Int(const std::string& key, std::int32_t otherwise) {
        const std::string* v = Use(key);
        return v != nullptr ? Entier32(*v) : otherwise;
    }
    std::string Text(const std::string& key) {
        const std::string* v = Use(key);
        return v != nullptr ? *v : std::string();
    }
    // "A..B" with B "-" for kNumeroNonSpecifie.
    std::pair<std::int32_t, std::int32_t> Odometres() {
        // "odo=100..250" gives 100 and 250, and "odo=100..-" leaves the second one unspecified.
        // The field is required: when it is missing, the empty text has no ".." and fails.
        const std::string v = Text("odo");
        const std::size_t dots = v.find("..");
        if (dots == std::string::npos) Echec("odo=A..B attendu");
        const std::string fin = v.substr(dots + 2);
        return {Entier32(v.substr(0, dots)), fin == "-" ? kNumeroNonSpecifie : Entier32(fin)};
    }
    // Reports a field that the event's class never read, be it misspelt or meant for another
    // class. With several, the first in key order is named.
    void CheckAllUsed() const {
        for (const auto& [key, value] : values_)
            if (used_.count(key) == 0) Echec("champ inconnu: " + key);
    }

private:
    std::map<std::string, std::string> values_;
    std::set<std::string> used_;
};

// One parsed line.
struct TLigne {
    std::string classe;
    TDateTime debut = 0;
    TDateTime fin = 0;  // 0: no duration
    // genre and carte are read for Activite alone, and slot for Activite and VuCardIWRecord. For
    // other classes these columns must be there but may hold any word, and the dump writes "-" for
    // them.
    std::string genre, carte, slot;
    TChamps champs;
};

// An identity of its event alone.
template <class T, class... Args>
std::shared_ptr<T> Transmise(Args&&... args) {
    return std::make_shared<T>(std::forward<Args>(args)...);
}

using TContextes = std::map<std::int32_t, std::shared_ptr<IEventContext>>;

// Builds an activity from the columns, then sets only what the fields say. Lines that give the
// same ctx number share one context object through contextes.
std::unique_ptr<TEventZEM> Activite(TLigne& l, TContextes& contextes) {
    const TActiviteType genre = Genre(l.genre);
    auto a = std::make_unique<TEventActivite>(genre, l.debut, static_cast<std::uint8_t>(Entier(l.carte)),
                                              atInconnu, l.champs.Has("crew"),
                                              l.fin == 0 ? 0 : l.fin - l.debut, Entier32(l.slot), "", "");
    // Without an id field the number given by the constructor stays.
    a->ID = l.champs.Int("id", a->ID);
    if (const std::string* orig = l.champs.Use("orig")) a->TypeActiviteOrigine = Genre(*orig);
    a->SetKms(l.champs.Int("kms", 0));
    a->SetAvecKms(l.champs.Has("avec"));
    a->MarqueDebut = static_cast<std::uint8_t>(l.champs.Int("md", 0));
    a->MarqueFin = static_cast<std::uint8_t>(l.champs.Int("mf", 0));
    a->SetTypeHorsChamps(static_cast<std::uint8_t>(l.champs.Int("hc", 0)));
    // A trailing 's' means seconds, otherwise the number counts minutes: "dec=90s" is 90 seconds
    // and "dec=5" five minutes. Minutes writes the same two forms.
    if (const std::string* dec = l.champs.Use("dec")) {
        const bool secondes = !dec->empty() && dec->back() == 's';
        const std::int64_t n = Entier(secondes ? dec->substr(0, dec->size() - 1) : *dec);
        a->DecalageChevauchement = secondes ? n * kOneSecond : n * kOneMinute;
    }
    a->SetEtatBrut(static_cast<std::uint8_t>(l.champs.Int("brut", 0)));
    a->CarteEncoreInseree = l.champs.Has("encore");
    if (const std::string* ctx = l.champs.Use("ctx")) {
        // operator[] adds an empty pointer for a new number. The first line to use it creates the
        // context, and later lines attach the same one.
        auto& shared = contextes[Entier32(*ctx)];
        if (!shared) shared = TEventContext::CreateWithRecord();
        a->SetContext(shared);
    }
    return a;
}

// Picks the class by exact name and reads just the fields that class knows; the rest stay unmarked
// for CheckAllUsed. It takes the line by non-const reference because reading a field marks it.
std::unique_ptr<TEventZEM> Evenement(TLigne& l, TContextes& contextes) {
    TChamps& c = l.champs;
    if (l.classe == "Activite") return Activite(l, contextes);
    if (l.classe == "PlaceRecord")
        return std::make_unique<TEventPlaceRecord>(c.Int("odo", 0), l.debut, "", 0,
                                                   Entree(c.Text("type").empty() ? "begin" : c.Text("type")));
    if (l.classe == "VehicleUsed") {
        // Here debut and fin are odometer values and hide nothing of the line's times, which are
        // reached as l.debut and l.fin.
        const auto [debut, fin] = c.Odometres();
        return std::make_unique<TEventVehicleUsed>(debut, l.debut, l.fin, fin, 0,
                                                   Transmise<TID1BVehicule>(0, "", c.Text("vrn")));
    }
    if (l.classe == "VuCardIWRecord") {
        const auto [debut, fin] = c.Odometres();
        return std::make_unique<TeventVuCardIWRecord>(debut, l.debut, l.fin, fin, Entier32(l.slot), "", 0, 0,
                                                      Transmise<TID1BConducteur>(0, "", "", c.Text("card")), "", "",
                                                      false, false);
    }
    if (l.classe == "SpecificCondition") {
        auto sc = std::make_unique<TEventSpecificCondition>(c.Int("type", 0), l.debut);
        sc->OriginalOrder = c.Int("order", 0);
        return sc;
    }
    if (l.classe == "CardEvent")
        return std::make_unique<TEventCardEvent>(c.Int("type", 0), l.debut, l.fin, nullptr);
    if (l.classe == "VuEvent")
        return std::make_unique<TEventVuEvent>(c.Int("type", 0), l.debut, l.fin, 0, nullptr, nullptr, nullptr,
                                               nullptr, 0);
    if (l.classe == "Vitesse") {
        std::vector<std::uint8_t> speeds;
        std::stringstream in(c.Text("v"));
        // "v=50,51" gives two speeds. A missing field gives none, and an empty item between two
        // commas is refused by Entier.
        for (std::string item; std::getline(in, item, ',');)
            speeds.push_back(static_cast<std::uint8_t>(Entier(item)));
        auto v = std::make_unique<TEventVitesse>(speeds, static_cast<std::int32_t>(speeds.size()), l.debut);
        v->DebutBloc = c.Has("debut");
        v->FinBloc = c.Has("fin");
        return v;
    }
    if (l.classe == "Kilometrage") {
        auto k = std::make_unique<TEventKilometrage>(l.debut, l.fin);
        k->OdometerValue = c.Int("odo", 0);
        return k;
    }
    Echec("classe inconnue: " + l.classe);
}

std::vector<std::string> Mots(const std::string& line) {
    std::vector<std::string> words;
    // Everything from '#' on is dropped; without one, find returns npos and the whole line is
    // kept. Words end at white space, so a value cannot contain any: "vrn=AB 12" leaves "12" as an
    // unknown field.
    std::istringstream in(line.substr(0, line.find('#')));
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// ---- dump ----

std::string Minutes(TDateTime span) {
    // Rounded, because a span held as a fraction of a day is seldom an exact number of
    // milliseconds. Five minutes gives 300000 and prints "5"; 90 seconds gives 90000, no whole
    // minute, and prints "90s".
    const std::int64_t ms = static_cast<std::int64_t>(std::llround(span * kMsParJour));
    if (ms % 60000 == 0) return std::to_string(ms / 60000);
    return std::to_string(static_cast<std::int64_t>(std::llround(span * 86400))) + "s";
}

// A null pointer or an identity of another class falls through both casts and gives "-".
std::string Identite(const TID1B* id) {
    if (const auto* v = dynamic_cast<const TID1BVehicule*>(id)) return "V:" + v->VehicleRegistrationNumber();
    if (const auto* d = dynamic_cast<const TID1BConducteur*>(id)) return "C:" + d->CardNumberConducteur();
    return "-";
}

// Writes an unspecified value as "-", the form Odometres reads back.
std::string Odometre(std::int32_t v) { return v == kNumeroNonSpecifie ? "-" : std::to_string(v); }

// Collects the text of a dump. Event is called for each event and Finish once at the end, because
// contexts get their numbers while the events are written. The contexts are held as plain
// pointers, so the events must stay alive until Finish returns.
class TDump {
public:
    explicit TDump(TDateTime base) : base_(base) {}

    void Event(const TEventZEM* e) {
        if (e == nullptr) {
            out_ << "nil\n";
            return;
        }
        std::string name(e->ClassName());
        // The prefix is removed in either spelling, as TeventVuCardIWRecord is written with a
        // small e.
        if (name.rfind("TEvent", 0) == 0) name = name.substr(6);
        if (name.rfind("Tevent", 0) == 0) name = name.substr(6);
        // Class, start and end come first, as in a script line. A duration of 0 is written as "-",
        // which ParseEvents reads as no end.
        out_ << name << ' ' << FormatScriptTime(e->GetstartDateGMT(), base_) << ' '
             << (e->duration == 0 ? "-" : FormatScriptTime(e->GetendDateGMT(), base_));
        if (const auto* a = dynamic_cast<const TEventActivite*>(e))
            Activite(*a);
        else
            Autre(*e);
        out_ << '\n';
    }

    std::string Finish() {
        // These lines belong to the dump alone; ParseEvents does not accept them.
        for (std::size_t n = 0; n < contextes_.size(); ++n) {
            const auto* ctx = dynamic_cast<const TEventContext*>(contextes_[n]);
            out_ << "Contexte " << n + 1;
            // A context that is no TEventContext makes ctx null, and only its number is printed.
            for (int i = 0; ctx != nullptr && i < ctx->GetCount(); ++i) {
                if (i > 0) out_ << " |";
                const TSubContext* sub = ctx->GetItem(i);
                out_ << ' ' << Identite(sub->GetIdentity());
                if (const auto* km = dynamic_cast<const TSubContextKilometrage*>(sub))
                    for (const TKilometrage& k : km->GetKilometrages())
                        out_ << ' ' << k.Valeur << '@' << FormatScriptTime(k.Date, base_)
                             << (k.Estime ? "~" : "");
            }
            out_ << '\n';
        }
        return out_.str();
    }

private:
    void Activite(const TEventActivite& a) {
        out_ << ' ' << Lettre(a.GetTypeActivite()) << ' ' << int(a.EtatCarte) << ' ' << a.Slot;
        // The number is shown only when it differs from the minute number of the start. The fields
        // below likewise appear only when they differ from their plain state, which keeps the
        // lines short.
        if (a.ID != MinuteNumber(a.GetstartDateGMT()))
            out_ << " id=" << a.ID;
        if (a.TypeActiviteOrigine != a.GetTypeActivite()) out_ << " orig=" << Lettre(a.TypeActiviteOrigine);
        if (a.Equipage) out_ << " crew";
        if (a.GetKms() != 0) out_ << " kms=" << a.GetKms();
        if (a.GetAvecKms()) out_ << " avec";
        if (a.MarqueDebut != 0) out_ << " md=" << int(a.MarqueDebut);
        if (a.MarqueFin != 0) out_ << " mf=" << int(a.MarqueFin);
        if (a.GetTypeHorsChamps() != 0) out_ << " hc=" << int(a.GetTypeHorsChamps());
        if (a.DecalageChevauchement != 0) out_ << " dec=" << Minutes(a.DecalageChevauchement);
        if (a.GetEtatBrut() != 0) out_ << " brut=" << int(a.GetEtatBrut());
        if (a.CarteEncoreInseree) out_ << " encore";
        // The number follows the order of first appearance in the dump, not the script: a script
        // whose only context is ctx=7 is dumped with ctx=1.
        if (const IEventContext* ctx = a.GetContext().get()) out_ << " ctx=" << NumeroContexte(ctx);
    }

    void Autre(const TEventZEM& e) {
        // Cast ahead of the others because the slot column, written first, is filled for this
        // class only.
        const auto* iw = dynamic_cast<const TeventVuCardIWRecord*>(&e);
        out_ << " - - " << (iw != nullptr ? std::to_string(iw->cardSlotNumber) : "-");
        if (const auto* pr = dynamic_cast<const TEventPlaceRecord*>(&e)) {
            out_ << " odo=" << pr->OdometerValue << " type=" << kEntrees[pr->entryType % 6];
        } else if (const auto* u = dynamic_cast<const TEventVehicleUsed*>(&e)) {
            out_ << " odo=" << u->odometerBegin << ".." << Odometre(u->odometerEnd) << " vrn="
                 << (u->GetID1Bvehicule() ? u->GetID1Bvehicule()->VehicleRegistrationNumber() : "");
        } else if (iw != nullptr) {
            out_ << " odo=" << iw->vehicleOdometerValueAtInsertion << ".."
                 << Odometre(iw->vehicleOdometerValueAtWithdrawal) << " card="
                 << (iw->GetID1BConducteur() ? iw->GetID1BConducteur()->CardNumberConducteur() : "");
        } else if (const auto* sc = dynamic_cast<const TEventSpecificCondition*>(&e)) {
            out_ << " type=" << sc->specificConditionType;
            if (sc->OriginalOrder != 0) out_ << " order=" << sc->OriginalOrder;
        } else if (const auto* f = dynamic_cast<const TEventEventFaultAncetre*>(&e)) {
            out_ << " type=" << f->EventFaultType;
        } else if (const auto* v = dynamic_cast<const TEventVitesse*>(&e)) {
            out_ << " v=";
            for (std::size_t i = 0; i < v->Vitesses.size(); ++i)
                out_ << (i ? "," : "") << int(v->Vitesses[i]);
            if (v->DebutBloc) out_ << " debut";
            if (v->FinBloc) out_ << " fin";
        } else if (const auto* k = dynamic_cast<const TEventKilometrage*>(&e)) {
            out_ << " odo=" << k->OdometerValue;
        }
    }

    // Numbers start at 1. Contexts are compared by address, so two with equal contents still get
    // separate numbers, while events that share one show the same.
    std::size_t NumeroContexte(const IEventContext* ctx) {
        for (std::size_t n = 0; n < contextes_.size(); ++n)
            if (contextes_[n] == ctx) return n + 1;
        contextes_.push_back(ctx);
        return contextes_.size();
    }

    TDateTime base_;
    std::ostringstream out_;
    std::vector<const IEventContext*> contextes_;
};

}  // namespace

// The day that script times count from until a base line sets another. ParseEvents does not hand
// its base back, so a dump needs the matching base passed in to show the same times.
TDateTime DefaultScriptBase() { return EncodeDate(2026, 3, 2); }

TDateTime ScriptTime(const std::string& text, TDateTime base) {
    std::string rest = text;
    std::int64_t jours = 0;
    // An optional day offset precedes the slash and may be negative: "1/08:30" is 08:30 on the day
    // after the base, "-1/23:00" an hour before it.
    if (const std::size_t slash = rest.find('/'); slash != std::string::npos) {
        jours = Entier(rest.substr(0, slash));
        rest = rest.substr(slash + 1);
    }
    int h = 0, mi = 0, s = 0, ms = 0;
    char c1 = 0, c2 = ':', dot = '.';
    std::istringstream in(rest);
    in >> h >> c1 >> mi;
    // The length check asks for at least five characters, so "8:30" is refused and has to be
    // written "08:30".
    if (!in || c1 != ':' || rest.size() < 5) Echec("heure illisible: " + text);
    if (in.peek() == ':') in >> c2 >> s;
    // The digits after the dot are a count of milliseconds, not a decimal fraction: ".250" is 250
    // and ".5" is 5.
    if (in.peek() == '.') in >> dot >> ms;
    if (!in.eof() && in.peek() != std::char_traits<char>::eof()) Echec("heure illisible: " + text);
    // 24:00 is out of range; midnight at the end of the base day is written "1/00:00".
    if (h > 23 || mi > 59 || s > 59 || ms > 999 || h < 0 || mi < 0 || s < 0 || ms < 0)
        Echec("heure hors limites: " + text);
    return base + static_cast<double>(jours) + EncodeTime(h, mi, s, ms);
}

std::string FormatScriptTime(TDateTime time, TDateTime base) {
    // Rounding to whole milliseconds first keeps the inexact day fraction from turning 08:30 into
    // 08:29:59.999.
    const std::int64_t total = static_cast<std::int64_t>(std::llround((time - base) * kMsParJour));
    std::int64_t jours = total / kMsParJour;
    std::int64_t ms = total % kMsParJour;
    // Division truncates toward zero, so a time before the base needs a correction. Half an hour
    // before gives day 0 and -1800000 ms, which becomes day -1 and 84600000 ms: "-1/23:30".
    if (ms < 0) {
        ms += kMsParJour;
        --jours;
    }
    char buffer[48];
    const int h = static_cast<int>(ms / 3600000), mi = static_cast<int>(ms / 60000 % 60);
    const int s = static_cast<int>(ms / 1000 % 60), milli = static_cast<int>(ms % 1000);
    // The shortest form that loses nothing is chosen, so seconds and milliseconds appear only when
    // needed.
    if (milli != 0)
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d.%03d", h, mi, s, milli);
    else if (s != 0)
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", h, mi, s);
    else
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", h, mi);
    return jours == 0 ? std::string(buffer) : std::to_string(jours) + "/" + buffer;
}

// The base and the contexts live for one call, so ctx numbers do not connect two scripts. Events
// are added line by line: when a line fails, those before it are already in the list.
void ParseEvents(const std::string& script, TEventList& list) {
    std::istringstream in(script);
    TDateTime base = DefaultScriptBase();
    TContextes contextes;
    int numero = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before empty and comment lines are skipped, so that the number in an error is
        // the line's place in the script.
        ++numero;
        const std::vector<std::string> mots = Mots(line);
        if (mots.empty()) continue;
        try {
            if (mots[0] == "base") {
                int y = 0, m = 0, d = 0;
                if (mots.size() != 2 || std::sscanf(mots[1].c_str(), "%d-%d-%d", &y, &m, &d) != 3 ||
                    !IsValidDate(y, m, d))
                    Echec("base AAAA-MM-JJ attendu");
                // Applies to the lines that follow; times already read keep the earlier base.
                base = EncodeDate(y, m, d);
                continue;
            }
            if (mots.size() < 6) Echec("classe, début, fin, genre, carte et slot attendus");
            // The six columns are fixed, and the fields start at word 6. An end of "-" becomes 0,
            // which stands for no duration.
            TLigne l{mots[0],
                     ScriptTime(mots[1], base),
                     mots[2] == "-" ? 0 : ScriptTime(mots[2], base),
                     mots[3],
                     mots[4],
                     mots[5],
                     TChamps(mots, 6)};
            std::unique_ptr<TEventZEM> event = Evenement(l, contextes);
            // Checked before the event is added, so a line with an unknown field adds nothing to
            // the list.
            l.champs.CheckAllUsed();
            list.Add(std::move(event));
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument("ligne " + std::to_string(numero) + ": " + e.what());
        }
    }
}

// Writes the events in list order; Finish comes last because it lists the contexts that the events
// have numbered.
std::string DumpEvents(const TEventList& list, TDateTime base) {
    TDump dump(base);
    for (int i = 0; i < list.GetCount(); ++i) dump.Event(list.GetItem(i));
    return dump.Finish();
}

}  // namespace karvelon::testing
