/*
 * Fills one card reading with activities and lets an infringement source see them through a
 * manager, an event base and a query. There are two ways in: Add or Sequence followed by Ready, or
 * FromCard, which encodes the activities as a card file in memory and decodes it again. Both end
 * in Attach, after which Merged can be read and the source run. The links between the parts are
 * raw pointers to members, so the holder must outlive whatever uses them.
 */
#include "engine/testing/SourceHolder.h"

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "tacho/model/zemExceptions.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"

namespace karvelon::testing {

SourceHolder::SourceHolder() {
    GetDateSettings().EnableLocalTime = false;
    // The query gets its base only in Attach, so the source has nothing to read from before Ready
    // or FromCard.
    source.SetzemEventQuery(&query);
}

TEventActivite* SourceHolder::Add(TActiviteType type, TDateTime start, TDateTime duree, bool crew) {
    // The event list takes ownership; the returned pointer is only borrowed.
    return lecture.Getevents().Add(std::make_unique<TEventActivite>(
        type, start, std::uint8_t{1}, atInconnu, crew, duree, -1, "", ""));
}

TDateTime SourceHolder::Sequence(TDateTime start,
                                 const std::vector<std::pair<TActiviteType, TDateTime>>& acts) {
    for (const auto& [type, duree] : acts) {
        Add(type, start, duree);
        start += duree;
    }
    return start;
}

void SourceHolder::Ready() {
    lecture.SetsourceSpecificInfos(std::make_unique<TsourceSpecificInfoCarte1B>());
    lecture.Getevents().Sort();
    lecture.Getevents().LinkActivites(-1);
    Attach();
}

// Each call adds the reading to the manager again, so a holder goes through Ready or FromCard
// once.
void SourceHolder::Attach() {
    manager.AddLecture(&lecture, true);
    manager.Rebuild(false);
    base.SetlectureManager(&manager);
    query.SetzemEventBase(&base);
}

bool SourceHolder::FromCard(CardFileContent card, const std::vector<TDonneesActivite>& activities) {
    const TDateTime end = WriteActivityDays(card, activities);
    const ByteVector bytes = MakeCardFile(card).Build();
    std::istringstream stream(std::string(bytes.begin(), bytes.end()));
    TzemSource1bFile fichier;
    // The file source only borrows the stream, which therefore has to live until FillLecture
    // returns.
    fichier.TypeSourceBinaire = tsbStream;
    fichier.BinaryStream = &stream;
    fichier.binaryFileName = "C_CARTE.C1B";
    TzemAnalyse analyse;
    TDateTime date = 0;
    if (!analyse.FillLecture(fichier, lecture, date, end, true)) return false;
    Attach();
    return true;
}

TEventActivite& SourceHolder::Merged(int index) {
    return static_cast<TEventActivite&>(*manager.GetEventList(0).GetItem(index));
}

void SourceHolder::StoreCuts() {
    source.OnInfractionDecoupage = [this](TzemInfractionSource&, TEventActivite& a,
                                          const std::string& code) {
        cuts.emplace_back(&a, code);
        // An empty code counts as "X". "J2" marks a daily rest with the crew flag, "H" a weekly
        // rest without it.
        const char kind = code.empty() ? 'X' : code[0];
        a.SetReposType(kind == 'J'   ? kReposTypeJournalier
                       : kind == 'H' ? kReposTypeHebdomadaire
                                     : kReposTypeAucun);
        a.SetReposEquipage(code.size() > 1 && code[1] == '2');
    };
}

namespace {

// Activity code of a card activity change.
int CodeCarte(TActivite activite) {
    switch (activite) {
        case aRepos: return 0;
        case aDispo: return 1;
        case aTravail: return 2;
        case aConduite: return 3;
        default: throw EConvertError("Activité sans code de carte");
    }
}

int Minute(TDateTime instant, TDateTime jour) {
    // Rounding absorbs the binary error of day fractions: 07:30 is 0.3125 day, hence 450. Results
    // of 1440 or more mean a later day.
    return static_cast<int>(DelphiRound((instant - jour) * 1440));
}

}  // namespace

CardFileContent EmptyDriverCard() {
    CardFileContent card = TypicalCardContent(CardKind::Driver);
    card.events.clear();
    card.faults.clear();
    card.vehicles.clear();
    card.places.clear();
    card.specificConditions.clear();
    card.activity.days.clear();
    return card;
}

TDateTime WriteActivityDays(CardFileContent& card, const std::vector<TDonneesActivite>& activities) {
    std::vector<CardDailyRecord>& days = card.activity.days;
    days.clear();
    if (activities.empty()) return 0;
    const auto nouveauJour = [&days](TDateTime jour, std::uint16_t enCours) {
        CardDailyRecord& d = days.emplace_back();
        d.date = jour;
        d.presenceCounter = static_cast<std::uint16_t>(days.size());
        d.changes.push_back(enCours);  // the activity under way at midnight
    };
    // The added second keeps a start a hair below midnight from falling on the day before.
    TDateTime jour = std::floor(activities.front().DHDebut + kOneSecond);
    nouveauJour(jour, ActivityChange(0, false, false, 0, 0));
    for (const TDonneesActivite& a : activities) {
        while (Minute(a.DHDebut, jour) >= 1440) {
            jour += 1;
            // The mask clears the eleven minute bits and keeps the activity: driving since minute
            // 600 (0x1A58) becomes 0x1800, driving since midnight. The loop also writes the days a
            // long activity covers entirely.
            nouveauJour(jour, static_cast<std::uint16_t>(days.back().changes.back() & 0xF800));
        }
        // A change at the minute of the one before replaces it.
        std::vector<std::uint16_t>& changes = days.back().changes;
        const int minute = Minute(a.DHDebut, jour);
        if ((changes.back() & 0x7FF) == minute) changes.pop_back();
        changes.push_back(
            ActivityChange(0, !a.Equipier.empty(), false, CodeCarte(a.Activite), minute));
    }
    return activities.back().DHFin;
}

}  // namespace karvelon::testing
