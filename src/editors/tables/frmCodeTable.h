// The editor window of the manual netlists (the code table, table id 15, of
// the netlist "MANUAL NETLISTS"): per row the manual netlist's name, one code
// command with its parameters, and a note. A name, typed, pasted or given by
// Rename, is decided by modNetlistNames::ForManualNetlist: never a netlist's
// name, and another manual netlist's only as that one is spelt (names
// compared as modNames compares them, here and in every rule below); a
// stored new row joins the last earlier group of its manual netlist; Same (F5) starts a row of the last row's netlist;
// Rename renames a whole manual netlist and its uses in the sequence; and no
// delete or cut may take the last rows of a manual netlist that the sequence
// still names. The ZEV lists follow every change of the rows: a manual
// netlist renamed (by Rename, or its only row's name typed over) keeps its
// ZEV records under the new name, and one whose last row goes (delete, cut,
// clear, or its rows given another manual netlist's name) leaves them.
//
// The Command cell offers the manual netlist commands (CCodeTable::
// CommandCodes) and holds to them as the Sequence window's command cell
// holds to its list (CommandCell): typing completes, a key no command
// continues is refused with a beep, and a command outside the list that comes
// in by another road (Ctrl+V, a drop, Replace, rows pasted) is refused by
// name. One stored before (a program file, a PID file) stays until it is
// typed over; the compile names it at its row.
#pragma once

#include "editors/frame/TableEditorTemplate.h"
#include "editors/tables/CommandCell.h"
#include "programfile/modNetlistNames.h"

#include <optional>

class QPushButton;

class frmCodeTable : public TableEditorTemplate {
    Q_OBJECT
public:
    explicit frmCodeTable(CTable& table);

    static TableWindowDescriptor Descriptor();
    // The command codes the Command cell offers, in list order.
    static QStringList CommandCodes();
    // The posted grid message of the Command cell's completion.
    enum : int { MsgCompletion = 10 };

    bool cmdDelete_Click() override;
    bool CutLines() override;
    bool PasteLines() override;
    bool DeleteLines() override;
    // Refused, with the delete's message, while the sequence names a manual
    // netlist of the table.
    bool ClearTable() override;
    void cmdSame_Click();
    void cmdRename_Click();

    // Whether exactly one row holds name in its name column (no trimming).
    bool IsLastNetlistRow(const QString& name) const;
    // Moves the last row behind the last earlier row of its manual netlist.
    void ScanRows();

    // False (after the message naming it) when deleting the rows given
    // (1-based) of a code table would take every row of a manual netlist
    // that the sequence still names; SequenceAllowsClearing: all its rows.
    static bool SequenceAllowsDeleting(const CTable& table, const QList<int>& rows);
    static bool SequenceAllowsClearing(const CTable& table);

    // The row the last rename, Same or grouping worked on (1-based).
    int RememberedRow() const { return row_; }

    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdInsert = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdSame = nullptr;
    QPushButton* cmdRename = nullptr;

protected:
    void CreateButtons(QHBoxLayout* row) override;
    void SetButtonsEnabled(bool enabled) override;
    bool FunctionKey(int keyCode) override;
    void OnBeforeRowColChange(bool& cancel) override;
    void FilterKeyPress(int& keyAscii) override;
    void GridKeyDown(int& keyCode, int shift) override;
    void PostEvent(int msgId) override;
    qint32 CheckCell(int col, const QString& text, const QVariant& bookmark) override;
    qint32 CheckRow(qint32& errCol, const QVariant& bookmark) override;
    void BeforeColUpdate(int col, const QVariant& oldValue, bool& cancel) override;
    void BeforeUpdate(bool& cancel) override;
    void OnRowStored() override;
    void BeforeDelete(bool& cancel) override;
    void AfterDelete() override;
    void BeforeDeleteLines(const QList<int>& rows) override;
    void BeforeClearTable() override;
    void OnActivate() override;

private:
    // The manual netlists before a change of the rows now under way, and the
    // rename it makes (empty when none); FollowNames hands them to the ZEV
    // lists once the change is made.
    void NoteNamesBefore(const QString& renamedFrom = QString(), const QString& renamedTo = QString());
    void FollowNames();
    struct NamesBefore {
        QStringList names;
        QString renamedFrom;
        QString renamedTo;
    };
    std::optional<NamesBefore> namesBefore_;

    // Whether name may be the name of a row (stored row storedRow, 0 for a
    // new row): the name decision for a manual netlist, the refusal shown.
    bool RefusedName(const QString& name, int storedRow);
    // While a paste checks its rows: the names held before it and those of
    // the rows it took so far (made once a paste, not once a row).
    std::optional<modNetlistNames::HeldNames> pasteNames_;

    // SequenceAllowsDeleting on this window's table.
    bool SequenceAllowsDeleting(const QList<int>& rows);
    // The rows a delete or cut takes: the selected rows, or the current one.
    QList<int> RowsToDelete() const;

    int row_ = 0;
    CommandCell commandCell_;
};
