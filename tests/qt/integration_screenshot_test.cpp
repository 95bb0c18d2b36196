// Every feature window of the richest model (mobile, Main control head, full
// display, conventional and JX, every signalling system and call mode), opened
// once from the Function menu of the running program on the screen:
// integration_<window id>.png in the build folder's "screenshots" (or
// TAVIK_SCREENSHOT_DIR). The commands the model does not offer stay closed.
#include "app_window_fixture.h"

#include "document/cmd_enable.h"
#include "document/doc_versions.h"
#include "document/tavik_doc.h"
#include "identity/mdf_db.h"
#include "identity/model_caps.h"
#include "identity/radinfo_db.h"
#include "platform/win/codepage.h"

#include <QDir>
#include <QTemporaryDir>

namespace qtd::test {
namespace {

// The Function menu's windows: those the document enables by the model, then
// those every model has.
const UINT kWindows[] = {
    ID_FEAT_RADINFO,     ID_FEAT_RADCFG,      ID_FEAT_CNV_PERS,    ID_FEAT_CNV_BUTTONS, ID_FEAT_LTR_BUTTONS,
    ID_FEAT_MENU_ITEMS,  ID_FEAT_ONE_TOUCH,   ID_FEAT_SIG_CFG,     ID_FEAT_ZUV_SYS,     ID_FEAT_PILVAN_SYS,
    ID_FEAT_DTMF_SYS,    ID_FEAT_CALL_LIST,   ID_FEAT_ZUV_CALL,    ID_FEAT_PILVAN_CALL, ID_FEAT_DTMF_CALL,
    ID_FEAT_PHONE_SYS,   ID_FEAT_PHONE_LIST,  ID_FEAT_ZUV_MESSAGE, ID_FEAT_ZUV_STATUS,  ID_FEAT_LTR_SITE,
    ID_FEAT_UNIV_ID,     ID_FEAT_LTR_PERS,    ID_FEAT_SCAN,        ID_FEAT_PER_ASGNMT,
};

// The program started without a codeplug: the test opens its own file.
class IntegrationScreenshotTest : public AppWindowTest {
protected:
    void SetUp() override { StartApp(); }
};

// A new codeplug of the richest model, laid out for its capabilities and
// saved, so that the program opens it as it would a technician's file.
void MakeRichestCodeplug(const std::string& path)
{
    CTavikDoc made;
    made.m_bAutoDelete = FALSE;
    ModelCaps& caps = made.GetModelCaps();
    caps.origCpVer = 6;
    caps.portable = 0;
    caps.ergoType = 3;
    caps.displayType = 2;
    caps.ltrCapable = 1;
    caps.zuvLtrCapable = caps.zuvCnvCapable = caps.pilvanCapable = caps.dtmfCapable = 1;
    caps.zuvMsgStatusCapable = caps.oneTouchCapable = caps.editModeCapable = 1;
    caps.callAlertMode = caps.rindoMode = caps.radioCheckMode = caps.remoteMonitorMode = caps.emerMode = 3;
    caps.maxLtrPers = 31;
    caps.maxCnvPers = 255;
    made.SetCurUUID(GetRadioModels()[3].guid);
    ASSERT_TRUE(made.OnNewDocument());
    made.SetSaveAsVersionIndex(6);
    made.MakeContextCurrent();
    const Am_Object mdf = made.GetDatabase().Get_Part(MDF_PART);
    mdf.Get_Object(MDF_RADIO_FORM).Set(SLOT_LIST_INDEX, 1);
    mdf.Get_Object(MDF_ERGOTYPE).Set(SLOT_LIST_INDEX, 4);
    mdf.Get_Object(MDF_DISPLAY).Set(SLOT_LIST_INDEX, 3);
    for (Am_Slot_Key key :
         {MDF_CALL_ALERT, MDF_RINDO, MDF_RADIO_CHECK, MDF_REMOTE_MONITOR, MDF_PTT_ID, MDF_EMERGENCY, MDF_RPTR_ACCESS})
        mdf.Get_Object(key).Set(SLOT_LIST_INDEX, 4);
    for (Am_Slot_Key key : {MDF_CNV_CAPABLE, MDF_LTR_CAPABLE, MDF_ZUV_LTR, MDF_ZUV_CNV, MDF_PILVAN, MDF_DTMF,
                            MDF_ZUV_MSG_STATUS, MDF_ONE_TOUCH, MDF_EDIT_MODE})
        mdf.Get_Object(key).Set(SLOT_VALUE, true);
    mdf.Get_Object(MDF_MAX_ZONES).Set(SLOT_VALUE, 99);
    mdf.Get_Object(MDF_MAX_LTR_PERS).Set(SLOT_VALUE, 31);
    mdf.Get_Object(MDF_MAX_CNV_PERS).Set(SLOT_VALUE, 255);
    made.GetDatabase().Get_Part(RADINFO_PART).Get_Object(RADINFO_ORIG_MAIN_VER).Set(SLOT_VALUE, Am_Value("06"));
    ASSERT_TRUE(made.OnSaveDocument(path.c_str()));
}

TEST_F(IntegrationScreenshotTest, EveryFeatureWindowOfTheRichestModel)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = win::Utf8ToCp1251(folder.filePath(QStringLiteral("richest.cpg")).toStdString());
    MakeRichestCodeplug(path);
    ASSERT_NE(app_->OpenDocumentFile(path.c_str()), nullptr);
    win::PumpMessages();
    display_->Flush();
    CTavikDoc* doc = nullptr;
    for (CMDIChildWnd* child : frame_->GetMDIChildren())
        if (auto* d = DYNAMIC_DOWNCAST(CTavikDoc, child->GetActiveDocument())) doc = d;
    ASSERT_NE(doc, nullptr);

    const QString shots = ScreenshotFolder();
    QDir().mkpath(shots);
    int opened = 0;
    for (UINT id : kWindows) {
        SCOPED_TRACE(id);
        doc->MakeContextCurrent();
        bool handled = false;
        const bool offered = IsFeatureCommandUpdateEnabled(doc->GetDocFlags(), doc->GetModelCaps(), id, handled);
        ::SendMessage(frame_->m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        win::PumpMessages();
        display_->Flush();
        CUiMChWnd* child = Child(id);
        if (handled && !offered) {
            EXPECT_EQ(child, nullptr) << "a window the model does not offer";
            continue;
        }
        ASSERT_NE(child, nullptr);
        ::ShowWindow(child->m_hWnd, SW_MAXIMIZE);
        win::PumpMessages();
        display_->Flush();
        const QImage image = display_->Grab(child->m_hWnd);
        ASSERT_FALSE(image.isNull());
        EXPECT_GT(ColourCount(image), 4);
        EXPECT_TRUE(image.save(shots + QStringLiteral("/integration_%1.png").arg(id)));
        ++opened;
        ::SendMessage(child->m_hWnd, WM_CLOSE, 0, 0);
        win::PumpMessages();
    }
    // The richest model offers every window of the menu.
    EXPECT_EQ(opened, static_cast<int>(std::size(kWindows)));
}

} // namespace
} // namespace qtd::test
