// The Find dialog of the groups, connectors, pins, splices, fixture
// connections and wires windows: finds a value in one column of the table
// (or in any of its first columns, or a connector and pin together) and makes
// each matching row in turn the current row of that window's grid. Modeless;
// it belongs to the window it was opened for and closes when another table
// window becomes active. The last search is remembered while the program runs.
#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RowStore;
class TableEditorTemplate;

class frmFind : public QDialog {
    Q_OBJECT
public:
    explicit frmFind(TableEditorTemplate* target, QWidget* parent = nullptr);
    ~frmFind() override;

    // The dialog for the window (the one instance, made when there is none
    // or when it served another window), shown modeless.
    static frmFind* ShowFor(TableEditorTemplate* target);
    static frmFind* instance();
    // The window target goes (unloaded or destroyed): its dialog closes
    // first, while the window is still whole, and never reaches it again.
    static void CloseFor(const TableEditorTemplate* target);

    // The remembered search (module globals).
    static QString& FindWhatText();
    static QString& FindPinsText();
    static QString& FindColumnChoice();  // "" for "All"

    // The first row at or after startRow whose value in col equals text;
    // 0 when there is none.
    static int FindRow(const RowStore& rows, int col, const QString& text, int startRow);

    void cmdFindNext_Click();
    void cmdClose_Click();
    // The dialog became active again: the search starts over at row 1.
    void Form_Activate();

    TableEditorTemplate* target() const { return target_; }
    bool NotFoundYet = true;
    int NextRow = 0;

    QLabel* Label1 = nullptr;
    QLineEdit* txtFindWhat = nullptr;
    QLineEdit* txtPins = nullptr;
    QComboBox* cmbColumn = nullptr;
    QPushButton* cmdFindNext = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* Label2 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Closed while its window is still the active one: the keys go to that
    // window's grid again.
    void hideEvent(QHideEvent* event) override;

private:
    void FillColumnList(const QString& windowName);
    void cmbColumn_Click();
    void SearchColumn(int col, bool& notFoundYet, int& nextRow);
    void SearchAllColumns(bool& notFoundYet, int& nextRow, int columns);
    void SearchConnectorPin(int columnPair, bool& notFoundYet, int& nextRow);
    void ShowHit(int h);
    void EndOfSearch(bool notFoundYet);
    void Finished();
    const RowStore* Rows() const;

    QPointer<TableEditorTemplate> target_;
};
