// Summary report: the printable and savable text summary of the whole
// codeplug.
//
// What the codeplug document uses of this feature: the summary dialog, which
// the document also makes without showing it, only to build the text it
// writes into the summary files of the external applications.
#pragma once

#include "platform/mfc/mfc_dialog.h"

#include <string>

constexpr UINT IDD_PRINT_SUMMARY = 2900;
constexpr UINT IDC_SUMMARY_TEXT = 2413;
constexpr UINT IDC_SUMMARY_PRINT = 2412;
constexpr UINT IDC_SUMMARY_SAVE = 38004;

// The modal dialog 2900 "Печать сводки": the summary read-only in a
// fixed-pitch edit, with "Печать", "Сохранить в файл" and "Закрыть".
class CPrintSummaryDlg : public CDialog {
public:
    explicit CPrintSummaryDlg(CWnd* parent = nullptr);
    ~CPrintSummaryDlg() override;

    // The whole summary text of the active codeplug, cp1251, lines ended by
    // CR LF. Needs no window; leaves the text member alone.
    std::string BuildSummaryText();
    // The text the dialog built when it opened (empty before).
    const std::string& SummaryText() const { return m_text; }

    BOOL OnInitDialog() override;
    void OnCancel() override;
    // Button 2412: prints the text page by page on a printer the user picks.
    void OnPrintText();
    // Button 38004: saves the text to a file the user names.
    void OnSaveToFile();
    // Writes "Telvyn.txt" beside every registered external application.
    void WriteSummaryNextToExtApps();

    // Sections 1-5, each a new string.
    std::string BuildGeneralInfoSection();
    std::string BuildZoneSummarySection();
    std::string BuildZoneDataSection();
    std::string BuildButtonSection();
    std::string BuildPhoneListSection();

    // Zone texts (zone numbers from 1).
    std::string BuildLtrZoneInfo(int zone);
    std::string BuildCnvZoneInfo(int zone);
    std::string BuildMixedZoneInfo(int zone);
    // Personality texts (record numbers from 1; one that names no record
    // gives "-").
    std::string BuildLtrChannelInfo(int ltrPersonality);
    std::string BuildCnvChannelInfo(int channel, int cnvPersonality);

    // Button texts.
    std::string BuildPortableCnvButtons();
    std::string BuildPortableLtrButtons();
    std::string BuildMobileCnvButtons();
    std::string BuildMobileLtrButtons();

protected:
    DECLARE_MESSAGE_MAP()
    void DoDataExchange(CDataExchange*) override {}

private:
    std::string m_text;
};

// Registers dialog template 2900 (once; later calls do nothing).
void RegisterSummaryResources();
