// Test fixture: a small database of one portable radio with the model
// properties (4300) and the two button objects (4500, then 4400) built from a
// capability record of its own, with the document's button formulas
// installed on request; and helpers to choose a function on a press and read
// what a press shows.
#pragma once

#include "buttons/btn_lists.h"
#include "buttons/btn_pairing.h"
#include "buttons/buttons.h"
#include "common/doc_state.h"
#include "document/tavik_doc.h"
#include "identity/mdf_db.h"
#include "identity/model_caps.h"
#include "platform/win/msgbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace btntest {

inline std::vector<std::string> Texts(const Am_Value_List& list)
{
    std::vector<std::string> texts;
    for (const Am_Value& v : list.Items())
        texts.push_back(v.AsString());
    return texts;
}

inline bool Has(const Am_Value_List& list, const std::string& text) { return SetListIndexFromValue(list, text) > 0; }

// The portable radio the fixture starts from: no display, Plain ergotype,
// nothing optional; a test changes the record before Build.
inline ModelCaps PlainPortable()
{
    ModelCaps caps;
    caps.origCpVer = 1;
    caps.portable = 1;
    caps.maxCnvPers = 16;
    caps.maxLtrPers = 15;
    return caps;
}

class BtnDb {
public:
    explicit BtnDb(const ModelCaps& model = PlainPortable()) : caps(model), scope(caps)
    {
        RegisterMdfStrings();
        boxes = std::make_unique<win::ScopedRecordingMessageBoxes>();
    }
    ~BtnDb()
    {
        if (root.Valid())
            root.Destroy();
        SetDbRoot(Am_Object());
    }

    // Builds the database as the document does: model properties, then the
    // JX buttons, then the conventional buttons. mdf sets model properties
    // (list indexes) before the buttons are defined.
    void Build(const std::function<void(const Am_Object& mdf)>& mdf = nullptr)
    {
        RegisterCnvBtnSlotKeys(0, 0);
        RegisterLtrBtnSlotKeys(0, 0);
        root = qelValueHolder.Create("btn test");
        root.Add_Part(MDF_PART, DefineMdfDb());
        SetDbRoot(root);
        if (mdf)
            mdf(root.Get_Part(MDF_PART));
        Am_Object ltr = DefineLtrBtnDb();
        Am_Object cnv = DefineCnvBtnDb();
        root.Add_Part(4400, cnv);
        root.Add_Part(4500, ltr);
    }

    // The document's install of the press formulas (after open and new).
    void Install()
    {
        CTavikDoc installer;
        SetDbRoot(root);
        ScopedCurrentModelCaps again(caps);
        installer.SetupCnvBtnFormulas();
        installer.SetupLtrBtnFormulas();
    }

    Am_Object Field(Am_Slot_Key key) const { return root.Get_Part(key / 100 * 100).Get_Object(key); }
    std::string Text(Am_Slot_Key key) const { return Field(key).Get(SLOT_VALUE).AsString(); }
    int Index(Am_Slot_Key key) const { return Field(key).Get(SLOT_LIST_INDEX).AsInt(); }
    Am_Value_List Choices(Am_Slot_Key key) const { return Field(key).Get(SLOT_CHOICE_LIST).AsList(); }

    // Chooses a function on a press as the combo box does (its index in the
    // press's choices); false when the press does not offer it.
    bool Choose(Am_Slot_Key key, const std::string& text) const
    {
        const int position = SetListIndexFromValue(Choices(key), text);
        if (position < 1)
            return false;
        Field(key).Set(SLOT_LIST_INDEX, position);
        return true;
    }

    void SetMdfIndex(Am_Slot_Key key, int index) const
    {
        root.Get_Part(MDF_PART).Get_Object(key).Set(SLOT_LIST_INDEX, index);
    }

    // True when both index formulas of the button keep what the presses show.
    bool Settled(Am_Slot_Key shortKey) const
    {
        const Am_Object s = Field(shortKey);
        const Am_Object l = Field(static_cast<Am_Slot_Key>(shortKey + 1));
        auto& cc = Am_Constraint_Context::Untracked();
        return s.Get_Constraint(SLOT_LIST_INDEX)(cc, s).AsInt() == s.Get(SLOT_LIST_INDEX).AsInt() &&
               l.Get_Constraint(SLOT_LIST_INDEX)(cc, l).AsInt() == l.Get(SLOT_LIST_INDEX).AsInt();
    }

    ModelCaps caps;
    ScopedCurrentModelCaps scope;
    Am_Object root;
    std::unique_ptr<win::ScopedRecordingMessageBoxes> boxes;
};

} // namespace btntest
