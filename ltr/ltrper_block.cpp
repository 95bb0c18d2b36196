// JX personalities: blocks (5,0) (one 12-byte entry per personality), (5,1)
// (16 seven-byte group entries per personality) and (5,2) (one row of alias
// characters per group, personalities in order), and their transfers.
#include "ltr/ltr.h"

#include "common/doc_state.h"
#include "common/load_notes.h"
#include "common/xfer_text.h"
#include "conventional/conventional.h"
#include "identity/block_xfer.h"
#include "identity/model_caps.h"
#include "ltr/ltr_resources.h"
#include "ltr/ltr_xfer.h"
#include "ltr/ltrper_db.h"
#include "ltr/ltrper_pack.h"
#include "platform/win/msgbox.h"
#include "platform/win/resources.h"

#include <iterator>

namespace {

struct LayoutField {
    unsigned key;
    unsigned byte;
    unsigned msb;
    unsigned bits;
    const char* name;
};

// Block (5,0), in layout order; bits 7-5 of byte 10 belong to no field.
constexpr unsigned kPerEntryBytes = 12;
const LayoutField kPerLayout[] = {
    {9322, 0, 7, 4, "Тип системы HSS приема"},
    {9324, 0, 3, 4, "Тип системы HSS передачи"},
    {9323, 1, 7, 8, "Указатель системы HSS приема"},
    {9325, 2, 7, 8, "Указатель системы HSS передачи"},
    {9444, 3, 7, 8, "Сайт"},
    {9445, 4, 7, 8, "Базовый ретранслятор"},
    {9449, 5, 7, 8, "Указатель списка унив. ID"},
    {9446, 6, 7, 1, "Тон готовности к передаче"},
    {9288, 6, 6, 2, "Правило откр./закр. динамика"},
    {9447, 6, 4, 1, "Сканирование всех групп"},
    {9448, 6, 3, 1, "Высокоприор. сканирование групп"},
    {9287, 6, 2, 3, "Таймер ограничения передачи (с)"},
    {9860, 7, 7, 4, "Зона баз. канала данных"},
    {2721, 7, 3, 1, "Неприор. автосканирование групп "},
    {9334, 7, 2, 1, "Вкл. функц. платы"},
    {9286, 7, 1, 2, "Уровень мощности передачи"},
    {9315, 8, 7, 8, "Указатель тел. системы"},
    {9314, 9, 7, 8, "Указатель списка скан."},
    {57376, 10, 4, 1, "Передача данных (Borvik)"},
    {9853, 10, 3, 4, "Частота попыток доступа к каналу"},
    {9027, 11, 7, 8, "Указатель конфигурации функциональной платы"},
};

// Block (5,1), in layout order.
constexpr unsigned kGroupEntryBytes = 7;
const LayoutField kGroupLayout[] = {
    {9452, 0, 7, 8, "Низк. ID приема"},
    {9453, 1, 7, 8, "Выс. ID приема"},
    {9454, 2, 7, 8, "Низк. ID блокировки передачи"},
    {9455, 3, 7, 8, "Выс. ID блокировки передачи"},
    {9456, 4, 7, 8, "ID передачи"},
    {9462, 5, 7, 1, "Только данные"},
    {2713, 5, 6, 1, "Вкл. сигналинга"},
    {2714, 5, 5, 1, "ШП для сигналинга"},
    {9461, 5, 4, 1, "Ответ при скан."},
    {9460, 5, 3, 1, "Автоскан. групп"},
    {9457, 5, 2, 1, "Свет. индикация вызова"},
    {9458, 5, 1, 1, "Транспондер"},
    {9459, 5, 0, 1, "Интеркон"},
    {9862, 6, 7, 8, "Баз. канал данных"},
};

constexpr unsigned kAliasKey = 9285;   // "Имя (Псевдоним)"

void RegisterBlockStrings()
{
    RegisterLtrStrings();
    if (!win::FirstStringRegistration(kPerLayout))
        return;
    for (const auto* table : {&kPerLayout[0], &kGroupLayout[0]}) {
        const std::size_t n = table == kPerLayout ? std::size(kPerLayout) : std::size(kGroupLayout);
        for (std::size_t i = 0; i < n; ++i)
            if (!win::HasString(table[i].key))
                win::RegisterString(table[i].key, table[i].name);
    }
}

template <std::size_t N>
void AddFields(CcgEntryLayout* entry, unsigned entryBytes, const CcgBlockID& id, const LayoutField (&fields)[N])
{
    CcgEntryBuilder builder(entry, entryBytes * 8, id, CcgEntryBuilder::CHECK_OUTSIDE | CcgEntryBuilder::CHECK_OVERLAP);
    for (const LayoutField& f : fields)
        builder.Add(f.key, new CcgNumFieldLayout(f.byte, f.bits, f.msb), win::LoadString(f.key));
}

bool IsMobile() { return CurrentModelCaps().portable == 0; }

bool PrototypeHas(Am_Slot_Key key)
{
    const CDbRecSet set(DbPart(LTRPER_RECSET));
    return set.Valid() && set.GetPrototype().Get_Object(key).Valid();
}

int TotalGroups()
{
    const CDbRecSet set(DbPart(LTRPER_RECSET));
    int total = 0;
    for (int r = 1; set.Valid() && r <= set.GetNumberOfRecords(); ++r)
        total += CDbRecSet(set.GetRecord(r).Get_Part(LTRPER_GROUP_RECSET)).GetNumberOfRecords();
    return total;
}

// Unpack and pack function, then their names.
#define XF(unpack, pack) unpack, pack, #unpack, #pack

} // namespace

CcgBlockLayout* BuildLTRPerBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    RegisterBlockStrings();
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgOneDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_6, UNIT_TYPE_BYTES, 1,
                                           kPerEntryBytes, doc.AppGetBlockName(id), lastArg);
    AddFields(entry, kPerEntryBytes, id, kPerLayout);
    return block;
}

CcgBlockLayout* BuildLTRPerGroupBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    RegisterBlockStrings();
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgTwoDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_21, UNIT_TYPE_BYTES, 0,
                                           kLtrMaxGroups, kGroupEntryBytes, doc.AppGetBlockName(id), lastArg);
    AddFields(entry, kGroupEntryBytes, id, kGroupLayout);
    return block;
}

CcgBlockLayout* BuildLTRPerGroupAliasBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int,
                                                 unsigned lastArg)
{
    RegisterBlockStrings();
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgTwoDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_18, UNIT_TYPE_BYTES, 1,
                                           static_cast<unsigned char>(GetModelMaxAliasLen()), 1,
                                           doc.AppGetBlockName(id), lastArg);
    CcgEntryBuilder builder(entry, 8, id, CcgEntryBuilder::CHECK_OUTSIDE | CcgEntryBuilder::CHECK_OVERLAP);
    builder.Add(kAliasKey, new CcgCharFieldLayout(0, 7, CG_CHAR_TYPE_BYTE), win::LoadString(kAliasKey));
    return block;
}

int TransferLTRPerBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                        CcgXchgInfo* info)
{
    if (direction == UDC_PACK)
        PrepareHssSysFieldsForPack(LTRPER_RECSET, LTRPER_RX_SIG_SYS, LTRPER_RX_HSS_SYS_CP, LTRPER_TX_SIG_SYS,
                                   LTRPER_TX_HSS_SYS_CP);
    CBlockTransfer x(doc, id, layout, direction);
    const bool unpack = x.IsUnpack();
    // 9334 has one writer, the switch's own applicability-aware registration;
    // the option-board pointer reads it on a load and leaves it alone on a pack.
    x->Add(9334, LTRPER_OPTNBOARD_ENABLE, XF(unpackToBool, packZeroForNonApplBool));
    x->Add(9447, LTRPER_SCAN_ALL_GROUPS);
    x->Add(9446, LTRPER_TX_READY_TONE);
    x->Add(2721, LTRPER_NONPRIORITY_AUTOSCAN);
    x->Add(9448, LTRPER_PRIORITY_GROUP_SCAN);
    if (unpack)
        x->Add({9027, 9334}, LTRPER_OPTNBOARD_CFG, XF(unpackOptionBoardCfgIndex, packLtrPerOptionBoardCfgIndex));
    else
        x->Add(9027, LTRPER_OPTNBOARD_CFG, XF(unpackOptionBoardCfgIndex, packLtrPerOptionBoardCfgIndex));
    x->Add(9287, LTRPER_TOT, XF(unpackRecCgValToIndex, packRecCgValFromIndex));
    x->Add(9286, LTRPER_TX_POWER, XF(unpackRecCgValToIndex, packRecCgValFromIndex));
    x->Add(9288, LTRPER_UNMUTE_RULE, XF(unpackUnmuteMuteType, packUnmuteMuteType));
    x->Add(9853, LTRPER_ACCESS_RATE, XF(unpackIndexMinusOne, packIndexPlusOne));
    // The lists that follow other features exist once the constraint phase
    // has run (a JX codeplug); without them the stored bytes travel as read.
    if (PrototypeHas(LTRPER_SCAN_LIST))
        x->Add(9314, LTRPER_SCAN_LIST, XF(unpackList_Index1ForCP255, packList_Index1ForCP255));
    if (PrototypeHas(LTRPER_PHONE_SYS))
        x->Add(9315, LTRPER_PHONE_SYS, XF(unpackList_Index1ForCP255, packList_Index1ForCP255));
    x->Add({9322, 9323}, LTRPER_RX_HSS_SYS_CP, XF(unpackRecHssSys, packRecHssSys), LTRPER_RECSET);
    x->Add({9324, 9325}, LTRPER_TX_HSS_SYS_CP, XF(unpackRecHssSys, packRecHssSys), LTRPER_RECSET);
    // The site, its home repeater and the universal-ID list name records of
    // blocks unpacked after this one: a load keeps the stored numbers with
    // the entry and resolves them once the whole image is in.
    if (!unpack) {
        if (PrototypeHas(LTRPER_UNIVID_LIST))
            x->Add(9449, LTRPER_UNIVID_LIST, XF(unpackList_Index1ForCP255, packList_Index1ForCP255));
        if (PrototypeHas(LTRPER_SITE))
            x->Add(9444, LTRPER_SITE, XF(unpackRecCgValToIndex, packRecCgValFromIndex));
        x->Add(9445, LTRPER_HOME_RPTR, XF(unpackRecCgValToIndex, packLtrHomeRptr));
    }
    if (IsMobile() && PrototypeHas(LTRPER_DATA_ZONE))
        x->Add(9860, LTRPER_DATA_ZONE, XF(unpackRecCgValToIndex, packLtrDataRevertZone));
    x->Add(57376, LTRPER_BORVIK_DATA);
    const int result = x.Run(LTRPER_RECSET, BLOCK_DIM_ONE, {}, 0, 0, info);
    // A code past its list shows the default while the stored code goes back
    // as read until the user chooses; the document marks the field invalid
    // and names it in the one message after the open.
    if (result && unpack && doc.GetUnpackedBlock(id)) {
        FitLoadedListIndexes(CDbRecSet(DbPart(LTRPER_RECSET)), 0, {LTRPER_TX_POWER, LTRPER_ACCESS_RATE});
        NoteLTRPerCodesReadAsValues(*doc.GetUnpackedBlock(id));
    }
    return result;
}

int TransferLTRPerGroupBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                             CcgXchgInfo* info)
{
    if (direction == UDC_PACK && IsMobile())
        PrepareLTRPerForPack();
    CBlockTransfer x(doc, id, layout, direction);
    x->Add(9452, LTRGRP_RX_ID_LOW, XF(unpackListIndex1ForZero, packListIndex));
    x->Add(9453, LTRGRP_RX_ID_HIGH, XF(unpackListIndex1ForZero, packListIndex));
    x->Add(9454, LTRGRP_TX_INH_ID_LOW, XF(unpackListIndexOrDisabledFor255, packListIndexOr255ForDisabled));
    x->Add(9455, LTRGRP_TX_INH_ID_HIGH, XF(unpackListIndexOrDisabledFor255, packListIndexOr255ForDisabled));
    x->Add(9456, LTRGRP_TX_ID, XF(unpackListIndex1ForZero, packListIndex));
    x->Add(9462, LTRGRP_DATA_ONLY);
    x->Add(2713, LTRGRP_SIG_ENABLE);
    x->Add(2714, LTRGRP_SIG_SQUELCH);
    x->Add(9461, LTRGRP_SCAN_TALKBACK);
    x->Add(9460, LTRGRP_AUTOSCAN);
    x->Add(9457, LTRGRP_CALL_LIGHT);
    x->Add(9458, LTRGRP_TRANSPONDER);
    x->Add(9459, LTRGRP_INTERCONNECT);
    if (IsMobile())
        x->Add(9862, LTRGRP_DATA_CHAN_CP);
    const int result = x.Run(LTRPER_GROUP_RECSET, BLOCK_DIM_TWO, {}, LTRPER_RECSET, 0, info);
    if (result && x.IsUnpack() && doc.GetUnpackedBlock(id)) {
        // A stored ID past the list (251 .. 254) shows the default (ID 1, or
        // "Выкл." for the inhibit IDs) while the stored ID goes back as read:
        // the document marks the field invalid and names it after the open.
        FitLoadedListIndexes(CDbRecSet(DbPart(LTRPER_RECSET)), LTRPER_GROUP_RECSET,
                             {LTRGRP_RX_ID_LOW, LTRGRP_RX_ID_HIGH, LTRGRP_TX_INH_ID_LOW, LTRGRP_TX_INH_ID_HIGH,
                              LTRGRP_TX_ID});
        NoteLTRGroupCodesReadAsValues(*doc.GetUnpackedBlock(id));
    }
    return result;
}

int TransferLTRPerGroupAliasBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int,
                                  int, CcgXchgInfo* info)
{
    if (direction == UDC_PACK)
        CopyChildAliasesToFlatRecs(LTRPER_RECSET, LTRPER_GROUP_RECSET, LTRGRP_ALIAS, LTRPER_GROUP_ALIAS_RECSET,
                                   LTRGRP_ALIAS_CP);
    CBlockTransfer x(doc, id, layout, direction);
    x->Add(kAliasKey, LTRGRP_ALIAS_CP);
    const int result = x.Run(LTRGRP_ALIAS_CP, BLOCK_DIM_TWO, {}, LTRPER_GROUP_ALIAS_RECSET, 1, info);
    if (result && x.IsUnpack() && direction == UDC_UNPACK && doc.GetUnpackedBlock(id)) {
        // One alias row per group: more rows than the groups (5,1) holds
        // belong to no group.
        const int rows = CDbRecSet(DbPart(LTRPER_GROUP_ALIAS_RECSET)).GetNumberOfRecords();
        if (rows > TotalGroups()) {
            win::MessageBox("Блок «" + doc.AppGetBlockName(id) + "» содержит " + std::to_string(rows) +
                                " псевдонимов групп, а групп LTR в кодплане " + std::to_string(TotalGroups()) +
                                ". Открытие отменено.",
                            {}, MB_OK | MB_ICONERROR);
            return 0;
        }
    }
    return result;
}
