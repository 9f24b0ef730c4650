#pragma once
// Reading manager: the readings of one holder merged into one event list per card slot.
//
// Each reading enters as a sub-reading: the reading (not owned), the part of its own time span
// that it contributes and a time shift. Adding a reading trims the part already merged and
// refuses or splits on conflicts; Rebuild refills the merged lists from the sub-readings (the
// first sub-reading wins a collision). The merged lists own clones of the readings' events.
//
// The merged lists are replaced by Rebuild and dropped by Clear; whoever keeps pointers to their
// events (the activity selection) attaches an observer and is told before that happens.
#include <cstdint>
#include <memory>
#include <vector>

#include "tacho/model/zemActivites.h"
#include "tacho/model/zemDates.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemLecture.h"

namespace karvelon {

class TzemLectureManager;

// A reading's share of a merged list.
class TzemSubLecture {
public:
    TzemSubLecture(TzemLecture* lecture, TDateTime decalage, TDateTime dateDebut, TDateTime dateFin)
        : Lecture(lecture), Decalage(decalage), DateDebut(dateDebut), DateFin(dateFin) {}

    std::unique_ptr<TzemSubLecture> Clone() const;
    // Copies the reading's events restricted to [DateDebut, DateFin] and moved by Decalage into
    // the list: the activities of the slot (all for -1), the card insertion records of the slot,
    // the speed records only into slot 0, every other event. With checkCollision an activity
    // that meets a merged activity which is not a rest is dropped, and a merged rest it meets is
    // cut (when it starts before) or removed.
    void CopyEventsTo(TEventList& list, std::int32_t slot, bool checkCollision) const;

    TzemLecture* Lecture;      // not owned
    TDateTime Decalage;        // added to every event copied
    TDateTime DateDebut;       // UTC, in the reading's own (unshifted) time
    TDateTime DateFin;
};

// Told before the merged lists of a manager are emptied or freed (Rebuild, Clear, destruction),
// so that it can drop the pointers it keeps to their events.
class IZemLectureManagerObserver {
public:
    virtual void MergedListsChanging(TzemLectureManager& manager) = 0;
    // The manager is being destroyed: forget it.
    virtual void LectureManagerDestroying(TzemLectureManager& manager) = 0;

protected:
    ~IZemLectureManagerObserver() = default;
};

class TzemLectureManager : public TzemCustomLecture {
public:
    TzemLectureManager() = default;
    ~TzemLectureManager() override;
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }

    TTypeProprietaire GetTypeProprietaire() const { return typeProprietaire_; }
    // Acts only while the kind is tpInconnu and the value differs: stores it and creates the
    // merged lists (two for tpVehicule, one otherwise).
    void SetTypeProprietaire(TTypeProprietaire value);

    // Adds the reading over its activity span with no shift; the sub-reading or nullptr.
    TzemSubLecture* AddLecture(TzemLecture* lecture, bool check);
    // Trims the part already merged, then adds it unless it conflicts (check true) or, with
    // check false, unless it overlaps and cannot be made to fit by cutting a sub-reading.
    TzemSubLecture* AddLecturePeriod(TzemLecture* lecture, bool check, TDateTime decalage,
                                     TDateTime dateDebut, TDateTime dateFin);
    // Creates and registers a sub-reading; nullptr (nothing kept) when its reading is of another
    // holder kind.
    TzemSubLecture* AddSubLecture(TzemLecture* lecture, TDateTime decalage, TDateTime dateDebut,
                                  TDateTime dateFin);
    // Fixes the holder kind from the first reading; keeps the sub-reading when its reading is of
    // the manager's kind, else destroys it and returns nullptr.
    TzemSubLecture* RegisterSubLecture(std::unique_ptr<TzemSubLecture> subLecture);
    // Appends without any test (restoring stored sub-readings); its index.
    int AddSubLectureObject(std::unique_ptr<TzemSubLecture> subLecture);
    int GetSubLectureCount() const { return static_cast<int>(subLectures_.size()); }
    TzemSubLecture* GetSubLecture(int index) const;  // EListError outside 0 .. count-1
    // Empties the sub-reading list and hands the sub-readings to the caller.
    std::vector<std::unique_ptr<TzemSubLecture>> ClearSubLectures();
    // Frees the sub-readings and the merged lists; the kind returns to tpInconnu.
    void Clear();

    // Refills every merged list from the sub-readings; with fillGaps the gaps of each become
    // card-withdrawn rests. Then the list is sorted and its activities linked.
    void Rebuild(bool fillGaps);
    TEventList& GetEventList(int index) const;  // EListError outside 0 .. count-1
    int GetEventListCount() const { return static_cast<int>(eventLists_.size()); }
    TEventList& AddEventList();

    // True when no sub-reading overlaps the shifted span.
    bool IsPeriodFree(TDateTime decalage, TDateTime dateDebut, TDateTime dateFin) const;
    // False when a current activity of the reading that is not a rest meets a current activity
    // of merged list 0 that is not a rest, within the shifted span.
    bool CheckNoConflict(const TzemLecture& lecture, TDateTime decalage, TDateTime dateDebut,
                         TDateTime dateFin) const;
    // Trims or splits the one sub-reading that overlaps the shifted span.
    void CutSubLecture(TDateTime decalage, TDateTime dateDebut, TDateTime dateFin);
    // Moves dateDebut past the leading part of the reading that is already merged; may shorten
    // an older sub-reading. An exception is shown through the notifier and swallowed.
    void TrimKnownPeriod(const TzemLecture& lecture, TDateTime& dateDebut, TDateTime decalage,
                         TDateTime& dateFin);

    // The modifiable copy of an activity of merged list 0 (the activity itself when already
    // modified or a copy): the original becomes version 1, the copy version 2 with ID newID.
    TEventActivite* DuplicateForModif(TEventActivite* activite, std::int32_t newID);
    // Fills the four rest fields for the activity, looked up in merged list 0.
    void FindReposEncadrant(const TEventActivite& activite);

    TDateTime DateDebutReposAvant = 0;  // local
    TDateTime DateFinReposApres = 0;    // local
    TEventActivite* ReposAvant = nullptr;
    TEventActivite* ReposApres = nullptr;

    void AttachObserver(IZemLectureManagerObserver* observer);
    void DetachObserver(IZemLectureManagerObserver* observer);

private:
    void NotifyListsChanging();
    void TrimWithSubLecture(const TzemLecture& lecture, TzemSubLecture& older, TDateTime& dateDebut);

    TTypeProprietaire typeProprietaire_ = tpInconnu;
    std::vector<std::unique_ptr<TzemSubLecture>> subLectures_;
    std::vector<std::unique_ptr<TEventList>> eventLists_;
    std::vector<IZemLectureManagerObserver*> observers_;
};

}  // namespace karvelon
