// A small database, its document and the dialog templates the binding tests
// use, with a host window for sheets and tables.
#pragma once

#include "platform/mfc/mfc.h"
#include "platform/ud/ud.h"
#include "platform/win/input.h"
#include "platform/win/msgbox.h"
#include "platform/win/resources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace udtest {

// Part 100 (an object) and its fields.
constexpr Am_Slot_Key PART_OBJ = 100;
constexpr Am_Slot_Key F_TEXT = 101;      // text, at most 8 characters
constexpr Am_Slot_Key F_BOOL = 102;      // bool, false
constexpr Am_Slot_Key F_LIST = 103;      // list "Низк.", "ОВЧ", "УВЧ", index 1
constexpr Am_Slot_Key F_RANGE = 104;     // range 0..100 step 5, 50
constexpr Am_Slot_Key F_DEPENDENT = 105; // int 7, applicable while F_BOOL is true
constexpr Am_Slot_Key F_CHOICES = 106;   // list whose choices follow F_BOOL
constexpr Am_Slot_Key F_REAL = 107;      // range 1.0..10.0 step 0.5, one decimal, 2.5
constexpr Am_Slot_Key F_CHECKED = 108;   // int 5, valid while at most 10
constexpr Am_Slot_Key F_GUARDED = 109;   // int 1; a formula elsewhere fails on 13
constexpr Am_Slot_Key F_MISSING = 199;   // no such field

// Part 200 (a record set of 1..5 records, 3 at the start) and its fields.
constexpr Am_Slot_Key PART_SET = 200;
constexpr Am_Slot_Key R_NAME = 201;  // text, at most 16 characters: "Запись n"
constexpr Am_Slot_Key R_ON = 202;    // bool
constexpr Am_Slot_Key R_COUNT = 203; // int n * 10
constexpr Am_Slot_Key R_CHILDREN = 210; // child set of 0..4 records, 2 at the start
constexpr Am_Slot_Key C_LABEL = 211;    // text of a child record

// Part 300: an object with a reference into the records of 200 (record 3).
constexpr Am_Slot_Key PART_REF = 300;
constexpr Am_Slot_Key F_REF = 301;

class TestDoc : public CudXchgDoc {
public:
    TestDoc();
    Am_Object Obj() const { return GetDatabase().Get_Part(PART_OBJ); }
    CDbRecSet Set() const { return CDbRecSet(GetDatabase().Get_Part(PART_SET)); }
    Am_Object Field(Am_Slot_Key key) const { return Obj().Get_Part(key); }
    Am_Object RecField(int rec, Am_Slot_Key key) const { return Set().GetRecord(rec).Get_Part(key); }
};

// Templates: page 3001 (non-record controls), page 3002 (record controls),
// dialog 3003 (a record dialog), page 3004 (empty: a table page).
constexpr UINT DLG_NONREC = 3001;
constexpr UINT DLG_REC = 3002;
constexpr UINT DLG_RECDLG = 3003;
constexpr UINT DLG_TBLPAGE = 3004;
void RegisterTemplates();

// Common set-up: resources, a recording message box service, a document
// made current, and a top-level host window.
class BindingTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    HWND Item(CWnd* dialog, int id) const { return ::GetDlgItem(dialog->m_hWnd, id); }
    std::string Text(CWnd* dialog, int id) const { return win::GetText(Item(dialog, id)); }
    bool Enabled(CWnd* dialog, int id) const { return ::IsWindowEnabled(Item(dialog, id)) != FALSE; }
    std::vector<std::string> Shown() const;

    std::unique_ptr<TestDoc> doc;
    std::unique_ptr<win::ScopedRecordingMessageBoxes> boxes;
    CWnd* host = nullptr;
    std::vector<std::string> log;
    win::LogSink previousSink;
};

} // namespace udtest
