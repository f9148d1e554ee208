/*
 * Works out which fixture test points belong to which connector pin. The constructor of
 * PinTestPoints picks the netlist whose rows count, parses each row's test point and files it
 * under the key of connector and pin; Of and Text build the same key to look it up. Later changes
 * of the fixture rows do not reach an object already made.
 */
#include "model/modFixturePoints.h"

#include "model/CFixtureTable.h"
#include "model/CNetList.h"
#include "model/modDataValidation.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "platform/legacy.h"

#include <vector>

namespace modFixturePoints {

namespace {

QString Cell(const RowStore& rows, int row, int col)
{
    return rows.Contains(row, col) ? modDataValidation::NzString(rows.Value(row, col)) : QString();
}

}  // namespace

QPair<QString, QString> ConnectorPinKey(const QString& connector, const QString& pin)
{
    return qMakePair(modNames::NameKey(connector), legacy::UCase(legacy::Trim(pin)));
}

bool ParseTestPoint(const QString& text, qint32& module, qint32& point)
{
    QStringView tp(text);
    while (!tp.isEmpty() && tp.front() == QLatin1Char(' ')) tp = tp.sliced(1);
    while (!tp.isEmpty() && tp.back() == QLatin1Char(' ')) tp.chop(1);
    const qsizetype n = tp.size();
    // One to five module digits, a dash and three point digits: "12-005" has n = 6 and its dash at
    // index 2.
    if (n < 5 || n > 9 || tp[n - 4] != QLatin1Char('-')) return false;
    bool ascii = true;
    for (qsizetype i = 0; i < n; ++i) {
        if (i == n - 4) continue;
        if (!tp[i].isDigit()) return false;
        ascii = ascii && tp[i].unicode() <= u'9';
    }
    // isDigit also accepts digits of other scripts, for which subtracting '0' in value would give
    // wrong numbers.
    if (!ascii) {
        module = tp.left(n - 4).toInt();
        point = tp.right(3).toInt();
        return true;
    }
    auto value = [&](qsizetype from, qsizetype to) {
        qint32 v = 0;
        for (qsizetype i = from; i < to; ++i) v = v * 10 + (tp[i].unicode() - u'0');
        return v;
    };
    module = value(0, n - 4);
    point = value(n - 3, n);
    return true;
}

const CNetList& FixtureNetlist(const CNetList& netlist)
{
    const CNetList* main = modGlobals::g().MainNetlist;
    return (netlist.FixtureTable && netlist.FixtureTable->gridMain && main) ? *main : netlist;
}

PinTestPoints::PinTestPoints(const CNetList& netlist)
{
    const CNetList& owner = FixtureNetlist(netlist);
    if (!owner.FixtureTable) return;
    const RowStore& rows = owner.FixtureTable->gridarray;
    std::vector<char> taken(size_t(FixturePoints), 0);
    for (int r = 1; r <= rows.UpperBound(1); ++r) {
        qint32 module = -1, point = -1;
        if (!ParseTestPoint(Cell(rows, r, CFixtureTable::colTestPoint), module, point)) continue;
        // ParseTestPoint lets larger numbers through, and they would index past the end of taken.
        // The highest pair kept is 15-127, index 15 * 128 + 127 = 2047.
        if (module >= FixturePoints / PointsPerModule || point >= PointsPerModule) continue;
        const qint32 tp = module * PointsPerModule + point;
        // A test point belongs to the first row that gives it.
        if (taken[size_t(tp)]) continue;
        // The row claims the point even when its connector or pin cell is empty, so a later row
        // can't have it.
        taken[size_t(tp)] = 1;
        // The text is rebuilt from the numbers, so a stored "002-005" is listed as "2-005".
        points_[ConnectorPinKey(Cell(rows, r, CFixtureTable::colConnector), Cell(rows, r, CFixtureTable::colPin))]
            << QStringLiteral("%1-%2").arg(module).arg(point, 3, 10, QLatin1Char('0'));
    }
}

QStringList PinTestPoints::Of(const QString& connector, const QString& pin) const
{
    return points_.value(ConnectorPinKey(connector, pin));
}

QString PinTestPoints::Text(const QString& connector, const QString& pin) const
{
    return Of(connector, pin).join(QStringLiteral(", "));
}

}  // namespace modFixturePoints
