// The platform services as the user meets them on the screen: message boxes,
// file dialogs with Windows-form filters, help requests and the help window,
// pop-up menus, the progress dialog and printing.
#pragma once

#include "platform/qt/qt_display.h"
#include "platform/win/msgbox.h"
#include "platform/win/services.h"
#include "platform/win/winuser.h"

#include <QString>
#include <QStringList>

#include <memory>

class QFileDialog;

namespace qtd {

class HelpWindow;
class PrintServiceQt;
class ProgressWindow;

// A Windows filter ("Text (*.a)|*.a|All|*.*||") as Qt name filters
// ("Text (*.a *.A)"); each pattern also in upper case, since names on this
// system are case-sensitive and the filter's patterns are not.
QStringList QtNameFilters(const std::string& windowsFilter);

// Makes Qt's file dialog speak Russian throughout, whatever the machine's
// locale: its columns show a folder as "Папка", a file by its extension,
// sizes and dates in Russian forms, the dates whole.
void RussianFileColumns(QFileDialog& dialog);

class Services : public win::MessageBoxService, public win::FileDialogService {
public:
    explicit Services(Display& display);
    ~Services() override;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    int Show(const win::MessageBoxRequest& request) override;
    std::optional<win::FileDialogResult> Show(const win::FileDialogRequest& request) override;
    void ShowHelp(const win::HelpRequest& request);
    UINT TrackPopup(HMENU menu, HWND owner, POINT at);

    ProgressWindow& Progress() { return *progress_; }
    PrintServiceQt& Printing() { return *printing_; }
    HelpWindow& Help() { return *help_; }

private:
    Display& display_;
    std::unique_ptr<ProgressWindow> progress_;
    std::unique_ptr<PrintServiceQt> printing_;
    std::unique_ptr<HelpWindow> help_;
    win::HelpListener previousHelp_;
    win::PopupMenuHandler previousPopup_;
};

} // namespace qtd
