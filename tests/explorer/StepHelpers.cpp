#include "StepHelpers.h"
#include "TypedRows.h"

#include "Checks.h"
#include "Explorer.h"
#include "Screen.h"

#include "editors/frame/TableEditorTemplate.h"
#include "model/modGlobals.h"
#include "platform/grid/RowClipboardText.h"
#include "platform/toolbars/ToolDefs.h"

#include <QApplication>

#include <cstdio>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>

namespace explorer {

namespace {
bool In(std::initializer_list<const char*> list, const QString& s)
{
    return std::any_of(list.begin(), list.end(), [&](const char* x) { return s == QLatin1String(x); });
}
}  // namespace

bool ChangesAnyTable(const QString& id)
{
    return In({"ID_NewNetlistTab", "ID_DeleteNetlistTab", "ID_RenameNetlistTab", "ID_ImportPID", "ID_Settings",
               "ID_Properties", "ID_TAVOSettings", "ID_FeatureCodes", "ID_AssemblyOrder", "ID_ZEVTestCompile",
               "ID_CopyTablefromOtherTab", "ID_CopyTablefromOtherFile", "ID_ClearTable", "ID_GroupsTutorial",
               "ID_Compile",
               // Opening the program open again (or any other) reads its tables anew.
               "ID_Open", "ID_New", "ID_Close", "ID_Exit"},
              id);
}

bool IsLineTool(const QString& id)
{
    return In({"ID_Cut", "ID_Paste", "ID_AddLine", "ID_InsertLine", "ID_DeleteLine", "ID_AbortEdit"}, id);
}

bool ReplacesTables(const QString& id)
{
    return In({"ID_ImportPID", "ID_CopyTablefromOtherTab", "ID_CopyTablefromOtherFile", "ID_DeleteNetlistTab",
               "ID_Settings", "ID_FeatureCodes", "ID_AssemblyOrder", "ID_ZEVTestCompile", "ID_SaveAs",
               "ID_SaveAsTemplate"},
              id);
}

bool IsSkippedTool(const QString& id)
{
    return In({"ID_Help", "ID_ZEVHelp", "ID_QuickStart", "ID_AnalyzerGuide", "ID_ApplicationNotes", "ID_WebSite",
               "ID_Labels"},
              id);
}

const QStringList& TableTools()
{
    static const QStringList ids{"ID_ViewAllTables", "ID_HideAllTables", "ID_Connectors",    "ID_Switches",
                                 "ID_Wires",         "ID_Pins",          "ID_Splices",       "ID_Components",
                                 "ID_TestParameters", "ID_Groups",       "ID_Fixture",       "ID_Colors",
                                 "ID_ReversiblePairs", "ID_Messages",    "ID_Sequence"};
    return ids;
}

const QStringList& RowEndingTools()
{
    static const QStringList ids{"ID_Close",         "ID_Open",         "ID_New",          "ID_Exit",
                                 "ID_NewNetlistTab", "ID_GroupsTutorial", "ID_DeleteNetlistTab",
                                 "ID_RenameNetlistTab", "ID_ViewAllTables", "ID_HideAllTables", "ID_ImportPID",
                                 "ID_CopyTablefromOtherFile", "ID_SaveAs", "ID_Compile"};
    return ids;
}

bool EndsRowsInEdit(const QString& id)
{
    return In({"ID_New", "ID_Open", "ID_Close", "ID_Exit", "ID_NewNetlistTab", "ID_GroupsTutorial",
               "ID_HideAllTables", "ID_Sequence"},
              id);
}

TableEditorTemplate* ActiveTableWindow(Explorer& x)
{
    return dynamic_cast<TableEditorTemplate*>(x.Main().ActiveChild());
}

KeysAt KeysNow(Explorer& x)
{
    return {WindowOf(QApplication::focusWidget()), ActiveTableWindow(x)};
}

namespace {
void AddFocused(const KeysAt& keys, Effects& e)
{
    for (TableEditorTemplate* w : {keys.focused, keys.active})
        if (w) e.mayChange.insert(KeyOf(w->ParentTable()));
}

void ActOnActiveRow(const KeysAt& keys, Effects& e)
{
    for (TableEditorTemplate* w : {keys.focused, keys.active})
        if (w) e.rowsActedOn.insert(w);
}
}  // namespace

void AddFocused(Explorer& x, Effects& e) { AddFocused(KeysNow(x), e); }

void ActOnActiveRow(Explorer& x, Effects& e) { ActOnActiveRow(KeysNow(x), e); }

void TypeIntoFocusedCell(Effects& e)
{
    if (TableEditorTemplate* w = WindowOf(QApplication::focusWidget())) e.cellsTypedInto.emplace(w, w->grid().col());
}

void NotePasteIntoCell(Explorer& x, TableEditorTemplate* w, const QString& pasted, const QString& road, Effects& e)
{
    if (!w || pasted.startsWith(QLatin1String("$CopyData"))) return;
    const GridController& c = w->grid();
    const TableGridModel& m = w->gridModel();
    if (c.bookmark() < 1 || c.col() < 0 || c.col() >= m.columnCount() || m.column(c.col()).locked || m.readOnly())
        return;
    QString now = c.text();
    const QString shown = now;
    const int start = std::clamp(c.selStart(), 0, int(now.size()));
    const int length = std::clamp(c.selLength(), 0, int(now.size()) - start);
    Entry en;
    en.table = w->ParentTable();
    en.key = KeyOf(en.table);
    en.row = c.bookmark();
    en.column = m.column(c.col()).storeColumn;
    en.window = w;
    en.gridColumn = c.col();
    en.text = now.replace(start, length, pasted);
    en.road = road;
    en.shownAt = x.Prompts().shown.size();
    en.beepsAt = x.Ports().beeper->beeps;
    en.cellShown = shown;
    en.pasted = pasted;
    en.pastedAt = start;
    en.replacedLength = length;
    e.entries.push_back(en);
}

StepChooses::~StepChooses() { e.choosesNothing = false; }

QStringList AnswersToReadAnother(bool afterAbort)
{
    if (!modGlobals::g().ProgramOpen || (!afterAbort && !TypedRows().empty()) || !modGlobals::IsDataChanged())
        return {};
    return {QStringLiteral("No")};
}

void GiveUpRowsBeingTyped(Explorer& x, Effects& e)
{
    if (TypedRows().empty() || !x.Tools().Enabled(QStringLiteral("ID_AbortEdit"))) return;
    TriggerTool(x, QStringLiteral("ID_AbortEdit"), e);
    Explorer::Settle();
}

BeforeCommand MarkBeforeCommand(Explorer& x) { return {x.Prompts().answered.size(), TakeScreen(x.Main())}; }

bool StoppedByCancel(Explorer& x, const BeforeCommand& before, Effects& e)
{
    const qsizetype asked = x.Prompts().answered.size();
    for (qsizetype i = std::min(before.asked, asked); i < asked; ++i)
        if (!x.Prompts().AnswerGoesOn(i)) {
            // The screen the stopped command started from was noted as it
            // stopped: a look back from earlier in the step keeps it.
            if (!e.screenBeforeCancel) e.screenBeforeCancel = before.screen;
            return true;
        }
    return false;
}

namespace {
// A command of several in a step, stopped by an answer to its own question:
// what the step's earlier commands changed was theirs, and the screen the
// stop keeps is the one this command started from. A stop earlier in the
// step keeps the screen the earlier command started from.
void NoteStoppedCommand(Explorer& x, const BeforeCommand& before, Effects& e)
{
    const auto& p = x.Prompts();
    for (qsizetype i = 0; i < std::min(before.asked, p.answered.size()); ++i)
        if (!p.AnswerGoesOn(i)) return;
    if (!e.screenBeforeCancel) StoppedByCancel(x, before, e);
}
}  // namespace

void NoteStoppedAsTheMainWindowComesBack(Explorer& x, qsizetype askedBefore, Effects& e)
{
    if (!e.screenBeforeLastCommand) return;
    NoteStoppedCommand(x, {askedBefore, *e.screenBeforeLastCommand}, e);
}

void DeclareCommand(Explorer& x, const QString& id, Effects& e, const KeysAt& keys)
{
    if (id == "ID_Paste") NotePasteIntoCell(x, keys.active, x.Ports().clipboard->text, "Edit > Paste", e);
    if (id == "ID_Cut" || id == "ID_Copy") x.GivingClipboardCommand(id);
    if (ChangesAnyTable(id)) e.broad = true;
    if (id == "ID_ImportPID" || id == "ID_CopyTablefromOtherFile") e.imported = true;
    if (id == "ID_CopyTablefromOtherFile" && keys.active && keys.active->ParentTable())
        e.copiedFromFileInto.insert(keys.active->ParentTable()->TableIndex);
    if (id == "ID_Compile") e.compiled = true;
    // The active window's row is stored or given up by any command; a save
    // stores only rows in edit and changes nothing else.
    if (id != "ID_Save" && id != "ID_SaveAs") AddFocused(keys, e);
    if (IsLineTool(id) || id == "ID_ClearTable") ActOnActiveRow(keys, e);
    // Cut and Paste edit the text of the cell being typed where there is
    // one (its selection), as Ctrl+X and Ctrl+V do: what it then holds is
    // the user's, and a paste is judged as its entry. Rows on the clipboard
    // are pasted as rows: the cell keeps what was typed into it.
    if ((id == "ID_Cut" || (id == "ID_Paste" && !rowclipboard::IsCopyDataText(x.Ports().clipboard->text))) &&
        keys.active)
        e.cellsTypedInto.emplace(keys.active, keys.active->grid().col());
    if (id == "ID_DeleteLine" || id == "ID_Cut")
        for (TableEditorTemplate* w : {keys.focused, keys.active})
            if (w) e.linesDeletedIn.insert(w);
    if (id == "ID_AbortEdit") e.everyRowActedOn = true;
    if (ReplacesTables(id)) e.tablesReplaced = true;
    if (ReplacesTables(id) && id != "ID_ImportPID" && id != "ID_CopyTablefromOtherFile") e.replacedAsTheyStand = true;
    if (id == "ID_SaveAs" || id == "ID_SaveAsTemplate") e.readsProgramAgain = true;
    if (id == "ID_CopyTablefromOtherTab") e.copiedFromAnotherTab = true;
    if (EndsRowsInEdit(id)) e.endsRows = true;
}

namespace {
// What the command noted after it acted: Exit, another file read (Save of
// an untitled program reads the file it wrote, as Save As does): its tables
// replace those typed in. A command that ends the rows (Close, Open, New)
// asked about them before.
void NoteCommandDone(Explorer& x, const QString& id, const QString& fileBefore, Effects& e)
{
    e.exited = id == "ID_Exit" && !x.Main().isVisible();
    if (modGlobals::g().ProgramFilePath != fileBefore && !EndsRowsInEdit(id)) {
        e.tablesReplaced = true;
        e.replacedAsTheyStand = true;
        e.readsProgramAgain = true;
    }
}

QString ToolIdOf(Explorer& x, const QAction* a)
{
    if (!a || a->menu()) return QString();
    for (const auto& d : toolbars::toolDefinitions())
        if (x.Tools().Tool(d.id) == a) return d.id;
    return QString();
}

// The item of menu a key press chooses, as the menu takes it: Return (or
// Enter, or Space) the item lit; a letter the one item whose mnemonic it is
// (two or more with it only move the light).
QAction* ItemChosen(QMenu& menu, const QKeyEvent& k)
{
    if (k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter || k.key() == Qt::Key_Space) return menu.activeAction();
    if (k.text().isEmpty() || (k.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return nullptr;
    const QChar typed = k.text().at(0).toUpper();
    QAction* found = nullptr;
    int matches = 0;
    for (QAction* a : menu.actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        const QKeySequence mnemonic = QKeySequence::mnemonic(a->text());
        if (mnemonic.isEmpty() || QChar(char16_t(mnemonic[0].key())).toUpper() != typed) continue;
        found = a;
        ++matches;
    }
    return matches == 1 ? found : nullptr;
}
}  // namespace

class CommandsByKeys::Filter : public QObject {
public:
    Filter(Explorer& x, Effects& e) : x_(x), e_(e), keys_(KeysNow(x)) { qApp->installEventFilter(this); }
    ~Filter() override
    {
        qApp->removeEventFilter(this);
        x_.ClipboardCommandGiven();
        for (const auto& [id, file] : run_) NoteCommandDone(x_, id, file, e_);
    }

protected:
    bool eventFilter(QObject* o, QEvent* ev) override
    {
        QAction* chosen = nullptr;
        if (ev->type() == QEvent::KeyPress) {
            if (auto* menu = qobject_cast<QMenu*>(o)) chosen = ItemChosen(*menu, *static_cast<QKeyEvent*>(ev));
        } else if (ev->type() == QEvent::Shortcut && (qobject_cast<QMenuBar*>(QApplication::focusWidget()) ||
                                                      qobject_cast<QMenu*>(QApplication::activePopupWidget()))) {
            chosen = qobject_cast<QAction*>(o);
        }
        const QString id = chosen && chosen->isEnabled() ? ToolIdOf(x_, chosen) : QString();
        if (id.isEmpty()) return false;
        if (IsSkippedTool(id)) return true;
        e_.acted = true;
        DeclareCommand(x_, id, e_, keys_);
        run_.emplace_back(id, modGlobals::g().ProgramFilePath);
        return false;
    }

private:
    Explorer& x_;
    Effects& e_;
    const KeysAt keys_;
    std::vector<std::pair<QString, QString>> run_;
};

CommandsByKeys::CommandsByKeys(Explorer& x, Effects& e) : filter_(std::make_unique<Filter>(x, e)) {}

CommandsByKeys::~CommandsByKeys() = default;

bool TriggerTool(Explorer& x, const QString& id, Effects& e)
{
    QAction* a = x.Tools().Tool(id);
    if (!a || !a->isEnabled() || IsSkippedTool(id)) return false;
    // The click on the tool lands in the main window: it activates it.
    e.acted = true;
    const BeforeCommand before = MarkBeforeCommand(x);
    e.screenBeforeLastCommand = before.screen;
    if (!QApplication::activeModalWidget()) {
        ClosePopups();
        ActivateWindowOf(&x.Main());
        // The keys coming into the main window may leave a row being typed
        // and ask about it before the tool hears of the click: a Cancel
        // there keeps the user in the row, and the click is lost.
        if (StoppedByCancel(x, before, e)) return true;
    }
    RunCommand(x, id, e, KeysNow(x), [a] { a->trigger(); });
    NoteStoppedCommand(x, before, e);
    return true;
}

void CompileNow(Explorer& x, Effects& e, const QString& what)
{
    Explorer::Settle();
    QString outcome = QStringLiteral("not run");
    if (modGlobals::g().ProgramOpen && !QApplication::activeModalWidget() &&
        TriggerTool(x, QStringLiteral("ID_Compile"), e)) {
        Explorer::Settle();
        const QString results = CompileResultsText();
        // For one who hunts a rule's break: what the compile said.
        if (qEnvironmentVariableIsSet("EXPLORER_COMPILE_TEXT"))
            std::fprintf(stderr, "explorer: compile results (%s):\n%s\n", qPrintable(what), qPrintable(results));
        outcome = results.contains(QLatin1String("\nErrors: 0")) ? QStringLiteral("ended with no error")
                  : results.contains(QLatin1String("\nErrors: "))  ? QStringLiteral("ended with errors")
                                                                   : QStringLiteral("ended with no count");
    }
    ++x.stats.met[QStringLiteral("compile after rows brought%1: ")
                      .arg(what.isEmpty() ? QString() : " (" + what + ")") + outcome];
}

void RunCommand(Explorer& x, const QString& id, Effects& e, const KeysAt& keys, const std::function<void()>& give)
{
    DeclareCommand(x, id, e, keys);
    const QString file = modGlobals::g().ProgramFilePath;
    give();
    x.ClipboardCommandGiven();
    NoteCommandDone(x, id, file, e);
}

std::optional<QPoint> RowSelectorPoint(TableEditorTemplate& w, int row)
{
    if (!w.TDBGrid1) return std::nullopt;
    QHeaderView* h = w.TDBGrid1->verticalHeader();
    const int y = h->sectionViewportPosition(row - 1) + h->sectionSize(row - 1) / 2;
    if (!h->isVisible() || y < 0 || y > h->viewport()->height()) return std::nullopt;
    return QPoint(4, y);
}

void Click(QWidget* w, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods, bool twice)
{
    ActivateWindowOf(w);
    // Far enough from the click before: no double-click unless asked; a
    // double-click is a click, then the second press (as a double-click)
    // and its release.
    QPointer<QWidget> guard(w);
    QTest::mouseClick(w, button, mods, pos, QApplication::doubleClickInterval() + 10);
    if (!twice || !guard) return;
    QTest::mouseDClick(w, button, mods, pos);
    QTest::mouseRelease(w, button, mods, pos);
}

void NoteClickedWindow(QWidget* w, Effects& e)
{
    for (; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) e.clickedWindow = sub;
}

void WheelNotchAt(QWidget* w, QPoint pos, bool down)
{
    // An open popup takes the wheel over any other window.
    if (QWidget* popup = QApplication::activePopupWidget(); popup && w && w->window() != popup) return;
    QPointF at = pos;
    for (QPointer<QWidget> t = w; t; t = t->isWindow() ? nullptr : t->parentWidget()) {
        QWheelEvent e(at, t->mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton,
                      QApplication::keyboardModifiers(), Qt::NoScrollPhase, false);
        QApplication::sendEvent(t, &e);
        if (!t || e.isAccepted()) return;
        at = t->mapToParent(at);
    }
}

void PressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods)
{
    if (target) QTest::keyClick(target, key, mods);
}

namespace {
// One character as its key types it; one no key of the keyboard types goes
// in as its text.
void TypeCharacter(QWidget* w, QChar c)
{
    if (c.unicode() < 128 && c.unicode() >= 32) {
        QTest::keyClick(w, c.toLatin1());
        return;
    }
    QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
}  // namespace

void TypeInto(QWidget* box, const QString& text)
{
    QPointer<QWidget> guard(box);
    for (QChar c : text) {
        if (!guard) return;
        TypeCharacter(box, c);
    }
}

void TypeText(const QString& text)
{
    for (QChar c : text) {
        QWidget* t = KeysFocus();
        if (!t) break;
        TypeCharacter(t, c);
        Explorer::Settle();
    }
}

}  // namespace explorer
