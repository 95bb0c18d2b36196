// The framework document: which fields count as invalid, and the custom save
// roads through the file dialog.
#include "platform/db/db.h"
#include "platform/mfc/mfc.h"
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace { namespace TAVIK_TEST_FILE {

// Stands in for a real document: a save writes nothing, but logs the path and returns
// saveSucceeds, so a test can choose the outcome.
class DbDoc : public CUiDoc {
public:
    Am_Object root;
    Am_Object GetDatabaseRoot() const override { return root; }
    BOOL OnSaveDocument(const char* path) override
    {
        saved.push_back(path);
        return saveSucceeds;
    }
    std::vector<std::string> saved;
    BOOL saveSucceeds = TRUE;
};

// Used as a formula on SLOT_VALID, to show that a computed false counts like a stored one.
Am_Value Invalid(Am_Constraint_Context&, Am_Object&) { return false; }

TEST(InvalidFields, RecordsCountPrototypesAndFieldsThatDoNotApplyDoNot)
{
    DbDoc doc;
    doc.root = qelValueHolder.Create("root");
    Am_Object obj = qelValueHolder.Create("obj");
    Am_Object a = qelIntObj.Create("a");
    obj.Add_Part(1, a);
    doc.root.Add_Part(10, obj);
    Am_Object proto = qelValueHolder.Create("proto");
    proto.Add_Part(2, qelIntObj.Create("b"));
    // The set starts with its minimum of two records, which the loop below relies on.
    CDbRecSet set = CDbRecSet::Make(2, 4, proto, "set");
    doc.root.Add_Part(20, set);
    EXPECT_FALSE(doc.HasInvalidField());

    // Invalid in the prototype only (records set their own validity).
    proto.Get_Part(2).Set(SLOT_VALID, false);
    // Records inherit slots from the prototype, so each needs its own true to hide the false set
    // there.
    for (int r = 1; r <= 2; ++r) set.GetRecord(r).Get_Part(2).Set(SLOT_VALID, true);
    EXPECT_FALSE(doc.HasInvalidField());

    // A record's field.
    set.GetRecord(2).Get_Part(2).Set(SLOT_VALID, Am_Formula(Invalid, "invalid"));
    EXPECT_TRUE(doc.HasInvalidField());
    ASSERT_EQ(doc.GetInvalidFields().size(), 1u);
    EXPECT_EQ(doc.GetInvalidFields()[0], set.GetRecord(2).Get_Part(2));
    // ...that does not apply does not count.
    set.GetRecord(2).Get_Part(2).Set(SLOT_APPLICABLE, false);
    EXPECT_FALSE(doc.HasInvalidField());

    // A field of an object, and one marked by hand.
    a.Set(SLOT_VALID, false);
    EXPECT_TRUE(doc.HasInvalidField());
    // Cleared first, so that the next result can come from the hand-made mark alone. The marked
    // field is not part of the root, so a walk through the database would not find it.
    a.Set(SLOT_VALID, true);
    Am_Object marked = qelIntObj.Create("marked");
    doc.SetFieldInvalid(marked, true);
    EXPECT_TRUE(doc.HasInvalidField());
    doc.SetFieldInvalid(marked, false);
    EXPECT_FALSE(doc.HasInvalidField());
}

TEST(CustomSave, SaveAsShowsTheDialogAndTakesThePath)
{
    win::ScopedScriptedFileDialogs dialogs;
    DbDoc doc;
    doc.SetModifiedFlag(TRUE);
    strUiFileDlgInfo info("Заказчик", "123", "M1", 0, 1, 1);
    CUiFileDlg dialog(info, "Версия 1 (*.cpg)|*.cpg||", "cpg", "Codeplug");
    // Answers are lined up before the call that uses them. A cancelled dialog must end the save
    // before OnSaveDocument is reached.
    dialogs.Cancel();
    EXPECT_FALSE(doc.DoCustomFileSaveAs(&dialog));
    EXPECT_TRUE(doc.saved.empty());

    dialogs.Answer("/tmp/tavik-ui-test/plan.cpg");
    EXPECT_TRUE(doc.DoCustomFileSaveAs(&dialog));
    ASSERT_EQ(doc.saved.size(), 1u);
    EXPECT_EQ(doc.saved[0], "/tmp/tavik-ui-test/plan.cpg");
    EXPECT_EQ(doc.GetPathName(), "/tmp/tavik-ui-test/plan.cpg");
    // A successful Save As takes over the chosen path and clears the modified flag.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(dialog.GetFileDlgInfo().m_strSerialNumber, "123");
}

TEST(CustomSave, SaveToAnExistingFileAsksNothingAndAFailureKeepsTheDocumentModified)
{
    win::ScopedScriptedFileDialogs dialogs;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "tavik-ui-doc-test";
    std::filesystem::create_directories(dir);
    std::filesystem::path file = dir / "old.cpg";
    { std::ofstream(file) << "x"; }
    DbDoc doc;
    // The document needs both a path and a file existing there for Save to go ahead without a
    // dialog. As in MFC, FALSE keeps the path off the recent files list.
    doc.SetPathName(file.string().c_str(), FALSE);
    doc.SetModifiedFlag(TRUE);
    CUiFileDlg dialog(strUiFileDlgInfo(), "(*.cpg)|*.cpg||", "cpg", "Codeplug");
    EXPECT_TRUE(doc.DoCustomFileSave(&dialog));
    EXPECT_TRUE(dialogs.requests.empty());
    EXPECT_FALSE(doc.IsModified());

    // The first save cleared the flag, so it is set again; otherwise the check after the failed
    // save would prove nothing.
    doc.SetModifiedFlag(TRUE);
    doc.saveSucceeds = FALSE;
    EXPECT_FALSE(doc.DoCustomFileSave(&dialog));
    EXPECT_TRUE(doc.IsModified());

    // Without a file there, Save asks like Save As.
    std::filesystem::remove_all(dir);
    doc.saveSucceeds = TRUE;
    dialogs.Cancel();
    EXPECT_FALSE(doc.DoCustomFileSave(&dialog));
    // The recorder has run since the start of the test, so a count of 1 also confirms that the two
    // earlier saves asked nothing.
    EXPECT_EQ(dialogs.requests.size(), 1u);
}

}} // namespace
