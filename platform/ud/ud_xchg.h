// The exchange layer's records: display formats, connect records, the
// exchange information a window keeps (its object accesses), and the reading
// and writing of fields as controls show them.
//
// Binding a control: the window makes a CDbFieldAccess on its object access,
// wraps it in a CudConnectInfo and sends it to the control with
// WM_XCHG_CONNECT (0x80CD; WM_XCHG_CONNECT_RANGE 0x80D3 for an edit with an
// up-down buddy over a range, or a radio group), wParam the operation type.
// A non-zero answer means the control took the record (and owns it); 0 means
// it refused (the field is missing or does not fit the control) and the
// sender deletes the record. udConnectCtrl does all of this.
#pragma once

#include "platform/db/db.h"
#include "platform/mfc/mfc_wnd.h"

#include <memory>
#include <string>
#include <vector>

// Operation types of a connection.
constexpr int UD_OP_CONNECT = 1;   // first binding of a record window
constexpr int UD_OP_NAVIGATE = 2;  // the window moved to another record
constexpr int UD_OP_KEEP_OLD = 3;  // rebinding that leaves the old access registered
constexpr int UD_OP_NONREC = 4;    // a non-record page

// A printf format with one conversion, for numbers shown in edits and
// columns ("%4.2f", "%04X", "%3d" ...). A format that is not one plain
// conversion (flags, width, precision, one of d i u x X o f e E g G) is not
// used: the value is shown as without a format.
class CudFormat {
public:
    explicit CudFormat(const char* format = nullptr);
    const std::string& GetFormat() const { return m_format; }
    bool IsValid() const { return m_conversion != 0; }
    char GetConversion() const { return m_conversion; }
    bool IsInteger() const;
    bool IsHex() const { return m_conversion == 'x' || m_conversion == 'X'; }
    bool IsReal() const;
    // The value in the format; false when the format cannot show it.
    bool Format(const Am_Value& value, std::string& out) const;
    // A typed text as a number of the format's kind (hexadecimal for %x and
    // %X); false when the text is not one.
    bool Parse(const std::string& text, Am_Value& out) const;

private:
    std::string m_format;
    char m_conversion = 0;
};

// The connect record: the field access (owned), the display format (copied;
// the caller's format lives only for the call) and two flags kept as given.
class CudConnectInfo {
public:
    CudConnectInfo(CDbFieldAccess* fieldAccess, const CudFormat* format = nullptr, bool flag1 = false,
                   bool flag2 = true);
    ~CudConnectInfo();
    CudConnectInfo(const CudConnectInfo&) = delete;
    CudConnectInfo& operator=(const CudConnectInfo&) = delete;

    CDbFieldAccess* GetFieldAccess() const { return m_pFieldAccess; }
    const CudFormat* GetFormat() const { return m_format.IsValid() ? &m_format : nullptr; }
    Am_Slot_Key GetFieldKey() const { return m_pFieldAccess ? m_pFieldAccess->GetFieldKey() : 0; }
    // The field object now, or null.
    Am_Object GetField() const { return m_pFieldAccess ? m_pFieldAccess->GetField() : Am_Object(); }
    bool m_bFlag1;
    bool m_bFlag2;

private:
    CDbFieldAccess* m_pFieldAccess;
    CudFormat m_format;
};

// Parent-record arrays.
class CdbXchgInfo {
public:
    virtual ~CdbXchgInfo() = default;
    static CDbParentArray copyArray(const CDbParentArray& parents) { return parents; }
};

// A window that follows the structural edits of record sets it registered with.
class CudRecSetListener {
public:
    virtual ~CudRecSetListener() = default;
    virtual void OnRecSetChanged(const CDbRecSet& set) = 0;
};

// The object accesses of a window, by part key, and its registrations with
// record sets.
class CudXchgInfo {
public:
    CudXchgInfo();
    virtual ~CudXchgInfo();
    CudXchgInfo(const CudXchgInfo&) = delete;
    CudXchgInfo& operator=(const CudXchgInfo&) = delete;

    // The access stored for a part key, or null.
    CDbObjAccessPtr GetObjAccess(Am_Slot_Key key) const;
    // Stores an access (replacing one stored under the key).
    void AddObjAccess(Am_Slot_Key key, CDbObjAccessPtr access);
    // Takes the access out (and answers it; null when none).
    CDbObjAccessPtr RemoveObjAccess(Am_Slot_Key key);
    void RemoveAllObjAccess();

    // Registers `window` (add = 1) with the record set the access reaches,
    // or removes that registration (add = 0). A window that is a
    // CudRecSetListener hears of every structural edit of the set.
    BOOL RegisterWithDbRecSet(const CDbObjAccessPtr& access, int add, CWnd* window);
    int GetRegistrationCount() const;

private:
    struct Registration;
    std::vector<std::pair<Am_Slot_Key, CDbObjAccessPtr>> m_accesses;
    std::vector<std::unique_ptr<Registration>> m_registrations;
};

// Record windows: whether the window is moving to another record, and the
// operation type the framework last gave.
class CudXchgRecInfo {
public:
    virtual ~CudXchgRecInfo() = default;
    BOOL IsNavigating() const { return m_bNavigating; }
    void SetNavigating(BOOL navigating) { m_bNavigating = navigating; }
    int OprtnType() const { return m_nOprtnType; }
    void SetConnectedToDB(int opType) { m_nOprtnType = opType; }

protected:
    BOOL m_bNavigating = FALSE;
    int m_nOprtnType = UD_OP_CONNECT;
};

// Ties field `fieldKey` of `object` (an object, a record or a record
// prototype) to the control (or table column) that shows it, in window
// `windowId` on page or dialog `dialogId` (0: none), so invalid fields can be
// found and shown. Kept by the document's window-id map.
void udSetCtrlRepSlot(const Am_Object& object, Am_Slot_Key fieldKey, UINT windowId, UINT ctrlId, UINT dialogId = 0);

// ---- Fields as controls show them ---------------------------------------------------------
enum class UdFieldKind { Missing, Bool, Int, Long, Double, Text, List, Range, RecRef };
UdFieldKind udGetFieldKind(const Am_Object& field);
// Field state: applicable (801), valid (800), editable (802); absent = true.
// Valid is false too for a field that applies and lacks the choice it
// requires (SLOT_CHOICE_REQUIRED).
bool udIsApplicable(const Am_Object& field);
bool udIsValid(const Am_Object& field);
bool udIsEditable(const Am_Object& field);
// The value as text (lists: the selected item; ranges with their decimals;
// bools "1"/"0").
std::string udFieldText(const Am_Object& field, const CudFormat* format = nullptr);
// The choices a list control shows (lists: 906; references: none, then the
// records; ranges: their entries), and the 0-based present one (-1 none).
std::vector<std::string> udFieldChoices(const Am_Object& field, const CudFormat* format = nullptr);
int udFieldChoiceIndex(const Am_Object& field);
// Maximum text length (922), 0 none.
int udFieldMaxLength(const Am_Object& field);

// The result of a write: stored, unchanged (already that value), or refused
// with the reason for the user.
struct UdWriteResult {
    enum Kind { Stored, Same, Rejected } kind = Same;
    std::string message;
    bool IsRefused() const { return kind == Rejected; }
    bool IsStored() const { return kind == Stored; }
};
UdWriteResult udWriteFieldText(const Am_Object& field, const std::string& text, const CudFormat* format = nullptr);
UdWriteResult udWriteFieldChoice(const Am_Object& field, int index0);
UdWriteResult udWriteFieldBool(const Am_Object& field, bool on);
// Tells the user why a value was refused (a message box).
void udShowRefusal(const UdWriteResult& result);

// The document a window belongs to: the document of the view it is in, else
// the active document of its frame, else the one whose context is current.
CDocument* udDocumentOf(CWnd* window);
