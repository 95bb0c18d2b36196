// Buttons, menus and one-touch calls: conventional and JX buttons of portable
// and mobile radios, the mobile button-function and button-slot tables, the
// radio menu and one-touch calls.
//
// What the codeplug document calls of this feature, phase by phase. The
// layout builders and transfers take the document and the block id;
// a layout builder returns a new block layout (null: the block is not
// supported), a transfer returns nonzero on success.
#pragma once

#include "identity/block_xfer.h"
#include "buttons/mobbtn.h"
#include "platform/db/db.h"

#include <string>

class CUiDoc;

// ---- Slot-key names (the two values of the database build are not read)
void RegisterCnvBtnSlotKeys(int a, int b);
void RegisterLtrBtnSlotKeys(int a, int b);
void RegisterMobileCnvBtnSlotKeys(int a, int b);
void RegisterMobileLtrBtnSlotKeys(int a, int b);
void RegisterMenuSlotKeys(int a, int b);
void RegisterOneTouchSlotKeys(int a, int b);

// ---- Database objects, each hung from the root under its part key
Am_Object DefineCnvBtnDb();                    // 4400
Am_Object DefineLtrBtnDb();                    // 4500
Am_Object DefineMobileCnvBtnDb();              // 4400
Am_Object DefineMobileLtrBtnDb();              // 4500
Am_Object DefineMenuDb();                      // 4600
Am_Object DefineOneTouchDb();                  // 7501

// ---- Window representations
void RegisterCnvBtnWinReps(CUiDoc& doc);
void RegisterLtrBtnWinReps(CUiDoc& doc);
void RegisterMenuWinReps(CUiDoc& doc);
void RegisterOneTouchWinReps(CUiDoc& doc);

// ---- Block layouts and transfers
// (2,3), portable radios
CcgBlockLayout* BuildCnvBtnBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                       unsigned lastArg);
int TransferCnvBtnBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                        CcgXchgInfo* info);
// (2,2), portable radios
CcgBlockLayout* BuildLtrBtnBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                       unsigned lastArg);
int TransferLtrBtnBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                        CcgXchgInfo* info);
// (2,3), mobile radios
CcgBlockLayout* BuildMobileCnvBtnBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                             unsigned lastArg);
int TransferMobileCnvBtnBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                              CcgXchgInfo* info);
// (2,2), mobile radios
CcgBlockLayout* BuildMobileLtrBtnBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                             unsigned lastArg);
int TransferMobileLtrBtnBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                              CcgXchgInfo* info);
// (2,4)
CcgBlockLayout* BuildMenuBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                     unsigned lastArg);
int TransferMenuBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                      CcgXchgInfo* info);
// (4,6)
CcgBlockLayout* BuildOneTouchBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                         unsigned lastArg);
int TransferOneTouchBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                          CcgXchgInfo* info);

// ---- Constraints, after-open set-ups, after-load fix-ups, before-pack steps
void SetupMenuConstraints();              // the applicability formulas of the menu items
void SetupOneTouchConstraints();          // the one-touch formulas (one-touch capable models)
void SetupCnvBtnAfterOpen();              // the conventional button choice lists (portable radios)
void SetupMobileBtnAfterOpen();           // the mobile button function lists and constraints
void FixupOneTouchAfterLoad();            // every one-touch number reference from its stored type

// Whether the model sends Zuv messages and statuses: the applicability of the
// two Zuv menus and the predicate of the mobile "Статус" and "Сообщение"
// button functions.
bool IsZuvMsgStatusCapable();

// ---- Button programming check, run by the pack of every button press
// Button location codes: 3-16 the conventional presses, 17-30 the JX presses
// (top short, top long, side 1-3 and front 1-3, short before long); 0 the
// rotary knobs and every mobile press.
constexpr int kBtnLocationCnvFirst = 3;
constexpr int kBtnLocationCnvLast = 16;
constexpr int kBtnLocationLtrFirst = 17;
constexpr int kBtnLocationLtrLast = 30;
// Warns, in message boxes, about a chosen function whose prerequisite the
// codeplug does not program, and recommends the same emergency top buttons
// in both modes; changes nothing and answers true.
bool CheckBtnFcnProgrammed(const std::string& function, int location);
// "В Конвенциональн. " or "В LTR " and the press's text for codes 3-30
// ("Верхняя кнопка (коротк. нажатие), " ...); empty for any other code.
std::string FormatBtnLocationText(int location);

// ---- Formulas the document installs
extern Am_Formula TopBtnShortPressCreateList;                  // choices (906) of the short-press function
extern Am_Formula TopBtnLongPressCreateList;                   // choices (906) of the long-press function
extern Am_Formula getTopBtnShortPressIndexFromLongPress;       // index (907) of the short press from the long press
extern Am_Formula getTopBtnLongPressIndexFromShortPress;       // index (907) of the long press from the short press
extern Am_Formula SideBtn1ShortPressCreateList;                // choices (906) of the short-press function
extern Am_Formula SideBtn1LongPressCreateList;                 // choices (906) of the long-press function
extern Am_Formula getSideBtn1ShortPressIndexFromLongPress;     // index (907) of the short press from the long press
extern Am_Formula getSideBtn1LongPressIndexFromShortPress;     // index (907) of the long press from the short press
extern Am_Formula SideBtn2ShortPressCreateList;                // choices (906) of the short-press function
extern Am_Formula SideBtn2LongPressCreateList;                 // choices (906) of the long-press function
extern Am_Formula getSideBtn2ShortPressIndexFromLongPress;     // index (907) of the short press from the long press
extern Am_Formula getSideBtn2LongPressIndexFromShortPress;     // index (907) of the long press from the short press
extern Am_Formula SideBtn3ShortPressCreateList;                // choices (906) of the short-press function
extern Am_Formula SideBtn3LongPressCreateList;                 // choices (906) of the long-press function
extern Am_Formula getSideBtn3ShortPressIndexFromLongPress;     // index (907) of the short press from the long press
extern Am_Formula getSideBtn3LongPressIndexFromShortPress;     // index (907) of the long press from the short press
extern Am_Formula FrontBtn1ShortPressCreateList;               // choices (906) of the short-press function
extern Am_Formula FrontBtn1LongPressCreateList;                // choices (906) of the long-press function
extern Am_Formula getFrontBtn1ShortPressIndexFromLongPress;    // index (907) of the short press from the long press
extern Am_Formula getFrontBtn1LongPressIndexFromShortPress;    // index (907) of the long press from the short press
extern Am_Formula FrontBtn2ShortPressCreateList;               // choices (906) of the short-press function
extern Am_Formula FrontBtn2LongPressCreateList;                // choices (906) of the long-press function
extern Am_Formula getFrontBtn2ShortPressIndexFromLongPress;    // index (907) of the short press from the long press
extern Am_Formula getFrontBtn2LongPressIndexFromShortPress;    // index (907) of the long press from the short press
extern Am_Formula FrontBtn3ShortPressCreateList;               // choices (906) of the short-press function
extern Am_Formula FrontBtn3LongPressCreateList;                // choices (906) of the long-press function
extern Am_Formula getFrontBtn3ShortPressIndexFromLongPress;    // index (907) of the short press from the long press
extern Am_Formula getFrontBtn3LongPressIndexFromShortPress;    // index (907) of the long press from the short press
extern Am_Formula TopLtrBtnShortPressCreateList;               // choices (906) of the short-press function
extern Am_Formula TopLtrBtnLongPressCreateList;                // choices (906) of the long-press function
extern Am_Formula getTopLtrBtnShortPressIndexFromLongPress;    // index (907) of the short press from the long press
extern Am_Formula getTopLtrBtnLongPressIndexFromShortPress;    // index (907) of the long press from the short press
extern Am_Formula SideLtrBtn1ShortPressCreateList;             // choices (906) of the short-press function
extern Am_Formula SideLtrBtn1LongPressCreateList;              // choices (906) of the long-press function
extern Am_Formula getSideLtrBtn1ShortPressIndexFromLongPress;  // index (907) of the short press from the long press
extern Am_Formula getSideLtrBtn1LongPressIndexFromShortPress;  // index (907) of the long press from the short press
extern Am_Formula SideLtrBtn2ShortPressCreateList;             // choices (906) of the short-press function
extern Am_Formula SideLtrBtn2LongPressCreateList;              // choices (906) of the long-press function
extern Am_Formula getSideLtrBtn2ShortPressIndexFromLongPress;  // index (907) of the short press from the long press
extern Am_Formula getSideLtrBtn2LongPressIndexFromShortPress;  // index (907) of the long press from the short press
extern Am_Formula SideLtrBtn3ShortPressCreateList;             // choices (906) of the short-press function
extern Am_Formula SideLtrBtn3LongPressCreateList;              // choices (906) of the long-press function
extern Am_Formula getSideLtrBtn3ShortPressIndexFromLongPress;  // index (907) of the short press from the long press
extern Am_Formula getSideLtrBtn3LongPressIndexFromShortPress;  // index (907) of the long press from the short press
extern Am_Formula FrontLtrBtn1ShortPressCreateList;            // choices (906) of the short-press function
extern Am_Formula FrontLtrBtn1LongPressCreateList;             // choices (906) of the long-press function
extern Am_Formula getFrontLtrBtn1ShortPressIndexFromLongPress; // index (907) of the short press from the long press
extern Am_Formula getFrontLtrBtn1LongPressIndexFromShortPress; // index (907) of the long press from the short press
extern Am_Formula FrontLtrBtn2ShortPressCreateList;            // choices (906) of the short-press function
extern Am_Formula FrontLtrBtn2LongPressCreateList;             // choices (906) of the long-press function
extern Am_Formula getFrontLtrBtn2ShortPressIndexFromLongPress; // index (907) of the short press from the long press
extern Am_Formula getFrontLtrBtn2LongPressIndexFromShortPress; // index (907) of the long press from the short press
extern Am_Formula FrontLtrBtn3ShortPressCreateList;            // choices (906) of the short-press function
extern Am_Formula FrontLtrBtn3LongPressCreateList;             // choices (906) of the long-press function
extern Am_Formula getFrontLtrBtn3ShortPressIndexFromLongPress; // index (907) of the short press from the long press
extern Am_Formula getFrontLtrBtn3LongPressIndexFromShortPress; // index (907) of the long press from the short press
