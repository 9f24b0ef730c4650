#pragma once
// Facts the vehicle and driver forms take from the merged events (list 0 of the holder's reading
// manager): the latest company lock, the latest next calibration, and the distance of each
// driving period computed from the vehicle unit's speed records and copied to the drivers.
#include <cstdint>
#include <string>
#include <vector>

#include "tacho/model/zemEvents.h"
#include "tacho/model/zemLectureManager.h"

namespace karvelon {

// A driver of the control, as these routines see it: its card number and its merged events.
struct TConducteurInfos {
    std::string DCNumero;                     // card number
    TzemLectureManager* Manager = nullptr;    // not owned; may be nullptr
};

// The company lock with the latest UTC start (the later in list order on equal starts); nullptr
// for a nil vehicle or when there is none.
TEventCompanyLock* GetLastCompanyLock(const TzemLectureManager* vehicule);
// The calibration with the latest next-calibration date (the later in list order on equal ones).
TEventVuCalibration* GetNextCalibration(const TzemLectureManager* vehicule);

// Sets the distance (whole kilometres, half up) and the distance mark of every driving activity
// of every vehicle from the speed records inside it, and copies it to the drivers' activities
// when at least one recorded second lies inside it (without one, a driver keeps his own).
void CalcDistanceFromSpeed(const std::vector<TConducteurInfos>& conducteurs,
                           const std::vector<TzemLectureManager*>& vehicules);
// Copies the activity's distance to the matching driving activity of the first driver whose card
// number has the first 14 characters of the card number in the activity's context.
void CopyDistanceToDriverActivite(const TEventActivite& activite,
                                  const std::vector<TConducteurInfos>& conducteurs);
// The first driving activity of the driver's merged list with exactly the activity's UTC start
// and end; nullptr.
TEventActivite* FindVehicleDrivingActivite(const TEventActivite& activite, const TConducteurInfos& conducteur);
// 0 when both UTC starts and both UTC ends are exactly equal, -1 otherwise.
int CompareActivitePeriod(const TEventActivite& a, const TEventActivite& b);

}  // namespace karvelon
