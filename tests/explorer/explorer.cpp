// The command explorer: drives the real main window (offscreen, the program's
// composition root with the scripted ports of the end-to-end tests) through
// long seeded random sequences of what a user can do, and checks after every
// step what must always hold:
// - no sanitizer report (the process dies; the runner sees it);
// - no table changed that the step does not act on;
// - every value of every table meets the rule of its column (the rule every
//   way in is held to: what typing takes, what the file holds);
// - after a save the file reads back (into a fresh model, in a process of its
//   own) with the tables held in memory;
// - no lock file of ours is left but the open program's;
// - the tools follow the clear rules of the state (no program: no Save,
//   Compile or table tools; a row in edit: no Compile);
// - every row being typed before the step is, after it, still in edit with
//   the same text or stored with it, unless the step answered OK or Yes to
//   "New data will be lost." (or the user's own keys, line tools or Abort
//   Edit acted on that very row);
// - a step whose "New data will be lost." was answered Cancel changed
//   nothing else: the same windows on screen, the same tab, no tutorial
//   started or ended, no netlist added or gone, the same program;
// - the status bar counts the rows of the window on screen and of no other,
//   and a window holding a row in edit has its line buttons off.
//
// Every step is written as one line of text before it runs, with the answers
// every dialog of the step gets, so a failing run can be replayed and cut
// down. The runner (the default mode) runs the steps in a child process of
// this program, notices a failure or a death, then replays shorter lists in
// fresh child processes until no step can be left out, and prints that list.
//
//   tavo_explorer [--seed S] [--steps N | --minutes M] [--out DIR]   explore and shrink
//   tavo_explorer --replay FILE                                       replay (and shrink) a list
//   tavo_explorer --child --seed S --steps N --record FILE            one run (used by the runner)
//   tavo_explorer --child --replay FILE                               one replay (used by the runner)
//   --skip-check NAME (compile-rule, tool-rules, tables, values, save, locks, typed-rows, cancel,
//   status, buttons) leaves a check out
//   tavo_explorer --dump FILE                                         a program file's tables, as read
#include "app/app_fixture.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/tables/frmSequenceTable.h"
#include "model/CFixtureTable.h"
#include "model/CTable.h"
#include "model/modDataValidation.h"
#include "programfile/ProgramFileFormat.h"
#include "shell/frmTutorial.h"
#include "support/testhome.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDialog>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolBar>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// ---------------------------------------------------------------- steps

// One thing the user does, with the answers its dialogs get. Fields are
// percent-encoded on the line, separated by " ; ".
struct Step {
    QString kind;  // tool, tab, type, key, menu, close, button, cell, rowsel
    QString arg;
    QStringList answers;  // message boxes: OK Cancel Yes No Abort Retry Ignore
    QStringList files;    // file pickers, in the fixture's folder ("" = Cancel)
    QStringList inputs;   // input boxes ("<cancel>" = Cancel)
    QStringList modal;    // modal dialogs: ok, reject, name:<text> (typed into its line edits, then OK)

    QString Line() const
    {
        auto enc = [](const QString& s) { return QString::fromLatin1(QUrl::toPercentEncoding(s, "/_:<>")); };
        auto list = [&](const QStringList& l) {
            QStringList out;
            for (const QString& s : l) out << enc(s);
            return out.join(',');
        };
        return QStringList{enc(kind), enc(arg), list(answers), list(files), list(inputs), list(modal)}.join(" ; ");
    }
    static Step Parse(const QString& line)
    {
        auto dec = [](const QString& s) { return QUrl::fromPercentEncoding(s.toLatin1()); };
        auto list = [&](const QString& s) {
            QStringList out;
            if (s.isEmpty()) return out;
            for (const QString& p : s.split(',')) out << dec(p);
            return out;
        };
        const QStringList f = line.split(" ; ");
        Step s;
        s.kind = f.value(0).isEmpty() ? QString() : dec(f.value(0));
        s.arg = dec(f.value(1));
        s.answers = list(f.value(2));
        s.files = list(f.value(3));
        s.inputs = list(f.value(4));
        s.modal = list(f.value(5));
        return s;
    }
};

ports::Answer AnswerOf(const QString& s)
{
    static const std::map<QString, ports::Answer> names{
        {"OK", ports::Answer::OK},       {"Cancel", ports::Answer::Cancel}, {"Abort", ports::Answer::Abort},
        {"Retry", ports::Answer::Retry}, {"Ignore", ports::Answer::Ignore}, {"Yes", ports::Answer::Yes},
        {"No", ports::Answer::No}};
    auto it = names.find(s);
    return it == names.end() ? ports::Answer::Cancel : it->second;
}

struct Options {
    quint64 seed = 1;
    qint64 steps = 200;
    double minutes = 0;
    QString record;  // the steps written as they run
    QString replay;  // steps read from this file
    QString exe;
    // Checks left out (compile-rule, tool-rules, tables, values, save, locks): to hunt
    // past a fault already known.
    QStringList skip;
};
Options opts;

// ---------------------------------------------------------------- tables

// Every table of every netlist, row by row as text: "NETLIST/table id" -> rows.
using Snapshot = std::map<QString, QStringList>;

QString TableKey(const CNetList& n, int id) { return n.NetlistName().toUpper() + "/" + QString::number(id); }

Snapshot TakeSnapshot()
{
    Snapshot s;
    for (CNetList* n : modGlobals::g().NetlistCollection.Items()) {
        if (!n) continue;
        for (int id = tblGroups; id <= tblCode; ++id) {
            CTable* t = n->GetTable(qint16(id));
            if (!t) continue;
            QStringList rows;
            const RowStore& r = t->gridarray;
            for (int row = 1; row <= r.UpperBound(1); ++row) {
                QStringList cells;
                for (int c = r.LowerBound(2); c <= r.UpperBound(2); ++c) cells << r.Value(row, c).toString();
                rows << cells.join('\t');
            }
            s[TableKey(*n, id)] = rows;
        }
    }
    return s;
}

QString KeyOf(const CTable* t)
{
    if (!t) return {};
    for (CNetList* n : modGlobals::g().NetlistCollection.Items())
        for (int id = tblGroups; id <= tblCode; ++id)
            if (n && n->GetTable(qint16(id)) == t) return TableKey(*n, id);
    return {};
}

// As text.
QString SnapshotText(const Snapshot& s)
{
    QString out;
    for (const auto& [k, rows] : s) {
        out += "== " + k + "\n";
        for (const QString& r : rows) out += r + "\n";
    }
    return out;
}

// Whether the file keeps column c of table as its own value. A column its
// record leaves out is given by the reader (the row's position, the index of
// the record's netlist) or by the program after reading: what memory holds
// there is bookkeeping nothing reads back. Tables without a record (the
// sequence list, made from the sequence) are compared whole.
bool KeptByTheFile(int table, int c)
{
    bool recorded = false;
    for (const programfile::TableRecord& r : programfile::TableRecords()) {
        if (r.tableId != table) continue;
        recorded = true;
        for (const programfile::FieldSpec& f : r.fields)
            if (f.column == c) return true;
    }
    return !recorded;
}

// Whether the tables read back are those in memory, as far as the file holds
// them: a cell left empty in memory reads back as a number where the file
// keeps its column as numbers (0), a column the file does not keep is not
// compared (KeptByTheFile), and a colour "(none)" is stored as 0 (both show
// "(none)"). Every other cell, and every row, reads back as it is.
bool SameTables(const QString& memory, const QString& disk)
{
    const QStringList a = memory.split('\n');
    const QStringList b = disk.split('\n');
    if (a.size() != b.size()) return false;
    int table = -1;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].startsWith("== ")) table = a[i].section('/', -1).toInt();
        if (a[i] == b[i]) continue;
        const QStringList ca = a[i].split('\t');
        const QStringList cb = b[i].split('\t');
        if (ca.size() != cb.size()) return false;
        for (qsizetype c = 0; c < ca.size(); ++c) {
            if (ca[c] == cb[c] || !KeptByTheFile(table, int(c))) continue;
            const auto field = programfile::TableFieldType(table, int(c));
            bool number = false;
            cb[c].toLongLong(&number);
            const bool numberColumn = !field || *field != programfile::FieldType::String;
            const bool colour = ((table == tblWire && (c == 1 || c == 2)) || (table == tblGroups && (c == 3 || c == 4)));
            if (ca[c].isEmpty() && number && numberColumn) continue;
            if (colour && ca[c] == "(none)" && cb[c] == "0") continue;
            return false;
        }
    }
    return true;
}

// Every open table window (MAIN's docked sequence window too).
std::vector<TableEditorTemplate*> TableWindows()
{
    std::vector<TableEditorTemplate*> out;
    for (CNetList* n : modGlobals::g().NetlistCollection.Items()) {
        if (!n) continue;
        for (int id = tblGroups; id <= tblCode; ++id) {
            CTable* t = n->GetTable(qint16(id));
            if (t && t->TableForm)
                if (auto* w = dynamic_cast<TableEditorTemplate*>(t->TableForm.get())) out.push_back(w);
        }
    }
    return out;
}

TableEditorTemplate* WindowOf(QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (auto* t = dynamic_cast<TableEditorTemplate*>(w)) return t;
    return nullptr;
}

// ---------------------------------------------------------------- rows being typed

const QString kLost = QStringLiteral("New data will be lost.");

// A row being typed in a window: what each of its grid columns shows, and
// which of them the user types into (visible, not locked).
struct TypedRow {
    QPointer<TableEditorTemplate> window;
    const CTable* table = nullptr;
    QString where;
    QStringList texts;
    QList<bool> typable;
};

QStringList RowTexts(TableEditorTemplate& w)
{
    QStringList out;
    const TableGridModel& m = *w.grid().model();
    const GridController& c = w.grid();
    for (int col = 0; col < m.columnCount(); ++col)
        out << (c.editActive() && c.cellModified() && col == c.col() ? c.text() : m.cellText(c.bookmark(), col));
    return out;
}

// Every row being typed that holds something typed: a cell the user can type
// into that is not empty (a row number the window fills in is no typing).
std::vector<TypedRow> TypedRows()
{
    std::vector<TypedRow> out;
    for (TableEditorTemplate* w : TableWindows()) {
        if (!w->EditPending()) continue;
        TypedRow r{w, w->ParentTable(), KeyOf(w->ParentTable()), RowTexts(*w), {}};
        const TableGridModel& m = *w->grid().model();
        bool typed = false;
        // The sequence fills its line, description and version itself.
        const bool sequence = dynamic_cast<frmSequenceTable*>(w) != nullptr;
        for (int c = 0; c < r.texts.size() && c < m.columnCount(); ++c) {
            r.typable << (m.column(c).visible && !m.column(c).locked &&
                          !(sequence && frmSequenceTable::IsProgramColumn(c)));
            if (r.typable.last() && !r.texts[c].trimmed().isEmpty()) typed = true;
        }
        if (typed) out.push_back(r);
    }
    return out;
}

bool SameText(const QString& a, const QString& b)
{
    if (a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0) return true;
    // A test point is written in its own form ("-5" is "0-005").
    if (const QString point = CFixtureTable::GetTestPoint(a); !point.isEmpty() && point == b.trimmed()) return true;
    bool na = false, nb = false;
    const double x = a.trimmed().toDouble(&na), y = b.trimmed().toDouble(&nb);
    return na && nb && x == y;
}

bool TableExists(const CTable* t)
{
    for (CNetList* n : modGlobals::g().NetlistCollection.Items())
        for (int id = tblGroups; id <= tblCode; ++id)
            if (n && n->GetTable(qint16(id)) == t) return true;
    return false;
}

// Whether a row shows what was typed: each cell typed into shows its text (a
// cell left empty may have been filled in by the window, and one the user
// does not type into, a row number, may be given anew).
// Stored, a row may also have given up a cell its other cells do not take
// (the parameter of a sequence command that takes none).
bool ShowsTyped(const TypedRow& r, const std::function<QString(int)>& cell, bool stored = false)
{
    for (int c = 0; c < r.texts.size(); ++c) {
        if (!r.typable.value(c) || r.texts[c].trimmed().isEmpty()) continue;
        const QString now = cell(c);
        if (stored && now.trimmed().isEmpty()) continue;
        if (!SameText(r.texts[c], now)) return false;
    }
    return true;
}

// Whether the row is still being typed with its text, or stored with it.
bool RowKept(const TypedRow& r)
{
    if (!r.window || !TableExists(r.table)) return false;
    TableEditorTemplate& w = *r.window;
    if (w.EditPending()) {
        const QStringList now = RowTexts(w);
        if (ShowsTyped(r, [&](int c) { return now.value(c); })) return true;
    }
    const TableGridModel& m = *w.grid().model();
    for (int b = 1; b <= m.storeRows(); ++b)
        if (ShowsTyped(r, [&](int c) { return c < m.columnCount() ? m.cellText(b, c) : QString(); }, true))
            return true;
    return false;
}

// What is on screen, as a Cancel must leave it.
struct Screen {
    std::set<const void*> windows;  // the workspace's windows shown
    bool docked = false;
    QString tab;
    bool tutorial = false;
    QStringList netlists;
    bool open = false;
    QString file;
    bool operator==(const Screen&) const = default;
};

// ---------------------------------------------------------------- the explorer

constexpr const char* kBroadTools[] = {
    // Commands that change tables beyond the row in edit, by design.
    "ID_NewNetlistTab", "ID_DeleteNetlistTab", "ID_RenameNetlistTab", "ID_ImportPID", "ID_Settings",
    "ID_Properties", "ID_TAVOSettings", "ID_FeatureCodes", "ID_AssemblyOrder", "ID_ZEVTestCompile",
    "ID_CopyTablefromOtherTab", "ID_CopyTablefromOtherFile", "ID_ClearTable", "ID_GroupsTutorial", "ID_Compile",
    // Opening the program open again (or any other) reads its tables anew.
    "ID_Open", "ID_New", "ID_Close", "ID_Exit"};
constexpr const char* kLineTools[] = {"ID_Cut", "ID_Paste", "ID_AddLine", "ID_InsertLine", "ID_DeleteLine",
                                      "ID_AbortEdit"};
// Commands that store the rows being typed and then replace the tables they
// were typed in, or read the program again (Save As), by design.
constexpr const char* kReplacingTools[] = {
    "ID_ImportPID",   "ID_CopyTablefromOtherTab", "ID_CopyTablefromOtherFile", "ID_DeleteNetlistTab", "ID_Settings",
    "ID_FeatureCodes", "ID_AssemblyOrder",        "ID_ZEVTestCompile",         "ID_SaveAs",           "ID_SaveAsTemplate"};
// Commands that leave the program for the outside world (a browser, another
// program, the serial port's device) are not clicked.
constexpr const char* kSkippedTools[] = {"ID_Help",         "ID_ZEVHelp",      "ID_QuickStart", "ID_AnalyzerGuide",
                                         "ID_ApplicationNotes", "ID_WebSite", "ID_Labels"};
constexpr const char* kTableTools[] = {"ID_ViewAllTables", "ID_HideAllTables", "ID_Connectors", "ID_Switches",
                                       "ID_Wires",         "ID_Pins",          "ID_Splices",    "ID_Components",
                                       "ID_TestParameters", "ID_Groups",       "ID_Fixture",    "ID_Colors",
                                       "ID_ReversiblePairs", "ID_Messages"};

template <size_t N>
bool In(const char* const (&list)[N], const QString& s)
{
    return std::any_of(std::begin(list), std::end(list), [&](const char* x) { return s == QLatin1String(x); });
}

class Explorer : public apptest::AppTest, public QObject {
public:
    void TestBody() override {}

    void Start()
    {
        SetUp();
        Started();
    }
    void Stop() { TearDown(); }

    // A failure found by the checks; empty while all holds.
    QString failure;
    quint64 stepsRun = 0;

    // ---------------------------------------------------------- generating

    Step Generate(std::mt19937_64& rng)
    {
        auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, std::max(0, n - 1))(rng)); };
        auto chance = [&](int percent) { return pick(100) < percent; };
        Step s;
        // Answers for whatever the step asks.
        static const QStringList answerNames{"OK", "Cancel", "Yes", "No", "OK", "Yes", "Retry", "Ignore", "Abort"};
        for (int i = 0, n = 1 + pick(4); i < n; ++i) s.answers << answerNames[pick(answerNames.size())];
        const QStringList programs = QDir(path("Programs")).entryList({"*.tvf", "*.zev", "*.tvt"}, QDir::Files,
                                                                      QDir::Name);
        for (int i = 0, n = 1 + pick(2); i < n; ++i) {
            switch (pick(6)) {
            case 0: s.files << QString(); break;
            case 1: s.files << QStringLiteral("Templates/tavo_def.tvt"); break;
            case 2:
            case 3:
                s.files << (programs.isEmpty() ? QStringLiteral("Programs/P1.tvf") : "Programs/" + programs[pick(programs.size())]);
                break;
            default: s.files << QStringLiteral("Programs/P%1.tvf").arg(pick(4)); break;
            }
        }
        static const QStringList names{"NX", "N2", "Netlist1", "MAIN", "", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",
                                       "N\xC3\xA4", "<cancel>", "MANUAL NETLISTS", "N 3"};
        for (int i = 0, n = 1 + pick(2); i < n; ++i) s.inputs << QString::fromUtf8(names[pick(names.size())].toUtf8());
        for (int i = 0, n = 1 + pick(2); i < n; ++i) {
            const int k = pick(10);
            s.modal << (k < 5 ? QStringLiteral("reject") : k < 8 ? QStringLiteral("ok") : "name:" + names[pick(names.size())]);
        }

        const bool open = modGlobals::g().ProgramOpen;
        if (open && chance(8)) return ClipboardStep(pick, std::move(s));
        int kind = pick(100);
        if (!open && kind < 80) kind = 0;  // mostly the file commands until a program is open
        if (kind < 30) {
            s.kind = "tool";
            QStringList ids;
            if (!open && chance(85)) {
                ids = {"ID_New", "ID_Open"};
            } else {
                for (const auto& d : toolbars::toolDefinitions()) {
                    if (d.kind == toolbars::ToolKind::Menu || In(kSkippedTools, d.id)) continue;
                    QAction* a = tools->Tool(d.id);
                    if (a && a->isEnabled()) ids << d.id;
                }
                // Exit and the commands that end the program less often.
                if (chance(70)) {
                    ids.removeAll("ID_Exit");
                    ids.removeAll("ID_Close");
                    ids.removeAll("ID_New");
                    ids.removeAll("ID_Open");
                }
            }
            if (ids.isEmpty()) ids << "ID_New";
            s.arg = ids[pick(ids.size())];
        } else if (kind < 42) {
            s.kind = "tool";
            s.arg = QString::fromLatin1(kTableTools[pick(int(std::size(kTableTools)))]);
            // MAIN's shared windows, on screen while another tab is current.
            const CNetList* current = modGlobals::g().CurrentNetlist;
            if (current && current != modGlobals::g().MainNetlist && chance(25)) {
                static const QStringList shared{"ID_Messages", "ID_Colors", "ID_TestParameters"};
                s.arg = shared[pick(shared.size())];
            }
        } else if (kind < 50) {
            s.kind = "tab";
            const QStringList tabs = Tabs();
            s.arg = tabs.isEmpty() ? QString() : tabs[pick(tabs.size())];
        } else if (kind < 65) {
            s.kind = "type";
            static const QStringList texts{"W9", "10", "J1", "1", "0", "-5", "99999999", "A B", "END", "x",
                                           "\xE2\x82\xAC\xC3\xA4", "\"", ",", "12.5", "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                           "2", "RED", "P1", "3"};
            s.arg = QString::fromUtf8(texts[pick(texts.size())].toUtf8());
        } else if (kind < 75) {
            s.kind = "key";
            static const QStringList keys{"Tab", "Return", "Escape", "Up", "Down", "Left", "Right", "Delete",
                                          "Backspace", "Tab", "Return", "Ctrl+C", "Ctrl+V", "Ctrl+X", "Home", "End",
                                          "F2", "Alt+Down", "Backtab", "Space", "Ctrl+Tab", "Ctrl+F4"};
            s.arg = keys[pick(keys.size())];
        } else if (kind < 78) {
            s.kind = "menu";
            static const QString letters = QStringLiteral("FENSWTHZ");
            s.arg = QStringLiteral("%1 %2").arg(letters[pick(letters.size())]).arg(pick(16));
        } else if (kind < 82) {
            s.kind = "close";
            const QStringList w = SubWindowTitles();
            s.arg = w.isEmpty() ? QString() : w[pick(w.size())];
        } else if (kind < 92) {
            s.kind = "button";
            const QStringList b = Buttons();
            s.arg = b.isEmpty() ? QString() : b[pick(b.size())];
        } else if (kind < 97) {
            s.kind = "cell";
            s.arg = QStringLiteral("%1 %2").arg(1 + pick(6)).arg(pick(6));
        } else {
            s.kind = "rowsel";
            s.arg = QStringLiteral("%1 %2").arg(1 + pick(6)).arg(chance(30) ? "ctrl" : "");
        }
        return s;
    }

    QStringList Tabs() const
    {
        QStringList out;
        MainWorkspace* ws = MainWorkspace::Of(*main);
        if (!ws || !ws->TabBar || !ws->TabBar->Tabs || !ws->TabBar->Tabs->isVisible()) return out;
        TabStrip* t = ws->TabBar->Tabs;
        for (int i = 0; i < t->count(); ++i) out << t->tabText(i);
        return out;
    }

    QList<QMdiSubWindow*> SubWindows() const
    {
        QList<QMdiSubWindow*> out;
        MainWorkspace* ws = MainWorkspace::Of(*main);
        if (!ws || !ws->mdiArea) return out;
        for (QMdiSubWindow* s : ws->mdiArea->subWindowList())
            if (s->isVisible()) out << s;
        return out;
    }
    QStringList SubWindowTitles() const
    {
        QStringList out;
        for (QMdiSubWindow* s : SubWindows()) out << s->windowTitle();
        std::sort(out.begin(), out.end());
        return out;
    }

    // The buttons a user can click outside the toolbars: those of the windows
    // over the main window (Find, Find/Replace, the tutorial...) and those of
    // the active table window and the docked sequence window, each named by
    // where it is and what it says.
    std::vector<std::pair<QString, QAbstractButton*>> ButtonList() const
    {
        std::vector<std::pair<QString, QAbstractButton*>> out;
        auto add = [&](QWidget* root, const QString& where) {
            if (!root || !root->isVisible()) return;
            for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
                if (!(qobject_cast<QPushButton*>(b) || qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)))
                    continue;
                if (!b->isVisible() || !b->isEnabled()) continue;
                QString key = where + "/" + b->objectName() + "/" + b->text();
                out.emplace_back(key, b);
            }
        };
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == main.get() || !w->isVisible() || qobject_cast<QMenu*>(w)) continue;
            add(w, QString::fromLatin1(w->metaObject()->className()) + ":" + w->windowTitle());
        }
        if (QWidget* a = main->ActiveChild()) add(a, "active:" + a->objectName());
        if (MainWorkspace* ws = MainWorkspace::Of(*main))
            if (QWidget* d = ws->DockedSequenceWindow(); d && d != main->ActiveChild()) add(d, "docked");
        std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        // The same name twice: numbered in order.
        std::map<QString, int> seen;
        for (auto& [k, b] : out) {
            const int n = seen[k]++;
            if (n) k += "#" + QString::number(n);
        }
        return out;
    }
    QStringList Buttons() const
    {
        QStringList out;
        for (const auto& [k, b] : ButtonList()) out << k;
        return out;
    }

    Screen TakeScreen() const
    {
        Screen s;
        for (QMdiSubWindow* w : SubWindows()) s.windows.insert(w);
        if (MainWorkspace* ws = MainWorkspace::Of(*main))
            if (QWidget* d = ws->DockedSequenceWindow()) s.docked = d->isVisible();
        const auto& g = modGlobals::g();
        s.tab = g.CurrentNetlist ? g.CurrentNetlist->NetlistName() : QString();
        s.tutorial = core::state().TutorialActive;
        for (CNetList* n : g.NetlistCollection.Items())
            if (n) s.netlists << n->NetlistName();
        s.open = g.ProgramOpen;
        s.file = g.ProgramFilePath;
        return s;
    }
    static QString Describe(const Screen& s)
    {
        return QStringLiteral("%1 windows, docked %2, tab %3, tutorial %4, netlists %5, program %6")
            .arg(s.windows.size())
            .arg(s.docked)
            .arg(s.tab)
            .arg(s.tutorial)
            .arg(s.netlists.join(','))
            .arg(s.open ? s.file : QStringLiteral("none"));
    }

    // ---------------------------------------------------------- running

    void Started()
    {
        qApp->installEventFilter(this);
        showMainWindow();
        Settle();
    }

    // Posted events are delivered in a fixed way after every step.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // The step's answers for its dialogs.
    Step current_;
    int modalAt_ = 0;
    // A dialog of the step was answered with OK: it may act on any table (the
    // fixture window's new connector goes into the connector table).
    bool modalAccepted_ = false;
    // A dialog of the step took a name the user typed or pasted: the window
    // it came from may take that name into its row ("Add New Connector"
    // gives a pin row the connector it adds).
    std::set<const TableEditorTemplate*> namedThroughDialog_;

    void Arm(const Step& s)
    {
        current_ = s;
        modalAt_ = 0;
        modalAccepted_ = false;
        namedThroughDialog_.clear();
        auto& p = prompts();
        p.answers.clear();
        p.fileNames.clear();
        p.inputs.clear();
        p.directories.clear();
        for (const QString& a : s.answers) p.answers.enqueue(AnswerOf(a));
        // File names are kept relative to the fixture's folder.
        for (const QString& f : s.files) p.fileNames.enqueue(f.isEmpty() ? QString() : path(f));
        for (const QString& i : s.inputs) p.inputs.enqueue(i == "<cancel>" ? QString() : i);
        p.defaultAnswer = ports::Answer::Cancel;
        p.shown.clear();
        p.answered.clear();
    }

    // A modal dialog shown during a step is answered from the step: its OK,
    // its close box, or names typed into its fields and then OK. One that
    // stays up after its answer is closed.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show) {
            auto* d = qobject_cast<QDialog*>(o);
            if (d && d->isWindow() &&
                (d->isModal() || d->windowModality() != Qt::NonModal ||
                 QLatin1String(d->metaObject()->className()) == QLatin1String("dlgCustomizeToolbars"))) {
                QPointer<QDialog> dp(d);
                // Once the step's answers are used up, every dialog is closed.
                const QString answer = current_.modal.value(modalAt_++, QStringLiteral("reject"));
                QTimer::singleShot(0, d, [this, dp, answer] { AnswerModal(dp, answer, 0); });
            }
        }
        return false;
    }

    void AnswerModal(QPointer<QDialog> d, const QString& answer, int round)
    {
        if (!d || !d->isVisible()) return;
        if (round >= 3) {
            d->done(QDialog::Rejected);
            if (d && d->isVisible()) d->hide();
            return;
        }
        const QString cls = QLatin1String(d->metaObject()->className());
        // The download and print dialogs reach devices: only closed.
        const bool closeOnly = cls == "frmDownload" || cls == "frmPrint" || cls == "frmZEVPrint" ||
                               cls == "dlgCustomizeToolbars" || round > 0;
        if (answer == "reject" || closeOnly) {
            d->reject();
        } else {
            modalAccepted_ = true;
            if (answer.startsWith("name:") || answer == "paste") {
                if (TableEditorTemplate* w = WindowOf(d->parentWidget())) namedThroughDialog_.insert(w);
                if (auto* w = dynamic_cast<TableEditorTemplate*>(main->ActiveChild())) namedThroughDialog_.insert(w);
            }
            if (answer.startsWith("name:")) {
                for (QLineEdit* e : d->findChildren<QLineEdit*>())
                    if (e->isVisible() && e->isEnabled() && !e->isReadOnly()) e->setText(answer.mid(5));
            }
            if (answer == "paste") PasteIntoBoxes(*d);
            QAbstractButton* ok = nullptr;
            for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) {
                if (!b->isVisible() || !b->isEnabled()) continue;
                const QString t = b->text().remove('&');
                if (b->objectName() == "cmdOK" || t == "OK" || t == "Ok") {
                    ok = b;
                    break;
                }
            }
            if (ok)
                ok->click();
            else
                d->accept();
        }
        QPointer<QDialog> dp(d);
        QTimer::singleShot(0, qApp, [this, dp, answer, round] { AnswerModal(dp, answer, round + 1); });
    }

    bool Fail(const QString& what)
    {
        if (failure.isEmpty()) failure = what;
        return false;
    }

    QStringList Locks() const
    {
        QStringList out;
        QDirIterator it(dir_.path(), {"*.lck", "*.LCK"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) out << QFileInfo(it.next()).absoluteFilePath();
        out.sort();
        return out;
    }

    static QByteArray Hash(const QString& file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
    }

    // Runs one step and checks what holds after it; false on a failure.
    bool Run(const Step& s)
    {
        auto& g = modGlobals::g();
        const Snapshot before = g.ProgramOpen ? TakeSnapshot() : Snapshot();
        const QString fileBefore = g.ProgramFilePath;
        const bool openBefore = g.ProgramOpen;
        const QByteArray hashBefore = g.ProgramOpen ? Hash(g.ProgramFilePath) : QByteArray();
        // Tables that may change: those of rows in edit, and the one the step types into.
        std::set<QString> mayChange;
        for (TableEditorTemplate* w : TableWindows())
            if (w->grid().rowDirty() || w->grid().editActive()) mayChange.insert(KeyOf(w->ParentTable()));
        auto addFocused = [&] {
            if (TableEditorTemplate* w = WindowOf(QApplication::focusWidget())) mayChange.insert(KeyOf(w->ParentTable()));
            if (auto* w = dynamic_cast<TableEditorTemplate*>(main->ActiveChild())) mayChange.insert(KeyOf(w->ParentTable()));
        };
        bool broad = false;
        bool exited = false;
        // The rows being typed, and what is on screen, before the step; the
        // windows whose row the step itself types into or drops by design
        // (the user's keys, a line tool, Abort Edit, Clear Table), and
        // whether the step replaces the tables a row was typed in.
        const std::vector<TypedRow> typedBefore = TypedRows();
        const Screen screenBefore = TakeScreen();
        // Where the keys and the active window were: named when a check fails.
        auto where = [this] {
            QWidget* a = main->ActiveChild();
            TableEditorTemplate* f = WindowOf(QApplication::focusWidget());
            return QStringLiteral("active %1, keys in %2")
                .arg(a ? a->windowTitle() : QStringLiteral("none"), f ? f->windowTitle() : QStringLiteral("no table window"));
        };
        const QString whereBefore = where();
        std::set<const TableEditorTemplate*> rowsActedOn;
        bool everyRowActedOn = false;
        bool tablesReplaced = false;
        auto actOnActiveRow = [&] {
            if (TableEditorTemplate* w = WindowOf(QApplication::focusWidget())) rowsActedOn.insert(w);
            if (auto* w = dynamic_cast<TableEditorTemplate*>(main->ActiveChild())) rowsActedOn.insert(w);
        };
        // What a command (a tool, or a menu item chosen by its keys) acts on.
        auto command = [&](const QString& id) {
            if (In(kBroadTools, id)) broad = true;
            if (In(kLineTools, id)) addFocused();
            // The active window's row is stored or given up by any command;
            // a save stores only rows in edit and changes nothing else.
            if (id != "ID_Save" && id != "ID_SaveAs") addFocused();
            if (In(kLineTools, id) || id == "ID_ClearTable") actOnActiveRow();
            if (id == "ID_AbortEdit") everyRowActedOn = true;
            if (In(kReplacingTools, id)) tablesReplaced = true;
        };

        Arm(s);
        if (s.kind == "tool") {
            QAction* a = tools->Tool(s.arg);
            if (!a || !a->isEnabled() || In(kSkippedTools, s.arg)) return true;
            command(s.arg);
            a->trigger();
            exited = s.arg == "ID_Exit" && !main->isVisible();
        } else if (s.kind == "menu") {
            // A menu opened by its access key, an item chosen with the
            // arrows and Return (a help item leaves the menu by Escape).
            const QStringList a = s.arg.split(' ');
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
            if (!target || a.value(0).size() != 1) return true;
            QTest::keyClick(target, Qt::Key(Qt::Key_A + (a[0][0].toLatin1() - 'A')), Qt::AltModifier);
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (int i = 0, n = a.value(1).toInt(); i < n; ++i) QTest::keyClick(menu, Qt::Key_Down);
                QAction* chosen = menu->activeAction();
                QString id;
                for (const auto& d : toolbars::toolDefinitions())
                    if (chosen && tools->Tool(d.id) == chosen) id = d.id;
                if (!chosen || chosen->menu() || !chosen->isEnabled() || id.isEmpty() || In(kSkippedTools, id)) {
                    QTest::keyClick(menu, Qt::Key_Escape);
                } else {
                    command(id);
                    QTest::keyClick(menu, Qt::Key_Return);
                    exited = id == "ID_Exit" && !main->isVisible();
                }
            }
            for (int i = 0; i < 5 && QApplication::activePopupWidget(); ++i) QApplication::activePopupWidget()->close();
        } else if (s.kind == "tab") {
            MainWorkspace* ws = MainWorkspace::Of(*main);
            if (!ws || !ws->TabBar || !ws->TabBar->Tabs) return true;
            TabStrip* tabs = ws->TabBar->Tabs;
            int at = -1;
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i) == s.arg) at = i;
            if (at < 0 || !tabs->isVisible() || !tabs->isEnabled()) return true;
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(at).center());
        } else if (s.kind == "type") {
            QWidget* target = QApplication::focusWidget();
            if (!target) return true;
            addFocused();
            actOnActiveRow();
            broad = broad || WindowOf(target) == nullptr;  // a dialog's field
            for (QChar c : s.arg) {
                QWidget* t = QApplication::focusWidget();
                if (!t) break;
                if (c.unicode() < 128) {
                    QTest::keyClick(t, c.toLatin1());
                } else {
                    // Text the file cannot hold goes in as the character typed.
                    QTest::sendKeyEvent(QTest::Press, t, Qt::Key_unknown, QString(c), Qt::NoModifier);
                    QTest::sendKeyEvent(QTest::Release, t, Qt::Key_unknown, QString(c), Qt::NoModifier);
                }
                Settle();
            }
        } else if (s.kind == "key") {
            QWidget* target = QApplication::focusWidget();
            if (!target) return true;
            addFocused();
            // The window keys (the next window, closing one) act on no row:
            // they take the keys away from it.
            if (!s.arg.startsWith("Ctrl+Tab") && s.arg != "Ctrl+F4") actOnActiveRow();
            if (!WindowOf(target)) broad = true;
            static const std::map<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys{
                {"Tab", {Qt::Key_Tab, {}}},          {"Backtab", {Qt::Key_Backtab, Qt::ShiftModifier}},
                {"Return", {Qt::Key_Return, {}}},    {"Escape", {Qt::Key_Escape, {}}},
                {"Up", {Qt::Key_Up, {}}},            {"Down", {Qt::Key_Down, {}}},
                {"Left", {Qt::Key_Left, {}}},        {"Right", {Qt::Key_Right, {}}},
                {"Delete", {Qt::Key_Delete, {}}},    {"Backspace", {Qt::Key_Backspace, {}}},
                {"Ctrl+C", {Qt::Key_C, Qt::ControlModifier}}, {"Ctrl+V", {Qt::Key_V, Qt::ControlModifier}},
                {"Ctrl+X", {Qt::Key_X, Qt::ControlModifier}}, {"Home", {Qt::Key_Home, {}}},
                {"End", {Qt::Key_End, {}}},          {"F2", {Qt::Key_F2, {}}},
                {"Alt+Down", {Qt::Key_Down, Qt::AltModifier}}, {"Space", {Qt::Key_Space, {}}},
                {"Ctrl+Tab", {Qt::Key_Tab, Qt::ControlModifier}}, {"Ctrl+F4", {Qt::Key_F4, Qt::ControlModifier}}};
            auto it = keys.find(s.arg);
            if (it == keys.end()) return true;
            QTest::keyClick(target, it->second.first, it->second.second);
        } else if (s.kind == "close") {
            QMdiSubWindow* sub = nullptr;
            for (QMdiSubWindow* w : SubWindows())
                if (w->windowTitle() == s.arg) sub = w;
            if (!sub) return true;
            if (TableEditorTemplate* w = WindowOf(sub->widget())) mayChange.insert(KeyOf(w->ParentTable()));
            sub->close();
        } else if (s.kind == "button") {
            QAbstractButton* b = nullptr;
            for (const auto& [k, btn] : ButtonList())
                if (k == s.arg) b = btn;
            if (!b) return true;
            // A dialog's buttons act on its table (Replace, the tutorial's steps...).
            broad = true;
            // A table window's own buttons, and those of its Find dialogs,
            // act on its row.
            if (TableEditorTemplate* w = WindowOf(b)) rowsActedOn.insert(w);
            else if (s.arg.startsWith("frmFind")) actOnActiveRow();
            QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        } else if (s.kind == "clip") {
            // Pasted into the cell in edit, the text acts on its row; a name
            // box's command passes the rows through its rule.
            if (!s.arg.startsWith("name:")) actOnActiveRow();
            if (!RunClipboardStep(s, broad, addFocused)) return true;
        } else if (s.kind == "cell" || s.kind == "rowsel") {
            auto* w = dynamic_cast<TableEditorTemplate*>(main->ActiveChild());
            if (!w || !w->isVisible()) return true;
            mayChange.insert(KeyOf(w->ParentTable()));
            const QStringList a = s.arg.split(' ');
            const int row = a.value(0).toInt();
            TableGridView* v = w->TDBGrid1;
            if (!v || !v->model() || row > v->model()->rowCount()) return true;
            if (s.kind == "cell") {
                const int col = a.value(1).toInt();
                if (col >= v->model()->columnCount() || v->isColumnHidden(col)) return true;
                const QRect r = v->visualRect(v->model()->index(row - 1, col));
                if (!r.isValid() || !v->viewport()->rect().contains(r.center())) return true;
                QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center(), QApplication::doubleClickInterval() + 10);
            } else {
                QHeaderView* h = v->verticalHeader();
                const int y = h->sectionViewportPosition(row - 1) + h->sectionSize(row - 1) / 2;
                if (!h->isVisible() || y < 0 || y > h->viewport()->height()) return true;
                QTest::mouseClick(h->viewport(), Qt::LeftButton, a.value(1) == "ctrl" ? Qt::ControlModifier : Qt::NoModifier,
                                  QPoint(4, y), QApplication::doubleClickInterval() + 10);
            }
        } else {
            return true;
        }
        Settle();
        if (::testing::Test::HasFailure()) return Fail("a check of the fixture failed");

        // No modal dialog left up.
        if (QWidget* m = QApplication::activeModalWidget(); m && m->isVisible())
            return Fail(QStringLiteral("a modal window stays open: %1").arg(QLatin1String(m->metaObject()->className())));

        // Lock files: only the open program's.
        QStringList allowed;
        if (g.ProgramOpen && !g.LockedFilePath.isEmpty())
            allowed << QFileInfo(modGlobals::LockFileName(g.LockedFilePath)).absoluteFilePath();
        if (g.ProgramOpen && !g.ProgramFilePath.isEmpty())
            allowed << QFileInfo(modGlobals::LockFileName(g.ProgramFilePath)).absoluteFilePath();
        for (const QString& l : Locks())
            if (!allowed.contains(l) && !opts.skip.contains("locks"))
                return Fail(QStringLiteral("a lock file is left behind: %1 (program open: %2)")
                                .arg(l, g.ProgramOpen ? g.ProgramFilePath : QStringLiteral("none")));

        // Rows being typed: none lost past the user's answer.
        bool lostAnsweredOK = false;
        bool lostAnsweredCancel = false;
        for (const auto& [text, answer] : prompts().answered) {
            if (text != kLost) continue;
            if (answer == ports::Answer::OK || answer == ports::Answer::Yes) lostAnsweredOK = true;
            else lostAnsweredCancel = true;
        }
        if (!lostAnsweredOK && !everyRowActedOn && !tablesReplaced && !opts.skip.contains("typed-rows")) {
            for (const TypedRow& r : typedBefore) {
                if (rowsActedOn.count(r.window.data()) || namedThroughDialog_.count(r.window.data())) continue;
                if (!RowKept(r)) {
                    QStringList asked;
                    for (const auto& [text, answer] : prompts().answered) asked << text.left(60);
                    const QString now = !r.window ? QStringLiteral("its window gone")
                                        : r.window->EditPending()
                                            ? QStringLiteral("in edit at row %1 (buffer of row %2): %3")
                                                  .arg(r.window->grid().bookmark())
                                                  .arg(r.window->grid().model()->pendingBookmark())
                                                  .arg(RowTexts(*r.window).join(" | "))
                                            : QStringLiteral("no row in edit");
                    QStringList stored;
                    if (r.window) {
                        const TableGridModel& m = *r.window->grid().model();
                        for (int b = 1; b <= m.storeRows() && b <= 8; ++b) {
                            QStringList cells;
                            for (int c = 0; c < m.columnCount(); ++c) cells << m.cellText(b, c);
                            stored << cells.join(" | ");
                        }
                    }
                    return Fail(QStringLiteral("a row being typed in %1 is gone without the user's OK: %2 (asked: %3; now "
                                               "%4; stored: %5)")
                                    .arg(r.where, r.texts.join(" | "), asked.join(" / "), now, stored.join(" / ")));
                }
            }
        }
        // A Cancel to that question stopped the step before anything changed.
        if (lostAnsweredCancel && !opts.skip.contains("cancel")) {
            const Screen now = TakeScreen();
            if (!(now == screenBefore))
                return Fail(QStringLiteral("Cancel to \"%1\" did not stop the step:\nbefore: %2\nafter: %3")
                                .arg(kLost, Describe(screenBefore), Describe(now)));
        }

        if (exited) {
            // The program ended: it starts again, its files kept.
            Restart();
            return failure.isEmpty();
        }
        if (!main->isVisible()) return Fail("the main window is gone without Exit");

        // The status bar counts the rows of the window on screen, and of no other.
        if (g.ProgramOpen && !opts.skip.contains("status")) {
            const QString status = modGlobals::StatusPanelText(3);
            QWidget* active = main->ActiveChild();
            if (status.endsWith(QLatin1String(" Records")) &&
                (!dynamic_cast<ITableWindow*>(active) || !status.startsWith(active->windowTitle() + ": ")))
                return Fail(QStringLiteral("the status bar says \"%1\" with %2 on screen")
                                .arg(status, active ? active->windowTitle() : QStringLiteral("no table window")));
        }
        // A window holding a row in edit has its line buttons off.
        if (!opts.skip.contains("buttons")) {
            for (TableEditorTemplate* w : TableWindows()) {
                if (!w->IsVisible() || !w->grid().rowDirty()) continue;
                for (const char* name : {"cmdAdd", "cmdInsert", "cmdDelete"})
                    if (auto* b = w->findChild<QPushButton*>(QLatin1String(name)); b && b->isVisible() && b->isEnabled())
                        return Fail(QStringLiteral("%1 is on in %2 while its row is in edit")
                                        .arg(QLatin1String(name), w->windowTitle()));
            }
        }

        // The tool rules.
        if (opts.skip.contains("tool-rules")) {
        } else if (!g.ProgramOpen) {
            for (const char* id : {"ID_Save", "ID_SaveAs", "ID_Compile", "ID_Close", "ID_Connectors", "ID_Wires",
                                   "ID_Pins", "ID_Messages", "ID_AddLine", "ID_DeleteLine", "ID_ViewAllTables"})
                if (tools->Enabled(id)) return Fail(QStringLiteral("%1 is on with no program open").arg(id));
        } else {
            bool inEdit = g.EditInProgress;
            for (TableEditorTemplate* w : TableWindows())
                if (w->grid().rowDirty()) inEdit = true;
            if (inEdit && tools->Enabled("ID_Compile") && !opts.skip.contains("compile-rule")) return Fail("Compile is on while a row is in edit");
        }

        // Tables: only what the step acts on changes.
        const bool sameProgram = openBefore && g.ProgramOpen && fileBefore == g.ProgramFilePath;
        // A colour cell's unknown colour added to the colours by the user's OK.
        bool colourAdded = false;
        for (const auto& [text, answer] : prompts().answered)
            if (text.startsWith(QLatin1String("Add '")) && text.endsWith(QLatin1String("' as a New Color?")) &&
                (answer == ports::Answer::OK || answer == ports::Answer::Yes))
                colourAdded = true;
        if (colourAdded && modGlobals::g().MainNetlist) mayChange.insert(TableKey(*modGlobals::g().MainNetlist, tblColor));
        if (sameProgram && !broad && !modalAccepted_ && !opts.skip.contains("tables")) {
            const Snapshot after = TakeSnapshot();
            for (const auto& [k, rows] : after) {
                auto it = before.find(k);
                if (it == before.end()) return Fail("a table appeared: " + k);
                // Save As (and Save As Template) reads the program again from its
                // new file: what the file keeps as a number comes back as one
                // (SameTables).
                const bool reread = s.kind == "tool" && (s.arg == "ID_SaveAs" || s.arg == "ID_SaveAsTemplate");
                auto text = [&](const QStringList& r) { return "== " + k + "\n" + r.join('\n') + "\n"; };
                const bool same = it->second == rows || (reread && SameTables(text(it->second), text(rows)));
                if (!same && !mayChange.count(k)) {
                    QStringList asked;
                    for (const auto& [text, answer] : prompts().answered) asked << text.left(60);
                    return Fail(QStringLiteral("table %1 changed by a step that does not act on it:\nbefore: %2\nafter: "
                                               "%3\n(before the step %4; after it %5; asked: %6)")
                                    .arg(k, it->second.join(" | "), rows.join(" | "), whereBefore, where(),
                                         asked.join(" / ")));
                }
            }
            for (const auto& [k, rows] : before)
                if (!after.count(k)) return Fail("a table went away: " + k);
        }

        if (g.ProgramOpen && !opts.skip.contains("values") && !ValuesMeetTheirRules()) return false;

        // After a save the file reads back as the tables are in memory.
        if (g.ProgramOpen && !g.DataChanged && !g.ProgramFilePath.isEmpty() && !opts.skip.contains("save") &&
            (Hash(g.ProgramFilePath) != hashBefore || fileBefore != g.ProgramFilePath) &&
            QFileInfo::exists(g.ProgramFilePath) && !g.ProgramFilePath.endsWith(".tvt", Qt::CaseInsensitive)) {
            // Only when this step wrote it (an Open reads it; nothing to compare then).
            const bool wrote = s.kind == "tool" && (s.arg == "ID_Save" || s.arg == "ID_SaveAs" ||
                                                     s.arg == "ID_Compile" || s.arg == "ID_Close");
            if (wrote || (fileBefore == g.ProgramFilePath && openBefore)) {
                const QString inMemory = SnapshotText(TakeSnapshot());
                const QString onDisk = Dump(g.ProgramFilePath);
                if (!SameTables(inMemory, onDisk))
                    return Fail("the saved file reads back with other tables:\n--- in memory\n" + inMemory +
                                "--- read back\n" + onDisk);
            }
        }
        return failure.isEmpty();
    }

    // ---------------------------------------------------------- values and the clipboard

    // Every value of every table meets the rule of its column: the typing
    // rule the gate of every way in applies (CTable::RefusedColumn), and no
    // text longer than its column takes.
    bool ValuesMeetTheirRules()
    {
        for (CNetList* n : modGlobals::g().NetlistCollection.Items()) {
            if (!n) continue;
            for (int id = tblGroups; id <= tblCode; ++id) {
                const CTable* t = n->GetTable(qint16(id));
                if (!t) continue;
                const RowStore& rows = t->gridarray;
                for (int r = 1; r <= rows.UpperBound(1); ++r) {
                    qint32 code = 0;
                    QString named;
                    int c = t->RefusedColumn(r, &code, &named);
                    for (int k = 0; c < 0 && k < int(t->FieldDefs.size()) && k < rows.ColumnCount(); ++k) {
                        const CFieldDef& rule = t->FieldDefs[size_t(k)];
                        if (rule.eFieldType == CFieldDef::Text && !rule.ReadOnly() &&
                            modDataValidation::CheckText(rows.Value(r, k), false, rule.Length) ==
                                modDataValidation::TooLong)
                            c = k, code = modDataValidation::TooLong;
                    }
                    if (c < 0) continue;
                    return Fail(QStringLiteral("a value its column does not take is stored: table %1 row %2 column "
                                               "%3 holds \"%4\" (code %5%6)")
                                    .arg(KeyOf(t)).arg(r).arg(c)
                                    .arg(legacy::ToText(rows.Value(r, c)).left(80)).arg(code)
                                    .arg(named.isEmpty() ? QString() : ", " + named));
                }
            }
        }
        return true;
    }

    // The texts the clipboard steps paste: blanks, tabs, line breaks,
    // characters typing refuses in some column or box, characters the file
    // cannot hold, text longer than a cell or a box takes, and plain text.
    static const QStringList& ClipboardTexts()
    {
        static const QStringList texts{
            "J9", "12", "abc", "A B", "  hi x  ", "J\t1", "P\t7", "K1\n", "two\nlines", "\r\n", "x~y", "~",
            "A B!\"", "my \"net\" 1", "N,1", "it's", QString::fromUtf8("\xCE\xA9" "5"), QString::fromUtf8("\xE4\xB8\xAD"),
            QString::fromUtf8("\xF0\x9F\x98\x80"), QString::fromUtf8("Zo\xC3\xAB"), QString(QChar(0x7F)) + "D",
            QString(QChar(0x07)) + "B", "1.5", "-3", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", QString(100, 'L'),
            QString(40000, 'M')};
        return texts;
    }

    // A clipboard step: the clipboard filled with one of the texts, pasted
    // by Ctrl+V (into the cell editor or box with the focus), by Edit >
    // Paste, or into the name box of New Netlist Tab or Rename Netlist Tab
    // (by the paste key, then OK).
    template <class Pick>
    Step ClipboardStep(Pick& pick, Step s)
    {
        static const char* const ways[] = {"ctrlv", "ctrlv", "paste", "name"};
        s.kind = "clip";
        const QString way = QLatin1String(ways[pick(int(std::size(ways)))]);
        s.arg = way + ":" + ClipboardTexts()[pick(int(ClipboardTexts().size()))];
        if (way == "name") s.modal = QStringList{"paste"};
        return s;
    }

    bool RunClipboardStep(const Step& s, bool& broad, const std::function<void()>& addFocused)
    {
        const QString way = s.arg.section(':', 0, 0);
        const QString text = s.arg.mid(way.size() + 1);
        QApplication::clipboard()->setText(text);
        ports_->clipboard->text = text;
        if (way == "ctrlv") {
            QWidget* target = QApplication::focusWidget();
            if (!target) return false;
            addFocused();
            if (!WindowOf(target)) broad = true;
            QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
            return true;
        }
        const char* tool = way == "paste" ? "ID_Paste" : tools->Enabled("ID_RenameNetlistTab") && text.size() % 2
                                                              ? "ID_RenameNetlistTab"
                                                              : "ID_NewNetlistTab";
        QAction* a = tools->Tool(QString::fromLatin1(tool));
        if (!a || !a->isEnabled()) return false;
        addFocused();
        broad = broad || way == "name";
        a->trigger();
        return true;
    }

    // The answer "paste" to a dialog: the clipboard pasted over the text of
    // its first box by the paste key, as a user pastes a name.
    static void PasteIntoBoxes(QDialog& d)
    {
        for (QLineEdit* e : d.findChildren<QLineEdit*>()) {
            if (!e->isVisible() || !e->isEnabled() || e->isReadOnly()) continue;
            e->setFocus();
            e->selectAll();
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
            return;
        }
    }

    // The tables of a program file as a fresh process reads them.
    QString Dump(const QString& file)
    {
        QTemporaryDir tmp;
        const QString copy = tmp.filePath(QFileInfo(file).fileName());
        QFile::copy(file, copy);
        QProcess p;
        p.start(opts.exe, {"--dump", copy});
        p.waitForFinished(-1);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    void Restart()
    {
        qApp->removeEventFilter(this);
        // The files stay: the fixture's folder lives as long as the fixture.
        TearDown();
        SetUp();
        Started();
    }
};

// ---------------------------------------------------------------- child: run steps

void EnvironmentForQt()
{
    // As the test programs have it: a temporary HOME, headless.
    static QTemporaryDir home;
    testsupport::UseTemporaryHome(home);
}

int RunChild(int argc, char** argv)
{
    EnvironmentForQt();
    // The offscreen platform's notices of what it cannot do would bury the report.
    static QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType t, const QMessageLogContext& c, const QString& m) {
        if (m.startsWith("This plugin does not support")) return;
        previous(t, c, m);
    });
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    QFile rec(opts.record);
    if (!opts.record.isEmpty() && !rec.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return 3;

    QList<Step> replay;
    if (!opts.replay.isEmpty()) {
        QFile f(opts.replay);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return 3;
        for (const QString& line : QString::fromUtf8(f.readAll()).split('\n'))
            if (!line.trimmed().isEmpty() && !line.startsWith('#')) replay << Step::Parse(line);
    }

    Explorer x;
    x.Start();
    if (::testing::Test::HasFailure()) {
        std::fprintf(stderr, "explorer: the main window did not start\n");
        return 1;
    }
    std::mt19937_64 rng(opts.seed);
    QElapsedTimer clock;
    clock.start();
    qint64 n = 0;
    int rc = 0;
    for (;; ++n) {
        Step s;
        if (!opts.replay.isEmpty()) {
            if (n >= replay.size()) break;
            s = replay[n];
        } else {
            if (opts.minutes > 0 ? clock.elapsed() > qint64(opts.minutes * 60000) : n >= opts.steps) break;
            s = x.Generate(rng);
        }
        if (rec.isOpen()) {
            rec.write((s.Line() + "\n").toUtf8());
            rec.flush();
        }
        // A step that never ends (a question asked again and again) is a
        // failure too: the runner sees the process die.
        ::alarm(180);
        if (!x.Run(s)) {
            std::fprintf(stderr, "explorer: step %lld (%s) failed: %s\n", n + 1, qPrintable(s.Line()),
                         qPrintable(x.failure));
            rc = 1;
            break;
        }
    }
    if (rc == 0) std::fprintf(stderr, "explorer: %lld steps, all held\n", n);
    x.Stop();
    return rc;
}

int RunDump(int argc, char** argv, const QString& file)
{
    EnvironmentForQt();
    QApplication app(argc, argv);
    testsupport::FakePorts ports;
    modGlobals::ResetState();
    QString p = file;
    if (modFileManagement::ReadProgramFile(p) != modFileManagement::Success) {
        std::printf("read failed: %s\n", qPrintable(ports.prompts->lastText()));
        return 0;
    }
    std::fputs(SnapshotText(TakeSnapshot()).toUtf8().constData(), stdout);
    modGlobals::DeleteLockFile(p);
    modGlobals::ResetState();
    return 0;
}

// ---------------------------------------------------------------- the runner

struct ChildResult {
    bool failed = false;
    QString why;
};

ChildResult RunSteps(const QStringList& args, bool quiet)
{
    QProcess p;
    p.setProcessChannelMode(quiet ? QProcess::SeparateChannels : QProcess::ForwardedChannels);
    QStringList all{"--child"};
    for (const QString& k : opts.skip) all << "--skip-check" << k;
    p.start(opts.exe, all + args);
    p.waitForFinished(-1);
    ChildResult r;
    const QString err = quiet ? QString::fromUtf8(p.readAllStandardError()) : QString();
    if (p.exitStatus() != QProcess::NormalExit) {
        r.failed = true;
        r.why = "died (signal)";
    } else if (p.exitCode() != 0) {
        r.failed = true;
        r.why = QStringLiteral("exit code %1").arg(p.exitCode());
    }
    if (r.failed && quiet) {
        // The first line of a sanitizer's report, or the explorer's own.
        for (const QString& l : err.split('\n'))
            if (l.contains("ERROR: AddressSanitizer") || l.contains("runtime error") || l.startsWith("explorer:")) {
                r.why += ": " + l.trimmed();
                break;
            }
    }
    return r;
}

bool WriteSteps(const QString& file, const QStringList& lines)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return false;
    f.write((lines.join('\n') + "\n").toUtf8());
    return true;
}

// Delta debugging: leaves out chunks, then single steps, while the failure
// stays; each candidate runs in a fresh process.
// The kind of a failure, as the shrinking keeps it: a sanitizer's report
// kind, or the explorer's message without the step that met it.
QString FailureKind(const QString& why)
{
    if (const int a = int(why.indexOf("AddressSanitizer: ")); a >= 0) return why.mid(a).section(' ', 0, 1);
    if (const int u = int(why.indexOf("runtime error: ")); u >= 0) return why.mid(u).left(60);
    if (const int e = int(why.indexOf(") failed: ")); e >= 0) return why.mid(e + 10).section(':', 0, 0).left(60);
    return why.section(':', 0, 0);
}

QStringList Shrink(QStringList steps, const QString& dir, const QString& kind)
{
    const QString cand = dir + "/candidate.steps";
    auto fails = [&](const QStringList& l) {
        WriteSteps(cand, l);
        const ChildResult r = RunSteps({"--replay", cand}, true);
        return r.failed && FailureKind(r.why) == kind;
    };
    int n = 2;
    while (steps.size() >= 2) {
        const int chunk = int((steps.size() + n - 1) / n);
        bool cut = false;
        for (int start = 0; start < steps.size(); start += chunk) {
            QStringList rest = steps.mid(0, start) + steps.mid(start + chunk);
            if (rest.isEmpty()) continue;
            if (fails(rest)) {
                steps = rest;
                n = std::max(n - 1, 2);
                cut = true;
                std::fprintf(stderr, "explorer: shrinking, %lld steps\n", qlonglong(steps.size()));
                break;
            }
        }
        if (!cut) {
            if (n >= steps.size()) break;
            n = std::min<int>(int(steps.size()), n * 2);
        }
    }
    return steps;
}

int RunRunner()
{
    const QString out = qEnvironmentVariable("EXPLORER_OUT", QDir::currentPath());
    QDir().mkpath(out);
    const QString rec = QStringLiteral("%1/explorer-%2.steps").arg(out).arg(opts.seed);
    std::printf("explorer: seed %llu\n", static_cast<unsigned long long>(opts.seed));
    std::fflush(stdout);
    QStringList args;
    if (!opts.replay.isEmpty()) {
        QFile::remove(rec);
        QFile::copy(opts.replay, rec);
        args << "--replay" << opts.replay;
    } else {
        args << "--seed" << QString::number(opts.seed) << "--record" << rec;
        if (opts.minutes > 0)
            args << "--minutes" << QString::number(opts.minutes);
        else
            args << "--steps" << QString::number(opts.steps);
    }
    const ChildResult r = RunSteps(args, false);
    if (!r.failed) return 0;
    std::printf("explorer: the run failed (%s); shrinking the steps of seed %llu\n", qPrintable(r.why),
                static_cast<unsigned long long>(opts.seed));
    std::fflush(stdout);
    QFile f(rec);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return 1;
    QStringList steps;
    for (const QString& l : QString::fromUtf8(f.readAll()).split('\n'))
        if (!l.trimmed().isEmpty() && !l.startsWith('#')) steps << l;
    f.close();
    QTemporaryDir tmp;
    WriteSteps(tmp.filePath("all.steps"), steps);
    const ChildResult again = RunSteps({"--replay", tmp.filePath("all.steps")}, true);
    if (!again.failed) {
        std::printf("explorer: the failure did not come again on replay (%lld steps in %s)\n",
                    qlonglong(steps.size()), qPrintable(rec));
        return 1;
    }
    std::printf("explorer: %s\n", qPrintable(again.why));
    std::fflush(stdout);
    const QStringList minimal = Shrink(steps, tmp.path(), FailureKind(again.why));
    const QString min = QStringLiteral("%1/explorer-%2.min.steps").arg(out).arg(opts.seed);
    WriteSteps(min, minimal);
    const ChildResult last = RunSteps({"--replay", min}, true);
    std::printf("explorer: %lld steps reproduce it (%s):\n", qlonglong(minimal.size()), qPrintable(last.why));
    for (const QString& l : minimal) {
        const Step s = Step::Parse(l);
        std::printf("  %s %s   [answers %s; files %s; inputs %s; dialogs %s]\n", qPrintable(s.kind), qPrintable(s.arg),
                    qPrintable(s.answers.join(',')), qPrintable(s.files.join(',')), qPrintable(s.inputs.join(',')),
                    qPrintable(s.modal.join(',')));
    }
    std::printf("explorer: replay with: tavo_explorer --replay %s\n", qPrintable(min));
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    bool child = false;
    QString dump;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> QString { return i + 1 < argc ? QString::fromLocal8Bit(argv[++i]) : QString(); };
        if (a == "--child") child = true;
        else if (a == "--seed") opts.seed = next().toULongLong();
        else if (a == "--steps") opts.steps = next().toLongLong();
        else if (a == "--minutes") opts.minutes = next().toDouble();
        else if (a == "--record") opts.record = next();
        else if (a == "--replay") opts.replay = next();
        else if (a == "--dump") dump = next();
        else if (a == "--skip-check") opts.skip << next();
        else rest.push_back(argv[i]);
    }
    char self[4096];
    const ssize_t len = ::readlink("/proc/self/exe", self, sizeof self - 1);
    opts.exe = len > 0 ? QString::fromLocal8Bit(self, len) : QString::fromLocal8Bit(argv[0]);
    int n = int(rest.size());
    if (!dump.isEmpty()) return RunDump(n, rest.data(), dump);
    if (child) return RunChild(n, rest.data());
    QCoreApplication app(n, rest.data());
    return RunRunner();
}
