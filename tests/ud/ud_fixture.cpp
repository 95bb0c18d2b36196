/*
 * Builds the small database the binding tests work on, registers the dialog templates that show
 * it, and sets up and takes down the surroundings of each test. The TestDoc constructor hangs an
 * object, a record set and a reference into that set under one root, then describes the paths to
 * them; formulas tie some fields of the object to their siblings. BindingTest::SetUp puts the
 * recorders for message boxes and log lines in place before it makes the document, and TearDown
 * removes them after the document is gone.
 */
#include "tests/ud/ud_fixture.h"

#include <stdexcept>

namespace udtest {

namespace {

Am_Value DependentApplicable(Am_Constraint_Context& cc, Am_Object& self)
{
    return self.Get_Sibling(cc, F_BOOL).Get(cc, SLOT_VALUE).AsBool();
}

// The list has two items while the flag is false and three while it is true, so index 3 exists
// only with the flag set.
Am_Value ChoicesFollowBool(Am_Constraint_Context& cc, Am_Object& self)
{
    Am_Value_List items;
    items.Add("Один").Add("Два");
    if (self.Get_Sibling(cc, F_BOOL).Get(cc, SLOT_VALUE).AsBool()) items.Add("Три");
    return items;
}

// The bound is inclusive: 10 is valid, 11 is not.
Am_Value CheckedValid(Am_Constraint_Context& cc, Am_Object& self)
{
    return self.Get(cc, SLOT_VALUE).AsInt() <= 10;
}

// A formula on another slot that cannot take 13 in F_GUARDED.
Am_Value GuardFails(Am_Constraint_Context& cc, Am_Object& self)
{
    int v = self.Get_Sibling(cc, F_GUARDED).Get(cc, SLOT_VALUE).AsInt();
    // Other values pass through unchanged, so this formula fails only when it is worked out with
    // F_GUARDED at 13.
    if (v == 13) throw std::runtime_error("13 is not taken");
    return v;
}

Am_Object Text(const char* value, int maxLength)
{
    return qelStringObj.Create().Set(SLOT_VALUE, value).Set(SLOT_MAX_LENGTH, maxLength);
}

} // namespace

TestDoc::TestDoc()
{
    MakeContextCurrent();
    Am_Object root = qelValueHolder.Create("root");

    Am_Object obj = qelValueHolder.Create("obj");
    obj.Add_Part(F_TEXT, Text("Альфа", 8));
    obj.Add_Part(F_BOOL, qelBoolObj.Create().Set(SLOT_VALUE, false));
    Am_Value_List bands;
    bands.Add("Низк.").Add("ОВЧ").Add("УВЧ");
    // List indexes count from 1, so the field starts on "Низк.".
    obj.Add_Part(F_LIST, CDbListInfo::Make(bands, 1, "list"));
    // The first five arguments are minimum, maximum, value, step and number of decimals; F_REAL
    // below passes 1 for the last of these.
    obj.Add_Part(F_RANGE, CDbRange::Make(Am_Value(0), Am_Value(100), Am_Value(50), Am_Value(5), 0, 0, "range"));
    Am_Object dependent = qelIntObj.Create().Set(SLOT_VALUE, 7);
    obj.Add_Part(F_DEPENDENT, dependent);
    // The formula finds F_BOOL as a sibling, so the field becomes a part of obj before the formula
    // is set on it.
    dependent.Set(SLOT_APPLICABLE, Am_Formula(DependentApplicable, "dependentApplicable"))
        .Set_Single_Constraint_Mode(SLOT_APPLICABLE, false);
    Am_Value_List two;
    two.Add("Один").Add("Два");
    CDbListInfo choices = CDbListInfo::Make(two, 1, "choices");
    obj.Add_Part(F_CHOICES, choices);
    choices.Set(SLOT_CHOICE_LIST, Am_Formula(ChoicesFollowBool, "choicesFollowBool"))
        .Set_Single_Constraint_Mode(SLOT_CHOICE_LIST, false);
    obj.Add_Part(F_REAL, CDbRange::Make(Am_Value(1.0), Am_Value(10.0), Am_Value(2.5), Am_Value(0.5), 1, 0, "real"));
    Am_Object checked = qelIntObj.Create().Set(SLOT_VALUE, 5);
    obj.Add_Part(F_CHECKED, checked);
    checked.Set(SLOT_VALID, Am_Formula(CheckedValid, "checkedValid")).Set_Single_Constraint_Mode(SLOT_VALID, false);
    Am_Object guarded = qelIntObj.Create().Set(SLOT_VALUE, 1);
    obj.Add_Part(F_GUARDED, guarded);
    Am_Object guard = qelIntObj.Create();
    obj.Add_Part(198, guard);
    guard.Set(SLOT_VALUE, Am_Formula(GuardFails, "guardFails")).Set_Single_Constraint_Mode(SLOT_VALUE, false);
    root.Add_Part(PART_OBJ, obj);

    Am_Object childProto = qelValueHolder.Create("child");
    childProto.Add_Part(C_LABEL, Text("", 8));
    Am_Object proto = qelValueHolder.Create("rec");
    proto.Add_Part(R_NAME, Text("", 16));
    proto.Add_Part(R_ON, qelBoolObj.Create().Set(SLOT_VALUE, false));
    proto.Add_Part(R_COUNT, qelIntObj.Create().Set(SLOT_VALUE, 0));
    // The child set is part of the record prototype, yet each record has children of its own: the
    // loop below labels those of record 2 "2.1" and "2.2".
    proto.Add_Part(R_CHILDREN, CDbRecSet::Make(2, 4, childProto, "children"));
    CDbRecSet set = CDbRecSet::Make(3, 5, proto, "records");
    root.Add_Part(PART_SET, set);
    set.SetMinRecords(1);
    for (int n = 1; n <= 3; ++n) {
        Am_Object rec = set.GetRecord(n);
        rec.Get_Part(R_NAME).Set(SLOT_VALUE, "Запись " + std::to_string(n));
        rec.Get_Part(R_COUNT).Set(SLOT_VALUE, n * 10);
        CDbRecSet kids(rec.Get_Part(R_CHILDREN));
        for (int k = 1; k <= kids.GetNumberOfRecords(); ++k)
            kids.GetRecord(k).Get_Part(C_LABEL).Set(SLOT_VALUE, std::to_string(n) + "." + std::to_string(k));
    }

    Am_Object refs = qelValueHolder.Create("refs");
    refs.Add_Part(F_REF, CDbRecRefIndex::Make(set, 3, "ref"));
    root.Add_Part(PART_REF, refs);

    SetDatabase(root);
    // The second argument is 1 for the two record sets and 0 for the plain objects. The third is
    // the key of the enclosing record set, or 0 for a part directly under the root.
    AddPathInfo(PART_OBJ, 0, 0);
    AddPathInfo(PART_SET, 1, 0);
    AddPathInfo(R_CHILDREN, 1, PART_SET);
    AddPathInfo(PART_REF, 0, 0);
}

void RegisterTemplates()
{
    using namespace win::dlg;
    win::DialogTemplate page;
    page.id = DLG_NONREC;
    page.caption = "Базов.";
    page.cx = 300;
    page.cy = 200;
    page.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
    // Spin 15 has UDS_SETBUDDYINT and writes the number into its buddy itself; spin 21 lacks it.
    // WS_GROUP on 41 opens the radio group and on 44 starts the next one, which keeps the group to
    // 41, 42 and 43.
    page.items = {
        Edit(11, 10, 10, 80, 14),
        CheckBox("Флаг", 12, 10, 30, 80, 10),
        Combo(13, 10, 45, 80, 60),
        Edit(14, 10, 65, 40, 14),
        Spin(15, 50, 65, 10, 14, UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_SETBUDDYINT),
        Edit(16, 10, 85, 40, 14),
        Combo(17, 10, 105, 80, 60),
        Edit(18, 10, 125, 40, 14),
        Edit(19, 10, 145, 40, 14),
        Edit(20, 100, 10, 40, 14),
        Spin(21, 140, 10, 10, 14, UDS_ALIGNRIGHT | UDS_ARROWKEYS),
        Edit(22, 100, 30, 40, 14),
        Label("Надпись", win::IDC_STATIC, 100, 50, 40, 8),
        Radio("Низк.", 41, 100, 70, 50, 10, BS_AUTORADIOBUTTON | WS_GROUP),
        Radio("ОВЧ", 42, 100, 82, 50, 10),
        Radio("УВЧ", 43, 100, 94, 50, 10),
        CheckBox("После", 44, 100, 106, 50, 10, BS_AUTOCHECKBOX | WS_GROUP),
    };
    win::RegisterDialog(page);

    // The copy keeps the size and style of the first page; only what is assigned below differs.
    win::DialogTemplate rec = page;
    rec.id = DLG_REC;
    rec.caption = "Запись";
    rec.items = {Edit(31, 10, 10, 80, 14), CheckBox("Вкл.", 32, 10, 30, 80, 10), Edit(33, 10, 45, 40, 14)};
    win::RegisterDialog(rec);

    win::DialogTemplate recDlg = rec;
    recDlg.id = DLG_RECDLG;
    recDlg.caption = "";
    recDlg.style = WS_CHILD | WS_VISIBLE | DS_SETFONT;
    win::RegisterDialog(recDlg);

    win::DialogTemplate tblPage = page;
    tblPage.id = DLG_TBLPAGE;
    tblPage.caption = "Дочерние";
    tblPage.items.clear();
    win::RegisterDialog(tblPage);
}

void BindingTest::SetUp()
{
    RegisterTemplates();
    boxes = std::make_unique<win::ScopedRecordingMessageBoxes>();
    previousSink = win::SetLogSink([this](const std::string& line) { log.push_back(line); });
    doc = std::make_unique<TestDoc>();
    AfxMakeDocumentCurrent(doc.get());
    host = new CWnd;
    // If this fails, googletest still calls TearDown, which frees host.
    ASSERT_TRUE(host->CreateEx(0, WC_GENERIC, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
}

void BindingTest::TearDown()
{
    if (host) {
        // A plain CWnd does not delete itself with its window, so the window is destroyed first
        // and the object deleted after it.
        host->DestroyWindow();
        delete host;
        host = nullptr;
    }
    // Messages still queued are handled while the document exists.
    win::PumpMessages();
    doc.reset();
    boxes.reset();
    // The sink set in SetUp captures this, so it must be replaced before the fixture is destroyed.
    win::SetLogSink(previousSink);
}

std::vector<std::string> BindingTest::Shown() const { return boxes->Texts(); }

} // namespace udtest
