// JX sites: the formulas of the site and repeater fields.
#include "ltr/ltrsite.h"

#include "common/cap_formulas.h"
#include "common/doc_state.h"
#include "common/freq_range.h"
#include "identity/model_caps.h"
#include "platform/ui/ui_mainfrm.h"
#include "platform/win/msgbox.h"

#include <cmath>
#include <cstdlib>

const char* const kLtrBadBandText = "Неправильный выбор диапазона частот в блоке информации о радиостанции.";

namespace {

constexpr Am_Slot_Key kMdfPart = 4300;
constexpr Am_Slot_Key kRadInfoPart = 6301;
constexpr Am_Slot_Key kRadInfoLowerLimit = 6309;
constexpr Am_Slot_Key kRadInfoUpperLimit = 6310;
constexpr Am_Slot_Key kRadInfoBand = 6314;
// Where the bandwidth list keeps the band it was last made for (a slot of
// the field that nothing else reads).
constexpr Am_Slot_Key kChanBwBandSlot = 0xFE10;

constexpr int kExpansionOff = 1, kExpansionFull = 2;
constexpr int kCompressionOff = 1, kCompressionFull = 2;

int g_loadScopes = 0;

// The radio information of the database the object belongs to (found
// without a dependency); a record prototype hangs from no owner, and then
// the database in use answers.
Am_Object RadInfoOf(const Am_Object& self)
{
    Am_Object top = self;
    for (Am_Object o = self.Get_Owner(); o.Valid(); o = o.Get_Owner())
        top = o;
    if (top.Valid() && top.Get_Part(kMdfPart).Valid())
        return top.Get_Part(kRadInfoPart);
    return DbPart(kRadInfoPart);
}

// What a formula's own slot holds before it computes: an instance that has
// not computed the slot yet holds what its prototype does.
Am_Value OwnValue(const Am_Object& self, Am_Slot_Key slot)
{
    const Am_Value own = self.Get(slot);
    return own.Valid() ? own : self.Get_Prototype().Get(slot);
}

Am_Value rptrApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return Am_Value(self.Get_Sibling(cc, LTRSITE_RPTR_ASSIGNED).Get(cc, SLOT_VALUE).AsBool() ? 1 : 0);
}

// The pairing of the two audio settings: the full setting of the other field
// selects the full setting here; leaving it there turns the full setting
// here off. A repeater computing the pair for the first time takes its
// prototype's pair as it stands (the two formulas read each other, so
// neither may judge the other's value before it has one).
int PairedIndex(Am_Constraint_Context& cc, Am_Object& self, Am_Slot_Key other, int otherFull, int ownFull,
                int ownOff)
{
    const int otherIndex = self.Get_Sibling(cc, other).Get(cc, SLOT_LIST_INDEX).AsInt();
    const Am_Value own = self.Get(SLOT_LIST_INDEX);
    if (!own.Valid())
        return self.Get_Prototype().Get(SLOT_LIST_INDEX).AsInt();
    if (otherIndex == otherFull)
        return ownFull;
    return own.AsInt() == ownFull ? ownOff : own.AsInt();
}

Am_Value ltrSiteMapToCompressionTypeFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return Am_Value(PairedIndex(cc, self, LTRSITE_RPTR_COMPRESSION, kCompressionFull, kExpansionFull, kExpansionOff));
}

Am_Value ltrSiteMapToExpansionTypeFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return Am_Value(PairedIndex(cc, self, LTRSITE_RPTR_EXPANSION, kExpansionFull, kCompressionFull, kCompressionOff));
}

Am_Value makeChanBwSelListFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object bandField = RadInfoOf(self).Get_Object(kRadInfoBand);
    // Without radio information (a database being taken down) the choices
    // stay as they are.
    if (!bandField.Valid())
        return OwnValue(self, SLOT_CHOICE_LIST);
    const int band = bandField.Get(cc, SLOT_LIST_INDEX).AsInt();
    const bool narrow = CurrentModelCaps().narrowbandOnly != 0;
    Am_Value_List choices;
    int defaultIndex = 0;
    if (!GetLtrChanBwChoices(band, narrow, choices, defaultIndex)) {
        win::MessageBox(kLtrBadBandText, {}, MB_OK);
        self.Set(SLOT_LIST_INDEX, 0);
        self.Set(kChanBwBandSlot, band);
        return Am_Value(choices);
    }
    // The selection stays while the band does and it is one of the new
    // choices: a loaded or chosen bandwidth is not lost to the default.
    const Am_Value lastBand = self.Get(kChanBwBandSlot);
    const int current = OwnValue(self, SLOT_LIST_INDEX).AsInt();
    const bool keep = lastBand.IsIntegral() && lastBand.AsInt() == band && current >= 1 &&
                      current <= static_cast<int>(choices.Length());
    self.Set(SLOT_LIST_INDEX, keep ? current : defaultIndex);
    self.Set(kChanBwBandSlot, band);
    return Am_Value(choices);
}

Am_Value dataDev12ApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return Am_Value(!is800MhzRadio(cc, self).AsBool());
}

Am_Value LtrTxFreqBasedOnRxFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Value current = OwnValue(self, SLOT_VALUE);
    const double rx = self.Get_Sibling(cc, LTRSITE_RPTR_RX_FREQ).Get(cc, SLOT_VALUE).AsDouble();
    if (CLtrSiteLoadScope::Active())
        return current;
    if (CUiMFrmWnd::GetOptionValue("TX_BO_RX").str() != "TRUE")
        return current;
    const Am_Object radInfo = RadInfoOf(self);
    if (!radInfo.Valid())
        return current;
    const double lower = radInfo.Get_Object(kRadInfoLowerLimit).Get(SLOT_VALUE).AsDouble();
    const double upper = radInfo.Get_Object(kRadInfoUpperLimit).Get(SLOT_VALUE).AsDouble();
    // A text that is not a number is an offset of 0.
    const std::string offsetText = CUiMFrmWnd::GetOptionValue("TX_FREQ_OFF").str();
    char* end = nullptr;
    double offset = std::strtod(offsetText.c_str(), &end);
    if (end == offsetText.c_str() || !std::isfinite(offset))
        offset = 0.0;
    double tx = rx + offset;
    if (tx > upper)
        tx = upper;
    else if (tx < lower)
        tx = lower;
    // On the transmit grid, so that the next pack can code it.
    return Am_Value(SnapToFrequencyGrid(CDbRange(self), tx));
}

} // namespace

CLtrSiteLoadScope::CLtrSiteLoadScope() { ++g_loadScopes; }
CLtrSiteLoadScope::~CLtrSiteLoadScope() { --g_loadScopes; }
bool CLtrSiteLoadScope::Active() { return g_loadScopes > 0; }

bool GetLtrChanBwChoices(int band, bool narrowbandOnly, Am_Value_List& choices, int& defaultIndex)
{
    choices = Am_Value_List();
    auto fill = [&](std::initializer_list<const char*> items, int index) {
        for (const char* item : items)
            choices.Add(Am_Value(item));
        defaultIndex = index;
        return true;
    };
    if (band < FREQ_BAND_LOW || band > FREQ_BAND_700) {
        defaultIndex = 0;
        return false;
    }
    if (narrowbandOnly)
        return fill({"12.5"}, 1);
    switch (band) {
    case FREQ_BAND_LOW:
        return fill({"12.5", "20", "25/30"}, 2);
    case FREQ_BAND_VHF:
    case FREQ_BAND_UHF:
        return fill({"12.5", "20", "25"}, 3);
    case FREQ_BAND_800:
        return fill({"25"}, 1);
    case FREQ_BAND_900:
        return fill({"12.5", "20", "25"}, 1);
    default:   // 220 and 700 MHz
        return fill({"12.5"}, 1);
    }
}

double SnapToFrequencyGrid(const CDbRange& range, double mhz)
{
    // The 900 MHz band has no grid to test against (the test says so in a
    // message); an unknown band neither.
    const int band = range.Valid() ? range.Get(SLOT_RADIO_BAND).AsInt() : 0;
    if (band < FREQ_BAND_LOW || band > FREQ_BAND_700 || band == FREQ_BAND_900 ||
        range.IsValueInRange(Am_Value(mhz)) != 0)
        return mhz;
    // Every band's grid is a multiple of one of these steps (Hz).
    static const long long kGrids[] = {2500, 3125, 5000, 6250};
    const long long hz = std::llround(mhz * 1e6);
    double best = mhz;
    long long bestDistance = -1;
    for (long long grid : kGrids) {
        const long long below = (hz / grid) * grid;
        for (long long candidate : {below, below + grid}) {
            const double f = static_cast<double>(candidate) / 1e6;
            if (range.IsValueInRange(Am_Value(f)) == 0)
                continue;
            const long long distance = std::llabs(candidate - hz);
            if (bestDistance < 0 || distance < bestDistance || (distance == bestDistance && f < best)) {
                best = f;
                bestDistance = distance;
            }
        }
    }
    return best;
}

Am_Formula rptrApplicable(rptrApplicableFn, "rptrApplicable");
Am_Formula ltrSiteMapToCompressionType(ltrSiteMapToCompressionTypeFn, "ltrSiteMapToCompressionType");
Am_Formula ltrSiteMapToExpansionType(ltrSiteMapToExpansionTypeFn, "ltrSiteMapToExpansionType");
Am_Formula makeChanBwSelList(makeChanBwSelListFn, "makeChanBwSelList");
Am_Formula dataDev12Applicable(dataDev12ApplicableFn, "dataDev12Applicable");
Am_Formula LtrTxFreqBasedOnRx(LtrTxFreqBasedOnRxFn, "LtrTxFreqBasedOnRx");
