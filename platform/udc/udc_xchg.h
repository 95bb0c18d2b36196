// The database-to-codeplug converter. A block transfer registers one
// exchange per field (CudcDbCgXchg::Add), in order, then runs the converter:
// CudcCgToDb unpacks a block of an image into the database (directions 2, 5
// and 7), CudcDbToCg packs the database into a block (every other direction).
//
// Raw entry bytes: unpack keeps each entry's bytes with the object or record
// it went into (a hidden slot per block, UDC_SLOT_RAW_BASE + the block's
// absolute bit number), so they move with the record. Pack starts each entry
// from those bytes, or from zero bits for an object or record made in the
// program, and writes the registered fields over them: bits outside every
// field and laid-out fields that no registration writes come back as read.
//
// Failures: a pack or unpack function that returns no value (or not one value
// per key) fails the block with a message naming the function and the field;
// an unpack that misses a field shows "Ошибка распаковки поля <name>.
// Распаковка прервана." and stops (CudcUnpackAbort, caught by
// InitDbObjectForBlock); a number that does not fit its field fails the pack.
// InitDbObjectForBlock answers 0 and CreateBlockForDbObject null on failure.
#pragma once

#include "platform/cg/cg.h"
#include "platform/db/db.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CcgQelUp;
class CudcQelDoc;
class cgDbXchgTransform;

// Hidden slot of an object or record that keeps the raw bytes of its entry in
// block b: UDC_SLOT_RAW_BASE + b.GetAbsoluteBitNum().
constexpr Am_Slot_Key UDC_SLOT_RAW_BASE = 0xFF00;
inline Am_Slot_Key udcRawSlotKey(const CcgBlockID& id)
{
    return static_cast<Am_Slot_Key>(UDC_SLOT_RAW_BASE + id.GetAbsoluteBitNum());
}

// What the user did not change keeps its stored bits. Right after a load the
// document packs every block once without keeping it (CudcQelDoc::
// RememberLoadedPack): each entry's bytes as that pack made them go to a
// hidden slot beside the raw bytes (UDC_SLOT_LOADED_BASE + bit number), and
// the registrations whose pack could not encode what was read are noted with
// the values of their fields (UDC_SLOT_LOAD_FAILED_BASE + bit number). A
// later pack of the same version gives every field whose packed bits are
// still those of that first pack its stored bits back, and passes over a
// noted registration while its fields hold what they held: a value the
// program would have normalised, or could not encode, goes back as read
// until the user changes it.
constexpr Am_Slot_Key UDC_SLOT_LOADED_BASE = 0xFE00;
constexpr Am_Slot_Key UDC_SLOT_LOAD_FAILED_BASE = 0xFD00;
inline Am_Slot_Key udcLoadedSlotKey(const CcgBlockID& id)
{
    return static_cast<Am_Slot_Key>(UDC_SLOT_LOADED_BASE + id.GetAbsoluteBitNum());
}
inline Am_Slot_Key udcLoadFailedSlotKey(const CcgBlockID& id)
{
    return static_cast<Am_Slot_Key>(UDC_SLOT_LOAD_FAILED_BASE + id.GetAbsoluteBitNum());
}

// Hidden slot of the record a row of a two-dimensional block b was read into,
// where the image held bits past the row's used entries: the number of
// entries the row used (one byte), then the row whole as read. While the row
// packs with as many entries those bits go back as read; a row of another
// length has 0 there.
constexpr Am_Slot_Key UDC_SLOT_ROW_BASE = 0xFC00;
inline Am_Slot_Key udcRowSlotKey(const CcgBlockID& id)
{
    return static_cast<Am_Slot_Key>(UDC_SLOT_ROW_BASE + id.GetAbsoluteBitNum());
}

// Transfer directions (operation types).
enum UdcDirection : int {
    UDC_PACK = 1,          // save and write
    UDC_UNPACK = 2,        // open and read
    UDC_PACK_TRIAL = 3,    // pack without storing the block
    UDC_PACK_EXPORT = 4,   // export pack
    UDC_UNPACK_IMPORT = 5, // import unpack: entries go to new records
    UDC_NEW = 6,           // calling-application direction of a new codeplug
    UDC_UNPACK_7 = 7,
    UDC_PACK_TRIAL_8 = 8,
    UDC_SURVEY = 9,        // registrations only: nothing packed or unpacked
};
inline bool udcIsUnpackDirection(int d) { return d == 2 || d == 5 || d == 7; }
inline bool udcIsTrialPack(int d) { return d == 3 || d == 8; }
// Every direction that makes a block from the database.
inline bool udcIsPackDirection(int d) { return !udcIsUnpackDirection(d) && d != UDC_SURVEY; }

// The registered parameter: a number, or (for functions that say so) the
// address of a variable.
using CudcXchgParam = unsigned long;

// Unpack function: (block, entry, registration, row or record number,
// image, entry number within the row) -> one value per database key.
using CudcUnpackFn = Am_Value_List (*)(const CcgUpStdBlock* block, const CcgUpEntry* entry,
                                       const cgDbXchgTransform* xform, unsigned char row, const CcgQelUp* image,
                                       unsigned char entryNo);
// Pack function: (registration, first object: the record or non-record
// object, second object: the child record of a two-dimensional child block or
// null, document, entry number) -> one value per codeplug key.
using CudcPackFn = Am_Value_List (*)(const cgDbXchgTransform* xform, const Am_Object& first, const Am_Object& second,
                                     const CudcQelDoc* doc, unsigned short entryNo);

// A pack that writes the same value whatever the document holds (a state the
// radio keeps at run time, a bit that is always written as 0). What it writes
// goes to the block even where the entry was read with other bits; every
// other field keeps the bits read until the user changes it.
void udcDeclareConstantPack(CudcPackFn pack);
bool udcIsConstantPack(CudcPackFn pack);
// A pack that writes the field's value whether or not the field applies. A
// field that does not apply is otherwise written as its pack writes it (the
// packs that write 0 then do so on purpose); a field packed by one of these
// keeps the bits read, as a plain copy does, until the user changes it.
void udcDeclareValuePack(CudcPackFn pack);
bool udcIsValuePack(CudcPackFn pack);

// A pack that stores the entry chosen in a list or reference (the entry's
// index; nothing when none is chosen). A field registered with it requires a
// choice: while it applies, nothing selected makes it invalid
// (SLOT_CHOICE_REQUIRED, set by CudcXchgSurvey::Run).
void udcDeclareChoicePack(CudcPackFn pack);
bool udcIsChoicePack(CudcPackFn pack);

// Declares packs where they are defined: an object of one of these at
// namespace scope makes the declarations as the program starts.
struct udcConstantPacks {
    udcConstantPacks(std::initializer_list<CudcPackFn> packs);
};
struct udcValuePacks {
    udcValuePacks(std::initializer_list<CudcPackFn> packs);
};
struct udcChoicePacks {
    udcChoicePacks(std::initializer_list<CudcPackFn> packs);
};

// One registration.
// The keys of one registration: nearly always one or two, kept in place
// (a block's registrations are made again for every transfer of it).
template <class T>
class udcKeyList {
public:
    udcKeyList() = default;
    udcKeyList(std::initializer_list<T> keys) { Assign(keys.begin(), keys.size()); }
    udcKeyList(const std::vector<T>& keys) { Assign(keys.data(), keys.size()); }
    udcKeyList(const udcKeyList& other) { Assign(other.begin(), other.size()); }
    udcKeyList& operator=(const udcKeyList& other)
    {
        if (this != &other)
            Assign(other.begin(), other.size());
        return *this;
    }
    udcKeyList(udcKeyList&&) noexcept = default;
    udcKeyList& operator=(udcKeyList&&) noexcept = default;
    const T* begin() const { return m_more.empty() ? m_here : m_more.data(); }
    const T* end() const { return begin() + m_size; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T operator[](size_t i) const { return begin()[i]; }

private:
    static constexpr size_t kHere = 4;
    void Assign(const T* keys, size_t n)
    {
        m_more.clear();
        if (n <= kHere)
            std::copy(keys, keys + n, m_here);
        else
            m_more.assign(keys, keys + n);
        m_size = n;
    }
    T m_here[kHere] = {};
    std::vector<T> m_more;
    size_t m_size = 0;
};

class cgDbXchgTransform {
public:
    // The names are the functions' own, as the registrations spell them
    // (texts that live as long as the program).
    cgDbXchgTransform(udcKeyList<unsigned> cgKeys, udcKeyList<Am_Slot_Key> dbKeys, CudcUnpackFn unpack,
                      CudcPackFn pack, const char* unpackName, const char* packName, CudcXchgParam param);

    // Codeplug field keys and database keys in the order of the registration.
    unsigned GetCgKey(size_t i = 0) const { return i < m_cg.size() ? m_cg[i] : 0; }
    Am_Slot_Key GetDbKey(size_t i = 0) const { return i < m_db.size() ? m_db[i] : 0; }
    const udcKeyList<unsigned>& GetCgKeys() const { return m_cg; }
    const udcKeyList<Am_Slot_Key>& GetDbKeys() const { return m_db; }
    size_t GetCgKeyCount() const { return m_cg.size(); }
    size_t GetDbKeyCount() const { return m_db.size(); }
    CudcXchgParam GetParam() const { return m_param; }
    template <class T>
    T* GetParamAsPointer() const { return reinterpret_cast<T*>(m_param); }

    // A plain copy has no functions: the value moves unchanged.
    bool IsPlainCopy() const { return m_unpack == nullptr && m_pack == nullptr; }
    CudcUnpackFn GetUnpackFunction() const { return m_unpack; }
    CudcPackFn GetPackFunction() const { return m_pack; }
    std::string GetUnpackName() const { return m_unpackName; }
    std::string GetPackName() const { return m_packName; }

private:
    udcKeyList<unsigned> m_cg;
    udcKeyList<Am_Slot_Key> m_db;
    CudcUnpackFn m_unpack;
    CudcPackFn m_pack;
    const char* m_unpackName;
    const char* m_packName;
    CudcXchgParam m_param;
};

// Export information: which records of a block to pack.
class CudcExportInfo : public CcgXchgInfo {
public:
    ~CudcExportInfo() override = default;
};

// A one-dimensional record-set block: only these records (1-based, in order).
class CudcExportTopRecInfo : public CudcExportInfo {
public:
    CudcExportTopRecInfo(Am_Slot_Key setKey, std::vector<int> records) : m_key(setKey), m_records(std::move(records)) {}
    CudcExportTopRecInfo(Am_Slot_Key setKey, int record) : m_key(setKey), m_records{record} {}
    Am_Slot_Key GetSetKey() const { return m_key; }
    const std::vector<int>& GetRecords() const { return m_records; }

private:
    Am_Slot_Key m_key;
    std::vector<int> m_records;
};

// A two-dimensional child block: the one row of parent record parentRecord,
// with only the given child records (1-based; empty: all of them).
class CudcExportChildRecInfo : public CudcExportInfo {
public:
    CudcExportChildRecInfo(Am_Slot_Key childKey, int parentRecord, const CcgBlockID& parentBlock,
                           std::vector<int> childRecords)
        : m_key(childKey), m_parent(parentRecord), m_parentBlock(parentBlock), m_children(std::move(childRecords))
    {
    }
    Am_Slot_Key GetChildKey() const { return m_key; }
    int GetParentRecord() const { return m_parent; }
    const CcgBlockID& GetParentBlockID() const { return m_parentBlock; }
    const std::vector<int>& GetChildRecords() const { return m_children; }

private:
    Am_Slot_Key m_key;
    int m_parent;
    CcgBlockID m_parentBlock;
    std::vector<int> m_children;
};

// Thrown to abandon an unpack after its message was shown; caught by
// InitDbObjectForBlock, which then answers 0.
struct CudcUnpackAbort {
    unsigned cgKey = 0;
};

// The display name of a codeplug field key (its string), or "#key" when
// there is none.
std::string udcFieldName(unsigned cgKey);
// Where field names come from: by default the string table
// (win::LoadString); a loader installed here replaces it (null puts the
// string table back).
void udcSetFieldNameLoader(std::function<std::string(unsigned)> loader);
// A value the pack refuses, as data: where it is (the record, or the
// non-record object, and the field) and why. It is raised through
// udcRefuse and worded in one place (udcRefusalText, udcRefusalLine), the
// record named as the tree names it (udcRecordWords) and the field by its
// display name (udcFieldName).
struct CudcRefusal {
    enum class Kind {
        // Nothing is chosen in the field's list:
        // "Не выбрано значение поля «F» (record)".
        NothingChosen,
        // The field's value cannot go out, for `reason`:
        // "<reason>: поле «F» (record)".
        Reason,
        // The converter could not write the field; `reason` says what of
        // it, naming it: "Упаковка блока «B» отменена: <reason> (record)."
        // alone, "<place>: <reason>." in a list.
        CannotWrite,
        // A message of the system's own, which names no place (`reason` is
        // its whole text, with its closing "Упаковка отменена."); the
        // place being packed is put in front of it.
        Text,
        // A failure of the converter's own (a part the database lacks, more
        // records than fit): `reason` is its whole text, which names its
        // block.
        Failure,
    };

    static CudcRefusal NothingChosen(const Am_Object& record, unsigned cgKey);
    static CudcRefusal Because(const Am_Object& record, unsigned cgKey, std::string reason);

    Kind kind = Kind::Text;
    // The record (or the non-record object) whose field is refused; null:
    // the one the converter packs now.
    Am_Object record;
    // The field, by its codeplug key; 0: none named.
    unsigned cgKey = 0;
    std::string reason;
    // The message box's type: its icon says how grave the refusal is.
    unsigned type = 0x0030; // MB_OK | MB_ICONEXCLAMATION
};
// Raises a refusal: while a pack gathers (CudcPackRefusals) it joins the
// pack's one message, once for its record and field (a refusal naming no
// field: once for its record and words); otherwise it is shown at once.
// The pack function then returns no value; the converter fails the block
// without a message of its own.
void udcRefuse(CudcRefusal refusal);
// The refusal in the words of its message when it is shown alone, and its
// line in a list of refusals (where and what, without the closing
// "Упаковка отменена." the list's heading says once).
std::string udcRefusalText(const CudcRefusal& refusal);
std::string udcRefusalLine(const CudcRefusal& refusal);
// A pack (or unpack) function that has only a text of its own refuses
// through here: the text is the refusal's reason (CudcRefusal::Kind::Text),
// its place the record or block the converter packs now, its box `type`.
void udcRefusePack(const std::string& text, unsigned type = 0 /* MB_OK */);
// How many refusals were said so far (the converter compares before and
// after a pack function).
unsigned long udcPackRefusalsSaid();
// The record as the window names it, " (<name>)" with the name of
// udcRecordName, or, with no namer installed, " (запись N)" or, in a child
// set, " (запись N записи M)"; empty for an object that is no record.
std::string udcRecordWords(const Am_Object& object);
// The record as the window names it: its record set and number (and its
// alias where the window shows one), "Персональность транкинга JX 3",
// "Зона 2 «Per Asgnmt 2», канал 4"; empty for an object that is no record, or when no
// namer is installed or the namer does not know the set.
std::string udcRecordName(const Am_Object& object);
// Who names records (the document's tree knows the record sets); null
// takes the namer away.
void udcSetRecordNamer(std::function<std::string(const Am_Object&)> namer);
// What one record of a child record set (a set that is a part of a record)
// is called where the set is defined ("канал" for a zone's channels), so
// that a record of it is named after its parent: "Зона 2 «Per Asgnmt 2»,
// канал 4". Set on the prototype's set, every record's own set reads it.
void udcSetRecordWord(const Am_Object& set, const std::string& word);
// The word, or empty when the set has none.
std::string udcRecordWord(const Am_Object& set);

// One pack of the whole codeplug (a save, a write to the radio, an export)
// says every refusal at once. While a CudcPackRefusals lives, udcRefusePack
// and the converter's own refusals of a field are gathered instead of shown,
// each with the block and record being packed, and the converter packs on
// past a refused field so that the next ones are found too; Say() then shows
// one message. Nothing a refused pack made may be used. Nested gatherings
// leave the outer one gathering.
class CudcPackRefusals {
public:
    CudcPackRefusals();
    ~CudcPackRefusals();
    CudcPackRefusals(const CudcPackRefusals&) = delete;
    CudcPackRefusals& operator=(const CudcPackRefusals&) = delete;

    // Refusals gathered so far (by this gathering, or by the outer one).
    std::size_t Count() const;
    // Shows what was gathered in one message (the refusal's own when there
    // is one, else a list with the first lines and how many more) and
    // forgets it; false when there was nothing to say. An inner gathering
    // says nothing: the outer one will.
    bool Say();

    // The lines of a list shown whole; the rest is counted.
    static constexpr std::size_t kListedLines = 15;

private:
    bool m_outer;
};
// Whether refusals are being gathered now.
bool udcGatheringRefusals();
// The one message a list of refusals makes (each line a refusal in short,
// where and what).
std::string udcRefusalListText(const std::vector<std::string>& lines);
// Shows "Ошибка распаковки поля <name>. Распаковка прервана." for a field an
// entry lacks and throws CudcUnpackAbort.
[[noreturn]] void udcAbortUnpackMissingField(unsigned cgKey);
std::string udcUnpackFieldMissingText(unsigned cgKey);

// The registrations of one block transfer.
class CudcDbCgXchg {
public:
    virtual ~CudcDbCgXchg();

    // Plain copy: numeric codeplug field <-> bool, int or long field; text
    // (character type 8 or 4) <-> text field; a character <-> a text's character.
    void Add(unsigned cgKey, Am_Slot_Key dbKey);
    void Add(unsigned cgKey, Am_Slot_Key dbKey, CudcUnpackFn unpack, CudcPackFn pack, const char* unpackName,
             const char* packName, CudcXchgParam param = 0);
    // Several codeplug keys for one database field: the pack function returns
    // one value per codeplug key, in order.
    void Add(const std::vector<unsigned>& cgKeys, Am_Slot_Key dbKey, CudcUnpackFn unpack, CudcPackFn pack,
             const char* unpackName, const char* packName, CudcXchgParam param = 0);
    // One codeplug key for several database fields: the unpack function
    // returns one value per database key, in order.
    void Add(unsigned cgKey, const std::vector<Am_Slot_Key>& dbKeys, CudcUnpackFn unpack, CudcPackFn pack,
             const char* unpackName, const char* packName, CudcXchgParam param = 0);
    void Add(const std::vector<unsigned>& cgKeys, const std::vector<Am_Slot_Key>& dbKeys, CudcUnpackFn unpack,
             CudcPackFn pack, const char* unpackName, const char* packName, CudcXchgParam param = 0);
    // Several fields, one codeplug key each, copied plainly or through the
    // same conversion: one registration per pair, in order.
    using KeyPairs = std::initializer_list<std::pair<unsigned, Am_Slot_Key>>;
    void AddEach(KeyPairs fields);
    void AddEach(KeyPairs fields, CudcUnpackFn unpack, CudcPackFn pack, const char* unpackName, const char* packName,
                 CudcXchgParam param = 0);

    // A field of the block's database object that the block does not hold
    // for the model and version at hand (a registration left out): the
    // survey marks it not editable, so that no window edits what no save or
    // write would keep. Its value and applicability stay as its rules make
    // them, for the rules of stored fields that read them. A field another
    // registration of the same transfer holds stays as it is.
    void NotStored(Am_Slot_Key dbKey) { m_notStored.push_back(dbKey); }

    const std::vector<cgDbXchgTransform>& GetTransforms() const { return m_xforms; }
    int GetDirection() const { return m_direction; }

protected:
    explicit CudcDbCgXchg(int direction) : m_direction(direction) { m_xforms.reserve(64); }

    std::vector<cgDbXchgTransform> m_xforms;
    std::vector<Am_Slot_Key> m_notStored;
    int m_direction;
};

// A transfer in direction UDC_SURVEY: it takes the registrations and moves
// no value. Run marks every field registered with a choice pack as requiring
// a choice, and every field declared not stored as not editable (a
// constant, in place of any rule), in the database object of the transfer
// (the shapes of
// CudcCgToDb::InitDbObjectForBlock): the object, or a record set's prototype
// and every record (a record made later is an instance of the prototype and
// requires it too), or for a child block the child sets of the parent
// prototype and of every parent record. Objects the database lacks are
// passed over.
class CudcXchgSurvey : public CudcDbCgXchg {
public:
    CudcXchgSurvey() : CudcDbCgXchg(UDC_SURVEY) {}
    // Answers 1.
    int Run(Am_Slot_Key dbKey, int blockDim, const CDbParentArray& parents, Am_Slot_Key parentSetKey,
            int stringFlag) const;
    // Database objects the survey resolves its keys in (default: the path
    // map in use).
    void SetPathMap(const CDbPathMap* map) { m_paths = map; }

private:
    void MarkIn(const Am_Object& object) const;

    const CDbPathMap* m_paths = nullptr;
};

// Unpacks one block of an image into the database.
class CudcCgToDb : public CudcDbCgXchg {
public:
    // block: the unpacked block (null when the image does not hold it: the
    // database keeps what it has); image: the unpacked image; opType: the
    // document's unpack direction; direction: this transfer's direction.
    CudcCgToDb(const CcgUpStdBlock* block, const CcgQelUp* image, int opType, int direction);

    // Stores the block into the database and answers 1, or 0 on failure.
    // - a non-record object: (part key, _, 1, parents, 0, 0); its one entry;
    // - a record set: (set key, _, 1, parents, 0, 0); one record per entry,
    //   the set's record count made equal to the entries (at least its
    //   minimum); more entries than its maximum fail as a damaged image;
    // - a child record set: (child key, _, 2, parents, parent set key, 0);
    //   one parent record per row, one child record per entry;
    // - a text field spread over rows: (field key, _, 2, parents, set key, 1);
    //   one record per row, one character per entry.
    // In direction 5 entries go to new records appended to the set; a
    // CcgTwoDimImportInfo puts the rows into the records the import made from
    // the block it names. The second argument is accepted and not used.
    int InitDbObjectForBlock(Am_Slot_Key dbKey, int n, int blockDim, const CDbParentArray& parents,
                             Am_Slot_Key parentSetKey, int stringFlag, CcgXchgInfo* importInfo = nullptr);

    // Database objects the unpack resolves its keys in (default: the path map
    // in use; the open road gives the document's).
    void SetPathMap(const CDbPathMap* map) { m_paths = map; }

private:
    bool Run(Am_Slot_Key dbKey, int blockDim, const CDbParentArray& parents, Am_Slot_Key parentSetKey,
             int stringFlag, CcgXchgInfo* importInfo);
    void ApplyToEntry(const CcgUpEntry& entry, const Am_Object& target, unsigned row, unsigned entryNo);
    bool FitRecords(const CDbRecSet& set, int count, bool shrink);

    const CcgUpStdBlock* m_block;
    const CcgQelUp* m_image;
    int m_opType;
    const CDbPathMap* m_paths = nullptr;
};

// Packs the database into one block.
class CudcDbToCg : public CudcDbCgXchg {
public:
    CudcDbToCg(const CcgBlockID& id, const CcgPackOptions& options, const CcgBlockLayout* layout,
               const CudcQelDoc* doc, int direction);
    ~CudcDbToCg() override;

    // Makes the block from the database (the shapes of InitDbObjectForBlock);
    // null on failure. The block belongs to the converter: AddToPackCpDb
    // takes a copy. With a space map the block's size is recorded in it;
    // export information limits the records packed.
    CcgPackedBlock* CreateBlockForDbObject(Am_Slot_Key dbKey, int n, int blockDim, const CDbParentArray& parents,
                                           Am_Slot_Key parentSetKey, int stringFlag, CcgCpSpaceMap* spaceMap,
                                           CcgXchgInfo* exportInfo = nullptr);

    // Database objects the pack resolves its keys in (default: the path map
    // in use, which the framework makes the document's before it packs).
    void SetPathMap(const CDbPathMap* map) { m_paths = map; }

private:
    bool Build(CcgPackedBlock& block, Am_Slot_Key dbKey, int blockDim, const CDbParentArray& parents,
               Am_Slot_Key parentSetKey, int stringFlag, CcgXchgInfo* exportInfo);
    // Packs the registrations over an entry that starts from the stored
    // bytes of `owner` (the object or record the entry belongs to).
    bool PackEntry(uint8_t* entry, const Am_Object& first, const Am_Object& second, unsigned entryNo,
                   const Am_Object& owner);
    bool WriteField(uint8_t* entry, unsigned cgKey, const Am_Value& value);
    // Every field of the entry whose packed bits are those of the pack right
    // after the load gets its stored bits back.
    void KeepStoredBits(uint8_t* entry, const std::string& raw, const std::string& loaded) const;
    // Whether the entry packed is the entry read, byte for byte (nothing to give back).
    bool PacksAsRead(const uint8_t* entry, const std::string& raw) const;
    // Right after the load: notes to the document the fields of every
    // registration that packs other bits than those read (or could not pack,
    // `failed`), outside what the packs declare they always write.
    void NoteKeptAsRead(const uint8_t* entry, const std::string& raw, const Am_Object& own, const Am_Object& first,
                        const std::vector<size_t>& failed) const;

    // A refused field is gathered and the pack goes on (a whole pack of the
    // codeplug gathers; the pack right after a load does not refuse).
    bool Gathering() const { return !m_remember && udcGatheringRefusals(); }

    bool m_remember = false; // the pack right after a load: remember, keep nothing
    bool m_keep = false;     // a pack of the loaded version: stored bits of unchanged fields come back
    bool m_refused = false;  // a field of the block was refused and gathered

    CcgBlockID m_id;
    CcgPackOptions m_options;
    const CcgBlockLayout* m_layout;
    const CudcQelDoc* m_doc;
    const CDbPathMap* m_paths = nullptr;
    std::unique_ptr<CcgPackedBlock> m_block;
};

// The packer base: collects the packed blocks of a pack road and places them
// into an image.
class CudcQelDbToImage {
public:
    CudcQelDbToImage();
    virtual ~CudcQelDbToImage();

    // Takes a copy of a packed block for the image (block key: the block id's
    // absolute bit number). 1, or 0 for a null block.
    int AddToPackCpDb(unsigned blockKey, const CcgPackedBlock* block);
    int AddToPackCpDb(const CcgBlockID& id, const CcgPackedBlock* block);

    // Packs one block through the document's transfer; nonzero on success.
    virtual int AppPackBlock(const CcgBlockID& id, CcgCpLayout* layout, int c, int d, CcgXchgInfo* info);
    // Places the collected blocks into an image for the pack layout; 1, or 0
    // with an error box when they do not fit.
    virtual int PackCpDbToArr();
    // The codeplug version a save writes.
    virtual unsigned char GetSaveAsVersionIndex() const { return m_saveAsVersion; }
    void SetSaveAsVersionIndex(unsigned char v) { m_saveAsVersion = v; }

    // The whole pack: every block of the layout through AppPackBlock (stops at
    // the first failure), then PackCpDbToArr. The layout stays the caller's.
    bool PackAll(CcgCpLayout* layout, int c = 0, int d = 0, const std::map<CcgBlockID, CcgXchgInfo*>* infos = nullptr);
    // The first part of PackAll: every block of the layout through
    // AppPackBlock (stops at the first failure, the packed blocks cleared).
    bool PackBlocks(CcgCpLayout* layout, int c = 0, int d = 0,
                    const std::map<CcgBlockID, CcgXchgInfo*>* infos = nullptr);
    // Takes a packed block out again.
    void RemovePackedBlock(const CcgBlockID& id) { m_blocks.erase(id); }
    // The order PackCpDbToArr gives the read-write blocks (an image read
    // before; empty: the layout's) and takes verbatim blocks from.
    void SetImageOrder(std::vector<CcgBlockID> order) { m_order = std::move(order); }
    // The read-only region of an image read before: PackCpDbToArr gives back
    // its bytes that no block covers (empty: they are 0).
    void SetImageReadOnlyRegion(std::vector<uint8_t> bytes) { m_readOnlyRegion = std::move(bytes); }
    void ClearPackCpDb();
    void SetPackLayout(CcgCpLayout* layout) { m_packLayout = layout; }
    CcgCpLayout* GetPackLayout() const { return m_packLayout; }
    const std::vector<uint8_t>& GetPackedImage() const { return m_packed; }
    const CcgPackedBlock* GetPackedBlock(const CcgBlockID& id) const;

private:
    std::map<CcgBlockID, std::unique_ptr<CcgPackedBlock>> m_blocks;
    std::vector<uint8_t> m_packed;
    std::vector<CcgBlockID> m_order;
    std::vector<uint8_t> m_readOnlyRegion;
    CcgCpLayout* m_packLayout = nullptr;
    unsigned char m_saveAsVersion = 1;
};

// Records that an import appended, so that a failed import can take them out
// again (the open document is then as before).
class CudcImportJournal {
public:
    void Note(const Am_Object& record) { m_records.push_back(record); }
    // Deletes every noted record that still exists, newest first.
    void Rollback();
    size_t GetCount() const { return m_records.size(); }

private:
    std::vector<Am_Object> m_records;
};
// The journal imports write to while it is set (null: none).
void udcSetImportJournal(CudcImportJournal* journal);

