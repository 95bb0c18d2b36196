// The converter document base: a document that is at once its database
// (CudXchgDoc), its unpacked image (CcgQelUpCp) and the packer of its
// database into an image (CudcQelDbToImage). It carries the framework's
// roads new, open and save, and the hooks through which it asks the radio
// family's document for everything particular: the database, its paths, the
// codeplug layout, the transfer of each block, versions and models.
//
// Roads:
// - new: calling-application direction 6, database, paths, windows;
// - open (a file, or an image read from a radio): read and check the file,
//   identify the image (version, region sizes), get its layout and split it,
//   all before anything reaches a database; then build the database, unpack
//   every block the image holds through AppUnpackBlock (direction 2, document
//   mode 2), and run the after-load hook. Any refusal shows its message and
//   answers FALSE;
// - save: a layout for the save-as version (document mode 1), every block
//   packed through AppPackBlock (direction 1), the image placed, the file
//   written through a temporary file and a rename. Nothing is written when any
//   block fails.
#pragma once

#include "platform/cg/cg.h"
#include "platform/db/db.h"
#include "platform/ud/xchg_doc.h"
#include "platform/udc/fh_file_handler.h"
#include "platform/udc/udc_xchg.h"
#include "platform/win/file_read.h"
#include "platform/win/wintypes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CudcQelExpImp;

// Export and import maps: block key (absolute bit number) -> information.
using CudcXchgInfoMap = std::map<unsigned, CcgXchgInfo*>;

// Who asked for the present codeplug and how: direction 6 a new codeplug, 2
// opened or read (1 during a write); file type 1 a codeplug file, 4 read from
// a radio.
struct CudcCallingAppInfo {
    int direction = 0;
    int fileType = 0;
};

// Document modes: 1 normal, 2 all blocks, 3 as 1 for the capability predicates.
enum UdcDocMode : int { UDC_MODE_NORMAL = 1, UDC_MODE_ALL_BLOCKS = 2, UDC_MODE_3 = 3 };

// GUID bytes as the codeplug-file header keeps them (fields big-endian), and back.
void udcGuidToBytes(const GUID& guid, uint8_t out[16]);
GUID udcGuidFromBytes(const uint8_t bytes[16]);
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; the function answers true.
bool udcGetUUIDAsStr(const GUID& guid, std::string& text);

class CudcQelDoc : public CudXchgDoc, public CcgQelUpCp, public CudcQelDbToImage {
public:
    CudcQelDoc();
    ~CudcQelDoc() override;

    // ---- Roads (CDocument)
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(const char* pathName) override;
    BOOL OnSaveDocument(const char* pathName) override;
    void DeleteContents() override;

    // The open road from an image in hand (the device document reads one from
    // the radio: fileType 4). The model GUID and index are those set before.
    virtual BOOL OpenFromImage(std::vector<uint8_t> image, int fileType);
    // The save road's pack: the whole database to an image (direction 1,
    // document mode 1). FALSE, with its message shown, when a block fails.
    virtual BOOL PackCodeplug(std::vector<uint8_t>& image);
    // The data part of a codeplug file: the format version, then the image.
    std::vector<uint8_t> MakeCodeplugFileData(const std::vector<uint8_t>& image) const;
    // Free share of the read-write region after a trial pack (direction 3);
    // -1 when the trial pack fails.
    virtual int GetFreeSpacePercent();

    // ---- Hooks the document overrides (defaults: no radio)
    virtual CString GetDeviceTitle() { return CString(); }
    virtual int IsFeatureCommandEnabled(UINT id, int x, int y);
    virtual CString GetDeviceDescription() { return CString(); }
    virtual CcgCpLayout* CreateCodeplugLayout(const GUID& model, signed char version, unsigned char modelIndex,
                                              const std::string& configName);
    virtual void RegisterUiWindows(unsigned char a, unsigned char b);
    virtual void RegisterDbPaths(int a, int b);
    virtual Am_Object CreateDatabase(int a, int b);
    virtual void ReservedDocHook(int a, int b, int c, int d);
    virtual int ReservedDocQuery(int a, int b);
    // Transfers one block in a direction; nonzero on success.
    virtual int TransferBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                              CcgXchgInfo* info);
    virtual CudcQelExpImp* CreateExpImp();
    virtual unsigned char GetVersionIndexFromString(const std::string& text);
    virtual unsigned char GetCurrentVersionIndex(const std::string& text);
    virtual CString GetVersionName(signed char version);
    virtual CString GetModelCaption();
    virtual BOOL IsVersionAccepted(int a, int b, int c);
    virtual BOOL IsModelSupported(const GUID& model, int code, int x);
    virtual void GetModelList(std::vector<GUID>& guids, std::vector<CString>& names);
    virtual int UpdateDbAfterDeviceRead(int a, int b);
    virtual int CheckBeforeDeviceWrite(int a, int m, int k, int d, CcgQelUp* radioImage, unsigned char& o1,
                                       unsigned char& o2, const std::vector<uint8_t>* raw);
    virtual int VerifyDeviceIdentity(int a, int b, std::string text, int flag);
    // After every block of an opened or read image is unpacked; FALSE fails the open.
    virtual BOOL AppAfterLoad() { return TRUE; }
    // Version, model and GUID of a codeplug made from scratch (default: version 1).
    virtual void GetCreateFromScratchInfo(unsigned char& version, unsigned char& modelIndex, GUID& model);
    // Asks the user for the version and model to save as: 0 refuses.
    virtual int GetVersionModelFromUser(int kind, void* a, void* b);
    // The application's GUID written into codeplug files.
    virtual GUID GetAppGuid() const { return GUID(); }

    // ---- Image base and packer (CcgQelUpCp, CudcQelDbToImage)
    int AppUnpackBlock(const CcgBlockID& id, int b, int c, CcgXchgInfo* info) override;
    int AppPackBlock(const CcgBlockID& id, CcgCpLayout* layout, int c, int d, CcgXchgInfo* info) override;

    // ---- State
    const CudcCallingAppInfo& GetQelCallingAppInfo() const { return m_callingApp; }
    void SetQelCallingAppInfo(int direction, int fileType) { m_callingApp = {direction, fileType}; }
    // The direction of the unpack under way (2 on open and read).
    int GetTransferToDbOpType() const { return m_transferOpType; }
    int GetDocMode() const { return m_docMode; }
    void SetDocMode(int mode) { m_docMode = mode; }
    const GUID& GetCurUUID() const { return m_curUUID; }
    void SetCurUUID(const GUID& model) { m_curUUID = model; }
    const std::string& GetCustomerInfo() const { return m_customerInfo; }
    void SetCustomerInfo(const std::string& info) { m_customerInfo = info; }
    // Serial and model number written into the file header.
    void SetFileIdentity(const std::string& serial, const std::string& model)
    {
        m_serial = serial;
        m_modelNumber = model;
    }
    const std::string& GetFileSerialNumber() const { return m_serial; }
    const std::string& GetFileModelNumber() const { return m_modelNumber; }
    const std::string& GetConfigName() const { return m_configName; }
    void SetConfigName(const std::string& name) { m_configName = name; }

    // ---- Export and import
    // Packs the blocks of the export object's layout (direction 4), only the
    // records the map names, and writes an export file. The object passes to
    // this call. FALSE, with its message shown, on failure (nothing written).
    BOOL QelExport(const CudcXchgInfoMap& map, CudcQelExpImp* expImp, const char* pathName,
                   const std::string& customerInfo);
    // Reads an export file, checks it whole, then unpacks it (direction 5)
    // into new records through CreateExpImp(). On any failure the records it
    // added are taken out again and FALSE is answered.
    BOOL QelImport(const char* pathName, const CudcXchgInfoMap& map);

    // ---- What the user did not change keeps its stored bytes
    // Right after an open or a read: packs every block for the save-as
    // version once, keeping nothing and showing nothing (a save says it
    // again), and remembers what that pack made (udc_xchg.h). A later pack of
    // that version gives unchanged fields their stored bits back, leaves out
    // a block the image did not hold while it packs as then, and keeps a block
    // the image held that the layout leaves out as it did then.
    void RememberLoadedPack();
    // The before-pack steps that pack right after the load takes as a save
    // does (default: none).
    virtual void PrepareLoadedPack() {}
    bool IsRememberingLoadedPack() const { return m_remembering; }
    bool IsKeepingStoredBits() const { return m_keepingStoredBits; }
    // The pack right after the load runs as a trial (Am_Trial_Edit_Scope):
    // whatever its preparations and pack functions write is undone, so that
    // the database holds what the load left. What it records goes through
    // these and is written once the trial is over: a slot of an object (the
    // entries as packed then, the registrations that could not pack), and
    // the fields whose stored bits go back although the program would write
    // them otherwise (marked kept as read, dbNoteKeptAsRead, with what the
    // pack's preparations worked out for them).
    void RecordLoadedSlot(const Am_Object& owner, Am_Slot_Key key, const Am_Value& value) const;
    void NoteFieldKeptAsRead(const Am_Object& field) const;
    // The fields the last load kept as read, in the order of the blocks.
    const std::vector<Am_Object>& GetFieldsKeptAsRead() const { return m_keptAsRead; }

    // Set by Save after GetVersionModelFromUser (read by nothing of ours).
    BOOL m_bVersionModelChosen = FALSE;
    // Set to 1 by every block transfer; read by nothing.
    int m_nTransferFlag = 0;

private:
    // For a codeplug file at `path` that failed its checks (`error`): finds
    // the copy of its old contents a killed save kept and offers to open it.
    // Only a copy of this user or of the file's owner is offered, read from
    // the copy that was checked; every other copy found is named with why it
    // is not opened. True, with the copy's header and data and the copy in
    // `recovered`,
    // when the user takes it; false once the user has been told why nothing
    // opens.
    bool OfferKeptCopy(const std::filesystem::path& path, const std::string& error, CFhHeader& header,
                       std::vector<uint8_t>& data, win::KeptCopy& recovered);
    // The blocks of the pack under way as the load left them (see RememberLoadedPack).
    void KeepBlocksAsLoaded(CcgCpLayout& layout);
    // Whether block id of the pack under way, packed without the stored bits
    // given back, is what the pack right after the load made (`then`).
    bool PacksAsLoaded(const CcgBlockID& id, CcgCpLayout& layout, const std::vector<uint8_t>& then);

    bool m_remembering = false;
    bool m_keepingStoredBits = false;
    // The edit the feature blocks of an open are stored in, one for them all
    // (see OpenFromImage); the read-only blocks before them are stored
    // each in its own.
    bool m_batchingUnpack = false;
    std::unique_ptr<Am_Edit_Scope> m_unpackEdit;
    struct LoadedSlot {
        Am_Object owner;
        Am_Slot_Key key;
        Am_Value value;
    };
    mutable std::vector<LoadedSlot> m_loadedSlots;
    mutable std::vector<Am_Object> m_keptAsRead;
    mutable std::vector<Am_Value> m_keptWorkedOut;   // what each held in the pack after the load
    CudcCallingAppInfo m_callingApp;
    int m_transferOpType = 2;
    int m_docMode = UDC_MODE_NORMAL;
    GUID m_curUUID;
    std::string m_customerInfo;
    std::string m_serial;
    std::string m_modelNumber;
    std::string m_configName;
    // The copy of old contents a damaged file was opened from, and the file
    // it was kept for: the copy goes once the document is saved there.
    win::KeptCopy m_recoveredFrom;
    std::filesystem::path m_recoveredFile;
};

// Export and import object: an image of its own (no read-only region, its
// read-write region at 0) with its own layout and transfers, packed from and
// unpacked into the document's database.
class CudcQelExpImp : public CcgQelUpImpData, public CudcQelDbToImage {
public:
    // Export: the identification bytes and the document exported.
    CudcQelExpImp(unsigned char version, unsigned char model, CudcQelDoc* doc);
    // Import: the document is set by the import.
    CudcQelExpImp();
    ~CudcQelExpImp() override;

    int AppUnpackBlock(const CcgBlockID& id, int b, int c, CcgXchgInfo* info) override; // -> TransferBlock(.., 5, ..)
    int AppGetImageVersion() override { return 255; }
    int AppReadRegionSizes() override { return 255; }
    std::string AppGetFormatVersion() const override { return "03.00"; }
    int AppInitToAcceptUnpackedData() override { return 1; }
    CcgCpLayout* AppCreateLayoutForUnpack(unsigned char version, unsigned char model,
                                          const std::string& configName) override;
    virtual int AppReservedQuery() { return 0; }
    virtual int TransferBlock(const CcgBlockID& id, CcgCpLayout* layout, int opType, int b, int c,
                              CcgXchgInfo* info);
    int AppPackBlock(const CcgBlockID& id, CcgCpLayout* layout, int c, int d, CcgXchgInfo* info) override;

    CudcQelDoc* GetDocument() const { return m_doc; }
    void SetDocument(CudcQelDoc* doc) { m_doc = doc; }
    int GetTransferToDbOpType() const { return UDC_UNPACK_IMPORT; }
    unsigned char GetVersionByte() const { return m_version; }
    unsigned char GetModelByte() const { return m_model; }

    int m_nTransferFlag = 0;

private:
    unsigned char m_version = 255;
    unsigned char m_model = 255;
    CudcQelDoc* m_doc = nullptr;
};
