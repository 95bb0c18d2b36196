// The personality-assignment wizard (command 33911): on a radio with a
// display, two pages ask for the numbers of JX and conventional zones and
// the channels of each conventional zone, then every zone is made anew; on a
// radio without one, a confirmation precedes the rebuild of its single zone
// from every JX and conventional personality.
#include "conventional/cnvper_db.h"
#include "conventional/conventional.h"
#include "conventional/perasgnmt_db.h"
#include "conventional/perasgnmt_fill.h"
#include "conventional/perasgnmt_windows.h"

#include "common/db_assembly.h"
#include "common/db_utils.h"
#include "common/doc_state.h"
#include "common/formula_install.h"
#include "identity/model_caps.h"
#include "platform/db/db_user_set.h"
#include "platform/mfc/mfc_app.h"
#include "platform/mfc/mfc_doc.h"
#include "platform/win/msgbox.h"
#include "platform/win/resources.h"

#include <algorithm>
#include <numeric>

// Replaces the zones of the codeplug with new ones, either from counts typed into a two-page
// wizard or, on a radio without a display, after a plain confirmation. RunPerAsgnmtWizard picks
// the path. In the wizard, page 2 reads the zone counts through its reference to page 1, and its
// finish handler calls BuildWizardZones; the other path calls RebuildSingleZone. Both begin with
// ResetZones, because the filling steps address zones by number and count on fresh ones. The
// document is marked as modified only after the dialog has closed.
IMPLEMENT_DYNAMIC(CPerAsgnmtConfirmDlg, CDialog)
IMPLEMENT_DYNAMIC(CPerAsgnmtWizardPropertyPage1, CPropertyPage)
IMPLEMENT_DYNAMIC(CPerAsgnmtWizardPropertyPage2, CPropertyPage)
IMPLEMENT_DYNAMIC(CPerAsgnmtWizardPropertySheet, CPropertySheet)

namespace {

constexpr Am_Slot_Key kLtrPerPart = 5100;
constexpr Am_Slot_Key kLtrGroups = 5133;
constexpr Am_Slot_Key kRadCfgPart = 4100;
constexpr Am_Slot_Key kRadCfgHomeZone = 4146;
constexpr UINT IDS_WIZARD_CAPTION = 2830;
constexpr UINT IDS_LEFT_OUT = 2832;
constexpr UINT IDS_ZONE_LABEL = 2833;
constexpr UINT IDS_CNV_UNUSED = 2834;
constexpr UINT IDS_LTR_UNUSED = 2835;
constexpr UINT IDS_CNV_ZONES_PROMPT = 2836;
constexpr UINT IDS_LTR_ZONES_PROMPT = 2837;
constexpr UINT IDS_NO_CNV_ZONES = 2838;
constexpr UINT IDS_CHANNELS_PROMPT = 2839;
constexpr UINT IDS_CHANNELS_RANGE = 2840;
constexpr UINT IDS_TOO_MANY_ZONES = 2842;
constexpr UINT IDS_NO_ZONES = 2843;
constexpr UINT IDS_TOO_MANY_CHANNELS = 2844;
constexpr UINT IDS_REBUILD_FAILED = 2846;
constexpr UINT IDS_PLEASE_WAIT = 2847;
// Page 1 uses 1000 to 1002 for conventional zones and 1010 to 1012 for JX zones. Page 2 uses 1000
// for its prompt, then three ids per zone: 1001 to 1003, 1004 to 1006 and so on.
constexpr UINT kFirstCtrlId = 1000;
const char* const kDialogCreateFailed = "Ошибка создания диалогового объекта";

// Callers pass GetString of the returned temporary straight on. That pointer lasts only to the end
// of the full expression, so keep a named CString if it is needed longer.
CString Text(UINT id) { return CString(win::LoadString(id).c_str()); }

void ShowWizardHelp()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kPerAsgnmtWizardHelpTopic, HELP_CONTEXT);
    else
        ::WinHelp(nullptr, "", HELP_CONTEXT, kPerAsgnmtWizardHelpTopic);
}

// "OK" to go on, "Отмена" to stay.
bool AskGoOn(UINT id)
{
    return win::MessageBox(Text(id).GetString(), {}, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

int RecordCount(Am_Slot_Key part)
{
    // A missing part counts as 0, the same as an empty one, so the rebuild treats it as nothing to
    // place.
    const CDbRecSet set(DbPart(part));
    return set.Valid() ? set.GetNumberOfRecords() : 0;
}

void SelectFirstAndValidate(const Am_Object& field)
{
    // A model or record without the field is passed over silently.
    if (!field.Valid())
        return;
    field.Set(SLOT_LIST_INDEX, Am_Value(1));
    field.Set(SLOT_VALID, Am_Value(true));
}

// The single zone's channels: one per group of each JX personality, the
// first personality from channel 1 when `reuseFirst`; the number of
// personalities placed (a personality whose groups do not fit ends it).
int PlaceLtrChannels(const CDbRecSet& channels, int count, bool reuseFirst)
{
    // With one channel in the zone, reuseFirst set and personalities of 3 and 2 groups, the first
    // adds 2 channels and fills 1 to 3; the second starts behind channel 3, adds 2 and fills 4 and
    // 5.
    const CDbRecSet personalities(DbPart(kLtrPerPart));
    int placed = 0;
    for (int d = 1; d <= count; ++d) {
        // A personality without groups takes no channel and is not counted, so the caller sees it
        // as left out. It does not use up reuseFirst either: the next one still gets channel 1.
        const CDbRecSet groups(personalities.GetRecord(d).Get_Object(kLtrGroups));
        const int g = groups.Valid() ? groups.GetNumberOfRecords() : 0;
        if (g < 1)
            continue;
        const int start = reuseFirst ? 0 : channels.GetNumberOfRecords();
        const int add = reuseFirst ? g - 1 : g;
        reuseFirst = false;
        // Room is checked for all the groups at once, so a personality is never placed in part.
        // When a single group goes on the reused channel, add is 0 and nothing is appended.
        if (!channels.CanAdd(add) || (add > 0 && !channels.AddRecordsAtEnd(add)))
            break;
        // The same i gives the channel's offset and the group number: after start 3, group 2 lands
        // on channel 5.
        for (int i = 1; i <= g; ++i) {
            const Am_Object channel = channels.GetRecord(start + i);
            SelectLtrPerRefInList(CDbListInfo(channel.Get_Object(PERASGNMT_CHAN_PER)), d);
            SetListIndexByNumber(CDbListInfo(channel.Get_Object(PERASGNMT_CHAN_GROUP)), i);
        }
        ++placed;
    }
    return placed;
}

// One channel per conventional personality, the first in the zone's last
// channel when `reuseLast`; the number placed.
int PlaceCnvChannels(const CDbRecSet& channels, int count, bool reuseLast)
{
    // With reuseLast, four personalities need only three new channels in a fresh zone of one.
    // Without it each gets a channel appended behind those already there. Only a successful
    // selection counts, so a refused one shows up in the caller as left out.
    int placed = 0;
    for (int n = 1; n <= count; ++n) {
        if (!(n == 1 && reuseLast) && (!channels.CanAdd(1) || !channels.AddRecordsAtEnd(1)))
            break;
        const Am_Object last = channels.GetRecord(channels.GetNumberOfRecords());
        if (SelectCnvPerRefInList(CDbListInfo(last.Get_Object(PERASGNMT_CHAN_PER)), n))
            ++placed;
    }
    return placed;
}

// The pages place their controls as a screen of the usual dialog font
// shows them, in pixels of a 6 x 13 pixel character cell; a page's
// children stand in dialog units (4 x 8 to a character cell), so that they
// stay inside the page whatever font draws it.
constexpr int kCellX = 6;
constexpr int kCellY = 13;
// An up-down control is this wide, so that its arrows can be clicked.
constexpr int kSpinWidth = 10;
// Page 2 is this large, in dialog units.
constexpr int kPage2Width = 317;
constexpr int kPage2Height = 182;

CRect PageRect(int left, int top, int right, int bottom)
{
    // Multiplying comes before dividing because the integer quotient 4 / 6 would be 0. Fractions
    // are dropped: left 130 gives 520 / 6 = 86, and top 75 gives 600 / 13 = 46.
    return CRect(left * 4 / kCellX, top * 8 / kCellY, right * 4 / kCellX, bottom * 8 / kCellY);
}

// An up-down control right of its edit box, as tall as given.
CRect SpinRect(int left, int top, int right, int bottom)
{
    // The widths passed in shrink too far: 225 to 230 becomes 150 to 153, three units wide, so the
    // right edge is moved out to 160.
    CRect rect = PageRect(left, top, right, bottom);
    rect.right = std::max<LONG>(rect.right, rect.left + kSpinWidth);
    return rect;
}

// A control made at run time: a child of the page in the page's font.
template <typename Control>
void MakeControl(Control& control, CWnd* page, const char* className, const char* text, DWORD style, DWORD exStyle,
                 const RECT& rect, UINT id)
{
    // A control made with CreateEx does not take over its parent's font, so it is given the page's
    // font explicitly; FALSE spares a redraw.
    control.CreateEx(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, rect, page, id);
    control.SetFont(page->GetFont(), FALSE);
}

void MakeCountControls(CWnd* page, CEdit& edit, CSpinButtonCtrl& spin, const RECT& editRect, const RECT& spinRect,
                       UINT id, int lower, int upper, int pos)
{
    // Takes two ids, the given one for the edit and the next for the up-down. The buddy is
    // attached before the position is set, because UDS_SETBUDDYINT writes the position into the
    // buddy's text; otherwise the edit would not show its starting number. UDS_WRAP makes the
    // arrows run from the upper limit on to the lower one and back.
    MakeControl(edit, page, WC_EDIT, "", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, editRect, id);
    MakeControl(spin, page, UPDOWN_CLASS, "", UDS_ARROWKEYS | UDS_SETBUDDYINT | UDS_WRAP, 0, spinRect, id + 1);
    spin.SetBuddy(&edit);
    spin.SetRange(static_cast<short>(lower), static_cast<short>(upper));
    spin.SetPos(pos);
}

// On mobiles every reference to a zone that offers no none (the data-revert
// zone of every conventional and JX personality) names zone 1: the zones
// they named are gone with the rebuild. A reference to a channel of the
// zone such a reference names (the data-revert channel of a zone gone with
// the old ones, or of a personality the rebuild added) takes channel 1 of
// it when it names none since, so that the codeplug can be packed. The
// declarations say which references those are; the zone references are all
// pointed before their channels, which follow them.
void PointDataRevertAtZoneOne()
{
    if (CurrentModelCaps().portable != 0)
        return;
    const CDbRecSet zones = PerAsgnmtZones();
    if (!zones.Valid())
        return;
    // A reference of a record set's records into one set only.
    const auto namesOnly = [](const RecordReference& r, Am_Slot_Key set) {
        // Accepts only an unconditional reference to records of exactly one set; one with several
        // targets, a child set or hidden values is left as it is.
        return r.names == RefNames::Records && r.childSet == 0 && r.hidden.empty() && r.targets.size() == 1 &&
               r.targets.front().set == set;
    };
    const auto zoneReference = [&](const RecordReference& r) {
        return !r.none && namesOnly(r, PERASGNMT_ZONE_RECSET);
    };
    // A channel reference qualifies only when the zone reference it lies within passes the zone
    // test itself, so it is never changed without its zone having been pointed at zone 1.
    const auto channelReference = [&](const RecordReference& r) {
        const RecordReference* zone = r.within ? FindRecordReference(r.within) : nullptr;
        return namesOnly(r, PERASGNMT_CHAN_RECSET) && zone && zoneReference(*zone);
    };
    // The flag says which kind of reference this pass handles. References of the other kind, and
    // those whose holder part does not exist, are passed over.
    const auto point = [&](const RecordReference& r, bool channels) {
        const CDbRecSet holder(DbPart(r.holder));
        if (!holder.Valid() || !(channels ? channelReference(r) : zoneReference(r)))
            return;
        for (int i = 1; i <= holder.GetNumberOfRecords(); ++i) {
            const Am_Object field = holder.GetRecord(i).Get_Object(r.shown);
            const CDbRecRefIndex ref = RecRefOf(field);
            // Single records may lack a usable reference; the others are still handled.
            if (!ref.Valid())
                continue;
            // Zone references are all reset to the first entry, whereas a channel reference that
            // still names something, index 1 or higher, is kept.
            if (!channels)
                SelectFirstAndValidate(field);
            else if (ref.Get(SLOT_LIST_INDEX).AsInt() < 1)
                ref.SetIndex(1);
        }
    };
    for (bool channels : {false, true})
        for (const RecordReference& r : RecordReferences())
            point(r, channels);
}

} // namespace

// ---- The rebuilds -----------------------------------------------------------------------------------

void ResetZones(int n)
{
    // The set never becomes empty on the way. With 5 old zones the fresh one is appended as number
    // 6, deleting 1 to 5 makes it zone 1, and for n = 3 two more follow.
    const CDbRecSet zones = PerAsgnmtZones();
    if (!zones.Valid())
        return;
    // The fresh zone is appended before the old ones go; a full set gets
    // room for it for that moment only.
    const int max = zones.GetMaxRecords();
    // Both numbers are taken before anything changes: old marks the range to delete, and max is
    // the limit to put back afterwards.
    const int old = zones.GetNumberOfRecords();
    if (old >= max)
        zones.SetMaxRecords(old + 1);
    zones.AddRecordsAtEnd(1);
    if (old > 0)
        zones.DeleteRecords(1, old);
    // The usual limit returns only when the old zones are gone and the set is down to the fresh
    // one.
    zones.SetMaxRecords(max);
    // One zone already exists, hence the minus 1. An n above the maximum is cut to it, and an n of
    // 0 or less still leaves one zone.
    const int more = std::min(n, max) - 1;
    if (more > 0)
        zones.AddRecordsAtEnd(more);

    // This must follow the deletion, so that index 1 means the new zone. BuildWizardZones repeats
    // the call once it has added personalities.
    PointDataRevertAtZoneOne();
    // The home zone in the radio configuration is pointed at zone 1 for the same reason as the
    // references above, since the zone it named has been deleted.
    if (ModelHasHomeChan()) {
        const Am_Object radcfg = DbPart(kRadCfgPart);
        if (radcfg.Valid())
            SelectFirstAndValidate(radcfg.Get_Object(kRadCfgHomeZone));
    }
}

void CreateWizardLTRZones(int jxZones)
{
    const CDbRecSet zones = PerAsgnmtZones();
    const CDbRecSet personalities(DbPart(kLtrPerPart));
    if (!zones.Valid() || jxZones < 1)
        return;
    // At least 1, so that the numbering below always has a valid place to wrap to.
    const int max = std::max(GetModelMaxLtrPers(), 1);
    if (personalities.Valid()) {
        // Only the shortfall is added, and existing personalities stay. With 5 zones, a maximum of
        // 3 and 1 personality present, 2 are added.
        const int add = std::min(jxZones, max) - personalities.GetNumberOfRecords();
        if (add > 0)
            personalities.AddRecordsAtEnd(add);
    }
    int p = 1;
    // Also bounded by the zones that exist, because ResetZones may have created fewer than were
    // asked for.
    for (int z = 1; z <= jxZones && z <= zones.GetNumberOfRecords(); ++z) {
        const Am_Object zone = zones.GetRecord(z);
        zone.Get_Object(PERASGNMT_ZONE_TYPE).Set(SLOT_LIST_INDEX, Am_Value(kZoneTypeLtr));
        const CDbRecRefIndex ref(zone.Get_Object(PERASGNMT_ZONE_LTR_PER));
        if (ref.Valid())
            ref.SetIndex(p);
        // Once the model's maximum is used up, the personalities repeat: with a maximum of 3, five
        // zones take 1, 2, 3, 1, 2.
        if (++p > max)
            p = 1;
    }
}

void CreateWizardCnvZones(const std::vector<int>& channelCounts, int jxZones)
{
    const CDbRecSet zones = PerAsgnmtZones();
    const CDbRecSet personalities(DbPart(CNVPER_RECSET));
    if (!zones.Valid() || !personalities.Valid())
        return;
    // One personality per channel is the aim. Example: counts of 3 and 2 give a total of 5; with 2
    // personalities present and a model maximum of 4, the code adds min(5, 4) - 2 = 2.
    const int total = std::accumulate(channelCounts.begin(), channelCounts.end(), 0);
    // Kept from before the addition, because numbers above old are what mark a personality as new
    // when aliases are given out.
    const int old = personalities.GetNumberOfRecords();
    if (old < total) {
        const int add = std::min(total, GetModelMaxCnvPers()) - old;
        if (add > 0)
            personalities.AddRecordsAtEnd(add);
    }
    // Read again after the addition, so that the wrap below follows the records that are really
    // there. In the example the first zone's channels take 1, 2, 3 and the second's take 4, 1.
    const int count = personalities.GetNumberOfRecords();
    int p = 0;
    int handled = 0;
    for (std::size_t k = 0; k < channelCounts.size(); ++k) {
        // Conventional zones stand behind the JX zones: with 2 JX zones the first conventional one
        // is zone 3.
        const int z = jxZones + static_cast<int>(k) + 1;
        const Am_Object zone = zones.GetRecord(z);
        if (!zone.Valid())
            break;
        zone.Get_Object(PERASGNMT_ZONE_TYPE).Set(SLOT_LIST_INDEX, Am_Value(kZoneTypeCnv));
        const CDbRecSet channels = PerAsgnmtChannels(zone);
        // The count is cut to what the zone can hold. Channels are only added, never removed,
        // which suits the fresh zones of ResetZones.
        const int wanted = std::min(channelCounts[k], channels.GetMaxRecords());
        if (wanted > channels.GetNumberOfRecords())
            channels.AddRecordsAtEnd(wanted - channels.GetNumberOfRecords());
        for (int j = 1; j <= wanted; ++j) {
            if (++p > count)
                p = 1;
            SelectCnvPerRefInList(CDbListInfo(channels.GetRecord(j).Get_Object(PERASGNMT_CHAN_PER)), p);
            // handled counts the channels filled so far. Once it reaches count, each personality
            // has had its first channel, and later rounds must not rename it. With 2 old
            // personalities and no JX zones, number 3 on the third channel of the first zone
            // becomes "Zone 1 CH 3".
            if (p > old && handled < count) {
                CString alias;
                alias.Format("%s%d %s%d", "Zone ", z, "CH ", j);
                personalities.GetRecord(p).Get_Object(CNVPER_ALIAS).Set(SLOT_VALUE, Am_Value(alias.GetString()));
            }
            ++handled;
        }
    }
}

void BuildWizardZones(int jxZones, const std::vector<int>& channelCounts)
{
    CDbUserAction action;  // the zones and what follows from them are the user's
    // The order matters: all zones must exist before they are filled, JX zones from number 1 and
    // conventional ones behind them.
    ResetZones(jxZones + static_cast<int>(channelCounts.size()));
    CreateWizardLTRZones(jxZones);
    CreateWizardCnvZones(channelCounts, jxZones);
    // Repeated because the two steps before may have added personalities, whose references did not
    // exist when ResetZones set them.
    PointDataRevertAtZoneOne();
}

bool RebuildSingleZone()
{
    CDbUserAction action;  // the zones and what follows from them are the user's
    ResetZones(1);
    const CDbRecSet channels = GetZoneChannelRecSet(1);
    if (!channels.Valid())
        return false;
    // The two flags differ: failed means that a fill had personalities but placed none, leftOut
    // that at least one was not placed. With 3 of 5 placed the user is warned, yet the result is
    // true.
    bool failed = false;
    bool leftOut = false;
    // The fresh zone's first channel belongs to the JX fill on JX models, and conventional
    // personalities are appended behind it. On other models the conventional fill starts in that
    // channel.
    bool reuse = true;
    if (CurrentModelCaps().ltrCapable) {
        const int count = RecordCount(kLtrPerPart);
        const int placed = PlaceLtrChannels(channels, count, reuse);
        // An empty personality set is no failure; there was simply nothing to place.
        failed = count > 0 && placed == 0;
        leftOut = placed < count;
        reuse = false;
    }
    const int count = RecordCount(CNVPER_RECSET);
    const int placed = PlaceCnvChannels(channels, count, reuse);
    failed = failed || (count > 0 && placed == 0);
    leftOut = leftOut || placed < count;
    // Whoever was left out is named once, also when the rest did fit.
    if (leftOut)
        win::MessageBox(Text(IDS_LEFT_OUT).GetString(), {}, MB_OK | MB_ICONWARNING);
    return !failed;
}

UINT CheckWizardZoneCounts(int cnvZones, int jxZones)
{
    // Added in 64 bits, because an up-down's error value can make a count very large. Such a count
    // then ends in the refusal for too many zones.
    const long long total = static_cast<long long>(cnvZones) + jxZones;
    if (total > kPerAsgnmtMaxZones)
        return IDS_TOO_MANY_ZONES;
    if (total == 0)
        return IDS_NO_ZONES;
    return 0;
}

UINT CheckWizardChannelCounts(const std::vector<int>& counts)
{
    // Each count is checked before it is added, so the sum stays meaningful. An empty list passes
    // with a total of 0, which allows a rebuild with JX zones only.
    const int max = GetModelMaxChannelsPerZone();
    long long total = 0;
    for (int c : counts) {
        if (c < 1 || c > max)
            return IDS_CHANNELS_RANGE;
        total += c;
    }
    if (total > kPerAsgnmtMaxChannelTotal)
        return IDS_TOO_MANY_CHANNELS;
    return 0;
}

CString WizardMessage(UINT id)
{
    CString text;
    switch (id) {
    case IDS_CHANNELS_RANGE: text.Format(Text(id).GetString(), 1, GetModelMaxChannelsPerZone()); break;
    case IDS_TOO_MANY_ZONES: text.Format(Text(id).GetString(), kPerAsgnmtMaxZones); break;
    // The text has a %s where a range belongs, so the range is built first, starting with a space,
    // and put in place of those two characters. A text without %s is shown unchanged.
    case IDS_TOO_MANY_CHANNELS: {
        CString range;
        range.Format(" %d - %d", 1, kPerAsgnmtMaxChannelTotal);
        std::string format = Text(id).GetString();
        const std::size_t at = format.find("%s");
        if (at != std::string::npos)
            format.replace(at, 2, range.GetString());
        text = format.c_str();
        break;
    }
    // All other texts are returned unformatted; a new text with placeholders needs a case of its
    // own here.
    default: text = Text(id); break;
    }
    return text;
}

bool RunPerAsgnmtWizard(CDocument* doc)
{
    // The dialogs below are found by template id, so their templates have to be registered before
    // the first of them opens.
    RegisterPerAsgnmtWindowResources();
    bool rebuilt = false;
    if (ModelHasDisplay()) {
        CPerAsgnmtWizardPropertySheet sheet;
        // By the time this result arrives, page 2 has already rebuilt the zones in its finish
        // handler. Any other way of closing the sheet counts as no rebuild.
        rebuilt = sheet.DoModal() == ID_WIZFINISH;
    } else {
        CPerAsgnmtConfirmDlg confirm(AfxGetMainWnd());
        const INT_PTR answer = confirm.DoModal();
        // DoModal returns -1 when the dialog could not be created, which is reported to the user
        // rather than taken for a "no".
        if (answer == -1) {
            win::MessageBox(kDialogCreateFailed, {}, MB_OK | MB_ICONSTOP);
            return false;
        }
        if (answer != IDOK)
            return false;
        // Set before the call, since even a rebuild that reports failure has already replaced the
        // zones.
        rebuilt = true;
        if (!RebuildSingleZone())
            win::MessageBox(Text(IDS_REBUILD_FAILED).GetString(), {}, MB_OK | MB_ICONSTOP);
    }
    // The zones were thrown away and made anew in this document, whether
    // every personality found its place or not.
    if (rebuilt && doc) {
        // Passing nullptr names no view as the source of the change, so every view is updated.
        doc->SetModifiedFlag(TRUE);
        doc->UpdateAllViews(nullptr);
    }
    return rebuilt;
}

// ---- Confirmation ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPerAsgnmtConfirmDlg, CDialog)
    ON_COMMAND(IDHELP, OnHelp)
END_MESSAGE_MAP()

CPerAsgnmtConfirmDlg::CPerAsgnmtConfirmDlg(CWnd* parent) : CDialog(IDD_PER_ASGNMT_CONFIRM, parent) {}

void CPerAsgnmtConfirmDlg::OnHelp() { ShowWizardHelp(); }

// ---- Page 1 ----------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPerAsgnmtWizardPropertyPage1, CPropertyPage)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CPerAsgnmtWizardPropertyPage1::CPerAsgnmtWizardPropertyPage1() : CPropertyPage(IDD_PER_ASGNMT_WIZARD1) {}

void CPerAsgnmtWizardPropertyPage1::OnHelp() { ShowWizardHelp(); }

BOOL CPerAsgnmtWizardPropertyPage1::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // On JX models the JX controls take the upper place and push the conventional ones down to
    // 175; elsewhere the latter stand at 75 themselves.
    int y = 75;
    if (CurrentModelCaps().ltrCapable) {
        MakeControl(m_prompt[1], this, WC_STATIC, Text(IDS_LTR_ZONES_PROMPT).GetString(), SS_LEFT, 0,
                    PageRect(130, 75, 330, 105), kFirstCtrlId + 10);
        MakeCountControls(this, m_edit[1], m_spin[1], PageRect(185, 115, 225, 139), SpinRect(225, 112, 230, 141),
                          kFirstCtrlId + 11, 0, kPerAsgnmtMaxZones, 1);
        y = 175;
    }
    MakeControl(m_prompt[0], this, WC_STATIC, Text(IDS_CNV_ZONES_PROMPT).GetString(), SS_LEFT, 0,
                PageRect(130, y, 330, y + 30), kFirstCtrlId);
    // JX models may ask for 0 conventional zones, as JX zones can suffice. Other models need at
    // least 1.
    MakeCountControls(this, m_edit[0], m_spin[0], PageRect(185, y + 40, 225, y + 64), SpinRect(225, y + 37, 230, y + 66),
                      kFirstCtrlId + 1, CurrentModelCaps().ltrCapable ? 0 : 1, kPerAsgnmtMaxZones, 1);
    return TRUE;
}

BOOL CPerAsgnmtWizardPropertyPage1::OnSetActive()
{
    const BOOL result = CPropertyPage::OnSetActive();
    // Set on every activation, because page 2 changes the sheet's buttons and the user can come
    // back from it.
    if (CPropertySheet* sheet = GetSheet())
        sheet->SetWizardButtons(PSWIZB_NEXT);
    return result;
}

int CPerAsgnmtWizardPropertyPage1::GetCnvZoneCount() const
{
    // Before the page has been created the up-down has no window to ask, and the count is 0.
    return m_spin[0].m_hWnd ? m_spin[0].GetPos() : 0;
}

int CPerAsgnmtWizardPropertyPage1::GetLtrZoneCount() const
{
    return CurrentModelCaps().ltrCapable && m_spin[1].m_hWnd ? m_spin[1].GetPos() : 0;
}

LRESULT CPerAsgnmtWizardPropertyPage1::OnWizardNext()
{
    const int cnvZones = GetCnvZoneCount();
    const int jxZones = GetLtrZoneCount();
    // Returning -1 keeps the user on this page, 0 lets the wizard move on. Counts that break a
    // limit are refused outright before the question about unused personalities is asked.
    if (const UINT refused = CheckWizardZoneCounts(cnvZones, jxZones)) {
        win::MessageBox(WizardMessage(refused).GetString(), {}, MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    if (CurrentModelCaps().ltrCapable && IsBelowLtrPerCount(jxZones) && !AskGoOn(IDS_LTR_UNUSED))
        return -1;
    return 0;
}

// ---- Page 2 ----------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPerAsgnmtWizardPropertyPage2, CPropertyPage)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CPerAsgnmtWizardPropertyPage2::CPerAsgnmtWizardPropertyPage2(CPerAsgnmtWizardPropertyPage1& first)
    : CPropertyPage(IDD_PER_ASGNMT_WIZARD2), m_first(first)
{
}

// The vectors are still empty if the page was never shown, in which case there is nothing to free.
CPerAsgnmtWizardPropertyPage2::~CPerAsgnmtWizardPropertyPage2() { DestroyWizardZoneControls(); }

void CPerAsgnmtWizardPropertyPage2::OnHelp() { ShowWizardHelp(); }

BOOL CPerAsgnmtWizardPropertyPage2::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // Clamped at 0 before the cast, since a negative number would turn into a huge size. The slots
    // stay null until OnSetActive fills them.
    const std::size_t max = static_cast<std::size_t>(std::max(GetMaxZoneCount(), 0));
    m_labels.assign(max, nullptr);
    m_edits.assign(max, nullptr);
    m_spins.assign(max, nullptr);
    return TRUE;
}

void CPerAsgnmtWizardPropertyPage2::DestroyWizardZoneControls()
{
    // Called on every visit, before the rebuild and from the destructor, so it must work when
    // repeated: the prompt's window is tested, and the pointers are set to null after the deletes.
    // Deleting an MFC control also destroys its window.
    if (m_prompt.m_hWnd)
        m_prompt.DestroyWindow();
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        delete m_spins[i];
        delete m_edits[i];
        delete m_labels[i];
        m_spins[i] = nullptr;
        m_edits[i] = nullptr;
        m_labels[i] = nullptr;
    }
}

int CPerAsgnmtWizardPropertyPage2::GetZoneControlCount() const
{
    // Slots are filled from the front without gaps, so a count of n means that Spin(1) to Spin(n)
    // exist. OnWizardFinish relies on this when it uses Spin without a null test.
    return static_cast<int>(std::count_if(m_spins.begin(), m_spins.end(), [](const auto* s) { return s != nullptr; }));
}

CSpinButtonCtrl* CPerAsgnmtWizardPropertyPage2::Spin(int zone) const
{
    return zone >= 1 && zone <= static_cast<int>(m_spins.size()) ? m_spins[static_cast<std::size_t>(zone - 1)]
                                                                  : nullptr;
}

CString CPerAsgnmtWizardPropertyPage2::GetPromptText() const
{
    CString text;
    if (m_prompt.m_hWnd)
        m_prompt.GetWindowText(text);
    return text;
}

BOOL CPerAsgnmtWizardPropertyPage2::OnSetActive()
{
    const BOOL result = CPropertyPage::OnSetActive();
    // The user may have gone back and changed the number of zones, so the old controls go before
    // new ones take their ids and slots.
    DestroyWizardZoneControls();
    // Never more rows than OnInitDialog made slots for.
    const int n = std::min(m_first.GetCnvZoneCount(), static_cast<int>(m_spins.size()));
    if (n > 0)
        MakeControl(m_prompt, this, WC_STATIC, Text(IDS_CHANNELS_PROMPT).GetString(), SS_LEFT, 0,
                    PageRect(55, 15, 465, 80), kFirstCtrlId);
    else
        MakeControl(m_prompt, this, WC_STATIC, Text(IDS_NO_CNV_ZONES).GetString(), SS_LEFT, 0,
                    PageRect(55, 45, 400, 80), kFirstCtrlId);
    for (int k = 1; k <= n; ++k) {
        // Zones 1 to 8 fill the left column and later ones start again at the top of the right.
        // Zone 10 gets x1 = 235 and y = 55 + 30 * (9 % 8) = 85, level with zone 2.
        const bool second = k > 8;
        const int x1 = second ? 235 : 65, x2 = second ? 290 : 120, x3 = second ? 330 : 160;
        const int y = 55 + 30 * ((k - 1) % 8);
        const std::size_t i = static_cast<std::size_t>(k - 1);
        CString label;
        label.Format(Text(IDS_ZONE_LABEL).GetString(), k);
        m_labels[i] = new CStatic;
        MakeControl(*m_labels[i], this, WC_STATIC, label.GetString(), SS_LEFT, 0, PageRect(x1, y, x1 + 55, y + 30),
                    kFirstCtrlId + 1 + 3 * i);
        m_edits[i] = new CEdit;
        m_spins[i] = new CSpinButtonCtrl;
        MakeCountControls(this, *m_edits[i], *m_spins[i], PageRect(x2, y, x2 + 40, y + 24),
                          SpinRect(x3, y - 3, x3 + 5, y + 26), kFirstCtrlId + 2 + 3 * static_cast<UINT>(i), 1,
                          GetModelMaxChannelsPerZone(), 0);
    }
    if (CPropertySheet* sheet = GetSheet())
        sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    return result;
}

BOOL CPerAsgnmtWizardPropertyPage2::OnWizardFinish()
{
    // The counts are copied out first, because the controls that hold them are destroyed before
    // the rebuild starts.
    std::vector<int> counts;
    for (int k = 1; k <= GetZoneControlCount(); ++k)
        counts.push_back(Spin(k)->GetPos());
    if (const UINT refused = CheckWizardChannelCounts(counts)) {
        win::MessageBox(WizardMessage(refused).GetString(), {}, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // The check above has bounded the sum, so it fits an int.
    const int total = std::accumulate(counts.begin(), counts.end(), 0);
    if (IsBelowCnvPerCount(total) && !AskGoOn(IDS_CNV_UNUSED))
        return FALSE;
    const int jxZones = m_first.GetLtrZoneCount();
    // This also destroys the prompt's window, which frees m_prompt to be created again with the
    // wait text.
    DestroyWizardZoneControls();
    // The wait text is wider than the page: it is kept inside it.
    CRect wait = PageRect(25, 100, 600, 200);
    // The converted rectangle runs from 16 to 400. Limiting its right edge to 317 - 16 = 301
    // leaves the same margin on both sides.
    wait.right = std::min<LONG>(wait.right, kPage2Width - wait.left);
    wait.bottom = std::min<LONG>(wait.bottom, kPage2Height);
    MakeControl(m_prompt, this, WC_STATIC, Text(IDS_PLEASE_WAIT).GetString(), SS_LEFT, 0, wait, kFirstCtrlId);
    // The rebuild runs inside this handler and holds up the message loop, so painting is requested
    // now instead of waiting until the work is over.
    UpdateWindow();
    BeginWaitCursor();
    BuildWizardZones(jxZones, counts);
    EndWaitCursor();
    return CPropertyPage::OnWizardFinish();
}

// ---- Sheet -----------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPerAsgnmtWizardPropertySheet, CPropertySheet)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CPerAsgnmtWizardPropertySheet::CPerAsgnmtWizardPropertySheet()
    : CPropertySheet(IDS_WIZARD_CAPTION, nullptr), m_page2(m_page1)
{
    // Both pages are members, so the sheet does not delete them. m_page1 is declared before
    // m_page2 and must stay so, because m_page2 is constructed with a reference to it. The order
    // of adding is the order in the wizard.
    AddPage(&m_page1);
    AddPage(&m_page2);
    SetWizardMode();
}

void CPerAsgnmtWizardPropertySheet::OnHelp() { ShowWizardHelp(); }
