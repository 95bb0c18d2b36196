// Database assembly: slot-key names, the database root with every feature's
// part, and the database paths.
#include "document/tavik_doc.h"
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

struct PathRow {
    Am_Slot_Key key;
    int isRecordSet;
    Am_Slot_Key parent;
};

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
static_assert(sizeof(kPaths) / sizeof(kPaths[0]) == 44, "one path per part");

} // namespace

void RegisterDbSlotKeys(int a, int b)
{
    for (const auto& [key, name] : kDatabaseKeys)
        Am_Register_Slot_Key(key, name);

    const bool portable = CurrentModelCaps().portable != 0;
    RegisterMenuSlotKeys(a, b);
    if (portable) {
        RegisterCnvBtnSlotKeys(a, b);
        RegisterLtrBtnSlotKeys(a, b);
    } else {
        RegisterMobileCnvBtnSlotKeys(a, b);
        RegisterMobileLtrBtnSlotKeys(a, b);
    }
    RegisterRadCfgSlotKeys(a, b);
    RegisterCnvPerSlotKeys(a, b);
    RegisterMdfSlotKeys(a, b);
    RegisterDynRadSlotKeys(a, b);
    RegisterVoiceStorSlotKeys(a, b);
    RegisterPilvanSysSlotKeys(a, b);
    RegisterCallListSlotKeys(a, b);
    RegisterZuvCallSlotKeys(a, b);
    RegisterPilvanCallSlotKeys(a, b);
    RegisterRadInfoSlotKeys(a, b);
    RegisterSigCfgSlotKeys(a, b);
    RegisterZuvSysSlotKeys(a, b);
    RegisterLTRPerSlotKeys(a, b);
    RegisterLTRPerGroupAliasSlotKeys(a, b);
    RegisterLTRUnivIDSlotKeys(a, b);
    RegisterLTRUnivIDAliasSlotKeys(a, b);
    RegisterLTRSiteSlotKeys(a, b);
    RegisterPerAsgnmtSlotKeys(a, b);
    RegisterAliasListSlotKeys(a, b);
    RegisterPhnSysSlotKeys(a, b);
    RegisterPhoneListSlotKeys(a, b);
    RegisterPhoneListCpSlotKeys(a, b);
    RegisterScanSlotKeys(a, b);
    RegisterDtmfSysSlotKeys(a, b);
    RegisterDtmfCallSlotKeys(a, b);
    RegisterOptnBoardSlotKeys(a, b);
    RegisterZuvMsgSlotKeys(a, b);
    RegisterZuvStatusSlotKeys(a, b);
    RegisterAccConnSlotKeys(a, b);
    RegisterOneTouchSlotKeys(a, b);
    RegisterEmerSlotKeys(a, b);
    if (ModelIsMainErgo())
        RegisterCallStackSlotKeys(a, b);
}

Am_Object BuildDbRoot(int a, int b)
{
    theBtnFcnTable.FillBtnFcnTable();
    theBtnSlotTable.FillBtnSlotTable();
    RegisterDbSlotKeys(a, b);

    Am_Object mdf = DefineMdfDb();
    Am_Object root = qelValueHolder.Create("База данных TavikUiDbCg");
    root.Add_Part(4300, mdf);
    SetDbRoot(root);

    // Each builder may read the parts added before it. Within a group the
    // builders run in the order written, and their objects are added in the
    // order of the parts.
    root.Add_Part(6301, DefineRadInfoDb());
    root.Add_Part(4100, DefineRadCfgDb());
    root.Add_Part(6401, DefineSigCfgDb());
    {
        Am_Object menu = DefineMenuDb();
        Am_Object voiceStor = DefineVoiceStorDb();
        Am_Object dynRad = DefineDynRadDb();
        root.Add_Part(4700, dynRad);
        root.Add_Part(4800, voiceStor);
        root.Add_Part(4600, menu);
    }
    {
        const bool portable = CurrentModelCaps().portable != 0;
        Am_Object ltrBtn = portable ? DefineLtrBtnDb() : DefineMobileLtrBtnDb();
        Am_Object cnvBtn = portable ? DefineCnvBtnDb() : DefineMobileCnvBtnDb();
        root.Add_Part(4400, cnvBtn);
        root.Add_Part(4500, ltrBtn);
    }
    {
        // Parts 10 to 33, built from the last to the first.
        std::vector<std::pair<Am_Slot_Key, Am_Object>> parts;
        parts.emplace_back(7800, DefineCallStackDb());
        parts.emplace_back(7200, DefineCtrlHeadDb());
        parts.emplace_back(7100, DefineAuxCtrlDb());
        parts.emplace_back(7000, DefineAccConnDb());
        parts.emplace_back(5900, DefineOptnBoardDb());
        parts.emplace_back(5800, DefineScanDb());
        parts.emplace_back(6700, DefineDtmfCallDb());
        parts.emplace_back(5600, DefineDtmfSysDb());
        parts.emplace_back(5723, DefinePhoneListCpDb());
        parts.emplace_back(5719, DefinePhoneListDb());
        parts.emplace_back(5700, DefinePhnSysDb());
        parts.emplace_back(5501, DefineAliasListDb());
        parts.emplace_back(5400, DefinePerAsgnmtDb());
        parts.emplace_back(5300, DefineLTRSiteDb());
        parts.emplace_back(5211, DefineLTRUnivIDAliasDb());
        parts.emplace_back(5200, DefineLTRUnivIDDb());
        parts.emplace_back(5155, DefineLTRPerGroupAliasDb());
        parts.emplace_back(5100, DefineLTRPerDb());
        parts.emplace_back(6501, DefineZuvSysDb());
        parts.emplace_back(6201, DefinePilvanCallDb());
        parts.emplace_back(6101, DefineZuvCallDb());
        parts.emplace_back(6001, DefineCallListDb());
        parts.emplace_back(4900, DefinePilvanSysDb());
        parts.emplace_back(4200, DefineCnvPerDb());
        for (auto it = parts.rbegin(); it != parts.rend(); ++it)
            root.Add_Part(it->first, it->second);
    }
    {
        Am_Object statuses = DefineZuvStatusDb();
        Am_Object messages = DefineZuvMsgDb();
        root.Add_Part(7315, messages);
        root.Add_Part(7330, statuses);
    }
    root.Add_Part(7501, DefineOneTouchDb());
    root.Add_Part(7600, DefineEditModeDb());
    root.Add_Part(7700, DefineEmerDb());
    return root;
}

Am_Object CTavikDoc::CreateDatabase(int a, int b)
{
    MakeContextCurrent();
    Am_Object root = BuildDbRoot(a, b);
    m_databaseBuilt = true;
    DbJustCreated() = 1;
    if (GetQelCallingAppInfo().direction == UDC_NEW) {
        // A codeplug made from scratch is packed into an image of the
        // document's total size; its size field says so.
        root.Get_Part(RADINFO_PART).Get_Object(RADINFO_CP_SIZE).Set(SLOT_VALUE, static_cast<long>(CodeplugTotalSize()));
        SetupDocConstraints();
        BuildCallListFromCalls();
    }
    return root;
}

void CTavikDoc::RegisterDbPaths(int, int)
{
    for (const PathRow& p : kPaths)
        AddPathInfo(p.key, p.isRecordSet, p.parent);
}

void CTavikDoc::RegisterUiWindows(unsigned char a, unsigned char b)
{
    CudcDrQelDoc::RegisterUiWindows(a, b);
    RegisterFeatureWinReps(*this);
}

void CTavikDoc::ReservedDocHook(int, int, int, int) {}

int CTavikDoc::ReservedDocQuery(int, int) { return 0; }
