// Test fixture: a small database of the conventional personalities with
// the parts their formulas read (model properties, radio information, and
// stand-ins of the radio configuration's auto-power and option-board fields
// and of the conventional buttons), a capability record and document state
// of its own.
#pragma once

#include "common/doc_state.h"
#include "common/formula_install.h"
#include "conventional/cnvper_db.h"
#include "conventional/cnvper_formulas.h"
#include "conventional/conventional.h"
#include "identity/mdf_db.h"
#include "identity/model_caps.h"
#include "identity/radinfo_db.h"
#include "platform/ui/ui_mainfrm.h"
#include "platform/win/msgbox.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace cnvper_test {

// The index counts from 1 as in the list fields of the database, so MakeList({"12.5", "20", "25"},
// 3) selects "25"; an index of 0 stands for no selection.
inline Am_Object MakeList(std::initializer_list<const char*> texts, int index)
{
    Am_Value_List items;
    for (const char* t : texts)
        items.Add(Am_Value(Am_String(t)), Am_TAIL, true);
    return CDbListInfo::Make(items, index);
}

// Copies the texts out, so a result taken before a change can still be compared after the formulas
// have recomputed the slot. Get_Nth counts from 0, unlike SLOT_LIST_INDEX.
inline std::vector<std::string> Choices(const Am_Object& field)
{
    std::vector<std::string> out;
    const Am_Value_List list = field.Get(SLOT_CHOICE_LIST).AsList();
    for (std::size_t i = 0; i < list.Length(); ++i)
        out.push_back(list.Get_Nth(i).AsString());
    return out;
}

class CnvPerDbFixture : public ::testing::Test {
protected:
    // Builds the database for the capability record as the test set it.
    void Build()
    {
        RegisterMdfStrings();
        RegisterRadInfoStrings();
        root = qelValueHolder.Create("root");
        ctx.MakeCurrent();
        // Only a pointer to the member is handed over, so TearDown has to withdraw it before the
        // fixture goes away.
        SetCurrentModelCaps(&caps);
        SetCurrentDocState(&state);
        SetDbRoot(root);
        root.Add_Part(MDF_PART, DefineMdfDb());
        root.Add_Part(RADINFO_PART, DefineRadInfoDb());
        Am_Object radCfg = qelValueHolder.Create("radcfg");
        radCfg.Add_Part(4105, qelBoolObj.Create().Set(SLOT_VALUE, Am_Value(false)));
        radCfg.Add_Part(4137, qelIntObj.Create().Set(SLOT_VALUE, Am_Value(0)));
        // Entry 1, "Нет", is selected, so a test that needs an option board has to pick another
        // entry itself.
        radCfg.Add_Part(4138, MakeList({"Нет", "Простой интерфейс", "Продвинутый интерфейс", "Голосовая память",
                                        "Продвин. и голосовая память", "Простой декодер"},
                                       1));
        root.Add_Part(4100, radCfg);
        Am_Object buttons = qelValueHolder.Create("cnvbtn");
        // Both ends are included, which gives fourteen string fields. No button has a function
        // until a test writes its text, as the power test does with 4405.
        for (Am_Slot_Key key = 4402; key <= 4415; ++key)
            buttons.Add_Part(key, qelStringObj.Create().Set(SLOT_VALUE, Am_Value(Am_String("Не назначено"))));
        root.Add_Part(4400, buttons);
        // The personalities come last, after the parts their formulas read.
        root.Add_Part(CNVPER_RECSET, DefineCnvPerDb());
        set = CDbRecSet(root.Get_Part(CNVPER_RECSET));
    }
    void TearDown() override
    {
        // Options saved through SaveOptionValue do not belong to the fixture; without the reset,
        // "TX_BO_RX" would still be on in the next test.
        CUiMFrmWnd::ResetOptions();
        SetCurrentDocState(nullptr);
        SetCurrentModelCaps(nullptr);
        dbSetCurrentPathMap(nullptr);
        Am_Set_Current_Slot_Key_Names(nullptr);
        // A test may have destroyed the root itself, as the channel-spacing loop does, and then
        // there is nothing left to destroy here.
        if (root.Valid())
            root.Destroy();
    }
    // Installs a formula on the prototype and every record.
    void Install(Am_Slot_Key field, Am_Slot_Key slot, const Am_Formula& formula) const
    {
        // Passing the prototype matters for records made later: the alias test inserts one after
        // the set-up and expects it to generate its own alias.
        SetFormulaOnRecSetField(set, set.GetPrototype(), field, slot, formula);
    }

    Am_Object Rec(int n = 1) const { return set.GetRecord(n); }
    Am_Object F(Am_Slot_Key key, int n = 1) const { return set.GetRecord(n).Get_Object(key); }
    int Index(Am_Slot_Key key, int n = 1) const { return F(key, n).Get(SLOT_LIST_INDEX).AsInt(); }
    bool Applicable(Am_Slot_Key key, int n = 1) const { return F(key, n).Get(SLOT_APPLICABLE).AsBool(); }
    // For fields whose value is a string, which includes the selected text of a list field.
    std::string Text(Am_Slot_Key key, int n = 1) const { return F(key, n).Get(SLOT_VALUE).AsString(); }
    // Writes the index alone; the selected text that Text reads is left to the constraint system.
    void SetIndex(Am_Slot_Key key, int index, int n = 1) const { F(key, n).Set(SLOT_LIST_INDEX, Am_Value(index)); }
    void SetValue(Am_Slot_Key key, const Am_Value& v, int n = 1) const { F(key, n).Set(SLOT_VALUE, v); }
    Am_Object Mdf(Am_Slot_Key key) const { return root.Get_Part(MDF_PART).Get_Object(key); }
    Am_Object RadInfo(Am_Slot_Key key) const { return root.Get_Part(RADINFO_PART).Get_Object(key); }

    CDbDocumentContext ctx;
    ModelCaps caps;
    TavikDocState state;
    Am_Object root;
    CDbRecSet set;
    // Message boxes raised during a test are collected in shown. A test that counts them clears it
    // first, so that earlier messages are not counted.
    win::ScopedRecordingMessageBoxes boxes;
};

} // namespace cnvper_test
