// A mobile radio's button presses between their codes and their texts: the
// pack functions of the two button blocks, the list rebuild after a load,
// and the one report of presses whose stored function is not shown.
#include "buttons/btn_lists.h"
#include "buttons/buttons.h"
#include "buttons/mobbtn.h"

#include "common/db_utils.h"
#include "common/doc_state.h"
#include "identity/model_caps.h"
#include "platform/mfc/mfc_app.h"
#include "platform/udc/udc_xchg.h"
#include "platform/ui/ui_doc.h"
#include "platform/win/msgbox.h"

#include <vector>

const char kMobBtnEmerRecommendation[] =
    "Рекомендуется, чтобы конвенциональные кнопки и кнопки транкинга JX\nбыли запрограммированы на одну и ту же "
    "экстренную кнопку.\nТекущие настройки не соответствуют этой рекомендации";
const char kBtnLoadReportHead[] = "Некоторые функции кнопок, записанные в блоке параметров, недоступны на этой модели "
                               "радиостанции. Их коды сохранены как прочитаны и будут записаны без изменений, пока "
                               "кнопке не назначат другую функцию. В окне показаны:";

namespace {
int g_quiet = 0;
} // namespace

MobBtnQuietChecks::MobBtnQuietChecks(bool quiet) : m_on(quiet)
{
    if (m_on)
        ++g_quiet;
}
MobBtnQuietChecks::~MobBtnQuietChecks()
{
    if (m_on)
        --g_quiet;
}
bool MobBtnQuietChecks::IsQuiet() { return g_quiet != 0; }

namespace {

constexpr UINT IDS_CNVBTN = 9238;      // "Конвенциональные кнопки"
constexpr UINT IDS_LTRBTN = 9239;      // "Кнопки транкинга JX"
constexpr UINT IDS_EMER_ON = 32001;    // "Экстр. режим вкл."
const char kNotIntOrText[] = "Ошибка: Значение кнопки не является ни целым числом, ни строкой!";

Am_Value_List One(int code)
{
    Am_Value_List list;
    list.Add(Am_Value(code));
    return list;
}

// The code of a press: an integer value (a press never turned into a list,
// such as a JX press of a radio without JX) is its own code; a text goes
// through the function table.
Am_Value_List PackPress(const cgDbXchgTransform* xform, const Am_Object& object, std::string& text)
{
    const Am_Object field = object.Get_Object(xform->GetDbKey());
    const Am_Value value = field.Get(SLOT_VALUE);
    if (value.type() == Am_INT || value.type() == Am_LONG) {
        const long long code = value.AsLong();
        text.clear();
        return One(code < 0 || code > 255 ? 0 : static_cast<int>(code));
    }
    text = value.AsString();
    const int code = theBtnFcnTable.GetFcnCodeFromName(text);
    if (MobBtnQuietChecks::IsQuiet() || CheckBtnFcnProgrammed(text, static_cast<int>(xform->GetParam())))
        return One(code);
    return Am_Value_List();
}

Am_Value_List PackLSP(int n, const cgDbXchgTransform* xform, const Am_Object& object)
{
    std::string text;
    Am_Value_List result = PackPress(xform, object, text);
    const std::string emergency = LoadResString(IDS_EMER_ON).str();
    const ModelCaps& caps = CurrentModelCaps();
    if (!MobBtnQuietChecks::IsQuiet() && text == emergency && caps.ltrCapable && (caps.zuvCnvCapable || caps.zuvLtrCapable)) {
        const auto key = [n](Am_Slot_Key first) { return static_cast<Am_Slot_Key>(first + 2 * (n - 1)); };
        const std::string ltr = DbPart(MOBBTN_LTR_OBJ).Get_Object(key(7440)).Get(SLOT_VALUE).AsString();
        const std::string cnv = DbPart(MOBBTN_CNV_OBJ).Get_Object(key(7401)).Get(SLOT_VALUE).AsString();
        if (ltr != cnv && (ltr == emergency || cnv == emergency))
            win::MessageBox(kMobBtnEmerRecommendation, {}, MB_OK);
    }
    return result;
}

struct Rebuild {
    Am_Slot_Key slot;
    int press;
    int kind;
};

void RebuildAll(int mode, const Am_Object& parent, std::initializer_list<Rebuild> rows)
{
    for (const Rebuild& r : rows)
        RebuildBtnFcnList(mode, r.press, parent, r.kind, r.slot);
}

// The codes the fields of an object hold before their lists are built.
struct Loaded {
    Am_Slot_Key part;
    Am_Slot_Key slot;
    int code;
};

void CollectCodes(Am_Slot_Key part, int mode, std::vector<Loaded>& loaded)
{
    const Am_Object object = DbPart(part);
    for (const CBtnSlot& slot : theBtnSlotTable.GetSlots()) {
        if (slot.mode != mode)
            continue;
        const Am_Value value = object.Get_Object(slot.slot).Get(SLOT_VALUE);
        if (value.type() == Am_INT || value.type() == Am_LONG)
            loaded.push_back({part, slot.slot, static_cast<int>(value.AsLong())});
    }
}


} // namespace

// The document whose database is in use gets its modified mark.
void MarkServedDocumentModified()
{
    const Am_Object root = DbRoot();
    auto mark = [&root](CDocument* doc) {
        auto* ui = dynamic_cast<CUiDoc*>(doc);
        if (!ui || !root.Valid() || ui->GetDatabaseRoot() != root)
            return false;
        ui->SetModifiedFlag(TRUE);
        return true;
    };
    if (mark(CDocument::GetCurrentContext()))
        return;
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    for (POSITION t = app->GetFirstDocTemplatePosition(); t;) {
        CDocTemplate* docTemplate = app->GetNextDocTemplate(t);
        for (POSITION d = docTemplate ? docTemplate->GetFirstDocPosition() : nullptr; d;)
            if (mark(docTemplate->GetNextDoc(d)))
                return;
    }
}

TAVIK_PACK_FN(PackFctButton)
{
    std::string text;
    return PackPress(xform, first, text);
}
TAVIK_PACK_FN(PackLSP1FctButton) { return PackLSP(1, xform, first); }
TAVIK_PACK_FN(PackLSP2FctButton) { return PackLSP(2, xform, first); }
TAVIK_PACK_FN(PackLSP3FctButton) { return PackLSP(3, xform, first); }
TAVIK_PACK_FN(PackLSP4FctButton) { return PackLSP(4, xform, first); }

namespace {
// A press's code follows its field whether or not the press applies, so a
// code the model does not offer stays as read until the user assigns one.
const udcValuePacks kPressPacks{PackFctButton, PackLSP1FctButton, PackLSP2FctButton, PackLSP3FctButton,
                                PackLSP4FctButton};
} // namespace

void RebuildBtnFcnList(int mode, int press, const Am_Object& parent, int kind, Am_Slot_Key slot)
{
    if (!parent.Valid())
        return;
    const Am_Value_List choices = theBtnFcnTable.GetApplicableFcnList(1, mode, press, kind, slot);
    const CDbListInfo field = CDbListInfo::Make(choices, 1);
    const Am_Value value = parent.Get_Object(slot).Get(SLOT_VALUE);
    switch (value.type()) {
    case Am_INT:
    case Am_LONG:
        SelectBtnFcnByCode(field, static_cast<int>(value.AsLong()));
        break;
    case Am_STRING:
        SetListIndexByText(field, value.AsString());
        break;
    default:
        win::MessageBox(kNotIntOrText, {}, MB_OK);
        return;
    }
    parent.Add_Part(slot, field);
}

void RebuildMobileCnvBtnFcnLists()
{
    constexpr int S = kMobBtnPressShort, L = kMobBtnPressLong;
    constexpr int P = kMobBtnKindP, K = kMobBtnKindMK, M = kMobBtnKindMic;
    RebuildAll(kMobBtnModeCnv, DbPart(MOBBTN_CNV_OBJ),
               {{7401, S, P}, {7403, S, P}, {7405, S, P}, {7407, S, P}, {7402, L, P}, {7404, L, P}, {7406, L, P},
                {7408, L, P}, {7409, S, K}, {7411, S, K}, {7413, S, K}, {7415, S, K}, {7414, L, K}, {7416, L, K},
                {7425, S, M}, {7427, S, M}, {7429, S, M}, {7426, L, M}, {7428, L, M}, {7430, L, M}, {7431, S, P},
                {7433, S, P}, {7435, S, P}, {7432, L, P}, {7434, L, P}, {7436, L, P}});
    RebuildMobileLtrBtnFcnLists();
}

void RebuildMobileLtrBtnFcnLists()
{
    if (!CurrentModelCaps().ltrCapable)
        return;
    constexpr int S = kMobBtnPressShort, L = kMobBtnPressLong;
    constexpr int P = kMobBtnKindP, M = kMobBtnKindMic;
    RebuildAll(kMobBtnModeLtr, DbPart(MOBBTN_LTR_OBJ),
               {{7440, S, P}, {7442, S, P}, {7444, S, P}, {7446, S, P}, {7441, L, P}, {7443, L, P}, {7445, L, P},
                {7447, L, P}, {7464, S, M}, {7466, S, M}, {7468, S, M}, {7465, L, M}, {7467, L, M}, {7469, L, M},
                {7470, S, P}, {7472, S, P}, {7474, S, P}, {7471, L, P}, {7473, L, P}, {7475, L, P}});
}

void SetupMobileBtnAfterOpen()
{
    RegisterMobBtnStrings();
    // What the load left, to tell the technician which presses cannot show
    // it: a code without a function, a function the press does not offer on
    // this radio, or "Выбор канала 4" without "Выбор канала 3".
    std::vector<Loaded> loaded;
    CollectCodes(MOBBTN_CNV_OBJ, kMobBtnModeCnv, loaded);
    if (CurrentModelCaps().ltrCapable)
        CollectCodes(MOBBTN_LTR_OBJ, kMobBtnModeLtr, loaded);

    RebuildMobileCnvBtnFcnLists();
    theBtnSlotTable.AttachBtnConstraints();

    std::vector<std::string> changed;
    for (const Loaded& l : loaded) {
        const std::string shown = DbPart(l.part).Get_Object(l.slot).Get(SLOT_VALUE).AsString();
        if (shown == theBtnFcnTable.GetFcnNameFromCode(l.code))
            continue;
        const std::string group = LoadResString(l.part == MOBBTN_CNV_OBJ ? IDS_CNVBTN : IDS_LTRBTN).str();
        for (bool ltr : {false, true})
            for (MobBtnGroup g : {MobBtnGroup::P, MobBtnGroup::MK, MobBtnGroup::Mic, MobBtnGroup::F})
                for (const MobBtnField& f : GetMobBtnFields(ltr, g))
                    if (f.slot == l.slot)
                        changed.push_back(group + " - " + f.name + ": \"" + shown + "\"");
        dbNoteToldAtLoad(DbPart(l.part).Get_Object(l.slot));
    }
    if (changed.empty())
        return;
    std::string text = kBtnLoadReportHead;
    for (const std::string& line : changed)
        text += "\n" + line;
    win::MessageBox(text, {}, MB_OK | MB_ICONWARNING);
    MarkServedDocumentModified();
}
