// The about box (command 32788): a modal sheet of two pages, the product
// with the installation's user and company, and the product version.
#pragma once

#include "platform/mfc/mfc_dialog.h"

extern const char* const kAboutCaption;       // "О программе Gim для Telvyn"
extern const char* const kProductVersionText; // "R06.11.07"

class CAboutBasicPage : public CPropertyPage {
    DECLARE_DYNAMIC(CAboutBasicPage)
public:
    CAboutBasicPage();
    BOOL OnInitDialog() override;
};

class CAboutInfoPage : public CPropertyPage {
    DECLARE_DYNAMIC(CAboutInfoPage)
public:
    CAboutInfoPage();
    BOOL OnInitDialog() override;
};

// Only OK closes it: Cancel and Help are disabled.
class CAboutPSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CAboutPSheet)
public:
    explicit CAboutPSheet(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
};

// Builds the sheet with its two pages, shows it and discards them.
void ShowAboutBox(CWnd* parent);
