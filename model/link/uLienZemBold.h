#pragma once
// The engine side of a controlable: its readings merged by a reading manager, the event base
// and query over them, the activity selection and the infringement source, paired with the
// model's stored readings.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/frame/zemInfractionSources.h"
#include "model/control/BusinessClassesControle.h"
#include "tacho/model/zemEventBases.h"
#include "tacho/model/zemEventQuerys.h"
#include "tacho/model/zemLecture.h"
#include "tacho/model/zemLectureManager.h"
#include "tacho/model/zemSelectionActivite2.h"

namespace karvelon {

// Engine readings (owned) paired with the stored readings (not owned).
class TLiensLectures {
public:
    void Add(std::unique_ptr<TzemLecture> lecture, TLecture* element);
    void Clear() { pairs_.clear(); }
    int Count() const { return static_cast<int>(pairs_.size()); }
    // The stored reading of the last pair of that engine reading, or nullptr.
    TLecture* GetBoldElement(const TzemLecture* lecture) const;
    // The engine reading of the last pair of that stored reading, or nullptr.
    TzemLecture* GetObject(const TLecture* element) const;
    // Drops (and frees) the pair of the stored reading.
    void Remove(const TLecture* element);

private:
    std::vector<std::pair<std::unique_ptr<TzemLecture>, TLecture*>> pairs_;
};

class TLinkZemBold : public IControlableLink {
public:
    explicit TLinkZemBold(TControlable& controlable);
    ~TLinkZemBold() override;
    TLinkZemBold(const TLinkZemBold&) = delete;
    TLinkZemBold& operator=(const TLinkZemBold&) = delete;

    bool HasSousLecture(const TLecture& lecture) const override;
    void DescribeModif(const TModifActiviteNew& modif, std::string& typeModif, std::string& texte) override;
    void Remplissage(TzemAnalyse* analyse) override;

    // Rebuilds each stored reading's sub-readings from the manager's.
    void UpdateSousLecture();
    // -1, 0 or 1 as the first reading starts before, with (to the millisecond) or after the second.
    static int CompareByDate(const TLecture& a, const TLecture& b);
    // Replays the modification lines on the merged activities (none are kept yet).
    void ReapplyModifs();

    TControlable& Controlable() const { return controlable_; }
    TzemLectureManager& LectureManager() { return *lectureManager_; }
    TzemEventBase& EventBase() { return *eventBase_; }
    TzemEventQuery& EventQuery() { return *eventQuery_; }
    TzemSelectionActiviteEvent& SelectionActivite() { return *selectionActivite_; }
    TzemInfractionSource& InfractionSource() { return *infractionSource_; }
    TLiensLectures& LiensLectures() { return liensLectures_; }

    std::string Reglementation;
    int NbModifsAppliquees = 0;

private:
    void MarqueLecturesIncluses();
    std::vector<TLecture*> LecturesTriees() const;
    TzemLecture& Convertit(TLecture& lecture, TzemAnalyse* analyse);
    void CompleteConducteur(TLecture& lecture, const TzemLecture& engine);
    void AjouteAuManager(TLecture& lecture, TzemLecture& engine);

    TControlable& controlable_;
    // Destroyed in reverse: the source before the query, the readings last.
    TLiensLectures liensLectures_;
    std::unique_ptr<TzemLectureManager> lectureManager_;
    std::unique_ptr<TzemSelectionActiviteEvent> selectionActivite_;
    std::unique_ptr<TzemEventQuery> eventQuery_;
    std::unique_ptr<TzemEventBase> eventBase_;
    std::unique_ptr<TzemInfractionSource> infractionSource_;
};

// Makes every controlable's link a TLinkZemBold.
void InstallLinkZemBold();

}  // namespace karvelon
