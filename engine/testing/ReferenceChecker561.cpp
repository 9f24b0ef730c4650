/*
 * Recomputes driving and rest findings from a list of activities by two separate walks, so that a
 * module's results can be compared with them. Both walks take the records in the order given,
 * which must be chronological, and carry running state from one to the next. The driving walk
 * needs closing calls after the last record, while the rest walk judges a day when its closing
 * rest arrives and settles compensations at the end. Findings are kept by their start date and get
 * their class and gravity from the band table at the bottom.
 */
#include "engine/testing/ReferenceChecker561.h"

#include <algorithm>
#include <map>

#include "engine/frame/uZemRoutinesCalcul.h"

namespace karvelon::testing {

namespace {

// Times are fractions of a day in floating point, so sums such as 4 h 30 may be off by a hair.
// Comparisons with a limit allow one millisecond for this.
constexpr TDateTime kMs = kOneMilliSecond;

// A value equal to the limit is within it: 4 h 30 of driving against 4 h 30 is not over.
bool Over(TDateTime value, TDateTime limit) { return value > limit + kMs; }

bool EndsDay(const TDonneesActivite& a) {
    return a.Activite == aRepos && !a.Decoupage.empty() &&
           (a.Decoupage[0] == 'J' || a.Decoupage[0] == 'H');
}

// State of the driving walk. Three totals run side by side and close at different moments: the
// stretch at a sufficient break or the day's end, the day at a closing rest, the weeks after the
// last record.
struct Walk {
    Walk(const ReferenceLimits& l, TDateTime start, TDateTime end)
        : L(l), periodStart(start), periodEnd(end) {}

    const ReferenceLimits& L;
    TDateTime periodStart;
    TDateTime periodEnd;
    std::vector<ReferenceFinding> out;

    // Continuous driving.
    TDateTime stretchStart = 0, stretchEnd = 0, stretchTotal = 0;
    bool firstPartTaken = false;  // a break of the first-part length since the stretch began
    // Adds up over consecutive rest and availability records, so 20 min of rest followed by 25 min
    // of availability is one 45 min break.
    TDateTime breakLength = 0;    // the break in progress
    // Day.
    TDateTime dayFirst = -1, dayLast = -1, dayDriving = 0;
    std::map<TDateTime, int> extendedDays;  // per Monday
    std::map<TDateTime, TDateTime> weekDriving;

    bool InPeriod(TDateTime d) const { return d >= periodStart - kMs && d <= periodEnd + kMs; }

    void Add(int code, TDateTime debut, TDateTime fin, TDateTime duree, TDateTime norme) {
        // The start alone decides: a finding that begins in the period is kept whole even if it
        // ends later, and one that begins before it is dropped.
        if (!InPeriod(debut)) return;
        ReferenceFinding f{code, debut, fin, duree, norme, ReferenceCodeEU(code, duree, norme), ""};
        f.Gravite = ReferenceGravite(f.CodeEU);
        out.push_back(f);
    }

    // Reports the stretch once, with its full total, rather than at the moment the limit is
    // passed. A second call in a row finds a total of zero and does nothing, which lets the end of
    // a day call it after EndBreak.
    void CloseStretch() {
        if (Over(stretchTotal, L.ConduiteContinue))
            Add(1, stretchStart, stretchEnd, stretchTotal, L.ConduiteContinue);
        stretchTotal = 0;
        firstPartTaken = false;
    }

    // A break ends: a full break, or a second part after a first part, closes the stretch.
    void EndBreak() {
        const TDateTime b = breakLength;
        breakLength = 0;
        // A break before any driving, or one under 15 min, changes nothing. With the default
        // limits 15 min then 30 min closes the stretch, but 30 min then 15 min does not, because
        // the second part must reach 30 min.
        if (stretchTotal == 0 || b < L.PausePremiere - kMs) return;
        if (b >= L.Pause - kMs || (firstPartTaken && b >= L.PauseSeconde - kMs))
            CloseStretch();
        else
            firstPartTaken = true;
    }

    void AddWeekDriving(TDateTime debut, TDateTime fin) {
        const TDateTime a = LundiDeLaSemaine(debut);
        const TDateTime b = LundiDeLaSemaine(fin);
        // A record that crosses Monday 00:00 is shared between both weeks: driving from Sunday
        // 22:00 to Monday 02:00 adds 2 h to each.
        if (a != b) {
            weekDriving[a] += b - debut;
            debut = b;
        }
        weekDriving[b] += fin - debut;
    }

    void EndDay() {
        if (dayFirst >= 0 && Over(dayDriving, L.ConduiteJour)) {
            // The day belongs to the week of its last activity. With the default limits, two days
            // of 9 h 30 in a week give nothing and the third gives code 3 against 9 h. A third day
            // of 10 h 30 also gives code 3, and not code 2 as well.
            const int n = ++extendedDays[LundiDeLaSemaine(dayLast)];
            if (n > L.JoursEtendusParSemaine)
                Add(3, dayFirst, dayLast, dayDriving, L.ConduiteJour);
            else if (Over(dayDriving, L.ConduiteJourEtendue))
                Add(2, dayFirst, dayLast, dayDriving, L.ConduiteJourEtendue);
        }
        dayFirst = dayLast = -1;
        dayDriving = 0;
    }

    void Step(const TDonneesActivite& a) {
        const TDateTime d = a.DHFin - a.DHDebut;
        // Availability counts as a break here, whereas the rest walk treats it as activity.
        if (a.Activite == aRepos || a.Activite == aDispo) {
            breakLength += d;
            if (EndsDay(a)) {
                // A closing rest ends the stretch whatever its length. EndBreak comes first
                // because it also clears breakLength, which would otherwise run on into the next
                // day's first break.
                EndBreak();
                CloseStretch();
                EndDay();
            }
            return;
        }
        EndBreak();
        if (dayFirst < 0) dayFirst = a.DHDebut;
        dayLast = a.DHFin;
        // Other work ends a break and lengthens the day, but adds nothing to the driving totals
        // and does not close the stretch.
        if (a.Activite != aConduite) return;
        if (stretchTotal == 0) stretchStart = a.DHDebut;
        stretchEnd = a.DHFin;
        stretchTotal += d;
        dayDriving += d;
        AddWeekDriving(a.DHDebut, a.DHFin);
    }

    void Weeks() {
        for (const auto& [monday, driving] : weekDriving)
            if (Over(driving, L.ConduiteSemaine))
                Add(33, monday, monday + 7 - kMs, driving, L.ConduiteSemaine);
        for (auto it = weekDriving.begin(); it != weekDriving.end(); ++it) {
            auto next = std::next(it);
            // Only weeks with an entry are in the map, so the next entry may be a later week. It
            // joins the fortnight only if its Monday is exactly 7 days on; otherwise the week is
            // judged alone. Each week starts a fortnight, so weeks of 50 h, 45 h and 46 h give two
            // findings, 95 h and 91 h.
            const bool pair = next != weekDriving.end() && next->first == it->first + 7;
            const TDateTime total = it->second + (pair ? next->second : 0);
            const TDateTime end = (pair ? next->first : it->first) + 7 - kMs;
            // A fortnight ending on the period's last day lies within it.
            if (DateOf(end) <= DateOf(periodEnd) && Over(total, L.ConduiteQuatorzaine))
                Add(4, it->first, end, total, L.ConduiteQuatorzaine);
        }
    }
};

// One row of the classification: three edges, and the number that the letter takes in the first
// band. The next two bands take the following numbers.
struct Band {
    int code;
    bool above;  // norm above 9 h 30 (daily driving) or above 36 h (weekly rest)
    const char* letter;
    int first;
    double t1, t2, t3;  // band edges, hours
    bool excess;        // excess (rising edges) or shortfall (falling edges)
};

struct Part {
    TDateTime debut, fin;
    TDateTime Length() const { return fin - debut; }
};

// State of the rest walk. Times of -1 mean "not known yet": no day open, no weekly rest seen, no
// previous duration to compare with.
struct RestWalk {
    RestWalk(const ReferenceLimits& l, TDateTime start, TDateTime end)
        : L(l), periodStart(start), periodEnd(end) {}

    const ReferenceLimits& L;
    TDateTime periodStart;
    TDateTime periodEnd;
    std::vector<ReferenceFinding> out;

    TDateTime dayStart = -1;
    std::vector<Part> rests;  // the day's rests, closing one included
    int reduced = 0;          // since the last weekly rest
    TDateTime firstDay = -1;  // start of the first day after the last rest of 24 h or more
    TDateTime lastWeeklyEnd = -1;
    TDateTime dataEnd = 0;
    TDateTime previousWeekly = -1;  // duration of the previous weekly rest
    struct Debt {
        Part rest;
        TDateTime amount;
    };
    std::vector<Debt> debts;                    // reduced weekly rests to compensate
    std::vector<Part> dailyRests, weeklyRests;  // rests that may carry a compensation

    bool InPeriod(TDateTime d) const { return d >= periodStart - kMs && d <= periodEnd + kMs; }

    void Add(int code, TDateTime debut, TDateTime fin, TDateTime duree, TDateTime norme,
             bool crew = false, bool split = false) {
        if (!InPeriod(debut)) return;
        ReferenceFinding f{
            code, debut, fin, duree, norme, ReferenceCodeEU(code, duree, norme, crew, split), ""};
        f.Gravite = ReferenceGravite(f.CodeEU);
        out.push_back(f);
    }

    // The day's rest parts inside its 24-hour (30-hour for a crew) period.
    std::vector<Part> Inside(TDateTime windowEnd) const {
        std::vector<Part> parts;
        for (Part p : rests) {
            // A rest that runs past the window counts up to its end. One that starts after the
            // window gets a negative length and is left out by the next test.
            if (p.fin > windowEnd) p.fin = windowEnd;
            if (p.Length() > 0) parts.push_back(p);
        }
        return parts;
    }

    // Judges the longest rest inside the window, not the whole closing rest. For a day from 06:00
    // closed by a rest from 22:00 to 09:00, the 11 h are cut at 06:00 to 8 h, which gives code 6
    // against 9 h, class "D4".
    void DailyRest(const Part& closing, bool crew) {
        const TDateTime windowEnd = dayStart + (crew ? 1.25 : 1.0);
        const std::vector<Part> parts = Inside(windowEnd);
        Part longest{0, 0};
        for (const Part& p : parts)
            if (p.Length() > longest.Length()) longest = p;
        const TDateTime l = longest.Length();
        // The finding ends with the window, or with the closing rest if that is sooner, but not
        // before the closing rest begins, as on a day longer than its window.
        const TDateTime end = std::max(closing.debut, std::min(windowEnd, closing.fin));
        bool firstPart = false;  // a part of the first-part length before the longest
        for (const Part& p : parts)
            if (p.debut < longest.debut && p.Length() >= L.ReposPremierePartie - kMs)
                firstPart = true;
        // Crew days leave here, before the reduced rests are counted, so a 9 h crew rest does not
        // use up one of the allowed three.
        if (crew) {
            if (l < L.ReposEquipage - kMs) Add(6, dayStart, end, l, L.ReposEquipage, true);
            return;
        }
        if (l >= L.ReposJour - kMs) return;
        if (firstPart && l >= L.ReposSecondePartie - kMs) return;  // split rest
        if (l < L.ReposReduit - kMs) {
            Add(6, dayStart, end, l, L.ReposReduit, false, firstPart);
            return;
        }
        // Reached by rests from 9 h to under 11 h that are not a valid split. The fourth since the
        // last weekly rest is the first to give code 7; rests under 9 h have returned above and
        // are not counted.
        if (++reduced > L.ReposReduitsEntreHebdo) Add(7, dayStart, end, l, L.ReposJour);
    }

    // Sorts a weekly rest by length and by the one before it. Under 24 h is a finding; under 45 h
    // right after another under 45 h is a finding against 45 h; any other under 45 h becomes a
    // debt, so 30 h leaves 15 h to compensate.
    void WeeklyRest(const Part& rest) {
        const TDateTime d = rest.Length();
        weeklyRests.push_back(rest);
        if (d < L.ReposHebdoReduit - kMs)
            Add(41, rest.debut, rest.debut + d, d, L.ReposHebdoReduit);
        else if (previousWeekly >= 0 && previousWeekly < L.ReposHebdo - kMs &&
                 d < L.ReposHebdo - kMs)
            Add(41, rest.debut, rest.debut + d, d, L.ReposHebdo);
        else if (d < L.ReposHebdo - kMs)
            debts.push_back({rest, L.ReposHebdo - d});
        previousWeekly = d;
    }

    // A reduced weekly rest is compensated en bloc, before the end of the third week after its
    // week, by a rest of at least 9 h (a weekly rest beyond its 45 h) carrying the shortfall.
    void Compensations() {
        for (const Debt& debt : debts) {
            // The rest's own week and three more make 28 days from its Monday, so the deadline is
            // 23:59 on the Sunday of the third following week.
            const TDateTime deadline = LundiDeLaSemaine(debt.rest.debut) + 28 - kOneMinute;
            // The base must be covered before the surplus counts, and time after the deadline is
            // cut off. A debt of 15 h needs a daily rest of 9 + 15 = 24 h or a weekly rest of 45 +
            // 15 = 60 h.
            auto carries = [&](const Part& r, TDateTime base) {
                return r.debut >= debt.rest.fin - kMs && r.debut < deadline - kMs &&
                       std::min(r.fin, deadline) - r.debut - base >= debt.amount - kMs;
            };
            bool paid = false;
            for (const Part& r : dailyRests) paid = paid || carries(r, L.ReposReduit);
            for (const Part& r : weeklyRests) paid = paid || carries(r, L.ReposHebdo);
            if (!paid) Add(11, debt.rest.debut, debt.rest.fin, debt.amount, 0);
        }
    }

    void StartsInTime(const Part& rest) {
        // Weekly rests that did not start within six 24-hour periods of the previous one.
        while (lastWeeklyEnd >= 0) {
            const TDateTime deadline = lastWeeklyEnd + L.PeriodesAvantReposHebdo;
            // Not due before the end of the period, or of the data, is no finding.
            if (rest.debut <= deadline + kMs || deadline > periodEnd + kMs ||
                deadline > dataEnd + kMs)
                break;
            // Each missed deadline becomes the start of the next six days. If the next weekly rest
            // begins 14 days after the last one ended, findings fall on days 6 and 12, and the
            // deadline on day 18 ends the loop.
            Add(10, deadline, deadline, 0, L.ReposHebdoReduit);
            lastWeeklyEnd = deadline;
        }
    }

    void EndDay(const TDonneesActivite& a, const Part& closing) {
        const bool weekly = a.Decoupage[0] == 'H';
        const bool crew = a.Decoupage.size() > 1 && a.Decoupage[1] == '2';
        if (firstDay < 0) firstDay = dayStart;
        // The length decides here and not the cut code: a rest of 24 h coded "J" also ends the run
        // of days, and one under 24 h coded "H" does not.
        if (closing.Length() >= 1 - kMs) {
            // Six 24-hour periods from the end of the previous weekly rest, whatever the days.
            const TDateTime elapsed = closing.debut - firstDay;
            if (elapsed > L.PeriodesAvantReposHebdo + kMs)
                Add(8, firstDay, closing.debut, elapsed, L.PeriodesAvantReposHebdo);
            firstDay = -1;
        }
        // Days that start more than a day after the period's end are skipped, so they do not add
        // to the count of reduced rests either.
        if (dayStart <= periodEnd + 1 + kMs) DailyRest(closing, crew);
        if (!weekly && closing.Length() >= L.ReposReduit - kMs) dailyRests.push_back(closing);
        if (weekly) {
            const TDateTime windowEnd = std::min(dayStart + (crew ? 1.25 : 1.0), closing.fin);
            // Must run before the count is reset and before StartsInTime, which may move
            // lastWeeklyEnd, the start of this finding. Duree and Norme hold counts here and not
            // times, for example 4 and 3.
            if (reduced > L.ReposReduitsEntreHebdo) {
                ReferenceFinding f{19,
                                   lastWeeklyEnd,
                                   windowEnd,
                                   static_cast<double>(reduced),
                                   static_cast<double>(L.ReposReduitsEntreHebdo),
                                   "",
                                   ""};
                if (InPeriod(f.Debut)) out.push_back(f);
            }
            reduced = 0;
            // Measures from the end of the previous weekly rest, so lastWeeklyEnd takes the new
            // end after this call.
            StartsInTime(closing);
            WeeklyRest(closing);
            lastWeeklyEnd = closing.fin;
        }
        rests.clear();
        dayStart = closing.fin;
    }

    void Step(const TDonneesActivite& a) {
        if (a.Activite != aRepos) {
            if (dayStart < 0) dayStart = a.DHDebut;
            return;
        }
        Part part{a.DHDebut, a.DHFin};
        if (!rests.empty() && rests.back().fin == a.DHDebut)
            rests.back().fin = a.DHFin;  // one rest over several records
        else
            rests.push_back(part);
        if (dayStart < 0) {
            // Before the first activity: the rest that opens the walk.
            if (!a.Decoupage.empty() && a.Decoupage[0] == 'H') lastWeeklyEnd = a.DHFin;
            rests.clear();
            return;
        }
        if (EndsDay(a)) EndDay(a, rests.back());
    }
};

}  // namespace

std::vector<ReferenceFinding> ReferenceChecker561::Conduite(
    const std::vector<TDonneesActivite>& Activities, TDateTime PeriodStart,
    TDateTime PeriodEnd) const {
    Walk w(Limits, DateOf(PeriodStart), DateOf(PeriodEnd) + EncodeTime(23, 59, 59));
    for (const TDonneesActivite& a : Activities) w.Step(a);
    // Data may stop in the middle of a stretch or a day, and these calls report what is still
    // open. Weeks comes last since it needs the complete weekly totals.
    w.EndBreak();
    w.CloseStretch();
    w.EndDay();
    w.Weeks();
    return w.out;
}

namespace {

// Rest records that follow one another form one rest; its cut is the strongest of theirs.
std::vector<TDonneesActivite> MergeRests(const std::vector<TDonneesActivite>& activities) {
    // On equal rank the later record wins: "J1" then "J2" gives "J2", while "H1" then "J1" stays
    // "H1". Without the merge, a rest recorded as "J1" then "H1" would close two days.
    auto rank = [](const std::string& cut) {
        return cut.empty() ? 0 : (cut[0] == 'H' ? 2 : (cut[0] == 'J' ? 1 : 0));
    };
    std::vector<TDonneesActivite> out;
    for (const TDonneesActivite& a : activities) {
        if (!out.empty() && a.Activite == aRepos && out.back().Activite == aRepos &&
            out.back().DHFin == a.DHDebut) {
            out.back().DHFin = a.DHFin;
            if (rank(a.Decoupage) >= rank(out.back().Decoupage)) out.back().Decoupage = a.Decoupage;
            continue;
        }
        out.push_back(a);
    }
    return out;
}

}  // namespace

std::vector<ReferenceFinding> ReferenceChecker561::Repos(
    const std::vector<TDonneesActivite>& Activities, TDateTime PeriodStart,
    TDateTime PeriodEnd) const {
    RestWalk w(Limits, DateOf(PeriodStart), DateOf(PeriodEnd) + EncodeTime(23, 59, 59));
    // Set before the walk because StartsInTime reads it to leave out deadlines that the data does
    // not reach.
    if (!Activities.empty()) w.dataEnd = Activities.back().DHFin;
    for (const TDonneesActivite& a : MergeRests(Activities)) w.Step(a);
    // Waits for the end of the walk, as a rest much later than the debt may still carry it.
    w.Compensations();
    return w.out;
}

// Picks the row by code, and by norm where a code has two rows, then numbers the band reached.
// Code 1 with 5 h 30 passes 4.5 and 5 but not 6, which gives "C2". Codes without a row, such as 8,
// 10, 11 and 19, give an empty string.
std::string ReferenceCodeEU(int Code, TDateTime Duree, TDateTime Norme, bool Crew, bool Split) {
    if (Code == 3) return "ATN1";
    const double h = 1.0 / 24;
    static const Band kBands[] = {
        {1, false, "C", 1, 4.5, 5, 6, true},       {2, false, "B", 1, 9, 10, 11, true},
        {2, true, "B", 4, 10, 11, 12, true},       {33, false, "B", 7, 56, 60, 70, true},
        {4, false, "B", 10, 90, 100, 112.5, true}, {6, false, "D", 4, 9, 8, 7, false},
        {7, false, "D", 1, 11, 10, 8.5, false},    {41, false, "D", 13, 24, 22, 20, false},
        {41, true, "D", 16, 45, 42, 36, false},
    };
    for (const Band& b : kBands) {
        if (b.code != Code) continue;
        // 9 h 30 lies between the two daily norms of 9 h and 10 h, and 36 h between the weekly
        // ones of 24 h and 45 h, so rounding in the norm cannot pick the wrong row.
        if (Code == 2 && b.above != (Norme > 9.5 * h)) continue;
        if (Code == 41 && b.above != (Norme > 36 * h)) continue;
        int band = 0;
        if (b.excess) {
            // The tests run from the mildest edge to the most severe, and the last one that holds
            // sets the band.
            if (Duree > b.t1 * h + kMs) band = 1;
            if (Duree > b.t2 * h + kMs) band = 2;
            if (Duree > b.t3 * h + kMs) band = 3;
        } else {
            if (Duree < b.t1 * h - kMs) band = 1;
            if (Duree < b.t2 * h - kMs) band = 2;
            if (Duree < b.t3 * h - kMs) band = 3;
        }
        if (band == 0) return "";
        // A short daily rest has three sets of numbers. 7 h 30 is in band 2: "D5" normally, "D8"
        // after a split attempt, "D11" for a crew.
        const int shift = Code == 6 ? (Crew ? 6 : (Split ? 3 : 0)) : 0;
        return b.letter + std::to_string(b.first + band - 1 + shift);
    }
    return "";
}

std::string ReferenceGravite(const std::string& CodeEU) {
    if (CodeEU.size() < 2 || (CodeEU[0] != 'B' && CodeEU[0] != 'C' && CodeEU[0] != 'D')) return "";
    const int n = std::stoi(CodeEU.substr(1));
    static const char* const kGravites[] = {"ITG", "IM", "IG"};
    // Works because each row of bands starts at a number that leaves 1 when divided by 3, and the
    // shifts are multiples of 3. "B4" gives IM, "B5" IG and "B6" ITG; a new row must keep to this.
    return kGravites[n % 3];
}

}  // namespace karvelon::testing
