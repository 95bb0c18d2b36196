/*
 * Runs the codeplug save commands and decides whether opening a radio path may go on. Both save
 * commands share one routine: the whole-codeplug check, the version and model question for plain
 * Save, the file dialog, the framework's save and finally the summary files. That routine reaches
 * the document only through a host object. The concrete hosts keep a reference to one document and
 * forward each question to it, so the document must outlive them.
 */
#include "document/doc_roads.h"

#include "document/cp_check.h"
#include "document/doc_commands.h"
#include "document/radio_recovery.h"
#include "document/tavik_doc.h"
#include "platform/dev/udc_dr_qel_doc.h"
#include "platform/udc/fh_file_handler.h"
#include "platform/udc/udc_qel_doc.h"
#include "platform/ui/ui_doc.h"

namespace {

// RADINFO is the part looked up from the database root; the other two are fields looked up inside
// it.
enum : Am_Slot_Key {
    RADINFO = 6301,
    RADINFO_SERIAL = 6302,
    RADINFO_MODEL_NUMBER = 6303,
};

// Each lookup is guarded, so a missing root, part, field or value ends as an empty string and the
// dialog can still be filled in.
CString FieldText(const Am_Object& root, Am_Slot_Key field)
{
    if (!root.Valid())
        return CString();
    const Am_Object info = root.Get_Part(RADINFO);
    const Am_Object f = info.Valid() ? info.Get_Part(field) : Am_Object();
    const Am_Value v = f.Valid() ? f.Get(SLOT_VALUE) : Am_Value();
    return CString(v.Valid() ? v.AsString().c_str() : "");
}

void Save(CDocSaveHost& host, bool saveAs)
{
    CudcQelDoc& doc = host.Document();
    if (host.CheckWholeCodeplug() == 0)
        return;
    // Only plain Save asks here. An answer of 0 leaves before the dialog, with the chosen flag
    // untouched.
    if (!saveAs) {
        if (doc.GetVersionModelFromUser(3, nullptr, nullptr) == 0)
            return;
        doc.m_bVersionModelChosen = TRUE;
    }
    const Am_Object root = doc.GetDatabase();
    const strUiFileDlgInfo info(CString(doc.GetCustomerInfo().c_str()), FieldText(root, RADINFO_SERIAL),
                                FieldText(root, RADINFO_MODEL_NUMBER), 0, 1, 1);
    const std::string ext = CFhFileHandler::GetFileExtension(CFhFileHandler::FH_CODEPLUG);
    const std::string filter =
        BuildSaveFilter(doc.GetVersionName(static_cast<signed char>(doc.GetSaveAsVersionIndex())).GetString(), ext);
    CUiFileDlg dialog(info, filter.c_str(), "cpg", "Codeplug", nullptr);
    if (saveAs)
        doc.DoCustomFileSaveAs(&dialog);
    else
        doc.DoCustomFileSave(&dialog);
    // Evaluated after the save, so it judges the document as the save left it.
    if (!doc.HasInvalidField() && !host.HasEmergencyRevertConflict())
        WriteSummaryTextFiles();
}

} // namespace

bool OfferRecoveryBeforeOpen(const std::string& pathName)
{
    if (GetFileExtension(pathName) != CudcDrQelDoc::kDeviceExtension)
        return true;
    return OfferRadioRecovery() == RecoveryOffer::Continue;
}

// The leading :: is needed: without it the name would find this member, which takes no argument,
// and the call would not compile.
int CDocSaveHost::CheckWholeCodeplug() { return ::CheckWholeCodeplug(m_doc.GetDatabase()); }

// A bar separates the shown text from the pattern and a double bar ends the list. Name "5.00" with
// extension "cpg" gives "Версия 5.00 (*.cpg)|*.cpg||".
std::string BuildSaveFilter(const std::string& versionName, const std::string& extension)
{
    return "Версия " + versionName + " " + "(*." + extension + ")" + "|" + "*." + extension + "||";
}

void OnFileSave(CDocSaveHost& host) { Save(host, false); }

void OnFileSaveAs(CDocSaveHost& host) { Save(host, true); }

// ---- CTavikDocRoads

CTavikDocRoads::CTavikDocRoads(CTavikDoc& doc)
    : m_writeHost(doc), m_checks(m_writeHost), m_commands(doc), m_saves(doc)
{
}

CTavikDocRoads::~CTavikDocRoads() = default;

Am_Object CTavikDocRoads::WriteHost::GetDatabase() { return m_doc.GetDatabase(); }
int CTavikDocRoads::WriteHost::GetCallingDirection() { return m_doc.GetQelCallingAppInfo().direction; }
int CTavikDocRoads::WriteHost::GetCallingFileType() { return m_doc.GetQelCallingAppInfo().fileType; }
bool CTavikDocRoads::WriteHost::HasEmergencyRevertConflict() { return m_doc.HasEmergencyRevertConflict(); }

// Keeps its own CTavikDoc reference beside the base's, which is private and typed as the framework
// document.
CTavikDocRoads::SaveHost::SaveHost(CTavikDoc& doc) : CDocSaveHost(doc), m_doc(doc) {}
bool CTavikDocRoads::SaveHost::HasEmergencyRevertConflict() { return m_doc.HasEmergencyRevertConflict(); }
