// The keyboard and the clipboard: text typed where the keys are, a key, a
// text pasted (by the paste key, Edit > Paste, into a name box, or rows of
// the row clipboard put there from outside), and text the mouse puts into a
// box (the middle button's paste of the selection, or a drop).
#include "Explorer.h"
#include "Screen.h"
#include "StepHelpers.h"
#include "StepKinds.h"

#include "editors/frame/TableEditorTemplate.h"
#include "model/CFieldDef.h"
#include "model/CNetList.h"
#include "model/CTable.h"
#include "model/modNames.h"
#include "model/modGlobals.h"
#include "platform/grid/TableGridModel.h"
#include "platform/grid/TableGridView.h"
#include "shell/MainWorkspace.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <map>

namespace explorer {

namespace {

// Numbers as a user may write them, not as the keys of a number column do.
const QStringList& OddNumbers()
{
    static const QStringList n{"1,5", "2.5", "&H10", "1e2", "+7", "-3", "0,5", " 12 ", "5000", "007", "-0"};
    return n;
}

// Whether the keys are on a cell that takes a number (open or not): a number
// column, or a sequence line's parameter.
bool InANumberCell()
{
    TableEditorTemplate* w = WindowOf(QApplication::focusWidget());
    if (!w || !w->ParentTable() || !w->TDBGrid1) return false;
    const int col = w->grid().col();
    if (col < 0 || col >= w->gridModel().columnCount()) return false;
    const int stored = w->gridModel().column(col).storeColumn;
    if (w->ParentTable()->TableIndex == tblSequence) return stored == 2;
    const CFieldDef* rule = w->ParentTable()->FieldDef(stored);
    return rule && rule->eFieldType != CFieldDef::Text;
}

const std::map<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>>& Keys()
{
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
        {"Ctrl+Tab", {Qt::Key_Tab, Qt::ControlModifier}}, {"Ctrl+F4", {Qt::Key_F4, Qt::ControlModifier}},
        {"Ctrl+End", {Qt::Key_End, Qt::ControlModifier}}, {"F3", {Qt::Key_F3, {}}}};
    return keys;
}

// A list editor (a drop-down) has the keys: its arrows and Home and End
// choose another item.
bool InListEditor()
{
    if (QApplication::activePopupWidget()) return true;
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (qobject_cast<QComboBox*>(w)) return true;
    return false;
}

// Keys that move, open an editor or a list, copy, or leave, and choose or
// type nothing.
bool KeyChoosesNothing(const QString& key)
{
    static const QStringList moving{"Up", "Down", "Left", "Right", "Home", "End"};
    static const QStringList nothing{"Tab", "Backtab", "Escape", "F2", "Alt+Down", "Ctrl+C", "Ctrl+Tab", "Ctrl+F4"};
    if (moving.contains(key)) return !InListEditor();
    return nothing.contains(key);
}

// The texts the clipboard steps paste: blanks, tabs, line breaks,
// characters typing refuses in some column or box, characters the file
// cannot hold, text longer than a cell or a box takes, numbers written as
// the keys of a number column do not write them or with more places than a
// column takes, and plain text.
const QStringList& ClipboardTexts()
{
    static const QStringList texts = [] {
        QStringList t{"J9", "12", "abc", "A B", "  hi x  ", "J\t1", "P\t7", "K1\n", "two\nlines", "\r\n", "x~y", "~",
                      "A B!\"", "my \"net\" 1", "N,1", "it's", QString::fromUtf8("\xCE\xA9" "5"),
                      QString::fromUtf8("\xE4\xB8\xAD"), QString::fromUtf8("\xF0\x9F\x98\x80"),
                      QString::fromUtf8("Zo\xC3\xAB"), QString(QChar(0x7F)) + "D", QString(QChar(0x07)) + "B", "1.5",
                      "-3", "0.125", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", QString(100, 'L'), QString(40000, 'M'), "j5",
                      "resistor"};
        t += OddNumbers();
        return t;
    }();
    return texts;
}

// Rows of the row clipboard as another program puts them there: a name no
// table holds, and a number as odd as a user may write it. Each row text
// with the table it is for, the column the name is in and the column of the
// number.
struct RowText {
    int table;
    int width;
    int nameColumn;
    int numberColumn;
};
const RowText kRowTexts[] = {{tblConnector, 6, 0, 1}, {tblMessage, 2, 1, 0}, {tblSplice, 2, 1, 0},
                             {tblColor, 2, 1, 0}};

// A name for such a row: one no table holds, or one its column must refuse
// or take in its own form (too long, a character refused or the row text's
// own separator, blanks, small letters, none).
QString RowName(Rng& rng)
{
    const QString n = QString::number(rng.Pick(90) + 10);
    switch (rng.Pick(10)) {
    case 0: return "zr" + n;
    case 1: return "ZR " + n;
    case 2: return " ZR" + n + " ";
    case 3: return "ZR\t" + n;
    case 4: return "ZR~" + n;
    case 5: return "ZR" + n + QString(40, 'L');
    case 6: return rng.Chance(50) ? QString() : QStringLiteral("  ");
    default: return "ZR" + n;
    }
}

// A connector or colour name the table of such a row holds (the netlist on
// screen's, MAIN's colours), written in other letters or with blanks around
// it: a twin for the program, which compares names letter case and outer
// blanks aside.
QString HeldNameWrittenOtherwise(Rng& rng, const RowText& r)
{
    // Names the program compares as names: a connector's, a colour's (a
    // message's text is no name).
    if (r.table != tblConnector && r.table != tblColor) return QString();
    const auto& g = modGlobals::g();
    const CNetList* n = r.table == tblColor ? g.MainNetlist : g.CurrentNetlist;
    const CTable* t = n ? n->GetTable(qint16(r.table)) : nullptr;
    if (!t || t->gridarray.UpperBound(1) < 1) return QString();
    const RowStore& rows = t->gridarray;
    const int row = 1 + rng.Pick(rows.UpperBound(1));
    const QString held = rows.Contains(row, r.nameColumn) ? rows.Value(row, r.nameColumn).toString().trimmed() : QString();
    if (held.isEmpty()) return QString();
    const QString lower = held.toLower(), upper = held.toUpper();
    switch (rng.Pick(3)) {
    case 0: return lower != held ? lower : upper != held ? upper : " " + held;
    case 1: return " " + (lower != held ? lower : held) + " ";
    default: {
        QString mixed = held;
        for (qsizetype i = 0; i < mixed.size(); i += 2) mixed[i] = mixed[i].isUpper() ? mixed[i].toLower() : mixed[i].toUpper();
        return mixed != held ? mixed : held + " ";
    }
    }
}

QString RowClipboardText(const RowText& r, const QString& name, const QString& number)
{
    QStringList cells(r.width);
    cells[r.nameColumn] = name;
    cells[r.numberColumn] = number;
    return QStringLiteral("$CopyData~%1~%2~%3~~").arg(r.table).arg(r.width).arg(cells.join('~'));
}

}  // namespace

namespace steps {

bool GenType(Explorer&, Rng& rng, Step& s)
{
    static const QStringList texts{"W9",  "10", "J1", "1", "0", "-5", "99999999", "A B", "END", "x",
                                   "\xE2\x82\xAC\xC3\xA4", "\"", ",", "12.5", "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                   "2",   "RED", "P1", "3", "j5", "resistor", "diode", "MESSAGE", "CONTINUITY",
                                   "n2", "main", "2.125", "DELAY", "GOTO"};
    s.arg = QString::fromUtf8(rng.Of(texts).toUtf8());
    if (rng.Chance(InANumberCell() ? 40 : 15)) s.arg = rng.Of(OddNumbers());
    return true;
}

void RunType(Explorer& x, const Step& s, Effects& e)
{
    QWidget* target = KeysFocus();
    if (!target) return;
    e.acted = true;
    AddFocused(x, e);
    ActOnActiveRow(x, e);
    e.broad = e.broad || WindowOf(target) == nullptr;  // a dialog's field
    TypeIntoFocusedCell(e);
    const CommandsByKeys commands(x, e);
    TypeText(s.arg);
}

bool GenKey(Explorer&, Rng& rng, Step& s)
{
    static const QStringList keys{"Tab",  "Return", "Escape", "Up",     "Down",     "Left",   "Right", "Delete",
                                  "Backspace", "Tab", "Return", "Ctrl+C", "Ctrl+V", "Ctrl+X", "Home",  "End",
                                  "F2",   "Alt+Down", "Backtab", "Space", "Ctrl+Tab", "Ctrl+F4", "Ctrl+End", "F3"};
    s.arg = rng.Of(keys);
    return true;
}

void RunKey(Explorer& x, const Step& s, Effects& e)
{
    // A key that finds no focus (no window on screen is active) does nothing.
    QWidget* target = KeysFocus();
    auto it = Keys().find(s.arg);
    if (!target || it == Keys().end()) return;
    e.acted = true;
    e.choosesNothing = KeyChoosesNothing(s.arg);
    AddFocused(x, e);
    // The window keys (the next window, closing one) act on no row: they
    // take the keys away from it.
    if (s.arg != "Ctrl+Tab" && s.arg != "Ctrl+F4") ActOnActiveRow(x, e);
    // Escape in a table window is Abort Edit: it drops the row in edit
    // wherever it is (the docked sequence window's, say, while another
    // window is active).
    if (s.arg == "Escape" && WindowOf(target)) e.everyRowActedOn = true;
    if (!WindowOf(target)) e.broad = true;
    if (s.arg == "Ctrl+V" && qobject_cast<QLineEdit*>(target))
        NotePasteIntoCell(x, WindowOf(target), QApplication::clipboard()->text(), "Ctrl+V", e);
    // The keys that edit the text of the cell being typed: what it then
    // holds is the user's.
    static const QStringList edits{"Backspace", "Delete", "Ctrl+X", "Ctrl+V", "Space"};
    if (edits.contains(s.arg)) TypeIntoFocusedCell(e);
    // Tab and Shift+Tab move the keys on, into another window of the
    // workspace too: as a click does, the key brings that window forward by
    // itself, whatever the program then asks.
    QMetaObject::Connection moved;
    if (s.arg == "Tab" || s.arg == "Backtab")
        if (MainWorkspace* ws = MainWorkspace::Of(x.Main()); ws && ws->mdiArea)
            moved = QObject::connect(ws->mdiArea, &QMdiArea::subWindowActivated, [&e](QMdiSubWindow* sub) {
                if (sub && !e.clickedWindow) e.clickedWindow = sub;
            });
    {
        const CommandsByKeys commands(x, e);
        PressKey(target, it->second.first, it->second.second);
    }
    QObject::disconnect(moved);
}

// The clipboard filled with a text, pasted by Ctrl+V (into the cell editor
// or box with the focus, or rows into the grid), by Edit > Paste, or into
// the name box of New Netlist Tab or Rename Netlist Tab (by the paste key,
// then OK).
bool GenClip(Explorer& x, Rng& rng, Step& s)
{
    static const char* const ways[] = {"ctrlv", "ctrlv", "paste", "name", "rows", "rows"};
    const QString way = QLatin1String(rng.Of(ways));
    QString text = rng.Of(ClipboardTexts());
    if (rng.Chance(InANumberCell() ? 50 : 15)) text = rng.Of(OddNumbers());
    if (way == "rows") {
        // Mostly rows of the table of the window in front, which pastes them
        // (a row of another table is refused whole).
        const TableEditorTemplate* w = ActiveTableWindow(x);
        const auto own = std::find_if(std::begin(kRowTexts), std::end(kRowTexts), [&](const RowText& r) {
            return w && w->ParentTable() && w->ParentTable()->TableIndex == r.table;
        });
        const RowText& r = own != std::end(kRowTexts) && rng.Chance(80) ? *own : rng.Of(kRowTexts);
        // Now and then a name the table holds, in other letters, with a
        // number its column takes (a Pins Qty, a colour number no colour
        // holds): the twin is then the only thing the paste may refuse.
        QString name = rng.Chance(25) ? HeldNameWrittenOtherwise(rng, r) : QString();
        const bool twin = !name.isEmpty();
        if (!twin) name = RowName(rng);
        const QString number = !twin ? rng.Of(OddNumbers())
                               : r.table == tblColor ? QString::number(900 + rng.Pick(100))
                                                     : QStringLiteral("4");
        text = RowClipboardText(r, name, number);
    }
    s.arg = way + ":" + text;
    if (way == "name") s.modal = QStringList{"paste"};
    return true;
}

namespace {
// The first row of the active window chosen by its row header and copied by
// Edit > Copy, as a user copies a row.
void CopyARow(Explorer& x, Effects& e)
{
    TableEditorTemplate* w = ActiveTableWindow(x);
    if (!w || !w->isVisible() || !w->TDBGrid1 || !w->ParentTable() || w->ParentTable()->gridarray.RowCount() < 1)
        return;
    const std::optional<QPoint> at = RowSelectorPoint(*w, 1);
    if (!at) return;
    // The click leaves the cell in edit, whose check may ask or refuse even
    // when no row is copied after it. (The rows pasted next are a choice.)
    e.acted = true;
    e.mayChange.insert(KeyOf(w->ParentTable()));
    Click(w->TDBGrid1->verticalHeader()->viewport(), *at);
    if (x.Tools().Enabled("ID_Copy")) TriggerTool(x, "ID_Copy", e);
}
}  // namespace

void RunClip(Explorer& x, const Step& s, Effects& e)
{
    const QString way = s.arg.section(':', 0, 0);
    const QString text = s.arg.mid(way.size() + 1);
    x.PutOnClipboard(text);
    // The user's text takes the clipboard's place (of rows cut among them)
    // whatever the paste does with it after.
    e.acted = true;
    // Pasted into the cell in edit, the text acts on its row; a name box's
    // command passes the rows through its rule.
    if (way != "name") ActOnActiveRow(x, e);
    if (way == "rows") {
        // Edit > Paste takes rows only after rows were copied in the program:
        // the user copies one, another program puts rows of its own on the
        // clipboard, and the user pastes them.
        CopyARow(x, e);
        x.PutOnClipboard(text);
        if (!x.Tools().Enabled("ID_Paste")) return;
        // Rows of another program: the rows the window stores come in as
        // they are written, or are refused.
        TableEditorTemplate* w = ActiveTableWindow(x);
        const QStringList cells = text.split('~');
        for (const RowText& r : kRowTexts) {
            if (!w || w->ParentTable()->TableIndex != r.table || cells.value(1).toInt() != r.table) continue;
            // A name holding the separator leaves no row as written to follow.
            if (cells.size() != 3 + r.width + 2 || cells.value(3 + r.nameColumn).trimmed().isEmpty()) continue;
            Entry en;
            en.table = w->ParentTable();
            en.key = KeyOf(en.table);
            en.matchColumn = r.nameColumn;
            en.match = cells.value(3 + r.nameColumn);
            en.column = r.numberColumn;
            en.text = cells.value(3 + r.numberColumn);
            en.road = "rows pasted from outside";
            e.entries.push_back(en);
            // A twin of a name the table holds, in other letters or with
            // blanks (the row-rules check's own case), counted.
            const RowStore& held = w->ParentTable()->gridarray;
            for (int row = 1; row <= held.UpperBound(1); ++row)
                if (held.Contains(row, r.nameColumn) &&
                    modNames::SameName(held.Value(row, r.nameColumn).toString(), en.match) &&
                    held.Value(row, r.nameColumn).toString() != en.match) {
                    ++x.stats.met[QStringLiteral("clip: a row pasted as a twin of a name its table holds, in other "
                                                 "letters or with blanks")];
                    break;
                }
        }
        TriggerTool(x, "ID_Paste", e);
        return;
    }
    if (way == "ctrlv") {
        QWidget* target = KeysFocus();
        if (!target) return;
        e.acted = true;
        AddFocused(x, e);
        if (!WindowOf(target)) e.broad = true;
        TypeIntoFocusedCell(e);
        if (qobject_cast<QLineEdit*>(target)) {
            NotePasteIntoCell(x, WindowOf(target), text, "Ctrl+V", e);
            NoteSequenceParameterPaste(x, s.kind, text);
        }
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        return;
    }
    const char* tool = way == "paste" ? "ID_Paste"
                       : x.Tools().Enabled("ID_RenameNetlistTab") && text.size() % 2 ? "ID_RenameNetlistTab"
                                                                                    : "ID_NewNetlistTab";
    if (!x.Tools().Enabled(QString::fromLatin1(tool))) return;
    e.broad = e.broad || way == "name";
    if (way == "paste") {
        TypeIntoFocusedCell(e);
        NoteSequenceParameterPaste(x, s.kind, text);
    }
    TriggerTool(x, QString::fromLatin1(tool), e);
}

bool GenMiddle(Explorer&, Rng& rng, Step& s)
{
    s.arg = rng.Of(ClipboardTexts());
    if (rng.Chance(InANumberCell() ? 50 : 15)) s.arg = rng.Of(OddNumbers());
    return true;
}

// The mouse puts text into the box with the focus (a cell's editor): the
// middle button pastes the selection where the platform has one; where it
// has none (the offscreen platform) the text is dragged onto the box and
// dropped there.
void RunMiddle(Explorer& x, const Step& s, Effects& e)
{
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!box || !box->isVisible()) return;
    QClipboard* c = QApplication::clipboard();
    e.acted = true;
    AddFocused(x, e);
    ActOnActiveRow(x, e);
    if (!WindowOf(box)) e.broad = true;
    TypeIntoFocusedCell(e);
    if (c->supportsSelection()) {
        c->setText(s.arg, QClipboard::Selection);
        QTest::mouseClick(box, Qt::MiddleButton, {}, box->rect().center(), QApplication::doubleClickInterval() + 10);
        return;
    }
    // A drop comes as the platform brings it: the drag enters the box and
    // moves over it (the box takes the drag there), then the text is dropped.
    QMimeData data;
    data.setText(s.arg);
    const QPoint at = box->rect().center();
    QPointer<QLineEdit> target(box);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(box, &enter);
    if (!target || !enter.isAccepted()) return;
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(box, &move);
    if (!target || !move.isAccepted()) return;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(box, &drop);
}

}  // namespace steps
}  // namespace explorer
