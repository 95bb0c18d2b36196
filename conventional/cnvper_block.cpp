// Block (6,0): one 24-byte entry per conventional personality, and its
// exchange with the records of 4200 in both directions.
#include "conventional/conventional.h"

#include "common/doc_state.h"
#include "common/pack_lib.h"
#include "common/xfer_text.h"
#include "conventional/cnvper_db.h"
#include "identity/model_caps.h"
#include "platform/win/resources.h"

namespace {

constexpr unsigned kEntryBytes = 24;

// byte is the offset of the field's first byte, msb the number of its top bit there, bits its
// width. A wide field runs on into the next byte: {9328, 1, 7, 16} fills bytes 1 and 2, which is
// why 9329 starts at byte 3. name is only a fallback title.
struct LayoutField {
    unsigned key;
    unsigned byte;
    unsigned msb;
    unsigned bits;
    const char* name;
};
// In layout order. Byte 21 bits 7-6 belong to no field.
const LayoutField kLayout[] = {
    {9326, 0, 7, 2, "Шаг приращ. каналов передачи"},
    {9309, 0, 5, 2, "Опор. част. передачи"},
    {9327, 0, 3, 2, "Шаг приращ. каналов приема"},
    {9308, 0, 1, 2, "Опор. част. приема"},
    {9328, 1, 7, 16, "Приращение каналов передачи"},
    {9329, 3, 7, 16, "Приращение каналов приема"},
    {9311, 5, 7, 2, "Выбор коррекции"},
    {2693, 5, 5, 1, "Снижение шума"},
    {2742, 5, 4, 1, "Конвенц. функция функц. платы"},
    {9307, 5, 3, 2, "Отклонение передачи"},
    {9310, 5, 1, 2, "Шаг сетки частот канала (кГц)"},
    {9299, 6, 7, 16, "Код ШП передачи"},
    {9298, 8, 7, 16, "Код ШП приема"},
    {9294, 10, 7, 2, "Тип кода ШП приема"},
    {9295, 10, 5, 2, "Тип кода ШП передачи"},
    {9304, 10, 3, 1, "Инверсия Nemra при передаче"},
    {9303, 10, 2, 1, "Инверсия Nemra при приеме"},
    {9291, 10, 1, 2, "Блокировка занятого канала"},
    {2829, 11, 7, 1, "Персональность только для передачи"},
    {9313, 11, 6, 1, "Автосканирование"},
    {9290, 11, 5, 1, "Прямая связь"},
    {9302, 11, 4, 1, "Персональность только для приема"},
    {9306, 11, 3, 1, "Обрат. импульс/код выключения"},
    {9289, 11, 2, 1, "Настройка ШП"},
    {9288, 11, 1, 2, "Правило откр./закр. динамика"},
    {57347, 12, 7, 1, "Нестанд. обратный импульс"},
    {9560, 12, 6, 1, "Голос. управление передачей (VOX)"},
    {9332, 12, 5, 1, "Ruvio/Nemra для данных"},
    {9331, 12, 4, 1, "ШП для сигналинга"},
    {2768, 12, 3, 1, "Редакт. вкл."},
    {9287, 12, 2, 3, "Таймер ограничения передачи (с)"},
    {9259, 13, 7, 2, "Тип сжатия"},
    {9260, 13, 5, 2, "Тип расширения"},
    {9261, 13, 3, 1, "Компандирование"},
    {9330, 13, 2, 1, "Состояние прямой связи"},
    {9286, 13, 1, 2, "Уровень мощности передачи"},
    {9322, 14, 7, 4, "Тип системы HSS приема"},
    {9324, 14, 3, 4, "Тип системы HSS передачи"},
    {9323, 15, 7, 8, "Указатель системы HSS приема"},
    {9325, 16, 7, 8, "Указатель системы HSS передачи"},
    {9315, 17, 7, 8, "Указатель тел. системы"},
    {9314, 18, 7, 8, "Указатель списка скан."},
    {9333, 19, 7, 16, "ID доступа к ретранслятору"},
    {9860, 21, 5, 4, "Зона баз. канала данных"},
    {2769, 21, 1, 2, "Выбор сдвига для передачи в режиме ред."},
    {9862, 22, 7, 8, "Баз. канал данных"},
    {9027, 23, 7, 8, "Указатель конфигурации функциональной платы"},
};

// Registers the titles shared with the database first, then fills in the keys that still have no
// text, so a title already registered wins over the one in kLayout. Keys such as 9328 have no
// entry in kTitles and can get their text here.
void RegisterBlockStrings()
{
    RegisterCnvPerStrings();
    for (const LayoutField& f : kLayout)
        if (!win::HasString(f.key))
            win::RegisterString(f.key, f.name);
}

// Unpack and pack function, then their names.
#define XF(unpack, pack) unpack, pack, #unpack, #pack

} // namespace

// The strings come first because the field titles are loaded by id while the layout is built. Both
// objects are allocated here: entry is handed to the block and filled through the builder
// afterwards, and the caller receives the block.
CcgBlockLayout* BuildCnvPerBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    RegisterBlockStrings();
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgOneDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_6, UNIT_TYPE_BYTES, 1, kEntryBytes,
                                           doc.AppGetBlockName(id), lastArg);
    CcgEntryBuilder builder(entry, kEntryBytes * 8, id, CcgEntryBuilder::CHECK_OVERLAP);
    // The constructor takes the width before the top bit, the reverse of the column order in
    // kLayout; swapped numbers would still compile.
    for (const LayoutField& f : kLayout)
        builder.Add(f.key, new CcgNumFieldLayout(f.byte, f.bits, f.msb), win::LoadString(f.key));
    return block;
}

namespace {

// Works on the database records, not on the image, so it has to finish before the exchange starts.
// Record numbers run from 1 to the count inclusive.
void BringCodeplugFormsInStep()
{
    PrepareHssSysFieldsForPack(CNVPER_RECSET, CNVPER_RX_HSS, CNVPER_RX_HSS_TEXT, CNVPER_TX_HSS, CNVPER_TX_HSS_TEXT);
    const CDbRecSet set(DbPart(CNVPER_RECSET));
    if (!set.Valid())
        return;
    for (int r = 1; r <= set.GetNumberOfRecords(); ++r) {
        const Am_Object record = set.GetRecord(r);
        const Am_Object state = record.Get_Object(CNVPER_TA_STATE);
        const int stored = CnvPerStoredTalkaroundState(record);
        // Written only on a difference, so a record already in step is left untouched; a record
        // without this field is passed over.
        if (state.Valid() && state.Get(SLOT_VALUE).AsInt() != stored)
            state.Set(SLOT_VALUE, stored);
    }
}

} // namespace

// Each Add ties one or more codeplug keys to one or more database fields, with a function for each
// direction. Run does the exchange, so every registration must come before it. Where no functions
// are named, Add falls back on its own defaults.
int TransferCnvPerBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                        CcgXchgInfo* info)
{
    // The signalling systems, the talkaround state and the data-revert
    // channel are taken from the display fields by the pack functions
    // themselves, so every kind of pack writes the present choices. A save or
    // a write also brings the codeplug forms the database keeps (the
    // signalling-system texts and the talkaround state) in step with what is
    // stored, so that the codeplug reopens as it was saved.
    if (direction == UDC_PACK)
        BringCodeplugFormsInStep();
    const bool mobile = CurrentModelCaps().portable == 0;
    CBlockTransfer x(doc, id, layout, direction);
    x->Add(2742, CNVPER_OPTNBOARD_FN, XF(unpackToBool, packZeroForNonApplBool));
    x->Add(9302, CNVPER_RX_ONLY);
    x->Add(9560, CNVPER_VOX);
    x->Add(9313, CNVPER_AUTO_SCAN);
    // 9330 has two registrations; both write the applicability-aware value.
    x->Add(9330, CNVPER_TA_STATE, XF(UnpackInt, packTalkaroundState));
    x->Add(9333, CNVPER_RPTR_ACCESS_ID);
    x->Add(2829, CNVPER_TX_ONLY);
    x->Add(57347, CNVPER_NONSTD_REV_BURST);
    // Key 2742 takes part twice: alone with CNVPER_OPTNBOARD_FN above, and here beside the index
    // 9027. A change to how that bit is written has to suit both registrations.
    x->Add({9027, 2742}, CNVPER_OPTNBOARD_CFG, XF(unpackOptionBoardCfgIndex, packCnvPerOptionBoardCfgIndex));
    x->Add(9290, CNVPER_TALKAROUND, XF(unpackToBool, packTalkaroundEn));
    x->Add(9330, CNVPER_TA_STATE, XF(unpackToBool, packTalkaroundState));
    x->Add(9332, CNVPER_DATA_SQ, XF(unpackToBool, packZeroForNonApplBool));
    // The pack function is also given the squelch type of the same direction, so receive and
    // transmit keys must not be mixed between these two calls.
    x->Add(9303, CNVPER_RX_NEMRA_INVERT, XF(unpackToBool, packNemraInvert), CNVPER_RX_SQ_TYPE);
    x->Add(9304, CNVPER_TX_NEMRA_INVERT, XF(unpackToBool, packNemraInvert), CNVPER_TX_SQ_TYPE);
    x->Add(2693, CNVPER_NOISE_BLANKER, XF(unpackToBool, packZeroForNonApplBool));
    x->Add(9294, CNVPER_RX_SQ_TYPE, XF(unpackRecCgValToIndex, packRecCgValFromIndex));
    x->Add(9289, CNVPER_SQ_SETTING, XF(unpackRecCgValToIndex, packRecCgValFromIndex));
    x->Add(9311, CNVPER_EMPHASIS, XF(unpackRecCgValToIndex, packRecCgValFromIndex));
    x->Add(9308, CNVPER_RX_REF_FREQ, XF(unpackRecCgValToIndex, packRecCgValFromIndex));
    x->Add(9291, CNVPER_BUSY_LOCKOUT, XF(unpackRecCgValToIndex, packTxInhOnBusy));
    x->Add(9331, CNVPER_SIGNALLING_SQ, XF(unpackRecCgValToIndex, PackZeroForListInfoIfNonapplicable));
    x->Add(2768, CNVPER_EDIT_ENABLE);
    x->Add(9287, CNVPER_TOT, XF(unpackRecCgValToIndex, packRecCgValFromIndex));
    x->Add(9295, CNVPER_TX_SQ_TYPE, XF(unpackRecCgValToIndex, packRecCgValFromIndex));
    x->Add(9286, CNVPER_POWER, XF(unpackRecCgValToIndex, packPowerLevel));
    x->Add(9309, CNVPER_TX_REF_FREQ, XF(unpackRecCgValToIndex, packRecCgValFromIndex));
    x->Add(9259, CNVPER_COMPRESSION, XF(unpackRecCgValToIndex, packRecCgValFromIndex));
    // One expansion choice spreads over the two-bit type 9260 and the one-bit companding flag
    // 9261, so the two keys have to stay in one registration.
    x->Add({9260, 9261}, CNVPER_EXPANSION, XF(unpackExpansionType, packExpansionType));
    x->Add(9288, CNVPER_UNMUTE_MUTE, XF(unpackUnmuteMuteType, packUnmuteMuteType));
    x->Add(9314, CNVPER_SCAN_LIST, XF(unpackList_Index1ForCP255, packList_Index1ForCP255));
    x->Add(9315, CNVPER_PHONE_SYS, XF(unpackList_Index1ForCP255, packList_Index1ForCP255));
    // A frequency is held as two numbers, the two-bit step 9327 and the 16-bit count 9329, and
    // only the pair gives it. The keys are passed step first, and the transmit pair below keeps
    // the same order.
    x->Add({9327, 9329}, CNVPER_RX_FREQ, XF(unpackCnvFreq, packCnvFreq));
    x->Add({9326, 9328}, CNVPER_TX_FREQ, XF(unpackCnvFreq, packCnvFreq));
    // One bit carries the setting of two fields, the Ruvio reverse burst and the Nemra turn-off
    // code, so both fields are handed to the same functions.
    x->Add(9306, std::vector<Am_Slot_Key>{CNVPER_TX_RUVIO_REV_BURST, CNVPER_TX_NEMRA_TURN_OFF}, 
           XF(unpackRevBurstToc, packRevBurstToc));
    x->Add({9310, 9307}, CNVPER_CHAN_BW, XF(unpackChanBwSel, packChanBwSel));
    x->Add({9322, 9323}, CNVPER_RX_HSS_TEXT, XF(unpackRecHssSys, packRecHssSys), CNVPER_RECSET);
    x->Add({9324, 9325}, CNVPER_TX_HSS_TEXT, XF(unpackRecHssSys, packRecHssSys), CNVPER_RECSET);
    // The 16-bit code is shared by the tone and the Nemra code. The last argument gives the common
    // functions the direction: 0 for receive, 1 for transmit.
    x->Add(9298, std::vector<Am_Slot_Key>{CNVPER_RX_TONE, CNVPER_RX_NEMRA}, XF(unpackSqCode, packSqCode), 0);
    x->Add(9299, std::vector<Am_Slot_Key>{CNVPER_TX_TONE, CNVPER_TX_NEMRA}, XF(unpackSqCode, packSqCode), 1);
    if (mobile) {
        // Without zones in the database the zone reference does not exist and
        // its byte travels as the radio had it.
        const CDbRecSet set(DbPart(CNVPER_RECSET));
        if (set.Valid() && set.GetPrototype().Get_Object(CNVPER_DR_ZONE).Valid())
            x->Add(9860, CNVPER_DR_ZONE, XF(unpackRecCgValToIndex, packRecCgValFromIndex));
        // The number goes into a plain integer field as it was read; FixupCnvPerAfterLoad later
        // turns it into a channel selection. On radios that are not mobile neither data-revert key
        // is registered.
        x->Add(9862, CNVPER_DR_CHAN_STORED, XF(UnpackInt, packDataRevertChannel));
    }
    return x.Run(CNVPER_RECSET, BLOCK_DIM_ONE, {}, 0, 0, info);
}
