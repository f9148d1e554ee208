/*
 * Turns the selected feature codes into a working list of netlists and rewrites MAIN's sequence so
 * that a pattern block appears once per netlist assigned to it. RunPatternPreCompile leads:
 * GetNetlists fills CompileNetlistInfo in assembly order, modPCombine appends table rows, and
 * CreateNewSequenceTable has ExpandSequence build the new lines in memory and stores them if they
 * fit. That step also records names in CompileNetlistNames, by which BuildCompileNetlistList sets
 * other netlists aside until RestoreNetlistCollection brings them back. Snapshot copies MAIN's
 * tables and the program lists, so it has to be taken before these steps.
 */
#include "zev/modPCompile.h"

#include "model/CNetList.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "platform/legacy.h"
#include "platform/numbers.h"
#include "platform/ports.h"
#include "zev/ZevLists.h"
#include "zev/modPCombine.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace zev {

IPreCompileProgress& NullProgress()
{
    static IPreCompileProgress none;
    return none;
}

}  // namespace zev

namespace modPCompile {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kPBegin = QStringLiteral("PBEGIN");
const QString kPEnd = QStringLiteral("PEND");

// The state of a reduced netlist collection: every netlist in its tab order.
struct ReducedCollection {
    // These pointers own nothing and serve to recognise netlists by address; restoring compares
    // them without following them, so one deleted meanwhile is simply not found.
    std::vector<const CNetList*> order;
};
ReducedCollection& reduced() { return modGlobals::LayerState<ReducedCollection>(); }

QString upperCommand(const RowStore& s, int row) { return legacy::UCase(legacy::Trim(legacy::ToText(s.Value(row, 1)))); }

void refuse(const QString& text, ports::Icon icon = ports::Icon::Exclamation)
{
    ports::MsgBox(text, ports::Buttons::OK, icon);
}

// The netlist-information list as plain records.
std::vector<CNetlistInfo> infoItems(const CNetlistInfoList& list)
{
    std::vector<CNetlistInfo> out;
    for (const CNetlistInfo& i : list) out.push_back(i);
    return out;
}

// A manual netlist lives as rows of the code table of "MANUAL NETLISTS"; the
// combiners skip it, the expansion names it like any other netlist.
bool IsManualNetlistOnly(const QString& name)
{
    // A netlist in the collection counts as an ordinary one even if the code table of "MANUAL
    // NETLISTS" names it too.
    return !modGlobals::g().NetlistCollection.Find(name) && modPCombine::ManualNetlistsExist() &&
           modPCombine::IsManualNetlist(name);
}

bool IsHeldNetlist(const QString& name)
{
    return modGlobals::g().NetlistCollection.Find(name) || IsManualNetlistOnly(name);
}

int countOfPattern(const std::vector<CNetlistInfo>& netlists, int pattern)
{
    // A netlist belongs to a pattern when its m_nMacroID equals the block's pattern number.
    return int(std::count_if(netlists.begin(), netlists.end(),
                             [pattern](const CNetlistInfo& i) { return i.m_nMacroID == pattern; }));
}

}  // namespace

std::optional<qint16> WholeNumber(const QVariant& value)
{
    // A number the program stored, or one written as its keys type it.
    const std::optional<double> d = numbers::ReadValue(value, numbers::SignedWhole);
    // The fraction and range tests must precede the cast, because converting a double that does
    // not fit qint16 is undefined. 32767 passes; 32768 and 2.5 give nullopt, which lets a caller
    // tell "no number" from 0.
    if (!d || !std::isfinite(*d) || std::floor(*d) != *d || *d < -32768 || *d > 32767) return std::nullopt;
    return qint16(*d);
}

QStringList FeatureNetlistNames()
{
    QStringList names;
    for (const QString& code : std::as_const(zev::lists().SelectedFeatureCodes)) {
        const qsizetype comma = code.indexOf(QLatin1Char(','));
        // A code without a comma contributes its whole text as a netlist name, unlike
        // zev::FeatureCodeNetlists, which gives none for it.
        QString rest = comma < 0 ? code : code.mid(comma + 1);
        while (!rest.isEmpty()) {
            const qsizetype next = rest.indexOf(QLatin1Char(','));
            const QString name = next < 0 ? rest : rest.left(next);
            rest = next < 0 ? QString() : rest.mid(next + 1);
            // "FC1,A,B" and "FC2,B,C" together give A, B, C: a netlist selected by two codes is
            // compiled once and keeps its first spelling.
            if (!modNames::HasName(names, name)) names << name;
        }
    }
    return names;
}

bool GetNetlists()
{
    auto& z = zev::lists();
    const QStringList names = FeatureNetlistNames();
    if (names.isEmpty()) {
        refuse(QStringLiteral("The selected Feature Codes name no netlist; there is nothing to compile."));
        return false;
    }
    // One ordinary netlist among the names is enough to go on; the manual ones then stay in the
    // list.
    if (std::all_of(names.begin(), names.end(), [](const QString& n) { return IsManualNetlistOnly(n); })) {
        refuse(QStringLiteral("The selected Feature Codes name only manual netlists; there is nothing to "
                              "compile:") +
               kCrLf + names.join(kCrLf));
        return false;
    }

    // Positions are collected instead of names, so that sorting them gives the order of assembly.
    // Netlists found at 5 and 2 are compiled as 2, 5, whatever order the feature codes list them
    // in.
    std::vector<int> positions;
    QStringList unordered;
    for (const QString& name : names) {
        int position = 0;
        for (int i = 1; i <= z.AssemblyOrderList.Count() && position == 0; ++i)
            if (modNames::SameName(z.AssemblyOrderList.Item(i).m_sNetlist, name)) position = i;
        if (position == 0)
            unordered << name;
        else
            positions.push_back(position);
    }
    if (!unordered.isEmpty()) {
        refuse(QStringLiteral("The selected Feature Codes name netlists that are not in the order of assembly:") +
               kCrLf + unordered.join(kCrLf));
        return false;
    }
    std::sort(positions.begin(), positions.end());

    // The working set is replaced only from here on; the refusals above leave the previous one as
    // it was.
    z.CompileNetlistInfo.Clear();
    for (int position : positions) {
        const CNetlistInfo* info = z.NetlistInfoList.FindNetlist(z.AssemblyOrderList.Item(position).m_sNetlist);
        // A netlist that is in the order of assembly but has no information record is left out
        // without a message.
        if (!info) continue;
        z.CompileNetlistInfo.Add(info->m_sNetlistName, info->m_sPartID, info->m_sStationID, info->m_nMacroID,
                                 info->m_bComplete, info->m_bPartOfMain);
    }

    QStringList missing;
    for (const CNetlistInfo& info : z.CompileNetlistInfo)
        if (!IsHeldNetlist(info.m_sNetlistName)) missing << info.m_sNetlistName;
    if (!missing.isEmpty()) {
        // The list was filled before this check, so it is emptied again; a refused selection
        // leaves no half-valid working set for later steps.
        z.CompileNetlistInfo.Clear();
        refuse(QStringLiteral("The ZEV data names netlists that this program does not hold:") + kCrLf +
               missing.join(kCrLf));
        return false;
    }
    return true;
}

bool RunPatternPreCompile(zev::IPreCompileProgress& progress)
{
    progress.Status(QStringLiteral("Getting Netlists"));
    if (!GetNetlists()) return false;
    progress.Status(QStringLiteral("Creating Combined Netlists"));
    // This must follow GetNetlists, whose list it reads, and precede the expansion, which drops
    // the "PBEGIN" rows whose numbers are checked here.
    if (!modPCombine::CombinePatterns(progress)) return false;
    // A sequence without pattern commands is a success: the combined tables stand and the sequence
    // keeps its lines.
    if (!HasPatternCommands(progress)) return true;
    progress.Status(QStringLiteral("Creating New Sequence Table"));
    return CreateNewSequenceTable(progress);
}

void BuildCompileNetlistList()
{
    auto& g = modGlobals::g();
    auto& z = zev::lists();
    // Starting from the full collection lets this be called repeatedly with different names;
    // otherwise netlists set aside earlier would be missing from the recorded order.
    RestoreNetlistCollection();
    ReducedCollection& r = reduced();
    r.order.clear();
    // The order must be recorded before any netlist is taken out, since it is what the restore
    // rebuilds from.
    for (CNetList* n : g.NetlistCollection.Items()) r.order.push_back(n);
    for (CNetList* n : g.NetlistCollection.Items()) {
        if (modNames::SameName(n->NetlistName(), QStringLiteral("MAIN")) ||
            modNames::SameName(n->NetlistName(), QStringLiteral("MANUAL NETLISTS")))
            continue;
        if (modNames::HasName(z.CompileNetlistNames, n->NetlistName())) continue;
        // The key is read while the netlist is still in the collection, and kept so that the
        // netlist can return under the same key.
        const QString key = g.NetlistCollection.KeyOf(n);
        z.SavedNetlists.Add(g.NetlistCollection.Take(n), key);
    }
}

void RestoreNetlistCollection()
{
    auto& g = modGlobals::g();
    auto& z = zev::lists();
    ReducedCollection& r = reduced();
    // No recorded order and nothing set aside means the collection is not reduced, so a repeated
    // call changes nothing.
    if (r.order.empty() && z.SavedNetlists.Count() == 0) return;

    // Every netlist back out of both collections, then in again in tab order;
    // one added while the collection was reduced comes last.
    std::map<const CNetList*, std::pair<QString, std::unique_ptr<CNetList>>> held;
    std::vector<const CNetList*> extra;
    for (CNetlistCollection* c : {&g.NetlistCollection, &z.SavedNetlists}) {
        for (CNetList* n : c->Items()) {
            const QString key = c->KeyOf(n);
            if (std::find(r.order.begin(), r.order.end(), n) == r.order.end()) extra.push_back(n);
            // While the collection is rebuilt, this map is the sole owner of the netlists; one
            // that was not added back would be destroyed with it at the end.
            held[n] = {key, c->Take(n)};
        }
    }
    std::vector<const CNetList*> order = r.order;
    order.insert(order.end(), extra.begin(), extra.end());
    for (const CNetList* n : order) {
        auto it = held.find(n);
        // A netlist in the recorded order may have been deleted since, in which case neither
        // collection gave it up and it is skipped.
        if (it == held.end() || !it->second.second) continue;
        g.NetlistCollection.Add(std::move(it->second.second), it->second.first);
    }
    r.order.clear();
}

bool HasPatternCommands(zev::IPreCompileProgress& progress)
{
    progress.Status(QStringLiteral("Looking for Patterns"));
    const CNetList* main = modGlobals::g().MainNetlist;
    if (!main || !main->SequenceTable) return false;
    const RowStore& s = main->SequenceTable->gridarray;
    for (int r = 1; r <= s.UpperBound(1); ++r) {
        const QString c = upperCommand(s, r);
        // A lone "PEND" counts too, so that the block check gets to refuse it instead of the
        // sequence passing as one without patterns.
        if (c == kPBegin || c == kPEnd) return true;
    }
    return false;
}

bool CheckPatternBlocks(const RowStore& sequence, std::vector<PatternBlock>& blocks)
{
    blocks.clear();
    bool inside = false;
    PatternBlock b;
    for (int r = 1; r <= sequence.UpperBound(1); ++r) {
        const QString c = upperCommand(sequence, r);
        if (c == kPBegin) {
            // Leaving the loop with inside still true makes the test after it refuse the sequence.
            if (inside) break;  // a block opened inside an open block
            inside = true;
            b = PatternBlock{};
            b.BeginLine = r;
            // A parameter that is no whole number becomes pattern 0. In the pre-compile,
            // GetPatternNumbers has refused such a sequence before this runs.
            b.PatternNumber = WholeNumber(sequence.Value(r, 2)).value_or(0);
        } else if (c == kPEnd) {
            if (!inside) {
                blocks.clear();
                return false;
            }
            inside = false;
            b.EndLine = r;
            // "PBEGIN" in row 3 and "PEND" in row 6 leave 6 - 3 - 1 = 2 body rows.
            b.BodyRows = r - b.BeginLine - 1;
            blocks.push_back(b);
        }
    }
    if (inside) {
        blocks.clear();
        return false;
    }
    return true;
}

// Translates a branch target from old to new line numbers. Take a block with "PBEGIN" in row 3,
// "PEND" in row 6 and two netlists: rows 4 and 5 are written as 3 and 4, then again as 5 and 6,
// and old row 7 stays 7. Blocks must be in ascending order, and netlistCounts must run parallel to
// them. A block of -1 means that the branch stands outside the blocks.
int RenumberTarget(int p, const std::vector<PatternBlock>& blocks, const std::vector<int>& netlistCounts, int block,
                   int copy)
{
    // Shift(p): what the blocks wholly before p added, less their two command rows.
    int shift = 0;
    int inside = -1;
    for (size_t k = 0; k < blocks.size(); ++k) {
        const PatternBlock& b = blocks[k];
        // With three netlists the example block adds (3 - 1) * 2 - 2 = 2 rows, so old row 7
        // becomes 9. With none it adds -4, and row 7 becomes 3.
        if (b.EndLine < p)
            shift += (netlistCounts[k] - 1) * b.BodyRows - 2;
        else if (b.BeginLine <= p && inside < 0)
            inside = int(k);
    }
    if (inside < 0) return p + shift;
    // In the example, a branch to row 4 from within the second copy gives 4 + 0 - 1 + (2 - 1) * 2
    // = 5, the first row of that copy.
    const PatternBlock& b = blocks[size_t(inside)];
    // A target in the block being copied: the same line of the same copy
    // ("PBEGIN": the row before the copy, "PEND": the row after it).
    if (inside == block) return p + shift - 1 + (copy - 1) * b.BodyRows;
    // From elsewhere: "PBEGIN" and the body lead into the first copy, "PEND"
    // behind the last one; a block written out for no netlist leads to what
    // follows it.
    const int start = b.BeginLine + shift;
    // From outside the example block, row 3 leads to 3, row 5 to 5 - 1 = 4 in the first copy, and
    // row 6 to 3 + 2 * 2 = 7, behind both copies.
    const int n = netlistCounts[size_t(inside)];
    if (n == 0 || p == b.BeginLine) return start;
    if (p == b.EndLine) return start + n * b.BodyRows;
    return p + shift - 1;
}

// Works on its input alone and writes to no table, so the caller can judge size and errors before
// changing anything. When Error is set, the lines gathered so far are incomplete and must not be
// used.
Expansion ExpandSequence(const ExpansionInput& in)
{
    Expansion out;
    const RowStore& s = *in.Sequence;
    std::vector<int> counts;
    // The counts of all blocks are needed before the first row is written, because a branch may
    // lead forward past a block not yet expanded.
    for (const PatternBlock& b : in.Blocks) counts.push_back(countOfPattern(in.Netlists, b.PatternNumber));
    qint32 highest = in.HighestMessageNumber;

    auto invalid = [&](int row, const QString& command, const QString& parameter) {
        out.Error = QStringLiteral("Invalid parameter in line %1: %2 %3").arg(row).arg(command, parameter);
    };
    // The parameter of one row as written out; false when it is refused.
    auto branch = [&](int row, const QString& command, QString& parameter, int block, int copy) {
        const std::optional<qint16> p = WholeNumber(parameter);
        if (!p) {
            invalid(row, command, parameter);
            return false;
        }
        parameter = QString::number(RenumberTarget(*p, in.Blocks, counts, block, copy));
        return true;
    };

    size_t nextBlock = 0;
    for (int r = 1; r <= s.UpperBound(1); ++r) {
        const QString command = legacy::Trim(legacy::ToText(s.Value(r, 1)));
        QString parameter = legacy::ToText(s.Value(r, 2));
        // One index suffices because the blocks are sorted by row and do not overlap.
        if (nextBlock < in.Blocks.size() && r == in.Blocks[nextBlock].BeginLine) {
            const PatternBlock& b = in.Blocks[nextBlock];
            const int block = int(nextBlock);
            std::vector<CNetlistInfo> netlists;
            for (const CNetlistInfo& i : in.Netlists)
                if (i.m_nMacroID == b.PatternNumber) netlists.push_back(i);
            QString previousStation;
            bool first = true;
            int slot = 0;
            std::vector<StationMessage> messages;
            int copy = 0;
            for (const CNetlistInfo& netlist : netlists) {
                ++copy;
                // A run of netlists at one station shares one set of messages, and slot picks the
                // one for the current netlist. A new station, or the same one after another,
                // starts a new set numbered above those already used.
                if (first || netlist.m_sStationID != previousStation) {
                    slot = 0;
                    // The parts are taken from all netlists of the compile at this station, not
                    // just those of this block, so the remaining parts can include ones placed by
                    // other patterns.
                    messages = BuildStationMessages(netlist.m_sStationID,
                                                    GetStationParts(in.Netlists, netlist.m_sStationID), highest);
                }
                first = false;
                bool written = false;
                for (int j = b.BeginLine + 1; j < b.EndLine; ++j) {
                    const QString c = legacy::Trim(legacy::ToText(s.Value(j, 1)));
                    QString p = legacy::ToText(s.Value(j, 2));
                    switch (in.CommandType(c)) {
                    case 2:
                        // The row's own parameter is replaced by the name of the netlist this copy
                        // is made for.
                        p = netlist.m_sNetlistName;
                        break;
                    case 3:
                        // The error names j, the line in the old sequence, which is the one the
                        // user can look up.
                        if (!branch(j, c, p, block, copy)) return out;
                        break;
                    case 4: {
                        const std::optional<qint16> number = WholeNumber(p);
                        if (!number) {
                            invalid(j, c, p);
                            return out;
                        }
                        QString text = in.MessageText(*number);
                        // Other messages keep their number; a station message stands in as a
                        // template and is replaced by the text for this netlist.
                        if (IsStationMessage(text) && size_t(slot) < messages.size()) {
                            const StationMessage& m = messages[size_t(slot)];
                            p = m.MessageNumber;
                            // Several station-message rows in one copy refer to the same new
                            // number, but its text is added once.
                            if (!written) {
                                out.Messages.push_back(NewMessage{m.MessageNumber.toInt(), StationMessageText(m)});
                                // Raising the highest number here is what keeps the next station's
                                // set from reusing it. Only messages in use count, so numbers of
                                // unused ones become free again.
                                highest = std::max(highest, m.MessageNumber.toInt());
                                written = true;
                            }
                        }
                        break;
                    }
                    default:
                        break;
                    }
                    out.Lines.push_back(SequenceLine{c, p});
                }
                ++slot;
                previousStation = netlist.m_sStationID;
            }
            // The loop's own increment then goes on with the row after "PEND".
            r = b.EndLine;  // the "PEND" row is not written
            ++nextBlock;
            continue;
        }
        // Outside the blocks only branch parameters change; netlist and message parameters are
        // written as they stand.
        if (in.CommandType(command) == 3 && !branch(r, command, parameter, -1, 0)) return out;
        out.Lines.push_back(SequenceLine{command, parameter});
    }
    return out;
}

bool IsCompileNetlistName(const QString& name) { return modNames::HasName(zev::lists().CompileNetlistNames, name); }

bool CreateNewSequenceTable(zev::IPreCompileProgress& progress)
{
    CNetList* main = modGlobals::g().MainNetlist;
    if (!main || !main->SequenceTable || !main->MessageTable || !main->SequenceListTable) return false;
    CSequenceTable& sequence = *main->SequenceTable;
    CMessageTable& messages = *main->MessageTable;

    ExpansionInput in;
    // The expansion reads the live grid through this pointer, so the grid must not be resized
    // until ExpandSequence has returned.
    in.Sequence = &sequence.gridarray;
    if (!CheckPatternBlocks(sequence.gridarray, in.Blocks)) {
        refuse(QStringLiteral("All 'PBEGIN' sequence commands do not have a matching 'PEND' command."),
               ports::Icon::Critical);
        return false;
    }
    in.Netlists = infoItems(zev::lists().CompileNetlistInfo);
    const CSystemSequenceTable* list = main->SequenceListTable.get();
    in.CommandType = [list](const QString& c) { return list->GetCommandType(c); };
    in.MessageText = [&messages](qint16 n) { return messages.GetMessage(n); };
    in.HighestMessageNumber = HighestMessageNumber(messages.gridarray);

    progress.Status(QStringLiteral("Creating New Sequence Table ..."));
    progress.ProgressRange(sequence.gridarray.UpperBound(1));
    const Expansion e = ExpandSequence(in);
    if (!e.Error.isEmpty()) {
        refuse(e.Error);
        return false;
    }

    // Everything must fit before anything is written.
    if (qint64(e.Lines.size()) > CSequenceTable::MaxCommands) {
        refuse(QStringLiteral("The expanded sequence would hold %1 lines; a sequence holds at most %2. "
                              "Nothing has been changed.")
                   .arg(e.Lines.size())
                   .arg(CSequenceTable::MaxCommands));
        return false;
    }
    const qint64 messageRows = qint64(messages.gridarray.UpperBound(1)) + qint64(e.Messages.size());
    // New numbers are handed out in ascending order, so the last message carries the highest. The
    // number is checked apart from the row count, since a table with few rows can still hold high
    // numbers.
    const qint32 highest = e.Messages.empty() ? 0 : e.Messages.back().Number;
    if (messageRows > CMessageTable::MaxMessages || highest > CMessageTable::MaxMessages) {
        refuse(QStringLiteral("The station messages of the expanded sequence do not fit into the message table "
                              "(at most %1 messages, numbered up to %1). Nothing has been changed.")
                   .arg(CMessageTable::MaxMessages));
        return false;
    }

    // The messages first, so that the new lines find their texts.
    for (const NewMessage& m : e.Messages) {
        const int row = messages.gridarray.UpperBound(1) + 1;
        messages.ReDimGrid(qint16(row), messages.gridColumns);
        messages.AddRecord_v1(row, m.Number, m.Text, 0, 0);
    }
    // The old row count is kept because the progress range was set from it; the expanded sequence
    // may be longer or shorter.
    const int oldRows = sequence.gridarray.UpperBound(1);
    const qint16 columns = sequence.gridColumns;
    // The old rows can go now: e.Lines holds its own copies of the commands and parameters.
    sequence.ReDimGrid(0, columns);
    sequence.ReDimGrid(qint16(e.Lines.size()), columns);
    int line = 0;
    for (const SequenceLine& l : e.Lines) {
        ++line;
        sequence.AddRecord_v1(line, qint16(line), l.Command, l.Parameter, QString(), QStringLiteral("1"), 0, 0);
        const QString parameter = legacy::Trim(l.Parameter);
        // The names of netlists used by the new sequence are gathered here, without repeats, for
        // BuildCompileNetlistList to keep. This adds to the names already there.
        if (list->GetCommandType(l.Command) == 2 && !IsCompileNetlistName(parameter))
            zev::lists().CompileNetlistNames << parameter;
        // Progress stops at the old row count when the sequence has grown, and the call after the
        // loop completes it when it has shrunk.
        progress.Progress(std::min(line, oldRows));
    }
    progress.Progress(oldRows);
    RefreshMainWindows();
    return true;
}

QStringList GetStationParts(const std::vector<CNetlistInfo>& netlists, const QString& station)
{
    QStringList parts;
    // Stations are compared exactly, case included, as in the station change test of
    // ExpandSequence; the two must agree for slot to match the parts.
    for (const CNetlistInfo& i : netlists)
        if (i.m_sStationID == station) parts << i.m_sPartID;
    return parts;
}

std::vector<StationMessage> BuildStationMessages(const QString& station, const QStringList& parts,
                                                 qint32 highestMessageNumber)
{
    // New numbers start at 800 or above the highest in use: a highest of 120 gives 800, 801 and so
    // on, a highest of 805 gives 806.
    const qint32 base = std::max<qint32>(highestMessageNumber + 1, 800);
    std::vector<StationMessage> out;
    for (int i = 0; i < parts.size(); ++i) {
        StationMessage m;
        m.MessageNumber = QString::number(base + i);
        m.Station = station;
        m.Part = parts[i];
        // For parts A, B, C the first message has part A and remaining parts "B C ", the last has
        // part C and nothing remaining.
        for (int k = i + 1; k < parts.size(); ++k) m.RemainingParts += parts[k] + QLatin1Char(' ');
        out.push_back(m);
    }
    return out;
}

qint32 HighestMessageNumber(const RowStore& messages)
{
    qint32 highest = 0;
    for (int r = 1; r <= messages.UpperBound(1); ++r) {
        const std::optional<qint16> n = WholeNumber(messages.Value(r, 0));
        // A row whose number cannot be read is passed over, and an empty table gives 0.
        if (n) highest = std::max<qint32>(highest, *n);
    }
    return highest;
}

bool IsStationMessage(QString& text)
{
    // The caller's string is trimmed as well, whether or not it turns out to be a station message.
    text = legacy::Trim(text);
    return text.contains(QLatin1String("|R")) || text.contains(QLatin1String("|P")) ||
           text.contains(QLatin1String("|S"));
}

QString StationMessageText(const StationMessage& m)
{
    // Station S1 with part A and remaining "B C " gives "S1: A B C"; the trim removes the space
    // left at the end, also when no part remains.
    return legacy::Trim(m.Station + QStringLiteral(": ") + m.Part + QLatin1Char(' ') + m.RemainingParts);
}

namespace {

// Snapshot pairs its copies with these tables by position, so the order must be the same when
// taking and restoring. Entries can be null, and without MAIN the list is empty.
std::vector<CTable*> writtenTables()
{
    const CNetList* main = modGlobals::g().MainNetlist;
    if (!main) return {};
    return {main->GroupTable.get(),     main->WireTable.get(),   main->ReverseTable.get(),
            main->PinTable.get(),       main->ComponentTable.get(), main->SpliceTable.get(),
            main->SequenceTable.get(),  main->MessageTable.get()};
}

}  // namespace

void RefreshMainWindows()
{
    // A table without an open form is skipped.
    for (CTable* t : writtenTables())
        if (t && t->TableForm) t->TableForm->Refresh();
}

void Snapshot::Take()
{
    stores_.clear();
    columns_.clear();
    for (CTable* t : writtenTables()) {
        // Missing tables leave no gap in the copies, so a restore expects the same tables to exist
        // as now.
        if (!t) continue;
        stores_.push_back(t->gridarray);
        columns_.push_back(t->gridColumns);
    }
    auto& z = zev::lists();
    featureCodes_ = z.FeatureCodeList;
    assembly_.clear();
    for (const CAssemblyRec& r : z.AssemblyOrderList) assembly_.push_back(r);
    info_ = infoItems(z.NetlistInfoList);
    // Without any table the snapshot counts as not taken, and Restore then leaves the feature
    // codes and other lists alone too.
    taken_ = !stores_.empty();
}

void Snapshot::Restore()
{
    if (!taken_) return;
    // Netlists set aside for the compile come back first, so the collection is whole again before
    // tables and lists are put back.
    RestoreNetlistCollection();
    size_t i = 0;
    for (CTable* t : writtenTables()) {
        if (!t || i >= stores_.size()) continue;
        // The grid and its column count are restored as a pair, because rows are later added using
        // gridColumns. The copies stay in the snapshot, so it can be restored more than once.
        t->gridarray = stores_[i];
        t->gridColumns = columns_[i];
        ++i;
    }
    auto& z = zev::lists();
    z.FeatureCodeList = featureCodes_;
    z.AssemblyOrderList.Clear();
    for (const CAssemblyRec& r : assembly_) z.AssemblyOrderList.Add(r.m_sNetlist, r.m_bOrdered);
    z.NetlistInfoList.Clear();
    for (const CNetlistInfo& r : info_)
        z.NetlistInfoList.Add(r.m_sNetlistName, r.m_sPartID, r.m_sStationID, r.m_nMacroID, r.m_bComplete,
                              r.m_bPartOfMain);
    // The forms are refreshed last, when the grids they show hold the restored rows.
    RefreshMainWindows();
}

}  // namespace modPCompile
