// The dialog's two working buttons: printing the summary page by page with
// a header, rules and page numbers, and saving it to a text file.
#include "report/report.h"
#include "report/summary_internal.h"

#include "identity/model_caps.h"
#include "platform/mfc/mfc_app.h"
#include "platform/win/services.h"

using namespace summary;

namespace {

const char kSaveFilter[] = "Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*||";
const char kPrintFailed[] = "Не удалось напечатать сводку: ";
const char kSaveFailed[] = "Не удалось сохранить сводку в файл ";

// The same serial and model number fields as in the general information section. Without the
// radio's information part, both read as empty and the labels remain.
std::string SummaryPageHeader()
{
    const Am_Object info = RootPart(kRadInfo);
    return "Серийный номер: " + Text(FieldOf(info, 6302)) + ", Model Num: " +
           ModelRegionPrefix(CurrentModelCaps().regionId) + Text(FieldOf(info, 6303));
}

} // namespace

void CPrintSummaryDlg::OnPrintText()
{
    const std::string header = SummaryPageHeader();
    win::PrintDialogRequest request;
    request.flags = win::PD_NOSELECTION | win::PD_NOPAGENUMS | win::PD_HIDEPRINTTOFILE |
                    win::PD_USEDEVMODECOPIESANDCOLLATE;
    request.owner = GetSafeHwnd();
    std::unique_ptr<win::PrintDevice> device = win::Printing().PrintDialog(request);
    if (!device)
        return;  // cancelled: nothing printed, nothing said

    win::PrintFont font;
    font.face = "Courier New";
    // A tenth of an inch in device units: 60 at 600 dots per inch.
    font.height = device->GetDeviceCaps(win::LOGPIXELSY) / 10;
    device->SelectFont(font);
    const int width = device->GetDeviceCaps(win::HORZRES);
    const int height = device->GetDeviceCaps(win::VERTRES);
    // The text area in device units. It starts below the header (25) and the upper rule (100), and
    // stops 500 above the page bottom, clear of the lower rule at 200 and the page number at 100
    // from that edge.
    const RECT rect{200, 300, width, height - 500};
    const std::string rule(height == 6389 ? 111 : 221, '_');
    const auto decorate = [&](int page) {
        device->SelectFont(font);
        device->TextOut(100, 25, header);
        device->TextOut(100, 100, rule);
        device->TextOut(100, height - 200, rule);
        device->TextOut(width - 200, height - 100, std::to_string(page));
    };
    // Prints the text kept when the dialog opened, not a new one, so the paper matches what the
    // edit was given.
    const win::PrintOutcome outcome =
        win::PrintTextPages(*device, win::LoadString(AFX_IDS_APP_TITLE), m_text, rect, height - 500, decorate);
    if (!outcome.done) {
        AfxMessageBox((kPrintFailed + outcome.error).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    AfxMessageBox(("Напечатано в:" + device->DeviceName()).c_str(), MB_OK);
}

void CPrintSummaryDlg::OnSaveToFile()
{
    // FALSE makes this a save dialog; "txt" is added to a name typed without an extension, and an
    // existing file is asked about first.
    CFileDialog dialog(FALSE, "txt", "PrintSummary", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kSaveFilter, this);
    if (dialog.DoModal() != IDOK)
        return;
    std::string error;
    // Only a failure is reported, with the path and the reason; a successful save is silent, while
    // printing confirms.
    if (!win::WriteFileAtomically(dialog.GetPath(), m_text, &error))
        AfxMessageBox((kSaveFailed + std::string(dialog.GetPathName()) + ": " + error).c_str(),
                      MB_OK | MB_ICONEXCLAMATION);
}
