// The Find and Replace dialog: finds a text, cell by cell, from the cell
// after the current cell of the active table window on through the other
// tables of the netlist, and replaces the content of the current cell. One
// modeless instance in front of the main window (Ctrl+H there opens it);
// while it is shown, F3 in any table window repeats its search.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTimer;
class TableEditorTemplate;

class frmFindReplace : public QDialog {
    Q_OBJECT
public:
    // The main window's ShowFindReplace: shows the one instance (made when
    // there is none), modeless, owned by owner.
    static frmFindReplace* ShowFindReplace(QWidget* owner = nullptr);
    // The instance, or null when it is not loaded.
    static frmFindReplace* instance();
    // Ctrl+H in the main window (or, with none, in any window) opens the
    // dialog. Installed once at start-up.
    static void InstallShortcut();

    ~frmFindReplace() override;

    // One Find Next; true when a hit was found and shown.
    bool cmdFindNext_Click();
    void cmdReplace_Click();
    void cmdCancel_Click();
    void Timer1_Timer();

    // A cell the search looks at: its column is shown and lies between the
    // first and last column in view, and the cell is not locked in its row.
    static bool IsSearchable(const TableEditorTemplate& window, int row, int col);
    // A hit: a searchable cell whose whole text is the text sought, exactly
    // (case and blanks count).
    static bool IsMatch(const TableEditorTemplate& window, int row, int col, const QString& cellText,
                        const QString& text);
    // A cell Replace writes into when it is the current cell: whatever it
    // holds, a cell the keys type into (its column shown, the cell not
    // locked in its row); a cell the keys cannot type into takes nothing.
    static bool IsReplaceable(const TableEditorTemplate& window, int row, int col);
    // The first and last column in view of a window's grid.
    static std::pair<int, int> ColumnsInView(const TableEditorTemplate& window);

    QLineEdit* txtFind = nullptr;
    QLineEdit* txtReplace = nullptr;
    QPushButton* cmdFindNext = nullptr;
    QPushButton* cmdReplace = nullptr;
    QPushButton* cmdCancel = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Closed: the keys go to the active table window's grid again.
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit frmFindReplace(QWidget* owner);
    bool SearchNetlistTables(int startTable, int netlistIndex, int startRow, int startCol,
                             TableEditorTemplate* startWindow);
    bool SearchTableForm(TableEditorTemplate& window, const QString& text, int startRow, int startCol);
    void txtReplace_KeyDown(int key);
    // The button whose access key (Alt and its underlined letter) key is.
    QPushButton* AccessKeyButton(const QKeyEvent& key) const;
};
