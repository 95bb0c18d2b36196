/*
 * Moves values between the blocks of a codeplug image and the fields of database objects, using
 * registrations that pair codeplug field keys with database slot keys. Unpacking finds the target
 * object, fits its records, keeps the raw bytes and stores the values. Packing starts from those
 * bytes, writes the fields over them and gives stored bits back where a field still packs as in
 * the first pack after the load, so that pack must run while the document is remembering. Refusals
 * raised while packing share one list and one current place, and the packer base shows them
 * together. A survey marks fields from the same registrations.
 */
#include "platform/udc/udc_xchg.h"

#include "platform/cg/cg_bits.h"
#include "platform/db/db_user_set.h"
#include "platform/udc/udc_qel_doc.h"
#include "platform/ui/ui_doc.h"

#include "platform/win/msgbox.h"
#include "platform/win/resources.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// Not owned here. While it is null an import notes no records; whoever sets it must reset it
// before the journal goes away, because the unpack uses the pointer directly.
CudcImportJournal* g_journal = nullptr;

// Works without a layout too: a null layout or an empty name falls back to the block's id, so the
// error texts built from it still name the block.
std::string BlockName(const CcgBlockLayout* layout, const CcgBlockID& id)
{
    if (layout && !layout->GetName().empty())
        return layout->GetName();
    return id.ToString();
}

void ShowError(const std::string& text) { win::MessageBox(text, {}, win::MB_OK | win::MB_ICONERROR); }

// What a field holds for "none" until the save, just before it packs, turns
// it into the code the radio stores (the emergency revert personality's).
constexpr int64_t kNoneUntilSave = -1;

// Three sources are tried in order: a path registered in the map, then a part of the map's root
// object, then the database at large. The parents matter only for a registered path, where they
// pick the record on the way down.
Am_Object ResolveObject(const CDbPathMap& map, Am_Slot_Key key, const CDbParentArray& parents)
{
    if (map.Find(key))
        return map.Resolve(key, parents);
    if (map.GetRoot().Valid())
        return map.GetRoot().Get_Part(key);
    return dbIsObjectThere(key);
}

std::string GetRaw(const Am_Object& obj, const CcgBlockID& id)
{
    // Only a slot set on the object itself counts. A value inherited from a prototype would be
    // another record's bytes, and an empty result is how the pack code recognises an entry that
    // was not read from an image.
    const Am_Slot_Key key = udcRawSlotKey(id);
    if (!obj.Is_Slot_Local(key))
        return {};
    Am_Value v = obj.Get(key);
    return v.IsString() ? v.Text() : std::string();
}

// The unpack keeps an entry's bytes here so that a later pack can start from them and compare with
// them. For a text spread over a row the bytes of its entries are joined in entry order and kept
// on the parent record.
void SetRaw(const Am_Object& obj, const CcgBlockID& id, const std::string& raw)
{
    obj.Set(udcRawSlotKey(id), Am_Value(raw));
}

std::string GetText(const Am_Object& obj, Am_Slot_Key key)
{
    // The same local-only rule as for the raw bytes: what was recorded for a prototype must not
    // pass for what was recorded for this record.
    if (!obj.Is_Slot_Local(key))
        return {};
    Am_Value v = obj.Get(key);
    return v.IsString() ? v.Text() : std::string();
}

// What a registration's fields hold, to tell later whether they changed.
std::string FieldsSignature(const cgDbXchgTransform& t, const Am_Object& own, const Am_Object& first)
{
    // Value and list index both go in, each with its own end mark, so that neighbouring parts
    // cannot run together: a field with value 5 and index 2 gives "5\x1F2\x1D".
    std::string sig;
    for (Am_Slot_Key key : t.GetDbKeys()) {
        // In a two-dimensional block the field may sit in the child or in its parent. The entry's
        // own object is asked first, and the parent answers for what the child lacks.
        Am_Object field = own.Get_Object(key);
        if (!field.Valid())
            field = first.Get_Object(key);
        sig += field.Get(SLOT_VALUE).AsString();
        sig += '\x1F';
        sig += std::to_string(field.Get(SLOT_LIST_INDEX).AsInt());
        sig += '\x1D';
    }
    return sig;
}

// Whether the user set one of the registration's fields through a window,
// or a field one of them is worked out from (dbNoteDerivedFrom): the one
// rule the marks of values kept as read follow too (dbHoldsLoadedValue).
bool SetByUser(const cgDbXchgTransform& t, const Am_Object& own, const Am_Object& first)
{
    for (Am_Slot_Key key : t.GetDbKeys()) {
        Am_Object field = own.Get_Object(key);
        if (!field.Valid())
            field = first.Get_Object(key);
        // One field set by the user is enough for the whole registration, because its codeplug
        // fields are packed together from all of its database fields.
        if (dbIsSetByUser(field))
            return true;
    }
    return false;
}

// The one field of a registration, in the entry's own object or the first.
Am_Object StoredCodeField(const cgDbXchgTransform& t, const Am_Object& own, const Am_Object& first)
{
    // Uses the registration's first database key, so callers check beforehand that there is
    // exactly one.
    const Am_Object field = own.Get_Object(t.GetDbKey());
    return field.Valid() ? field : first.Get_Object(t.GetDbKey());
}

// A note of registration i that failed right after the load: "i\x1Esignature\x1C".
std::string FailureNote(size_t i, const std::string& sig) { return std::to_string(i) + '\x1E' + sig + '\x1C'; }

// Stores an unpacked value into a field by the field's kind. A value its
// range or choices do not allow is kept as read and noted, so that the field
// reads invalid and nothing moves it until the user changes it.
void StoreValue(const Am_Object& field, const Am_Value& v)
{
    if (CDbListInfo::Is(field)) {
        const CDbListInfo list(field);
        if (v.IsInt()) {
            // Index 0 passes without a note, as does every index up to and including the count.
            // With 4 choices, 0 to 4 are accepted, while 5 or -1 is noted and still stored.
            if (v.AsInt() < 0 || v.AsInt() > list.GetCount())
                dbNoteLoadedValue(field, SLOT_LIST_INDEX, v);
            field.Set(SLOT_LIST_INDEX, v); // an index, kept as given
        } else {
            // An index of 0 means that no choice has this value. The value is then noted before it
            // is set, and set all the same.
            if (list.GetIndexForValue(v) == 0)
                dbNoteLoadedValue(field, SLOT_VALUE, v);
            field.Set(SLOT_VALUE, v);      // selects by value
        }
        return;
    }
    if (CDbRange::Is(field)) {
        const CDbRange range(field);
        // The range test runs before the value is stored, on the value as it was read, so a value
        // outside the range is noted in its read form.
        if (range.IsValueInRange(v) == 0)
            dbNoteLoadedValue(field, SLOT_VALUE, v);
        range.SetValue(v);
        return;
    }
    if (CDbRecRefIndex::Is(field)) {
        CDbRecRefIndex ref(field);
        // A reference that refuses the index still receives it: the index is noted and written
        // straight into the slot, so the number read from the image is not lost.
        if (!ref.SetIndex(v.AsInt())) {
            dbNoteLoadedValue(field, SLOT_LIST_INDEX, Am_Value(v.AsInt()));
            field.Set(SLOT_LIST_INDEX, Am_Value(v.AsInt()));
        }
        return;
    }
    field.Set(SLOT_VALUE, v);
}

// The value a plain copy stores: the codeplug value in the kind of the field.
Am_Value PlainValue(const CcgUpField& f, const Am_Object& field)
{
    // Lists and record references take an integer whatever type their value slot has, because
    // StoreValue treats an integer as an index for them.
    const bool list = CDbListInfo::Is(field) || CDbRecRefIndex::Is(field);
    const Am_Value_Type t = list ? Am_INT : field.Get_Slot_Type(SLOT_VALUE);
    if (f.GetKind() == CcgFieldLayout::kString) {
        const std::string& text = static_cast<const CcgStrField&>(f).GetValue();
        // A text is converted to the type the field already has. Parsing stops at the first
        // character that is no digit, so "007" gives 7 and a text without a leading number gives
        // 0, which a boolean field reads as false.
        switch (t) {
        case Am_INT: return Am_Value(static_cast<int>(std::strtol(text.c_str(), nullptr, 10)));
        case Am_LONG: return Am_Value(std::strtol(text.c_str(), nullptr, 10));
        case Am_BOOL: return Am_Value(std::strtol(text.c_str(), nullptr, 10) != 0);
        default: return Am_Value(text);
        }
    }
    uint32_t u;
    if (f.GetKind() == CcgFieldLayout::kChar)
        u = static_cast<const CcgCharField&>(f).GetValue();
    else
        u = static_cast<const CcgNumField&>(f).GetValue();
    switch (t) {
    case Am_BOOL: return Am_Value(u != 0);
    case Am_LONG: return Am_Value(static_cast<long>(u));
    case Am_DOUBLE: return Am_Value(static_cast<double>(u));
    case Am_CHAR: return Am_Value(static_cast<char>(u));
    case Am_STRING:
        // The same code gives different texts by the kind of the codeplug field: 65 from a
        // character field becomes "A", 65 from a numeric field becomes "65".
        if (f.GetKind() == CcgFieldLayout::kChar)
            return Am_Value(std::string(1, static_cast<char>(u)));
        return Am_Value(std::to_string(u));
    default: return Am_Value(static_cast<int>(u));
    }
}

// Strict where PlainValue is lenient: a text must be a whole decimal number apart from blanks
// around it. " 12 " gives 12, while "12a" and a number too large for 64 bits are turned down, and
// `out` is then left alone.
bool ToInteger(const Am_Value& v, int64_t& out)
{
    switch (v.type()) {
    case Am_BOOL:
    case Am_INT:
    case Am_LONG:
    case Am_CHAR:
    case Am_DOUBLE: out = v.AsLong(); return true;
    case Am_STRING: {
        const std::string& s = v.Text();
        size_t i = 0;
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        // An empty or blank text counts as 0 and not as an error, so a numeric codeplug field fed
        // from an empty text is written as 0.
        if (i == s.size()) {
            out = 0;
            return true;
        }
        // strtoll reports overflow through errno and does not clear it on success, so it must be
        // zeroed first or an old error would reject a good number.
        errno = 0;
        char* end = nullptr;
        const long long n = std::strtoll(s.c_str() + i, &end, 10);
        while (end && (*end == ' ' || *end == '\t'))
            ++end;
        // The last test catches a text in which no digit was read at all, such as "abc": there
        // strtoll leaves `end` at the start of the number.
        if (errno != 0 || !end || *end != '\0' || end == s.c_str() + i)
            return false;
        out = n;
        return true;
    }
    default: return false;
    }
}

} // namespace

// ---------------------------------------------------------------------------

void CudcImportJournal::Rollback()
{
    // Newest first, undoing the import in the reverse of the order in which records were noted.
    // Child records noted after their parent are thus handled before the parent goes.
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it) {
        const Am_Object& rec = *it;
        // A record may have been deleted since it was noted, on its own or with its owner, and
        // must not be deleted twice.
        if (!rec.Valid() || rec.Get(SLOT_RECORD_DELETED).AsBool())
            continue;
        CDbRecSet set(rec.Get_Object(SLOT_OWNER_RECSET));
        // The number is looked up now and not taken from the time of the import, because each
        // deletion can renumber the records behind it.
        const int n = set.Valid() ? set.GetRecordNumber(rec) : 0;
        if (n > 0) {
            const int min = set.GetMinRecords();
            // A set already at its minimum refuses to delete. With 5 records and a minimum of 5,
            // the minimum drops to 4 for the deletion and is put back to 5 afterwards.
            if (!set.CanDelete(1))
                set.SetMinRecords(set.GetNumberOfRecords() - 1);
            set.DeleteRecords(n, 1);
            set.SetMinRecords(min);
        }
    }
    // Emptying the journal makes a second Rollback do nothing.
    m_records.clear();
}

// Passing null ends the noting of records; the journal itself is neither cleared nor rolled back
// here.
void udcSetImportJournal(CudcImportJournal* journal) { g_journal = journal; }

namespace {
std::function<std::string(unsigned)>& FieldNameLoader()
{
    // Created on the first call, so a loader can be set or asked for at any point of the program's
    // start without depending on the order in which globals are built.
    static std::function<std::string(unsigned)> loader;
    return loader;
}
} // namespace

void udcSetFieldNameLoader(std::function<std::string(unsigned)> loader) { FieldNameLoader() = std::move(loader); }

std::string udcFieldName(unsigned cgKey)
{
    // An installed loader replaces the string resources entirely. If it knows no name, the key
    // itself is shown, as in "#1234", and the resources are not asked as a second source.
    std::string name = FieldNameLoader() ? FieldNameLoader()(cgKey) : win::LoadString(cgKey);
    return name.empty() ? "#" + std::to_string(cgKey) : name;
}

namespace {
unsigned long& RefusalsSaid()
{
    // Only ever counts up. Callers keep the value from before a call and compare afterwards, which
    // tells whether the function called has already explained its failure.
    static unsigned long said = 0;
    return said;
}

int RecordNumber(const Am_Object& object)
{
    // 0 stands for "not a record". The number must be local, since an inherited one would make an
    // object look like the record it was derived from.
    return object.Valid() && object.Is_Slot_Local(SLOT_RECORD_NUMBER) ? object.Get(SLOT_RECORD_NUMBER).AsInt() : 0;
}

// On a child record set: what one of its records is called.
constexpr Am_Slot_Key kRecordWordSlot = 956;

std::function<std::string(const Am_Object&)>& RecordNamer()
{
    // Empty until a namer is set; udcRecordName then returns no name and the texts fall back on
    // record numbers.
    static std::function<std::string(const Am_Object&)> namer;
    return namer;
}

// What tells one refusal from another: its record and field. A refusal
// that names no field is told by its record and its words; one with
// neither, by its words alone.
struct RefusalIdentity {
    Am_Object record;
    unsigned cgKey = 0;
    // Filled only when cgKey is 0. Two refusals of one field of one record therefore count as the
    // same even if their words differ, and the one raised first is kept.
    std::string line;

    bool operator==(const RefusalIdentity& other) const
    {
        return record == other.record && cgKey == other.cgKey && line == other.line;
    }
};

// A refusal gathered during a pack, with what it is shown with, worded
// when it was raised (the place it names is the one packed then).
struct Refusal {
    RefusalIdentity identity;
    std::string full;
    std::string line;
    unsigned type = 0;
};

std::vector<Refusal>*& Gathered()
{
    // Null means that nobody gathers and each refusal is shown at once. The reference to the
    // pointer lets CudcPackRefusals install and remove the list.
    static std::vector<Refusal>* gathered = nullptr;
    return gathered;
}

// The block and record the converter packs now, for the refusals' words.
struct PackPlace {
    // Points at a string owned by whoever opened the scope, so that string must outlive the
    // PlaceScope that set it.
    const std::string* block = nullptr;
    Am_Object record;
};

PackPlace& CurrentPlace()
{
    static PackPlace place;
    return place;
}

// Sets what is being packed for the life of the scope.
class PlaceScope {
public:
    // The whole place is saved, then only the parts given are replaced. A scope for a record
    // inside a scope for a block thus keeps the block's name, and leaving it brings back the
    // earlier record.
    PlaceScope(const std::string* block, const Am_Object* record) : m_saved(CurrentPlace())
    {
        if (block)
            CurrentPlace().block = block;
        if (record)
            CurrentPlace().record = *record;
    }
    ~PlaceScope() { CurrentPlace() = m_saved; }
    // A copy would put the saved place back a second time, possibly after another scope had set
    // its own.
    PlaceScope(const PlaceScope&) = delete;
    PlaceScope& operator=(const PlaceScope&) = delete;

private:
    PackPlace m_saved;
};

// The record a refusal is about: its own, else the one packed now.
Am_Object RefusedRecord(const CudcRefusal& refusal)
{
    return refusal.record.Valid() ? refusal.record : CurrentPlace().record;
}

// Where the refusal is, as the window names it: the record, else the block
// being packed (with the record's number when the record set has no name of
// its own).
std::string PlaceName(const Am_Object& record)
{
    // With no name from the namer, record 3 of block "X" becomes "X (запись 3)". Outside a block,
    // and without a name, the result is empty and the callers leave out the place.
    std::string name = udcRecordName(record);
    const std::string* block = CurrentPlace().block;
    if (name.empty() && block && !block->empty())
        name = *block + udcRecordWords(record);
    return name;
}

// A sentence about a record's field that names the record in brackets
// after it, "... (Вызов Zuv 2)"; a field of a non-record object has its
// place in front, "Конфигурация сигналинга: ...".
std::string AboutRecord(const Am_Object& record, const std::string& sentence)
{
    if (const std::string words = udcRecordWords(record); !words.empty())
        return sentence + words;
    const std::string place = PlaceName(record);
    return place.empty() ? sentence : place + ": " + sentence;
}

std::string WithPlaceInFront(const Am_Object& record, const std::string& text)
{
    const std::string place = PlaceName(record);
    return place.empty() ? text : place + ": " + text;
}

const char* const kClosing = "Упаковка отменена.";

// A text of the system's own in a list: without the closing "Упаковка
// отменена" (the system spells it four ways) the list's heading says once.
std::string WithoutClosing(std::string text)
{
    static const char* const kClosings[] = {"Упаковка отменена.", "Упаковка отменена…", "Упаковка отменена...",
                                            "Упаковка отменена"};
    const auto trim = [&text] {
        while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
    };
    trim();
    // The strictly-greater test keeps a text that consists of nothing but the closing, so a list
    // line never ends up empty through this. "Нет ключа. Упаковка отменена." becomes "Нет ключа.".
    for (const char* closing : kClosings) {
        const std::string c = closing;
        if (text.size() > c.size() && text.compare(text.size() - c.size(), c.size(), c) == 0) {
            text.erase(text.size() - c.size());
            trim();
            break;
        }
    }
    if (!text.empty() && text.back() != '.' && text.back() != '!' && text.back() != '\x85' /* … */)
        text += '.';
    return text;
}

// The refusal's sentence about its field, without a full stop.
std::string FieldSentence(const CudcRefusal& refusal, const Am_Object& record)
{
    // These two kinds carry a field key from which the sentence is built. For the others the
    // reason is already the whole text.
    switch (refusal.kind) {
    case CudcRefusal::Kind::NothingChosen:
        return AboutRecord(record, "Не выбрано значение поля «" + udcFieldName(refusal.cgKey) + "»");
    case CudcRefusal::Kind::Reason:
        return AboutRecord(record, refusal.reason + ": поле «" + udcFieldName(refusal.cgKey) + "»");
    default: return refusal.reason;
    }
}

RefusalIdentity IdentityOf(const CudcRefusal& refusal)
{
    RefusalIdentity identity;
    identity.record = RefusedRecord(refusal);
    // Text and Failure refusals have no field to be told by, so their key is forced to 0 and the
    // finished line is used instead. That line includes the place, so equal words about two named
    // records stay apart.
    identity.cgKey = refusal.kind == CudcRefusal::Kind::Text || refusal.kind == CudcRefusal::Kind::Failure
                         ? 0
                         : refusal.cgKey;
    if (identity.cgKey == 0)
        identity.line = udcRefusalLine(refusal);
    return identity;
}

// Gathers the refusal when a pack gathers, once for its identity, else
// shows it now.
void Refuse(const CudcRefusal& refusal)
{
    // Counted before the check for duplicates, so a refusal dropped as already gathered still
    // tells SayPackFailed that a message exists. The converter's own failures are left out of the
    // count.
    if (refusal.kind != CudcRefusal::Kind::Failure)
        ++RefusalsSaid();
    if (std::vector<Refusal>* gathered = Gathered()) {
        RefusalIdentity identity = IdentityOf(refusal);
        for (const Refusal& r : *gathered)
            if (r.identity == identity)
                return;
        // Both texts are made now, because they read the current place, which will be another
        // record or none by the time the list is shown.
        gathered->push_back(
            Refusal{std::move(identity), udcRefusalText(refusal), udcRefusalLine(refusal), refusal.type});
        return;
    }
    win::MessageBox(udcRefusalText(refusal), {}, refusal.type);
}

// A failure of the converter's own while it packs (a part the database
// lacks, more records than fit): gathered with the refusals of the pack.
void SayPackError(const std::string& text)
{
    // No record is given, so the one being packed goes into the identity; the words themselves
    // must name the block, as a Failure is shown exactly as written.
    CudcRefusal refusal;
    refusal.kind = CudcRefusal::Kind::Failure;
    refusal.reason = text;
    refusal.type = win::MB_OK | win::MB_ICONERROR;
    Refuse(refusal);
}

// A field the converter could not write, `what` said of it ("значение 300
// не помещается в поле X"), with the record.
void RefuseField(unsigned cgKey, const std::string& what, const Am_Object& record)
{
    CudcRefusal refusal;
    refusal.kind = CudcRefusal::Kind::CannotWrite;
    refusal.record = record;
    refusal.cgKey = cgKey;
    refusal.reason = what;
    refusal.type = win::MB_OK | win::MB_ICONERROR;
    Refuse(refusal);
}

// A pack function that returned no value: its own refusal was the message;
// without one the converter says which field of which record it could not
// write.
void SayPackFailed(unsigned long saidBefore, unsigned cgKey, const Am_Object& record)
{
    // The count moved, so the pack function has refused by itself and a second message about the
    // same field would only repeat it in vaguer words.
    if (udcPackRefusalsSaid() != saidBefore)
        return;
    RefuseField(cgKey, "значение поля «" + udcFieldName(cgKey) + "» не может быть записано", record);
}

} // namespace

// An invalid record is allowed: the refusal is then about the record being packed when it is
// raised.
CudcRefusal CudcRefusal::NothingChosen(const Am_Object& record, unsigned cgKey)
{
    CudcRefusal refusal;
    refusal.kind = Kind::NothingChosen;
    refusal.record = record;
    refusal.cgKey = cgKey;
    return refusal;
}

// The reason is the start of a sentence without a full stop; the field's name, the record and the
// closing are added when the text is built.
CudcRefusal CudcRefusal::Because(const Am_Object& record, unsigned cgKey, std::string reason)
{
    CudcRefusal refusal;
    refusal.kind = Kind::Reason;
    refusal.record = record;
    refusal.cgKey = cgKey;
    refusal.reason = std::move(reason);
    return refusal;
}

// The text for a refusal shown alone, with the heading or closing that says the pack was
// cancelled. udcRefusalLine gives the same refusal for a list, where the heading says that once.
std::string udcRefusalText(const CudcRefusal& refusal)
{
    const Am_Object record = RefusedRecord(refusal);
    switch (refusal.kind) {
    case CudcRefusal::Kind::NothingChosen:
    case CudcRefusal::Kind::Reason: return FieldSentence(refusal, record) + ". " + kClosing;
    case CudcRefusal::Kind::CannotWrite: {
        // The block comes from the current place, so the same refusal raised outside a block gets
        // the shorter heading.
        const std::string* block = CurrentPlace().block;
        return (block ? "Упаковка блока «" + *block + "» отменена: " : std::string("Упаковка отменена: ")) +
               refusal.reason + udcRecordWords(record) + ".";
    }
    case CudcRefusal::Kind::Text: return WithPlaceInFront(record, refusal.reason);
    case CudcRefusal::Kind::Failure: return refusal.reason;
    }
    return refusal.reason;
}

std::string udcRefusalLine(const CudcRefusal& refusal)
{
    // Read from the current place like the full text, so both must be made while the refused entry
    // is still being packed.
    const Am_Object record = RefusedRecord(refusal);
    switch (refusal.kind) {
    case CudcRefusal::Kind::NothingChosen:
    case CudcRefusal::Kind::Reason: return FieldSentence(refusal, record) + ".";
    case CudcRefusal::Kind::CannotWrite: return WithPlaceInFront(record, refusal.reason) + ".";
    case CudcRefusal::Kind::Text: return WithoutClosing(WithPlaceInFront(record, refusal.reason));
    case CudcRefusal::Kind::Failure: return WithoutClosing(refusal.reason);
    }
    return refusal.reason;
}

void udcRefuse(CudcRefusal refusal) { Refuse(refusal); }

// For callers that have finished words and no field key. The current record or block is put in
// front of the text, and repeats are recognised by the words.
void udcRefusePack(const std::string& text, unsigned type)
{
    CudcRefusal refusal;
    refusal.kind = CudcRefusal::Kind::Text;
    refusal.reason = text;
    refusal.type = type;
    Refuse(refusal);
}

unsigned long udcPackRefusalsSaid() { return RefusalsSaid(); }

void udcSetRecordNamer(std::function<std::string(const Am_Object&)> namer) { RecordNamer() = std::move(namer); }

void udcSetRecordWord(const Am_Object& set, const std::string& word)
{
    if (set.Valid())
        set.Set(kRecordWordSlot, Am_Value(word));
}

// The word is read with inheritance, so a set derived from one that has a word gives that word
// too. A set without any gives an empty string.
std::string udcRecordWord(const Am_Object& set)
{
    if (!set.Valid())
        return std::string();
    const Am_Value word = set.Get(kRecordWordSlot);
    return word.Valid() ? word.AsString() : std::string();
}

std::string udcRecordName(const Am_Object& object)
{
    // The namer is asked only about numbered records, so it need not cope with plain objects.
    if (!RecordNamer() || RecordNumber(object) <= 0)
        return std::string();
    return RecordNamer()(object);
}

// Starts with a blank so that it can be appended to a sentence, and is empty for an object that is
// no record.
std::string udcRecordWords(const Am_Object& object)
{
    const int number = RecordNumber(object);
    if (number <= 0)
        return std::string();
    if (const std::string name = udcRecordName(object); !name.empty())
        return " (" + name + ")";
    // The owner of a record is its set, and the owner of a child set is the parent record. Child 2
    // of parent 5 gives " (запись 2 записи 5)", a top-level record 2 gives " (запись 2)".
    const Am_Object set = object.Get_Owner();
    const int parent = set.Valid() ? RecordNumber(set.Get_Owner()) : 0;
    return " (запись " + std::to_string(number) + (parent > 0 ? " записи " + std::to_string(parent) : std::string()) +
           ")";
}

// Gatherers may nest: the first one creates the list and the inner ones share it. The test for an
// existing list has to come before the body installs one.
CudcPackRefusals::CudcPackRefusals() : m_outer(Gathered() == nullptr)
{
    if (m_outer)
        Gathered() = new std::vector<Refusal>();
}

CudcPackRefusals::~CudcPackRefusals()
{
    // Only the creator deletes the list. Refusals not yet said are dropped with it, so Say must be
    // called before the gatherer goes out of scope.
    if (m_outer) {
        delete Gathered();
        Gathered() = nullptr;
    }
}

std::size_t CudcPackRefusals::Count() const { return Gathered() ? Gathered()->size() : 0; }

bool CudcPackRefusals::Say()
{
    // An inner gatherer stays silent and leaves its refusals in the shared list for the outermost
    // one to show.
    if (!m_outer || !Gathered() || Gathered()->empty())
        return false;
    // The list is emptied before any window opens, so Count is 0 from here on and a second call
    // shows nothing.
    std::vector<Refusal> refusals;
    refusals.swap(*Gathered());
    // A single refusal keeps its full wording and its own icon and buttons; several are joined
    // under one heading with a fixed warning icon.
    if (refusals.size() == 1) {
        win::MessageBox(refusals.front().full, {}, refusals.front().type);
        return true;
    }
    std::vector<std::string> lines;
    lines.reserve(refusals.size());
    for (const Refusal& r : refusals)
        lines.push_back(r.line);
    win::MessageBox(udcRefusalListText(lines), {}, win::MB_OK | win::MB_ICONEXCLAMATION);
    return true;
}

bool udcGatheringRefusals() { return Gathered() != nullptr; }

std::string udcRefusalListText(const std::vector<std::string>& lines)
{
    std::string text = "Упаковка отменена: значения не могут быть записаны (всего: " + std::to_string(lines.size()) + ").";
    // Long lists are cut so that the window stays readable. With three lines more than
    // kListedLines, the first kListedLines appear and the text ends with "…и ещё 3.", while the
    // heading still gives the full total.
    const std::size_t shown = std::min(lines.size(), CudcPackRefusals::kListedLines);
    for (std::size_t i = 0; i < shown; ++i)
        text += "\n" + lines[i];
    if (lines.size() > shown)
        text += "\n…и ещё " + std::to_string(lines.size() - shown) + ".";
    return text;
}

std::string udcUnpackFieldMissingText(unsigned cgKey)
{
    return "Ошибка распаковки поля " + udcFieldName(cgKey) + ". Распаковка прервана.";
}

void udcAbortUnpackMissingField(unsigned cgKey)
{
    // The message comes before the throw because the handler in InitDbObjectForBlock only turns
    // the exception into a failure result and says nothing.
    win::MessageBox(udcUnpackFieldMissingText(cgKey), {}, win::MB_OK);
    throw CudcUnpackAbort{cgKey};
}

// The names may be null for plain copies, and building a std::string from null is undefined, hence
// the empty-string fallback.
cgDbXchgTransform::cgDbXchgTransform(udcKeyList<unsigned> cgKeys, udcKeyList<Am_Slot_Key> dbKeys,
                                     CudcUnpackFn unpack, CudcPackFn pack, const char* unpackName,
                                     const char* packName, CudcXchgParam param)
    : m_cg(std::move(cgKeys)), m_db(std::move(dbKeys)), m_unpack(unpack), m_pack(pack),
      m_unpackName(unpackName ? unpackName : ""), m_packName(packName ? packName : ""), m_param(param)
{
}

CudcDbCgXchg::~CudcDbCgXchg() = default;

// Without functions the value is copied as it is. The order of the Add calls matters:
// registrations run in that order, and the note of a failure after the load refers to a
// registration by its position.
void CudcDbCgXchg::Add(unsigned cgKey, Am_Slot_Key dbKey)
{
    m_xforms.emplace_back(udcKeyList<unsigned>{cgKey}, udcKeyList<Am_Slot_Key>{dbKey}, nullptr, nullptr, "", "", 0);
}

void CudcDbCgXchg::Add(unsigned cgKey, Am_Slot_Key dbKey, CudcUnpackFn unpack, CudcPackFn pack,
                       const char* unpackName, const char* packName, CudcXchgParam param)
{
    m_xforms.emplace_back(udcKeyList<unsigned>{cgKey}, udcKeyList<Am_Slot_Key>{dbKey}, unpack, pack, unpackName,
                          packName, param);
}

// Several codeplug fields to one database field: the pack function has to return one value per
// codeplug key, in the order of the keys.
void CudcDbCgXchg::Add(const std::vector<unsigned>& cgKeys, Am_Slot_Key dbKey, CudcUnpackFn unpack,
                       CudcPackFn pack, const char* unpackName, const char* packName, CudcXchgParam param)
{
    m_xforms.emplace_back(cgKeys, udcKeyList<Am_Slot_Key>{dbKey}, unpack, pack, unpackName, packName, param);
}

// One codeplug field to several database fields: the unpack function has to return one value per
// database key, in the order of the keys.
void CudcDbCgXchg::Add(unsigned cgKey, const std::vector<Am_Slot_Key>& dbKeys, CudcUnpackFn unpack,
                       CudcPackFn pack, const char* unpackName, const char* packName, CudcXchgParam param)
{
    m_xforms.emplace_back(udcKeyList<unsigned>{cgKey}, dbKeys, unpack, pack, unpackName, packName, param);
}

void CudcDbCgXchg::Add(const std::vector<unsigned>& cgKeys, const std::vector<Am_Slot_Key>& dbKeys,
                       CudcUnpackFn unpack, CudcPackFn pack, const char* unpackName, const char* packName,
                       CudcXchgParam param)
{
    m_xforms.emplace_back(cgKeys, dbKeys, unpack, pack, unpackName, packName, param);
}

// Makes one registration per pair and not one with many keys, so each field is written, refused or
// kept as read on its own.
void CudcDbCgXchg::AddEach(KeyPairs fields)
{
    for (const auto& [cgKey, dbKey] : fields)
        Add(cgKey, dbKey);
}

void CudcDbCgXchg::AddEach(KeyPairs fields, CudcUnpackFn unpack, CudcPackFn pack, const char* unpackName,
                           const char* packName, CudcXchgParam param)
{
    // The functions receive the registration they run for, so one pair of functions can serve
    // every pair of keys here.
    for (const auto& [cgKey, dbKey] : fields)
        Add(cgKey, dbKey, unpack, pack, unpackName, packName, param);
}

// ---------------------------------------------------------------------------
// Unpack

CudcCgToDb::CudcCgToDb(const CcgUpStdBlock* block, const CcgQelUp* image, int opType, int direction)
    : CudcDbCgXchg(direction), m_block(block), m_image(image), m_opType(opType)
{
}

int CudcCgToDb::InitDbObjectForBlock(Am_Slot_Key dbKey, int /*n*/, int blockDim, const CDbParentArray& parents,
                                     Am_Slot_Key parentSetKey, int stringFlag, CcgXchgInfo* importInfo)
{
    if (!m_block)
        return 1; // the image does not hold the block: the database keeps what it has
    bool ok = false;
    try {
        // The scope must close before Am_Last_Edit_Failed is asked below, since the outcome of the
        // edit is known only once it has ended. It also closes when an abort is thrown.
        Am_Edit_Scope scope;
        ok = Run(dbKey, blockDim, parents, parentSetKey, stringFlag, importInfo);
    } catch (const CudcUnpackAbort&) {
        // Whoever threw has already told the user why, so no message is added.
        return 0;
    }
    // A formula that threw while the block was stored undid the block's
    // writes: the block did not reach the database.
    if (ok && Am_Last_Edit_Failed()) {
        ShowError("Распаковка блока «" + BlockName(m_block->GetLayout(), m_block->GetBlockID()) +
                  "» отменена: " + Am_Last_Edit_Failure());
        return 0;
    }
    return ok ? 1 : 0;
}

bool CudcCgToDb::FitRecords(const CDbRecSet& set, int count, bool shrink)
{
    // A count above the maximum is treated as a damaged image and refused outright; cutting it
    // down would silently lose records.
    const int max = set.GetMaxRecords();
    if (count > max) {
        ShowError(cgDamagedImageText("блок «" + BlockName(m_block->GetLayout(), m_block->GetBlockID()) +
                                     "» содержит " + std::to_string(count) + " записей, а допускается не больше " +
                                     std::to_string(max) + "."));
        return false;
    }
    // The set's minimum wins over a smaller count. With 3 entries, a minimum of 5 and 8 records
    // present, 3 records are deleted from number 6 on and 5 remain.
    const int want = std::max(count, set.GetMinRecords());
    const int have = set.GetNumberOfRecords();
    bool ok = true;
    if (have < want)
        ok = set.AddRecordsAtEnd(want - have);
    else if (shrink && have > want)
        ok = set.DeleteRecords(want + 1, have - want);
    if (!ok)
        ShowError("Распаковка блока «" + BlockName(m_block->GetLayout(), m_block->GetBlockID()) +
                  "» отменена: набор записей не принимает " + std::to_string(count) + " записей.");
    return ok;
}

void CudcCgToDb::ApplyToEntry(const CcgUpEntry& entry, const Am_Object& target, unsigned row, unsigned entryNo)
{
    // Unpack functions take these as bytes. Larger numbers stop at 255 and do not wrap, so row 300
    // is passed as 255 and not as 44.
    const unsigned char row8 = static_cast<unsigned char>(row > 255 ? 255 : row);
    const unsigned char entry8 = static_cast<unsigned char>(entryNo > 255 ? 255 : entryNo);
    for (const cgDbXchgTransform& t : m_xforms) {
        if (t.IsPlainCopy() || !t.GetUnpackFunction()) {
            const CcgUpField* f = entry.GetField(t.GetCgKey());
            // The two sides are treated differently: a field missing from the codeplug entry ends
            // the whole unpack, while one missing from the database is logged and passed over.
            if (!f)
                udcAbortUnpackMissingField(t.GetCgKey());
            Am_Object field = target.Get_Object(t.GetDbKey());
            if (!field.Valid()) {
                win::Log("unpack: no field " + std::to_string(t.GetDbKey()) + " for codeplug field " +
                         std::to_string(t.GetCgKey()));
                continue;
            }
            StoreValue(field, PlainValue(*f, field));
            continue;
        }
        // Kept so that the general message below is left out when the unpack function has already
        // raised a refusal itself.
        const unsigned long saidBefore = udcPackRefusalsSaid();
        Am_Value_List values = t.GetUnpackFunction()(m_block, &entry, &t, row8, m_image, entry8);
        // Values are matched to fields by position, so a result of the wrong length cannot be
        // assigned and the unpack is ended. An empty result is how a function reports that it
        // could not read the value.
        if (values.Length() != t.GetDbKeyCount() || values.Length() == 0) {
            if (udcPackRefusalsSaid() == saidBefore)
                ShowError("Распаковка блока «" + BlockName(m_block->GetLayout(), m_block->GetBlockID()) +
                      "» отменена: значение поля «" + udcFieldName(t.GetCgKey()) + "»" +
                      udcRecordWords(target) + " не может быть прочитано.");
            throw CudcUnpackAbort{t.GetCgKey()};
        }
        const auto& items = values.Items();
        for (size_t k = 0; k < items.size(); ++k) {
            Am_Object field = target.Get_Object(t.GetDbKey(k));
            if (field.Valid())
                StoreValue(field, items[k]);
            else
                win::Log("unpack: no field " + std::to_string(t.GetDbKey(k)) + " for " + t.GetUnpackName());
        }
    }
}

bool CudcCgToDb::Run(Am_Slot_Key dbKey, int blockDim, const CDbParentArray& parents, Am_Slot_Key parentSetKey,
                     int stringFlag, CcgXchgInfo* importInfo)
{
    const CDbPathMap& map = m_paths ? *m_paths : dbGetPathMap();
    const CcgBlockID id = m_block->GetBlockID();
    const bool import = m_direction == UDC_UNPACK_IMPORT;
    // Null both when no info was given and when it is of another type, so the import then makes
    // new records.
    const auto* twoDimInfo = dynamic_cast<const CcgTwoDimImportInfo*>(importInfo);
    auto missing = [&](Am_Slot_Key key) {
        ShowError("Распаковка блока «" + BlockName(m_block->GetLayout(), id) + "» отменена: в базе данных нет части " +
                  std::to_string(key) + ".");
        return false;
    };

    // The records rows or entries go to: the import's records of the first
    // dimension, new records (import), or the set's records made to match.
    auto placeRows = [&](const CDbRecSet& set, int rows, bool shrink, std::vector<int>& numbers) -> bool {
        numbers.clear();
        if (twoDimInfo) {
            // The block of the first dimension must have been imported before, with the same image
            // object, because that import left the numbers of the records it made there. This
            // block's rows go into those records in the same order.
            const std::vector<int>* made = m_image ? m_image->FindImportedRecords(twoDimInfo->GetFirstDimBlockID())
                                                   : nullptr;
            if (!made || static_cast<int>(made->size()) < rows) {
                ShowError(cgDamagedImageText("строкам блока «" + BlockName(m_block->GetLayout(), id) +
                                             "» не соответствуют записи."));
                return false;
            }
            numbers.assign(made->begin(), made->begin() + rows);
            return true;
        }
        if (import) {
            // Checked for all rows at once, so an import that does not fit is refused before the
            // first record is added.
            if (!set.CanAdd(rows)) {
                ShowError("Импорт отменён: набор записей «" + set.Get_Name() + "» не может принять ещё " +
                          std::to_string(rows) + " записей.");
                return false;
            }
            // Taken before the records are added: a set with 4 records that receives 3 rows gets
            // the new numbers 5, 6 and 7.
            const int first = set.GetNumberOfRecords() + 1;
            if (rows > 0 && !set.AddRecordsAtEnd(rows))
                return false;
            for (int i = 0; i < rows; ++i) {
                numbers.push_back(first + i);
                // Noted one by one in rising order, which is what lets Rollback take them away
                // from the last back to the first.
                if (g_journal)
                    g_journal->Note(set.GetRecord(first + i));
            }
            // Left for the two-dimensional blocks that follow and fill the same new records.
            if (m_image)
                m_image->ImportedRecords(id) = numbers;
            return true;
        }
        if (!FitRecords(set, rows, shrink))
            return false;
        // Only the first `rows` records are filled. Further ones, kept by the set's minimum or
        // because shrinking is off, are not touched by this block.
        for (int i = 1; i <= rows; ++i)
            numbers.push_back(i);
        return true;
    };

    if (blockDim != BLOCK_DIM_TWO) {
        Am_Object obj = ResolveObject(map, dbKey, parents);
        if (!obj.Valid())
            return missing(dbKey);
        if (!CDbRecSet::Is(obj)) {
            const CcgUpEntry* entry = m_block->GetFirstEntry();
            // A block without entries is a success that leaves the object as it is.
            if (!entry)
                return true;
            // The raw bytes belong to the entry as a whole and are stored beside the fields, so
            // bits that no registration covers can survive a later pack.
            SetRaw(obj, id, entry->GetRawBytes());
            ApplyToEntry(*entry, obj, 1, 1);
            return true;
        }
        CDbRecSet set(obj);
        const int count = static_cast<int>(m_block->GetNumEntries());
        std::vector<int> numbers;
        if (!placeRows(set, count, true, numbers))
            return false;
        for (int i = 0; i < count; ++i) {
            Am_Object rec = set.GetRecord(numbers[i]);
            const CcgUpEntry* entry = m_block->GetEntry(i);
            SetRaw(rec, id, entry->GetRawBytes());
            // The record's number in the set is passed as the row, not the index in the block, so
            // during an import the functions see the new record's real number.
            ApplyToEntry(*entry, rec, static_cast<unsigned>(numbers[i]), 1);
        }
        return true;
    }

    // Two-dimensional: one parent record per row.
    CDbRecSet parentSet(ResolveObject(map, parentSetKey, parents));
    if (!parentSet.Valid())
        return missing(parentSetKey);
    const int rows = static_cast<int>(m_block->GetNumRows());
    std::vector<int> numbers;
    // Rows that hold a text are fitted without shrinking, so parent records beyond the block's
    // rows stay; with child records the parent set is cut to the rows.
    if (!placeRows(parentSet, rows, stringFlag == 0, numbers))
        return false;

    for (int r = 0; r < rows; ++r) {
        Am_Object parent = parentSet.GetRecord(numbers[r]);
        const size_t used = m_block->GetRowEntryCount(static_cast<size_t>(r));
        const unsigned rowNo = static_cast<unsigned>(numbers[r]);
        // The row is kept with the number of used entries as its first byte, followed by the row's
        // bytes: 3 used entries give \x03 and then the row. The pack compares that byte with its
        // own count before it uses the rest.
        if (const std::string* row = m_block->GetRowBytes(static_cast<size_t>(r)))
            parent.Set(udcRowSlotKey(id), Am_Value(std::string(1, static_cast<char>(used)) + *row));
        else if (parent.Is_Slot_Local(udcRowSlotKey(id)))
            parent.Set(udcRowSlotKey(id), Am_Value(std::string()));
        if (stringFlag) {
            // A text field spread over the row, one character per entry.
            std::string raw;
            for (size_t j = 0; j < used; ++j)
                raw += m_block->GetRowEntry(r, j)->GetRawBytes();
            // Joined without separators, because every entry of a block has the same size and the
            // pack can cut entry j out again by its offset.
            SetRaw(parent, id, raw);
            for (const cgDbXchgTransform& t : m_xforms) {
                // Each registration walks the whole row and collects its own text, which is stored
                // once at the end, so the field never holds half a text.
                std::string text;
                for (size_t j = 0; j < used; ++j) {
                    const CcgUpEntry& e = *m_block->GetRowEntry(r, j);
                    if (t.IsPlainCopy() || !t.GetUnpackFunction()) {
                        const CcgUpField* f = e.GetField(t.GetCgKey());
                        if (!f)
                            udcAbortUnpackMissingField(t.GetCgKey());
                        // An entry's character field is reduced to its low byte, one byte of text
                        // per entry; a string field adds all its characters.
                        if (f->GetKind() == CcgFieldLayout::kString)
                            text += static_cast<const CcgStrField*>(f)->GetValue();
                        else
                            text.push_back(static_cast<char>(f->GetData() & 0xFF));
                    } else {
                        const unsigned long saidBefore = udcPackRefusalsSaid();
                        Am_Value_List v = t.GetUnpackFunction()(m_block, &e, &t, static_cast<unsigned char>(rowNo),
                                                                m_image, static_cast<unsigned char>(j + 1));
                        if (v.Length() == 0) {
                            if (udcPackRefusalsSaid() == saidBefore)
                                ShowError("Распаковка блока «" + BlockName(m_block->GetLayout(), id) +
                                      "» отменена: значение поля «" + udcFieldName(t.GetCgKey()) + "»" +
                                      udcRecordWords(parent) + " не может быть прочитано.");
                            throw CudcUnpackAbort{t.GetCgKey()};
                        }
                        // Only the first value counts in a text row, as a text or as a character
                        // code; further values are ignored.
                        const Am_Value first = v.Get_First();
                        if (first.IsString())
                            text += first.Text();
                        else
                            text.push_back(static_cast<char>(first.AsInt() & 0xFF));
                    }
                }
                Am_Object field = parent.Get_Object(t.GetDbKey());
                if (field.Valid())
                    StoreValue(field, Am_Value(text));
                else
                    win::Log("unpack: no text field " + std::to_string(t.GetDbKey()));
            }
            continue;
        }
        // Child records, one per entry.
        CDbRecSet children(parent.Get_Object(dbKey));
        if (!children.Valid())
            return missing(dbKey);
        // Child sets are always shrunk to the used entries, also when the parent set itself is
        // not.
        if (!FitRecords(children, static_cast<int>(used), true))
            return false;
        for (size_t j = 0; j < used; ++j) {
            Am_Object child = children.GetRecord(static_cast<int>(j + 1));
            const CcgUpEntry& e = *m_block->GetRowEntry(r, j);
            SetRaw(child, id, e.GetRawBytes());
            // The row number is the parent's record number and the entry number counts from 1, so
            // an unpack function can tell both places apart.
            ApplyToEntry(e, child, rowNo, static_cast<unsigned>(j + 1));
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Pack

CudcDbToCg::CudcDbToCg(const CcgBlockID& id, const CcgPackOptions& options, const CcgBlockLayout* layout,
                       const CudcQelDoc* doc, int direction)
    : CudcDbCgXchg(direction), m_id(id), m_options(options), m_layout(layout), m_doc(doc)
{
    // Remembering and keeping exclude each other: the first pack after a load records what it
    // produces, and later packs compare with that record. Without a document neither applies and
    // fields are written as they pack.
    if (doc) {
        m_remember = doc->IsRememberingLoadedPack();
        m_keep = !m_remember && doc->IsKeepingStoredBits();
    }
}

namespace {

// Every field of an entry whose packed bits are those of the pack right after
// the load gets its stored bits back; fields under the keys of `packed` keep
// what the pack wrote.
void KeepStoredFieldBits(const CcgBlockLayout* block, uint8_t* entry, const std::string& raw,
                         const std::string& loaded, const std::vector<unsigned>& packed)
{
    const size_t bytes = block->GetEntrySizeInBytes();
    // Sizes differ when the entry was made in the program or when no differing first pack was
    // recorded, which is kept as an empty text. There is then nothing to compare with.
    if (raw.size() != bytes || loaded.size() != bytes)
        return;
    const auto* was = reinterpret_cast<const uint8_t*>(raw.data());
    if (std::equal(entry, entry + bytes, was))
        return; // packed as read: nothing to give back
    const auto* first = reinterpret_cast<const uint8_t*>(loaded.data());
    const CcgEntryLayout& layout = *block->GetEntryLayout();
    for (size_t i = 0; i < layout.GetCount(); ++i) {
        // These fields must show what was packed now, even if that equals the first pack.
        if (std::find(packed.begin(), packed.end(), layout.GetKeyAt(i)) != packed.end())
            continue;
        const CcgFieldLayout* f = layout.GetFieldAt(i);
        const size_t at = f->GetStartBit();
        const size_t n = f->GetLengthInBits();
        // Three states are compared. If 7 was read and the first pack gave 0, a pack that gives 0
        // again means the field did not change and 7 goes back; a pack that gives 3 is a change
        // and stays.
        if (cgBitsEqual(entry, at, first, at, n) && !cgBitsEqual(entry, at, was, at, n))
            cgCopyBits(entry, at, was, at, n);
    }
}

} // namespace

namespace {
// The packs declared of each kind: constant, value, choice.
enum class PackKind { Constant, Value, Choice };
std::vector<CudcPackFn>& DeclaredPacks(PackKind kind)
{
    // Indexed by PackKind, so a new kind needs another place in the array. Being local to the
    // function, the lists exist even when a pack is declared while globals are still being built.
    static std::vector<CudcPackFn> packs[3];
    return packs[static_cast<int>(kind)];
}
void DeclarePack(PackKind kind, CudcPackFn pack)
{
    std::vector<CudcPackFn>& packs = DeclaredPacks(kind);
    // Null and repeated packs are ignored, so several places may declare the same function.
    if (pack && std::find(packs.begin(), packs.end(), pack) == packs.end())
        packs.push_back(pack);
}
bool IsDeclaredPack(PackKind kind, CudcPackFn pack)
{
    const std::vector<CudcPackFn>& packs = DeclaredPacks(kind);
    return pack && std::find(packs.begin(), packs.end(), pack) != packs.end();
}
} // namespace

void udcDeclareConstantPack(CudcPackFn pack) { DeclarePack(PackKind::Constant, pack); }
bool udcIsConstantPack(CudcPackFn pack) { return IsDeclaredPack(PackKind::Constant, pack); }
void udcDeclareValuePack(CudcPackFn pack) { DeclarePack(PackKind::Value, pack); }
bool udcIsValuePack(CudcPackFn pack) { return IsDeclaredPack(PackKind::Value, pack); }
void udcDeclareChoicePack(CudcPackFn pack) { DeclarePack(PackKind::Choice, pack); }
bool udcIsChoicePack(CudcPackFn pack) { return IsDeclaredPack(PackKind::Choice, pack); }

// Lets a global object declare its packs when it is constructed; the declarations stay after the
// object is gone.
udcConstantPacks::udcConstantPacks(std::initializer_list<CudcPackFn> packs)
{
    for (CudcPackFn pack : packs)
        udcDeclareConstantPack(pack);
}
udcValuePacks::udcValuePacks(std::initializer_list<CudcPackFn> packs)
{
    for (CudcPackFn pack : packs)
        udcDeclareValuePack(pack);
}
udcChoicePacks::udcChoicePacks(std::initializer_list<CudcPackFn> packs)
{
    for (CudcPackFn pack : packs)
        udcDeclareChoicePack(pack);
}

bool CudcDbToCg::PacksAsRead(const uint8_t* entry, const std::string& raw) const
{
    // The size is compared first, so an empty or short text is never read past its end and an
    // entry that was not loaded does not count as packed as read.
    return raw.size() == m_layout->GetEntrySizeInBytes() &&
           std::equal(raw.begin(), raw.end(), reinterpret_cast<const char*>(entry));
}

void CudcDbToCg::KeepStoredBits(uint8_t* entry, const std::string& raw, const std::string& loaded) const
{
    // Used for text rows, where no field is exempt and any field that packs as in the first pack
    // gets its stored bits back.
    KeepStoredFieldBits(m_layout, entry, raw, loaded, {});
}

CudcDbToCg::~CudcDbToCg() = default;

void CudcDbToCg::NoteKeptAsRead(const uint8_t* entry, const std::string& raw, const Am_Object& own,
                                const Am_Object& first, const std::vector<size_t>& failed) const
{
    const size_t bytes = m_layout->GetEntrySizeInBytes();
    if (!m_doc || raw.size() != bytes)
        return; // an entry made in the program: nothing was read
    const auto* was = reinterpret_cast<const uint8_t*>(raw.data());
    // A failed registration leaves the stored bits in place, so the entry can equal the one read
    // and still hold fields that must be noted.
    if (failed.empty() && std::equal(entry, entry + bytes, was))
        return; // packs as read: nothing kept
    const CcgEntryLayout& layout = *m_layout->GetEntryLayout();
    auto fieldOf = [&](Am_Slot_Key key) {
        Am_Object field = own.Get_Object(key);
        return field.Valid() ? field : first.Get_Object(key);
    };
    for (size_t i = 0; i < m_xforms.size(); ++i) {
        const cgDbXchgTransform& t = m_xforms[i];
        // A registration counts as kept if it failed or if one of its codeplug fields packs other
        // bits than were read. The loop below stops at the first such field.
        bool kept = std::find(failed.begin(), failed.end(), i) != failed.end();
        for (size_t k = 0; k < t.GetCgKeyCount() && !kept; ++k) {
            const CcgFieldLayout* f = layout.GetField(t.GetCgKey(k));
            if (!f)
                continue;
            if (cgBitsEqual(entry, f->GetStartBit(), was, f->GetStartBit(), f->GetLengthInBits()))
                continue;
            if (f->GetKind() == CcgFieldLayout::kString) {
                // A text is what it reads: bytes past its end are not a value.
                const auto* text = static_cast<const CcgStrFieldLayout*>(f);
                kept = text->Read(entry) != text->Read(was);
            } else {
                kept = true;
            }
        }
        if (!kept)
            continue;
        // What the packs say they write whatever was read is the rule, not
        // a value kept.
        const CudcPackFn pack = t.GetPackFunction();
        if (udcIsConstantPack(pack))
            continue;
        // A pack of its own that belongs to no applicable field writes by rule, so the difference
        // from the image is no value worth noting. Plain copies and value packs write what the
        // field holds and are noted regardless.
        if (!t.IsPlainCopy() && pack && !udcIsValuePack(pack)) {
            bool applies = false;
            for (Am_Slot_Key key : t.GetDbKeys()) {
                const Am_Value a = own.Get_Object(key).Get(SLOT_APPLICABLE);
                // A field without this slot counts as applicable, and one applicable field is
                // enough for the registration.
                applies = applies || !a.Valid() || a.AsBool();
            }
            if (!applies)
                continue;
        }
        for (Am_Slot_Key key : t.GetDbKeys())
            m_doc->NoteFieldKeptAsRead(fieldOf(key));
    }
}

bool CudcDbToCg::WriteField(uint8_t* entry, unsigned cgKey, const Am_Value& value)
{
    const CcgFieldLayout* f = m_layout->GetEntryLayout()->GetField(cgKey);
    if (!f) {
        // Not an error: this layout simply has no such field, and the rest of the entry can be
        // packed. False is kept for values that cannot be written.
        win::Log("pack: block " + m_id.ToString() + " has no field " + std::to_string(cgKey));
        return true;
    }
    switch (f->GetKind()) {
    case CcgFieldLayout::kNumeric: {
        int64_t n = 0;
        if (!ToInteger(value, n)) {
            RefuseField(cgKey, "значение «" + value.AsString() + "» поля " + udcFieldName(cgKey) + " не является числом",
                        CurrentPlace().record);
            return false;
        }
        // Write turns down a number that does not fit the field, so nothing is cut to the field's
        // width silently.
        if (!static_cast<const CcgNumFieldLayout*>(f)->Write(entry, n)) {
            // A trial pack measures the size and keeps nothing: the codes a
            // save works out just before it packs (a "none" kept as -1 until
            // then) are not worked out for it, and no byte of it is written.
            // Any other value that does not fit is refused here as in a save.
            if (udcIsTrialPack(GetDirection()) && n == kNoneUntilSave) {
                win::Log("trial pack: block " + m_id.ToString() + " field " + std::to_string(cgKey) + " holds " +
                         std::to_string(n) + ", which the save works out before it packs");
                return true;
            }
            RefuseField(cgKey, "значение " + std::to_string(n) + " не помещается в поле " + udcFieldName(cgKey),
                        CurrentPlace().record);
            return false;
        }
        return true;
    }
    case CcgFieldLayout::kString:
        static_cast<const CcgStrFieldLayout*>(f)->Write(entry, value.IsString() ? value.Text() : value.AsString());
        return true;
    case CcgFieldLayout::kChar: {
        uint16_t code;
        if (value.IsString())
            code = value.Text().empty() ? 0 : static_cast<unsigned char>(value.Text()[0]);
        else
            code = static_cast<uint16_t>(value.AsInt());
        static_cast<const CcgCharFieldLayout*>(f)->Write(entry, code);
        return true;
    }
    }
    return true;
}

bool CudcDbToCg::PackEntry(uint8_t* entry, const Am_Object& first, const Am_Object& second, unsigned entryNo,
                           const Am_Object& owner)
{
    // For an entry of a child record `first` is the parent and `second` the child, so the child is
    // the entry's own object. For other entries `second` is invalid.
    const Am_Object& own = second.Valid() ? second : first;
    const PlaceScope place(nullptr, &own);
    // Read only when stored bits are kept; an empty text switches off the test for old failures in
    // the loop.
    const std::string failedAtLoad = m_keep ? GetText(owner, udcLoadFailedSlotKey(m_id)) : std::string();
    std::string failures;
    std::vector<size_t> failed;
    // Right after a load a registration that cannot pack what was read is
    // noted and passed over; later it is passed over while its fields hold
    // the same, so the entry keeps the stored bits.
    // In a pack that gathers its refusals the field is passed over and the
    // block refused at its end.
    auto fail = [&](size_t i, const cgDbXchgTransform& t) {
        // True means go on with the next registration, false means stop the block. While
        // gathering, the block is marked as refused so that CreateBlockForDbObject returns nothing
        // although the loop runs to its end.
        if (!m_remember) {
            m_refused = m_refused || Gathering();
            return Gathering();
        }
        failures += FailureNote(i, FieldsSignature(t, own, first));
        failed.push_back(i);
        return true;
    };
    for (size_t i = 0; i < m_xforms.size(); ++i) {
        const cgDbXchgTransform& t = m_xforms[i];
        // The note holds the registration's position and the fields' contents. Once the contents
        // change or the user sets a field, it no longer applies and the registration is packed, or
        // refused, in the normal way.
        if (!failedAtLoad.empty() && !SetByUser(t, own, first) &&
            failedAtLoad.find(FailureNote(i, FieldsSignature(t, own, first))) != std::string::npos)
            continue;
        // A code the load read as a valid value goes back as stored while
        // the field holds what it was read as and the user has not set it.
        if (int code = 0; t.GetCgKeyCount() == 1 && t.GetDbKeys().size() == 1 &&
                          dbStoredCode(StoredCodeField(t, own, first), code)) {
            if (!WriteField(entry, t.GetCgKey(), Am_Value(code)) && !fail(i, t))
                return false;
            continue;
        }
        if (t.IsPlainCopy() || !t.GetPackFunction()) {
            Am_Object field = own.Get_Object(t.GetDbKey());
            if (!field.Valid()) {
                win::Log("pack: no field " + std::to_string(t.GetDbKey()) + " for codeplug field " +
                         std::to_string(t.GetCgKey()));
                continue;
            }
            Am_Value v = field.Get(SLOT_VALUE);
            if (!v.Valid())
                continue; // no value: the entry keeps its bytes
            if (!WriteField(entry, t.GetCgKey(), v) && !fail(i, t))
                return false;
            continue;
        }
        const unsigned long saidBefore = udcPackRefusalsSaid();
        // Both objects are passed, so a pack function for a child entry can also read the parent's
        // fields.
        Am_Value_List values = t.GetPackFunction()(&t, first, second, m_doc, static_cast<unsigned short>(entryNo));
        if (values.Length() != t.GetCgKeyCount() || values.Length() == 0) {
            SayPackFailed(saidBefore, t.GetCgKey(), own);
            if (fail(i, t))
                continue;
            return false;
        }
        const auto& items = values.Items();
        bool written = true;
        // Stops at the first value that cannot be written. The values before it are already in the
        // entry, which is why the registration as a whole is reported as failed.
        for (size_t k = 0; k < items.size() && written; ++k) {
            if (!items[k].Valid()) {
                SayPackFailed(saidBefore, t.GetCgKey(k), own);
                written = false;
            } else {
                written = WriteField(entry, t.GetCgKey(k), items[k]);
            }
        }
        if (!written && !fail(i, t))
            return false;
    }
    if (m_remember) {
        // An entry that packs as it was read needs no record: a later pack
        // that differs from the stored bits then writes what it packs.
        const std::string raw = GetRaw(owner, m_id);
        // Recorded through the document and only when the pack differs from what was read. An
        // older record is emptied and not left, since a later pack would otherwise compare with
        // bytes of an earlier load.
        if (!PacksAsRead(entry, raw))
            m_doc->RecordLoadedSlot(owner, udcLoadedSlotKey(m_id),
                                    Am_Value(std::string(reinterpret_cast<const char*>(entry),
                                                         m_layout->GetEntrySizeInBytes())));
        else if (owner.Is_Slot_Local(udcLoadedSlotKey(m_id)))
            m_doc->RecordLoadedSlot(owner, udcLoadedSlotKey(m_id), Am_Value(std::string()));
        // Written also when there are no failures but the slot exists, so notes of an earlier load
        // do not keep registrations from being packed.
        if (!failures.empty() || owner.Is_Slot_Local(udcLoadFailedSlotKey(m_id)))
            m_doc->RecordLoadedSlot(owner, udcLoadFailedSlotKey(m_id), Am_Value(failures));
        NoteKeptAsRead(entry, raw, own, first, failed);
    } else if (const std::string raw = m_keep ? GetRaw(owner, m_id) : std::string(); m_keep && !PacksAsRead(entry, raw)) {
        // A field whose pack writes a constant, or that does not apply, is
        // written as its pack function writes it (0 as a rule), whatever was
        // stored. A plain copy, or a pack that writes the value whether or
        // not it applies, writes the value itself, so while the value is the
        // one read the stored bits stay (a text keeps its bytes after a
        // zero).
        // A field the user set through a window is written as set, even
        // where the value chosen packs as the load's first pack did.
        std::vector<unsigned> packed;
        for (const cgDbXchgTransform& t : m_xforms) {
            if (udcIsConstantPack(t.GetPackFunction()) || SetByUser(t, own, first)) {
                packed.insert(packed.end(), t.GetCgKeys().begin(), t.GetCgKeys().end());
                continue;
            }
            // These write the field's value itself, so they may get their stored bits back whether
            // or not the field applies.
            if (t.IsPlainCopy() || !t.GetPackFunction() || udcIsValuePack(t.GetPackFunction()))
                continue;
            bool applies = false;
            for (Am_Slot_Key key : t.GetDbKeys()) {
                const Am_Value a = own.Get_Object(key).Get(SLOT_APPLICABLE);
                applies = applies || !a.Valid() || a.AsBool();
            }
            if (!applies)
                packed.insert(packed.end(), t.GetCgKeys().begin(), t.GetCgKeys().end());
        }
        KeepStoredFieldBits(m_layout, entry, raw, GetText(owner, udcLoadedSlotKey(m_id)), packed);
    }
    return true;
}

bool CudcDbToCg::Build(CcgPackedBlock& block, Am_Slot_Key dbKey, int blockDim, const CDbParentArray& parents,
                       Am_Slot_Key parentSetKey, int stringFlag, CcgXchgInfo* exportInfo)
{
    const CDbPathMap& map = m_paths ? *m_paths : dbGetPathMap();
    auto missing = [&](Am_Slot_Key key) {
        SayPackError("Упаковка блока «" + BlockName(m_layout, m_id) + "» отменена: в базе данных нет части " +
                  std::to_string(key) + ".");
        return false;
    };

    if (blockDim != BLOCK_DIM_TWO) {
        Am_Object obj = ResolveObject(map, dbKey, parents);
        if (!obj.Valid())
            return missing(dbKey);
        if (!CDbRecSet::Is(obj)) {
            const std::string raw = GetRaw(obj, m_id);
            // The entry starts from the bytes read, so a registration that is skipped leaves them
            // in place. For an object made in the program these bytes are empty.
            const size_t i = block.AddEntry(&raw);
            return PackEntry(block.EntryData(i), obj, Am_Object(), 1, obj);
        }
        CDbRecSet set(obj);
        std::vector<int> numbers;
        // An export names the records to pack, in its own order; otherwise the whole set is packed
        // from record 1 on.
        if (const auto* top = dynamic_cast<const CudcExportTopRecInfo*>(exportInfo))
            numbers = top->GetRecords();
        else
            for (int i = 1; i <= set.GetNumberOfRecords(); ++i)
                numbers.push_back(i);
        for (int n : numbers) {
            Am_Object rec = set.GetRecord(n);
            if (!rec.Valid())
                continue;
            const std::string raw = GetRaw(rec, m_id);
            const size_t i = block.AddEntry(&raw);
            if (!PackEntry(block.EntryData(i), rec, Am_Object(), 1, rec))
                return false;
        }
        return true;
    }

    CDbRecSet parentSet(ResolveObject(map, parentSetKey, parents));
    if (!parentSet.Valid())
        return missing(parentSetKey);
    const auto* childInfo = dynamic_cast<const CudcExportChildRecInfo*>(exportInfo);
    std::vector<int> rows;
    // An export of child records packs a single row, that of their parent; without it every parent
    // record gives a row.
    if (childInfo)
        rows.push_back(childInfo->GetParentRecord());
    else
        for (int i = 1; i <= parentSet.GetNumberOfRecords(); ++i)
            rows.push_back(i);
    const unsigned perRow = block.GetEntriesPerRow();
    const size_t entryBytes = block.GetEntrySizeInBytes();
    // Too many child records refuse the block, whereas a text longer than the row is cut to it.
    auto tooMany = [&](size_t count) {
        SayPackError("Упаковка блока «" + BlockName(m_layout, m_id) + "» отменена: записей (" + std::to_string(count) +
                  ") больше, чем помещается в строку (" + std::to_string(perRow) + ").");
        return false;
    };

    // What the image held past a row's used entries goes back as read while
    // the row uses as many entries as it was read with.
    auto keepRowBase = [&](const Am_Object& parent) {
        if (!m_keep)
            return;
        const std::string base = GetText(parent, udcRowSlotKey(m_id));
        // Refers to the last row added, so this must run after the row's entries are in and before
        // the next AddRow. A row read with 3 used entries that now has 2 does not get its old
        // bytes back.
        const size_t row = block.GetCount() - 1;
        if (!base.empty() && static_cast<uint8_t>(base[0]) == block.GetRowUsed(row))
            block.SetRowBase(row, base.substr(1));
    };
    for (int rowNo : rows) {
        Am_Object parent = parentSet.GetRecord(rowNo);
        if (!parent.Valid())
            continue;
        block.AddRow();
        if (stringFlag) {
            const std::string raw = GetRaw(parent, m_id);
            const std::string loaded = m_keep ? GetText(parent, udcLoadedSlotKey(m_id)) : std::string();
            std::string remembered;
            auto rawOf = [&](size_t j) {
                // Entry j takes the bytes from j * entryBytes on: with 2-byte entries, entry 3
                // starts at byte 6. A character past the text that was read has no stored bytes
                // and gets an empty string.
                return j * entryBytes < raw.size() ? raw.substr(j * entryBytes, entryBytes) : std::string();
            };
            auto loadedOf = [&](size_t j) {
                return j * entryBytes < loaded.size() ? loaded.substr(j * entryBytes, entryBytes) : std::string();
            };
            // The number of characters: the text of the first registration's
            // field, cut to the row.
            std::string text;
            if (!m_xforms.empty()) {
                Am_Object field = parent.Get_Object(m_xforms.front().GetDbKey());
                text = field.Get(SLOT_VALUE).AsString();
            }
            // The first registration alone decides how many entries the row uses, so it has to be
            // the one whose text sets the length.
            const size_t count = std::min<size_t>(text.size(), perRow);
            for (size_t j = 0; j < count; ++j) {
                const std::string r = rawOf(j);
                size_t at = 0;
                block.AddRowEntry(&r, &at);
                for (const cgDbXchgTransform& t : m_xforms) {
                    Am_Value v;
                    if (t.IsPlainCopy() || !t.GetPackFunction()) {
                        const std::string own = parent.Get_Object(t.GetDbKey()).Get(SLOT_VALUE).AsString();
                        // A registration with a shorter text than the first fills up with 0:
                        // beside "ABC", the text "XY" gives 0 in the third entry. The cast keeps
                        // bytes above 127 positive.
                        v = Am_Value(static_cast<int>(j < own.size() ? static_cast<unsigned char>(own[j]) : 0));
                    } else {
                        // Refusals raised by the pack function are worded from the current place,
                        // so the parent record has to be set before the call.
                        const PlaceScope place(nullptr, &parent);
                        const unsigned long saidBefore = udcPackRefusalsSaid();
                        Am_Value_List values =
                            t.GetPackFunction()(&t, parent, Am_Object(), m_doc, static_cast<unsigned short>(j + 1));
                        if (values.Length() == 0) {
                            SayPackFailed(saidBefore, t.GetCgKey(), parent);
                            if (!Gathering())
                                return false;
                            // Going on finds the remaining refusals of the block too; the mark
                            // makes sure the finished block is not used.
                            m_refused = true;
                            continue;
                        }
                        v = values.Get_First();
                    }
                    const PlaceScope place(nullptr, &parent);
                    if (!WriteField(block.EntryData(at), t.GetCgKey(), v)) {
                        if (!Gathering())
                            return false;
                        m_refused = true;
                    }
                }
                // Appended for every character, also when it equals what was read, because
                // loadedOf later finds an entry by its offset and a gap would shift those behind
                // it.
                if (m_remember)
                    remembered.append(reinterpret_cast<const char*>(block.EntryData(at)), entryBytes);
                else if (m_keep)
                    KeepStoredBits(block.EntryData(at), r, loadedOf(j));
            }
            if (m_remember)
                m_doc->RecordLoadedSlot(parent, udcLoadedSlotKey(m_id), Am_Value(remembered));
            keepRowBase(parent);
            continue;
        }
        CDbRecSet children(parent.Get_Object(dbKey));
        if (!children.Valid())
            return missing(dbKey);
        std::vector<int> childNumbers;
        // An empty list of children means all of them, not none.
        if (childInfo && !childInfo->GetChildRecords().empty())
            childNumbers = childInfo->GetChildRecords();
        else
            for (int i = 1; i <= children.GetNumberOfRecords(); ++i)
                childNumbers.push_back(i);
        if (childNumbers.size() > perRow)
            return tooMany(childNumbers.size());
        unsigned entryNo = 0;
        for (int c : childNumbers) {
            Am_Object child = children.GetRecord(c);
            if (!child.Valid())
                continue;
            const std::string raw = GetRaw(child, m_id);
            size_t at = 0;
            block.AddRowEntry(&raw, &at);
            // The entry number counts the entries packed, not the record numbers: exported
            // children 2 and 5 are entries 1 and 2. The child also holds the raw and recorded
            // bytes.
            if (!PackEntry(block.EntryData(at), parent, child, ++entryNo, child))
                return false;
        }
        keepRowBase(parent);
    }
    return true;
}

CcgPackedBlock* CudcDbToCg::CreateBlockForDbObject(Am_Slot_Key dbKey, int /*n*/, int blockDim,
                                                   const CDbParentArray& parents, Am_Slot_Key parentSetKey,
                                                   int stringFlag, CcgCpSpaceMap* spaceMap, CcgXchgInfo* exportInfo)
{
    // Dropped first, so after a failure no block of an earlier call is left. The converter owns
    // the block it returns, and the pointer is good until the next call or the converter's end.
    m_block.reset();
    if (!m_layout) {
        SayPackError("Упаковка отменена: у блока " + m_id.ToString() + " нет разметки.");
        return nullptr;
    }
    auto block = std::make_unique<CcgPackedBlock>(*m_layout);
    bool ok;
    {
        // Declared before the place that points to it, so it is destroyed after it. The inner
        // braces also end the edit scope before its outcome is asked below.
        const std::string name = BlockName(m_layout, m_id);
        const PlaceScope place(&name, nullptr);
        Am_Edit_Scope scope;
        m_refused = false;
        // Build can return true and the block still be unusable: while refusals are gathered it
        // runs to the end and reports them through m_refused.
        ok = Build(*block, dbKey, blockDim, parents, parentSetKey, stringFlag, exportInfo) && !m_refused;
    }
    if (!ok)
        return nullptr;
    if (Am_Last_Edit_Failed()) {
        SayPackError("Упаковка блока «" + BlockName(m_layout, m_id) + "» отменена: " + Am_Last_Edit_Failure());
        return nullptr;
    }
    // The size is reported only for a block that is complete, so a refused one does not change the
    // space map.
    if (spaceMap)
        spaceMap->SetBlockSize(m_id, block->GetSerializedSize());
    m_block = std::move(block);
    return m_block.get();
}

// ---------------------------------------------------------------------------
// Packer base

namespace {
// The notices a pack shows (boxes with an OK button alone that tell of no
// error: a value written otherwise than shown, a recommendation) speak of
// the image being made. They are held while the pack runs and shown, in
// order, once it is through; a refused pack writes nothing, so it drops
// them and says its refusal alone. A block that stops the pack without a
// refusal gathered said why in its own boxes: those are shown. Questions
// and errors go out at once.
class HeldPackNotices : public win::MessageBoxService {
public:
    // Installs itself over the current service and remembers it. That service must stay alive as
    // long as this object, since questions, errors and released notices go to it.
    HeldPackNotices() : m_previous(&win::MessageBoxes()) { win::SetMessageBoxService(this); }
    ~HeldPackNotices() override { Release(); }
    HeldPackNotices(const HeldPackNotices&) = delete;
    HeldPackNotices& operator=(const HeldPackNotices&) = delete;

    int Show(const win::MessageBoxRequest& request) override
    {
        // Held are boxes with a lone OK button and no error icon. They are answered with OK
        // straight away, which is the one answer they could have had; a question needs the user's
        // real answer and passes through.
        if ((request.type & win::MB_TYPEMASK) != win::MB_OK ||
            (request.type & win::MB_ICONMASK) == win::MB_ICONERROR)
            return m_previous->Show(request);
        m_held.push_back(request);
        return win::IDOK;
    }
    std::size_t Count() const { return m_held.size(); }
    // Shows the notices held from the `first`, drops the others.
    void ShowFrom(std::size_t first)
    {
        // Must come first: while this object is still the installed service, the notices shown
        // below would just be held again.
        Release();
        std::vector<win::MessageBoxRequest> held;
        held.swap(m_held);
        // With 3 notices held and `first` = 2, only the third is shown. A `first` equal to the
        // count shows none, which is how Drop works.
        for (std::size_t i = first; i < held.size(); ++i)
            win::MessageBoxes().Show(held[i]);
    }
    void Drop() { ShowFrom(m_held.size()); }

private:
    void Release()
    {
        // Called from ShowFrom and again from the destructor, so the flag keeps the second call
        // from resetting a service that was installed in between.
        if (!m_installed)
            return;
        m_installed = false;
        // Another service installed meanwhile stays in place.
        if (&win::MessageBoxes() == this)
            win::SetMessageBoxService(m_previous);
    }

    win::MessageBoxService* m_previous;
    bool m_installed = true;
    std::vector<win::MessageBoxRequest> m_held;
};
} // namespace

CudcQelDbToImage::CudcQelDbToImage() = default;
CudcQelDbToImage::~CudcQelDbToImage() = default;

int CudcQelDbToImage::AddToPackCpDb(unsigned blockKey, const CcgPackedBlock* block)
{
    if (!block)
        return 0;
    // Stores a copy, so the caller's block may go away afterwards. A block added again under the
    // same id replaces the earlier one.
    m_blocks[CcgBlockID::FromAbsoluteBitNum(blockKey)] = std::make_unique<CcgPackedBlock>(*block);
    return 1;
}

int CudcQelDbToImage::AddToPackCpDb(const CcgBlockID& id, const CcgPackedBlock* block)
{
    return AddToPackCpDb(id.GetAbsoluteBitNum(), block);
}

// The default packs no block and reports failure without a refusal, which makes PackBlocks stop at
// the first block. A packer for a real layout supplies its own.
int CudcQelDbToImage::AppPackBlock(const CcgBlockID&, CcgCpLayout*, int, int, CcgXchgInfo*) { return 0; }

const CcgPackedBlock* CudcQelDbToImage::GetPackedBlock(const CcgBlockID& id) const
{
    // The pointer belongs to this object and is invalid once the block is replaced or
    // ClearPackCpDb runs.
    auto it = m_blocks.find(id);
    return it == m_blocks.end() ? nullptr : it->second.get();
}

void CudcQelDbToImage::ClearPackCpDb()
{
    // Also clears the order and the read-only region, so these have to be filled after PackBlocks
    // has started, not before it. The layout stays.
    m_blocks.clear();
    m_packed.clear();
    m_order.clear();
    m_readOnlyRegion.clear();
}

int CudcQelDbToImage::PackCpDbToArr()
{
    // Emptied before anything can fail, so after an error no earlier image can be mistaken for the
    // result.
    m_packed.clear();
    if (!m_packLayout) {
        ShowError("Упаковка отменена: нет разметки блока параметров.");
        return 0;
    }
    std::map<CcgBlockID, const CcgPackedBlock*> view;
    for (const auto& [id, b] : m_blocks)
        view[id] = b.get();
    std::string error;
    std::vector<uint8_t> image;
    // An empty order or read-only region is passed as null, that is, as not given, and not as an
    // empty list.
    if (!cgBuildImage(*m_packLayout, view, image, error, m_order.empty() ? nullptr : &m_order,
                      m_readOnlyRegion.empty() ? nullptr : &m_readOnlyRegion)) {
        ShowError(error);
        return 0;
    }
    m_packed = std::move(image);
    return 1;
}

bool CudcQelDbToImage::PackAll(CcgCpLayout* layout, int c, int d, const std::map<CcgBlockID, CcgXchgInfo*>* infos)
{
    // The image is built only after every block has packed; a refused block leaves no partial
    // image.
    return PackBlocks(layout, c, d, infos) && PackCpDbToArr() != 0;
}

bool CudcQelDbToImage::PackBlocks(CcgCpLayout* layout, int c, int d,
                                  const std::map<CcgBlockID, CcgXchgInfo*>* infos)
{
    ClearPackCpDb();
    SetPackLayout(layout);
    if (!layout)
        return false;
    // Every refusal of the whole pack is said in one message: a block with a
    // refused field is packed to its end and the next blocks are packed too;
    // a block that fails without a refusal stops the pack.
    CudcPackRefusals refusals;
    HeldPackNotices notices;
    bool failed = false;
    // A block that failed with no refusal gathered stops the pack; its own
    // notices, held from `stoppedFrom`, said why.
    bool stopped = false;
    std::size_t stoppedFrom = 0;
    for (const CcgBlockLayout* b : layout->GetAllBlocks()) {
        CcgXchgInfo* info = nullptr;
        if (infos) {
            auto it = infos->find(b->GetBlockID());
            if (it != infos->end())
                info = it->second;
        }
        // Both counts are taken before the block, to see afterwards whether it added a refusal and
        // which notices are its own.
        const std::size_t before = refusals.Count();
        const std::size_t said = notices.Count();
        if (!AppPackBlock(b->GetBlockID(), layout, c, d, info)) {
            failed = true;
            // A refusal was gathered if the count grew, and the next blocks are then packed to
            // collect theirs too. Otherwise the user has only this block's notices to go by, so
            // those are kept from `said` on.
            if (refusals.Count() == before) {
                stopped = true;
                stoppedFrom = said;
                break;
            }
        }
    }
    if (failed || refusals.Count() > 0) {
        if (stopped)
            notices.ShowFrom(stoppedFrom);
        else
            notices.Drop();
        // Must follow the ShowFrom or Drop above, which put the normal message service back. A
        // list of refusals has an OK button and a warning icon, so the holder would keep it as a
        // notice and the user would never see it.
        refusals.Say();
        ClearPackCpDb();
        return false;
    }
    // Notices speak of the image being made, so they appear only now that every block is packed.
    notices.ShowFrom(0);
    return true;
}

// ---------------------------------------------------------------------------
// Survey

void CudcXchgSurvey::MarkIn(const Am_Object& object) const
{
    if (!object.Valid())
        return;
    // A key listed as not stored is left out if a registration covers it after all, because such a
    // field does reach the image and has to stay editable.
    std::vector<Am_Slot_Key> notStored;
    for (const Am_Slot_Key key : m_notStored)
        if (std::none_of(m_xforms.begin(), m_xforms.end(), [key](const cgDbXchgTransform& t) {
                const auto& keys = t.GetDbKeys();
                return std::find(keys.begin(), keys.end(), key) != keys.end();
            }))
            notStored.push_back(key);
    auto mark = [this, &notStored](const Am_Object& owner) {
        for (const cgDbXchgTransform& t : m_xforms) {
            if (!udcIsChoicePack(t.GetPackFunction()))
                continue;
            for (Am_Slot_Key key : t.GetDbKeys()) {
                const Am_Object field = owner.Get_Object(key);
                // Set only where the slot has no value yet, so a field that already states whether
                // it needs a choice keeps its own answer.
                if (field.Valid() && !field.Get(SLOT_CHOICE_REQUIRED).Valid())
                    field.Set(SLOT_CHOICE_REQUIRED, true);
            }
        }
        for (const Am_Slot_Key key : notStored) {
            Am_Object field = owner.Get_Object(key);
            if (!field.Valid())
                continue;
            // The mode is switched on for this one assignment and off again, so later settings of
            // the slot work in the ordinary way.
            field.Set_Single_Constraint_Mode(SLOT_EDITABLE, true);
            field.Set(SLOT_EDITABLE, false);
            field.Set_Single_Constraint_Mode(SLOT_EDITABLE, false);
        }
    };
    if (!CDbRecSet::Is(object)) {
        mark(object);
        return;
    }
    const CDbRecSet set(object);
    // The prototype is marked as well as the existing records, so records made from it later carry
    // the marks too.
    mark(set.GetPrototype());
    for (int r = 1; r <= set.GetNumberOfRecords(); ++r)
        mark(set.GetRecord(r));
}

int CudcXchgSurvey::Run(Am_Slot_Key dbKey, int blockDim, const CDbParentArray& parents, Am_Slot_Key parentSetKey,
                        int stringFlag) const
{
    const bool any = std::any_of(m_xforms.begin(), m_xforms.end(), [](const cgDbXchgTransform& t) {
        return udcIsChoicePack(t.GetPackFunction());
    });
    // Nothing to mark, so the walk over all records is spared.
    if (!any && m_notStored.empty())
        return 1;
    const CDbPathMap& map = m_paths ? *m_paths : dbGetPathMap();
    if (blockDim != BLOCK_DIM_TWO) {
        MarkIn(ResolveObject(map, dbKey, parents));
        return 1;
    }
    const CDbRecSet parentSet(ResolveObject(map, parentSetKey, parents));
    // A missing part of the database is no failure here: the survey marks what it finds and
    // reports success, also when MarkIn gets an invalid object.
    if (!parentSet.Valid())
        return 1;
    // A text spread over rows has its fields in the parent records; a child
    // block in the child sets of the parent records.
    auto markRow = [&](const Am_Object& parent) {
        if (stringFlag)
            MarkIn(parent);
        else if (parent.Valid())
            MarkIn(parent.Get_Object(dbKey));
    };
    // The prototype parent has its own child set or text fields, and parents added later start
    // from it.
    markRow(parentSet.GetPrototype());
    for (int r = 1; r <= parentSet.GetNumberOfRecords(); ++r)
        markRow(parentSet.GetRecord(r));
    return 1;
}
