// The frame every table class shares: its row store, its column rules, its
// editor window, its detail dialog and its report designer. Code that works on
// any table (the program-file reader and writer, the editor windows, the
// command dispatcher, the print dialog) uses these members.
#pragma once

#include "model/CFieldDef.h"
#include "model/ITableWindow.h"
#include "platform/functionref.h"
#include "platform/legacy.h"
#include "platform/rowstore.h"

#include <QString>
#include <QVariant>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CNetList;

namespace modWireEnds {
struct Skip;
}

// What the rules of a row look up beyond its own table: the connectors and
// wires of its netlist, and the ends its wire has in the netlist's rows.
class RuleLookups {
public:
    virtual ~RuleLookups() = default;
    // Whether the netlist holds the connector (true where none is judged).
    virtual bool HoldsConnector(const QString& name) const = 0;
    // The Pins Qty of the connector; none: no count is held to.
    virtual std::optional<qint32> MaxPins(const QString& connector) const = 0;
    // Whether the netlist holds the wire (true where none is judged).
    virtual bool HoldsWire(const QString& name) const = 0;
    // The ends the wire has besides the cell checked (skip).
    virtual qint32 WireEnds(const QString& wire, const modWireEnds::Skip& skip) const = 0;
    // Whether a component of the type is a device the program knows (true
    // where none is judged).
    virtual bool HoldsDevice(const QString& type) const = 0;
};

// The lookups of a netlist's own tables, as its windows check a typed row;
// with no netlist (or a table it lacks) nothing is looked up.
class NetlistLookups final : public RuleLookups {
public:
    explicit NetlistLookups(const CNetList* netlist) : netlist_(netlist) {}
    bool HoldsConnector(const QString& name) const override;
    std::optional<qint32> MaxPins(const QString& connector) const override;
    bool HoldsWire(const QString& name) const override;
    qint32 WireEnds(const QString& wire, const modWireEnds::Skip& skip) const override;
    // The program's devices, whatever the netlist.
    bool HoldsDevice(const QString& type) const override;

private:
    const CNetList* netlist_;
};

// Nothing looked up: every name is held, no pin count, no wire end.
class NoLookups final : public RuleLookups {
public:
    bool HoldsConnector(const QString&) const override { return true; }
    std::optional<qint32> MaxPins(const QString&) const override { return std::nullopt; }
    bool HoldsWire(const QString&) const override { return true; }
    qint32 WireEnds(const QString&, const modWireEnds::Skip&) const override { return 0; }
    bool HoldsDevice(const QString&) const override { return true; }
};

// Table ids.
enum TableId : qint16 {
    tblGroups = 1,
    tblFixture = 2,
    tblConnector = 3,
    tblColor = 4,
    tblWire = 5,
    tblPin = 6,
    tblSplice = 7,
    tblComponent = 8,
    tblMessage = 9,
    tblTestParameter = 10,
    tblSequence = 11,
    tblSwitches = 12,
    tblSequenceList = 13,
    tblReversible = 14,
    tblCode = 15,
};

// A table's detail dialog, made when it is first used: the many tables of a
// program that are only read and written never make theirs. It reads like
// the pointer it holds.
class DetailDialogSlot {
public:
    explicit DetailDialogSlot(CTable& table) : table_(&table) {}
    DetailDialogSlot(const DetailDialogSlot&) = delete;
    DetailDialogSlot& operator=(const DetailDialogSlot&) = delete;

    // Whether the table has a detail dialog (made on first use).
    void Provide(bool withDetail);
    // Releases the dialog; none is made again.
    void reset();

    // The dialog (made now when it is due), or null when the table has none.
    IDetailDialog* get() const;
    IDetailDialog* operator->() const { return get(); }
    IDetailDialog& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const DetailDialogSlot& s, std::nullptr_t) { return !s; }
    friend bool operator!=(const DetailDialogSlot& s, std::nullptr_t) { return bool(s); }

private:
    CTable* table_;
    mutable bool due_ = false;
    mutable std::unique_ptr<IDetailDialog> dialog_;
};

class CTable {
public:
    virtual ~CTable();
    CTable(const CTable&) = delete;
    CTable& operator=(const CTable&) = delete;

    qint16 TableIndex = 0;
    // The program-file record type (none for the sequence-instruction list: 0).
    qint16 RecordIndex = 0;
    RowStore gridarray;
    std::unique_ptr<ITableWindow> TableForm;
    // Item k (0-based here) is the rule of grid column k.
    std::vector<CFieldDef> FieldDefs;
    DetailDialogSlot DetailForm{*this};
    qint16 gridColumns = 0;

    CNetList* netlist() const { return netlist_; }
    void setNetlist(CNetList* n) { netlist_ = n; }

    // Releases what the table holds; a second call finds nothing left.
    virtual void Destroy();
    bool IsDestroyed() const { return destroyed_; }

    // A new report designer on every call; the previous one is unloaded.
    IReportDesigner* ReportForm();

    // Validates one cell value of grid column fld. options bit 0 = no message
    // box; optData1 = the grid row being edited (duplicate checks skip it; Null
    // matches no row); optData2 is each table's.
    virtual qint32 CheckField(qint32 fld, const QVariant& fldData, const QVariant& options = 0,
                              const QVariant& optData1 = QVariant(), const QVariant& optData2 = QVariant());
    // Validates the row the window is editing, column by column as its grid
    // shows it (CheckValues over the window's row). options bit 1 = check
    // nothing.
    virtual qint32 CheckRecord(qint32& errCol, const QVariant& options = 0, const QVariant& optData1 = QVariant(),
                               const QVariant& optData2 = QVariant());

    // The cells of a row checked, by column: read where they are held, the
    // cell answered staying valid while the check runs (a later read of
    // the same column may refresh it).
    using RowValues = FunctionRef<const QVariant&(int col)>;
    // The checks of one row, the first columns in order: each column's rule,
    // then the table's own rules of the column against the other rows
    // (CheckField). The one row check of the table: a window's row in edit
    // (CheckRecord) and a stored row judged by tablerules::Judge (the import
    // admission, the compile) both pass it. optData1 the row it is (0: a new
    // row, in no table yet); optData2 as CheckRecord's. The code of the
    // first column refused (errCol), or 0.
    virtual qint32 CheckValues(qint32& errCol, const QVariant& options, const QVariant& optData1,
                               const QVariant& optData2, const RowValues& value, int columns);
    // The columns a row's check walks (the columns a user types; the
    // program fills the others).
    virtual int CheckedColumns() const { return int(FieldDefs.size()); }

    // While one lives, the table's rules compare a row with rows (rather
    // than its own store) and look names up in lookups (rather than in the
    // current netlist's tables): a stored row is judged so as a new row
    // typed after the rows before it (tablerules::Judge).
    class RulesAgainst {
    public:
        RulesAgainst(CTable& table, const RowStore& rows, const RuleLookups& lookups);
        ~RulesAgainst();
        RulesAgainst(const RulesAgainst&) = delete;
        RulesAgainst& operator=(const RulesAgainst&) = delete;

    private:
        CTable& table_;
        const RowStore* rows_;
        const RuleLookups* lookups_;
        const RowStore* oldRows_;
        const RuleLookups* oldLookups_;
    };

    // Rows 1..rows, columns 0..columns-1; cells inside both bounds stay.
    virtual void ReDimGrid(qint16 rows, qint16 columns);
    // The row count last given to ReDimGrid (or kept by the row store).
    int RowCount() const { return gridarray.RowCount(); }

    // The rule of grid column fld, or null.
    const CFieldDef* FieldDef(qint32 fld) const
    {
        return fld < 0 || size_t(fld) >= FieldDefs.size() ? nullptr : &FieldDefs[size_t(fld)];
    }

    // The rules of the columns run over row row of the store (CFieldDef::
    // Check of each column that has a rule, as for a row being stored): the
    // first column whose value its rule refuses, with the code and, for a
    // refused character, the character's name; -1 when every value passes.
    int RefusedColumn(int row, qint32* code = nullptr, QString* named = nullptr) const;

    // A Null optData1 stands for -1, which matches no row. The answer is
    // optData1 itself where it is a row: read it before optData1 goes.
    static const QVariant& SkipRow(const QVariant& optData1)
    {
        return !optData1.isValid() || legacy::IsNull(optData1) ? NoRow() : optData1;
    }

protected:
    CTable(qint16 tableIndex, qint16 recordIndex, qint16 columns);

    // Makes the window (and provides the detail dialog where the table has
    // one). The constructors of the classes call it last, once their rules
    // exist.
    void CreateWindows(bool withDetail = false);

    // The table's own rules after the column rule's check (step 4 of
    // CheckField). code is the column rule's answer; return the final code.
    virtual qint32 TableRules(qint32 fld, const QVariant& fldData, qint32 code, const QVariant& options,
                              const QVariant& optData1, const QVariant& optData2);
    // Writes text into a cell without blanks at either end (the same text,
    // not a copy, when it has none).
    void SetTrimmedText(int row, int col, const QString& text)
    {
        if (legacy::HasOuterBlanks(text)) gridarray.SetText(row, col, legacy::Trim(text));
        else gridarray.SetText(row, col, text);
    }

    // Shows the message of a failed check (step 5); classes with their own
    // message arguments override it.
    virtual void ShowFieldError(qint32 code, qint32 fld, const QVariant& fldData);

    // The rows the rules compare a row with: the table's own, or those of
    // a RulesAgainst.
    const RowStore& Compared() const { return comparedRows_ ? *comparedRows_ : gridarray; }
    // Whether the rules judge a row against other rows than the table's.
    bool JudgingRows() const { return comparedRows_ != nullptr; }
    // The lookups of the rules: a RulesAgainst's, else those given (the
    // window's netlist's).
    const RuleLookups& Lookups(const RuleLookups& window) const { return comparedLookups_ ? *comparedLookups_ : window; }
    // The same, the current netlist's lookups made in window only where
    // they are asked.
    const RuleLookups& Lookups(std::optional<NetlistLookups>& window) const;
    // A cell of the row being checked: CheckValues' row, else the window's.
    QVariant RowValue(int col) const;
    // legacy::ToText of a cell: the text it holds, in place, else its text
    // made in own.
    static const QString& TextOf(const QVariant& cell, QString& own)
    {
        if (const QString* held = legacy::HeldText(cell)) return *held;
        return own = legacy::OtherToText(cell);
    }

private:
    // -1, the row SkipRow gives for none.
    static const QVariant& NoRow();
    CNetList* netlist_ = nullptr;
    const RowStore* comparedRows_ = nullptr;
    const RuleLookups* comparedLookups_ = nullptr;
    const RowValues* rowValues_ = nullptr;
    std::unique_ptr<IReportDesigner> report_;
    bool destroyed_ = false;
};
