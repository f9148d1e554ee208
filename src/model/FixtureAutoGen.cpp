// The fixture auto-generation: CFixtureTable::AutoGen and its stages, and the
// ordering rules they use.
#include "model/FixtureAutoGen.h"

#include "model/CFixtureTable.h"
#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/modDataValidation.h"
#include "model/modFixturePoints.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "platform/legacy.h"
#include "platform/ports.h"

#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <cmath>
#include <utility>

namespace fixtureautogen {

qint32 StartGap(qint32 n)
{
    if (n < 14) return 1;
    qint32 h = 1;
    while (h < n) h = 3 * h + 1;
    return h / 3 / 3;
}

qint64 ToCurrency(const QString& text)
{
    const auto d = legacy::ToDouble(QVariant(text));
    if (!d) throw legacy::ConversionError("Type mismatch");
    const double scaled = legacy::RoundHalfEven(*d * 10000.0);
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2233720368547758e18) throw legacy::ConversionError("Overflow");
    return qint64(scaled);
}

namespace {
bool readsAsNumber(const QString& s) { return legacy::IsNumeric(QVariant(s)); }
}  // namespace

bool PinLessOrEqual(const FixturePoint& a, const FixturePoint& b)
{
    if (readsAsNumber(a.PName) && readsAsNumber(b.PName)) return ToCurrency(a.PName) <= ToCurrency(b.PName);
    return a.PName.compare(b.PName, Qt::CaseSensitive) <= 0;
}

bool ConnectorLessOrEqual(const FixturePoint& a, const FixturePoint& b)
{
    return a.CName.compare(b.CName, Qt::CaseSensitive) <= 0;
}

bool ConnectorNumberLessOrEqual(const FixturePoint& a, const FixturePoint& b)
{
    return ToCurrency(a.CName) <= ToCurrency(b.CName);
}

void ReverseRange(FixturePointList& list, qint32 a, qint32 b)
{
    while (a <= b) {
        std::swap(list[size_t(a)], list[size_t(b)]);
        ++a;
        --b;
    }
}

void Regroup(FixturePointList& list)
{
    // A reversal touches only the range up to the last point of its
    // connector, so the last positions looked up afterwards, all beyond that
    // range, are those of the list as it was sorted.
    QHash<QString, qint32> lastOf;
    for (qint32 i = 0; i < qint32(list.size()); ++i) lastOf.insert(list[size_t(i)].CName, i);
    qint32 i = 0;
    while (i < qint32(list.size())) {
        const qint32 last = lastOf.value(list[size_t(i)].CName, i);
        ReverseRange(list, i, last);
        i = last + 1;
    }
}

qint16 LeadingInteger(const QString& text)
{
    // The runtime's Val: blanks, tabs and line ends are skipped anywhere.
    QString s;
    s.reserve(text.size());
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            s.append(c);
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?"));
    const auto m = number.match(s);
    if (!m.hasMatch()) return 0;
    QString digits = m.captured(0);
    digits.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    bool ok = false;
    const double d = digits.toDouble(&ok);
    if (!ok || !std::isfinite(d)) throw legacy::ConversionError("Overflow");
    const double r = legacy::RoundHalfEven(d);
    if (r < -32768.0 || r > 32767.0) throw legacy::ConversionError("Overflow");
    return qint16(r);
}

}  // namespace fixtureautogen

using namespace fixtureautogen;

namespace {

QVariant param(const char* name)
{
    const auto& list = modGlobals::g().ParamList;
    return list ? list->Val(QString::fromLatin1(name)) : QVariant();
}

void showLimitMessage()
{
    ports::MsgBox(QStringLiteral("AutoGen cannot be completed. The maximum number of 2046 Test Points will be exceeded."),
                  ports::Buttons::OK, ports::Icon::Exclamation);
}

FixturePoint switchPoint(const QString& connector, const QString& name)
{
    FixturePoint p;
    p.CName = connector;
    p.PName = name;
    p.NumSw = QStringLiteral("0");
    p.From = FixturePoint::FromSwitch;
    return p;
}

QString cellText(const RowStore& arr, int row, int col) { return legacy::ToText(arr.Value(row, col)); }

// Rebinds and refreshes the grid of every netlist's pin window (a window
// without a bound grid is refreshed as a table window).
void refreshPinWindows()
{
    for (CNetList* n : modGlobals::g().NetlistCollection.Items()) {
        if (!n || !n->PinTable || !n->PinTable->TableForm) continue;
        ITableWindow* w = n->PinTable->TableForm.get();
        if (auto* grid = dynamic_cast<IBoundGrid*>(w)) {
            grid->ReBind();
            grid->Refresh();
        } else {
            w->Refresh();
        }
    }
}

}  // namespace

void CFixtureTable::GatherPoints()
{
    CNetList* cn = modGlobals::g().CurrentNetlist;
    const RowStore& pins = cn->PinTable->gridarray;
    const RowStore& groups = cn->GroupTable->gridarray;
    const RowStore& connectors = cn->ConnectorTable->gridarray;

    // The connector and pin of every row of a table, sorted and regrouped.
    auto gather = [](FixturePointList& list, const RowStore& rows, int connectorCol, qint32 from, auto lessOrEqual) {
        list.clear();
        for (int r = rows.LowerBound(1); r <= rows.UpperBound(1); ++r) {
            FixturePoint p;
            p.CName = cellText(rows, r, connectorCol);
            p.PName = cellText(rows, r, connectorCol + 1);
            p.From = from;
            list.push_back(std::move(p));
        }
        if (rows.UpperBound(1) > 0) {
            ShellSortBy(list, 0, qint32(list.size()) - 1, lessOrEqual);
            Regroup(list);
        }
    };
    gather(pinList_, pins, 0, FixturePoint::FromPin, PinLessOrEqual);
    gather(groupList_, groups, 1, FixturePoint::FromGroup, ConnectorLessOrEqual);

    workList_.clear();
    if (pins.UpperBound(1) > 0) workList_.insert(workList_.end(), pinList_.begin(), pinList_.end());
    if (groups.UpperBound(1) > 0) workList_.insert(workList_.end(), groupList_.begin(), groupList_.end());
    if (!workList_.empty()) ShellSortBy(workList_, 0, qint32(workList_.size()) - 1, ConnectorLessOrEqual);

    // One point per declared pin; a connector without pins gets one
    // placeholder per switch.
    for (int r = connectors.LowerBound(1); r <= connectors.UpperBound(1); ++r) {
        const qint16 pinCount = LeadingInteger(cellText(connectors, r, 1));
        const qint16 switchCount = LeadingInteger(cellText(connectors, r, 2));
        const qint32 count = pinCount == 0 ? switchCount : pinCount;
        const QString name = cellText(connectors, r, 0);
        const QString numSw = cellText(connectors, r, 2);
        for (qint32 k = 1; k <= count; ++k) {
            FixturePoint p;
            p.CName = name;
            p.PName = QString::number(k);
            p.NumP = pinCount;
            p.NumSw = numSw;
            p.From = FixturePoint::FromConnector;
            workList_.push_back(std::move(p));
        }
    }
}

void CFixtureTable::NameConnectorSlots()
{
    // A connector is found by its name (a pin row's j3 names the connector
    // J3), and its pin as the compile finds it, trimmed and whatever its
    // letters: a pin two rows name (a pin row and a group row, two pin rows,
    // "a" and "A") takes one point.
    using Key = QPair<QString, QString>;
    const auto key = [](const FixturePoint& p) { return modFixturePoints::ConnectorPinKey(p.CName, p.PName); };
    const qint32 n = qint32(workList_.size());
    std::vector<QString> names(static_cast<size_t>(n));  // connector names do not change here
    QHash<QString, qint32> lastOf;
    QHash<Key, qint32> connectorPins;  // connector-table points by name, as renamed so far
    for (qint32 i = 0; i < n; ++i) {
        const FixturePoint& p = workList_[size_t(i)];
        names[size_t(i)] = modNames::NameKey(p.CName);
        lastOf.insert(names[size_t(i)], i);
        if (p.From == FixturePoint::FromConnector) ++connectorPins[key(p)];
    }

    // The names placed so far of each connector: its names spelt in other
    // letters, sorted apart, go on where the others stopped.
    QHash<QString, qint32> placed;
    for (qint32 i = 0; i < n; ++i) {
        const FixturePoint& p = workList_[size_t(i)];
        const QString& name = names[size_t(i)];
        if (p.From != FixturePoint::FromConnector && connectorPins.value(key(p)) == 0) {
            qint32& k = placed[name];
            const qint32 j = lastOf.value(name) - k;
            if (j >= 0) {
                FixturePoint& target = workList_[size_t(j)];
                const bool counted = target.From == FixturePoint::FromConnector;
                if (counted) --connectorPins[key(target)];
                target.PName = p.PName;
                if (counted) ++connectorPins[key(target)];
                ++k;
            }
        }
    }
}

void CFixtureTable::KeepConnectorPoints()
{
    FixturePointList numbered, named;
    for (FixturePoint& p : workList_) {
        if (p.From != FixturePoint::FromConnector) continue;
        (readsAsNumber(p.CName) ? numbered : named).push_back(std::move(p));
    }
    ShellSortBy(numbered, 0, qint32(numbered.size()) - 1, ConnectorNumberLessOrEqual);
    ShellSortBy(named, 0, qint32(named.size()) - 1, ConnectorLessOrEqual);
    workList_ = std::move(numbered);
    workList_.insert(workList_.end(), std::make_move_iterator(named.begin()), std::make_move_iterator(named.end()));

    // Each connector's points in pin order.
    const qint32 last = qint32(workList_.size()) - 1;
    QString previous;
    for (qint32 i = 0; i <= last; ++i) {
        const FixturePoint& p = workList_[size_t(i)];
        const QString name = p.CName;
        if (name != previous && p.NumP > 0) ShellSortBy(workList_, i, qMin(last, i + p.NumP - 1), PinLessOrEqual);
        previous = name;
    }
}

void CFixtureTable::AddSwitches(qint32 switchType)
{
    CNetList* cn = modGlobals::g().CurrentNetlist;
    const RowStore& sw = cn->SwitchesTable->gridarray;
    QHash<QString, QList<QString>> switchesOf;
    for (int r = sw.LowerBound(1); r <= sw.UpperBound(1); ++r)
        switchesOf[modNames::NameKey(cellText(sw, r, 0))].append(cellText(sw, r, 1));
    QHash<QString, QList<qint32>> pointsOf;
    for (qint32 i = 0; i < qint32(workList_.size()); ++i) pointsOf[workList_[size_t(i)].CName].append(i);

    FixturePointList out;
    if (switchType == 1) out.push_back(switchPoint(QStringLiteral("0"), QStringLiteral("COM")));
    QString previous;
    for (const FixturePoint& p : workList_) {
        const QString connector = p.CName;
        if (connector != previous) {
            if (p.NumP != 0)
                for (qint32 idx : pointsOf.value(connector)) out.push_back(workList_[size_t(idx)]);
            if (switchType == 2 && LeadingInteger(p.NumSw) != 0)
                out.push_back(switchPoint(connector, QStringLiteral("COM")));
            for (const QString& name : switchesOf.value(modNames::NameKey(connector))) {
                if (switchType == 3) out.push_back(switchPoint(connector, name + QLatin1Char('-')));
                out.push_back(switchPoint(connector, name));
            }
        }
        previous = connector;
    }
    workList_ = std::move(out);
}

void CFixtureTable::KeepOnePointPerPin()
{
    // The first point of each connector pin stays: a switch named as a pin
    // of its connector, or twice (" S1" and "S1"), a common "COM" of a
    // connector with a pin COM, a connector in two rows (J1 and j1) give no
    // second row of that pin.
    QSet<QPair<QString, QString>> seen;
    FixturePointList kept;
    kept.reserve(workList_.size());
    for (FixturePoint& p : workList_)
        if (!seen.contains(modFixturePoints::ConnectorPinKey(p.CName, p.PName))) {
            seen.insert(modFixturePoints::ConnectorPinKey(p.CName, p.PName));
            kept.push_back(std::move(p));
        }
    workList_ = std::move(kept);
}

bool CFixtureTable::WriteRows(const QString& startPoint)
{
    // The rows are as the program file gives them back: the table's own
    // columns, each row numbered by its place, of this table's netlist.
    const int lastColumn = gridColumns - 1;
    const qint16 owner = qint16(netlist() ? netlist()->netlistIndex() : 0);
    gridarray.ReDim(1, 0, 0, lastColumn);
    gridarray.ReDim(1, MaxAutoGenPoints, 0, lastColumn);
    QString tp = startPoint;
    qint32 count = 0;
    for (const FixturePoint& p : workList_) {
        if (count >= MaxAutoGenPoints) return false;  // the first 2046 rows stay
        AddRecord_v1(qint16(count + 1), tp, p.CName, p.PName, count + 1, owner);
        ++count;
        tp = GetNextTestPoint(tp);
    }
    gridarray.ReDim(1, count, 0, lastColumn);
    return true;
}

void CFixtureTable::AutoGen()
{
    CNetList* cn = modGlobals::g().CurrentNetlist;
    if (!cn || !cn->ConnectorTable || !cn->PinTable || !cn->GroupTable || !cn->SwitchesTable) return;
    if (cn->ConnectorTable->gridarray.UpperBound(1) == 0) return;

    // Refusals before anything is touched.
    const QString start = GetTestPoint(legacy::ToText(param("AutoStartTestPoint")));
    if (start.isEmpty()) {
        modDataValidation::ShowValidationError(modDataValidation::InvalidTestPoint);
        return;
    }
    const bool addSwitches =
        legacy::TryCLng(param("Switches")).value_or(0) == 1 && cn->SwitchesTable->gridarray.UpperBound(1) >= 1;
    const qint32 switchType = legacy::TryCLng(param("SwitchType")).value_or(0);
    if (addSwitches && (switchType < 1 || switchType > 3)) {
        ports::MsgBox(QStringLiteral("AutoGen cannot be completed. Switch Type must be 1, 2 or 3."), ports::Buttons::OK,
                      ports::Icon::Exclamation);
        return;
    }

    ports::BusyCursor busy;
    IFixtureGrid* grid = Grid();
    bool gridOff = false;
    bool rowsTouched = false;
    // Switches the grid back on after the rows changed.
    auto restoreGrid = [&] {
        if (!gridOff) return;
        gridOff = false;
        if (grid) {
            grid->ReBind();
            grid->Refresh();
        }
        refreshPinWindows();
        if (grid) {
            grid->SetGridEnabled(true);
            grid->SetGridVisible(true);
        }
    };

    try {
        GatherPoints();
        if (workList_.size() > size_t(MaxAutoGenPoints)) {
            ResetWorkingLists();
            showLimitMessage();
            return;
        }
        NameConnectorSlots();
        KeepConnectorPoints();
        if (addSwitches) AddSwitches(switchType);
        KeepOnePointPerPin();

        if (grid) {
            grid->SetGridEnabled(false);
            grid->SetGridVisible(false);
        }
        gridOff = true;
        rowsTouched = true;
        if (!WriteRows(start)) {
            restoreGrid();
            modGlobals::SetDataChanged();
            ResetWorkingLists();
            showLimitMessage();
            return;
        }

        if (grid) {
            grid->ReBind();
            grid->Refresh();
        }
        if (cn->netlistIndex() == 0 && grid && grid->AutoShowState() >= 1 && TableForm) TableForm->Show();
        refreshPinWindows();
        if (grid) {
            grid->SetGridEnabled(true);
            grid->SetGridVisible(true);
        }
        gridOff = false;
        modGlobals::SetDataChanged();
        ResetWorkingLists();
    } catch (const std::exception&) {
        // Ends the run without a message; the grid, the pointer and the
        // working lists are put back.
        restoreGrid();
        if (rowsTouched) modGlobals::SetDataChanged();
        ResetWorkingLists();
    }
}
