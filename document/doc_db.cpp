// Database assembly: slot-key names, the database root with every feature's
// part, and the database paths.
#include "document/tavik_doc.h"
#include "document/doc_call_trace.h"
#include "document/doc_winreps.h"

#include "buttons/buttons.h"
#include "conventional/conventional.h"
#include "identity/mdf_db.h"
#include "identity/radinfo_db.h"
#include "ltr/ltr.h"
#include "radiocfg/radiocfg.h"
#include "signalling/signalling.h"
#include "tones/tones.h"

#include <utility>
#include <vector>

// The mobile-button tables, refilled at every database build.
CBtnFcnTable theBtnFcnTable;
// Filled right after theBtnFcnTable in BuildDbRoot, before slot keys are registered and parts are
// built.
CBtnSlotTable theBtnSlotTable;

namespace {

// Database-wide slot keys with their names, in the order they are registered.
const std::pair<Am_Slot_Key, const char*> kDatabaseKeys[] = {
    {4005, "Поддерживать слот"},
    {4003, "Поддерживать RecRef RecSet"},
    {4001, "Радиодиапазон"},
    {4007, "Поддерживать значение диапазона"},
    {4008, "Мин. числ. значение диапазона"},
    {4009, "Макс. числ. значение диапазона"},
    {4006, "Уровень набора записей"},
    {4010, "Флаг ограничения"},
};

// One database path. A parent of 0 puts the part directly under the root; otherwise the row is a
// set nested in the records of the parent key.
struct PathRow {
    Am_Slot_Key key;
    int isRecordSet;
    Am_Slot_Key parent;
};

// Each nested set follows its parent, for example 5133 after 5100 and 5820 after 5800, and
// RegisterDbPaths adds the rows in this order.
const PathRow kPaths[] = {
    {4600, 0, 0},    {4400, 0, 0},    {4500, 0, 0},    {4200, 1, 0},    {4900, 1, 0}, {4300, 0, 0},
    {4700, 0, 0},    {4800, 1, 0},    {4100, 0, 0},    {6301, 0, 0},    {6401, 0, 0}, {6501, 1, 0},
    {6001, 1, 0},    {6101, 1, 0},    {6201, 1, 0},    {5100, 1, 0},    {5133, 1, 5100}, {5155, 1, 0},
    {5200, 1, 0},    {5201, 1, 5200}, {5211, 1, 0},    {5300, 1, 0},    {5301, 1, 5300}, {5400, 1, 0},
    {5401, 1, 5400}, {5501, 1, 0},    {5502, 1, 5501}, {5700, 1, 0},    {5800, 1, 0}, {5820, 1, 5800},
    {5600, 1, 0},    {7800, 1, 0},    {6700, 1, 0},    {5900, 1, 0},    {5719, 1, 0}, {5723, 1, 0},
    {7000, 0, 0},    {7100, 0, 0},    {7200, 0, 0},    {7315, 1, 0},    {7330, 1, 0}, {7501, 1, 0},
    {7700, 0, 0},    {7600, 0, 0},
};
// The 44 rows are the 38 parts that BuildDbRoot adds to the root plus six nested sets: 5133, 5201,
// 5301, 5401, 5502 and 5820. A new part needs a row here and a new count.
static_assert(sizeof(kPaths) / sizeof(kPaths[0]) == 44, "one path per part");

} // namespace

// Registers the shared keys first and then those of each feature, passing a and b through
// unchanged. BuildDbRoot calls it before any part is defined, so the names are known by the time
// the builders use the keys.
void RegisterDbSlotKeys(int a, int b)
{
    NoteDocCall("RegisterDbSlotKeys");
    for (const auto& [key, name] : kDatabaseKeys)
        Am_Register_Slot_Key(key, name);

    const bool portable = CurrentModelCaps().portable != 0;
    TAVIK_DOC_CALL(RegisterMenuSlotKeys)(a, b);
    // Portables and mobiles register different button keys. BuildDbRoot picks its button builders
    // by the same test, and the two choices have to agree.
    if (portable) {
        TAVIK_DOC_CALL(RegisterCnvBtnSlotKeys)(a, b);
        TAVIK_DOC_CALL(RegisterLtrBtnSlotKeys)(a, b);
    } else {
        TAVIK_DOC_CALL(RegisterMobileCnvBtnSlotKeys)(a, b);
        TAVIK_DOC_CALL(RegisterMobileLtrBtnSlotKeys)(a, b);
    }
    TAVIK_DOC_CALL(RegisterRadCfgSlotKeys)(a, b);
    TAVIK_DOC_CALL(RegisterCnvPerSlotKeys)(a, b);
    TAVIK_DOC_CALL(RegisterMdfSlotKeys)(a, b);
    TAVIK_DOC_CALL(RegisterDynRadSlotKeys)(a, b);
    TAVIK_DOC_CALL(RegisterVoiceStorSlotKeys)(a, b);
    TAVIK_DOC_CALL(RegisterPilvanSysSlotKeys)(a, b);
    TAVIK_DOC_CALL(RegisterCallListSlotKeys)(a, b);
    TAVIK_DOC_CALL(RegisterZuvCallSlotKeys)(a, b);
    TAVIK_DOC_CALL(RegisterPilvanCallSlotKeys)(a, b);
    TAVIK_DOC_CALL(RegisterRadInfoSlotKeys)(a, b);
    TAVIK_DOC_CALL(RegisterSigCfgSlotKeys)(a, b);
    TAVIK_DOC_CALL(RegisterZuvSysSlotKeys)(a, b);
    TAVIK_DOC_CALL(RegisterLTRPerSlotKeys)(a, b);
    TAVIK_DOC_CALL(RegisterLTRPerGroupAliasSlotKeys)(a, b);
    TAVIK_DOC_CALL(RegisterLTRUnivIDSlotKeys)(a, b);
    TAVIK_DOC_CALL(RegisterLTRUnivIDAliasSlotKeys)(a, b);
    TAVIK_DOC_CALL(RegisterLTRSiteSlotKeys)(a, b);
    TAVIK_DOC_CALL(RegisterPerAsgnmtSlotKeys)(a, b);
    TAVIK_DOC_CALL(RegisterAliasListSlotKeys)(a, b);
    TAVIK_DOC_CALL(RegisterPhnSysSlotKeys)(a, b);
    TAVIK_DOC_CALL(RegisterPhoneListSlotKeys)(a, b);
    TAVIK_DOC_CALL(RegisterPhoneListCpSlotKeys)(a, b);
    TAVIK_DOC_CALL(RegisterScanSlotKeys)(a, b);
    TAVIK_DOC_CALL(RegisterDtmfSysSlotKeys)(a, b);
    TAVIK_DOC_CALL(RegisterDtmfCallSlotKeys)(a, b);
    TAVIK_DOC_CALL(RegisterOptnBoardSlotKeys)(a, b);
    TAVIK_DOC_CALL(RegisterZuvMsgSlotKeys)(a, b);
    TAVIK_DOC_CALL(RegisterZuvStatusSlotKeys)(a, b);
    TAVIK_DOC_CALL(RegisterAccConnSlotKeys)(a, b);
    TAVIK_DOC_CALL(RegisterOneTouchSlotKeys)(a, b);
    TAVIK_DOC_CALL(RegisterEmerSlotKeys)(a, b);
    if (ModelIsMainErgo())
        TAVIK_DOC_CALL(RegisterCallStackSlotKeys)(a, b);
}

// Builds the root and its 38 parts and returns it. The order is part of the contract: builders
// look up earlier parts through the current root, and the position of a part follows from when it
// is added.
Am_Object BuildDbRoot(int a, int b)
{
    NoteDocCall("BuildDbRoot");
    theBtnFcnTable.FillBtnFcnTable();
    theBtnSlotTable.FillBtnSlotTable();
    TAVIK_DOC_CALL(RegisterDbSlotKeys)(a, b);

    // Built before there is a root to add it to, so it can draw on no other part of this database.
    Am_Object mdf = TAVIK_DOC_CALL(DefineMdfDb)();
    Am_Object root = qelValueHolder.Create("База данных TavikUiDbCg");
    root.Add_Part(4300, mdf);
    // Made current while it holds only the MDF part, so that the builders that follow can already
    // look that part up.
    SetDbRoot(root);

    // Each builder may read the parts added before it. Within a group the
    // builders run in the order written, and their objects are added in the
    // order of the parts.
    root.Add_Part(6301, TAVIK_DOC_CALL(DefineRadInfoDb)());
    root.Add_Part(4100, TAVIK_DOC_CALL(DefineRadCfgDb)());
    root.Add_Part(6401, TAVIK_DOC_CALL(DefineSigCfgDb)());
    {
        // All three are built before any is added, so none can find another through the root. They
        // are added in the reverse of the order they were built in.
        Am_Object menu = TAVIK_DOC_CALL(DefineMenuDb)();
        Am_Object voiceStor = TAVIK_DOC_CALL(DefineVoiceStorDb)();
        Am_Object dynRad = TAVIK_DOC_CALL(DefineDynRadDb)();
        root.Add_Part(4700, dynRad);
        root.Add_Part(4800, voiceStor);
        root.Add_Part(4600, menu);
    }
    {
        const bool portable = CurrentModelCaps().portable != 0;
        // The LTR buttons are built first but added second, which keeps part 4400 ahead of 4500.
        // Both model kinds fill the same two keys.
        Am_Object ltrBtn = portable ? TAVIK_DOC_CALL(DefineLtrBtnDb)() : TAVIK_DOC_CALL(DefineMobileLtrBtnDb)();
        Am_Object cnvBtn = portable ? TAVIK_DOC_CALL(DefineCnvBtnDb)() : TAVIK_DOC_CALL(DefineMobileCnvBtnDb)();
        root.Add_Part(4400, cnvBtn);
        root.Add_Part(4500, ltrBtn);
    }
    {
        // Parts 10 to 33, built from the last to the first.
        std::vector<std::pair<Am_Slot_Key, Am_Object>> parts;
        // Collected first and added afterwards, so none of these 24 builders can find another of
        // the group through the root; only the nine parts added earlier are there.
        parts.emplace_back(7800, TAVIK_DOC_CALL(DefineCallStackDb)());
        parts.emplace_back(7200, TAVIK_DOC_CALL(DefineCtrlHeadDb)());
        parts.emplace_back(7100, TAVIK_DOC_CALL(DefineAuxCtrlDb)());
        parts.emplace_back(7000, TAVIK_DOC_CALL(DefineAccConnDb)());
        parts.emplace_back(5900, TAVIK_DOC_CALL(DefineOptnBoardDb)());
        parts.emplace_back(5800, TAVIK_DOC_CALL(DefineScanDb)());
        parts.emplace_back(6700, TAVIK_DOC_CALL(DefineDtmfCallDb)());
        parts.emplace_back(5600, TAVIK_DOC_CALL(DefineDtmfSysDb)());
        parts.emplace_back(5723, TAVIK_DOC_CALL(DefinePhoneListCpDb)());
        parts.emplace_back(5719, TAVIK_DOC_CALL(DefinePhoneListDb)());
        parts.emplace_back(5700, TAVIK_DOC_CALL(DefinePhnSysDb)());
        parts.emplace_back(5501, TAVIK_DOC_CALL(DefineAliasListDb)());
        parts.emplace_back(5400, TAVIK_DOC_CALL(DefinePerAsgnmtDb)());
        parts.emplace_back(5300, TAVIK_DOC_CALL(DefineLTRSiteDb)());
        parts.emplace_back(5211, TAVIK_DOC_CALL(DefineLTRUnivIDAliasDb)());
        parts.emplace_back(5200, TAVIK_DOC_CALL(DefineLTRUnivIDDb)());
        parts.emplace_back(5155, TAVIK_DOC_CALL(DefineLTRPerGroupAliasDb)());
        parts.emplace_back(5100, TAVIK_DOC_CALL(DefineLTRPerDb)());
        parts.emplace_back(6501, TAVIK_DOC_CALL(DefineZuvSysDb)());
        parts.emplace_back(6201, TAVIK_DOC_CALL(DefinePilvanCallDb)());
        parts.emplace_back(6101, TAVIK_DOC_CALL(DefineZuvCallDb)());
        parts.emplace_back(6001, TAVIK_DOC_CALL(DefineCallListDb)());
        parts.emplace_back(4900, TAVIK_DOC_CALL(DefinePilvanSysDb)());
        parts.emplace_back(4200, TAVIK_DOC_CALL(DefineCnvPerDb)());
        // Walking backwards turns build order into part order: 4200, built last, becomes part 10,
        // and 7800, built first, becomes part 33.
        for (auto it = parts.rbegin(); it != parts.rend(); ++it)
            root.Add_Part(it->first, it->second);
    }
    {
        // Built before the messages but added after them, so 7315 precedes 7330.
        Am_Object statuses = TAVIK_DOC_CALL(DefineZuvStatusDb)();
        Am_Object messages = TAVIK_DOC_CALL(DefineZuvMsgDb)();
        root.Add_Part(7315, messages);
        root.Add_Part(7330, statuses);
    }
    // From here each part is added as soon as it is built, so DefineEmerDb can already see parts
    // 7501 and 7600.
    root.Add_Part(7501, TAVIK_DOC_CALL(DefineOneTouchDb)());
    root.Add_Part(7600, TAVIK_DOC_CALL(DefineEditModeDb)());
    root.Add_Part(7700, TAVIK_DOC_CALL(DefineEmerDb)());
    return root;
}

// Builds the database and, for a new codeplug only, also fills in its size, constraints and call
// list. In any other direction the root is returned without those steps.
Am_Object CTavikDoc::CreateDatabase(int a, int b)
{
    NoteDocCall("CreateDatabase");
    // Comes first because everything below works on shared state: the current root, the button
    // tables and the slot-key names.
    MakeContextCurrent();
    Am_Object root = BuildDbRoot(a, b);
    m_databaseBuilt = true;
    DbJustCreated() = 1;
    if (GetQelCallingAppInfo().direction == UDC_NEW) {
        // A codeplug made from scratch is packed into an image of the
        // document's total size; its size field says so.
        root.Get_Part(RADINFO_PART).Get_Object(RADINFO_CP_SIZE).Set(SLOT_VALUE, static_cast<long>(CodeplugTotalSize()));
        // Constraints go in before the call list is made, so its entries are added to sets that
        // already carry their formulas. Both steps need the complete root from BuildDbRoot.
        SetupDocConstraints();
        BuildCallListFromCalls();
    }
    return root;
}

// The two arguments are unused; the paths come from the fixed table alone and do not vary with the
// model.
void CTavikDoc::RegisterDbPaths(int, int)
{
    NoteDocCall("RegisterDbPaths");
    for (const PathRow& p : kPaths)
        AddPathInfo(p.key, p.isRecordSet, p.parent);
}

void CTavikDoc::RegisterUiWindows(unsigned char a, unsigned char b)
{
    NoteDocCall("RegisterUiWindows");
    // The base class registers its windows first, and the feature windows are then added to the
    // same document.
    CudcDrQelDoc::RegisterUiWindows(a, b);
    RegisterFeatureWinReps(*this);
}

// Does nothing, and the query below answers 0 whatever it is passed.
void CTavikDoc::ReservedDocHook(int, int, int, int) {}

int CTavikDoc::ReservedDocQuery(int, int) { return 0; }
