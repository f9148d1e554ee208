#include "editors/frame/frmFindReplace.h"

#include "editors/frame/SimpleTableWindows.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/modFormSupport.h"
#include "model/CNetList.h"
#include "model/CTable.h"
#include "model/modGlobals.h"
#include "platform/grid/TableGridView.h"
#include "platform/ports.h"
#include "core/MainWindowCore.h"
#include "core/RowsInEdit.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QPointer<frmFindReplace>& theInstance()
{
    static QPointer<frmFindReplace> p;
    return p;
}

CNetList* currentNetlist()
{
    auto& g = modGlobals::g();
    return g.CurrentNetlist ? g.CurrentNetlist : g.MainNetlist;
}

TableEditorTemplate* windowOf(int tableId, int netlistIndex)
{
    CNetList* n = currentNetlist();
    if (!n || tableId < 1 || tableId > 15) return nullptr;
    return dynamic_cast<TableEditorTemplate*>(n->GetForm(qint16(tableId), qint16(netlistIndex)));
}

// The rows the window shows (a fixture linked to MAIN's shows MAIN's).
int rowCount(const TableEditorTemplate& w) { return w.gridModel().storeRows(); }

// Ctrl+H in the main window.
class FindReplaceShortcut : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() != Qt::Key_H || (k->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        QWidget* main = modFormSupport::MainWindow();
        if (!w || !main || w->window() != main) return false;
        frmFindReplace::ShowFindReplace(main);
        return true;
    }
};

}  // namespace

frmFindReplace* frmFindReplace::instance() { return theInstance().data(); }

void frmFindReplace::InstallShortcut()
{
    static QPointer<QObject> filter;
    if (filter || !qApp) return;
    filter = new FindReplaceShortcut(qApp);
    qApp->installEventFilter(filter);
}

frmFindReplace* frmFindReplace::ShowFindReplace(QWidget* owner)
{
    QPointer<frmFindReplace>& p = theInstance();
    if (!p) {
        p = new frmFindReplace(owner ? owner : modFormSupport::MainWindow());
        p->setAttribute(Qt::WA_DeleteOnClose);
    }
    p->show();
    p->raise();
    p->activateWindow();
    return p;
}

frmFindReplace::frmFindReplace(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmFindReplace"));
    setWindowTitle(QStringLiteral("Find and Replace"));
    setFont(QFont(QStringLiteral("Tahoma")));
    setModal(false);
    if (owner) setWindowFlags(Qt::Tool | Qt::WindowCloseButtonHint);

    auto* Frame1 = new QGroupBox(this);
    auto* lblFind = new QLabel(QStringLiteral("Find What:"), Frame1);
    auto* lblReplace = new QLabel(QStringLiteral("Replace With:"), Frame1);
    txtFind = new QLineEdit(Frame1);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtReplace = new QLineEdit(Frame1);
    txtReplace->setObjectName(QStringLiteral("txtReplace"));
    auto* frameLayout = new QGridLayout(Frame1);
    frameLayout->addWidget(lblFind, 0, 0);
    frameLayout->addWidget(txtFind, 0, 1);
    frameLayout->addWidget(lblReplace, 1, 0);
    frameLayout->addWidget(txtReplace, 1, 1);

    cmdFindNext = new QPushButton(QStringLiteral("Find &Next (F3)"), this);
    cmdFindNext->setObjectName(QStringLiteral("cmdFindNext"));
    cmdReplace = new QPushButton(QStringLiteral("&Replace"), this);
    cmdReplace->setObjectName(QStringLiteral("cmdReplace"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdFindNext->setDefault(true);
    cmdReplace->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdFindNext);
    buttons->addWidget(cmdReplace);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);
    setTabOrder(txtFind, txtReplace);
    setTabOrder(txtReplace, cmdFindNext);
    setTabOrder(cmdFindNext, cmdReplace);
    setTabOrder(cmdReplace, cmdCancel);

    connect(cmdFindNext, &QPushButton::clicked, this, [this] { cmdFindNext_Click(); });
    connect(cmdReplace, &QPushButton::clicked, this, [this] { cmdReplace_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    txtFind->installEventFilter(this);
    txtReplace->installEventFilter(this);

    // Form_Load.
    if (TableEditorTemplate* w = editors::ActiveTableWindow()) txtFind->setText(w->grid().selText());
    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Timer1->start();
    Timer1_Timer();

    // F3 in a table window repeats the search while the dialog is shown.
    modFormSupport::FindNextHook() = [] {
        frmFindReplace* d = instance();
        if (!d || !d->isVisible()) return false;
        d->cmdFindNext_Click();
        return true;
    };
}

frmFindReplace::~frmFindReplace()
{
    if (Timer1) Timer1->stop();
    modFormSupport::FindNextHook() = nullptr;
}

void frmFindReplace::Timer1_Timer()
{
    cmdReplace->setEnabled(!txtReplace->text().isEmpty() && editors::ActiveTableWindow());
    cmdFindNext->setEnabled(!txtFind->text().isEmpty());
}

void frmFindReplace::cmdCancel_Click() { close(); }

void frmFindReplace::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous()) return;
    if (TableEditorTemplate* w = editors::ActiveTableWindow(); w && w->IsVisible()) w->SetFocus();
}

QPushButton* frmFindReplace::AccessKeyButton(const QKeyEvent& key) const
{
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return nullptr;
    const QKeySequence pressed(key.keyCombination());
    for (QPushButton* b : {cmdFindNext, cmdReplace, cmdCancel})
        if (b && QKeySequence::mnemonic(b->text()) == pressed) return b;
    return nullptr;
}

bool frmFindReplace::event(QEvent* event)
{
    // The main window's menus answer their keys in this tool window of it
    // too: the dialog's own access keys come first (Alt+N is also the
    // Netlist Tables menu's). The key then arrives as a key press.
    if (event->type() == QEvent::ShortcutOverride && AccessKeyButton(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QDialog::event(event);
}

void frmFindReplace::keyPressEvent(QKeyEvent* event)
{
    if (QPushButton* b = AccessKeyButton(*event)) {
        if (b->isEnabled()) b->click();
        return;
    }
    if (event->key() == Qt::Key_F3) {
        cmdFindNext_Click();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmFindReplace::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == txtFind || watched == txtReplace)) {
        QTimer::singleShot(0, static_cast<QLineEdit*>(watched), &QLineEdit::selectAll);
    } else if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_F3) {
            cmdFindNext_Click();
            return true;
        }
        // An access key is the dialog's, not text for the box.
        if (QPushButton* b = AccessKeyButton(*k)) {
            if (b->isEnabled()) b->click();
            return true;
        }
        if (watched == txtReplace) {
            const int key = k->key() == Qt::Key_Backspace ? 8 : (k->key() == Qt::Key_Delete ? 46 : 0);
            txtReplace_KeyDown(key);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmFindReplace::txtReplace_KeyDown(int key)
{
    if (key == 8 || key == 46) {
        const QString t = txtReplace->text();
        if (txtReplace->selectedText().size() == t.size() || t.size() == 1) cmdReplace->setEnabled(false);
        return;
    }
    TableEditorTemplate* w = editors::ActiveTableWindow();
    if (!w)
        cmdReplace->setEnabled(false);
    else if (w->grid().selLength() > 0)
        cmdReplace->setEnabled(true);
}

std::pair<int, int> frmFindReplace::ColumnsInView(const TableEditorTemplate& window)
{
    // Laying the window out changes no row or setting of it.
    auto& laidOut = const_cast<TableEditorTemplate&>(window);
    const int n = window.gridModel().columnCount();
    int first = window.grid().firstVisibleColumn();
    int last = n - 1;
    // A window not on screen is searched in the columns it shows once the
    // search shows it: those the settings ask for now (a window never shown
    // was made under the settings of its day), laid out at the size it will
    // be shown at.
    if (!window.TDBGrid1 || !window.TDBGrid1->isVisible()) laidOut.LayOutAsShown();
    // A minimized window shows no column until a match restores it, its
    // grid brought round to the match: every column from the first in view
    // is searched.
    if (laidOut.frameWidget()->isMinimized()) return {first, last};
    if (window.TDBGrid1) {
        // A grid squeezed to nothing (its window tiled with many others)
        // shows no cell, across or down: none of its columns is in view.
        const QWidget* view = window.TDBGrid1->viewport();
        if (view->width() <= 0 || view->height() <= 0) return {first, first - 1};
        const QHeaderView* h = window.TDBGrid1->horizontalHeader();
        const int left = h->logicalIndexAt(0);
        const int right = h->logicalIndexAt(view->width() - 1);
        if (left >= 0) first = left;
        if (right >= 0) last = right;
    }
    return {first, last};
}

namespace {
// A cell the user can search: in a visible, unlocked column among those in
// view.
bool SearchableIn(const TableEditorTemplate& window, int row, int col, std::pair<int, int> inView)
{
    const TableGridModel& m = window.gridModel();
    if (!m.column(col).visible || window.CellLocked(row, col)) return false;
    return col >= inView.first && col <= inView.second;
}
}  // namespace

bool frmFindReplace::IsSearchable(const TableEditorTemplate& window, int row, int col)
{
    if (col < 0 || col >= window.gridModel().columnCount()) return false;
    // The columns in view first: a window not on screen takes the columns it
    // will show.
    return SearchableIn(window, row, col, ColumnsInView(window));
}

bool frmFindReplace::IsMatch(const TableEditorTemplate& window, int row, int col, const QString& cellText,
                             const QString& text)
{
    return IsSearchable(window, row, col) && cellText == text;
}

bool frmFindReplace::IsReplaceable(const TableEditorTemplate& window, int row, int col)
{
    const TableGridModel& m = window.gridModel();
    return row >= 1 && col >= 0 && col < m.columnCount() && m.column(col).visible && !window.CellLocked(row, col);
}

bool frmFindReplace::cmdFindNext_Click()
{
    ports::BusyCursor busy;
    bool found = false;
    TableEditorTemplate* active = editors::ActiveTableWindow();
    if (!active) {
        found = SearchNetlistTables(-1, 0, -1, -1, nullptr);
    } else {
        GridController& grid = active->grid();
        const TableGridModel& m = active->gridModel();
        const QPointer<TableEditorTemplate> from(active);
        const int fromRow = grid.bookmark();
        const int fromCol = grid.col();
        int startTable = active->TableIndex();
        int startRow = grid.bookmark();
        const int rows = rowCount(*active);
        int startCol = -1;
        int next = -1;
        for (int c = grid.col() + 1; c < m.columnCount(); ++c) {
            if (m.column(c).visible && !active->CellLocked(startRow, c)) {
                next = c;
                break;
            }
        }
        // The search starts by leaving the current cell as the keys leave it:
        // a value its checks refuse keeps the user in the row being typed,
        // the refusal said, and the search stops there. A cell left leaves
        // its row unrefused: what the cell's own finishing still holds the
        // refusal flag for (a colour written back once the keys are done)
        // keeps no question from the row before another window comes
        // forward, as the keys leaving the grid afterwards would ask it.
        // A cell the window does not let the cursor rest in (it puts the
        // cursor elsewhere) refuses nothing: the search starts there all the
        // same, and passes over it.
        const auto leaveCellFor = [&grid](int col) {
            auto& g = modGlobals::g();
            const bool refused = g.CheckFailed;
            if (!grid.moveTo(grid.bookmark(), col)) return false;
            if (!refused) g.CheckFailed = false;
            return true;
        };
        if (next >= 0) {
            if (!leaveCellFor(next)) return false;
            startCol = next;
        } else if (startRow > rows) {
            // The new-row line: on to the next table from its first row.
            ++startTable;
            startRow = 0;
            startCol = ColumnsInView(*active).first;
            active = nullptr;
        } else {
            ++startRow;
            startCol = ColumnsInView(*active).first;
            if (!leaveCellFor(startCol)) return false;
        }
        CNetList* n = currentNetlist();
        found = SearchNetlistTables(startTable, n ? n->netlistIndex() : 0, startRow, startCol, active);
        // Nothing found: the cursor goes back to the cell it left, in the
        // row it never left (a row being typed stays as typed, in edit).
        if (!found && from && from->grid().bookmark() == fromRow && from->grid().col() != fromCol)
            from->grid().moveTo(fromRow, fromCol);
    }
    if (!found) ports::MsgBox(QStringLiteral("Search text not found"), ports::Buttons::OK, ports::Icon::Exclamation);
    return found;
}

bool frmFindReplace::SearchNetlistTables(int startTable, int netlistIndex, int startRow, int startCol,
                                         TableEditorTemplate* startWindow)
{
    CNetList* n = currentNetlist();
    int further = n ? n->GetTableCount() : 14;
    const QString text = txtFind->text();
    if (startTable == -1) {
        for (int id = 1; id <= 15; ++id) {
            TableEditorTemplate* w = windowOf(id, netlistIndex);
            if (w && rowCount(*w) > 0) {
                startTable = id;
                startRow = 1;
                startCol = ColumnsInView(*w).first;
                break;
            }
            --further;
        }
        if (startTable == -1) return false;
    }
    // The start table is searched in the window the search started from
    // (a table of "MAIN" shown while another netlist is current included).
    TableEditorTemplate* first = startWindow ? startWindow : windowOf(startTable, netlistIndex);
    if (first && SearchTableForm(*first, text, startRow, startCol)) return true;

    auto nextId = [](int id) { return id == 14 ? 1 : id + 1; };
    int id = nextId(startTable);
    for (int i = 0; i < further; ++i, id = nextId(id)) {
        const bool eligible = netlistIndex <= 0 || id == tblGroups || (id >= tblWire && id <= tblComponent);
        if (!eligible) continue;
        TableEditorTemplate* w = windowOf(id, netlistIndex);
        if (!w || rowCount(*w) == 0) continue;
        // A table without the text keeps its cursor where it was (a row
        // being typed there stays as typed).
        if (SearchTableForm(*w, text, 1, -1)) return true;
    }
    return false;
}

bool frmFindReplace::SearchTableForm(TableEditorTemplate& window, const QString& text, int startRow, int startCol)
{
    GridController& grid = window.grid();
    // The columns in view are taken once (a window not on screen is laid out
    // as it will be shown); nothing the search does changes them.
    const std::pair<int, int> inView = ColumnsInView(window);
    const auto [first, last] = inView;
    if (startCol == -1) startCol = first;
    if (startRow == -1) startRow = 1;
    const int rows = rowCount(window);
    const TableGridModel& m = window.gridModel();

    // A cell is judged by what it shows: the cell being typed shows its
    // editor's text, not the value under it.
    const auto matches = [&](int r, int c) {
        return SearchableIn(window, r, c, inView) &&
               (r == grid.bookmark() && c == grid.col() ? grid.text() : m.cellText(r, c)) == text;
    };
    int hitRow = 0, hitCol = -1;
    if (startRow >= 1) {
        for (int c = std::max(startCol, 0); c <= last && hitCol < 0; ++c)
            if (matches(startRow, c)) hitCol = c;
        if (hitCol >= 0) hitRow = startRow;
    }
    for (int r = std::max(startRow + 1, 1); r <= rows && hitCol < 0; ++r) {
        for (int c = first; c <= last; ++c) {
            if (matches(r, c)) {
                hitRow = r;
                hitCol = c;
                break;
            }
        }
    }
    // No match: the grid is left as it was.
    if (hitCol < 0) return false;
    // The match is in another window, which comes forward: a row being typed
    // elsewhere is ended first, as leaving its grid ends it. Cancel leaves
    // the user in the row and stops the search there.
    if (!core::PassRowsInEdit(core::RowsInEdit::LeaveGrid, &window)) return true;
    // A match is a cell the user sees: a window minimized (by the user, or
    // by the layout it comes up with) is restored to show it.
    const auto show = [&window] {
        window.Show();
        if (QWidget* frame = window.frameWidget(); frame->isMinimized()) frame->showNormal();
    };
    // A match in the grid's current row is shown where it is: the cursor
    // stays in the row (a row being typed is not stored on the way, which
    // would show its cells as stored, "05" typed into a number as 5).
    if (hitRow == startRow || hitRow == grid.bookmark()) {
        show();
        grid.setBookmark(hitRow);
        grid.setCol(hitCol);
        grid.refresh();
        window.SetFocus();
        grid.setBookmark(hitRow);
    } else {
        grid.setCol(hitCol);
        grid.setBookmark(1);
        show();
        QApplication::processEvents();
        window.SetFocus();
        grid.setBookmark(hitRow);
        // A row the cursor passed on its way may have put it in another
        // column (a cell it may not enter there): the hit is shown.
        if (grid.bookmark() == hitRow && grid.col() != hitCol) grid.setCol(hitCol);
    }
    return true;
}

void frmFindReplace::cmdReplace_Click()
{
    TableEditorTemplate* w = editors::ActiveTableWindow();
    if (txtReplace->text().isEmpty() || !w) return;
    // The rows of a read-only window (a fixture linked to MAIN's) are not
    // this table's to change.
    if (w->ReadOnly()) {
        ports::MsgBox(QStringLiteral("The table is read-only: nothing is replaced."), ports::Buttons::OK,
                      ports::Icon::Exclamation);
        return;
    }
    GridController& grid = w->grid();
    // The current cell is replaced, whatever it holds: the match the last
    // Find Next showed, or any cell the user chose.
    if (!IsReplaceable(*w, grid.bookmark(), grid.col())) return;
    // The replacement is put in as pasted text is, by the column's keys (a
    // small letter as a capital where capitals are typed), then goes through
    // the column's rule and the window's cell check like typed text (a key:
    // whatever key came before, Escape included, no longer counts); a refused
    // value stops here with its message.
    int noKey = 0;
    w->TDBGrid1_KeyDown(noKey, 0);
    if (!w->EnterCellText(txtReplace->text(), true)) return;
    // Taken by its checks, the cell's edit ends (its editor closes); refused,
    // the cell stays in edit showing the replacement, as a refused typed or
    // pasted text does.
    if (!grid.setEditActive(false)) return;
    try {
        if (!grid.update()) return;
    } catch (const std::exception&) {
        // The cell is written; the search goes on.
    }
    modGlobals::SetDataChanged(true);
    cmdFindNext_Click();
}
