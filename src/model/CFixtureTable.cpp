#include "model/CFixtureTable.h"

#include "model/CNetList.h"
#include "model/modDataValidation.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "platform/legacy.h"
#include "platform/ports.h"

#include <QHash>
#include <optional>
#include <utility>

namespace {

// The point in three digits at least ("7" -> "007").
QString threeDigits(qint32 p)
{
    if (p < 0) return QStringLiteral("-") + QString::number(-qint64(p)).rightJustified(3, QLatin1Char('0'));
    return QString::number(p).rightJustified(3, QLatin1Char('0'));
}

// Digits and at most one "-", not empty.
bool IsPointNumberText(const QString& t)
{
    if (t.isEmpty()) return false;
    int dashes = 0;
    for (const QChar c : t) {
        if (c == QLatin1Char('-')) {
            if (++dashes > 1) return false;
        } else if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

// Whether t is a test point already in its normal form, "M-PPP" or "MM-PPP"
// (module 0 to 15 without leading zero, point 000 to 127): what a saved
// program holds, read here without conversions.
bool IsNormalPoint(const QString& t)
{
    const qsizetype n = t.size();
    if (n != 5 && n != 6) return false;
    auto digit = [&](qsizetype i) { return t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9') ? t[i].unicode() - '0' : -1; };
    const qsizetype dash = n - 4;
    if (t[dash] != QLatin1Char('-')) return false;
    int module = digit(0);
    if (module < 0) return false;
    if (n == 6) {
        const int second = digit(1);
        if (module != 1 || second < 0 || second > 5) return false;
        module = 10 + second;
    }
    const int a = digit(dash + 1), b = digit(dash + 2), c = digit(dash + 3);
    if (a < 0 || b < 0 || c < 0) return false;
    return a * 100 + b * 10 + c <= 127;
}

// Whether a cell holds a test point in its normal form, which every check
// of a test point takes as it is.
bool IsNormalPointCell(const QVariant& cell)
{
    const QString* t = legacy::HeldText(cell);
    return t && IsNormalPoint(*t);
}

// The key a cell is matched by in the comparison columns: its text; Null
// matches nothing.
std::optional<QString> matchKey(const QVariant& v)
{
    if (legacy::IsNull(v)) return std::nullopt;
    return legacy::ToText(v);
}

// The connector and pin "MAIN" wires to each test point, the last row of
// "MAIN" winning.
QHash<QString, std::pair<QVariant, QVariant>> mainConnections()
{
    QHash<QString, std::pair<QVariant, QVariant>> out;
    CNetList* main = modGlobals::g().MainNetlist;
    if (!main || !main->FixtureTable) return out;
    const RowStore& arr = main->FixtureTable->gridarray;
    if (arr.ColumnCount() < 3) return out;
    for (int i = 1; i <= arr.UpperBound(1); ++i) {
        const auto key = matchKey(arr.Value(i, 0));
        if (key) out.insert(*key, {arr.Value(i, 1), arr.Value(i, 2)});
    }
    return out;
}

// Whether a row other than skipRow holds value in col, both trimmed (numbers
// by value), as modDataValidation::CountMatchingRows matches them; row by
// row, for the values the key index cannot answer.
bool anotherRowHolds(const RowStore& arr, int col, const QVariant& value, const QVariant& skipRow)
{
    if (arr.ColumnCount() <= col) return false;
    const qint32 skip = legacy::TryCLng(skipRow).value_or(-1);
    const bool textValue = value.typeId() == QMetaType::QString;
    const QString want = legacy::Trim(legacy::ToText(value));
    for (int r = arr.LowerBound(1); r <= arr.UpperBound(1); ++r) {
        if (r == skip) continue;
        const QVariant& cell = arr.Value(r, col);
        if (textValue && cell.typeId() == QMetaType::QString) {
            const QString& s = *static_cast<const QString*>(cell.constData());
            if (s == want) return true;
            if (!s.isEmpty() && (s.front() == QLatin1Char(' ') || s.back() == QLatin1Char(' ')) &&
                legacy::Trim(s) == want)
                return true;
        } else if (modDataValidation::SameCellValue(cell, value)) {
            return true;
        }
    }
    return false;
}

// The key of a row's test point: its text trimmed, as anotherRowHolds
// matches a text against it. A number cell, which it matches by value, has
// none.
std::optional<QString> pointKey(const RowStore& s, int row)
{
    const QVariant& cell = s.Value(row, CFixtureTable::colTestPoint);
    if (modDataValidation::IsNumberCell(cell)) return std::nullopt;
    return legacy::Trim(legacy::ToText(cell));
}

// The key of a row's connector and pin: the connector as a name (j3 is J3),
// the pin's text exactly (Empty as ""); "N" (which no pair gives) when either
// is Null, which matches nothing.
QString connectorPinKey(const QString& connector, const QString& pin)
{
    const QString name = modNames::NameKey(connector);
    return QLatin1Char('T') + QString::number(name.size()) + QLatin1Char(':') + name + pin;
}

std::optional<QString> connectorPinKey(const RowStore& s, int row)
{
    if (!s.Contains(row, CFixtureTable::colPin)) return QStringLiteral("N");
    const QVariant& connector = s.Value(row, CFixtureTable::colConnector);
    const QVariant& pin = s.Value(row, CFixtureTable::colPin);
    if (legacy::IsNull(connector) || legacy::IsNull(pin)) return QStringLiteral("N");
    return connectorPinKey(legacy::ToText(connector), legacy::ToText(pin));
}

enum class Order { Less, Equal, Greater, Unknown };

// The runtime's comparison of two variants: numbers by value, texts by
// character codes, a number before any text, Empty as 0 or "" as the other
// side needs; anything with Null is unknown.
Order compareVariants(const QVariant& a, const QVariant& b)
{
    if (legacy::IsNull(a) || legacy::IsNull(b)) return Order::Unknown;
    const bool aEmpty = legacy::IsEmpty(a), bEmpty = legacy::IsEmpty(b);
    if (aEmpty && bEmpty) return Order::Equal;
    const bool aText = a.typeId() == QMetaType::QString, bText = b.typeId() == QMetaType::QString;
    if ((aText || aEmpty) && (bText || bEmpty)) {
        const int c = legacy::ToText(a).compare(legacy::ToText(b), Qt::CaseSensitive);
        return c < 0 ? Order::Less : (c > 0 ? Order::Greater : Order::Equal);
    }
    if (aText) return Order::Greater;  // a number is less than a text
    if (bText) return Order::Less;
    const auto da = legacy::ToDouble(a), db = legacy::ToDouble(b);
    if (!da || !db) return Order::Unknown;
    return *da < *db ? Order::Less : (*da > *db ? Order::Greater : Order::Equal);
}

}  // namespace

CFixtureTable::CFixtureTable() : CTable(tblFixture, 10, 7)
{
    FieldDefs.push_back(modGridSupport::NewFieldDef(CFieldDef::Text, true, 6));
    FieldDefs.push_back(modGridSupport::NewFieldDef(CFieldDef::Text, true, 12));
    FieldDefs.push_back(modGridSupport::NewFieldDef(CFieldDef::Text, true, 12));
    pointIndex_ = gridarray.AddKeyIndex({colTestPoint}, [](const RowStore& s, int row) { return pointKey(s, row); });
    connectorPinIndex_ = gridarray.AddKeyIndex(
        {colConnector, colPin}, [](const RowStore& s, int row) { return connectorPinKey(s, row); });
    ResetWorkingLists();
    CreateWindows(false);
}

IFixtureGrid* CFixtureTable::Grid() const { return dynamic_cast<IFixtureGrid*>(TableForm.get()); }

void CFixtureTable::ResetWorkingLists()
{
    workList_.assign(1, FixturePoint());
    pinList_.assign(1, FixturePoint());
    groupList_.assign(1, FixturePoint());
}

void CFixtureTable::AddRecord_v1(qint16 iRowNumber, const QString& point, const QString& Connector,
                                 const QString& pin, qint32 sequenceNum, qint16 netlist)
{
    if (iRowNumber < gridarray.LowerBound(1) || iRowNumber > gridarray.UpperBound(1))
        throw RowStoreError("Subscript out of range");
    try {
        // A point already in its normal form keeps the caller's (shared) text.
        if (IsNormalPoint(point)) {
            gridarray.SetText(iRowNumber, colTestPoint, point);
        } else {
            const QString normal = GetTestPoint(point);
            gridarray.SetText(iRowNumber, colTestPoint, normal == point ? point : normal);
        }
        SetTrimmedText(iRowNumber, colConnector, Connector);
        SetTrimmedText(iRowNumber, colPin, pin);
        gridarray.SetInt(iRowNumber, colSequenceNum, sequenceNum);
        gridarray.SetInt(iRowNumber, colNetlist, netlist);
        gridarray.SetText(iRowNumber, colMainConnector, QString());
        gridarray.SetText(iRowNumber, colMainPin, QString());
    } catch (const std::exception&) {
        // A store narrower than the table: the remaining columns stay unwritten.
    }
}

qint32 CFixtureTable::TableRules(qint32 fld, const QVariant& fldData, qint32 code, const QVariant&,
                                 const QVariant& optData1, const QVariant& optData2)
{
    switch (fld) {
    case colTestPoint:
        // A test point is kept only where it has a normal form: the program
        // file gives back the normal form, so a text without one ("50002",
        // which has the shape of a test point) would come back empty.
        if (code == 0 && !IsNormalPointCell(optData2)
            && (!CheckTestPoint(optData2) || GetTestPoint(legacy::Trim(legacy::ToText(optData2))).isEmpty()))
            code = modDataValidation::InvalidTestPoint;
        if (code == 0 && anotherRowHoldsPoint(optData2, SkipRow(optData1)))
            code = modDataValidation::DuplicateTestPoint;
        break;
    case colConnector:
        if (code == 0) {
            std::optional<NetlistLookups> window;
            QString own;
            if (!Lookups(window).HoldsConnector(TextOf(fldData, own))) code = modDataValidation::UnknownConnector;
        }
        break;
    case colPin: {
        // The connector/pin pair must be unique: no row but the one checked
        // (optData1) holds it.
        QString ownConnector, ownPin;
        if (holdsConnectorPin(TextOf(optData2, ownConnector), TextOf(fldData, ownPin), SkipRow(optData1)))
            code = modDataValidation::DuplicateConnectorPin;
        break;
    }
    default: break;
    }
    return code;
}

bool CFixtureTable::anotherRowHoldsPoint(const QVariant& point, const QVariant& skipRow) const
{
    // Other rows than the table's (a row judged against those before it):
    // matched as the rows of a paste are, by the index of the judge.
    if (JudgingRows())
        return modDataValidation::CountRows(Compared(), {modDataValidation::ValueIn(colTestPoint, point)}, skipRow) > 0;
    if (gridarray.ColumnCount() <= colTestPoint) return false;
    if (point.typeId() == QMetaType::QString) {
        const QString want = legacy::Trim(point.toString());
        if (const std::optional<int> rows = gridarray.RowsWithKey(pointIndex_, want)) {
            int others = *rows;
            const qint32 skip = legacy::TryCLng(skipRow).value_or(-1);
            if (others > 0 && gridarray.Contains(skip, colTestPoint) && pointKey(gridarray, skip) == want) --others;
            return others > 0;
        }
    }
    // A number on either side is matched by value: row by row.
    return anotherRowHolds(gridarray, colTestPoint, point, skipRow);
}

bool CFixtureTable::holdsConnectorPin(const QString& connector, const QString& pin, const QVariant& skipRow) const
{
    if (JudgingRows())
        return modDataValidation::CountRows(Compared(), {modDataValidation::NameIn(colConnector, connector),
                                                         modDataValidation::ValueIn(colPin, pin)},
                                            skipRow) > 0;
    if (gridarray.ColumnCount() <= colPin) return false;
    const QString key = connectorPinKey(connector, pin);
    int rows = gridarray.RowsWithKey(connectorPinIndex_, key).value_or(0);
    const qint32 skip = legacy::TryCLng(skipRow).value_or(-1);
    if (rows > 0 && gridarray.Contains(skip, colPin) && connectorPinKey(gridarray, skip) == key) --rows;
    return rows > 0;
}

void CFixtureTable::ShowFieldError(qint32 code, qint32 fld, const QVariant& fldData)
{
    // The window offers to add a missing connector instead of a message.
    if (code == modDataValidation::UnknownConnector) return;
    if (IFixtureGrid* grid = Grid()) grid->Refresh();
    CTable::ShowFieldError(code, fld, fldData);
}

qint32 CFixtureTable::CheckValues(qint32& errCol, const QVariant& options, const QVariant& optData1, const QVariant&,
                                  const RowValues& values, int columns)
{
    const legacy::TextCell testPoint(values(colTestPoint));
    const legacy::TextCell connector(values(colConnector));
    // The common's connector "0" is no connector of the table: the window
    // may take its row without one, but the row's other cells (its pin) are
    // checked all the same, and their refusal comes first.
    qint32 commonCode = 0;
    for (int i = 0; i < columns; ++i) {
        // The point's and the connector's cells are read once.
        std::optional<legacy::TextCell> read;
        const QVariant& value
            = i == colTestPoint ? testPoint.get() : i == colConnector ? connector.get() : read.emplace(values(i)).get();
        // The pin is checked with the row's connector, as its cell is.
        const qint32 code = CheckField(i, value, options, optData1, (i == colPin ? connector : testPoint).get());
        if (code == modDataValidation::UnknownConnector && i == colConnector && value.toString() == QLatin1String("0")) {
            commonCode = code;
            continue;
        }
        if (code != 0) {
            errCol = i;
            return code;
        }
    }
    if (commonCode != 0) errCol = colConnector;
    return commonCode;
}

bool CFixtureTable::CheckTestPoint(const QVariant& TestPoint)
{
    if (!TestPoint.isValid() || legacy::IsNull(TestPoint)) return false;
    const QString t = legacy::ToText(TestPoint);
    // A point in its normal form has a module 0 to 15 and a point 0 to 127.
    if (IsNormalPoint(t)) return true;
    if (t.size() < 5) return false;
    const auto m = legacy::TryCLng(t.left(t.size() - 4));
    if (!m || *m < 0 || *m > 15) return false;
    const auto p = legacy::TryCLng(t.right(3));
    return p && *p >= 0 && *p <= 127;
}

QString CFixtureTable::GetTestPoint(const QString& TestPoint)
{
    const QString& t = TestPoint;
    if (IsNormalPoint(t)) return t;
    if (t.isEmpty() || t.size() > 6 || !IsPointNumberText(t)) return QString();
    const qsizetype k = t.indexOf(QLatin1Char('-'));
    if (k >= 0) {
        QString mPart = t.left(k);
        QString pPart = t.mid(k + 1);
        if (mPart.isEmpty()) mPart = QStringLiteral("0");
        if (pPart.isEmpty()) pPart = QStringLiteral("0");
        if (!IsPointNumberText(mPart) || !IsPointNumberText(pPart)) return QString();
        const auto m = legacy::TryCLng(mPart);
        const auto p = legacy::TryCLng(pPart);
        if (!m || !p || *m < 0 || *m > 15 || *p < 0 || *p > 127) return QString();
        return QString::number(*m) + QLatin1Char('-') + threeDigits(*p);
    }
    // A bare number n is module 0, point n; the whole text is the number.
    const auto n = legacy::TryCLng(t);
    if (!n || *n < 0 || *n > 127) return QString();
    return QStringLiteral("0-") + threeDigits(*n);
}

QString CFixtureTable::GetNextTestPoint(const QString& TestPoint)
{
    const QString& t = TestPoint;
    if (t.size() < 5) return QString();
    const auto p = legacy::TryCLng(t.right(3));
    const auto mRead = legacy::TryCLng(t.left(t.size() - 4));
    if (!p || !mRead) return QString();
    qint32 m = *mRead;
    qint32 next = *p + 1;
    if (*p == 127) {
        m += 1;
        next = 0;
    }
    if (m >= 16) ports::MsgBox(QStringLiteral("Maximum Test Pin value exceeded"), ports::Buttons::OK, ports::Icon::Critical);
    return QString::number(m) + QLatin1Char('-') + threeDigits(next);
}

QString CFixtureTable::GetMuxPoint(const QVariant& ConnectorName, const QVariant& PinName) const
{
    const QString connector = legacy::Trim(legacy::ToText(ConnectorName));
    const QString pin = legacy::Trim(legacy::ToText(PinName));
    if (gridarray.ColumnCount() > colPin) {
        for (int r = 1; r <= gridarray.UpperBound(1); ++r) {
            if (modNames::SameName(modDataValidation::CellText(gridarray, r, colConnector), connector) &&
                modDataValidation::CellText(gridarray, r, colPin) == pin)
                return legacy::ToText(gridarray.Value(r, colTestPoint));
        }
    }
    return QStringLiteral("NONE");
}

void CFixtureTable::ShellSort(QVariantList& A, qint32 Lb, qint32 Ub)
{
    if (Lb < 0 || Ub >= A.size() || Ub <= Lb) return;
    // An element moves back while the one before it (at the gap) is greater;
    // a comparison with Null stops it.
    std::vector<QVariant> v(A.begin(), A.end());
    fixtureautogen::ShellSortBy(v, Lb, Ub, [](const QVariant& a, const QVariant& b) {
        return compareVariants(a, b) != Order::Greater;
    });
    for (qsizetype i = 0; i < A.size(); ++i) A[i] = std::move(v[size_t(i)]);
}

void CFixtureTable::UpdateTableSplits()
{
    IFixtureGrid* grid = Grid();
    if (!grid || !grid->ComparisonSplitOn()) return;
    if (gridarray.ColumnCount() <= colMainPin) return;
    const auto main = mainConnections();
    for (int r = 1; r <= gridarray.UpperBound(1); ++r) {
        gridarray.SetValue(r, colMainConnector, QString());
        gridarray.SetValue(r, colMainPin, QString());
        const auto key = matchKey(gridarray.Value(r, colTestPoint));
        if (!key) continue;
        const auto it = main.constFind(*key);
        if (it == main.constEnd()) continue;
        gridarray.SetValue(r, colMainConnector, it->first);
        gridarray.SetValue(r, colMainPin, it->second);
    }
}

void CFixtureTable::UpdateRowSplits()
{
    IFixtureGrid* grid = Grid();
    if (!grid || !grid->ComparisonSplitOn() || !TableForm) return;
    grid->SetGridColumnValue(colMainConnector, QString());
    grid->SetGridColumnValue(colMainPin, QString());
    const auto key = matchKey(TableForm->GridColumnValue(colTestPoint));
    if (!key) return;
    const auto main = mainConnections();
    const auto it = main.constFind(*key);
    if (it == main.constEnd()) return;
    grid->SetGridColumnValue(colMainConnector, it->first);
    grid->SetGridColumnValue(colMainPin, it->second);
}
