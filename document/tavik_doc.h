// The codeplug document CTavikDoc: one per open codeplug. The device-document
// base carries the roads (new, open a file, read a radio, save, write); the
// document answers for everything particular to this radio family by fixed
// lists of feature functions:
//   - database: slot-key names, the root with one part per feature, paths;
//   - codeplug layout: a read-only region with the identity blocks and a
//     read-write region whose blocks depend on the document mode and the
//     model's capabilities;
//   - block transfers, with the identity blocks first on the first unpack of
//     an opened image and the constraint phase after them;
//   - the post-load fix-ups and the set-up after every new or open.
//
// One document, one context: the document keeps its own capability record,
// frequency band limits and document state (region sizes, the bytes of the
// identity step, the narrowband flag, the calling file type) and makes them
// current with its database in MakeContextCurrent().
#pragma once

#include "common/doc_state.h"
#include "common/freq_range.h"
#include "document/doc_roads.h"
#include "document/field_snapshot.h"
#include "identity/model_caps.h"
#include "identity/radinfo_block.h"
#include "platform/dev/udc_dr_qel_doc.h"
#include "platform/mfc/mfc_frame.h"
#include "platform/win/msgbox.h"

#include <cstdint>
#include <string>
#include <vector>

// The document's command-enable flags, each 0 or 1.
struct TavikDocFlags {
    std::uint8_t display = 0;
    std::uint8_t zuv = 0;
    std::uint8_t pilvan = 0;
    std::uint8_t dtmf = 0;
    std::uint8_t callList = 0;
    std::uint8_t zuvCall = 0;
    std::uint8_t pilvanCall = 0;
    std::uint8_t dtmfCall = 0;
    std::uint8_t jx = 0;
    std::uint8_t conventional = 0;
    std::uint8_t phone = 0;
};

// The codeplug a document holds, kept aside while an open or read replaces
// it: its database with paths and slot names, invalid marks and window
// representations, unpacked image, and the document's own state.
struct CTavikDocContents {
    bool held = false;
    CDbDocumentContext db;
    std::vector<Am_Object> invalidMarks;
    CUiWinIDMap winIds;
    CcgQelUpCp image;
    ModelCaps caps;
    FrequencyBandLimits bandLimits;
    TavikDocState state;
    TavikDocFlags flags;
    bool databaseBuilt = false;
    CudcCallingAppInfo calling;
    int docMode = 0;
    GUID model{};
    std::string customerInfo;
    std::string serialNumber;
    std::string modelNumber;
    std::string configName;
    unsigned char saveAsVersion = 0;
    BOOL modified = FALSE;
};

class CTavikDoc : public CudcDrQelDoc {
    DECLARE_DYNCREATE(CTavikDoc)
public:
    // The document's template, menu and accelerator resource, and its bitmap.
    static constexpr UINT kDocResourceId = 9844;
    static constexpr UINT kDocBitmapId = 9845;

    CTavikDoc();
    ~CTavikDoc() override;

    // ---- Context
    void MakeContextCurrent() override;
    ModelCaps& GetModelCaps() { return m_caps; }
    TavikDocState& GetDocState() { return m_state; }
    const TavikDocFlags& GetDocFlags() const { return m_flags; }

    // ---- Roads
    BOOL OnNewDocument() override;
    // Opens a codeplug file, or reads the radio for a "tmpQelDevice" path
    // (after the recovery offer to a radio that reports a damaged codeplug).
    // The read options are forced while the image is read and put back by
    // the set-up after it, or at once when the open fails. All or nothing:
    // the codeplug the document held stays untouched until the new one has
    // gone through, and comes back whole when the open fails.
    BOOL OnOpenDocument(const char* pathName) override;
    // Refused (nothing written) on Cancel of the knob question and when the
    // check before a save fails.
    BOOL OnSaveDocument(const char* pathName) override;
    // The pack of a save and of a write: refused with the unsupported-version
    // message, nothing packed, when the save-as version is not one of the
    // version table's.
    BOOL PackCodeplug(std::vector<uint8_t>& image) override;
    void DeleteContents() override;
    // An image refused, or an unpack that fails, leaves the document as it
    // was: its codeplug, capabilities, region sizes and flags.
    BOOL OpenFromImage(std::vector<uint8_t> image, int fileType) override;
    // After an open of an image without the tracking block (a radio never
    // programmed): the latest version is the original one.
    void NoteLatestVersionOfUnprogrammedImage();
    // After every new (mode 6) or open (mode 2): the document flags from the
    // model properties, then the formulas that need the whole database.
    BOOL SetupDocAfterOpen(int mode);
    // A codeplug whose password switch (4100/4163) is on asks for its
    // password (4164) through the password prompt; false when the user
    // cancels or no prompt is installed.
    bool AskCodeplugPassword();
    // After an open: one message naming the fields whose values, read from
    // the codeplug, lie outside what the field allows, and what the block
    // transfers noted of the load; they are kept as read and read invalid
    // until the user changes them; the notices gathered during the load come
    // first, in the same box (`load` is released). Answers the number of
    // fields named.
    int ReportValuesKeptAsRead(win::ScopedGatheredNotices& load);
    // The phone list's rows made from the user's list, as before a save.
    void PrepareLoadedPack() override;
    // The command-enable flags from the model properties (4300) and the
    // microphone keypad configuration (4100/4109).
    void ComputeDocFlags();

    // ---- The framework's questions and the checks around a write
    // The path name, or for a radio read the serial number (letters and
    // digits only) or "Устройство".
    CString GetDeviceTitle() override;
    // 0 or 1 from the document's flags and capabilities.
    int IsFeatureCommandEnabled(UINT id, int x, int y) override;
    CString GetDeviceDescription() override;
    // A capability formula changes one command flag (through the main frame);
    // the find-fields view follows. Returns the status.
    int SetMenuEnableFlag(UINT id, int status);
    int CheckBeforeDeviceWrite(int a, int m, int k, int d, CcgQelUp* radioImage, unsigned char& o1,
                               unsigned char& o2, const std::vector<uint8_t>* raw) override;
    int UpdateDbAfterDeviceRead(int a, int b) override;
    int VerifyDeviceIdentity(int a, int b, std::string text, int flag) override;
    // A write that did not complete leaves no programming date behind.
    void NoteBeforeWritePack() override;
    void TakeBackWritePack() override;
    // The document's roads: its write checks (with their state between the
    // three operations above) and the hosts its commands run on.
    CTavikDocRoads& GetRoads() { return m_roads; }
    // Characters of one option-board record: from the image on every open
    // or read, from the file after an option-board import.
    std::uint8_t GetOptnBoardEntryWidth() const { return m_state.optnBoardEntryWidth; }

    // ---- Database
    Am_Object CreateDatabase(int a, int b) override;
    void RegisterDbPaths(int a, int b) override;
    // Window representations come with the feature windows; nothing is
    // registered yet.
    void RegisterUiWindows(unsigned char a, unsigned char b) override;
    void ReservedDocHook(int a, int b, int c, int d) override;
    int ReservedDocQuery(int a, int b) override;

    // ---- Codeplug layout
    CcgCpLayout* CreateCodeplugLayout(const GUID& model, signed char version, unsigned char modelIndex,
                                      const std::string& configName) override;
    CcgRegionLayout* BuildRoRegionLayout(int version, int modelIndex);
    CcgRegionLayout* BuildRwRegionLayout(int version, int modelIndex, long start);
    // The blocks the read-write region holds in a document mode, in region
    // order: by the mode, the radio form, display and control head, and what
    // the model properties and the data need (mode 1).
    std::vector<CcgBlockID> GetRwRegionBlocks(int mode);
    // The owning feature's layout of the block, or null (with the
    // unsupported-block message).
    CcgBlockLayout* BuildBlockLayout(const CcgBlockID& id, int version, int modelIndex, unsigned lastArg);
    CcgCpLayout* AppCreateLayoutForUnpack(unsigned char version, unsigned char modelIndex,
                                          const std::string& configName) override;
    std::string AppGetBlockName(const CcgBlockID& id) const override;
    // Region sizes from the identified image: the total from bytes 62-63 of
    // (0,0); the read-write region is the rest of the image after the
    // read-only region, so the image packed again is as long as the radio's
    // own size field says.
    void UpdateRegionSizesFromImage();

    // ---- Versions and models
    int AppGetImageVersion() override;
    int AppReadRegionSizes() override;
    std::string AppGetFormatVersion() const override;
    unsigned char GetVersionIndexFromString(const std::string& text) override;
    unsigned char GetCurrentVersionIndex(const std::string& text) override;
    CString GetVersionName(signed char version) override;
    CString GetModelCaption() override;
    BOOL IsVersionAccepted(int a, int b, int c) override;
    BOOL IsModelSupported(const GUID& model, int code, int x) override;
    void GetModelList(std::vector<GUID>& guids, std::vector<CString>& names) override;
    GUID GetAppGuid() const override;

    // The export and import object of a JX site file (".lss"); null when
    // memory runs out.
    CudcQelExpImp* CreateExpImp() override;

    // ---- Block transfers
    int TransferBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                      CcgXchgInfo* info) override;
    // The per-block transfers the document itself offers (each is the owning
    // feature's transfer).
    virtual int TransferCnvPerAliasBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                         CcgXchgInfo* info);
    virtual int TransferCallListBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                      CcgXchgInfo* info);
    virtual int TransferEditModeBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                      CcgXchgInfo* info);
    virtual int TransferZuvCallBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                     CcgXchgInfo* info);
    virtual int TransferPilvanCallBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                        CcgXchgInfo* info);
    virtual int TransferDtmfSysBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                     CcgXchgInfo* info);
    virtual int TransferDtmfCallBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                      CcgXchgInfo* info);
    virtual int TransferRadInfoBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                     CcgXchgInfo* info);
    virtual int TransferRadInfoTrackBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                          CcgXchgInfo* info);
    virtual int TransferSigCfgBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                    CcgXchgInfo* info);
    virtual int TransferZuvSysBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                    CcgXchgInfo* info);
    virtual int TransferPhnSysBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                    CcgXchgInfo* info);
    virtual int TransferPhoneListNumberBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                             CcgXchgInfo* info);
    virtual int TransferPhoneListAliasBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                            CcgXchgInfo* info);
    virtual int TransferScanBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                  CcgXchgInfo* info);
    virtual int TransferOptnBoardBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                       CcgXchgInfo* info);
    virtual int TransferAuxCtrlBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                     CcgXchgInfo* info);
    virtual int TransferAccConnBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                     CcgXchgInfo* info);
    virtual int TransferCtrlHeadBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                      CcgXchgInfo* info);
    // The identity blocks (0,1), (0,0), (1,0) and, with a control head,
    // (6,2); then, for an opened or read image, the constraint phase. Fails
    // (0) at the first transfer that fails.
    virtual int TransferIdentityBlocks(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                       CcgXchgInfo* info);

    // ---- Constraints and post-load fix-ups
    void SetupDocConstraints();
    void FixupDocAfterLoad();
    void BuildCallListFromCalls();
    void CheckCallListSigTypes();
    void SetupCnvBtnFormulas();
    void SetupLtrBtnFormulas();

    // ---- Feature presence (mode: the document mode)
    bool IncludeCnvBlocks(int mode);
    bool IncludeLtrBlocks(int mode);
    bool HasAnySignallingSystems();
    bool IsZuvCapable();
    bool IsPilvanCapable();
    bool IsDtmfCapable();
    bool IncludeCallListBlock();
    bool IncludeZuvCallBlock();
    bool IncludePilvanCallBlock();
    bool IncludeDtmfCallBlock();
    bool IncludeOptnBoardBlock();
    // Emergency revert to "Без базового" while some personality cannot
    // transmit on a Zuv system.
    bool HasEmergencyRevertConflict();

    // ---- Command-enable flags
    std::uint8_t GetDocFlagDisplay() const { return m_flags.display; }
    std::uint8_t GetDocFlagZuv() const { return m_flags.zuv; }
    std::uint8_t GetDocFlagPilvan() const { return m_flags.pilvan; }
    std::uint8_t GetDocFlagDtmf() const { return m_flags.dtmf; }
    std::uint8_t GetDocFlagCallList() const { return m_flags.callList; }
    std::uint8_t GetDocFlagZuvCall() const { return m_flags.zuvCall; }
    std::uint8_t GetDocFlagPilvanCall() const { return m_flags.pilvanCall; }
    std::uint8_t GetDocFlagDtmfCall() const { return m_flags.dtmfCall; }

    // After the zone-alias and personality-alias blocks: with Russian support,
    // in a pack or an unpack, every alias of the part is cut to the model's
    // alias length and its stored capitals raised to cp1251; the alias
    // conversion flag is cleared in any case.
    void ConvertAliasesAfterTransfer(Am_Slot_Key partKey, Am_Slot_Key aliasKey, int direction);

protected:
    // ---- Command handlers
    void OnFileSave();
    void OnFileSaveAs();
    void OnWriteDevice();
    void OnWriteDeviceDirect();
    void OnSendMail();
    void OnExportLTRSite();
    void OnImportLTRSite();
    void OnPerAsgnmtWizard();
    void OnImportOptnBoard();
    void OnDebugBlastToRadio();
    // Opens the object browser on the part of the database a debug view
    // shows (FALSE: not a debug view's command).
    BOOL OnShowDebugDbView(UINT commandId);
    void OnUpdateFeatureCommand(CCmdUI* cmdUI);
    DECLARE_MESSAGE_MAP()

private:
    bool CheckRotaryKnobBeforeSave();
    // The start and the end of an open road: the outermost (answered true)
    // keeps the codeplug aside, and at its end drops it when the open went
    // through or puts it back.
    bool BeginOpen(CTavikDocContents& aside);
    void EndOpen(CTavikDocContents& aside, bool outer, bool opened);
    // An open's keeping of the codeplug it replaces: SetContentsAside moves
    // it out (the document is left with no database and the same state);
    // TakeBackContents drops whatever the open built and puts it back;
    // DropContentsAside destroys it once the open has gone through.
    void SetContentsAside(CTavikDocContents& aside);
    void TakeBackContents(CTavikDocContents& aside);
    void DropContentsAside(CTavikDocContents& aside);
    void SwapContents(CTavikDocContents& other);

    ModelCaps m_caps;
    FrequencyBandLimits m_bandLimits;
    TavikDocState m_state;
    TavikDocFlags m_flags;
    bool m_databaseBuilt = false;   // set by CreateDatabase (an open tells a refused image by it)
    // The fields the open under way noted with values as read (the report
    // names them without walking the database).
    std::vector<Am_Object> m_loadedNotes;
    bool m_openUnderWay = false;    // an open road keeps the old codeplug aside
    ProgrammingStamp m_stampBeforeWrite;
    // Every field as it was before the write's pack, given back when the
    // image does not reach the radio whole.
    CFieldSnapshot m_fieldsBeforeWrite;
    BOOL m_modifiedBeforeWrite = FALSE;
    CTavikDocRoads m_roads{*this};
    // The document toolbar (print the summary, the assignment wizard) this
    // document shares with the others open: taken by the set-up after a new
    // or open, given back when the document goes.
    HWND m_docToolBar = nullptr;
};

// ---- Database assembly (free functions of the document's database code)
// Registers the database-wide slot keys and every feature's slot-key names.
void RegisterDbSlotKeys(int a, int b);
// Builds the root with every feature's part, makes it the database root in
// use and returns it.
Am_Object BuildDbRoot(int a, int b);
// The cross-feature step of the constraint phase: the signalling, call,
// message, status, one-touch and revert set-ups in their fixed order.
void SetupCrossFeatureConstraints();
// Marks every list and reference field whose stored value is its chosen
// entry (SLOT_CHOICE_REQUIRED) in the database in use: every field a block
// transfer registers with a choice pack (a survey of every block of the
// table). Applying with nothing selected, such a field is invalid. Last step
// of the constraint phase, once every reference field exists.
void MarkListsThatRequireAChoice(CudcQelDoc& doc);

// The texts the document shows and the block names; with them the texts of
// the identity blocks and of the version table. Called once at start-up.
void RegisterDocStrings();
// A text of the document by its string id: the string table's, or the
// document's own text when the table lacks it.
std::string DocString(UINT id);

// Strings of the document.
constexpr UINT IDS_UNSUPPORTED_CP_VERSION = 57372;
constexpr UINT IDS_EMER_REVERT_SAVE_CNV = 38000;
constexpr UINT IDS_EMER_REVERT_SAVE_LTR = 38002;
constexpr UINT IDS_KNOB_TALKGROUP = 38007;
extern const char* const kChineseBlockText;   // "Эта версия Gim не поддерживает КИТАЙСКИЙ блок параметров!"
extern const char* const kCallListSigTypeText; // "Ошибка в списке вызовов: Неправильный тип сигналинга"
extern const char* const kCallListNoCallText;  // "Ошибка в списке вызовов: нет вызова для записей" and the entries
