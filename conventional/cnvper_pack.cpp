// The pack and unpack functions of the conventional personalities, and the
// ones they share with the LTR personalities and sites.
#include "conventional/conventional.h"

#include "common/doc_state.h"
#include "common/freq_range.h"
#include "conventional/cnvper_db.h"
#include "identity/model_caps.h"
#include "identity/radinfo_db.h"
#include "platform/udc/udc_xchg.h"
#include "platform/win/msgbox.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace {

Am_Value_List Values(std::initializer_list<Am_Value> values)
{
    Am_Value_List list;
    for (const Am_Value& v : values)
        list.Add(v, Am_TAIL);
    return list;
}

// The list field a shared pack function reads: the registration's database
// field of the record, or of the child record when the registration works
// on child records (parameter 1). Logs a registration that names a field
// the record does not have.
Am_Object SharedPackField(const cgDbXchgTransform* xform, const Am_Object& first, const Am_Object& second)
{
    const Am_Object& record = xform->GetParam() == 1 ? second : first;
    Am_Object field = record.Valid() ? record.Get_Object(xform->GetDbKey()) : Am_Object();
    if (!field.Valid())
        win::Log("conventional: " + xform->GetPackName() + " finds no field " + std::to_string(xform->GetDbKey()));
    return field;
}

int ListIndex(const Am_Object& field) { return field.Get(SLOT_LIST_INDEX).AsInt(); }

// The band index of the radio information (6314), 0 without one.
int RadioBandIndex()
{
    const Am_Object band = DbPart(RADINFO_PART).Get_Object(RADINFO_BAND);
    return band.Valid() ? band.Get(SLOT_LIST_INDEX).AsInt() : 0;
}

} // namespace

// ---- Expansion type

TAVIK_PACK_FN(packExpansionType)
{
    const Am_Object field = SharedPackField(xform, first, second);
    if (!field.Valid())
        return Am_Value_List();
    const int index = ListIndex(field);
    if (index < 1) {
        // Nothing chosen: the shared rule writes 0 or refuses by name.
        const Am_Value_List none = PackChosenCode(field, index, second.Valid() ? second : first, xform->GetCgKey(0));
        if (none.Length() == 0)
            return none;
        return Values({none.Get_First(), Am_Value(0)});
    }
    return Values({Am_Value(index - 1), Am_Value(index == 2 ? 1 : 0)});
}

TAVIK_UNPACK_FN(unpackExpansionType)
{
    return Values({Am_Value(GetCgFieldValueChecked(xform->GetCgKey(0), entry) + 1)});
}

// ---- Channel spacing

TAVIK_PACK_FN(packChanBwSel)
{
    const Am_Object field = SharedPackField(xform, first, second);
    if (!field.Valid())
        return Am_Value_List();
    int value = ListIndex(field);
    if (CurrentModelCaps().narrowbandOnly != 0 || IsDocNarrowbandOnly() != 0)
        value = 1;
    else if (RadioBandIndex() == FREQ_BAND_800)
        value = 3;
    return Values({Am_Value(value), Am_Value(value)});
}

TAVIK_UNPACK_FN(unpackChanBwSel)
{
    const int stored = GetCgFieldValueChecked(xform->GetCgKey(0), entry);
    const int band = RadioBandIndex();
    if (band == FREQ_BAND_800 || band == FREQ_BAND_220 || band == FREQ_BAND_700 ||
        CurrentModelCaps().narrowbandOnly != 0)
        return Values({Am_Value(1)});
    return Values({Am_Value(stored)});
}

namespace {
// Both write what the field holds whether or not it applies (on a JX site,
// a repeater's lists apply only while it is assigned).
const udcValuePacks kValuePacks{packExpansionType, packChanBwSel};
} // namespace

// ---- The conventional personality's own conversions

namespace {

const char* const kFreqPackFault = "Ошибка упаковки поля конвенциональной частоты. Упаковка отменена.";
const char* const kSqCodeUnpackFault = "Ошибка распаковки кода ШП конв. перс. Распаковка отменена.";

// Steps of the frequency count in hertz, by step code.
constexpr long long kStepHz[4] = {2500, 3125, 5000, 6250};
// The order in which a frequency's step is chosen: 6.25, 5, 2.5, 3.125 kHz.
constexpr int kStepOrder[4] = {3, 2, 0, 1};
constexpr long long kBaseUnitHz = 25000;   // the base frequency counts 25 kHz
constexpr long long kMaxCount = 65535;     // 16-bit count

Am_Object Field(const Am_Object& record, Am_Slot_Key key) { return record.Valid() ? record.Get_Object(key) : Am_Object(); }
bool Flag(const Am_Object& record, Am_Slot_Key key) { return Field(record, key).Get(SLOT_VALUE).AsBool(); }
bool Applies(const Am_Object& field) { return field.Get(SLOT_APPLICABLE).AsBool(); }
int Index(const Am_Object& record, Am_Slot_Key key) { return Field(record, key).Get(SLOT_LIST_INDEX).AsInt(); }
bool RxOnly(const Am_Object& record) { return Flag(record, CNVPER_RX_ONLY); }

Am_Value_List One(const Am_Value& v) { return Values({v}); }

// The data-revert zone's codeplug field (9860 "Зона баз. канала данных").
constexpr unsigned kDataRevertZoneCgKey = 9860;

// A refusal said once, in the user's words; the converter adds nothing.
Am_Value_List Refuse(const std::string& text)
{
    udcRefusePack(text);
    return Am_Value_List();
}

} // namespace

bool CnvFrequencyToSteps(double mhz, int baseRaw, int& stepCode, int& count)
{
    const long long hz = std::llround(mhz * 1e6);
    const long long offset = hz - static_cast<long long>(baseRaw) * kBaseUnitHz;
    if (offset < 0)
        return false;
    for (int code : kStepOrder) {
        if (offset % kStepHz[code] != 0)
            continue;
        const long long n = offset / kStepHz[code];
        if (n > kMaxCount)
            return false;
        stepCode = code;
        count = static_cast<int>(n);
        return true;
    }
    return false;
}

double CnvFrequencyFromSteps(int baseRaw, int stepCode, int count)
{
    const long long hz = static_cast<long long>(baseRaw) * kBaseUnitHz + count * kStepHz[stepCode & 3];
    return static_cast<double>(hz) / 1e6;
}

// The base frequency in 25 kHz units: the identity block's, as the model
// capabilities hold it once an image is identified; a codeplug made from
// scratch has none there yet and takes the radio information's, which is
// what its identity block will be packed from.
int CnvPerBaseFreqRaw()
{
    const int raw = GetModelBaseFreqRaw();
    if (raw != 0)
        return raw;
    const Am_Object base = DbPart(RADINFO_PART).Get_Object(RADINFO_BASE_FREQ);
    return static_cast<int>(ScaleDoubleToInteger(base.Get(SLOT_VALUE).AsDouble(), 40.0));
}

TAVIK_PACK_FN(packCnvFreq)
{
    const Am_Object field = Field(first, xform->GetDbKey());
    if (!field.Valid())
        return Am_Value_List();
    int code = 0;
    int count = 0;
    if (!CnvFrequencyToSteps(field.Get(SLOT_VALUE).AsDouble(), CnvPerBaseFreqRaw(), code, count))
        return Refuse(kFreqPackFault);
    return Values({Am_Value(code), Am_Value(count)});
}

TAVIK_UNPACK_FN(unpackCnvFreq)
{
    const int code = GetCgFieldValueChecked(xform->GetCgKey(0), entry);
    const int count = GetCgFieldValueChecked(xform->GetCgKey(1), entry);
    return One(Am_Value(CnvFrequencyFromSteps(CnvPerBaseFreqRaw(), code, count)));
}

TAVIK_PACK_FN(packTxInhOnBusy)
{
    const Am_Object field = Field(first, xform->GetDbKey());
    if (!field.Valid())
        return Am_Value_List();
    if (RxOnly(first))
        return One(Am_Value(0));
    return PackChosenCode(field, field.Get(SLOT_LIST_INDEX).AsInt(), first, xform->GetCgKey());
}

TAVIK_PACK_FN(packNemraInvert)
{
    const Am_Slot_Key typeKey = static_cast<Am_Slot_Key>(xform->GetParam());
    if (Index(first, typeKey) != CNVPER_SQ_NEMRA)
        return One(Am_Value(0));
    return One(Am_Value(Flag(first, xform->GetDbKey()) ? 1 : 0));
}

TAVIK_PACK_FN(packTalkaroundEn)
{
    const Am_Object field = Field(first, CNVPER_TALKAROUND);
    return One(Am_Value(Applies(field) && field.Get(SLOT_VALUE).AsBool() ? 1 : 0));
}

int CnvPerStoredTalkaroundState(const Am_Object& record)
{
    return !RxOnly(record) && !Applies(Field(record, CNVPER_TALKAROUND)) ? 1 : 0;
}

TAVIK_PACK_FN(packTalkaroundState) { return One(Am_Value(CnvPerStoredTalkaroundState(first))); }

TAVIK_PACK_FN(packRevBurstToc)
{
    auto on = [&](Am_Slot_Key key) {
        const Am_Object f = Field(first, key);
        return Applies(f) && f.Get(SLOT_VALUE).AsBool() ? 1 : 0;
    };
    switch (Index(first, CNVPER_TX_SQ_TYPE)) {
    case CNVPER_SQ_CSQ:
        return One(Am_Value(1));
    case CNVPER_SQ_RUVIO:
        return One(Am_Value(on(CNVPER_TX_RUVIO_REV_BURST)));
    case CNVPER_SQ_NEMRA:
        return One(Am_Value(on(CNVPER_TX_NEMRA_TURN_OFF)));
    default:
        return Refuse("Неизвестный тип шумоподавления - Упаковка отменена!");
    }
}

TAVIK_UNPACK_FN(unpackRevBurstToc)
{
    const bool on = GetCgFieldValueChecked(xform->GetCgKey(0), entry) != 0;
    return Values({Am_Value(on), Am_Value(on)});
}

int NemraCodeFromText(const std::string& text)
{
    int value = 0;
    int weight = 1;
    for (auto it = text.rbegin(); it != text.rend(); ++it, weight *= 8)
        value += (*it >= '0' && *it <= '9' ? *it - '0' : 0) * weight;
    return value + 2048;
}

TAVIK_PACK_FN(packSqCode)
{
    const bool transmit = xform->GetParam() == 1;
    if (transmit && RxOnly(first))
        return One(Am_Value(0));
    const int type = Index(first, transmit ? CNVPER_TX_SQ_TYPE : CNVPER_RX_SQ_TYPE);
    if (type == CNVPER_SQ_RUVIO) {
        const double tone = Field(first, transmit ? CNVPER_TX_TONE : CNVPER_RX_TONE).Get(SLOT_VALUE).AsDouble();
        return One(Am_Value(static_cast<int>(ScaleDoubleToInteger(tone, 10.0))));
    }
    if (type == CNVPER_SQ_NEMRA) {
        const std::string code = Field(first, transmit ? CNVPER_TX_NEMRA : CNVPER_RX_NEMRA).Get(SLOT_VALUE).AsString();
        return One(Am_Value(NemraCodeFromText(code)));
    }
    return One(Am_Value(0));
}

TAVIK_UNPACK_FN(unpackSqCode)
{
    const bool transmit = xform->GetParam() == 1;
    const int code = GetCgFieldValueChecked(xform->GetCgKey(0), entry);
    if (code == 0)
        return Values({Am_Value(67.0), Am_Value(1)});
    const int type = GetCgFieldValueChecked(transmit ? 9295 : 9294, entry);
    const Am_Object record = dbIsRecThere(CNVPER_RECSET, row);
    if (type == 1) {
        if (!record.Valid())
            return Refuse(kSqCodeUnpackFault);
        return Values({Am_Value(code / 10.0), Am_Value(1)});
    }
    if (type == 2) {
        if (!record.Valid())
            return Refuse(kSqCodeUnpackFault);
        // A code below 2048 is no Nemra code at all; one that the list does not
        // hold loads unselected, for the user to choose.
        int index = 0;
        std::string text;
        if (code >= 2048) {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "%.3o", static_cast<unsigned>(code - 2048));
            text = buffer;
            const CDbListInfo list(record.Get_Object(transmit ? CNVPER_TX_NEMRA : CNVPER_RX_NEMRA));
            index = list.Valid() ? list.GetIndexForValue(Am_Value(Am_String(text)), false, true) : 0;
        }
        if (index == 0)
            win::MessageBox("Код Nemra " + (text.empty() ? std::to_string(code) : text) +
                                " конвенциональной персональности " + std::to_string(row) +
                                " не найден в списке кодов: выберите код.",
                            {}, MB_OK | MB_ICONWARNING);
        return Values({Am_Value(67.0), Am_Value(index)});
    }
    return Refuse(kSqCodeUnpackFault);
}

TAVIK_PACK_FN(packPowerLevel)
{
    const std::string text = Field(first, xform->GetDbKey()).Get(SLOT_VALUE).AsString();
    if (text == "Низк.")
        return One(Am_Value(0));
    if (text == "Выс.")
        return One(Am_Value(1));
    if (text == "Авто")
        return One(Am_Value(2));
    return Refuse("Неправильный уровень мощности передачи");
}

TAVIK_PACK_FN(packCnvPerOptionBoardCfgIndex)
{
    const Am_Object pointer = Field(first, xform->GetDbKey());
    if (!pointer.Valid())
        return Am_Value_List();
    const Am_Value value = pointer.Get(SLOT_VALUE);
    const int index = !Applies(pointer) || value.IsString() ? 255 : value.AsInt() - 1;
    // The function flag goes out as its own registration writes it: 0 while
    // it does not apply.
    const Am_Object function = Field(first, CNVPER_OPTNBOARD_FN);
    const int on = Applies(function) && function.Get(SLOT_VALUE).AsBool() ? 1 : 0;
    return Values({Am_Value(index), Am_Value(on)});
}

TAVIK_PACK_FN(packDataRevertChannel)
{
    const Am_Object stored = Field(first, CNVPER_DR_CHAN_STORED);
    const CDbRecRefIndex channel(Field(first, CNVPER_DR_CHAN));
    if (!channel.Valid())
        return One(Am_Value(stored.Get(SLOT_VALUE).AsInt()));
    // Neither the zone nor the channel has a code for "none"; the zone is
    // checked here too, for the models whose zone byte has no registration
    // of its own.
    const Am_Object zone = Field(first, CNVPER_DR_ZONE);
    if (zone.Valid() && PackChosenCode(zone, zone.Get(SLOT_LIST_INDEX).AsInt(), first, kDataRevertZoneCgKey).Length() == 0)
        return Am_Value_List();
    const int index = channel.Get(SLOT_LIST_INDEX).AsInt();
    if (index > 256) {
        udcRefuse(CudcRefusal::Because(first, xform->GetCgKey(), "Номер канала больше 256"));
        return Am_Value_List();
    }
    return PackChosenCode(channel, index, first, xform->GetCgKey());
}
