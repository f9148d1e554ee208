/*
 * Searches the rows of a table window for an exact cell text and moves the grid to each hit in
 * turn. ShowFor keeps one modeless dialog tied to its target window. Find Next picks a search by
 * the chosen column, the search asks FindRow for the next matching row, and ShowHit moves the
 * grid. NextRow and NotFoundYet carry the position between clicks, and a changed text, a changed
 * column or a fresh activation resets them. The last texts and column are static, so they outlive
 * the dialog.
 */
#include "editors/frame/frmFind.h"

#include "core/MainWindowCore.h"
#include "editors/frame/TableEditorTemplate.h"
#include "editors/frame/modFormSupport.h"
#include "model/CTable.h"
#include "platform/legacy.h"
#include "platform/ports.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

// These captions double as keys: the combo box text is compared with them to choose the kind of
// search.
const QString kAll = QStringLiteral("All");
const QString kConnectorPin = QStringLiteral("Connector/Pin");

struct Choice {
    const char* caption;
    // The packed pair works only while both columns are single digits: 21 means connector column 1
    // and pin column 2, and 10 means connector column 0 and pin column 1.
    int column;  // for "Connector/Pin": pin column * 10 + connector column
};

struct FindTable {
    // Compared with the target window's objectName, so the two must stay equal.
    const char* window;
    const char* caption;
    std::vector<Choice> choices;
    // "All" searches columns 0 to allColumns - 1, so 3 covers columns 0, 1 and 2.
    int allColumns;
};

const std::vector<FindTable>& findTables()
{
    static const std::vector<FindTable> tables = {
        {"frmGroupTable", "Find in Groups Table", {{"Connector", 1}, {"Connector/Pin", 21}, {"Group ID", 0}}, 5},
        {"frmConnectorTable", "Find in Connectors Table", {{"Connector", 0}}, 6},
        {"frmPinTable", "Find in Pins Table", {{"Wire", 2}, {"Connector", 0}, {"Connector/Pin", 10}}, 3},
        {"frmSpliceTable", "Find in Splices Table", {{"Wire", 1}}, 2},
        {"frmFixtureTable",
         "Find in Fixture Connections Table",
         {{"Connector", 1}, {"Connector/Pin", 21}, {"Test Point", 0}},
         3},
        {"frmWireTable", "Find in Wires Table", {{"Wire", 0}}, 3},
    };
    return tables;
}

const FindTable* findTable(const QString& windowName)
{
    for (const FindTable& t : findTables())
        if (windowName == QLatin1String(t.window)) return &t;
    // A window without an entry is still searchable: it offers "All" alone, which then covers just
    // column 0.
    return nullptr;
}

QPointer<frmFind>& defaultInstance()
{
    // The QPointer turns null by itself once the dialog is deleted, so no caller has to clear it
    // after a close.
    static QPointer<frmFind> p;
    return p;
}

void information(const QString& text) { ports::MsgBox(text, ports::Buttons::OK, ports::Icon::Information); }

const QString kFinished = QStringLiteral("TAVO 6.0 has finished searching the table.");
const QString kNotFound = QStringLiteral("TAVO 6.0 has finished searching the table. The search item was not found.");

}  // namespace

QString& frmFind::FindWhatText()
{
    static QString s;
    return s;
}

QString& frmFind::FindPinsText()
{
    static QString s;
    return s;
}

QString& frmFind::FindColumnChoice()
{
    static QString s;
    return s;
}

int frmFind::FindRow(const RowStore& rows, int col, const QString& text, int startRow)
{
    // Returns 0 for a column the store lacks, the same answer as for no match. Hits count from 1,
    // so 0 cannot be mistaken for a row.
    if (col < 0 || col >= rows.ColumnCount()) return 0;
    const int lower = rows.LowerBound(1);
    for (int b = std::max(1, startRow); b <= rows.RowCount(); ++b) {
        // Row numbers here start at 1 whatever the store's lower bound is: with a lower bound of
        // 0, row 3 is read at index 2. The whole cell must equal the text, with case and spaces
        // counted.
        if (legacy::ToText(rows.Value(lower + b - 1, col)) == text) return b;
    }
    return 0;
}

frmFind::frmFind(TableEditorTemplate* target, QWidget* parent) : QDialog(parent), target_(target)
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral(" Find"));
    setFont(QFont(QStringLiteral("Tahoma")));
    setModal(false);
    Label1 = new QLabel(QStringLiteral("Find What:"), this);
    txtFindWhat = new QLineEdit(this);
    txtFindWhat->setObjectName(QStringLiteral("txtFindWhat"));
    txtPins = new QLineEdit(this);
    txtPins->setObjectName(QStringLiteral("txtPins"));
    txtPins->setVisible(false);
    cmbColumn = new QComboBox(this);
    cmbColumn->setObjectName(QStringLiteral("cmbColumn"));
    cmdFindNext = new QPushButton(QStringLiteral("Find Next"), this);
    cmdFindNext->setObjectName(QStringLiteral("cmdFindNext"));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    Label2 = new QLabel(QStringLiteral("Search column:"), this);
    for (QPushButton* b : {cmdFindNext, cmdClose}) {
        // Neither button reacts to Enter as a dialog default. The event filter handles that key
        // for the input fields.
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(txtFindWhat, 0, 1);
    layout->addWidget(txtPins, 0, 2);
    layout->addWidget(Label2, 1, 0);
    layout->addWidget(cmbColumn, 1, 1);
    layout->addWidget(cmdFindNext, 1, 2);
    layout->addWidget(cmdClose, 1, 3);
    setTabOrder(txtFindWhat, txtPins);
    setTabOrder(txtPins, cmbColumn);
    setTabOrder(cmbColumn, cmdFindNext);
    setTabOrder(cmdFindNext, cmdClose);

    // Form_Load.
    NotFoundYet = true;
    NextRow = 0;
    // The remembered texts are restored before the signals are connected, so this does not run the
    // change handlers.
    if (!FindWhatText().isEmpty()) txtFindWhat->setText(FindWhatText());
    if (!FindPinsText().isEmpty()) txtPins->setText(FindPinsText());
    const QString name = target_ ? target_->objectName() : QString();
    if (const FindTable* t = findTable(name)) setWindowTitle(QString::fromLatin1(t->caption));
    FillColumnList(name);
    // Set by hand because cmbColumn_Click is not connected yet when the column list is filled.
    txtPins->setVisible(cmbColumn->currentText() == kConnectorPin);
    NotFoundYet = true;
    NextRow = 0;

    connect(txtFindWhat, &QLineEdit::textChanged, this, [this](const QString& text) {
        FindWhatText() = text;
        NotFoundYet = true;
        // The searches treat 0 and 1 alike as a start at the first row, so new text searches from
        // the top.
        NextRow = 1;
    });
    connect(txtPins, &QLineEdit::textChanged, this, [this](const QString& text) {
        FindPinsText() = text;
        NotFoundYet = true;
        NextRow = 1;
    });
    connect(cmbColumn, &QComboBox::currentIndexChanged, this, [this] { cmbColumn_Click(); });
    connect(cmdFindNext, &QPushButton::clicked, this, [this] { cmdFindNext_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    for (QWidget* w : {static_cast<QWidget*>(txtFindWhat), static_cast<QWidget*>(txtPins),
                       static_cast<QWidget*>(cmbColumn)})
        w->installEventFilter(this);

    // Another table window becoming active closes the dialog.
    if (QMdiArea* area = modFormSupport::Workspace()) {
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
            // A null window is ignored, so losing the active window altogether does not close the
            // dialog.
            if (w && TableEditorTemplate::fromWidget(w) != target_.data()) close();
        });
    }
}

frmFind::~frmFind() = default;

frmFind* frmFind::instance() { return defaultInstance().data(); }

void frmFind::CloseFor(const TableEditorTemplate* target)
{
    frmFind* d = instance();
    if (!d || !target || d->target_.data() != target) return;
    // Cleared before the close, because hideEvent would otherwise try to give the focus back to
    // the window being left.
    d->target_ = nullptr;
    d->close();
}

frmFind* frmFind::ShowFor(TableEditorTemplate* target)
{
    QPointer<frmFind>& p = defaultInstance();
    if (p && p->target() != target) {
        p->close();
        // With WA_DeleteOnClose the old dialog is deleted later, from the event loop. The pointer
        // is cleared by hand so that the next test builds a new dialog for the new target.
        p = nullptr;
    }
    if (!p) {
        p = new frmFind(target, modFormSupport::MainWindow());
        p->setAttribute(Qt::WA_DeleteOnClose);
        // Shown without an owner: a window of its own.
        p->setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint);
    }
    p->show();
    p->raise();
    p->activateWindow();
    return p;
}

void frmFind::FillColumnList(const QString& windowName)
{
    // Clearing and filling the box would emit currentIndexChanged, and cmbColumn_Click would then
    // overwrite the remembered choice that is read below.
    const QSignalBlocker block(cmbColumn);
    cmbColumn->clear();
    cmbColumn->addItem(kAll);
    if (const FindTable* t = findTable(windowName)) {
        for (const Choice& c : t->choices) cmbColumn->addItem(QString::fromLatin1(c.caption));
    }
    // A remembered column this window does not offer gives -1 and falls back to "All" at index 0.
    const int i = FindColumnChoice().isEmpty() ? 0 : cmbColumn->findText(FindColumnChoice(), Qt::MatchExactly);
    cmbColumn->setCurrentIndex(i > 0 ? i : 0);
}

void frmFind::cmbColumn_Click()
{
    const QString choice = cmbColumn->currentText();
    txtPins->setVisible(choice == kConnectorPin);
    // "All" is remembered as an empty string, which FillColumnList reads as index 0.
    FindColumnChoice() = choice == kAll ? QString() : choice;
    NotFoundYet = true;
    NextRow = 0;
}

void frmFind::Form_Activate()
{
    // Starts the search over, so coming back to the dialog from another window searches from the
    // first row again.
    NotFoundYet = true;
    NextRow = 0;
    if (cmbColumn->currentText() == kConnectorPin) txtPins->setVisible(true);
}

void frmFind::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // (Another window becoming active closes the dialog too: the focus is
    // that window's then.)
    if (!event->spontaneous() && target_ && target_->IsVisible() && core::ActiveChildWidget() == target_.data())
        target_->SetFocus();
}

void frmFind::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // ActivationChange arrives on losing activation too, and isActiveWindow() lets only the gain
    // through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

bool frmFind::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            cmdFindNext_Click();
            cmdFindNext->setFocus();
            // The key is consumed here, so the dialog does not handle the same Enter a second
            // time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

const RowStore* frmFind::Rows() const
{
    // The rows the window's grid shows (a window may show another table's
    // rows than its own).
    if (!target_) return nullptr;
    if (const RowStore* shown = target_->gridModel().store()) return shown;
    if (!target_->ParentTable()) return nullptr;
    return &target_->ParentTable()->gridarray;
}

void frmFind::cmdFindNext_Click()
{
    const RowStore* rows = Rows();
    if (!rows) return;  // no table window: nothing to search
    // Must come before the searches: after typing, NextRow is 1, which equals RowCount() + 1 in an
    // empty table and would report a finished search instead of an item not found.
    if (rows->RowCount() == 0) {
        information(kNotFound);
        txtFindWhat->setFocus();
        return;
    }
    const FindTable* t = findTable(target_->objectName());
    const QString choice = cmbColumn->currentText();
    if (choice == kAll) {
        // NotFoundYet and NextRow are passed by reference, while ShowHit writes the members
        // themselves, so both refer to the same state.
        SearchAllColumns(NotFoundYet, NextRow, t ? t->allColumns : 1);
        return;
    }
    int column = 0;
    if (t) {
        for (const Choice& c : t->choices)
            if (choice == QLatin1String(c.caption)) column = c.column;
    }
    if (choice == kConnectorPin)
        SearchConnectorPin(column, NotFoundYet, NextRow);
    else
        SearchColumn(column, NotFoundYet, NextRow);
}

void frmFind::cmdClose_Click() { close(); }

void frmFind::Finished() { information(kFinished); }

void frmFind::EndOfSearch(bool notFoundYet)
{
    // Tells a search that never had a hit from one that ran out after some. The first puts the
    // focus back on the text to correct it, the second on Find Next.
    if (notFoundYet) {
        information(kNotFound);
        txtFindWhat->setFocus();
    } else {
        Finished();
        cmdFindNext->setFocus();
    }
}

void frmFind::SearchColumn(int col, bool& notFoundYet, int& nextRow)
{
    // Rows() may be null, so this and the other two searches rely on cmdFindNext_Click having
    // tested it first.
    const RowStore& rows = *Rows();
    // NextRow is one past the end after a hit in the last row: with 10 rows, a hit in row 10
    // leaves 11.
    if (nextRow == rows.RowCount() + 1) {
        Finished();
        return;
    }
    const int h = FindRow(rows, col, txtFindWhat->text(), nextRow == 0 ? 1 : nextRow);
    if (h == 0) {
        EndOfSearch(notFoundYet);
        return;
    }
    ShowHit(h);
}

void frmFind::SearchAllColumns(bool& notFoundYet, int& nextRow, int columns)
{
    const RowStore& rows = *Rows();
    if (nextRow == rows.RowCount() + 1) {
        Finished();
        return;
    }
    const int start = nextRow == 0 ? 1 : nextRow;
    int hit = 0;
    for (int c = 0; c < columns; ++c) {
        const int h = FindRow(rows, c, txtFindWhat->text(), start);
        // Keeps the topmost row over all columns: hits in row 7 of one column and row 4 of another
        // give 4. As the next search starts below that row, a row matching in several columns is
        // shown once.
        if (h > 0 && (hit == 0 || h < hit)) hit = h;
    }
    if (hit == 0) {
        EndOfSearch(notFoundYet);
        return;
    }
    ShowHit(hit);
}

void frmFind::SearchConnectorPin(int columnPair, bool& notFoundYet, int& nextRow)
{
    const RowStore& rows = *Rows();
    // Unpacks the pair from the choice table: 21 % 10 = 1 is the connector column and 21 / 10 = 2
    // the pin column.
    const int connectorCol = columnPair % 10;
    const int pinCol = columnPair / 10;
    for (;;) {
        if (nextRow == rows.RowCount() + 1) {
            Finished();
            return;
        }
        const int c = FindRow(rows, connectorCol, txtFindWhat->text(), nextRow == 0 ? 1 : nextRow);
        if (c == 0) {
            EndOfSearch(notFoundYet);
            return;
        }
        // Steps past this row before its pin is tested, so a connector with another pin leads on
        // to the next row and the loop cannot stay on the same one.
        nextRow = c + 1;
        // FindRow may run on to a later row with this pin, but only a result of c itself means
        // that connector and pin stand in the same row.
        if (FindRow(rows, pinCol, txtPins->text(), c) == c) {
            ShowHit(c);
            return;
        }
    }
}

void frmFind::ShowHit(int h)
{
    GridController& grid = target_->grid();
    // The move comes first because the grid may refuse it. Only when the bookmark has really
    // become h are the search position and the scroll changed.
    grid.setBookmark(h);
    // A row being typed that its checks refused keeps the user in it, with
    // the refusal said once; the search goes on from where it was.
    if (grid.bookmark() != h) return;
    NotFoundYet = false;
    NextRow = h + 1;
    // Leaves up to two rows visible above the hit: row 5 scrolls to first row 3, while rows 1 and
    // 2 both scroll to row 1.
    grid.setFirstRow(h > 2 ? h - 2 : (h == 2 ? 1 : h));
    grid.setBookmark(h);
}
