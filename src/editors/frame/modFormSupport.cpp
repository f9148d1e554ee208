/*
 * Keeps the place, size, state and column widths of table windows between sessions and carries the
 * default layout to and from a text file. Loading reads the settings stored under the window's
 * caption, fetching the defaults into those settings first if no height is there; saving writes
 * the same keys back. Settings hold twips and the defaults file holds fractions of the main
 * window's size, so the conversion helpers sit between both and Qt's pixels. While the tutorial is
 * active, places are computed instead of read, and nothing is saved. The two hooks are shared
 * function objects that other code fills in.
 */
#include "editors/frame/modFormSupport.h"

#include "core/MainWindowCore.h"
#include "core/TutorialServices.h"
#include "editors/frame/TableEditorTemplate.h"
#include "model/CNetList.h"
#include "model/modGlobals.h"
#include "platform/grid/TableGridView.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "platform/savefile.h"
#include "platform/settingsstore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLayout>
#include <QMdiArea>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QTextStream>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <optional>

namespace modFormSupport {
namespace {

// The local static is built on first use, so it does not depend on the order in which global
// objects are initialised.
QString& shareFolder()
{
    static QString folder;
    return folder;
}

// These texts are the keys of values already stored for users; changing one makes the stored value
// unreachable.
const QString kState = QStringLiteral("Window State");
const QString kLeft = QStringLiteral("Form Left");
const QString kTop = QStringLiteral("Form Top");
const QString kWidth = QStringLiteral("Form Width");
const QString kHeight = QStringLiteral("Form Height");
// The number is the column's index in the grid model, hidden columns included, so reordering a
// window's columns attaches stored widths to different columns.
QString columnKey(int i) { return QStringLiteral("DBGrid Column%1 Width").arg(i); }

// Narrowing to single precision first limits a stored number to about seven significant digits.
QString numberText(double v) { return legacy::NumberToText(double(float(v))); }

std::optional<double> readNumber(const QString& section, const QString& key)
{
    const QString t = settingsstore::GetSetting(AppName(), section, key);
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The table windows of MAIN, by table id (the windows GetForm gives for the
// netlist index 0).
ITableWindow* mainForm(qint16 id)
{
    auto& g = modGlobals::g();
    // Either netlist will do, since index 0 is what selects MAIN; with neither present the result
    // is null and callers skip the id.
    CNetList* any = g.CurrentNetlist ? g.CurrentNetlist : g.MainNetlist;
    return any ? any->GetForm(id, 0) : nullptr;
}

// Parts of the main window's outer width (left, width) and height (top, height): a left of 0.1 in
// a window 12000 twips wide is 1200 twips.
struct Fractions {
    double left, top, width, height;
};

// Built-in places for a line the file lacks: a cascade over the workspace.
Fractions cascade(int id) { return {0.02 + 0.02 * (id % 8), 0.04 + 0.03 * (id % 8), 0.45, 0.4}; }

// The user's own file takes precedence over the shipped one; the path returned may still name a
// file that does not exist.
QString defaultsPathForReading()
{
    const QString user = UserDefaultsPath();
    if (QFileInfo::exists(user)) return user;
    return ShippedDefaultsPath();
}

void defaultsError(const QString& text)
{
    ports::MsgBox(text, ports::Buttons::OK, ports::Icon::Critical, QStringLiteral("Abort Default Save"));
}

// One malformed line rejects the whole file, because the lines are matched to windows by position
// and skipping one would shift all that follow. Blank lines are passed over and do not count. An
// empty file is valid and gives an empty list.
std::optional<QList<Fractions>> readDefaultsFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
    QList<Fractions> out;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty()) continue;
        const QStringList parts = line.split(QLatin1Char(','));
        if (parts.size() != 4) return std::nullopt;
        double v[4];
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            v[i] = parts[i].trimmed().toDouble(&ok);
            // The values are fractions, not percentages: 1 is the full main window, so the limit
            // of 100 only catches absurd numbers.
            if (!ok || !std::isfinite(v[i]) || v[i] < 0 || v[i] > 100) return std::nullopt;
        }
        out.append({v[0], v[1], v[2], v[3]});
    }
    return out;
}

}  // namespace

QString AppName() { return QStringLiteral("TAVO 6.0"); }

QWidget* MainWindow() { return core::MainWidget(); }

QMdiArea* Workspace() { return core::Workspace(); }

void StandOverMainWindow(QWidget& dialog)
{
    QWidget* main = MainWindow();
    if (!main || &dialog == main) return;
    // As a child of the main window the dialog would be destroyed with it as
    // well as by its owner.
    if (dialog.parentWidget()) dialog.setParent(nullptr, dialog.windowFlags());
    // Asking for the window id forces Qt to create the native window; before that windowHandle()
    // can be null and there would be nothing to attach.
    dialog.winId();
    QWindow* window = dialog.windowHandle();
    QWindow* over = main->window()->windowHandle();
    if (window && over && window->transientParent() != over) window->setTransientParent(over);
}

double TwipsPerPixelX()
{
    QScreen* s = QGuiApplication::primaryScreen();
    // A twip is 1/1440 inch, so 96 dots per inch gives 15 twips per pixel. The lower limit of 1
    // keeps a screen reporting zero from causing a division by zero.
    return 1440.0 / (s ? std::max(1.0, s->logicalDotsPerInchX()) : 96.0);
}

double TwipsPerPixelY()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return 1440.0 / (s ? std::max(1.0, s->logicalDotsPerInchY()) : 96.0);
}

double MainWidthTwips()
{
    // The frame geometry includes the title bar and borders. With neither main window nor screen,
    // 1024 pixels at 15 twips give 15360.
    if (QWidget* m = MainWindow()) return m->frameGeometry().width() * TwipsPerPixelX();
    QScreen* s = QGuiApplication::primaryScreen();
    return (s ? s->availableGeometry().width() : 1024) * TwipsPerPixelX();
}

double MainHeightTwips()
{
    if (QWidget* m = MainWindow()) return m->frameGeometry().height() * TwipsPerPixelY();
    QScreen* s = QGuiApplication::primaryScreen();
    return (s ? s->availableGeometry().height() : 768) * TwipsPerPixelY();
}

QString UserDefaultsPath()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Velkora");
    return dir + QStringLiteral("/TAVO.DEF");
}

QString ShippedDefaultsPath()
{
    const QString folder =
        shareFolder().isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/share") : shareFolder();
    return folder + QStringLiteral("/TAVO.DEF");
}

void SetShareFolder(const QString& folder) { shareFolder() = folder; }

std::function<bool()>& FindNextHook()
{
    // Returned by reference so that the installer can assign to it; it is empty until then and has
    // to be tested before it is called.
    static std::function<bool()> hook;
    return hook;
}

std::function<double()>& TabBarTopHook()
{
    static std::function<double()> hook;
    return hook;
}

void LoadFormLayout(TableEditorTemplate& window)
{
    const QString section = window.descriptor().caption;
    // A missing height stands for a window without a stored place. The defaults are written into
    // the settings, where the reads further down pick them up.
    if (!settingsstore::HasSetting(AppName(), section, kHeight)) LoadTableDefaults();

    QWidget* frame = window.frameWidget();
    const double tx = TwipsPerPixelX();
    const double ty = TwipsPerPixelY();
    if (!core::state().TutorialActive) {
        const int state = int(readNumber(section, kState).value_or(0));
        // Values other than 1 (minimised) and 2 (maximised) count as normal. LayoutState is set
        // even when the frame is not visible, as the state cannot be applied to it here.
        window.LayoutState = state == 1 || state == 2 ? state : 0;
        if (state == 1 || state == 2) {
            if (frame->isVisible()) state == 1 ? frame->showMinimized() : frame->showMaximized();
            // A minimised or maximised window takes no place or column widths from here.
            return;
        }
        // Back to the normal state first, because the geometry set at the end is meant for a
        // normal window.
        if (frame->isVisible() && (frame->isMaximized() || frame->isMinimized())) frame->showNormal();
    }

    // Column widths.
    TableGridModel& model = window.gridModel();
    // Running width of the grid in twips, used for the window's width in the tutorial: each
    // column's width plus 50, hidden columns adding just the 50.
    double sum = 0;
    for (int i = 0; i < model.columnCount(); ++i) {
        GridColumn& c = model.column(i);
        if (c.visible) {
            double w;
            // In the tutorial a column is as wide as its caption plus 250 twips: 80 pixels at 15
            // twips give 1200 + 250 = 1450.
            if (core::state().TutorialActive) w = QFontMetrics(window.font()).horizontalAdvance(c.caption) * tx + 250;
            else w = readNumber(section, columnKey(i)).value_or(c.width);
            // The minimum keeps a visible column from shrinking to nothing, whatever width was
            // stored.
            if (w < 250) w = 250;
            c.width = int(w);
            sum += w;
        } else {
            c.width = 0;
        }
        sum += 50;
    }
    sum += 200;  // the record selectors
    if (window.TDBGrid1) window.TDBGrid1->syncColumns();

    const double gridTop = window.TDBGrid1 ? window.TDBGrid1->geometry().top() * ty : 0;
    double height = readNumber(section, kHeight).value_or(frame->height() * ty);
    if (window.TableIndex() == 11) {
        const double mainH = MainHeightTwips();
        // Table 11 ignores its stored height. With a main window 12000 high and the grid starting
        // at 600, 3000 is below 12000 and the height becomes 9700; in a main window too low for
        // that it is just the grid's top plus 100.
        height = gridTop + 2400 < mainH ? mainH - 2300 : gridTop + 100;
    }
    // The window reaches at least 100 twips below the top of the grid, however small the stored
    // height is.
    if (gridTop + 100 > height) height = gridTop + 100;

    double width, top, left;
    if (core::state().TutorialActive) {
        width = sum + 200;
        const auto& place = core::tutorialServices().Placement;
        // Both the function and its answer may be absent; either way the window is centred on the
        // main window's width at the top.
        if (const std::optional<core::TutorialPlacement> t = place ? place() : std::nullopt) {
            // Centred in the free space right of the tutorial window, twice
            // the height of the "Main" toolbar down.
            const double tutorialRight = (t->left + t->width) * tx;
            // No wider than that space, so that it stays in the workspace.
            const double free = t->workspaceWidth * tx - tutorialRight;
            if (free > 0 && width > free) width = free;
            const double half = free / 2;
            top = 2.0 * t->mainToolbarHeight * ty;
            // With the tutorial ending at 6000 in a workspace of 18000, free is 12000 and half is
            // 6000; a window 5000 wide gets left = 6000 + 6000 - 2500 = 9500.
            left = tutorialRight + half - width / 2;
        } else {
            top = 0;
            left = (MainWidthTwips() - width) / 2;
        }
    } else {
        // A value not stored falls back to the frame's present one, converted to twips, so the
        // frame keeps it after the conversion back.
        width = readNumber(section, kWidth).value_or(frame->width() * tx);
        top = readNumber(section, kTop).value_or(frame->y() * ty);
        left = readNumber(section, kLeft).value_or(frame->x() * tx);
    }
    frame->setGeometry(int(std::lround(left / tx)), int(std::lround(top / ty)), std::max(1, int(std::lround(width / tx))),
                       std::max(1, int(std::lround(height / ty))));
    KeepInsideWorkspace(*frame);
}

// Places saved on a larger screen (or a larger main window) may lie partly
// outside this workspace.
void KeepInsideWorkspace(QWidget& frame) { core::KeepInsideWorkspace(frame); }

void SaveFormLayout(TableEditorTemplate& window)
{
    // The tutorial's computed places must not overwrite the ones the user arranged.
    if (core::state().TutorialActive) return;
    const QString section = window.descriptor().caption;
    QWidget* frame = window.frameWidget();
    const Qt::WindowStates st = frame->windowState();
    // Minimised is tested first, so a frame that is both minimised and maximised is stored as 1.
    const int state = st & Qt::WindowMinimized ? 1 : (st & Qt::WindowMaximized ? 2 : 0);
    settingsstore::SaveSetting(AppName(), section, kState, QString::number(state));
    // A minimised or maximised frame does not have its normal geometry, so the place stored
    // earlier is left as it is.
    if (state == 0) {
        const double tx = TwipsPerPixelX();
        const double ty = TwipsPerPixelY();
        settingsstore::SaveSetting(AppName(), section, kLeft, numberText(frame->x() * tx));
        settingsstore::SaveSetting(AppName(), section, kTop, numberText(frame->y() * ty));
        settingsstore::SaveSetting(AppName(), section, kWidth, numberText(frame->width() * tx));
        settingsstore::SaveSetting(AppName(), section, kHeight, numberText(frame->height() * ty));
    }
    // Has to come before the loop, which takes the widths from the model and not from the view.
    if (window.TDBGrid1) window.TDBGrid1->storeColumnWidths();
    TableGridModel& model = window.gridModel();
    for (int i = 0; i < model.columnCount(); ++i) {
        const GridColumn& c = model.column(i);
        // Loading sets hidden columns to width 0, so the test on 200 keeps those zeros from being
        // stored.
        if (c.visible || c.width > 200) settingsstore::SaveSetting(AppName(), section, columnKey(i), numberText(c.width));
    }
}

void FitGridToForm(TableEditorTemplate& window, bool fit)
{
    // The grid follows the window through the window's layout; without the
    // fit flag it keeps its size.
    if (!window.TDBGrid1 || window.frameWidget()->isMinimized()) return;
    if (QLayout* l = window.layout()) l->setEnabled(fit);
}

// Setting keyCode to 0 marks the key as used. Enter steps to the next cell, or to the previous one
// with Shift, through the view if there is one and otherwise through the controller.
void FormKeyDown(TableEditorTemplate& window, int& keyCode, int shift)
{
    if (keyCode == vbkeys::Return) {
        keyCode = 0;
        const bool back = shift & vbkeys::ShiftMask;
        if (window.TDBGrid1) back ? window.TDBGrid1->navigatePrevious() : window.TDBGrid1->navigateNext();
        else back ? window.grid().movePreviousCell() : window.grid().moveNextCell();
    } else if (keyCode == vbkeys::F3) {
        // Run, the search goes no further: a cell editor passes the key on
        // to its grid, where it would run again.
        if (FindNextHook() && FindNextHook()()) keyCode = 0;
    } else if (keyCode == vbkeys::Key4 && shift == 0) {
        modGlobals::SetDataChanged(true);
    }
}

// Turns the fractions into twips for the present main window and stores them as settings; it moves
// no window itself. Only an existing file that cannot be read counts as failure, and then no
// setting has been changed.
bool LoadTableDefaults()
{
    const QString path = defaultsPathForReading();
    const bool exists = QFileInfo::exists(path);
    std::optional<QList<Fractions>> lines;
    if (exists) {
        lines = readDefaultsFile(path);
        if (!lines) {
            defaultsError(QStringLiteral("Error reading Table Default File TAVO.DEF"));
            return false;
        }
    } else {
        lines = QList<Fractions>();  // no file anywhere: the built-in places
    }
    const double w = MainWidthTwips();
    const double h = MainHeightTwips();
    int lineNo = 0;
    for (qint16 id = 1; id <= 15; ++id) {
        ITableWindow* form = mainForm(id);
        if (!form) continue;
        // Lines belong to windows in order of id, counting only ids that have a window. Beyond the
        // last line the cascade applies: id 9 gives 9 % 8 = 1, so left 0.04 and top 0.07.
        const Fractions f = lineNo < lines->size() ? lines->at(lineNo) : cascade(id);
        // Counted before the cast, so a window of another kind still uses up its line.
        // SaveTableDefaults counts the same way, and the two must stay in step or places move to
        // the wrong windows.
        ++lineNo;
        auto* t = dynamic_cast<TableEditorTemplate*>(form);
        if (!t) continue;
        const QString section = t->descriptor().caption;
        settingsstore::SaveSetting(AppName(), section, kLeft, numberText(f.left * w));
        settingsstore::SaveSetting(AppName(), section, kTop, numberText(f.top * h));
        settingsstore::SaveSetting(AppName(), section, kWidth, numberText(f.width * w));
        settingsstore::SaveSetting(AppName(), section, kHeight, numberText(f.height * h));
    }
    return true;
}

bool SaveTableDefaults()
{
    const double w = MainWidthTwips();
    const double h = MainHeightTwips();
    // Lines of windows that cannot tell their place come from the file read.
    std::optional<QList<Fractions>> previous;
    // An unreadable file leaves previous empty, and the cascade then fills in.
    if (QFileInfo::exists(defaultsPathForReading())) previous = readDefaultsFile(defaultsPathForReading());

    QStringList out;
    int lineNo = 0;
    for (qint16 id = 1; id <= 15; ++id) {
        ITableWindow* form = mainForm(id);
        if (!form) continue;
        Fractions f = previous && lineNo < previous->size() ? previous->at(lineNo) : cascade(id);
        ++lineNo;
        if (auto* t = dynamic_cast<TableEditorTemplate*>(form)) {
            const QString section = t->descriptor().caption;
            QWidget* frame = t->frameWidget();
            // A loaded window reports its actual place; one that is not loaded uses its settings,
            // and for a value missing there the line chosen above. The tests on w and h prevent a
            // division by zero.
            if (t->IsLoaded() && w > 0 && h > 0) {
                // Pixels to twips to fraction: x = 80 at 15 twips is 1200, which is 0.1 of a main
                // window 12000 wide.
                f = {frame->x() * TwipsPerPixelX() / w, frame->y() * TwipsPerPixelY() / h,
                     frame->width() * TwipsPerPixelX() / w, frame->height() * TwipsPerPixelY() / h};
            } else if (w > 0 && h > 0) {
                f.left = readNumber(section, kLeft).value_or(f.left * w) / w;
                f.top = readNumber(section, kTop).value_or(f.top * h) / h;
                f.width = readNumber(section, kWidth).value_or(f.width * w) / w;
                f.height = readNumber(section, kHeight).value_or(f.height * h) / h;
            }
        }
        auto num = [](double v) { return QString::number(v, 'g', 7); };
        out << num(f.left) + QLatin1Char(',') + num(f.top) + QLatin1Char(',') + num(f.width) + QLatin1Char(',') +
                   num(f.height);
    }
    const QString path = UserDefaultsPath();
    // The folder may not exist yet on first use, and opening the file would then fail.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the real one only on commit, so a failed
    // write leaves the earlier defaults in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        defaultsError(QStringLiteral("Error writing Table Default File TAVO.DEF"));
        return false;
    }
    QByteArray bytes;
    for (const QString& line : out) bytes += line.toLatin1() + "\n";
    if (!savefile::Write(file, bytes) || !savefile::Commit(file)) {
        defaultsError(QStringLiteral("Error writing Table Default File TAVO.DEF"));
        return false;
    }
    return true;
}

void UnloadTableForms()
{
    ports::BusyCursor busy;
    // Works on its own copy of the list, so the loop does not depend on the collection staying
    // unchanged while windows close.
    const auto netlists = modGlobals::g().NetlistCollection.Items();
    for (CNetList* n : netlists) {
        if (!n) continue;
        for (ITableWindow* w : n->Windows()) {
            if (!w->IsLoaded() || w->TableIndex() <= 0 || w->TableIndex() == 13) continue;
            // Closing the frame sends it a close event, so its close handling runs; windows
            // without such a frame are unloaded directly.
            if (auto* t = dynamic_cast<TableEditorTemplate*>(w)) t->frameWidget()->close();
            else w->Unload();
        }
    }
}

void CloseProgramWindows()
{
    UnloadTableForms();
    if (QWidget* main = MainWindow()) main->setWindowTitle(QStringLiteral("Velkora ") + ports::applicationTitle());
}

}  // namespace modFormSupport
