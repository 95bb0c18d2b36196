// Printing through the print service with Qt's own print dialog, as a user
// answers it: on a machine without a printer the dialog prints into a PDF
// file, and the print set-up's choice is where the print dialog starts.
// The PDF that comes out is read back (its pages, and its text with
// pdftotext where poppler-utils is installed).
#include "qt_fixture.h"

#include "platform/win/codepage.h"
#include "platform/win/services.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>

namespace qtd::test {
namespace { namespace TAVIK_TEST_FILE {

namespace fs = std::filesystem;

// The PDF's text as pdftotext gives it (UTF-8); nothing when it is not installed.
std::optional<std::string> PdfText(const fs::path& pdf)
{
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) return std::nullopt;
    const std::string command = "pdftotext -layout '" + pdf.string() + "' -";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    ::pclose(pipe);
    return text;
}

class PrintDialogTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        // Windows of earlier tests that are still to be deleted go first:
        // the dialog is not to take one of them for its parent.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::random_device rd;
        folder_ = fs::temp_directory_path() / ("tavik-print-" + std::to_string(rd()));
        fs::create_directories(folder_);
    }
    void TearDown() override
    {
        DisplayTest::TearDown();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    // Runs `act` on Qt's print dialog once it is up, then `act` presses a button.
    static void WhenTheDialogIsUp(const std::function<void(QPrintDialog&)>& act)
    {
        auto* timer = new QTimer(qApp);
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            timer->stop();
            timer->deleteLater();
            act(*dialog);
        });
        timer->start();
    }
    static QComboBox* Printers(QPrintDialog& dialog) { return dialog.findChild<QComboBox*>(QStringLiteral("printers")); }
    static QLineEdit* FileName(QPrintDialog& dialog) { return dialog.findChild<QLineEdit*>(QStringLiteral("filename")); }
    static QPushButton* Ok(QPrintDialog& dialog)
    {
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        return buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
    }
    // The dialog's last printer is the PDF file; it is chosen, named `pdf`
    // and the dialog's OK pressed.
    static void ChoosePdf(QPrintDialog& dialog, const fs::path& pdf)
    {
        QComboBox* printers = Printers(dialog);
        QLineEdit* name = FileName(dialog);
        QPushButton* ok = Ok(dialog);
        if (!printers || !name || !ok) {
            ADD_FAILURE() << "the print dialog has no printer list, file name or OK button";
            dialog.reject();
            return;
        }
        ASSERT_GT(printers->count(), 0);
        EXPECT_NE(printers->itemText(printers->count() - 1).indexOf(QStringLiteral("PDF")), -1)
            << printers->itemText(printers->count() - 1).toStdString();
        printers->setCurrentIndex(printers->count() - 1);
        EXPECT_TRUE(name->isEnabled());
        name->setText(QString::fromStdString(pdf.u8string()));
        ok->click();
    }

    fs::path folder_;
};

TEST_F(PrintDialogTest, WithoutAPrinterTheSummarysDialogPrintsIntoAPdfFile)
{
    const fs::path pdf = folder_ / win::TextToPath("сводка.pdf");
    bool pdfFirst = false;
    WhenTheDialogIsUp([&](QPrintDialog& dialog) {
        // Where no printer is installed, the PDF file is the choice the dialog starts with.
        if (QComboBox* printers = Printers(dialog); printers && QPrinterInfo::availablePrinters().isEmpty())
            pdfFirst = printers->count() == 1 && printers->currentIndex() == 0;
        ChoosePdf(dialog, pdf);
    });
    // What the summary asks for: no selection, no page numbers, no raw print to file.
    win::PrintDialogRequest request;
    request.flags = win::PD_NOSELECTION | win::PD_NOPAGENUMS | win::PD_HIDEPRINTTOFILE |
                    win::PD_USEDEVMODECOPIESANDCOLLATE;
    std::unique_ptr<win::PrintDevice> printer = win::Printing().PrintDialog(request);
    ASSERT_NE(printer, nullptr);
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        EXPECT_TRUE(pdfFirst);
    }
    EXPECT_EQ(printer->DeviceName(), "PDF " + win::PathToText(pdf));
    const int height = printer->GetDeviceCaps(win::VERTRES);
    const win::PrintOutcome outcome = win::PrintTextPages(*printer, "Telvyn", "Серийный номер: 492TKD0001\r\nЗона 1\r\n",
                                                          {200, 300, printer->GetDeviceCaps(win::HORZRES), height - 500},
                                                          height - 500);
    EXPECT_TRUE(outcome.done) << outcome.error;
    printer.reset();
    EXPECT_EQ(PdfPages(pdf), 1);
    if (const std::optional<std::string> text = PdfText(pdf)) {
        EXPECT_NE(text->find(win::Cp1251ToUtf8("Серийный номер: 492TKD0001")), std::string::npos) << *text;
        EXPECT_NE(text->find(win::Cp1251ToUtf8("Зона 1")), std::string::npos) << *text;
    } else {
        std::printf("pdftotext is not installed (scripts/setup.sh installs it): the PDF's text was not read\n");
    }
}

TEST_F(PrintDialogTest, ThePrintSetUpsChoiceIsWhereThePrintDialogStarts)
{
    const fs::path pdf = folder_ / "setup.pdf";
    QString setupButton;
    WhenTheDialogIsUp([&](QPrintDialog& dialog) {
        if (QPushButton* ok = Ok(dialog)) setupButton = ok->text();
        ChoosePdf(dialog, pdf);
    });
    ASSERT_TRUE(win::Printing().PrintSetup(nullptr));
    // The set-up chooses; its button does not say it prints.
    EXPECT_EQ(setupButton, QStringLiteral("OK"));

    QString startedOn, startedWith;
    WhenTheDialogIsUp([&](QPrintDialog& dialog) {
        QComboBox* printers = Printers(dialog);
        QLineEdit* name = FileName(dialog);
        if (printers) startedOn = printers->currentText();
        if (name) startedWith = name->text();
        if (QPushButton* ok = Ok(dialog)) ok->click();
        else dialog.reject();
    });
    std::unique_ptr<win::PrintDevice> printer = win::Printing().PrintDialog({});
    ASSERT_NE(printer, nullptr);
    EXPECT_NE(startedOn.indexOf(QStringLiteral("PDF")), -1) << startedOn.toStdString();
    EXPECT_EQ(startedWith.toStdString(), pdf.string());
    EXPECT_EQ(printer->DeviceName(), "PDF " + win::PathToText(pdf));
    EXPECT_TRUE(win::PrintTextPages(*printer, "Telvyn", "Строка\r\n", {100, 100, 2000, 3000}, 2000).done);
    printer.reset();
    EXPECT_EQ(PdfPages(pdf), 1);
}

TEST_F(PrintDialogTest, CancelledThereIsNoPrinterAndNoFile)
{
    WhenTheDialogIsUp([&](QPrintDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(win::Printing().PrintDialog({}), nullptr);
    EXPECT_TRUE(fs::is_empty(folder_));
}

}} // namespace
} // namespace qtd::test
