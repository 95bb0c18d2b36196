/*
 * Answers the Windows-style layer's message boxes, file dialogs, help requests and popup menus
 * with Qt widgets, and hands it the progress and print services too. The Services constructor
 * registers all of this and the destructor takes it back, so requests arrive through the win
 * functions and not by direct calls. A request first checks for automatic answers or a stopped
 * display; then no window opens, and boxes, file dialogs and help leave a line on stderr instead.
 * Otherwise message boxes and file dialogs are built over DialogParent, run modally and destroyed
 * before ReturnActivation is called on the window beneath. Texts come in cp1251 and pass through
 * FromCp on their way to Qt.
 */
#include "platform/qt/qt_services.h"

#include "platform/qt/qt_help.h"
#include "platform/qt/qt_print.h"
#include "platform/qt/qt_progress.h"
#include "platform/qt/qt_text.h"
#include "platform/win/codepage.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>
#include <QMenu>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <cstdio>
#include <vector>

namespace qtd {
namespace {

// Texts of the boxes' buttons and captions (cp1251 in the program).
const char* const kHelpCaption = "Справка";
const char* const kHelpTopic = "Раздел справки";
const char* const kHelpContents = "Содержание справки";
const char* const kHelpControl = "элемент";
const char* const kHelpFile = "файл";
const char* const kOpenTitle = "Открыть";
const char* const kSaveTitle = "Сохранить как";
const char* const kDefaultCaption = "Telvyn";

void PrintUtf8(const std::string& cp1251Line)
{
    const QByteArray utf8 = FromCp(cp1251Line).toUtf8();
    std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

// A message box's letters: the letter a button marks, typed alone or with
// Alt, presses that button, as in a Windows message box (the letter typed
// in the layout that is on; see win::AnswerOfKey). A box that Escape does
// not answer (no «Отмена») keeps Escape and its close button from Qt,
// which would press «Нет» for them.
class BoxLetters : public QObject {
public:
    // Being a child of the box, the filter is deleted with it and needs no owner of its own. The
    // button pointers in `answers` belong to the box as well.
    BoxLetters(QMessageBox& box, unsigned type, std::vector<std::pair<QAbstractButton*, int>> answers)
        : QObject(&box), type_(type), answers_(std::move(answers))
    {
        // The keys come to the button with the focus first, and to the box
        // when the button leaves them.
        box.installEventFilter(this);
        for (const auto& [button, answer] : answers_) button->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        if (t == QEvent::Close && !win::EscapeAnswers(type_)) {
            event->ignore();
            return true;
        }
        // Qt sends ShortcutOverride ahead of KeyPress to ask whether a widget wants the key for
        // itself. Accepting it keeps Qt's shortcuts off the key, which then arrives as an ordinary
        // KeyPress. Both events must therefore be recognised here.
        if (t != QEvent::ShortcutOverride && t != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && !win::EscapeAnswers(type_)) {
            key->accept();
            return true;
        }
        QAbstractButton* button = ButtonOf(*key);
        // Keys that mark no button, such as Tab, Enter or the arrows, go on to Qt's normal
        // handling.
        if (!button) return false;
        // Taken before Qt's own shortcuts, which know the letter of one layout only.
        key->accept();
        // Click on the KeyPress only: the same stroke has already passed through as a
        // ShortcutOverride, and acting on both would click twice.
        if (t == QEvent::KeyPress && button->isEnabled()) button->click();
        return true;
    }

private:
    QAbstractButton* ButtonOf(const QKeyEvent& key) const
    {
        // Shift and the keypad flag do not change which letter is meant, so they are dropped
        // before the test. Ctrl or Meta still rules the key out, alone or together with Alt.
        const Qt::KeyboardModifiers mods = key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        if (mods != Qt::NoModifier && mods != Qt::AltModifier) return nullptr;
        // Qt's codes for special keys start at 0x01000000, so the upper limit keeps F-keys and the
        // like from being read as characters. Letter codes are capitals: Alt+Y without text has
        // code 0x59 and becomes "y".
        QString text = key.text();
        // With Alt some keyboards give no text: the key's own letter.
        if (text.isEmpty() && key.key() > 0 && key.key() < 0x10000) text = QChar(static_cast<char16_t>(key.key())).toLower();
        // AnswerOfKey takes a single cp1251 byte. A key with no text converts to an empty string
        // and is refused by the size test.
        const std::string typed = ToCpTyped(text.left(1));
        if (typed.size() != 1) return nullptr;
        const int answer = win::AnswerOfKey(type_, typed[0]);
        for (const auto& [button, its] : answers_)
            if (answer != 0 && its == answer) return button;
        return nullptr;
    }

    unsigned type_;
    std::vector<std::pair<QAbstractButton*, int>> answers_;
};

// Qt uses the role to arrange the buttons in the style's order, and does not report the answer
// through it: Show compares button pointers for that. OK, Retry and Ignore share the default case.
QMessageBox::ButtonRole RoleOf(int answer)
{
    switch (answer) {
    case IDCANCEL:
    case IDABORT: return QMessageBox::RejectRole;
    case IDYES: return QMessageBox::YesRole;
    case IDNO: return QMessageBox::NoRole;
    default: return QMessageBox::AcceptRole;
    }
}

// A modal dialog comes first, so that a box raised from inside it lies over it and not over the
// blocked frame. When another program has the focus there is no active window, and a visible main
// window is taken. With none either, the result is null and the dialog has no parent.
QWidget* DialogParent(Display& display)
{
    if (QWidget* active = QApplication::activeModalWidget()) return active;
    if (QWidget* active = QApplication::activeWindow()) return active;
    (void)display;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("QMainWindow")) return w;
    return nullptr;
}

// Builds the line that stands in for the help window. Context 0x1F, control 5 and file a.hlp give
// "Раздел справки 0x1F (элемент 5), файл a.hlp"; a contents command leaves out the number and the
// control.
std::string HelpText(const win::HelpRequest& request)
{
    if (request.command == HELP_FINDER || request.command == HELP_CONTENTS || request.command == HELP_HELPONHELP)
        return std::string(kHelpContents) +
               (request.helpFile.empty() ? std::string() : std::string(", ") + kHelpFile + " " + request.helpFile);
    char id[32];
    std::snprintf(id, sizeof id, "0x%lX", static_cast<unsigned long>(request.context));
    std::string text = std::string(kHelpTopic) + " " + id;
    if (request.controlId) text += std::string(" (") + kHelpControl + " " + std::to_string(request.controlId) + ")";
    if (!request.helpFile.empty()) text += std::string(", ") + kHelpFile + " " + request.helpFile;
    return text;
}

} // namespace

QStringList QtNameFilters(const std::string& windowsFilter)
{
    QStringList out;
    for (const win::FileFilter& f : win::ParseFileFilter(windowsFilter)) {
        QStringList patterns;
        for (const std::string& p : f.patterns) {
            const QString pattern = FromCp(p);
            patterns << pattern;
            // A pattern that capitals do not change, such as *.*, is not listed twice.
            if (pattern.toUpper() != pattern) patterns << pattern.toUpper();
        }
        QString name = FromCp(f.text).trimmed();
        // Qt reads the patterns from the last parentheses: keep the text's own
        // when they say the same, else put ours after it.
        const QString own = QLatin1Char('(') + FromCp(f.patterns.empty() ? std::string() : f.patterns.front()) + QLatin1Char(')');
        // With several patterns the text's own parentheses stay and ours follow: "Data (*.a;*.b)"
        // becomes "Data (*.a;*.b) (*.a *.A *.b *.B)", of which Qt reads the last group.
        if (f.patterns.size() == 1 && name.endsWith(own)) name.chop(own.size());
        name = name.trimmed();
        out << (name.isEmpty() ? QString() : name + QLatin1Char(' ')) + QLatin1Char('(') + patterns.join(QLatin1Char(' ')) +
                   QLatin1Char(')');
    }
    return out;
}

Services::Services(Display& display)
    : display_(display), progress_(std::make_unique<ProgressWindow>(display)),
      printing_(std::make_unique<PrintServiceQt>(display)), help_(std::make_unique<HelpWindow>(display))
{
    // The layer is given plain pointers to this object and to its members, so they have to stay
    // alive until the destructor withdraws them.
    win::SetMessageBoxService(this);
    win::SetFileDialogService(this);
    win::SetProgressService(progress_.get());
    win::SetPrintService(printing_.get());
    progress_->CancelAfterSteps(display.Options().cancelAfterSteps);
    if (display.Options().printAnswer) printing_->SetPdfAnswer(std::filesystem::path(*display.Options().printAnswer));
    // The earlier help listener and popup handler are kept for the destructor to put back.
    // ShowHelp also passes each request on to that listener.
    previousHelp_ = win::SetHelpListener([this](const win::HelpRequest& r) { ShowHelp(r); });
    previousPopup_ = win::SetPopupMenuHandler([this](HMENU menu, HWND owner, POINT at) { return TrackPopup(menu, owner, at); });
}

// The body runs before the members are destroyed, so the layer lets go of the progress and print
// services while they still exist. Those four registrations are cleared, whereas the help and
// popup handlers return to what they were; overlapping Services objects would disturb each other's
// registrations.
Services::~Services()
{
    win::SetMessageBoxService(nullptr);
    win::SetFileDialogService(nullptr);
    win::SetProgressService(nullptr);
    win::SetPrintService(nullptr);
    win::SetHelpListener(previousHelp_);
    win::SetPopupMenuHandler(previousPopup_);
}

// Returns the Windows ID of the button pressed. Without a user it is the request's default answer,
// and the text goes to stderr.
int Services::Show(const win::MessageBoxRequest& request)
{
    const std::string caption = request.caption.empty() ? std::string(kDefaultCaption) : request.caption;
    if (display_.Options().autoAnswer || display_.Stopped()) {
        PrintUtf8(caption + ": " + request.text);
        return win::DefaultAnswer(request.type);
    }
    display_.Flush();

    // Found before the box opens, because from then on DialogParent would return the box itself.
    // ReturnActivation needs it at the end.
    const QPointer<QWidget> owner = DialogParent(display_);
    auto made = std::make_unique<QMessageBox>(owner);
    QMessageBox& box = *made;
    box.setWindowTitle(FromCp(caption));
    box.setText(FromCp(request.text));
    // The icon is a number within the masked bits, not a set of flags: in Windows' values the
    // warning 0x30 contains both the error 0x10 and the question 0x20. Hence whole values are
    // compared.
    switch (request.type & win::MB_ICONMASK) {
    case win::MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case win::MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case win::MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case win::MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }

    const std::vector<win::MessageBoxButton> buttons = win::MessageBoxButtons(request.type);
    const int defaultAnswer = win::DefaultAnswer(request.type);
    std::vector<std::pair<QAbstractButton*, int>> answers;
    for (const win::MessageBoxButton& b : buttons) {
        QPushButton* button = box.addButton(FromCp(b.text), RoleOf(b.answer));
        answers.emplace_back(button, b.answer);
        if (b.answer == defaultAnswer) box.setDefaultButton(button);
        // Escape answers Cancel where there is one, OK on a box with OK alone.
        if (int escape = 0; win::EscapeAnswers(request.type, &escape) && b.answer == escape) box.setEscapeButton(button);
    }
    // Created after the loop, since it installs itself on every button in `answers`. The box owns
    // it.
    new BoxLetters(box, request.type, answers);
    box.exec();
    // The answer is settled from the weakest source to the strongest: the default, then what
    // Escape stands for, then the button clicked.
    int answer = defaultAnswer;
    QAbstractButton* clicked = box.clickedButton();
    // Closed without a button (only possible where Escape has a button).
    win::EscapeAnswers(request.type, &answer);
    // Must come before made.reset(), which deletes the buttons compared here.
    for (const auto& [button, its] : answers)
        if (button == clicked) answer = its;
    // Gone before the window it was over asks for the activation (see
    // ReturnActivation).
    made.reset();
    display_.ReturnActivation(owner);
    return answer;
}

// Returns the chosen path with a filter index counted from 1, or nothing when the dialog is
// cancelled.
std::optional<win::FileDialogResult> Services::Show(const win::FileDialogRequest& request)
{
    const std::string title = !request.title.empty() ? request.title : std::string(request.open ? kOpenTitle : kSaveTitle);
    if (display_.Options().autoAnswer || display_.Stopped()) {
        const std::optional<std::string>& answer = display_.Options().fileAnswer;
        // A stopped display cancels even when an answer is configured, and an empty answer counts
        // as a cancel. The "-" in the output marks it.
        if (!answer || answer->empty() || display_.Stopped()) {
            PrintUtf8(title + ": -");
            return std::nullopt;
        }
        // The configured answer is UTF-8 while PrintUtf8 expects cp1251, hence the conversion
        // there and back.
        PrintUtf8(title + ": " + win::Utf8ToCp1251(*answer));
        win::FileDialogResult result;
        result.path = std::filesystem::path(*answer);
        // The filter whose patterns fit the answer, as the user would have chosen it.
        const auto filters = win::ParseFileFilter(request.filter);
        const std::string name = win::PathToText(result.path.filename());
        // The first filter that fits wins; a match at i = 2 is reported as 3. Without a match the
        // index keeps the value the result was created with.
        for (size_t i = 0; i < filters.size(); ++i)
            if (win::MatchesFilter(name, filters[i])) {
                result.filterIndex = static_cast<int>(i) + 1;
                break;
            }
        return result;
    }
    display_.Flush();

    const QPointer<QWidget> owner = DialogParent(display_);
    auto made = std::make_unique<QFileDialog>(owner, FromCp(title));
    QFileDialog& dialog = *made;
    // RussianFileColumns needs this set first: the proxy model and the inner tree view exist only
    // in Qt's own dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    RussianFileColumns(dialog);
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Qt asks before overwriting unless told not to, while the request has to ask for that
    // question with its flag.
    if (!(request.flags & 0x00000002u /* OFN_OVERWRITEPROMPT */) && !request.open)
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QStringList filters = QtNameFilters(request.filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (!request.defaultExtension.empty()) dialog.setDefaultSuffix(FromCp(request.defaultExtension));
    if (!request.initialPath.empty()) {
        const QString initial = QFile::decodeName(QByteArray::fromStdString(request.initialPath.string()));
        QFileInfo info(initial);
        if (info.isDir()) {
            dialog.setDirectory(initial);
        } else {
            // A bare file name has the path ".", so the dialog starts in the current directory.
            // When the folder does not exist, the name is still filled in.
            if (!info.path().isEmpty() && QFileInfo(info.path()).isDir()) dialog.setDirectory(info.path());
            dialog.selectFile(info.fileName());
        }
    }
    std::optional<win::FileDialogResult> result;
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        result.emplace();
        result->path = std::filesystem::path(QFile::encodeName(dialog.selectedFiles().front()).toStdString());
        // The dialog gives back the filter string it was set up with, so its position in the list
        // is the filter's: position 1 is reported as 2. A filter that is not found, or an empty
        // list, is reported as 1.
        const int index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
        result->filterIndex = index >= 0 ? index + 1 : 1;
    }
    made.reset();
    display_.ReturnActivation(owner);
    return result;
}

namespace {

// The file dialog's columns: name, size, type, date modified. Qt fills the
// last three from the system's locale and the icon provider, whose words
// its Russian texts do not hold.
class RussianColumnsModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    static QString DateFormat() { return QStringLiteral("dd.MM.yyyy HH:mm"); }

    // Only the displayed text of columns 1 to 3 is replaced; the name column and the other roles,
    // icons among them, come from the file system model.
    QVariant data(const QModelIndex& index, int role) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!files || role != Qt::DisplayRole || index.column() < 1 || index.column() > 3)
            return QIdentityProxyModel::data(index, role);
        // The index belongs to this proxy, and the file system model understands only its own, so
        // it is mapped first.
        const QFileInfo info = files->fileInfo(mapToSource(index));
        const QLocale russian(QLocale::Russian, QLocale::Russia);
        // The rounding gives 0 КБ for an empty file, 1 for a single byte and 2 for 1025 bytes, as
        // (1025 + 1023) / 1024 = 2. The type uses the last suffix alone: a.tar.gz is "Файл GZ".
        switch (index.column()) {
        // Sizes in whole kilobytes, rounded up, as Windows shows them.
        case 1: return info.isDir() ? QString() : russian.toString((info.size() + 1023) / 1024) + FromCp(" КБ");
        case 2:
            if (info.isDir()) return FromCp("Папка");
            return info.suffix().isEmpty() ? FromCp("Файл") : FromCp("Файл ") + info.suffix().toUpper();
        default: return russian.toString(info.lastModified(), DateFormat());
        }
    }
};

} // namespace

// The dialog owns the new model. The view is looked up by the object name Qt gives it; if it is
// not found, the texts are still Russian and the columns keep their widths.
void RussianFileColumns(QFileDialog& dialog)
{
    dialog.setProxyModel(new RussianColumnsModel(&dialog));
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        const QFontMetrics metrics(view->font());
        const QLocale russian(QLocale::Russian, QLocale::Russia);
        // A sample with every field at full length, "28.12.2028 20:58", written in the format the
        // cells use, so a change of DateFormat also changes the measured width.
        const QString widest = russian.toString(QDateTime(QDate(2028, 12, 28), QTime(20, 58)), RussianColumnsModel::DateFormat());
        // Room beyond the text: a width of 100 with an average character of 6 gives 100 + 12 + 8 =
        // 120 pixels.
        view->header()->resizeSection(3, metrics.horizontalAdvance(widest) + 2 * metrics.averageCharWidth() + 8);
        view->header()->resizeSection(2, metrics.horizontalAdvance(FromCp("Файл SREC")) + 2 * metrics.averageCharWidth());
    }
}

// The earlier listener hears the request first, in automatic runs too. HELP_QUIT goes to the help
// window even then, and prints nothing.
void Services::ShowHelp(const win::HelpRequest& request)
{
    if (previousHelp_) previousHelp_(request);
    if (request.command != HELP_QUIT && (display_.Options().autoAnswer || display_.Stopped())) {
        PrintUtf8(std::string(kHelpCaption) + ": " + HelpText(request));
        return;
    }
    help_->Show(request);
}

// Returns the ID of the chosen command, or 0 when the menu is dismissed or no user is there to
// choose. The menu opens at the mouse pointer, not at `at`.
UINT Services::TrackPopup(HMENU menu, HWND owner, POINT at)
{
    (void)at;
    if (display_.Options().autoAnswer || display_.Stopped()) return 0;
    display_.Flush();
    QMenu popup(display_.WindowWidgetFor(owner));
    // A std::function, because the lambda calls itself for submenus and needs a name to do so. A
    // handle without items leaves its menu empty.
    std::function<void(QMenu*, HMENU)> fill = [&](QMenu* target, HMENU source) {
        const std::vector<win::MenuItem>* items = win::MenuItems(source);
        if (!items) return;
        for (const win::MenuItem& item : *items) {
            if (item.flags & MF_SEPARATOR) {
                target->addSeparator();
            } else if (item.popup) {
                QMenu* sub = target->addMenu(FromCp(item.text));
                sub->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
                fill(sub, item.popup);
            } else {
                QAction* action = target->addAction(FromCp(item.text));
                // The ID travels with the action, and is read back after exec, which returns the
                // chosen action from a submenu as well.
                action->setData(static_cast<uint>(item.id));
                action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
                if (item.flags & MF_CHECKED) {
                    // A tick shows only on a checkable action, so this precedes setChecked.
                    // Unticked items stay plain.
                    action->setCheckable(true);
                    action->setChecked(true);
                }
            }
        }
    };
    fill(&popup, menu);
    QAction* chosen = popup.exec(QCursor::pos());
    return chosen ? chosen->data().toUInt() : 0;
}

} // namespace qtd
