// Edit masks and the masked edit.
#include "platform/mfc/mfc.h"
#include "platform/ui/ui_mask.h"
#include "platform/win/input.h"

#include <gtest/gtest.h>

namespace {

TEST(Masks, CharactersLetThrough)
{
    struct Case {
        const char* name;
        CUiEditMask* mask;
        const char* text;
        UINT ch;
        bool passes;
    };
    CUiMaskNum num;
    CUiMaskDecimal dec(1);
    CUiMaskDecimal unsignedDec(2, false);
    CUiMaskHex hex;
    CUiMaskHex hex2(2);
    const Case cases[] = {
        {"num digit", &num, "", '7', true},
        {"num letter", &num, "", 'a', false},
        {"num backspace", &num, "1", 8, true},
        {"num minus", &num, "", '-', false},
        {"dec point", &dec, "12", '.', true},
        {"dec second point", &dec, "1.2", '.', false},
        {"dec comma", &dec, "12", ',', false},
        {"dec one decimal only", &dec, "1.2", '3', false},
        {"dec minus first", &dec, "", '-', true},
        {"dec minus later", &dec, "1", '-', false},
        {"unsigned minus", &unsignedDec, "", '-', false},
        {"unsigned two decimals", &unsignedDec, "1.2", '5', true},
        {"hex lower", &hex, "", 'c', true},
        {"hex upper F", &hex, "", 'F', true},
        {"hex G", &hex, "", 'G', false},
        {"hex2 full", &hex2, "AB", '1', false},
        {"hex2 full backspace", &hex2, "AB", 8, true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.mask->AddChar(c.ch, c.text, nullptr) != 0, c.passes) << c.name;
}

TEST(Masks, CountingNeverGoesBelowZero)
{
    CUiMaskNum num;
    num.AddChar('1', "", nullptr);
    num.AddChar('2', "1", nullptr);
    num.AddChar('x', "12", nullptr);
    EXPECT_EQ(num.GetCharCount(), 2);
    for (int i = 0; i < 4; ++i) num.AddChar(8, "", nullptr);
    EXPECT_EQ(num.GetCharCount(), 0);
    EXPECT_EQ(CUiEditMask().GetFormatStr(), "%s");
    EXPECT_EQ(CUiMaskHex().GetFormatStr(), "%x");
    EXPECT_EQ(CUiMaskDecimal(3).GetFormatStr(), "%.3f");
}

// A mask that records what it was asked.
class Recorder : public CUiEditMask {
public:
    int AddChar(UINT ch, const CString& text, CWnd* wnd) override
    {
        texts.push_back(text.str());
        window = wnd;
        return ch == 'x' ? 0 : 1;
    }
    std::vector<std::string> texts;
    CWnd* window = nullptr;
};

TEST(MaskedEdit, TypedCharactersGoThroughTheMask)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, WC_GENERIC, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    HWND editWnd = ::CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 100, 20, host.m_hWnd,
                                    reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(11)), nullptr, nullptr);
    auto* edit = new CUiEdit;
    ASSERT_TRUE(edit->SubclassWindow(editWnd));
    EXPECT_EQ(CUiEdit::FromDlgItem(&host, 11), edit);

    win::input::Type(editWnd, "a1");
    EXPECT_EQ(win::GetText(editWnd), "a1"); // no mask: everything

    auto* mask = new Recorder;
    edit->SetMask(mask);
    win::input::Type(editWnd, "bxc");
    EXPECT_EQ(win::GetText(editWnd), "a1bc");
    EXPECT_EQ(mask->texts, (std::vector<std::string>{"a1", "a1b", "a1b"}));
    EXPECT_EQ(mask->window, edit);

    edit->SetMask(new CUiMaskNum); // the old mask is deleted (the sanitizer would tell)
    win::input::ReplaceText(editWnd, "4q2");
    EXPECT_EQ(win::GetText(editWnd), "42");
    edit->UnsubclassWindow();
    delete edit;
    host.DestroyWindow();
}

} // namespace
