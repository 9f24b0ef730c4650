/* Entry points of the disc scanner's interface library ("LUMO7DLL.DLL", "LUMO7DLLTSE.DLL"),
 * a shared object loaded at run time. C calling convention; every entry returns a 32-bit integer,
 * 0 = success. A library of this interface defines LUMO7_LIBRARY before including this header,
 * which then declares the entries it exports; programs reach them only through the binding
 * (Lumo7Dll.h) and never link against a library. */
#ifndef KARVELON_SCANNER_TOOLS_LUMO7_ABI_H
#define KARVELON_SCANNER_TOOLS_LUMO7_ABI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Interface numbers: USB interfaces are 100 to 107. */
typedef int32_t lumo7Open_t(int32_t iface);
typedef int32_t lumo7Close_t(void);
typedef int32_t lumo7GetVidPid_t(int32_t* vendor, int32_t* product, int32_t* version);
/* The USB interface's 16-byte configuration record. */
typedef int32_t lumo7GetEEPROM_t(uint8_t* record16);
typedef int32_t lumo7SetEEPROM_t(const uint8_t* record16);
/* Port 0: control output; port 1: status input (low byte of *value); port 2: lamp and direction. */
typedef int32_t lumo7EcrirePort_t(int32_t port, uint8_t value);
typedef int32_t lumo7LirePort_t(int32_t port, int32_t* value);
typedef int32_t lumo7InitLpt_t(int32_t stepDelay);
typedef int32_t lumo7LptStandby_t(void);
typedef int32_t lumo7SetNoClock_t(uint8_t on);
typedef int32_t lumo7SetQX7_t(uint8_t on);
/* pairs holds highIndex + 1 integers: (pixels to skip, pixels to take) of zones 1 to zoneCount.
 * A buffer of at least 1440 lines receives one line a minute, each the zones' pixels in order
 * (with highIndex 79 each line starts with the minute's 16-bit counter, low byte first); a smaller
 * buffer receives the line at the disc's current position in its first bytes. Nothing is ever
 * written past bufferBytes. */
typedef int32_t lumo7LireDisque_t(int32_t zoneCount, const int32_t* pairs, int32_t highIndex, uint8_t* buffer,
                                  int32_t bufferBytes);
/* Hand reading: start with an offset in minutes, poll keys and position, finish into 360 bytes
 * (2 bits a minute, 4 minutes a byte, low bits first: 0 rest, 1 availability, 2 work, 3 driving). */
typedef int32_t lumo7DebutLectureManuelle_t(int16_t offset);
typedef int32_t lumo7EtatLectureManuelle_t(uint8_t* keys, uint16_t* minutes);
typedef int32_t lumo7FinirLectureManuelle_t(uint8_t* day360);
typedef int32_t lumo7MoteurNegatifN_t(int32_t steps, int32_t stepDelay);
typedef int32_t lumo7MoteurPositifN_t(int32_t steps, int32_t stepDelay);
/* One sample of the sensor line: pairs are (pixel position, pixels to take). */
typedef int32_t lumo7LireCCD_t(int32_t zoneCount, const int32_t* pairs, int32_t highIndex, uint8_t* buffer,
                               int32_t bufferBytes);
typedef int32_t lumo7GotoOriginePositif_t(int32_t stepDelay);

#ifdef LUMO7_LIBRARY
#define LUMO7_EXPORT __attribute__((visibility("default")))
LUMO7_EXPORT lumo7Open_t lumo7Open;
LUMO7_EXPORT lumo7Close_t lumo7Close;
LUMO7_EXPORT lumo7GetVidPid_t lumo7GetVidPid;
LUMO7_EXPORT lumo7GetEEPROM_t lumo7GetEEPROM;
LUMO7_EXPORT lumo7SetEEPROM_t lumo7SetEEPROM;
LUMO7_EXPORT lumo7EcrirePort_t lumo7EcrirePort;
LUMO7_EXPORT lumo7LirePort_t lumo7LirePort;
LUMO7_EXPORT lumo7InitLpt_t lumo7InitLpt;
LUMO7_EXPORT lumo7LptStandby_t lumo7LptStandby;
LUMO7_EXPORT lumo7SetNoClock_t lumo7SetNoClock;
LUMO7_EXPORT lumo7SetQX7_t lumo7SetQX7;
LUMO7_EXPORT lumo7LireDisque_t lumo7LireDisque;
LUMO7_EXPORT lumo7DebutLectureManuelle_t lumo7DebutLectureManuelle;
LUMO7_EXPORT lumo7EtatLectureManuelle_t lumo7EtatLectureManuelle;
LUMO7_EXPORT lumo7FinirLectureManuelle_t lumo7FinirLectureManuelle;
LUMO7_EXPORT lumo7MoteurNegatifN_t lumo7MoteurNegatifN;
LUMO7_EXPORT lumo7MoteurPositifN_t lumo7MoteurPositifN;
LUMO7_EXPORT lumo7LireCCD_t lumo7LireCCD;
LUMO7_EXPORT lumo7GotoOriginePositif_t lumo7GotoOriginePositif;
#endif

#ifdef __cplusplus
}
#endif

#endif
