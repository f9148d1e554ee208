/*
 * Carries one table row from a record's bytes to the table that holds it. RecordRefusal judges a
 * record's header, ReadTableRow decodes a row into the caller's TableRow, and AddTableRow passes
 * that row to the table class for the record type. The last two meet only in the slots of
 * TableRow: a field read into texts[3] must be taken from texts[3] again, so a change to one
 * switch needs the matching change in the other. A type or table that does not fit ends in a
 * RecordReadError.
 */
#include "programfile/TableRowDecoder.h"

#include "model/CNetList.h"
#include "model/CTable.h"
#include "platform/legacy.h"
#include "programfile/ProgramFileFormat.h"
#include "programfile/modFileManagement.h"
#include "programfile/modNetlists.h"

namespace programfile {

namespace {

// Marked noreturn because AddTableRow ends its default case with this call and has no value to
// return there.
[[noreturn]] void Corrupt() { throw RecordReadError("damaged record"); }

// The base and stripe colours of a wire, group or colour row (texts k and
// k + 1): version 1 keeps them in one field as "base/stripe".
void ReadColourPair(RecordReader& rd, qint16 version, TableRow& row, int k)
{
    // A version 1 field "RED/WHITE" becomes "RED" in slot k and "WHITE" in slot k + 1; without a
    // slash the stripe is left empty. Both sources are cleared because neither text equals the
    // bytes of the field any more, and a kept source could make a later read take the slot as
    // already decoded.
    if (version == 1) {
        modFileManagement::SplitSlashPair(rd.String(), row.texts[k], row.texts[k + 1]);
        row.sources[k] = row.sources[k + 1] = nullptr;
    } else {
        rd.String(row.texts[k], row.sources[k]);
        rd.String(row.texts[k + 1], row.sources[k + 1]);
    }
}

// The static_cast checks nothing itself, so the TableIndex test has to come first: using a table
// as a class it is not would be undefined behaviour.
template <class T>
T& As(CTable& table, qint16 tableId)
{
    if (table.TableIndex != tableId) Corrupt();
    return static_cast<T&>(table);
}

}  // namespace

bool IsTableRowRecord(qint16 type)
{
    // These are the types that have a case in ReadTableRow; a type added to one switch belongs in
    // the other too, or its rows end in Corrupt().
    switch (type) {
    case recFixture: case recConnector: case recWire: case recColor: case recComponent: case recPin:
    case recGroup: case recMessage: case recPLabel: case recPLabel2: case recTestParameter: case recReverse:
    case recSplice: case recSwitch: case recSequence: case recCode:
        return true;
    default:
        return false;
    }
}

QString RecordRefusal(const RecordHeader& h, const TableRecord& rec)
{
    // A record without rows passes on another netlist even when its kind belongs to MAIN. This
    // test comes first, so a record that fails both gets the MAIN message and not the version one.
    if (rec.mainOnly && h.netlistIndex != 0 && h.count != 0) return QString::fromLatin1(rec.mainOnlyMessage);
    // An older version passes as long as OldLayout has a layout for it.
    const bool versionOk = h.version == rec.version || !OldLayout(h.type, h.version).empty();
    if (!versionOk) return QString::fromLatin1(rec.versionMessage);
    return QString();
}

// The order of the reads is the order of the fields in the data, so calls cannot be regrouped by
// kind. Slots that a type does not read keep what the row held before; they are not reset here.
void ReadTableRow(RecordReader& rd, const RecordHeader& h, TableRow& row)
{
    qint16* i = row.integers;
    auto text = [&](int k) { rd.String(row.texts[k], row.sources[k]); };
    row.sequence = rd.Long();
    switch (h.type) {
    case recFixture:
    case recPin:
    case recSwitch:
        text(0);
        text(1);
        text(2);
        return;
    case recConnector:
        text(0);
        // The four counts lie between the two texts in the data, although they land in an array of
        // their own.
        for (int k = 0; k < 4; ++k) i[k] = rd.Integer();
        text(1);
        return;
    case recWire:
        text(0);
        ReadColourPair(rd, h.version, row, 1);
        return;
    case recColor:
        // Read for version 1 as well, where AddTableRow makes no use of it: the reader has to move
        // past the number to reach the colour text.
        i[0] = rd.Integer();
        if (h.version == 1) ReadColourPair(rd, h.version, row, 0);
        else text(0);
        return;
    case recComponent:
        text(0);
        i[0] = rd.Integer();
        text(1);
        text(2);
        // Starts at 1 because i[0] was read ahead of the second text; the fourth text follows
        // these three integers.
        for (int k = 1; k < 4; ++k) i[k] = rd.Integer();
        text(3);
        return;
    case recGroup:
        text(0);
        text(1);
        text(2);
        // Fills texts[3] and texts[4], the last of the five slots.
        ReadColourPair(rd, h.version, row, 3);
        return;
    case recMessage:
    case recPLabel:
    case recPLabel2:
        i[0] = rd.Integer();
        text(0);
        return;
    case recTestParameter:
        i[0] = rd.Integer();
        for (double& d : row.doubles) d = rd.Double();
        return;
    case recReverse:
        i[0] = rd.Integer();
        for (int k = 0; k < 4; ++k) text(k);
        return;
    case recSplice:
        i[0] = rd.Integer();
        text(0);
        return;
    case recSequence:
        i[0] = rd.Integer();
        for (int k = 0; k < 4; ++k) text(k);
        return;
    case recCode:
        for (int k = 0; k < 4; ++k) text(k);
        return;
    default:
        Corrupt();
    }
}

// A Refused result comes from the colour, message and sequence tables, whose add calls are tested
// here; the other kinds report Added once the call returns. A RecordReadError is thrown before the
// table is changed, since As runs ahead of the add.
RowOutcome AddTableRow(CTable& table, qint16 type, qint16 version, const TableRow& row, int r, qint16 nl,
                       bool heldPastLimit)
{
    const QString* s = row.texts;
    const qint16* i = row.integers;
    const qint32 seq = row.sequence;
    // Exact only up to row 32767. The colour, message, label, test parameter and sequence calls
    // get the full r instead.
    const qint16 r16 = qint16(r);
    switch (type) {
    case recFixture: {
        auto& t = As<CFixtureTable>(table, tblFixture);
        // The blanks around the name are ignored but its case counts. Nothing is added for such a
        // row, so the caller has to act on LinksToMain.
        if (legacy::Trim(s[0]) == modNetlists::MainName) return RowOutcome::LinksToMain;
        t.AddRecord_v1(r16, s[0], s[1], s[2], seq, nl);
        return RowOutcome::Added;
    }
    case recConnector:
        As<CConnectorTable>(table, tblConnector).AddRecord_v1(r16, s[0], i[0], i[1], i[2], i[3], s[1], seq, nl);
        return RowOutcome::Added;
    case recWire:
        // The stripe colour s[2] goes last, behind the netlist index, and not beside the base
        // colour s[1]; the group call does the same with s[4].
        As<CWireTable>(table, tblWire).AddRecord_v1(r16, s[0], s[1], seq, nl, s[2]);
        return RowOutcome::Added;
    case recColor: {
        auto& t = As<CColorTable>(table, tblColor);
        // Neither the row's sequence nor nl is passed on for these rows, and no refusal is
        // reported.
        if (version == 1) {
            t.AddSpecialRecord(s[0], s[1]);
            return RowOutcome::Added;
        }
        return t.AddRecord_v1(r, i[0], s[0], seq, nl) ? RowOutcome::Added : RowOutcome::Refused;
    }
    case recComponent:
        As<CComponentTable>(table, tblComponent)
            .AddRecord_v1(r16, s[0], i[0], s[1], s[2], i[1], i[2], i[3], s[3], seq, nl);
        return RowOutcome::Added;
    case recPin:
        As<CPinTable>(table, tblPin).AddRecord_v1(r16, s[0], s[1], s[2], seq, nl);
        return RowOutcome::Added;
    case recGroup:
        As<CGroupTable>(table, tblGroups).AddRecord_v1(r16, s[0], s[1], s[2], s[3], seq, nl, s[4]);
        return RowOutcome::Added;
    case recMessage:
        return As<CMessageTable>(table, tblMessage).AddRecord_v1(r, i[0], s[0], seq, nl) ? RowOutcome::Added
                                                                                          : RowOutcome::Refused;
    case recPLabel:
        As<CMessageTable>(table, tblMessage).AddPLabelRecord_V1(r, i[0], s[0], seq, nl);
        return RowOutcome::Added;
    case recPLabel2:
        As<CMessageTable>(table, tblMessage).AddPLabel2Record_V1(r, i[0], s[0], seq, nl);
        return RowOutcome::Added;
    case recTestParameter: {
        const double* d = row.doubles;
        As<CTestParameterTable>(table, tblTestParameter).AddRecord_v1(r, i[0], d[0], d[1], d[2], d[3], seq, nl);
        return RowOutcome::Added;
    }
    case recReverse:
        As<CReverseTable>(table, tblReversible).AddRecord_v1(r16, i[0], s[0], s[1], s[2], s[3], seq, nl);
        return RowOutcome::Added;
    case recSplice:
        As<CSpliceTable>(table, tblSplice).AddRecord_v1(r16, i[0], s[0], seq, nl);
        return RowOutcome::Added;
    case recSwitch:
        As<CSwitchesTable>(table, tblSwitches).AddRecord_v1(r16, s[0], s[1], s[2], seq, nl);
        return RowOutcome::Added;
    case recSequence:
        // With the flag set, each sequence row takes this path, whether it is past the limit or
        // not, and none is reported as Refused.
        if (heldPastLimit) {
            As<CSequenceTable>(table, tblSequence).StoreLine(r, i[0], s[0], s[1], s[3], seq, nl);
            return RowOutcome::Added;
        }
        return As<CSequenceTable>(table, tblSequence).AddRecord_v1(r, i[0], s[0], s[1], s[2], s[3], seq, nl)
                   ? RowOutcome::Added
                   : RowOutcome::Refused;
    case recCode:
        // Only the first text is trimmed here; the other three go in as they were read.
        As<CCodeTable>(table, tblCode).AddRecord_v1(r16, legacy::Trim(s[0]), s[1], s[2], s[3], seq, nl);
        return RowOutcome::Added;
    default:
        Corrupt();
    }
}

}  // namespace programfile
