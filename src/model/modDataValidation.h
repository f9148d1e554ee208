// The routine that shows the validation codes (ValidationCodes.h) with their
// texts, and the shared check routines of the column rules and the table
// classes. Every check answers with a code; 0 (Valid) means valid.
#pragma once

#include "model/ValidationCodes.h"
#include "platform/rowstore.h"

#include <QString>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <optional>

class CFieldDef;

namespace modDataValidation {

// An argument of the message routine: nothing, a value, or a column rule.
struct MsgArg {
    enum Kind { Missing, Value, Rule };
    Kind kind = Missing;
    QVariant value;
    const CFieldDef* rule = nullptr;

    MsgArg() = default;
    MsgArg(const QVariant& v) : kind(Value), value(v) {}  // NOLINT: implicit on purpose
    MsgArg(const char* s) : kind(Value), value(QString::fromUtf8(s)) {}  // NOLINT
    MsgArg(int v) : kind(Value), value(v) {}  // NOLINT
    MsgArg(const CFieldDef* r) : kind(r ? Rule : Missing), rule(r) {}  // NOLINT
};

bool WantsMessage(const QVariant& options);
QString GetValidationErrorText(qint32 code, const MsgArg& a = MsgArg(), const MsgArg& b = MsgArg());
// OK button, no icon, titled "TAVO Error - " and the code.
void ShowValidationError(qint32 code, const MsgArg& a = MsgArg(), const MsgArg& b = MsgArg());

// The message of a column's check: code for value in the column of rule, a
// refused character named ("Entered data holds a tab, which can not be
// entered here!"); ShowFieldError shows it as ShowValidationError does.
QString FieldErrorText(qint32 code, const CFieldDef* rule, const QVariant& value);
void ShowFieldError(qint32 code, const CFieldDef* rule, const QVariant& value);

// A text longer than maxLength is refused, unless "SwitchType" is 3 (as
// the program has it, or as a SwitchTypeInForce of this thread says).
qint32 CheckText(const QVariant& value, bool required, const QVariant& maxLength = QVariant());

// While it lives, the texts this thread checks are judged by the switch
// type given, not the program's: an import judges its rows by the settings
// it leaves.
class SwitchTypeInForce {
public:
    explicit SwitchTypeInForce(long type);
    ~SwitchTypeInForce();
    SwitchTypeInForce(const SwitchTypeInForce&) = delete;
    SwitchTypeInForce& operator=(const SwitchTypeInForce&) = delete;

private:
    std::optional<long> before_;
};
qint32 CheckNumber(const QVariant& value, bool required, const QVariant& minValue = QVariant(),
                   const QVariant& maxValue = QVariant());
// The part of CheckNumber that holds a number read to its range (a bound
// not given holds nothing; one that is no number makes any number invalid).
qint32 CheckRange(double number, const QVariant& minValue, const QVariant& maxValue);

bool HasValue(const QVariant& v);
qint32 ToLong(const QVariant& v);
QString NzString(const QVariant& v);

// Rows of arr (other than skipRow) whose trimmed cells equal the given values.
// The candidates are compared trimmed too, and a cell of a number column (a
// number stored, or a value that reads as a whole number against a number
// cell) is compared by value, so " 12 " matches 12. Text comparison keeps case.
// Give col2/col3 as -1 when not needed; an invalid skipRow means none.
qint32 CountMatchingRows(const RowStore& arr, const QVariant& value1, qint32 col1,
                         const QVariant& value2 = QVariant(), qint32 col2 = -1,
                         const QVariant& value3 = QVariant(), qint32 col3 = -1,
                         const QVariant& skipRow = QVariant());

// Rows of arr (other than skipRow) whose cell of col is the same name as
// name (modNames::SameName: "j1" is "J1").
qint32 CountMatchingNames(const RowStore& arr, const QVariant& name, qint32 col, const QVariant& skipRow = QVariant());

// A cell a row must hold (CountRows): value in col, compared as a name of one
// kind (modNames::SameName: "j1" is "J1") or as CountMatchingRows compares.
// A match refers to its value (a text, or any value) where it stands, with
// no copy: made in the call it is asked in, as CountRows(rows, {NameIn(0,
// name)}), it lives as long as the value does.
struct Match {
    enum How : quint8 { Value, Name };
    const QVariant* value = nullptr;  // the value, unless
    const QString* text = nullptr;  // it is this text
    qint32 col = -1;
    How how = Value;
};
inline Match NameIn(qint32 col, const QVariant& name) { return {&name, nullptr, col, Match::Name}; }
inline Match NameIn(qint32 col, const QString& name) { return {nullptr, &name, col, Match::Name}; }
inline Match ValueIn(qint32 col, const QVariant& value) { return {&value, nullptr, col, Match::Value}; }
inline Match ValueIn(qint32 col, const QString& value) { return {nullptr, &value, col, Match::Value}; }

// Rows of arr (other than skipRow) holding every cell given: a pin of a
// connector is NameIn the connector's column and ValueIn the pin's.
qint32 CountRows(const RowStore& arr, std::initializer_list<Match> cells, const QVariant& skipRow = QVariant());

// The number of distinct texts (case-insensitive) collected from valueCol of
// the rows whose keyCol is the same name as value (the pins of a connector),
// row skipRow left out; an Empty keyCol adds extra, and so does a flag below
// 1.
qint32 CollectMatchingValues(const RowStore& arr, const QVariant& value, qint32 keyCol, const QString& extra,
                             qint32 valueCol, qint16 flag, const QVariant& skipRow = QVariant());

// While one lives, CountMatchingRows, CountRows and CollectMatchingValues
// answer from an index of the cells they compare (one per store and columns,
// made on first use) instead of a scan of the store: checking many rows
// against one table, as a paste does, then costs one pass over the table
// rather than one per row. The answers are the scan's. An index serves while
// the store's Revision is the one it was made or last told about; after any
// other change it is made again. One scope at a time, on the thread of the tables.
class MatchIndexScope {
public:
    MatchIndexScope();
    ~MatchIndexScope();
    MatchIndexScope(const MatchIndexScope&) = delete;
    MatchIndexScope& operator=(const MatchIndexScope&) = delete;

    // Tells the indexes of store that its only changes since its revision
    // was before are: row was added as the last row and filled (RowAdded),
    // or the cells of row changed (RowChanged).
    void RowAdded(const RowStore& store, int row, quint64 before);
    void RowChanged(const RowStore& store, int row, quint64 before);

    struct Indexes;

private:
    std::unique_ptr<Indexes> d_;
};

// While one lives, the rows of store count for CountMatchingRows, CountRows,
// CountMatchingNames and CollectMatchingValues only once admitted (Admit),
// in a MatchIndexScope (the one active, else one of its own): rows judged
// one after another, each against the rows admitted before it, are judged
// where they stand, with no copy of them. The rows admitted are never
// skipped (no row is in edit among them).
class AdmittedRows {
public:
    explicit AdmittedRows(const RowStore& store);
    ~AdmittedRows();
    AdmittedRows(const AdmittedRows&) = delete;
    AdmittedRows& operator=(const AdmittedRows&) = delete;

    void Admit(int row);

private:
    const RowStore& store_;
    std::unique_ptr<MatchIndexScope> own_;
    MatchIndexScope::Indexes* indexes_ = nullptr;
};

// The trimmed text of a cell, Null and Empty as "".
QString CellText(const RowStore& arr, int row, int col);
// Whether two cell values are the same after trimming, numbers by value.
bool SameCellValue(const QVariant& cell, const QVariant& candidate);
// Whether a cell holds a number (SameCellValue compares such a cell by value).
bool IsNumberCell(const QVariant& cell);

}  // namespace modDataValidation
