// Radio information: the database object RadInfoPart (part key 6301,
// "Информация о радиостанции") with what the radio says about itself: serial,
// model, chassis and parameter-block numbers, firmware version, band with base
// frequency and band limits, transmit-power limits, region, and the version,
// source, date and time of the first and of the latest programming. It is
// filled from codeplug blocks (0,0) and (1,0).
#pragma once

#include "platform/am/am.h"

#include <string>

constexpr Am_Slot_Key RADINFO_PART = 6301;
constexpr unsigned IDS_RADINFO_BLOCK = 9113;   // "Информация о радиостанции"
constexpr unsigned IDS_RADINFO_TRACK_BLOCK = 9159;   // "Учетная информация"
constexpr unsigned IDS_UNKNOWN_FIRMWARE = 2767;      // "Неизвестно"

enum : Am_Slot_Key {
    RADINFO_SERIAL = 6302,
    RADINFO_MODEL = 6303,
    RADINFO_ORIG_VER = 6304,          // formula getOrigPgmVer
    RADINFO_ORIG_SOURCE = 6305,       // formula getOrigPgmSrcListVal
    RADINFO_ORIG_DATE = 6306,         // formula getOrigPgmDate
    RADINFO_BASE_FREQ = 6308,         // MHz
    RADINFO_LOWER_LIMIT = 6309,       // MHz
    RADINFO_UPPER_LIMIT = 6310,       // MHz
    RADINFO_PART_NUMBER = 6311,
    RADINFO_ORIG_SOURCE_LIST = 6313,  // list: programming sources
    RADINFO_BAND = 6314,              // list: bands (item n is band code n - 1)
    RADINFO_CP_SIZE = 6315,           // bytes
    RADINFO_CHASSIS = 6316,
    RADINFO_REGION = 6317,            // list: regions (1: 255 not programmed, n: code n - 2)
    RADINFO_LATEST_VER = 6325,        // formula getLatestPgmVer
    RADINFO_LATEST_SOURCE = 6326,     // formula getLatestPgmSrcListVal
    RADINFO_LATEST_DATE = 6327,       // formula getLatestPgmDate
    RADINFO_LATEST_SOURCE_LIST = 6328,
    RADINFO_ORIG_MAIN_VER = 6329,
    RADINFO_ORIG_ADD_VER = 6330,
    RADINFO_ORIG_YEAR = 6331,
    RADINFO_ORIG_MONTH = 6332,
    RADINFO_ORIG_DAY = 6333,
    RADINFO_ORIG_HOUR = 6334,
    RADINFO_ORIG_MINUTE = 6335,
    RADINFO_LATEST_MAIN_VER = 6336,
    RADINFO_LATEST_ADD_VER = 6337,
    RADINFO_LATEST_YEAR = 6338,
    RADINFO_LATEST_MONTH = 6339,
    RADINFO_LATEST_DAY = 6340,
    RADINFO_LATEST_HOUR = 6341,
    RADINFO_LATEST_MINUTE = 6342,
    RADINFO_ORIG_TIME = 6343,         // formula getOrigPgmTime
    RADINFO_LATEST_TIME = 6344,       // formula getLatestPgmTime
    RADINFO_MIN_TX_POWER = 6350,      // W
    RADINFO_MAX_TX_POWER = 6351,      // W
    RADINFO_FIRMWARE = 6352,
};

// Registers the names of 6301 and of its 37 fields.
void RegisterRadInfoSlotKeys(int a, int b);
// The new radio-information object with its fields, lists, initial values
// and formulas.
Am_Object DefineRadInfoDb();

// "01" .. "12" to "Янв" .. "Дек"; any other text is returned unchanged.
std::string MonthNumberToName(const std::string& month);
// Date code letters of a serial number: a year ("S" 1992 .. "R" 2015) and a
// month (two letters a month, "A"/"B" Янв .. "Y"/"Z" Дек); I and O are not
// used. Anything else gives the empty text.
std::string SerialYearCodeToYear(char letter);
std::string SerialMonthCodeToMonth(char letter);

// Registers the texts of the radio information and of blocks (0,0) and (1,0).
void RegisterRadInfoStrings();
