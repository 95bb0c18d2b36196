// Printing with Qt Print Support: the printer the user chose in the print
// set-up (kept for the program's run), the print dialog on it, and a device
// context that draws on a printer or into a PDF file.
#pragma once

#include "platform/win/services.h"

#include <filesystem>
#include <memory>
#include <optional>

class QPrinter;

namespace qtd {

class Display;

class PrintServiceQt : public win::PrintService {
public:
    explicit PrintServiceQt(Display& display);
    ~PrintServiceQt() override;
    PrintServiceQt(const PrintServiceQt&) = delete;
    PrintServiceQt& operator=(const PrintServiceQt&) = delete;

    std::unique_ptr<win::PrintDevice> PrintDialog(const win::PrintDialogRequest& request) override;
    bool PrintSetup(HWND owner) override;

    // Scripted runs: the print dialog answers at once with a PDF file
    // (nothing: it cancels). Only with the display's automatic answers.
    void SetPdfAnswer(std::optional<std::filesystem::path> pdf) { pdfAnswer_ = std::move(pdf); }
    // The printer kept for the run (its settings from the set-up).
    QPrinter& Printer();

private:
    Display& display_;
    std::unique_ptr<QPrinter> printer_;
    std::optional<std::filesystem::path> pdfAnswer_;
};

// A device that prints into a PDF file at `pdf` (A4, the printer's high
// resolution), as the print dialog's "print to file" does.
std::unique_ptr<win::PrintDevice> OpenPdfPrinter(const std::filesystem::path& pdf);

} // namespace qtd
