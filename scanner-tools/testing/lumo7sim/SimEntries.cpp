// The exported entry points of the simulated scanner library.
#include "scanner-tools/lumo7/Lumo7Abi.h"
#include "scanner-tools/testing/lumo7sim/SimScanner.h"

using karvelon::lumo7sim::TheScanner;

extern "C" {

// The entries have C linkage so that they can be looked up by plain name. They all forward to one
// scanner per loaded library, so its state carries over from call to call. Until an Open has
// succeeded the others answer kNotOpen.
int32_t lumo7Open(int32_t iface) { return TheScanner().Open(iface); }
int32_t lumo7Close(void) { return TheScanner().Close(); }
int32_t lumo7GetVidPid(int32_t* vendor, int32_t* product, int32_t* version) {
    return TheScanner().GetVidPid(vendor, product, version);
}
// The caller supplies room for 16 bytes, as the record is copied without a length.
int32_t lumo7GetEEPROM(uint8_t* record16) { return TheScanner().GetEEPROM(record16); }
int32_t lumo7SetEEPROM(const uint8_t* record16) { return TheScanner().SetEEPROM(record16); }
int32_t lumo7EcrirePort(int32_t port, uint8_t value) { return TheScanner().EcrirePort(port, value); }
int32_t lumo7LirePort(int32_t port, int32_t* value) { return TheScanner().LirePort(port, value); }
int32_t lumo7InitLpt(int32_t stepDelay) { return TheScanner().InitLpt(stepDelay); }
int32_t lumo7LptStandby(void) { return TheScanner().LptStandby(); }
int32_t lumo7SetNoClock(uint8_t on) { return TheScanner().SetNoClock(on); }
int32_t lumo7SetQX7(uint8_t on) { return TheScanner().SetQX7(on); }
// highIndex is the last index of the pairs array, not its length: 79 means 80 numbers, or at most
// 40 zones.
int32_t lumo7LireDisque(int32_t zoneCount, const int32_t* pairs, int32_t highIndex, uint8_t* buffer,
                        int32_t bufferBytes) {
    return TheScanner().LireDisque(zoneCount, pairs, highIndex, buffer, bufferBytes);
}
int32_t lumo7DebutLectureManuelle(int16_t offset) { return TheScanner().DebutLectureManuelle(offset); }
int32_t lumo7EtatLectureManuelle(uint8_t* keys, uint16_t* minutes) {
    return TheScanner().EtatLectureManuelle(keys, minutes);
}
// Fills 360 bytes: 1440 minutes at four to the byte.
int32_t lumo7FinirLectureManuelle(uint8_t* day360) { return TheScanner().FinirLectureManuelle(day360); }
int32_t lumo7MoteurNegatifN(int32_t steps, int32_t stepDelay) { return TheScanner().MoteurNegatifN(steps, stepDelay); }
int32_t lumo7MoteurPositifN(int32_t steps, int32_t stepDelay) { return TheScanner().MoteurPositifN(steps, stepDelay); }
// Takes the arguments of lumo7LireDisque, but reads a single line at the disc's present position
// and takes each zone's start as absolute.
int32_t lumo7LireCCD(int32_t zoneCount, const int32_t* pairs, int32_t highIndex, uint8_t* buffer,
                     int32_t bufferBytes) {
    return TheScanner().LireCCD(zoneCount, pairs, highIndex, buffer, bufferBytes);
}
int32_t lumo7GotoOriginePositif(int32_t stepDelay) { return TheScanner().GotoOriginePositif(stepDelay); }

}  // extern "C"
