// The codeplug document: construction and context, the roads new, open and
// save, the set-up after every new or open, the clearing of its contents,
// and the version and model operations.
#include "document/tavik_doc.h"

#include "common/load_notes.h"
#include "document/doc_call_trace.h"

#include "buttons/buttons.h"
#include "common/formula_install.h"
#include "conventional/conventional.h"
#include "document/cmd_enable.h"
#include "document/debug_views.h"
#include "document/doc_commands.h"
#include "document/doc_versions.h"
#include "document/obd_import.h"
#include "document/tavik_view.h"
#include "document/write_checks.h"
#include "identity/radinfo_db.h"
#include "identity/mdf_db.h"
#include "identity/radinfo_block.h"
#include "radiocfg/radiocfg.h"
#include "signalling/signalling.h"
#include "tones/tones.h"
#include "platform/mfc/mfc_app.h"
#include "platform/udc/udc_xchg.h"
#include "platform/ui/ui_objbrow.h"
#include "platform/win/msgbox.h"
#include "platform/win/resources.h"
#include "platform/win/winuser.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

// Lets the framework create the document from its run-time class, which needs a constructor
// without arguments. Commands not found in the message map below go on to CudcDrQelDoc.
IMPLEMENT_DYNCREATE(CTavikDoc, CudcDrQelDoc)

BEGIN_MESSAGE_MAP(CTavikDoc, CudcDrQelDoc)
    ON_COMMAND(ID_FILE_SAVE_CODEPLUG, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS_CODEPLUG, OnFileSaveAs)
    ON_COMMAND(ID_WRITE_DEVICE, OnWriteDevice)
    ON_COMMAND(ID_WRITE_DEVICE_DIRECT, OnWriteDeviceDirect)
    ON_COMMAND(ID_SEND_MAIL, OnSendMail)
    ON_COMMAND(ID_EXPORT_LTR_SITE, OnExportLTRSite)
    ON_COMMAND(ID_IMPORT_LTR_SITE, OnImportLTRSite)
    ON_COMMAND(ID_PER_ASGNMT_WIZARD, OnPerAsgnmtWizard)
    ON_COMMAND(ID_IMPORT_OPTNBOARD, OnImportOptnBoard)
    ON_COMMAND(ID_DEBUG_BLAST_TO_RADIO, OnDebugBlastToRadio)
    // The debug views of the database (menu 4536).
    ON_COMMAND_EX(33869, OnShowDebugDbView)
    ON_COMMAND_EX(34012, OnShowDebugDbView)
    ON_COMMAND_EX(34011, OnShowDebugDbView)
    ON_COMMAND_EX(34010, OnShowDebugDbView)
    ON_COMMAND_EX(34008, OnShowDebugDbView)
    ON_COMMAND_EX(34009, OnShowDebugDbView)
    ON_COMMAND_EX(34007, OnShowDebugDbView)
    ON_COMMAND_EX(34013, OnShowDebugDbView)
    ON_COMMAND_EX(34014, OnShowDebugDbView)
    ON_COMMAND_EX(33872, OnShowDebugDbView)
    // The Function menu's commands, enabled from the document's flags.
    ON_UPDATE_COMMAND_UI(ID_FEAT_CNV_PERS, OnUpdateFeatureCommand)
    ON_UPDATE_COMMAND_UI(ID_FEAT_CNV_BUTTONS, OnUpdateFeatureCommand)
    ON_UPDATE_COMMAND_UI(ID_FEAT_LTR_BUTTONS, OnUpdateFeatureCommand)
    ON_UPDATE_COMMAND_UI(ID_FEAT_MENU_ITEMS, OnUpdateFeatureCommand)
    ON_UPDATE_COMMAND_UI(ID_FEAT_ONE_TOUCH, OnUpdateFeatureCommand)
    ON_UPDATE_COMMAND_UI(ID_FEAT_SIG_CFG, OnUpdateFeatureCommand)
    ON_UPDATE_COMMAND_UI(ID_FEAT_ZUV_SYS, OnUpdateFeatureCommand)
    ON_UPDATE_COMMAND_UI(ID_FEAT_PILVAN_SYS, OnUpdateFeatureCommand)
    ON_UPDATE_COMMAND_UI(ID_FEAT_DTMF_SYS, OnUpdateFeatureCommand)
    ON_UPDATE_COMMAND_UI(ID_FEAT_CALL_LIST, OnUpdateFeatureCommand)
    ON_UPDATE_COMMAND_UI(ID_FEAT_ZUV_CALL, OnUpdateFeatureCommand)
    ON_UPDATE_COMMAND_UI(ID_FEAT_PILVAN_CALL, OnUpdateFeatureCommand)
    ON_UPDATE_COMMAND_UI(ID_FEAT_DTMF_CALL, OnUpdateFeatureCommand)
    ON_UPDATE_COMMAND_UI(ID_FEAT_PHONE_SYS, OnUpdateFeatureCommand)
    ON_UPDATE_COMMAND_UI(ID_FEAT_PHONE_LIST, OnUpdateFeatureCommand)
    ON_UPDATE_COMMAND_UI(ID_FEAT_ZUV_MESSAGE, OnUpdateFeatureCommand)
    ON_UPDATE_COMMAND_UI(ID_FEAT_ZUV_STATUS, OnUpdateFeatureCommand)
    ON_UPDATE_COMMAND_UI(ID_FEAT_LTR_SITE, OnUpdateFeatureCommand)
    ON_UPDATE_COMMAND_UI(ID_FEAT_UNIV_ID, OnUpdateFeatureCommand)
    ON_UPDATE_COMMAND_UI(ID_FEAT_LTR_PERS, OnUpdateFeatureCommand)
END_MESSAGE_MAP()

namespace {

// Database keys used by number in this file. 4109 and 4121 are fields looked up within part 4100;
// the others are parts of their own.
constexpr Am_Slot_Key kRadCfgPart = 4100;
constexpr Am_Slot_Key kKeypadCfg = 4109;
constexpr Am_Slot_Key kKnobTalkgroup = 4121;
constexpr Am_Slot_Key kCnvPerPart = 4200;
constexpr Am_Slot_Key kCnvBtnPart = 4400;
constexpr Am_Slot_Key kLtrBtnPart = 4500;
constexpr Am_Slot_Key kScanPart = 5800;

// Neither this helper nor the next names a document: they read the database that is current, so
// the caller must have made the right document's context current first.
Am_Value MdfValue(Am_Slot_Key key) { return DbPart(MDF_PART).Get_Object(key).Get(SLOT_VALUE); }
int MdfIndex(Am_Slot_Key key) { return DbPart(MDF_PART).Get_Object(key).Get(SLOT_LIST_INDEX).AsInt(); }

// The two tests overlap on purpose: index 4 counts as both encoding and decoding, 3 as encoding
// only, 2 as decoding only, and any other index as neither.
bool Encodes(int index) { return index == 3 || index == 4; }
bool Decodes(int index) { return index == 2 || index == 4; }

// The knob's function is recognised by its displayed text, in either of two spellings. If the
// texts in the choice lists change, these must change with them.
bool IsContinuousKnob(const std::string& text)
{
    return text == "Выбор канала (непрерывн.)" || text == "Выбр. канал (непрерывн.)";
}

// Makes a document's context current for a question asked of it, and puts
// back the document that was current before.
class ScopedDocContext {
public:
    // The previous document is read in the initialiser, before the body replaces it; the other way
    // round the destructor would put back the wrong one.
    explicit ScopedDocContext(CDocument& doc) : m_previous(CDocument::GetCurrentContext())
    {
        AfxMakeDocumentCurrent(&doc);
    }
    ~ScopedDocContext() { AfxMakeDocumentCurrent(m_previous); }
    // A copy would put the previous document back a second time, possibly after another one had
    // become current.
    ScopedDocContext(const ScopedDocContext&) = delete;
    ScopedDocContext& operator=(const ScopedDocContext&) = delete;

private:
    CDocument* m_previous;
};

// Selects the first entry of a list field, when it is one.
void SelectFirst(const Am_Object& field)
{
    // A field that is no list is left alone, so callers need not check its kind. List indexes
    // count from 1.
    if (CDbListInfo::Is(field))
        CDbListInfo(field).SetIndex(1);
}

} // namespace

// ---------------------------------------------------------------------------
// Construction and context

CTavikDoc::CTavikDoc()
{
    // The capability defaults every new document starts from.
    ScopedCurrentModelCaps scope(m_caps);
    // These setters name no document and change the capabilities that are current. The scope
    // object above points them at m_caps and must stay alive until the last of them has run.
    SetModelOrigCpVer(1);
    SetModelMaxCnvPers(16);
    SetModelMaxLtrPers(15);
    SetModelDisplayType(1);
    SetModelErgoType(1);
    SetModelPortable(1);
    SetModelMicKeypadCfg(2);
    SetModelMaxCallStackEntries(15);
    SetModelRadioFeFlag(0);
}

// Gives up the shared toolbar, destroys the database and then withdraws the pointers that
// MakeContextCurrent handed out, since they lead to members of this object.
CTavikDoc::~CTavikDoc()
{
    LeaveDocToolBar(m_docToolBar);
    Am_Object root = GetDatabase();
    if (root.Valid())
        root.Destroy();
    // Leave nothing of this document in use after it is gone.
    if (&CurrentModelCaps() == &m_caps)
        SetCurrentModelCaps(nullptr);
    // Each pointer is compared first, because another document may be the current one while this
    // one is destroyed, and its settings must stay in force.
    if (&CurrentFrequencyBandLimits() == &m_bandLimits)
        SetCurrentFrequencyBandLimits(nullptr);
    if (&CurrentDocState() == &m_state)
        SetCurrentDocState(nullptr);
}

// Points the program-wide database, capabilities, band limits and state at this document. Code
// that takes no document argument works on these, so the methods here call this first and again
// after steps that may have switched documents. A pointer added here must also be withdrawn in the
// destructor.
void CTavikDoc::MakeContextCurrent()
{
    CudcDrQelDoc::MakeContextCurrent();
    SetCurrentModelCaps(&m_caps);
    SetCurrentFrequencyBandLimits(&m_bandLimits);
    SetCurrentDocState(&m_state);
}

// ---------------------------------------------------------------------------
// Roads

BOOL CTavikDoc::OnNewDocument()
{
    MakeContextCurrent();
    OpenInProgress() = 1;
    if (!CudcDrQelDoc::OnNewDocument())
        return FALSE;
    // The new codeplug goes through the same set-up as an opened one, so this too can return FALSE
    // when the password question is not passed.
    return SetupDocAfterOpen(UDC_NEW);
}

BOOL CTavikDoc::OnOpenDocument(const char* pathName)
{
    MakeContextCurrent();
    // Asked before anything is set aside or forced, so a user who leaves here, or who has just
    // restored the radio, keeps the document exactly as it was.
    if (!OfferRecoveryBeforeOpen(pathName ? pathName : ""))
        return FALSE;
    // The codeplug held so far stays aside until the new one is in.
    CTavikDocContents aside;
    // True only for the outermost open. Only that call may later decide whether the old codeplug
    // is dropped or taken back.
    const bool outer = BeginOpen(aside);
    OpenInProgress() = 1;
    // From here on the user's options are replaced and must be given back on every way out:
    // SetupDocAfterOpen does it after a successful load, the else branch below after a failed one.
    ForceOptionsForRead();
    // What the load has to say comes in one box at its end.
    win::ScopedGatheredNotices notices;
    // Emptied before the journal is installed, so the report at the end speaks only of this load.
    // The journal's destructor puts the previous one back even when the function is left early.
    m_loadedNotes.clear();
    struct Journal {
        std::vector<Am_Object>* previous;
        explicit Journal(std::vector<Am_Object>& notes) : previous(dbSetLoadedValueJournal(&notes)) {}
        ~Journal() { dbSetLoadedValueJournal(previous); }
    } journal(m_loadedNotes);
    BOOL opened = FALSE;
    try {
        // An exception counts as a failed open. If it left this function, EndOpen would not run
        // and the old codeplug would remain set aside.
        opened = CudcDrQelDoc::OnOpenDocument(pathName);
    } catch (...) {
        opened = FALSE;
    }
    // The load may have made another document current, and the steps below work on the current
    // database.
    MakeContextCurrent();
    if (opened) {
        FixupDocAfterLoad();
        NoteLatestVersionOfUnprogrammedImage();
        if (GetCallingFileType() == kFileTypeRadio) {
            UpdateFirmwareVersion(GetDatabase(), true);
            CheckRadioFeatureMarker();
        } else {
            UpdateFirmwareVersion(GetDatabase(), false);
        }
        // The result is overwritten on purpose: a codeplug that loaded well but whose password was
        // not given counts as not opened, and the old one comes back at the end.
        opened = SetupDocAfterOpen(UDC_UNPACK);
        if (opened) {
            // Both remember the state as loaded, so they run after the set-up and only when the
            // open has succeeded.
            TAVIK_DOC_CALL(RememberVoiceStorAsLoaded)();
            RememberLoadedPack();
        }
    } else {
        // No set-up follows to give the user's options back.
        RestoreOptions();
    }
    if (opened) {
        ReportValuesKeptAsRead(notices);
    } else {
        // A failed open has no list of values to report. What was gathered is joined into one box,
        // and no box appears when nothing was gathered.
        notices.Release();
        if (!notices.Notices().empty())
            win::MessageBoxes().Show(win::JoinNotices(notices.Notices()));
    }
    // Comes after the messages. On failure this is the step that exchanges whatever the load left
    // for the previous codeplug.
    EndOpen(aside, outer, opened);
    return opened;
}

void CTavikDoc::NoteLatestVersionOfUnprogrammedImage()
{
    // A radio never programmed holds no tracking block: its latest
    // programming is its original one, not the new codeplug's "01.00",
    // which a write would take for a newer codeplug than the radio's.
    CcgImageBlockInfo info;
    // When the tracking block is there, the latest version came with the image and must not be
    // overwritten.
    if (GetBlockInfo(CcgBlockID(1, 0), info))
        return;
    const Am_Object radinfo = GetDatabase().Get_Part(RADINFO_PART);
    if (!radinfo.Valid())
        return;
    radinfo.Get_Object(RADINFO_LATEST_MAIN_VER).Set(SLOT_VALUE, radinfo.Get_Object(RADINFO_ORIG_MAIN_VER).Get(SLOT_VALUE));
    radinfo.Get_Object(RADINFO_LATEST_ADD_VER).Set(SLOT_VALUE, radinfo.Get_Object(RADINFO_ORIG_ADD_VER).Get(SLOT_VALUE));
}

BOOL CTavikDoc::OpenFromImage(std::vector<uint8_t> image, int fileType)
{
    MakeContextCurrent();
    CTavikDocContents aside;
    const bool outer = BeginOpen(aside);
    // What identifying the image changes before it is accepted.
    const ModelCaps caps = m_caps;
    const TavikDocState state = m_state;
    const CudcCallingAppInfo calling = GetQelCallingAppInfo();
    const int mode = GetDocMode();
    // Cleared so that after the call it tells whether this open got as far as building a database.
    // A refusal before that point has changed only the values saved above, and those are put back
    // one by one.
    m_databaseBuilt = false;
    const BOOL opened = CudcDrQelDoc::OpenFromImage(std::move(image), fileType);
    if (!opened && !m_databaseBuilt) {
        // Refused before anything of it was used: the document stays as it was.
        m_caps = caps;
        m_state = state;
        SetQelCallingAppInfo(calling.direction, calling.fileType);
        SetDocMode(mode);
    }
    EndOpen(aside, outer, opened);
    return opened;
}

// One open can run inside another, as when OnOpenDocument leads to OpenFromImage. The inner one
// gets false and leaves the contents alone; a second setting aside would put the half-loaded
// codeplug in the place of the old one.
bool CTavikDoc::BeginOpen(CTavikDocContents& aside)
{
    if (m_openUnderWay)
        return false;
    SetContentsAside(aside);
    m_openUnderWay = true;
    return true;
}

// Must be called once for each BeginOpen with the value that it returned. An inner call does
// nothing here, since the outer open may still fail after the inner one has succeeded.
void CTavikDoc::EndOpen(CTavikDocContents& aside, bool outer, bool opened)
{
    if (!outer)
        return;
    m_openUnderWay = false;
    if (opened)
        DropContentsAside(aside);
    else
        TakeBackContents(aside);
}

// Exchanges everything that belongs to one codeplug between the document and the holder. Calling
// it twice with the same holder restores both sides, which DropContentsAside relies on. A new
// member that belongs to the codeplug must be added here, and in SetContentsAside if an open
// should start from its old value.
void CTavikDoc::SwapContents(CTavikDocContents& other)
{
    std::swap(GetDbContext(), other.db);
    SwapUiContents(other.invalidMarks, other.winIds);
    SwapImage(other.image);
    std::swap(m_caps, other.caps);
    std::swap(m_bandLimits, other.bandLimits);
    std::swap(m_state, other.state);
    std::swap(m_flags, other.flags);
    std::swap(m_databaseBuilt, other.databaseBuilt);
    // From here on most values are reachable only through getters and setters, so each is read
    // into a local before it is overwritten.
    const CudcCallingAppInfo calling = GetQelCallingAppInfo();
    SetQelCallingAppInfo(other.calling.direction, other.calling.fileType);
    other.calling = calling;
    const int mode = GetDocMode();
    SetDocMode(other.docMode);
    other.docMode = mode;
    const GUID model = GetCurUUID();
    SetCurUUID(other.model);
    other.model = model;
    std::string text = GetCustomerInfo();
    SetCustomerInfo(other.customerInfo);
    other.customerInfo = std::move(text);
    // SetFileIdentity replaces both texts at once, so both must be read before the call.
    std::string serial = GetFileSerialNumber();
    std::string number = GetFileModelNumber();
    SetFileIdentity(other.serialNumber, other.modelNumber);
    other.serialNumber = std::move(serial);
    other.modelNumber = std::move(number);
    text = GetConfigName();
    SetConfigName(other.configName);
    other.configName = std::move(text);
    const unsigned char saveAs = GetSaveAsVersionIndex();
    SetSaveAsVersionIndex(other.saveAsVersion);
    other.saveAsVersion = saveAs;
    const BOOL modified = IsModified();
    SetModifiedFlag(other.modified);
    other.modified = modified;
    // The document now holds another database, so the program-wide pointers are set afresh.
    MakeContextCurrent();
}

// Moves the codeplug out of the document for the time of an open. After it the document has no
// database but still has its former settings.
void CTavikDoc::SetContentsAside(CTavikDocContents& aside)
{
    // Without a database there is nothing to keep. held then stays false, and TakeBackContents and
    // DropContentsAside do nothing.
    aside.held = GetDatabase().Valid();
    if (!aside.held)
        return;
    SwapContents(aside);
    // The open goes on from the document's state as it was; only the
    // database, the marks, the windows and the image start empty.
    m_caps = aside.caps;
    m_bandLimits = aside.bandLimits;
    m_state = aside.state;
    m_flags = aside.flags;
    m_databaseBuilt = aside.databaseBuilt;
    SetQelCallingAppInfo(aside.calling.direction, aside.calling.fileType);
    SetDocMode(aside.docMode);
    SetCurUUID(aside.model);
    SetCustomerInfo(aside.customerInfo);
    SetFileIdentity(aside.serialNumber, aside.modelNumber);
    SetConfigName(aside.configName);
    SetSaveAsVersionIndex(aside.saveAsVersion);
    // The image went into the holder with the swap, so these two bytes are read from there and set
    // on the empty one that took its place.
    SetImageVersionByte(aside.image.GetImageVersionByte());
    SetModelIndexByte(aside.image.GetModelIndexByte());
    SetModifiedFlag(aside.modified);
    MakeContextCurrent();
}

void CTavikDoc::TakeBackContents(CTavikDocContents& aside)
{
    if (!aside.held)
        return;
    // The remains of the failed open are cleared first; only then does the swap bring back the old
    // codeplug, its modified flag, names and model included.
    DeleteContents();
    SwapContents(aside);
    // Marks the holder as used up, so a second call cannot swap the empty contents back in.
    aside.held = false;
}

void CTavikDoc::DropContentsAside(CTavikDocContents& aside)
{
    if (!aside.held)
        return;
    // The old codeplug is cleared as the document clears its own.
    SwapContents(aside);
    // DeleteContents knows only the contents the document holds at the moment. So the old codeplug
    // is swapped in, cleared and swapped out again, while the new one waits in the holder.
    DeleteContents();
    SwapContents(aside);
    aside.held = false;
}

BOOL CTavikDoc::OnSaveDocument(const char* pathName)
{
    // A save runs from commit of the edited field through the checks to the preparation for
    // packing and the base class's write. The first check that fails returns FALSE before the file
    // is touched.
    MakeContextCurrent();
    // The field being edited commits when it loses the focus.
    if (HWND focus = ::GetFocus()) {
        // Going to the main window takes the focus from the edited field, and the call after it
        // gives the focus back, so the user can go on typing where they were.
        if (CWnd* main = AfxGetMainWnd())
            ::SetFocus(main->m_hWnd);
        ::SetFocus(focus);
        // Moving the focus may have made another codeplug's window current.
        MakeContextCurrent();
    }
    // Only a notice: the box has a single OK button and the save goes on after it.
    if ((MdfValue(MDF_CNV_CAPABLE).AsInt() == 1 || ModelIsMainErgoLtr()) && HasEmergencyRevertConflict()) {
        const UINT id = ModelIsMainErgoLtr() ? IDS_EMER_REVERT_SAVE_LTR : IDS_EMER_REVERT_SAVE_CNV;
        win::MessageBox(DocString(id), {}, MB_OK, 0x30000 + id);
    }
    if (!CheckRotaryKnobBeforeSave())
        return FALSE;
    SetCallingFileType(1);
    if (!WriteWithChecks(m_roads.Commands(), kWriteCheckForSave))
        return FALSE;
    // Both preparations change the database for packing, so they come after the checks: a save
    // that the user cancels does not reach them.
    TAVIK_DOC_CALL(PreparePhoneListForPack)();
    TAVIK_DOC_CALL(PrepareVoiceStorForPack)();
    return CudcDrQelDoc::OnSaveDocument(pathName);
}

BOOL CTavikDoc::PackCodeplug(std::vector<uint8_t>& image)
{
    const int version = GetSaveAsVersionIndex();
    // FindVersionRow returns a reference into the version table, and comparing addresses tells
    // whether it is row 0, the answer for a version that cannot be packed.
    if (&FindVersionRow(version) == &GetCodeplugVersionTable()[0]) {
        // Emptied so that the caller is not left with bytes of an earlier pack beside the FALSE.
        image.clear();
        win::MessageBox(DocString(IDS_UNSUPPORTED_CP_VERSION), {}, MB_OK | MB_ICONERROR);
        return FALSE;
    }
    return CudcDrQelDoc::PackCodeplug(image);
}

// Asks for confirmation when the knob is set to select talkgroups but its function is not
// continuous channel selection. Returns false only when the user cancels.
bool CTavikDoc::CheckRotaryKnobBeforeSave()
{
    // Only portable models are checked; the others pass at once.
    if (CurrentModelCaps().portable != 1)
        return true;
    const std::string cnvKnob = DbPart(kCnvBtnPart).Get_Object(4401).Get(SLOT_VALUE).AsString();
    const std::string ltrKnob = DbPart(kLtrBtnPart).Get_Object(4501).Get(SLOT_VALUE).AsString();
    const bool cnv = MdfValue(MDF_CNV_CAPABLE).AsInt() == 1;
    const bool ltr = MdfValue(MDF_LTR_CAPABLE).AsInt() == 1;
    bool fine = false;
    // What counts as fine depends on the model: with one capability that side's knob must be
    // continuous, with both the two texts must also be equal. With neither, fine stays false.
    if (cnv && !ltr)
        fine = IsContinuousKnob(cnvKnob);
    else if (cnv && ltr)
        fine = cnvKnob == ltrKnob && IsContinuousKnob(ltrKnob);
    else if (!cnv && ltr)
        fine = IsContinuousKnob(ltrKnob);
    const bool talkgroups = DbPart(kRadCfgPart).Get_Object(kKnobTalkgroup).Get(SLOT_VALUE).AsInt() == 1;
    // Three things must come together before the user is asked: the talkgroup setting is on, the
    // knob is not fine, and the model has no fixed-zone capability.
    if (talkgroups && !fine && CurrentModelCaps().fixedZoneCapable == 0)
        return win::MessageBox(DocString(IDS_KNOB_TALKGROUP), {}, MB_OKCANCEL | MB_ICONWARNING) != IDCANCEL;
    return true;
}

// The common last stage of a new and an opened codeplug. The argument has no name and is not used,
// so both kinds of open get the same treatment.
BOOL CTavikDoc::SetupDocAfterOpen(int)
{
    NoteDocCall("SetupDocAfterOpen");
    MakeContextCurrent();
    RestoreOptions();
    // A document that is opened into again already has its share of the toolbar. Taking a second
    // one would not be matched by the single LeaveDocToolBar in the destructor.
    if (!m_docToolBar)
        m_docToolBar = ShareDocToolBar(AfxGetMainWnd());
    // Must run before the feature set-ups below, which look at m_flags.callList and
    // m_flags.pilvan.
    ComputeDocFlags();

    const CDbRecSet scans(DbPart(kScanPart));
    // Formulas are not part of a stored codeplug's values, so they are put on the fields here
    // after each new or open.
    SetFormulaOnChildRecSetField(scans, scans.GetPrototype(), 5820, 5829, SLOT_VALUE, updateSysAllGrpScan);

    if (CurrentModelCaps().portable == 1) {
        NoteDocCall("SetupCnvBtnFormulas");
        SetupCnvBtnFormulas();
        NoteDocCall("SetupLtrBtnFormulas");
        SetupLtrBtnFormulas();
        TAVIK_DOC_CALL(SetupCnvBtnAfterOpen)();
    } else {
        TAVIK_DOC_CALL(SetupMobileBtnAfterOpen)();
    }

    const CDbRecSet personalities(DbPart(kCnvPerPart));
    // Two formulas on the same field, 4223: one makes its list of choices, the other decides
    // whether the field applies at all.
    SetFormulaOnRecSetField(personalities, personalities.GetPrototype(), 4223, SLOT_CHOICE_LIST,
                            makeCnvPerTxPwrLvlList);
    SetFormulaOnRecSetField(personalities, personalities.GetPrototype(), 4223, SLOT_APPLICABLE,
                            cnvPerTxPwrLvlApplicable);

    TAVIK_DOC_CALL(SetupSigCfgAfterOpen)();
    if (m_flags.callList)
        TAVIK_DOC_CALL(SetupCallListAfterOpen)();
    if (m_flags.pilvan)
        TAVIK_DOC_CALL(SetupPilvanSysAfterOpen)();
    if (ModelHasHomeChan())
        TAVIK_DOC_CALL(SetupRadCfgAfterOpen)();
    // The password comes last, when the database is complete. Returning FALSE makes OnOpenDocument
    // discard what was just set up and take the old codeplug back.
    return AskCodeplugPassword() ? TRUE : FALSE;
}

// True when the codeplug asks for no password or the right one was typed.
bool CTavikDoc::AskCodeplugPassword()
{
    const Am_Object radcfg = DbPart(RADCFG_OBJ);
    if (radcfg.Get_Object(RADCFG_PROG_PASSWORD_ENABLE).Get(SLOT_VALUE).AsInt() != 1)
        return true;
    IRadioPasswordPrompt* prompt = GetRadioPasswordPrompt();
    // Without a prompt nobody can type the password, so the codeplug stays closed rather than
    // being opened unasked.
    if (!prompt) {
        win::Log("open: no password prompt is installed; a codeplug with a password is not opened");
        return false;
    }
    std::string expected = radcfg.Get_Object(RADCFG_PROG_PASSWORD).Get(SLOT_VALUE).AsString();
    const bool typed = prompt->Verify(expected);
    // Writing through a volatile pointer keeps the compiler from leaving out a wipe of memory that
    // is not read again. It covers this local copy; the database keeps its own. An empty text has
    // no byte to point at.
    volatile char* p = expected.empty() ? nullptr : &expected[0];
    for (std::size_t i = 0; i < expected.size(); ++i)
        p[i] = 0;
    return typed;
}

// The pack right after a load prepares what the road the codeplug came by
// will prepare when it goes back: a codeplug read from a radio is written to
// it (the calling direction of a write), which rebuilds the phone list only
// where the radio has one; a file is saved, which always does.
void CTavikDoc::PrepareLoadedPack()
{
    // For a file the first half of the condition already holds and the phone list is always
    // prepared. Only for a radio is WritePreparesPhoneList asked.
    constexpr int kWriteDirection = 1;
    if (GetCallingFileType() != kFileTypeRadio || WritePreparesPhoneList(kWriteDirection))
        TAVIK_DOC_CALL(PreparePhoneListForPack)();
}

// Puts the notices of the load, the fields whose values lie outside the allowed ones and the notes
// of the block transfers into one message. Returns the number of fields and notes, without the
// notices.
int CTavikDoc::ReportValuesKeptAsRead(win::ScopedGatheredNotices& load)
{
    // Only this many fields are written out: with 15 of them the list ends after the twelfth with
    // "ещё 3".
    constexpr size_t kNamed = 12;
    // Each field as the block transfers name it too ("name (r)"), so that
    // their notes do not name it again.
    std::vector<std::string> named;
    std::vector<std::string> names;
    // The fields the load noted as read and those its first pack found kept
    // as read: no walk over the whole database.
    std::vector<Am_Object> fields;
    // The swap takes the notes and leaves the member empty, so a later report cannot repeat them.
    fields.swap(m_loadedNotes);
    const std::vector<Am_Object>& kept = GetFieldsKeptAsRead();
    fields.insert(fields.end(), kept.begin(), kept.end());
    // A field may stand in both sources. The address of its data identifies it, so it is reported
    // once even when two Am_Object handles lead to it.
    std::unordered_set<const void*> seen;
    for (const Am_Object& field : fields) {
        if (!field.Valid() || !seen.insert(field.Am_Data()).second)
            continue;
        // The field may have been put right since it was noted, so its present state decides: it
        // must still be marked invalid, still lie outside the allowed values and not have been
        // reported already.
        if (!uiIsFieldInvalid(field) || !dbIsLoadedValueOutside(field) || dbIsToldAtLoad(field))
            continue;
        std::string name = Am_Get_Slot_Key_Name(field.Get_Key());
        // A key without a name is shown by its number, so that the entry in the list is not blank.
        if (name.empty())
            name = "#" + std::to_string(field.Get_Key());
        const Am_Object owner = field.Get_Owner();
        if (owner.Valid() && owner.Is_Slot_Local(SLOT_RECORD_NUMBER)) {
            // Two forms are kept: "name (3)" for record 3 to match the transfer notes, and the
            // name with the words for the record to show to the user.
            named.push_back(name + " (" + std::to_string(owner.Get(SLOT_RECORD_NUMBER).AsInt()) + ")");
            // The record as the tree names it, as the pack's refusals do.
            name += udcRecordWords(owner);
        } else {
            named.push_back(name);
        }
        names.push_back(name);
    }
    // What the block transfers noted goes into the same message: a line is
    // "block: name (r)".
    std::vector<std::string> notes;
    for (const std::string& line : TakeLoadNotes()) {
        // The part before ": " is the block. For "block: name (3)" the text compared is "name
        // (3)", and the line is left out when that field is already named. A line without ": " is
        // compared whole.
        const size_t colon = line.find(": ");
        const std::string field = colon == std::string::npos ? line : line.substr(colon + 2);
        if (std::find(named.begin(), named.end(), field) == named.end())
            notes.push_back(line);
    }
    // Looking the fields over may have brought notices of the formulas too.
    load.Release();
    // With no field and no note left, the notices of the load still have to be shown, in their own
    // box.
    if (names.empty() && notes.empty()) {
        if (!load.Notices().empty())
            win::MessageBoxes().Show(win::JoinNotices(load.Notices()));
        return 0;
    }
    win::MessageBoxRequest box = win::JoinNotices(load.Notices());
    std::string text;
    if (!names.empty()) {
        std::string list;
        for (size_t i = 0; i < names.size() && i < kNamed; ++i)
            list += (i ? "; " : "") + names[i];
        if (names.size() > kNamed)
            list += "; ещё " + std::to_string(names.size() - kNamed);
        text = "Значения этих полей, прочитанные из блока параметров, не входят в допустимые. Они сохранены как "
               "прочитаны и отмечены как недопустимые, пока их не изменить: " +
               list + ".";
    }
    if (!notes.empty()) {
        text += std::string(text.empty() ? "" : "\n\n") + "Значения, которые нельзя выбрать, сохранены как прочитаны:";
        for (const std::string& line : notes)
            text += "\n" + line;
    }
    // The notices of the load first, then the values kept as read, with a
    // warning at least.
    box.text += (box.text.empty() ? "" : "\n\n") + text;
    // The icon is raised to a warning, but an error icon brought by the notices is kept. The other
    // type bits, such as the buttons, stay as they are.
    if ((box.type & MB_ICONMASK) != MB_ICONERROR)
        box.type = (box.type & ~MB_ICONMASK) | MB_ICONWARNING;
    win::MessageBoxes().Show(box);
    return static_cast<int>(names.size() + notes.size());
}

// Works out from the model's feature table which commands and set-ups apply. It reads the current
// database, so the document's context must be current and the load finished.
void CTavikDoc::ComputeDocFlags()
{
    const bool disp = MdfIndex(MDF_DISPLAY) > 1;
    const int ergo = MdfIndex(MDF_ERGOTYPE);
    const int callAlert = MdfIndex(MDF_CALL_ALERT);
    const int callAlertVoice = MdfIndex(MDF_CALL_ALERT_VOICE);
    const int rindo = MdfIndex(MDF_RINDO);
    const int radioCheck = MdfIndex(MDF_RADIO_CHECK);
    const int pttId = MdfIndex(MDF_PTT_ID);
    const int keypad = DbPart(kRadCfgPart).Get_Object(kKeypadCfg).Get(SLOT_LIST_INDEX).AsInt();

    // Each line builds on the one before. With radioCheck at 3 and the other features at 1, x is
    // false, m is true, n is false and o is true. Without a display, ZUV calls are then on if ZUV
    // is, while PILVAN calls, which look at x alone, are off.
    const bool x = Encodes(rindo) || Encodes(callAlert);
    const bool m = Encodes(radioCheck) || x;
    const bool n = Decodes(radioCheck) || Decodes(rindo) || Decodes(callAlert) || Decodes(callAlertVoice);
    const bool o = m || n;
    const bool p = Decodes(pttId);

    TavikDocFlags f;
    f.display = disp;
    f.zuv = MdfValue(MDF_ZUV_CNV).AsBool() || MdfValue(MDF_ZUV_LTR).AsBool();
    f.pilvan = MdfValue(MDF_PILVAN).AsBool();
    f.dtmf = MdfValue(MDF_DTMF).AsBool();
    f.callList = disp && m;
    f.zuvCall = f.zuv && (disp || p || o);
    f.pilvanCall = f.pilvan && (disp || x);
    f.dtmfCall = f.dtmf && (disp || p || o);
    f.jx = MdfValue(MDF_LTR_CAPABLE).AsBool();
    f.conventional = MdfValue(MDF_CNV_CAPABLE).AsBool();
    // Index 5 rules the phone out whatever the keypad. Below 3 the keypad index must be at least
    // 2: ergo 2 with keypad 1 gives no phone, ergo 2 with keypad 2 does, and so does ergo 3 with
    // keypad 1.
    f.phone = !((ergo < 3 && keypad < 2) || ergo == 5);
    // The whole set is replaced, so a flag changed earlier through SetMenuEnableFlag does not
    // survive a new set-up.
    m_flags = f;
}

// Clears the contents the document holds now. TakeBackContents and DropContentsAside call it as
// well, so it must work on whichever codeplug has been swapped in, and also when there is no
// database.
void CTavikDoc::DeleteContents()
{
    // DbRoot gives the current document's root. Without this line the database of another open
    // document could be destroyed.
    MakeContextCurrent();
    Am_Object root = DbRoot();
    if (root.Valid()) {
        const CDbRecSet scans(root.Get_Part(kScanPart));
        if (scans.Valid()) {
            SelectFirst(scans.GetPrototype().Get_Object(5810));
            // Records count from 1, up to and including the number of records; the prototype is
            // not among them and is handled separately.
            for (int r = 1; r <= scans.GetNumberOfRecords(); ++r)
                SelectFirst(scans.GetRecord(r).Get_Object(5810));
        }
        const CDbRecSet personalities(root.Get_Part(kCnvPerPart));
        if (personalities.Valid()) {
            auto reset = [](const Am_Object& record) {
                const Am_Object field = record.Get_Object(4239);
                // Field 4239 is reset only where it is marked valid, in the prototype as well as
                // in the records.
                if (field.Get(SLOT_VALID).AsBool())
                    SelectFirst(field);
            };
            reset(personalities.GetPrototype());
            for (int r = 1; r <= personalities.GetNumberOfRecords(); ++r)
                reset(personalities.GetRecord(r));
        }
        root.Destroy();
        // The root is replaced with an empty object at once, so later code finds no database
        // instead of a destroyed one.
        SetDbRoot(Am_Object());
    }
    CudcDrQelDoc::DeleteContents();
}

// ---------------------------------------------------------------------------
// The framework's questions and the checks around a write

CString CTavikDoc::GetDeviceTitle()
{
    // Titles are asked of every document, not only of the active one.
    const ScopedDocContext context(*this);
    return CString(::GetDeviceTitle(std::string(GetPathName().GetString()), GetDatabase()).c_str());
}

// Answers from the stored flags and capabilities of this document, so it needs no switch of
// context. The last two arguments are not used.
int CTavikDoc::IsFeatureCommandEnabled(UINT id, int, int) { return ::IsFeatureCommandEnabled(m_flags, m_caps, id); }

CString CTavikDoc::GetDeviceDescription()
{
    const ScopedDocContext context(*this);
    return CString(::GetDeviceDescription(GetDatabase()).c_str());
}

int CTavikDoc::SetMenuEnableFlag(UINT id, int status)
{
    ::SetMenuEnableFlag(m_flags, id, status);
    // The fields view is refreshed because the enabled features have just changed.
    UpdateFindFieldsView();
    return status;
}

int CTavikDoc::CheckBeforeDeviceWrite(int a, int m, int k, int d, CcgQelUp* radioImage, unsigned char& o1,
                                      unsigned char& o2, const std::vector<uint8_t>* raw)
{
    MakeContextCurrent();
    // The checks work on the current database, hence the switch of context first. The arguments
    // are passed on unchanged.
    return m_roads.WriteChecks().CheckBeforeDeviceWrite(a, m, k, d, radioImage, o1, o2, raw);
}

int CTavikDoc::UpdateDbAfterDeviceRead(int a, int b)
{
    MakeContextCurrent();
    // The snapshot belongs to the codeplug before this read. Dropping it keeps a later
    // TakeBackWritePack from putting old field values over the ones just read.
    m_fieldsBeforeWrite = CFieldSnapshot();
    return m_roads.WriteChecks().UpdateDbAfterDeviceRead(a, b);
}

// Must run before the pack for a write, because it records what TakeBackWritePack gives back: the
// programming stamp, the field values and the modified flag.
void CTavikDoc::NoteBeforeWritePack()
{
    MakeContextCurrent();
    m_stampBeforeWrite = SaveProgrammingStamp();
    m_fieldsBeforeWrite.Take(GetDatabase());
    m_modifiedBeforeWrite = IsModified();
}

void CTavikDoc::TakeBackWritePack()
{
    MakeContextCurrent();
    // The pack brought derived fields in step and stamped the programming
    // date: a write that failed gives the document back as it was.
    m_fieldsBeforeWrite.GiveBack();
    RestoreProgrammingStamp(m_stampBeforeWrite);
    // Set last, since giving back fields and stamp may itself mark the document as modified.
    SetModifiedFlag(m_modifiedBeforeWrite);
}

int CTavikDoc::VerifyDeviceIdentity(int a, int b, std::string text, int flag)
{
    MakeContextCurrent();
    return m_roads.WriteChecks().VerifyDeviceIdentity(a, b, std::move(text), flag);
}

// ---------------------------------------------------------------------------
// Command handlers

void CTavikDoc::OnFileSave() { ::OnFileSave(m_roads.Saves()); }

// The leading :: is needed here and in the handlers around it: without it the name would find this
// method and not the free function that does the work.
void CTavikDoc::OnFileSaveAs() { ::OnFileSaveAs(m_roads.Saves()); }

void CTavikDoc::OnWriteDevice() { ::OnWriteDevice(m_roads.Commands(), false); }

// Differs from OnWriteDevice only in the flag passed on.
void CTavikDoc::OnWriteDeviceDirect() { ::OnWriteDevice(m_roads.Commands(), true); }

void CTavikDoc::OnSendMail() { ::OnSendMail(m_roads.Commands()); }

void CTavikDoc::OnExportLTRSite() { ::OnExportLTRSite(m_roads.Commands()); }

void CTavikDoc::OnImportLTRSite() { ::OnImportLTRSite(m_roads.Commands()); }

void CTavikDoc::OnPerAsgnmtWizard() { ::OnPerAsgnmtWizard(m_roads.Commands()); }

void CTavikDoc::OnImportOptnBoard()
{
    // An import that changed the codeplug is an edit: closing asks to save it.
    if (::OnImportOptnBoard(GetDatabase(), m_state.optnBoardEntryWidth))
        SetModifiedFlag(TRUE);
}

void CTavikDoc::OnDebugBlastToRadio() { ::OnDebugBlastToRadio(*this); }

// All the debug commands of the message map arrive here, and the command id picks the view.
BOOL CTavikDoc::OnShowDebugDbView(UINT commandId)
{
    const DebugDbView* view = FindDebugDbView(commandId);
    // FALSE tells the framework that the command was not handled, so it goes on looking for
    // another handler.
    if (!view) return FALSE;
    MakeContextCurrent();
    const Am_Object object = DebugDbViewObject(GetDatabase(), *view);
    if (!object.Valid()) {
        AfxMessageBox(("В базе данных нет части " + std::to_string(view->part) + ".").c_str(), MB_OK | MB_ICONINFORMATION);
        // A missing part has been reported to the user, so the command counts as handled.
        return TRUE;
    }
    CObjBrowVw::showObjectVw(object, this, nullptr);
    return TRUE;
}

void CTavikDoc::OnUpdateFeatureCommand(CCmdUI* cmdUI) { UpdateFeatureCommand(m_flags, m_caps, cmdUI); }

// ---------------------------------------------------------------------------
// Versions and models

int CTavikDoc::AppGetImageVersion()
{
    // Must come first: it fills m_caps from the image, and the next line reads narrowbandOnly from
    // there.
    const int version = IdentifyImageVersion(*this, m_caps);
    SetDocNarrowbandOnly(static_cast<std::uint8_t>(m_caps.narrowbandOnly));
    // The option-board block of this image is laid out as the image stores it.
    m_state.optnBoardEntryWidth = GetOptnBoardTypeByte(*this);
    return version;
}

std::string CTavikDoc::AppGetFormatVersion() const { return GetCodeplugFormatVersion(); }

unsigned char CTavikDoc::GetVersionIndexFromString(const std::string& text)
{
    return static_cast<unsigned char>(::GetVersionIndexFromString(text));
}

// The text argument is not used; the index is worked out from the document itself.
unsigned char CTavikDoc::GetCurrentVersionIndex(const std::string&)
{
    return static_cast<unsigned char>(::GetCurrentVersionIndex(*this));
}

CString CTavikDoc::GetVersionName(signed char version) { return CString(::GetVersionName(version).c_str()); }

CString CTavikDoc::GetModelCaption() { return CString(::GetModelCaption().c_str()); }

// The arguments are ignored: the answer does not depend on the version that is asked about.
BOOL CTavikDoc::IsVersionAccepted(int, int, int) { return ::IsVersionAccepted() ? TRUE : FALSE; }

BOOL CTavikDoc::IsModelSupported(const GUID& model, int code, int) { return ::IsModelSupported(model, code) ? TRUE : FALSE; }

void CTavikDoc::GetModelList(std::vector<GUID>& guids, std::vector<CString>& names) { ::GetModelList(guids, names); }

// The first row of the model table stands for the whole application, so the table must not be
// empty and changing its first row changes this identity.
GUID CTavikDoc::GetAppGuid() const { return GetRadioModels()[0].guid; }

// ---------------------------------------------------------------------------
// The document's own block transfers: each is the owning feature's.

int CTavikDoc::TransferRadInfoBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                    CcgXchgInfo* info)
{
    // This and the methods below only add the document as first argument. The :: reaches the
    // feature's free function of the same name; a plain call would find the method itself, whose
    // parameters do not fit.
    return ::TransferRadInfoBlock(*this, id, layout, direction, b, c, info);
}

int CTavikDoc::TransferRadInfoTrackBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                         CcgXchgInfo* info)
{
    return ::TransferRadInfoTrackBlock(*this, id, layout, direction, b, c, info);
}

int CTavikDoc::TransferPhoneListNumberBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                            CcgXchgInfo* info)
{
    return ::TransferPhoneListNumberBlock(*this, id, layout, direction, b, c, info);
}

int CTavikDoc::TransferPhoneListAliasBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                           CcgXchgInfo* info)
{
    return ::TransferPhoneListAliasBlock(*this, id, layout, direction, b, c, info);
}

int CTavikDoc::TransferPhnSysBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                   CcgXchgInfo* info)
{
    return ::TransferPhnSysBlock(*this, id, layout, direction, b, c, info);
}

int CTavikDoc::TransferScanBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                 CcgXchgInfo* info)
{
    return ::TransferScanBlock(*this, id, layout, direction, b, c, info);
}

int CTavikDoc::TransferOptnBoardBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                      CcgXchgInfo* info)
{
    return ::TransferOptnBoardBlock(*this, id, layout, direction, b, c, info);
}

int CTavikDoc::TransferAccConnBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                    CcgXchgInfo* info)
{
    return ::TransferAccConnBlock(*this, id, layout, direction, b, c, info);
}

int CTavikDoc::TransferAuxCtrlBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                    CcgXchgInfo* info)
{
    return ::TransferAuxCtrlBlock(*this, id, layout, direction, b, c, info);
}

int CTavikDoc::TransferCtrlHeadBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                     CcgXchgInfo* info)
{
    return ::TransferCtrlHeadBlock(*this, id, layout, direction, b, c, info);
}

int CTavikDoc::TransferEditModeBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                     CcgXchgInfo* info)
{
    return ::TransferEditModeBlock(*this, id, layout, direction, b, c, info);
}

int CTavikDoc::TransferCallListBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                     CcgXchgInfo* info)
{
    return ::TransferCallListBlock(*this, id, layout, direction, b, c, info);
}

int CTavikDoc::TransferZuvCallBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                    CcgXchgInfo* info)
{
    return ::TransferZuvCallBlock(*this, id, layout, direction, b, c, info);
}

int CTavikDoc::TransferPilvanCallBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                       CcgXchgInfo* info)
{
    return ::TransferPilvanCallBlock(*this, id, layout, direction, b, c, info);
}

int CTavikDoc::TransferDtmfCallBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                     CcgXchgInfo* info)
{
    return ::TransferDtmfCallBlock(*this, id, layout, direction, b, c, info);
}

int CTavikDoc::TransferCnvPerAliasBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                        CcgXchgInfo* info)
{
    return ::TransferCnvPerAliasBlock(*this, id, layout, direction, b, c, info);
}

int CTavikDoc::TransferSigCfgBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                   CcgXchgInfo* info)
{
    return ::TransferSigCfgBlock(*this, id, layout, direction, b, c, info);
}

int CTavikDoc::TransferZuvSysBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                   CcgXchgInfo* info)
{
    return ::TransferZuvSysBlock(*this, id, layout, direction, b, c, info);
}

int CTavikDoc::TransferDtmfSysBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                    CcgXchgInfo* info)
{
    return ::TransferDtmfSysBlock(*this, id, layout, direction, b, c, info);
}
