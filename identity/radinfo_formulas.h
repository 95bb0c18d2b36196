// Radio information: the formulas that turn the stored parts into the texts
// the radio-information window shows (versions, times, dates, sources). Each
// sits on the value (908) of one field of RadInfoPart and reads sibling
// fields through its context, so it recomputes when one of them changes;
// getOrigPgmDate reads the serial number without the context.
#pragma once

#include "platform/am/am.h"

extern Am_Formula getOrigPgmVer;            // 6304: "<6329>.<6330>"
extern Am_Formula getLatestPgmVer;          // 6325: "<6336>.<6337>"
extern Am_Formula getOrigPgmTime;           // 6343: "<6334>:<6335>"
extern Am_Formula getLatestPgmTime;         // 6344: "<6341>:<6342>"
extern Am_Formula getLatestPgmDate;         // 6327: "<6340>-<month 6339>-<6338>"
// 6306: "<6333>-<month 6332>-<6331>", or the year and month coded by the 5th
// and 6th characters of the serial number when both are letters.
extern Am_Formula getOrigPgmDate;
extern Am_Formula getOrigPgmSrcListVal;     // 6305: the item selected in 6313
extern Am_Formula getLatestPgmSrcListVal;   // 6326: the item selected in 6328
