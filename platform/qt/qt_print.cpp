#include "platform/qt/qt_print.h"

#include "platform/qt/qt_display.h"
#include "platform/qt/qt_text.h"
#include "platform/win/codepage.h"

#include <QAbstractPrintDialog>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <cstdio>

namespace qtd {
namespace {

const char* const kSetupTitle = "Настройка печати";
const char* const kPrintTitle = "Печать";
const char* const kPdfName = "PDF";

void PrintUtf8(const std::string& cp1251Line)
{
    const QByteArray utf8 = FromCp(cp1251Line).toUtf8();
    std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), stderr);
    std::fputc('\n', stderr);
}

QWidget* Parent()
{
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    return nullptr;
}

QString Text(const std::string& cp1251)
{
    QString text = FromCp(cp1251);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

int QtFlags(UINT format)
{
    int flags = Qt::AlignLeft | Qt::AlignTop;
    if (format & win::DT_WORDBREAK) flags |= Qt::TextWordWrap;
    if (format & win::DT_EXPANDTABS) flags |= Qt::TextExpandTabs;
    if (format & win::DT_NOCLIP) flags |= Qt::TextDontClip;
    return flags;
}

// A device context on a QPrinter: the job is a QPainter on it, a page
// after the first one a new page of the printer.
class PrinterDevice final : public win::PrintDevice {
public:
    // Prints on `printer`, owned when `owned` is given.
    PrinterDevice(QPrinter& printer, std::unique_ptr<QPrinter> owned)
        : owned_(std::move(owned)), printer_(printer), font_(QStringLiteral("DejaVu Sans Mono"))
    {
        font_.setStyleHint(QFont::Monospace);
        font_.setPixelSize(std::max(1, printer_.resolution() / 6));
    }
    ~PrinterDevice() override
    {
        if (painter_.isActive()) AbortDoc();
    }

    std::string DeviceName() const override
    {
        if (printer_.outputFormat() == QPrinter::PdfFormat)
            return std::string(kPdfName) + " " + win::PathToText(QFile::encodeName(printer_.outputFileName()).toStdString());
        return ToCp(printer_.printerName());
    }

    int GetDeviceCaps(int index) const override
    {
        switch (index) {
        case win::HORZRES: return printer_.width();
        case win::VERTRES: return printer_.height();
        case win::LOGPIXELSX: return printer_.logicalDpiX();
        case win::LOGPIXELSY: return printer_.logicalDpiY();
        default: return 0;
        }
    }

    void SelectFont(const win::PrintFont& font) override
    {
        font_ = QFont(FromCp(font.face));
        if (font.fixedPitch) font_.setStyleHint(QFont::Monospace);
        font_.setFixedPitch(font.fixedPitch);
        font_.setPixelSize(std::max(1, std::abs(font.height)));
        font_.setBold(font.bold);
        if (painter_.isActive()) painter_.setFont(font_);
    }

    int DrawText(const std::string& text, RECT& rect, UINT format) override
    {
        const QRect area(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        const QString shown = Text(text);
        // Measured with the printer's own metrics, drawn or not.
        const QFontMetrics metrics(font_, &printer_);
        const QRect needed = metrics.boundingRect(QRect(area.left(), area.top(), area.width(), 1 << 24),
                                                  QtFlags(format), shown);
        const int height = shown.isEmpty() ? 0 : needed.height();
        if (format & win::DT_CALCRECT) {
            rect.bottom = rect.top + height;
            return height;
        }
        if (!painter_.isActive()) return 0;
        painter_.drawText(area, QtFlags(format), shown);
        return height;
    }

    bool TextOut(int x, int y, const std::string& text) override
    {
        if (!painter_.isActive()) return false;
        const QFontMetrics metrics(font_, &printer_);
        painter_.drawText(QPoint(x, y + metrics.ascent()), FromCp(text));
        return true;
    }

    bool Line(int x1, int y1, int x2, int y2) override
    {
        if (!painter_.isActive()) return false;
        painter_.drawLine(x1, y1, x2, y2);
        return true;
    }

    int StartDoc(const std::string& documentName) override
    {
        printer_.setDocName(FromCp(documentName));
        if (!painter_.begin(&printer_)) {
            error_ = "Не удалось начать печать на \"" + DeviceName() + "\".";
            return -1;
        }
        painter_.setFont(font_);
        pages_ = 0;
        return 1;
    }

    int EndDoc() override
    {
        if (!painter_.isActive()) return -1;
        if (!painter_.end()) {
            error_ = "Не удалось завершить печать на \"" + DeviceName() + "\".";
            return -1;
        }
        return 1;
    }

    int AbortDoc() override
    {
        if (painter_.isActive()) {
            printer_.abort();
            painter_.end();
        }
        // A file that was begun is not left half-written.
        if (printer_.outputFormat() == QPrinter::PdfFormat && !printer_.outputFileName().isEmpty())
            QFile::remove(printer_.outputFileName());
        return 1;
    }

    int StartPage() override
    {
        if (!painter_.isActive()) return -1;
        if (pages_ > 0 && !printer_.newPage()) {
            error_ = "Не удалось начать новую страницу на \"" + DeviceName() + "\".";
            return -1;
        }
        ++pages_;
        painter_.setFont(font_);
        return 1;
    }

    int EndPage() override { return painter_.isActive() ? 1 : -1; }

    std::string LastError() const override { return error_; }

private:
    std::unique_ptr<QPrinter> owned_;
    QPrinter& printer_;
    QPainter painter_;
    QFont font_;
    int pages_ = 0;
    std::string error_;
};

// The choices both dialogs offer, so that what the set-up chose is what
// the print dialog starts from. A PDF file is one of the printers of this
// desktop, the only one on a machine without a printer: it is offered
// whatever the caller asks about printing to a file (a printer's raw
// output in a file, which Qt does not have).
void OfferChoices(QPrintDialog& dialog, DWORD flags)
{
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, !(flags & win::PD_NOSELECTION));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, !(flags & win::PD_NOPAGENUMS));
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
}

// A printer that prints into a PDF file (where there is no printer, that
// is what it does) names a file to start from: print.pdf in the home
// folder, as Qt's dialog suggests it on X but not on other screens.
void SuggestPdfFile(QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty())
        printer.setOutputFileName(QDir::home().filePath(QStringLiteral("print.pdf")));
}

} // namespace

std::unique_ptr<win::PrintDevice> OpenPdfPrinter(const std::filesystem::path& pdf)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setOutputFileName(QFile::decodeName(QByteArray::fromStdString(pdf.string())));
    QPrinter& target = *printer;
    return std::make_unique<PrinterDevice>(target, std::move(printer));
}

PrintServiceQt::PrintServiceQt(Display& display) : display_(display) {}

PrintServiceQt::~PrintServiceQt() = default;

QPrinter& PrintServiceQt::Printer()
{
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

bool PrintServiceQt::PrintSetup(HWND)
{
    if (display_.Options().autoAnswer || display_.Stopped()) {
        PrintUtf8(std::string(kSetupTitle) + ": -");
        return false;
    }
    display_.Flush();
    SuggestPdfFile(Printer());
    QPrintDialog dialog(&Printer(), Parent());
    dialog.setWindowTitle(FromCp(kSetupTitle));
    OfferChoices(dialog, win::PD_NOSELECTION | win::PD_NOPAGENUMS);
    // The set-up chooses; it does not print.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
    return dialog.exec() == QDialog::Accepted;
}

std::unique_ptr<win::PrintDevice> PrintServiceQt::PrintDialog(const win::PrintDialogRequest& request)
{
    if (display_.Options().autoAnswer || display_.Stopped()) {
        if (!pdfAnswer_ || display_.Stopped()) {
            PrintUtf8(std::string(kPrintTitle) + ": -");
            return nullptr;
        }
        PrintUtf8(std::string(kPrintTitle) + ": " + win::PathToText(*pdfAnswer_));
        return OpenPdfPrinter(*pdfAnswer_);
    }
    display_.Flush();
    SuggestPdfFile(Printer());
    QPrintDialog dialog(&Printer(), Parent());
    dialog.setWindowTitle(FromCp(kPrintTitle));
    OfferChoices(dialog, request.flags);
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    return std::make_unique<PrinterDevice>(Printer(), nullptr);
}

} // namespace qtd
