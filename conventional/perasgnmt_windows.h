// The personality-assignment window (window and command 35009): one zone at
// a time in a sheet of two pages, the zone (alias, type, JX personality) and
// its channels in a grid (alias, personality and, on JX models, group); and
// the wizard (command 33911) that rebuilds every zone from a few numbers.
//
// Its dialog templates and texts are registered by
// RegisterPerAsgnmtWindowResources; its window representations by
// RegisterPerAsgnmtWinReps.
#pragma once

#include "platform/ud/ud_pages.h"
#include "platform/ud/ud_table.h"
#include "platform/ud/ud_views.h"

#include <vector>

constexpr UINT ID_FUNC_PER_ASGNMT = 35009;    // window and command id
constexpr UINT IDS_PER_ASGNMT_CAPTION = 9496; // "Распределение персональностей по зонам"
constexpr UINT IDD_PER_ASGNMT_ZONE = 5518;    // "Зона"
constexpr UINT IDD_PER_ASGNMT_CHANNELS = 5519; // "Каналы"
constexpr UINT kPerAsgnmtZoneHelpTopic = 136590;
constexpr UINT kPerAsgnmtChanHelpTopic = 0x2158F;   // 0x20000 plus 5519

// One control of the zone page and the zone field it shows, in binding order.
struct PerAsgnmtControl {
    UINT ctrlId;
    Am_Slot_Key fieldKey;
    bool radioGroup;
    bool aliasMask;
};
const std::vector<PerAsgnmtControl>& GetPerAsgnmtZoneControls();

void RegisterPerAsgnmtWindowResources();

// The zone page. Without a path for the zones it binds nothing and leaves
// its controls disabled.
class CPerAsgnmtZonePage : public CudRecPage {
    DECLARE_DYNAMIC(CPerAsgnmtZonePage)
public:
    CPerAsgnmtZonePage();
    BOOL ConnectDB(int recNum, const CDbParentArray& parents) override;
    void DoDataExchange(CDataExchange* dx) override;

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnShowZoneHelp(WPARAM wParam, LPARAM lParam);
};

// The grid of the channels of the zone shown (dialog 161 in page 5519).
class CPerAsgnmtChanTblPgDlg : public CudTblControlDlg {
    DECLARE_DYNAMIC(CPerAsgnmtChanTblPgDlg)
public:
    CPerAsgnmtChanTblPgDlg(UINT windowId, UINT dialogId, Am_Slot_Key partKey, CWnd* parent);
    BOOL ConnectDbColumns(int recNum, const CDbParentArray& parents) override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnChanHelpHitTest(WPARAM wParam, LPARAM lParam);
};

class CPerAsgnmtChanTblPage : public CudTblPage {
    DECLARE_DYNAMIC(CPerAsgnmtChanTblPage)
public:
    explicit CPerAsgnmtChanTblPage(UINT dialogId = IDD_PER_ASGNMT_CHANNELS);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    CPerAsgnmtChanTblPgDlg* GetGrid() const { return m_pGrid; }

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnShowChanHelp(WPARAM wParam, LPARAM lParam);
    CPerAsgnmtChanTblPgDlg* m_pGrid = nullptr;
};

// The sheet, a child of its view: (window id, caption string, part key,
// view).
class CPerAsgnmtPSheet : public CudRecPSheet {
    DECLARE_DYNAMIC(CPerAsgnmtPSheet)
public:
    CPerAsgnmtPSheet(UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent);
    void PostNcDestroy() override;
};

class CPerAsgnmtSRecVw : public CudSingleRecVw {
    DECLARE_DYNCREATE(CPerAsgnmtSRecVw)
public:
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    CPerAsgnmtPSheet* GetSheet() const { return static_cast<CPerAsgnmtPSheet*>(m_pChildWnd); }
};

// ---- The wizard ------------------------------------------------------------------------------------
// The rebuilds behind the wizard, on the database in use. Each makes the
// zones anew: exactly `n` fresh zones first (ResetZones), whatever the zone
// set held.
void ResetZones(int n);
// JX zones 1..jxZones on JX personalities 1, 2, ... (added up to the model's
// maximum), then one conventional zone per count whose channels take the
// conventional personalities in order, wrapping round; personalities the
// rebuild adds are named after the first channel they are placed on.
void BuildWizardZones(int jxZones, const std::vector<int>& channelCounts);
void CreateWizardLTRZones(int jxZones);
void CreateWizardCnvZones(const std::vector<int>& channelCounts, int jxZones);
// The single zone of a radio without a display: every JX personality's
// groups, then every conventional personality, as far as the zone's channels
// go. Message 2832 when some personality was left out; false only when a
// fill placed nothing.
bool RebuildSingleZone();

// The wizard's checks: the message id that refuses the counts, or 0.
UINT CheckWizardZoneCounts(int cnvZones, int jxZones);        // 2842, 2843
UINT CheckWizardChannelCounts(const std::vector<int>& counts); // 2840, 2844
// Formats a wizard message (2840, 2842, 2844 get their numbers).
CString WizardMessage(UINT id);

// The wizard's help topic (its sheet and the confirmation dialog).
constexpr UINT kPerAsgnmtWizardHelpTopic = 135610;
constexpr UINT IDD_PER_ASGNMT_CONFIRM = 2524;
constexpr UINT IDD_PER_ASGNMT_WIZARD1 = 4538;
constexpr UINT IDD_PER_ASGNMT_WIZARD2 = 4539;

// "Вы уверены, ...?" before the single zone of a radio without a display is
// rebuilt: "Да" (IDOK), "Нет" (IDCANCEL), "Справка".
class CPerAsgnmtConfirmDlg : public CDialog {
    DECLARE_DYNAMIC(CPerAsgnmtConfirmDlg)
public:
    explicit CPerAsgnmtConfirmDlg(CWnd* parent = nullptr);

protected:
    DECLARE_MESSAGE_MAP()
    void OnHelp();
};

// Page 1: the numbers of conventional zones (index 0) and of JX zones
// (index 1, JX models only), each an edit with its up-down.
class CPerAsgnmtWizardPropertyPage1 : public CPropertyPage {
    DECLARE_DYNAMIC(CPerAsgnmtWizardPropertyPage1)
public:
    CPerAsgnmtWizardPropertyPage1();
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    // The positions of the up-downs; the error flag, when the typed text is
    // no number in range, makes a count larger than every limit. 0 for the
    // JX count on models without JX.
    int GetCnvZoneCount() const;
    int GetLtrZoneCount() const;
    CSpinButtonCtrl& Spin(int index) { return m_spin[index]; }

protected:
    DECLARE_MESSAGE_MAP()
    void OnHelp();
    CStatic m_prompt[2];
    CEdit m_edit[2];
    CSpinButtonCtrl m_spin[2];
};

// Page 2: one channel count per conventional zone (two columns beyond 8),
// made anew on every visit.
class CPerAsgnmtWizardPropertyPage2 : public CPropertyPage {
    DECLARE_DYNAMIC(CPerAsgnmtWizardPropertyPage2)
public:
    explicit CPerAsgnmtWizardPropertyPage2(CPerAsgnmtWizardPropertyPage1& first);
    ~CPerAsgnmtWizardPropertyPage2() override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;
    void DestroyWizardZoneControls();
    int GetZoneControlCount() const;
    CSpinButtonCtrl* Spin(int zone) const;   // 1-based; null when not made
    CString GetPromptText() const;

protected:
    DECLARE_MESSAGE_MAP()
    void OnHelp();
    CPerAsgnmtWizardPropertyPage1& m_first;
    CStatic m_prompt;
    std::vector<CStatic*> m_labels;
    std::vector<CEdit*> m_edits;
    std::vector<CSpinButtonCtrl*> m_spins;
};

class CPerAsgnmtWizardPropertySheet : public CPropertySheet {
    DECLARE_DYNAMIC(CPerAsgnmtWizardPropertySheet)
public:
    CPerAsgnmtWizardPropertySheet();
    CPerAsgnmtWizardPropertyPage1 m_page1;
    CPerAsgnmtWizardPropertyPage2 m_page2;

protected:
    DECLARE_MESSAGE_MAP()
    void OnHelp();
};
