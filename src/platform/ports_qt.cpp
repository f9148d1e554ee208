// The production ports over Qt's message boxes, file dialogs, beep, override
// cursor and clipboard.
#include "platform/ports.h"

#include <QApplication>
#include <algorithm>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>

namespace ports {
namespace {

// "Description (*.a;*.b)|*.a;*.b|Other (*.c)|*.c" becomes Qt's
// "Description (*.a *.b);;Other (*.c)". A filter already in Qt form passes.
QString toQtFilter(const QString& filter)
{
    if (!filter.contains(QLatin1Char('|'))) return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Descriptions and patterns come in pairs; a last description without patterns is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        const int paren = desc.indexOf(QLatin1Char('('));
        // The description's own list in brackets is cut, as the patterns are put back in Qt's
        // form: "Files (*.a;*.b)" is cut to "Files" and ends as "Files (*.a *.b)".
        if (paren >= 0) desc = desc.left(paren).trimmed();
        out << QStringLiteral("%1 (%2)").arg(desc, patterns);
    }
    return out.join(QStringLiteral(";;"));
}

}  // namespace

QString SuffixOfFilter(const QString& qtFilter)
{
    // "TAVO Files (*.tvf)" gives "tvf"; a filter without "*.x" gives "".
    const int star = qtFilter.indexOf(QLatin1String("*."));
    if (star < 0) return QString();
    QString suffix;
    for (int i = star + 2; i < qtFilter.size(); ++i) {
        const QChar c = qtFilter.at(i);
        // The first character that is no letter or digit ends the suffix: "(*.tvf *.txt)" gives
        // "tvf", and "*.*" gives "".
        if (!c.isLetterOrNumber()) break;
        suffix += c;
    }
    return suffix;
}

void ConfigureSaveDialog(QFileDialog& d, const FileDialogRequest& r)
{
    d.setWindowTitle(r.title);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    // Qt asks before overwriting by default, so only the refusal needs setting.
    if (!r.overwritePrompt) d.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = toQtFilter(r.filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (!filters.isEmpty()) d.setNameFilters(filters);
    if (!r.directory.isEmpty()) d.setDirectory(r.directory);
    if (!r.fileName.isEmpty()) d.selectFile(r.fileName);
    // A name typed without an extension takes the extension of the file type
    // chosen, as save dialogs on this platform do.
    d.setDefaultSuffix(filters.isEmpty() ? QString() : SuffixOfFilter(filters.constFirst()));
    // The filter shown at the start sends no signal, hence the suffix set above. With the dialog
    // as context the connection ends with it, so the captured reference cannot outlive it.
    QObject::connect(&d, &QFileDialog::filterSelected, &d,
                     [&d](const QString& filter) { d.setDefaultSuffix(SuffixOfFilter(filter)); });
}

// A message box is as wide as its title needs, so the window frame shows the
// whole title (plus room for the frame's icon and buttons).
void WidenForTitle(QMessageBox& box)
{
    const QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    const int needed = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + TitleFrameAllowance;
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    // Relies on QMessageBox laying itself out in a grid; with any other layout the width is left
    // alone.
    if (!grid) return;
    // A message box takes its size from its layout, so a plain resize would not last. An empty row
    // of no height, spanning all columns, sets the least width instead: a title 300 pixels long
    // asks for 440.
    grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// Finds Qt's text label by its internal object name and, when the text is too tall, moves it into
// a scroll area in the same grid cell. The text must be set before the call. A box whose inner
// parts are not as expected is left as it is.
void FitTextToScreen(QMessageBox& box)
{
    QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!screen || !label || !grid || grid->indexOf(label) < 0) return;
    const QRect available = screen->availableGeometry();
    // The text as wide as its longest line, within the screen, and as tall
    // as it is then; the rest of the box (title, buttons, margins) needs
    // about 200 pixels.
    const QFontMetrics metrics(label->font());
    // The huge rectangle keeps lines from wrapping, so the longest one is measured whole. The cap
    // is two thirds of the screen: 1280 pixels on one 1920 wide.
    const int width = std::min(metrics.boundingRect(QRect(0, 0, 100000, 100000), Qt::TextExpandTabs, box.text()).width(),
                               available.width() * 2 / 3);
    const int height = metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap | Qt::TextExpandTabs,
                                            box.text()).height();
    // A usable height of 1080 leaves 880 for the text; up to that the box keeps Qt's own layout.
    const int room = available.height() - 200;
    if (height <= room) return;
    int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
    // Read before the label is removed, as the grid no longer knows its place afterwards.
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rowSpan, &columnSpan);
    grid->removeWidget(label);
    auto* scroll = new QScrollArea(&box);
    scroll->setObjectName(QStringLiteral("scrMessage"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The label wraps to the width of the area, so there is nothing to scroll sideways.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    label->setWordWrap(true);
    // The scroll area becomes the label's parent and is itself a child of the box, so both are
    // deleted with the box.
    scroll->setWidget(label);
    // The scroll bar's width is added so that it does not narrow the text below the width its
    // height was measured for. The fixed height is what keeps the buttons on the screen.
    scroll->setFixedSize(width + scroll->verticalScrollBar()->sizeHint().width() + 4, room);
    grid->addWidget(scroll, row, column, rowSpan, columnSpan);
}

namespace {

class QtPrompts : public Prompts {
public:
    // Blocks until the user answers. The list of pairs serves three ends: which buttons are shown,
    // which one is the default, and how the clicked one is turned back into an Answer.
    Answer MsgBox(const Message& m) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setText(m.text);
        box.setWindowTitle(m.title.isEmpty() ? applicationTitle() : m.title);
        switch (m.icon) {
        case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
        case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        }
        QList<QPair<QMessageBox::StandardButton, Answer>> buttons;
        switch (m.buttons) {
        case Buttons::OK: buttons = {{QMessageBox::Ok, Answer::OK}}; break;
        case Buttons::OKCancel: buttons = {{QMessageBox::Ok, Answer::OK}, {QMessageBox::Cancel, Answer::Cancel}}; break;
        case Buttons::AbortRetryIgnore:
            buttons = {{QMessageBox::Abort, Answer::Abort}, {QMessageBox::Retry, Answer::Retry}, {QMessageBox::Ignore, Answer::Ignore}};
            break;
        case Buttons::YesNoCancel:
            buttons = {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}, {QMessageBox::Cancel, Answer::Cancel}};
            break;
        case Buttons::YesNo: buttons = {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}}; break;
        case Buttons::RetryCancel: buttons = {{QMessageBox::Retry, Answer::Retry}, {QMessageBox::Cancel, Answer::Cancel}}; break;
        }
        QMessageBox::StandardButtons set;
        for (const auto& b : buttons) set |= b.first;
        box.setStandardButtons(set);
        // The 1-based default is brought into range and made an index: 5 with two buttons gives 2,
        // so index 1, and 0 gives index 0.
        const int def = qBound(1, m.defaultButton, int(buttons.size())) - 1;
        box.setDefaultButton(buttons[def].first);
        if (!m.detail.isEmpty()) box.setDetailedText(m.detail);
        // Both helpers measure the title or the text and change the finished layout, so they come
        // after all the setters and before exec.
        WidenForTitle(box);
        FitTextToScreen(box);
        const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
        for (const auto& b : buttons)
            if (b.first == clicked) return b.second;
        // Closed with the window frame or Escape: the cancelling answer.
        if (set & QMessageBox::Cancel) return Answer::Cancel;
        // Yes/No has no Cancel, so closing counts as No, as with the silent prompts.
        if (m.buttons == Buttons::YesNo) return Answer::No;
        return Answer::OK;
    }
    QString GetOpenFileName(const FileDialogRequest& r) override
    {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), r.title, startPath(r), toQtFilter(r.filter));
    }
    QString GetSaveFileName(const FileDialogRequest& r) override
    {
        // Qt's static save function takes no default suffix, so a dialog object is set up and run
        // here.
        QFileDialog d(QApplication::activeWindow());
        ConfigureSaveDialog(d, r);
        // The check for an empty selection also guards constFirst below, which needs at least one
        // entry.
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
        return d.selectedFiles().constFirst();
    }
    QString GetExistingDirectory(const QString& title, const QString& directory) override
    {
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, directory);
    }
    QString InputBox(const QString& prompt, const QString& title, const QString& defaultText, bool* ok) override
    {
        // An empty text may be a real answer, so only ok tells it from Cancel.
        return QInputDialog::getText(QApplication::activeWindow(), title.isEmpty() ? applicationTitle() : title, prompt,
                                     QLineEdit::Normal, defaultText, ok);
    }

private:
    // Qt's open dialog takes folder and proposed name as one path: "jobs" and "a.tvf" give
    // "jobs/a.tvf". With one of them empty the other stands alone, without a stray slash.
    static QString startPath(const FileDialogRequest& r)
    {
        if (r.fileName.isEmpty()) return r.directory;
        if (r.directory.isEmpty()) return r.fileName;
        return r.directory + QLatin1Char('/') + r.fileName;
    }
};

class QtBeeper : public Beeper {
public:
    void Beep() override { QApplication::beep(); }
};

class QtCursor : public Cursor {
public:
    // Qt stacks override cursors, so busy spans may nest; each push needs its own pop, and the
    // normal pointer returns after the last.
    void PushBusy() override { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    void PopBusy() override { QGuiApplication::restoreOverrideCursor(); }
};

class QtClipboard : public Clipboard {
public:
    QString Text() override { return QGuiApplication::clipboard()->text(); }
    void SetText(const QString& t) override { QGuiApplication::clipboard()->setText(t); }
};

}  // namespace

// Replaces the ports installed before, so references taken earlier from prompts() and its fellows
// must not be kept across this call.
void installQtPorts()
{
    installPrompts(std::make_shared<QtPrompts>());
    installBeeper(std::make_shared<QtBeeper>());
    installCursor(std::make_shared<QtCursor>());
    installClipboard(std::make_shared<QtClipboard>());
}

}  // namespace ports
