// A program with every table filled, built through the tables' own
// AddRecord_v1 so that it holds what reading it back gives.
#pragma once

#include "programfile_support.h"

namespace pftest {

// Row numbers run from 1 to rows. The caller's function makes the AddRecord call, since the tables
// take different arguments.
template <typename T, typename F>
void Fill(T& table, int rows, F add)
{
    // The grid gets its size before the first record, as the records are added at given row
    // numbers; the table's own column count is kept.
    table.ReDimGrid(qint16(rows), table.gridColumns);
    for (int r = 1; r <= rows; ++r) add(r);
}

// MAIN, N1 and "MANUAL NETLISTS" with rows in every table, N2 linked to MAIN's
// fixture; properties and (for a ".zev") pattern rows and the ZEV lists.
inline void BuildFullProgram(const QString& path, bool zev)
{
    // This comes first because it sets up the program whose global state and main netlist are used
    // from here on.
    NewProgram(path);
    auto& g = modGlobals::g();
    CNetList& main = *g.MainNetlist;
    // The order of these calls fixes the netlist indexes: MAIN is 0, N1 is 1, N2 is 2 and the
    // manual netlist is 3. The code table below passes that 3 as a literal, so a netlist inserted
    // before it means changing the number.
    CNetList& n1 = *AddNetlist("N1");
    CNetList& n2 = *AddNetlist("N2");
    CNetList& manual = *AddNetlist("MANUAL NETLISTS");
    manual.netlistType = 1;
    // A fixture linked to MAIN's holds no rows of its own (and reads back so).
    n2.FixtureTable->gridMain = true;

    for (CNetList* n : {&main, &n1}) {
        // The index is the position less one and goes into every record of this netlist. The
        // tables filled for MAIN alone pass it as a plain 0.
        const qint16 nl = qint16(g.NetlistCollection.PositionOf(n) - 1);
        // The prefix makes the cells differ between the two netlists, MC1 against AC1, so rows
        // that end up in the wrong netlist show in the snapshot.
        const QString p = n == &main ? "M" : "A";
        // The number is padded to three digits: row 2 gives "0-002".
        Fill(*n->FixtureTable, 2, [&](int r) {
            n->FixtureTable->AddRecord_v1(qint16(r), QString("0-%1").arg(r, 3, 10, QChar('0')), p + "C1",
                                          QString::number(r), r, nl);
        });
        Fill(*n->ConnectorTable, 2, [&](int r) {
            n->ConnectorTable->AddRecord_v1(qint16(r), p + "C" + QString::number(r), qint16(10 + r), 0, 1, qint16(r),
                                            "G", r, nl);
        });
        // The third wire has "(none)" as its base colour but a stripe, and the second group row
        // below has it the other way round, so a missing colour is covered in both columns.
        Fill(*n->WireTable, 3, [&](int r) {
            QString base = r == 3 ? "(none)" : "RED", stripe = "BLU";
            n->WireTable->AddRecord_v1(qint16(r), p + "W" + QString::number(r), base, 100 + r, nl, stripe);
        });
        Fill(*n->ComponentTable, 1, [&](int r) {
            n->ComponentTable->AddRecord_v1(qint16(r), "RESISTOR", 1, p + "W1", p + "W2", 100, 5, 10, "", 7, nl);
        });
        // The pins use wires 1 and 2 of the three made above, so their names refer to existing
        // rows.
        Fill(*n->PinTable, 2, [&](int r) {
            n->PinTable->AddRecord_v1(qint16(r), p + "C1", QString::number(r), p + "W" + QString::number(r), r, nl);
        });
        Fill(*n->GroupTable, 2, [&](int r) {
            QString base = "GRN", stripe = r == 2 ? "(none)" : "WHT";
            n->GroupTable->AddRecord_v1(qint16(r), "G1", p + "C1", QString::number(r), base, r, nl, stripe);
        });
        Fill(*n->ReverseTable, 1, [&](int r) {
            n->ReverseTable->AddRecord_v1(qint16(r), 1, p + "C1", "1", p + "C2", "2", r, nl);
        });
        Fill(*n->SpliceTable, 1, [&](int r) { n->SpliceTable->AddRecord_v1(qint16(r), 1, p + "W1", r, nl); });
        Fill(*n->SwitchesTable, 1, [&](int r) { n->SwitchesTable->AddRecord_v1(qint16(r), p + "C1", "S1", "COM", r, nl); });
    }
    Fill(*main.ColorTable, 2, [&](int r) { main.ColorTable->AddRecord_v1(r, qint16(r), r == 1 ? "RED" : "BLU", r, 0); });
    Fill(*main.MessageTable, 2, [&](int r) { main.MessageTable->AddRecord_v1(r, r, QString("Message %1").arg(r), r, 0); });
    // The label stores are sized here, rows 1 to 20 and columns from 0, before the label records
    // are added.
    main.MessageTable->plabelarray.ReDim(1, 20, 0, main.MessageTable->gridColumns - 1);
    main.MessageTable->plabel2array.ReDim(1, 20, 0, main.MessageTable->gridColumns - 1);
    // The label stores always hold 20 rows; the unused ones stay empty
    // through save and reopen.
    main.MessageTable->AddPLabelRecord_V1(1, 1, "LABEL1", 1, 0);
    main.MessageTable->AddPLabel2Record_V1(1, 2, "LABEL2", 1, 0);
    // These numbers are exact in binary (0.25 and 0.5 for the two rows), so no rounding can make
    // the text differ after a reopen.
    Fill(*main.TestParameterTable, 2, [&](int r) {
        main.TestParameterTable->AddRecord_v1(r, qint16(r), 5.0, 0.25 * r, 1.5, 2.75, r, 0);
    });
    // A ".zev" gets five rows and not three, with a PBEGIN and PEND pair around its third.
    const QStringList commands = zev ? QStringList{"CONT", "PBEGIN", "CONT", "PEND", "CONT"}
                                     : QStringList{"CONT", "CONT", "CONT"};
    // The list counts from 0 and the rows from 1, hence r - 1. Only the first row names a netlist.
    Fill(*main.SequenceTable, int(commands.size()), [&](int r) {
        main.SequenceTable->AddRecord_v1(r, qint16(r), commands[r - 1], r == 1 ? "N1" : "", "", "1", r, 0);
    });
    Fill(*manual.CodeTable, 2, [&](int r) {
        manual.CodeTable->AddRecord_v1(qint16(r), "NET" + QString::number(r), "CMD", "P", "note", r, 3);
    });
    g.ParamList->SetFileProperty("UpperCase", 1);
    // The comma in the first feature code is part of the text; the snapshot joins the codes with
    // semicolons, so it cannot pass for two codes. The list entries for N1 and N2 carry opposite
    // flags, so a lost or swapped flag shows.
    if (zev) {
        auto& z = zev::lists();
        z.FeatureCodeList << "A12,N1" << "B";
        z.NetlistInfoList.Add("N1", "part one", "ST1", 1, true, true);
        z.NetlistInfoList.Add("N2", "", "ST1", 0, false, false);
        z.AssemblyOrderList.Add("N1", true);
        z.AssemblyOrderList.Add("N2", false);
    }
    // A fixed time in whole seconds, because the snapshot prints it in ISO format without
    // milliseconds.
    g.LastCompileDate = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9));
    g.ChangedSinceCompile = true;
}

// Every cell of every table of every netlist, as text, with the netlist list
// and the ZEV lists: what must survive a save and a reopen.
inline QStringList Snapshot()
{
    // Each line starts with the place it comes from, so that a difference found later names the
    // netlist and the table.
    QStringList out;
    auto& g = modGlobals::g();
    auto dump = [&](const QString& tag, const RowStore& s) {
        // Rows are read from 1 and columns from 0, up to the size the store reports, so a grid
        // that comes back with an additional row differs even if that row is empty.
        for (int r = 1; r <= s.UpperBound(1); ++r) {
            QStringList cells;
            // Cells are compared as text: a short 5 and an int 5 look the same, so a changed
            // number type alone is no difference.
            for (int c = 0; c < s.ColumnCount(); ++c) cells << legacy::ToText(s.Value(r, c));
            out << tag + ":" + cells.join('|');
        }
    };
    for (CNetList* n : g.NetlistCollection.Items()) {
        const QString name = n->NetlistName();
        out << "netlist:" + name + ":" + QString::number(n->netlistType) + ":" + QString::number(n->netlistIndex());
        // Going by number covers the tables without naming them; a netlist that has no table for a
        // number gives null and is passed over.
        for (qint16 id = 1; id <= 15; ++id) {
            if (id == tblSequenceList) continue;
            if (CTable* t = n->GetTable(id)) dump(name + "/" + QString::number(id), t->gridarray);
        }
        out << name + "/gridMain:" + QString::number(n->FixtureTable->gridMain);
        dump(name + "/plabel", n->MessageTable->plabelarray);
        dump(name + "/plabel2", n->MessageTable->plabel2array);
    }
    // The list of netlists is itself a grid, held by the main netlist, and is written once for the
    // program.
    dump("netlists", g.MainNetlist->gridarray);
    // These lists are global and are written for either kind of program, so the snapshot also
    // shows entries that a plain program should not have.
    auto& z = zev::lists();
    out << "features:" + z.FeatureCodeList.join(';');
    for (const CNetlistInfo& i : z.NetlistInfoList)
        out << QString("info:%1|%2|%3|%4|%5|%6")
                   .arg(i.m_sNetlistName, i.m_sPartID, i.m_sStationID)
                   .arg(i.m_nMacroID)
                   .arg(i.m_bComplete)
                   .arg(i.m_bPartOfMain);
    for (const CAssemblyRec& a : z.AssemblyOrderList) out << QString("order:%1|%2").arg(a.m_sNetlist).arg(a.m_bOrdered);
    out << "UpperCase:" + legacy::ToText(g.ParamList->Val("UpperCase"));
    out << "compiled:" + g.LastCompileDate.toString(Qt::ISODate) + ":" + QString::number(g.ChangedSinceCompile);
    return out;
}

// The lines of a that b lacks and the reverse, for a readable failure.
inline std::string Diff(const QStringList& a, const QStringList& b)
{
    // Lines found only in the first list get a minus, those only in the second a plus; a cell
    // changed from RED to BLU gives one of each. Order and repeats are not looked at, so lists
    // with the same lines in another order give an empty text: equality has to be tested on the
    // lists themselves.
    QString out;
    for (const QString& l : a)
        if (!b.contains(l)) out += "- " + l + "\n";
    for (const QString& l : b)
        if (!a.contains(l)) out += "+ " + l + "\n";
    return out.toStdString();
}

}  // namespace pftest
