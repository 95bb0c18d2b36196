#include "platform/udc/udc_qel_doc.h"

#include "platform/win/codepage.h"
#include "platform/win/file_read.h"
#include "platform/win/msgbox.h"
#include "platform/win/services.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <pwd.h>

namespace {

void ShowError(const std::string& text) { win::MessageBox(text, {}, win::MB_OK | win::MB_ICONERROR); }

std::filesystem::path PathOf(const char* pathName)
{
    return std::filesystem::u8path(win::Cp1251ToUtf8(pathName ? pathName : ""));
}

using win::UserName;

// The wait of an open for another program that holds the file while it
// writes it, shown in the progress window once it has taken a moment (one
// that lets go at once shows nothing), with "Отмена" ending it; the window
// keeps the others painted meanwhile and closes as the wait ends.
class LockWaitWindow {
public:
    explicit LockWaitWindow(const std::filesystem::path& path) : name_(fhPathText(path.filename())) {}
    bool operator()(int waited, int wait)
    {
        if (!shown_) {
            if (waited < kShowAfter)
                return true;
            shown_.emplace("Файл «" + name_ + "» записывает другая программа. Ожидание, пока она его освободит...");
        }
        shown_->Step(wait > 0 ? static_cast<int>(static_cast<long long>(waited) * 100 / wait) : 100);
        return !shown_->Cancelled();
    }

private:
    static constexpr int kShowAfter = 400; // milliseconds
    std::string name_;
    std::optional<win::ProgressScope> shown_;
};

// When a kept copy was written, as the user reads it: "14.03.2026 09:26".
std::string KeptDate(const win::KeptCopy& copy)
{
    const time_t when = static_cast<time_t>(copy.kept);
    struct tm local {};
    char text[32] = {};
    if (!localtime_r(&when, &local) || std::strftime(text, sizeof text, "%d.%m.%Y %H:%M", &local) == 0)
        return "?";
    return text;
}

// Checks the format version in front of the image and gives the image.
bool SplitFileData(const std::vector<uint8_t>& data, const std::string& format, const std::string& fileName,
                   std::vector<uint8_t>& image)
{
    if (data.size() < CFhFileHandler::kFormatVersionSize ||
        std::string(data.begin(), data.begin() + CFhFileHandler::kFormatVersionSize) != format) {
        ShowError("Версия формата файла «" + fileName + "» не поддерживается.");
        return false;
    }
    image.assign(data.begin() + CFhFileHandler::kFormatVersionSize, data.end());
    return true;
}

std::map<CcgBlockID, CcgXchgInfo*> ToInfos(const CudcXchgInfoMap& map)
{
    std::map<CcgBlockID, CcgXchgInfo*> infos;
    for (const auto& [key, info] : map)
        infos[CcgBlockID::FromAbsoluteBitNum(key)] = info;
    return infos;
}

} // namespace

void udcGuidToBytes(const GUID& g, uint8_t out[16])
{
    cgPutBE32(out, g.Data1);
    cgPutBE16(out + 4, g.Data2);
    cgPutBE16(out + 6, g.Data3);
    for (int i = 0; i < 8; ++i)
        out[8 + i] = g.Data4[i];
}

GUID udcGuidFromBytes(const uint8_t b[16])
{
    GUID g;
    g.Data1 = cgGetBE32(b);
    g.Data2 = static_cast<uint16_t>(cgGetBE16(b + 4));
    g.Data3 = static_cast<uint16_t>(cgGetBE16(b + 6));
    for (int i = 0; i < 8; ++i)
        g.Data4[i] = b[8 + i];
    return g;
}

bool udcGetUUIDAsStr(const GUID& g, std::string& text)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                  g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    text = buf;
    return true;
}

// ---------------------------------------------------------------------------

CudcQelDoc::CudcQelDoc() = default;
CudcQelDoc::~CudcQelDoc() = default;

int CudcQelDoc::IsFeatureCommandEnabled(UINT, int, int) { return 1; }
CcgCpLayout* CudcQelDoc::CreateCodeplugLayout(const GUID&, signed char, unsigned char, const std::string&)
{
    return nullptr;
}
void CudcQelDoc::RegisterUiWindows(unsigned char, unsigned char) {}
void CudcQelDoc::RegisterDbPaths(int, int) {}
Am_Object CudcQelDoc::CreateDatabase(int, int) { return qelValueHolder.Create("База данных"); }
void CudcQelDoc::ReservedDocHook(int, int, int, int) {}
int CudcQelDoc::ReservedDocQuery(int, int) { return 0; }
int CudcQelDoc::TransferBlock(const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 0; }
CudcQelExpImp* CudcQelDoc::CreateExpImp() { return nullptr; }
unsigned char CudcQelDoc::GetVersionIndexFromString(const std::string&) { return 255; }
unsigned char CudcQelDoc::GetCurrentVersionIndex(const std::string&)
{
    return static_cast<unsigned char>(GetImageVersionByte() + 1);
}
CString CudcQelDoc::GetVersionName(signed char) { return CString(); }
CString CudcQelDoc::GetModelCaption() { return CString(); }
BOOL CudcQelDoc::IsVersionAccepted(int, int, int) { return TRUE; }
BOOL CudcQelDoc::IsModelSupported(const GUID&, int, int) { return TRUE; }
void CudcQelDoc::GetModelList(std::vector<GUID>&, std::vector<CString>&) {}
int CudcQelDoc::UpdateDbAfterDeviceRead(int, int) { return 1; }
int CudcQelDoc::CheckBeforeDeviceWrite(int, int, int, int, CcgQelUp*, unsigned char&, unsigned char&,
                                       const std::vector<uint8_t>*)
{
    return 1;
}
int CudcQelDoc::VerifyDeviceIdentity(int, int, std::string, int) { return 0; }

void CudcQelDoc::GetCreateFromScratchInfo(unsigned char& version, unsigned char& modelIndex, GUID& model)
{
    version = 1;
    modelIndex = 0;
    model = m_curUUID;
}

int CudcQelDoc::GetVersionModelFromUser(int, void*, void*) { return 1; }

int CudcQelDoc::AppUnpackBlock(const CcgBlockID& id, int b, int c, CcgXchgInfo* info)
{
    const CcgCpLayout* layout = GetUnpackLayout();
    if (m_batchingUnpack && !m_unpackEdit && layout &&
        !(layout->GetReadOnlyRegion() && layout->GetReadOnlyRegion()->DoesBlockExist(id)))
        m_unpackEdit = std::make_unique<Am_Edit_Scope>();
    return TransferBlock(id, GetUnpackLayout(), m_transferOpType, b, c, info);
}

int CudcQelDoc::AppPackBlock(const CcgBlockID& id, CcgCpLayout* layout, int c, int d, CcgXchgInfo* info)
{
    return TransferBlock(id, layout, UDC_PACK, c, d, info);
}

void CudcQelDoc::DeleteContents()
{
    Am_Object root = GetDatabase();
    if (root.Valid())
        root.Destroy();
    SetDatabase(Am_Object());
    GetDbContext().paths.RemoveAll();
    ClearInvalidFields();
    ClearPackCpDb();
    CudXchgDoc::DeleteContents();
}

BOOL CudcQelDoc::OnNewDocument()
{
    MakeContextCurrent();
    if (!CudXchgDoc::OnNewDocument())
        return FALSE;
    MakeContextCurrent();
    m_callingApp = {UDC_NEW, 0};
    m_docMode = UDC_MODE_NORMAL;
    unsigned char version = 1, model = 0;
    GUID guid = m_curUUID;
    GetCreateFromScratchInfo(version, model, guid);
    m_curUUID = guid;
    SetImageVersionByte(version);
    SetModelIndexByte(model);
    SetSaveAsVersionIndex(version);
    Am_Object root = CreateDatabase(0, 0);
    if (!root.Valid()) {
        ShowError("Не удалось создать базу данных блока параметров.");
        return FALSE;
    }
    SetDatabase(root);
    // Building the database may have dispatched to another codeplug's
    // windows (and made that one current): the paths and the windows are
    // this one's.
    MakeContextCurrent();
    RegisterDbPaths(0, 0);
    RegisterUiWindows(0, 0);
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CudcQelDoc::OnOpenDocument(const char* pathName)
{
    MakeContextCurrent();
    const std::filesystem::path path = PathOf(pathName);
    CFhHeader header;
    std::vector<uint8_t> data;
    std::string error;
    m_recoveredFrom = {};
    m_recoveredFile.clear();
    win::KeptCopy recovered;
    CFhFileHandler::ReadFault fault = CFhFileHandler::ReadFault::None;
    bool read = false;
    {
        LockWaitWindow window(path);
        read = CFhFileHandler::Read(path, CFhFileHandler::FH_CODEPLUG, header, data, error, fault,
                                    [&](int waited, int wait) { return window(waited, wait); });
    }
    if (!read) {
        // A file that was read and fails its checks may be one a save was
        // writing into when it was killed: its old contents are then whole
        // in the copy the save kept, which is offered instead. Only such a
        // file: one another program held past the wait may be whole, and
        // newer than any copy.
        if (fault != CFhFileHandler::ReadFault::Damaged) {
            ShowError(error);
            return FALSE;
        }
        if (!OfferKeptCopy(path, error, header, data, recovered))
            return FALSE;
    }
    std::vector<uint8_t> image;
    if (!SplitFileData(data, AppGetFormatVersion(), fhPathText(path), image))
        return FALSE;
    m_curUUID = udcGuidFromBytes(header.modelGuid);
    SetModelIndexByte(static_cast<unsigned char>(header.modelIndex));
    m_customerInfo = header.customerInfo;
    m_serial = header.serialNumber;
    m_modelNumber = header.modelNumber;
    if (!OpenFromImage(std::move(image), CFhFileHandler::FH_CODEPLUG))
        return FALSE;
    if (!recovered.path.empty()) {
        // What is open is not what the file holds: saved, it goes there.
        m_recoveredFrom = recovered;
        m_recoveredFile = path;
        SetModifiedFlag(TRUE);
    }
    return TRUE;
}

bool CudcQelDoc::OfferKeptCopy(const std::filesystem::path& path, const std::string& error, CFhHeader& header,
                               std::vector<uint8_t>& data, win::KeptCopy& recovered)
{
    const std::string name = fhPathText(path);
    const std::vector<win::KeptCopy> copies = win::FindKeptCopies(path);
    const std::string interrupted = "\n\nЗапись этого файла была прервана, и его прежнее содержимое сохранено в «";
    // Every copy found that is not offered is named, with why: one in a
    // cache folder since open to others, one that may be a deleted file's of
    // the same name (with its date, for the user to judge), the user's own
    // copy that cannot be read or has other names, a colleague's copy, and a
    // file of another user at a copy's name, which may be anyone's contents.
    auto note = [&](const win::KeptCopy& copy) -> std::string {
        const std::string at = fhPathText(copy.path);
        if (!copy.refused.empty())
            return "\n\nЗапись этого файла была прервана, и его прежнее содержимое, возможно, сохранено в «" + at +
                   "» (" + KeptDate(copy) + "), но " + copy.refused +
                   ", поэтому эта копия не открывается вместо файла.";
        if (copy.unproven && (copy.own || copy.colleague))
            return "\n\nЗапись файла с этим именем была прервана, и его прежнее содержимое сохранено в «" + at +
                   "» (" + KeptDate(copy) +
                   "), но файловая система не позволяет убедиться, что это копия этого файла, а не удалённого файла "
                   "с тем же именем, поэтому она не открывается вместо файла; если это его прежнее содержимое, "
                   "откройте копию по её имени.";
        if (!copy.own && !copy.colleague)
            return "\n\nФайл «" + at +
                   "» назван как копия прежнего содержимого этого файла, но принадлежит другому пользователю (" +
                   UserName(copy.owner) + "), поэтому он не открывается вместо файла.";
        if (copy.linked)
            return interrupted + at +
                   "», но у этой копии есть и другие имена (жёсткие ссылки), а у копии, которую делает сохранение, "
                   "имя одно, поэтому она не открывается вместо файла.";
        if (!copy.readable)
            return interrupted + at + "», но прочитать эту копию может только её владелец (" + UserName(copy.owner) +
                   ").";
        return interrupted + at + "» пользователем " + UserName(copy.owner) +
               "; открыть эту копию вместо файла может только он.";
    };
    std::string notes;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const win::KeptCopy& copy = copies[i];
        if (!copy.own || copy.linked || !copy.readable || copy.unproven || !copy.refused.empty()) {
            notes += note(copy);
            continue;
        }
        // Read from the copy that was checked, whatever stands at its name
        // now.
        std::string bytes;
        std::string why;
        if (win::ReadKeptCopy(copy, bytes, CFhFileHandler::kHeaderSize + CFhFileHandler::kMaxDataSize, &why) !=
                win::FileReadResult::Read ||
            !CFhFileHandler::Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                   CFhFileHandler::FH_CODEPLUG, header, data, why, fhPathText(copy.path)))
            continue;
        for (std::size_t j = i + 1; j < copies.size(); ++j)
            notes += note(copies[j]);
        const std::string question = error + interrupted + fhPathText(copy.path) +
                                     "». Открыть прежнее содержимое? Сохранение запишет его в файл «" + name + "»." +
                                     notes;
        if (win::MessageBox(question, {}, win::MB_YESNO | win::MB_ICONEXCLAMATION) != win::IDYES)
            return false;
        recovered = copy;
        return true;
    }
    ShowError(error + notes);
    return false;
}

BOOL CudcQelDoc::OpenFromImage(std::vector<uint8_t> image, int fileType)
{
    MakeContextCurrent();
    m_callingApp = {UDC_UNPACK, fileType};
    m_transferOpType = UDC_UNPACK;
    m_docMode = UDC_MODE_ALL_BLOCKS;
    // Everything of the image is checked before any of it reaches a database.
    try {
        if (!PrepareUnpack(std::move(image), m_configName))
            return FALSE;
    } catch (int) {
        ClearImage();
        return FALSE; // the document has said why
    }
    DeleteContents();
    MakeContextCurrent();
    Am_Object root = CreateDatabase(0, 0);
    if (!root.Valid()) {
        ShowError("Не удалось создать базу данных блока параметров.");
        return FALSE;
    }
    SetDatabase(root);
    // Building the database may have dispatched to another codeplug's
    // windows (and made that one current): the paths and the windows are
    // this one's.
    MakeContextCurrent();
    RegisterDbPaths(0, 0);
    RegisterUiWindows(0, 0);
    // The read-only blocks come first and say what the radio is; each is
    // stored in its own edit, so that what they drive (the model's lists and
    // ranges) is worked out before the feature blocks come. Those are stored
    // in one edit: the formulas their values feed run once, as it ends, not
    // after every block.
    bool unpacked = false;
    bool batched = false;
    {
        struct Batch {
            CudcQelDoc& doc;
            bool& batched;
            explicit Batch(CudcQelDoc& d, bool& b) : doc(d), batched(b) { doc.m_batchingUnpack = true; }
            ~Batch()
            {
                // Also when a block throws: the edit ends with the open.
                doc.m_batchingUnpack = false;
                batched = doc.m_unpackEdit != nullptr;
                doc.m_unpackEdit.reset();
            }
        } batch(*this, batched);
        unpacked = UnpackBlocks(0, 0);
    }
    if (!unpacked)
        return FALSE;
    if (batched && Am_Last_Edit_Failed()) {
        // A formula failed as the values came in: the edit was undone whole.
        ShowError("Распаковка блока параметров отменена: " + Am_Last_Edit_Failure());
        return FALSE;
    }
    SetSaveAsVersionIndex(GetImageVersionByte());
    if (!AppAfterLoad())
        return FALSE;
    SetModifiedFlag(FALSE);
    return TRUE;
}

std::vector<uint8_t> CudcQelDoc::MakeCodeplugFileData(const std::vector<uint8_t>& image) const
{
    const std::string format = AppGetFormatVersion();
    std::vector<uint8_t> data(format.begin(), format.end());
    data.resize(CFhFileHandler::kFormatVersionSize, 0);
    data.insert(data.end(), image.begin(), image.end());
    return data;
}

BOOL CudcQelDoc::PackCodeplug(std::vector<uint8_t>& image)
{
    MakeContextCurrent();
    image.clear();
    m_docMode = UDC_MODE_NORMAL;
    const unsigned char version = GetSaveAsVersionIndex();
    std::unique_ptr<CcgCpLayout> layout(
        CreateCodeplugLayout(m_curUUID, static_cast<signed char>(version), GetModelIndexByte(), m_configName));
    if (!layout) {
        ShowError("Нет разметки блока параметров версии " + std::to_string(version) + ". Упаковка отменена.");
        return FALSE;
    }
    m_keepingStoredBits = HasImage() && GetLoadedPack().version == version;
    bool ok = PackBlocks(layout.get(), 0, 0);
    if (ok && m_keepingStoredBits)
        KeepBlocksAsLoaded(*layout);
    m_keepingStoredBits = false;
    ok = ok && PackCpDbToArr() != 0;
    if (ok)
        image = GetPackedImage();
    ClearPackCpDb();
    SetPackLayout(nullptr);
    return ok ? TRUE : FALSE;
}

namespace {
std::vector<uint8_t> Serialized(const CcgPackedBlock& block)
{
    std::vector<uint8_t> bytes(block.GetSerializedSize());
    block.SerializeTo(bytes.data());
    return bytes;
}

// A serialized read-write block's shape: its header (format, dimension,
// entry count and size) and, in two dimensions, the entries each row uses.
std::vector<uint8_t> BlockShape(const std::vector<uint8_t>& block)
{
    if (block.size() < cgfmt::kBlockHeaderSize)
        return block;
    size_t end = cgfmt::kBlockHeaderSize;
    if ((block[2] >> 4) == BLOCK_DIM_TWO)
        end += cgGetBE16(block.data() + 3);
    return std::vector<uint8_t>(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(std::min(end, block.size())));
}
} // namespace

void CudcQelDoc::RecordLoadedSlot(const Am_Object& owner, Am_Slot_Key key, const Am_Value& value) const
{
    m_loadedSlots.push_back(LoadedSlot{owner, key, value});
}

void CudcQelDoc::NoteFieldKeptAsRead(const Am_Object& field) const
{
    if (field.Valid() && std::find(m_keptAsRead.begin(), m_keptAsRead.end(), field) == m_keptAsRead.end()) {
        m_keptAsRead.push_back(field);
        m_keptWorkedOut.push_back(field.Get(dbLoadedSlotOf(field)));
    }
}

void CudcQelDoc::RememberLoadedPack()
{
    MakeContextCurrent();
    LoadedPack& loaded = GetLoadedPack();
    loaded = LoadedPack();
    m_loadedSlots.clear();
    m_keptAsRead.clear();
    m_keptWorkedOut.clear();
    if (!HasImage())
        return;
    const BOOL modified = IsModified();
    const int mode = m_docMode;
    m_docMode = UDC_MODE_NORMAL;
    const unsigned char version = GetSaveAsVersionIndex();
    {
        win::ScopedRecordingMessageBoxes quiet;
        std::unique_ptr<CcgCpLayout> layout(
            CreateCodeplugLayout(m_curUUID, static_cast<signed char>(version), GetModelIndexByte(), m_configName));
        if (layout) {
            {
                // Every write of the preparations and the pack functions is
                // undone as the trial ends.
                Am_Trial_Edit_Scope trial;
                if (!trial.IsTrial())
                    win::Log("open: the pack after the load runs inside another edit; its writes stay");
                PrepareLoadedPack();
                m_remembering = true;
                ClearPackCpDb();
                SetPackLayout(layout.get());
                for (const CcgBlockLayout* b : layout->GetAllBlocks()) {
                    const CcgBlockID id = b->GetBlockID();
                    loaded.layoutBlocks.push_back(id);
                    if (AppPackBlock(id, layout.get(), 0, 0, nullptr))
                        if (const CcgPackedBlock* packed = GetPackedBlock(id))
                            loaded.blocks[id] = Serialized(*packed);
                }
                m_remembering = false;
                ClearPackCpDb();
                SetPackLayout(nullptr);
            }
            loaded.version = version;
            // The record of the load, written once the trial is undone.
            Am_Edit_Scope record;
            for (const LoadedSlot& s : m_loadedSlots)
                s.owner.Set(s.key, s.value);
            for (std::size_t i = 0; i < m_keptAsRead.size(); ++i)
                dbNoteKeptAsRead(m_keptAsRead[i], m_keptWorkedOut[i]);
        }
    }
    m_loadedSlots.clear();
    m_loadedSlots.shrink_to_fit();
    m_docMode = mode;
    SetModifiedFlag(modified);
}

// A block whose entry counts the pack right after the load could not give
// again (the image's shape disagrees with what the loaded values give) is
// written as read while it still packs as then.
// The entries of the pack under way had their unchanged fields' stored bits
// put back, so they are compared with the pack right after the load as they
// were before that: packed again plainly, quietly. A block that differs gets
// its kept entries back.
bool CudcQelDoc::PacksAsLoaded(const CcgBlockID& id, CcgCpLayout& layout, const std::vector<uint8_t>& then)
{
    const CcgPackedBlock kept = *GetPackedBlock(id);
    const std::vector<uint8_t> keptBytes = Serialized(kept);
    if (keptBytes == then)
        return true;
    if (BlockShape(keptBytes) != BlockShape(then))
        return false;
    bool same = false;
    {
        win::ScopedRecordingMessageBoxes quiet;
        m_keepingStoredBits = false;
        if (AppPackBlock(id, &layout, 0, 0, nullptr))
            if (const CcgPackedBlock* plain = GetPackedBlock(id))
                same = Serialized(*plain) == then;
        m_keepingStoredBits = true;
    }
    if (!same)
        AddToPackCpDb(id, &kept);
    return same;
}

void CudcQelDoc::KeepBlocksAsLoaded(CcgCpLayout& layout)
{
    // The read-only region's bytes outside its blocks go back as read.
    const CcgRegionLayout* ro = layout.GetReadOnlyRegion();
    const size_t roSize = ro ? static_cast<size_t>(ro->GetMaxPossibleSize()) : 0;
    std::vector<uint8_t> readOnly(roSize);
    if (roSize && GetImage().GetBytes(0, roSize, readOnly.data()))
        SetImageReadOnlyRegion(std::move(readOnly));
    const LoadedPack& loaded = GetLoadedPack();
    const std::vector<CcgBlockID> order = GetImageBlockOrder();
    if (order.empty())
        return; // an erased region (a radio never programmed): every block is written
    auto in = [](const std::vector<CcgBlockID>& ids, const CcgBlockID& id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    // A block the image did not hold that still packs as right after the load.
    for (const CcgBlockLayout* b : layout.GetAllBlocks()) {
        const CcgBlockID id = b->GetBlockID();
        if ((ro && ro->DoesBlockExist(id)) || in(order, id))
            continue;
        const CcgPackedBlock* packed = GetPackedBlock(id);
        auto then = loaded.blocks.find(id);
        if (packed && then != loaded.blocks.end() && Serialized(*packed) == then->second)
            RemovePackedBlock(id);
    }
    for (const CcgBlockID& id : order) {
        std::vector<uint8_t> bytes;
        if (!GetBlockBytes(id, bytes))
            continue;
        if (layout.GetBlockLayout(id)) {
            // A block whose entry counts the loaded values could not give
            // again (a count, a row length or a capability that shapes the
            // block disagrees with the entries the image holds) goes back as
            // it was read while it packs as right after the load: nothing
            // in it, nor anything it is shaped by, was changed.
            const CcgPackedBlock* packed = GetPackedBlock(id);
            auto then = loaded.blocks.find(id);
            if (!packed || then == loaded.blocks.end() || BlockShape(then->second) == BlockShape(bytes) ||
                !PacksAsLoaded(id, layout, then->second))
                continue;
        } else if (in(loaded.layoutBlocks, id)) {
            continue; // a block the layout held then and leaves out now
        }
        // As read: the block the layout leaves out, and the block above.
        if (std::optional<CcgPackedBlock> block = CcgPackedBlock::FromImageBytes(std::move(bytes)))
            AddToPackCpDb(id, &*block);
    }
    SetImageOrder(order);
}

int CudcQelDoc::GetFreeSpacePercent()
{
    MakeContextCurrent();
    const int mode = m_docMode;
    m_docMode = UDC_MODE_NORMAL;
    std::unique_ptr<CcgCpLayout> layout(CreateCodeplugLayout(
        m_curUUID, static_cast<signed char>(GetSaveAsVersionIndex()), GetModelIndexByte(), m_configName));
    m_docMode = mode;
    if (!layout)
        return -1;
    for (const CcgBlockLayout* b : layout->GetAllBlocks())
        if (!TransferBlock(b->GetBlockID(), layout.get(), UDC_PACK_TRIAL, 0, 0, nullptr))
            return -1;
    return layout->GetCpSpaceMap()->GetFreeSpacePercent();
}

BOOL CudcQelDoc::OnSaveDocument(const char* pathName)
{
    MakeContextCurrent();
    std::vector<uint8_t> image;
    if (!PackCodeplug(image))
        return FALSE;
    CFhHeader header;
    header.fileType = CFhFileHandler::FH_CODEPLUG;
    header.formatVersion = AppGetFormatVersion();
    udcGuidToBytes(GetAppGuid(), header.appGuid);
    udcGuidToBytes(m_curUUID, header.modelGuid);
    header.versionIndex = GetSaveAsVersionIndex();
    header.modelIndex = GetModelIndexByte();
    header.customerInfo = m_customerInfo;
    header.serialNumber = m_serial;
    header.modelNumber = m_modelNumber;
    std::string error;
    const std::filesystem::path path = PathOf(pathName);
    if (!CFhFileHandler::Write(path, header, MakeCodeplugFileData(image), error)) {
        ShowError(error);
        return FALSE;
    }
    // The copy the document was opened from has been taken back into its
    // file.
    std::error_code failed;
    if (!m_recoveredFrom.path.empty() && std::filesystem::equivalent(path, m_recoveredFile, failed)) {
        win::RemoveKeptCopy(m_recoveredFrom);
        m_recoveredFrom = {};
        m_recoveredFile.clear();
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CudcQelDoc::QelExport(const CudcXchgInfoMap& map, CudcQelExpImp* expImp, const char* pathName,
                           const std::string& customerInfo)
{
    std::unique_ptr<CudcQelExpImp> owner(expImp);
    if (!expImp)
        return FALSE;
    MakeContextCurrent();
    if (!expImp->GetDocument())
        expImp->SetDocument(this);
    std::unique_ptr<CcgCpLayout> layout(
        expImp->AppCreateLayoutForUnpack(expImp->GetVersionByte(), expImp->GetModelByte(), m_configName));
    if (!layout) {
        ShowError("Экспорт отменён: нет разметки экспортируемых данных.");
        return FALSE;
    }
    const auto infos = ToInfos(map);
    if (!expImp->PackAll(layout.get(), 0, 0, &infos))
        return FALSE;
    const std::string format = expImp->AppGetFormatVersion();
    std::vector<uint8_t> data(format.begin(), format.end());
    data.resize(CFhFileHandler::kFormatVersionSize, 0);
    data.insert(data.end(), expImp->GetPackedImage().begin(), expImp->GetPackedImage().end());
    CFhHeader header;
    header.fileType = CFhFileHandler::FH_EXPORT_IMAGE;
    header.formatVersion = format;
    udcGuidToBytes(GetAppGuid(), header.appGuid);
    udcGuidToBytes(m_curUUID, header.modelGuid);
    header.versionIndex = expImp->GetVersionByte();
    header.modelIndex = expImp->GetModelByte();
    header.customerInfo = customerInfo;
    std::string error;
    if (!CFhFileHandler::Write(PathOf(pathName), header, data, error)) {
        ShowError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL CudcQelDoc::QelImport(const char* pathName, const CudcXchgInfoMap& map)
{
    MakeContextCurrent();
    const std::filesystem::path path = PathOf(pathName);
    CFhHeader header;
    std::vector<uint8_t> data;
    std::string error;
    if (!CFhFileHandler::Read(path, CFhFileHandler::FH_EXPORT_IMAGE, header, data, error)) {
        ShowError(error);
        return FALSE;
    }
    std::unique_ptr<CudcQelExpImp> expImp(CreateExpImp());
    if (!expImp) {
        ShowError("Импорт этих данных не поддерживается.");
        return FALSE;
    }
    expImp->SetDocument(this);
    std::vector<uint8_t> image;
    if (!SplitFileData(data, expImp->AppGetFormatVersion(), fhPathText(path), image))
        return FALSE;
    try {
        if (!expImp->PrepareUnpack(std::move(image), m_configName))
            return FALSE;
    } catch (int) {
        return FALSE;
    }
    const auto infos = ToInfos(map);
    CudcImportJournal journal;
    udcSetImportJournal(&journal);
    bool ok = false;
    try {
        ok = expImp->UnpackBlocks(0, 0, &infos);
    } catch (...) {
        udcSetImportJournal(nullptr);
        journal.Rollback();
        throw;
    }
    udcSetImportJournal(nullptr);
    if (!ok) {
        journal.Rollback();
        return FALSE;
    }
    SetModifiedFlag(TRUE);
    return TRUE;
}

// ---------------------------------------------------------------------------

CudcQelExpImp::CudcQelExpImp(unsigned char version, unsigned char model, CudcQelDoc* doc)
    : m_version(version), m_model(model), m_doc(doc)
{
    SetImageVersionByte(version);
    SetModelIndexByte(model);
}

CudcQelExpImp::CudcQelExpImp() = default;
CudcQelExpImp::~CudcQelExpImp() = default;

int CudcQelExpImp::AppUnpackBlock(const CcgBlockID& id, int b, int c, CcgXchgInfo* info)
{
    return TransferBlock(id, GetUnpackLayout(), UDC_UNPACK_IMPORT, b, c, info);
}

CcgCpLayout* CudcQelExpImp::AppCreateLayoutForUnpack(unsigned char, unsigned char, const std::string&)
{
    return nullptr;
}

int CudcQelExpImp::TransferBlock(const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 0; }

int CudcQelExpImp::AppPackBlock(const CcgBlockID& id, CcgCpLayout* layout, int c, int d, CcgXchgInfo* info)
{
    return TransferBlock(id, layout, UDC_PACK_EXPORT, c, d, info);
}
