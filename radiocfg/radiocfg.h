// Radio configuration: the radio-configuration object and its pages, accessory
// connector, auxiliary control, control head, dynamic radio state, dynamic
// voice storage, edit mode and the option board.
//
// What the codeplug document calls of this feature, phase by phase. The
// layout builders and transfers take the document and the block id;
// a layout builder returns a new block layout (null: the block is not
// supported), a transfer returns nonzero on success.
#pragma once

#include "identity/block_xfer.h"
#include "platform/db/db.h"

class CUiDoc;

// ---- The radio-configuration object (part 4100) and the fields other
// features read or set
constexpr Am_Slot_Key RADCFG_OBJ = 4100;
enum : Am_Slot_Key {
    RADCFG_AUTO_POWER = 4105,              // bool; follows the display capability
    RADCFG_MIC_KEYPAD_CFG = 4109,          // list: 907 the index (1-based), 908 the text
    RADCFG_KNOB_TALKGROUP = 4121,          // bool read as an int, 0 off
    RADCFG_OPTNBOARD_CFG_DOWNLOAD = 4137,  // bool with its own applicability (801)
    RADCFG_OPTNBOARD_TYPE = 4138,          // list: "Нет", "Простой декодер", "Простой интерфейс" ...
    RADCFG_VS_TOTAL_TIME = 4140,           // range, total recording time
    RADCFG_VS_MAX_MSG_LEN = 4141,          // range, maximum message length
    RADCFG_HOME_ZONE = 4146,               // list "Без базового", "Зона-1" ... (models with a home channel)
    RADCFG_HOME_CHANNEL = 4148,            // record reference into the home zone's channels
    RADCFG_HOME_ZONE_2 = 4196,
    RADCFG_HOME_CHANNEL_2 = 4198,
    RADCFG_PROG_PASSWORD_ENABLE = 4163,    // bool, codeplug password asked on open
    RADCFG_PROG_PASSWORD = 4164,           // text, at most 7 characters
};

// The radio-configuration window (34001): fields of its parts name it when
// they are tied to their controls.
constexpr unsigned IDW_RADCFG_WINDOW = 34001;

// The button function "Выбор канала 4" of mobile radios applies only while
// the MK3 short press (7413 of the conventional buttons 4400) holds "Выбор
// канала 3"; when it does not, an MK4 short press (7415) holding "Выбор
// канала 4" is reset to "Не назначено". Reads without dependencies.
bool isChannelSel4Applicable();

// The maintain formula of 4109: tells the main frame (message 0x659, command
// 36002) whether the phone windows apply: ergotype index (4300/4312) 3 or
// more, or keypad index above 1. Always true.
extern Am_Formula updateUIFlag;

// ---- Slot-key names (the two values of the database build are not read)
void RegisterAccConnSlotKeys(int a, int b);
void RegisterDynRadSlotKeys(int a, int b);
void RegisterOptnBoardSlotKeys(int a, int b);
void RegisterRadCfgSlotKeys(int a, int b);
void RegisterVoiceStorSlotKeys(int a, int b);

// ---- Database objects, each hung from the root under its part key
Am_Object DefineAccConnDb();                   // 7000
Am_Object DefineAuxCtrlDb();                   // 7100
Am_Object DefineCtrlHeadDb();                  // 7200
Am_Object DefineDynRadDb();                    // 4700
Am_Object DefineEditModeDb();                  // 7600
Am_Object DefineOptnBoardDb();                 // 5900
Am_Object DefineRadCfgDb();                    // 4100
Am_Object DefineVoiceStorDb();                 // 4800

// ---- Window representations
void RegisterRadCfgWinReps(CUiDoc& doc);

// ---- Block layouts and transfers
// (2,7)
CcgBlockLayout* BuildAccConnBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                        unsigned lastArg);
int TransferAccConnBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                         CcgXchgInfo* info);
// (3,0)
CcgBlockLayout* BuildAuxCtrlBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                        unsigned lastArg);
int TransferAuxCtrlBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                         CcgXchgInfo* info);
// (3,1)
CcgBlockLayout* BuildCtrlHeadBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                         unsigned lastArg);
int TransferCtrlHeadBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                          CcgXchgInfo* info);
// (1,4)
CcgBlockLayout* BuildDynRadBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                       unsigned lastArg);
int TransferDynRadBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                        CcgXchgInfo* info);
// (3,2)
CcgBlockLayout* BuildEditModeBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                         unsigned lastArg);
int TransferEditModeBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                          CcgXchgInfo* info);
// (2,5)
CcgBlockLayout* BuildOptnBoardBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                          unsigned lastArg);
int TransferOptnBoardBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                           CcgXchgInfo* info);
// (1,1)
CcgBlockLayout* BuildRadCfgBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                       unsigned lastArg);
int TransferRadCfgBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                        CcgXchgInfo* info);
// (2,6)
CcgBlockLayout* BuildVoiceStorBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                          unsigned lastArg);
int TransferVoiceStorBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                           CcgXchgInfo* info);

// ---- Constraints, after-open set-ups, after-load fix-ups, before-pack steps
void SetupRadCfgConstraints();            // the radio-configuration ranges, constraint modes and control slots
void SetupDynRadConstraints();            // the dynamic-radio formulas
void SetupAccConnConstraints();           // the accessory-connector formulas (mobile radios)
void SetupEditModeConstraints();          // the edit-mode frequency ranges
void SetupEditModeFreqConstraints();      // the edit-mode frequency order check (edit-mode capable models)
void SetupRadCfgZoneRecRefSyncs();        // the home-revert zone and channel references (models with a home channel)
void SetupRadCfgAfterOpen();              // after every new or open on models with a home channel
void FixupAccConnAfterLoad();             // the pin main-function lists from the stored pin functions (mobile radios)
void PrepareVoiceStorForPack();           // fits the voice-storage records to the option board before a save or a write
void RememberVoiceStorAsLoaded();         // right after a load: the directory stays as read while what fits it does
