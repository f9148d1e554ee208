// Imports of small generated files: a PID file (Import PID), an older
// archive with a netlist archive beside it (File > Open), and a program to
// copy a table from (Copy Table from Other File). The files hold numbers as
// a user may write them, values past their columns' ranges and lengths,
// names taken, names in other letters and names with blanks. Each line of a
// table the as-entered check follows is read back from the step's data: it
// comes in as written, or the import names it.
#include "Checks.h"
#include "Explorer.h"
#include "TableSnapshot.h"
#include "Runner.h"
#include "SettingsLines.h"
#include "StepHelpers.h"
#include "StepKinds.h"

#include "model/CNetList.h"
#include "model/CTable.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "programfile/modNetlists.h"
#include "support/zipbuilder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <set>

namespace explorer::steps {

namespace {

// Between the files of a step that imports two, one after the other.
const QString kNextPidFile = QStringLiteral("--next file--");

const QStringList& Numbers()
{
    static const QStringList n{"4", "12", "1,5", "2.5", "&H10", "1e2", "-3", "5000", "+7", "0", "007"};
    return n;
}

// A name as a user may write one the program holds: as it is, in other
// letters, or with blanks around it.
QString Written(const QString& name, Rng& rng)
{
    switch (rng.Pick(4)) {
    case 0: return name;
    case 1: return name.toLower() != name ? name.toLower() : name.toUpper();
    case 2: {
        QString other = name.toLower();
        if (!other.isEmpty()) other[0] = other[0].toUpper();
        return other;
    }
    default: return rng.Chance(50) ? " " + name + " " : name + "  ";
    }
}

// Netlist names: every kind of name the program holds (its netlists, each a
// tab, and its manual netlists) and those the file named before, each as
// written above; names no netlist holds yet, in other letters too.
QString NetlistName(Rng& rng, const QStringList& namedBefore = {})
{
    QStringList held;
    for (CNetList* n : modGlobals::g().NetlistCollection.Items())
        if (n) held << n->NetlistName();
    const QStringList manual = modNetlists::ManualNetlistNames();
    const int kind = rng.Pick(10);
    if (kind < 3 && !held.isEmpty()) return Written(rng.Of(held), rng);
    if (kind < 5 && !manual.isEmpty()) return Written(rng.Of(manual), rng);
    if (kind < 7 && !namedBefore.isEmpty()) return Written(rng.Of(namedBefore), rng);
    const QStringList names{"MAIN", "main", "N2", "n2", "X1", "x1", "MY NET", "NET1", "net1", QString::fromUtf8("N\xC3\x84"),
                            QString::fromUtf8("n\xC3\xA4"), QStringLiteral("NP%1").arg(rng.Pick(100))};
    return rng.Of(names);
}

// Numbers as a file may write them where its keys type only digits (and
// "." and "-" where a column takes them): with ",", "&H", "e", a sign,
// outside the ranges, longer than their columns, and some every rule takes.
const QStringList& WrittenNumbers()
{
    static const QStringList n{"1,5", "&H10", "1e2", "+5", "-5", "99999", "2000", "2.125",
                               "0,3", "0.03", "12", "3", "2", "0", "007", "5"};
    return n;
}

// A test-parameter set as a file writes it (test voltage, test current,
// threshold 1, threshold 2): now and then each value as a file may write
// it, else one such value among values its column takes, so that a value no
// keys type is not hidden by a refusal of the others.
QStringList WrittenSet(Rng& rng)
{
    const QStringList taken[] = {{"5", "12", "2"}, {"1", "0.5", "6"}, {"2", "0", "10"}, {"3", "0", "10"}};
    QStringList values;
    const bool all = rng.Chance(30);
    const int odd = rng.Pick(4);
    for (int c = 0; c < 4; ++c) values << (all || c == odd ? rng.Of(WrittenNumbers()) : rng.Of(taken[c]));
    return values;
}

// A branch target: a line of the sequence, or a number no line's.
QString BranchTarget(Rng& rng, int lines)
{
    return rng.Chance(50) ? QString::number(1 + rng.Pick(lines)) : rng.Of(QStringList{"1,5", "&H1", "+1", "1e1", "99999"});
}

// A test point as a file may write one: in either form, or none.
QString WrittenTestPoint(Rng& rng)
{
    return rng.Of(QStringList{QString::number(rng.Pick(128)), QStringLiteral("1-%1").arg(rng.Pick(128)), "0x10", "w1",
                              "99999", "1e2", "+5"});
}

QString Unique(const char* prefix, Rng& rng, bool longName = false)
{
    QString name = QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(rng.Pick(100000));
    if (longName) name += QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    return name;
}

// Rows of a PID file that break a rule the windows hold typed rows to against
// the other rows (the `gate` check's): twin pair numbers, a pin in two
// groups, twin switch names (switch programming on), twin colours (one in
// other letters), an unconnected pin that is also wired; the connectors
// they name come with them, in MAIN. Or switch rows other than their
// connector's Switches Qty: two rows for a count of 1, or none (a switch
// section of no rows for its connector turns switch programming on).
QStringList PidRowsBreakingARule(Rng& rng)
{
    const QString a = Unique("ZT", rng), b = Unique("ZT", rng), w = Unique("ZW", rng);
    QStringList lines{"[netlist]", "MAIN", "[connectors]", a + " 4 1 0 0 - x -1", b + " 4 0 0 0 - x -1"};
    switch (rng.Pick(7)) {
    case 5:
        lines << "[properties]" << "Switches 1" << "[switches]" << a + " W01 COM" << a + " W02 COM";
        break;
    case 6:
        lines[4] = b + " 4 2 0 0 - x -1";
        if (rng.Chance(50)) lines << "[properties]" << "Switches 1";
        lines << "[switches]" << a + " W01 COM";
        break;
    case 0:
        lines << "[reverse]" << QStringLiteral("7 %1 1 %2 1").arg(a, b) << QStringLiteral("7 %1 2 %2 2").arg(a, b);
        break;
    case 1:
        lines << "[groups]" << QStringLiteral("G1 %1 1 X RED").arg(a) << QStringLiteral("G2 %1 1 X RED").arg(a.toLower());
        break;
    case 2:
        lines << "[properties]" << "Switches 1" << "[switches]" << a + " W01 COM" << a + " W01 COM";
        break;
    case 3: {
        const QString colour = Unique("ZCOL", rng);
        lines << "[color]" << colour + " 90" << colour.toLower() + " 91";
        break;
    }
    default:
        lines << "[wires]" << w + " X RED" << "[pins]" << a + " 1 *UNC*" << a + " 1 " + w;
        break;
    }
    return lines;
}

// A number line of a table the check follows: "name number" or "number name".
struct Followed {
    int table;
    int nameField;    // field of the line holding the name (0 or 1)
    int matchColumn;  // where the table keeps the name
    int column;       // where it keeps the number
};
constexpr Followed kConnectors{tblConnector, 0, 0, 1};
constexpr Followed kSplices{tblSplice, 1, 1, 0};
constexpr Followed kMessages{tblMessage, 1, 1, 0};

void Follow(Effects& e, const Followed& f, const QString& netlist, const QString& line, const QString& named,
            const QString& road)
{
    const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
    Entry en;
    en.netlist = netlist;
    en.tableId = f.table;
    en.matchColumn = f.matchColumn;
    // A message's text is the rest of its line.
    en.match = f.table == tblMessage ? line.section(' ', 1).trimmed() : fields.value(f.nameField);
    en.column = f.column;
    en.text = fields.value(f.nameField == 0 ? 1 : 0);
    en.named = named;
    en.road = road;
    e.entries.push_back(en);
}

// A value of a line the check follows in any table: the row holding match
// in matchColumn stores text in column, or the import names the line.
void FollowCell(Effects& e, int table, const QString& netlist, int matchColumn, const QString& match, int column,
                const QString& text, const QString& named, const QString& road)
{
    Entry en;
    en.netlist = netlist;
    en.tableId = table;
    en.matchColumn = matchColumn;
    en.match = match;
    en.column = column;
    en.text = text;
    en.named = named;
    en.road = road;
    e.entries.push_back(en);
}

// The whole file refused or given up: nothing of it came in.
bool SaysNotImported(Explorer& x)
{
    for (const auto& m : x.Prompts().shown)
        if (m.text.contains("Not Imported") || m.text.contains("cannot be imported") || m.title.contains("Abort"))
            return true;
    return false;
}

}  // namespace

namespace {
// A file with no nets section naming a manual netlist of the program (as
// written, in other letters or with blanks) in a netlist section followed
// by sections filling that netlist's tables: the name is one no netlist may
// take.
bool NamesAManualNetlistWithTables(const QStringList& lines)
{
    if (lines.contains(QStringLiteral("[nets]"))) return false;
    const QStringList manual = modNetlists::ManualNetlistNames();
    static const QStringList tables{"[connectors]", "[splices]", "[wires]", "[pins]", "[switches]", "[fixture]"};
    for (qsizetype i = 0; i + 2 < lines.size(); ++i) {
        if (lines[i] != QLatin1String("[netlist]")) continue;
        const QString name = lines[i + 1].trimmed();
        if (std::none_of(manual.begin(), manual.end(), [&](const QString& m) { return modNames::SameName(m, name); }))
            continue;
        for (qsizetype j = i + 2; j < lines.size() && lines[j] != QLatin1String("[netlist]"); ++j)
            if (tables.contains(lines[j])) return true;
    }
    return false;
}
}  // namespace

PidImportMark MarkPidImport(Explorer& x) { return {x.Prompts().shown.size(), x.Prompts().fileDialogs.size()}; }

bool NotePidImport(Explorer& x, const char* kind, const PidImportMark& before)
{
    const auto& shown = x.Prompts().shown;
    const auto& dialogs = x.Prompts().fileDialogs;
    const bool chosen = std::any_of(dialogs.begin() + before.dialogs, dialogs.end(), [](const auto& d) {
        return d.title == QLatin1String("Import PID File");
    });
    QString outcome = chosen ? QStringLiteral("imported") : QStringLiteral("stopped before its file was chosen");
    for (qsizetype i = before.shown; chosen && i < shown.size(); ++i) {
        const QString& t = shown[i].text;
        if (t.startsWith(QLatin1String("Failure reading PID file at "))) {
            // Where the reader stopped: the section (or line) it names.
            outcome = "refused whole at " + t.mid(28).section(',', 0, 0).left(40);
            break;
        }
        if (t.contains(QLatin1String("Not Imported")) || shown[i].title.contains(QLatin1String("Abort"))) {
            outcome = "not imported: " + t.left(50);
            break;
        }
    }
    ++x.stats.met[QStringLiteral("%1: PID file %2").arg(QLatin1String(kind), outcome)];
    return outcome == QLatin1String("imported");
}

// ---------------------------------------------------------------- PID files

// The sections whose numbers every rule reads: the sequence by its commands,
// the settings of the File Settings, the test parameters, and connectors
// (some refused) with the switches, fixture rows and pins naming them.
void PidNumberSections(Rng& rng, QStringList& lines)
{
    const int count = 2 + rng.Pick(3);
    lines << "[sequence]";
    for (int i = 1; i < count; ++i) {
        const QString command = rng.Of(QStringList{"DELAY", "MESSAGE", "GOTO", "DELAYT", "TEST"});
        const QString parameter = command == "GOTO" ? BranchTarget(rng, count)
                                  : command == "TEST" ? rng.Of(QStringList{"MAIN", "NOPE", "main"})
                                                      : rng.Of(WrittenNumbers());
        lines << QStringLiteral("%1 %2 %3").arg(i).arg(command, parameter);
    }
    lines << QStringLiteral("%1 END").arg(count);
    lines << "[properties]";
    for (int i = 0, n = 1 + rng.Pick(2); i < n; ++i)
        lines << rng.Of(QStringList{"TestVoltage", "TestCurrent", "Threshold", "DwellTime"}) + " " + rng.Of(WrittenNumbers());
    // Upper Case Only on, now and then: the rows of this file and of later
    // steps come in as capitals.
    if (rng.Chance(15)) lines << "UpperCase 1";
    lines << CheckBoxLines(rng);
    lines << "[testparameters]";
    lines << QStringLiteral("%1 %2").arg(1 + rng.Pick(15)).arg(WrittenSet(rng).join(' '));
    if (rng.Chance(50)) return;
    const QString kept = Unique("zc", rng);
    const QString other = rng.Of(QStringList{"x~y", Unique("ZC", rng, true), Unique("ZC", rng)});
    lines << "[connectors]" << QStringLiteral("%1 %2 2 0 0 - x -1").arg(kept, rng.Of(Numbers()))
          << QStringLiteral("%1 %2 1 0 0 - x -1").arg(other, rng.Of(Numbers()));
    lines << "[switches]" << kept + " W01 COM" << other + " W01 COM";
    lines << "[fixture]" << QStringLiteral("%1 %2 1").arg(WrittenTestPoint(rng), kept)
          << QStringLiteral("%1 %2 1").arg(WrittenTestPoint(rng), other) << QStringLiteral("%1 0 COM").arg(rng.Pick(128));
    lines << "[pins]" << kept + " 1 W1" << other + " 1 W1";
}

// A connector's lamp point as a file writes it: mostly none ("-1") or a
// board and a point; now and then one the reader refuses, and with it the
// whole file.
QString LampPoint(Rng& rng)
{
    const int kind = rng.Pick(10);
    if (kind < 6) return QStringLiteral("-1");
    if (kind < 9) return QStringLiteral("%1-%2").arg(rng.Pick(4)).arg(rng.Pick(128));
    return rng.Of(QStringList{"1", "3-", "x-1"});
}

bool GenPid(Explorer&, Rng& rng, Step& s)
{
    QStringList lines, named;
    // A netlist or manual netlist of the file, named again later in it.
    auto name = [&] {
        const QString written = NetlistName(rng, named);
        named << written.trimmed();
        return written;
    };
    // A table section of the netlist named last.
    auto tables = [&](int kind) {
        switch (kind) {
        case 0:
            lines << "[connectors]";
            for (int i = 0, m = 1 + rng.Pick(2); i < m; ++i)
                lines << QStringLiteral("%1 %2 0 0 0 - x %3")
                             .arg(Unique("ZC", rng, rng.Chance(15)), rng.Of(Numbers()), LampPoint(rng));
            break;
        case 1:
            lines << "[splices]" << QStringLiteral("%1 %2").arg(rng.Of(Numbers()), Unique("ZW", rng));
            break;
        default:
            lines << "[wires]" << QStringLiteral("%1 X RED").arg(Unique("ZW", rng, rng.Chance(20)));
            break;
        }
    };
    // Now and then a file naming a manual netlist of the program (as
    // written, in other letters, with blanks) as the netlist its tables
    // fill, with no nets section: no netlist may take a manual netlist's
    // name. A program without one gets one first, from a file of its own
    // imported before (or, now and then, from a nets section of this file).
    QStringList manual = modNetlists::ManualNetlistNames();
    bool made = false;
    if (manual.isEmpty() && rng.Chance(40)) {
        const QString name = Unique("MN", rng);
        lines << "[netlist]" << "MANUAL NETLISTS" << "[nets]" << QStringLiteral("%1 RESM 0-000 0-001").arg(name);
        if (rng.Chance(70)) {
            lines << kNextPidFile;
            s.files.prepend(QStringLiteral("Pid/explorer.pid"));
            manual = QStringList{name};
            made = true;
        }
    }
    const bool namesManual = !manual.isEmpty() && (made || rng.Chance(50));
    if (namesManual) {
        lines << "[netlist]" << Written(rng.Of(manual), rng);
        tables(rng.Pick(3));
    }
    for (int section = 0, n = (namesManual ? 0 : 1) + rng.Pick(3); section < n; ++section) {
        if (rng.Chance(50)) lines << "[netlist]" << name();
        switch (const int kind = rng.Pick(namesManual ? 4 : 5)) {
        case 0:
        case 1:
        case 2:
            tables(kind);
            break;
        case 3:
            lines << "[messages]" << QStringLiteral("%1 %2").arg(rng.Of(Numbers()), Unique("zmsg ", rng));
            break;
        default:
            lines << "[netlist]" << "MANUAL NETLISTS" << "[nets]"
                  << QStringLiteral("%1 RESM 0-000 0-001").arg(name());
            break;
        }
    }
    if (rng.Chance(60)) PidNumberSections(rng, lines);
    // Now and then rows that break a rule between rows, then Compile.
    if (rng.Chance(35)) {
        lines += PidRowsBreakingARule(rng);
        s.arg = QStringLiteral("compile");
    }
    s.data = lines;
    s.files.prepend(QStringLiteral("Pid/explorer.pid"));
    return true;
}

void RunPid(Explorer& x, const Step& s, Effects& e)
{
    QStringList data = s.data;
    QFile f(x.Path("Pid/explorer.pid"));
    if (const qsizetype next = data.indexOf(kNextPidFile); next >= 0) {
        // The file before, imported first: a question it asks answered
        // other than OK, or a dialog left up, ends the step there.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
        f.write((data.mid(0, next).join('\n') + '\n').toUtf8());
        f.close();
        const BeforeCommand before = MarkBeforeCommand(x);
        const PidImportMark mark = MarkPidImport(x);
        TriggerTool(x, "ID_ImportPID", e);
        Explorer::Settle();
        NotePidImport(x, "pid", mark);
        if (QApplication::activeModalWidget() || StoppedByCancel(x, before, e)) return;
        data = data.mid(next + 1);
    }
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    f.write((data.join('\n') + '\n').toUtf8());
    f.close();
    const CNetList* current = modGlobals::g().CurrentNetlist;
    QString netlist = current ? current->NetlistName() : QStringLiteral("MAIN");
    const Followed* section = nullptr;
    QString header;
    for (int i = 0; i < data.size(); ++i) {
        const QString& line = data[i];
        const QString named = QStringLiteral("Line %1 of the PID file").arg(i + 1);
        if (line == "[netlist]") netlist = data.value(i + 1).trimmed().toUpper();
        if (line.startsWith('[')) {
            header = line;
            section = line == "[connectors]" ? &kConnectors : line == "[splices]" ? &kSplices
                      : line == "[messages]" ? &kMessages : nullptr;
            continue;
        }
        if (section) Follow(e, *section, section == &kMessages ? "MAIN" : netlist, line, named, "the PID file");
        const QStringList f = line.split(' ', Qt::SkipEmptyParts);
        const QString road = QStringLiteral("the PID file");
        // A branch follows the line it names: lines left out before it
        // change its number.
        if (header == "[sequence]" && f.size() >= 3 && f[1] != "GOTO")
            FollowCell(e, tblSequence, "MAIN", 1, f[1], 2, f[2], named, road);
        if (header == "[testparameters]" && f.size() >= 5)
            for (int c = 1; c <= 4; ++c) FollowCell(e, tblTestParameter, "MAIN", 0, f[0], c, f[c], named, road);
        if (header == "[fixture]" && f.size() >= 3) FollowCell(e, tblFixture, netlist, 1, f[1], 0, f[0], named, road);
    }
    const PidImportMark mark = MarkPidImport(x);
    const bool manual = NamesAManualNetlistWithTables(data);
    TriggerTool(x, "ID_ImportPID", e);
    Explorer::Settle();
    if (NotePidImport(x, "pid", mark) && manual)
        ++x.stats.met[QStringLiteral("pid: a file with no nets section naming a manual netlist of the program, with "
                                     "tables, read")];
    // A command stopped before its file dialog (a row being typed refused as
    // it was stored, the dialog adding its connector cancelled) read no file.
    if (SaysNotImported(x) || !x.Prompts().ShowedFileDialog(QStringLiteral("Import PID File"))) e.entries.clear();
    if (s.arg == QLatin1String("compile")) CompileNow(x, e);
}

// ---------------------------------------------------------------- older archives

// The members, each "name\nline\nline...", the archive's first; those whose
// name begins with "beside:" are archives of their own beside it (a
// netlist the sequence names).
bool GenArchive(Explorer&, Rng& rng, Step& s)
{
    const QString base = QStringLiteral("old%1").arg(rng.Pick(1000));
    const QString label = rng.Of(QStringList{"HARN1", "harn1", "HARN 2", "HARNESSLABELTOOLONG01", "P1", "HARN3"});
    // The netlist its sequence names (an archive of its own beside it) and
    // the manual netlist of a member: each name drawn as the PID files draw
    // theirs, the one now and then the other's in other letters.
    const QString net = rng.Chance(50) ? rng.Of(QStringList{"NET1", "net1", "MAIN", "X1", "N2"}) : NetlistName(rng);
    const QString manual =
        rng.Chance(40) ? Written(net.trimmed(), rng) : NetlistName(rng, {"X1", "x1", "N2"});
    auto member = [](const QString& name, const QStringList& lines) { return name + "\n" + lines.join('\n'); };
    const QString wire = Unique("ZW", rng);
    QStringList m;
    m << member(base + ".con", ControlMemberLines(rng, label));
    QStringList sequence{"MESSAGE 1", "TEST " + net, "CONTINUITY " + net};
    for (int i = 0, n = rng.Pick(4); i < n; ++i) {
        const QString command = rng.Of(QStringList{"DELAY", "MESSAGE", "GOTO", "DELAYT"});
        sequence << command + " " + (command == "GOTO" ? BranchTarget(rng, 4 + n) : rng.Of(WrittenNumbers()));
    }
    m << member(base + ".sqf", sequence << "END");
    m << member(base + ".mes", {"1 Insert harness", QStringLiteral("%1 %2").arg(rng.Of(Numbers()), Unique("zmsg ", rng))});
    // Connectors with switches of their counts, one now and then refused,
    // with the fixture rows and switches naming them.
    const QString connector = Unique("ZC", rng, rng.Chance(25));
    const QString other = rng.Of(QStringList{"x~y", Unique("ZC", rng, true), Unique("zc", rng)});
    const QStringList counts{"0", "1", "2", "1,5", "-1", "+1"};
    m << member(base + ".bft", {QStringLiteral("%1 %2 %3 %4 0 A1 0 0")
                                    .arg(connector, rng.Of(Numbers()), rng.Of(counts), rng.Of(counts)),
                                QStringLiteral("%1 %2 %3 0 0 - 0 0").arg(other, rng.Of(Numbers()), rng.Of(counts))});
    if (rng.Chance(60))
        m << member(base + ".asn", {QStringLiteral("%1 %2 1").arg(WrittenTestPoint(rng), connector),
                                    QStringLiteral("%1 %2 1").arg(WrittenTestPoint(rng), other)});
    if (rng.Chance(30)) m << member(base + ".dlb", {other + " x S9 COM", connector + " x S8 COM"});
    // The test parameters: the test settings in the head lines, then records.
    if (rng.Chance(60)) {
        QStringList par{rng.Of(WrittenNumbers()), "", rng.Of(WrittenNumbers()), rng.Of(WrittenNumbers()), ""};
        for (int r = 0, n = 1 + rng.Pick(2); r < n; ++r) {
            // A record: drive voltage, threshold 2, threshold 1, sink current.
            const QStringList v = WrittenSet(rng);
            par << v[0] << v[3] << v[2] << v[1] << "";
        }
        m << member(base + ".par", par);
    }
    m << member(base + ".cir", {wire + " 1 RED BLU"});
    m << member(base + ".spl", {QStringLiteral("%1 %2").arg(rng.Of(Numbers()), wire)});
    if (rng.Chance(40)) m << member(manual + ".MAN", {"DIOM 1 2"});
    if (rng.Chance(60)) m << member("beside:" + net.trimmed() + ".TAV", {"N1 1 GRN YEL"});
    // Now and then rows that break a rule between rows (twin colours, one in
    // other letters; twin wires), then Compile.
    if (rng.Chance(25)) {
        if (rng.Chance(50)) {
            const QString colour = Unique("ZCOL", rng);
            m << member(base + ".col", {"RED 1", "BLU 2", colour + " 90", colour.toLower() + " 91"});
        } else {
            const QString twin = Unique("ZW", rng);
            m << member(base + ".cir", {wire + " 1 RED BLU", twin + " 1 RED BLU", twin.toLower() + " 1 RED BLU"});
        }
        s.arg = QStringLiteral("compile");
    }
    s.data = m;
    s.files.prepend("Programs/" + base + ".tav");
    s.modal.prepend(rng.Chance(50) ? "reject" : "ok");  // File Settings at the import's end
    return true;
}

void RunArchive(Explorer& x, const Step& s, Effects& e)
{
    const QString archive = x.Path(s.files.value(0));
    QList<testsupport::ZipEntry> members;
    for (const QString& m : s.data) {
        const QString name = m.section('\n', 0, 0);
        const QStringList lines = m.section('\n', 1).split('\n');
        QList<QByteArray> bytes;
        for (const QString& l : lines) bytes << l.toUtf8();
        if (name.startsWith("beside:")) {
            const QString beside = name.mid(7);
            testsupport::WriteZip(x.Path("Programs/" + beside),
                                  {{(beside.section('.', 0, 0) + ".cir").toUtf8(), testsupport::Lines(bytes)}});
            continue;
        }
        members.push_back({name.toUtf8(), testsupport::Lines(bytes)});
        const QString road = QStringLiteral("the older archive");
        const auto named = [&](int i) { return QStringLiteral("%1 line %2").arg(name).arg(i + 1); };
        if (name.endsWith(".sqf"))
            for (int i = 0; i < lines.size(); ++i) {
                const QStringList f = lines[i].split(' ', Qt::SkipEmptyParts);
                if (f.size() >= 2 && f[0] != "TEST" && f[0] != "CONTINUITY" && f[0] != "GOTO")
                    FollowCell(e, tblSequence, "MAIN", 1, f[0], 2, f[1], named(i), road);
            }
        if (name.endsWith(".par"))
            // Each record: drive voltage, threshold 2, threshold 1, sink current.
            for (int i = 5, record = 1; i + 3 < lines.size(); i += 5, ++record)
                for (const auto& [offset, column] : {std::pair{0, 1}, std::pair{1, 4}, std::pair{2, 3}, std::pair{3, 2}})
                    FollowCell(e, tblTestParameter, "MAIN", 0, QString::number(record), column, lines[i + offset],
                               named(i), road);
        const Followed* f = name.endsWith(".bft") ? &kConnectors : name.endsWith(".spl") ? &kSplices
                            : name.endsWith(".mes") ? &kMessages : nullptr;
        if (!f) continue;
        for (int i = 0; i < lines.size(); ++i)
            Follow(e, *f, "MAIN", lines[i], QStringLiteral("%1 line %2").arg(name).arg(i + 1), "the older archive");
    }
    if (!testsupport::WriteZip(archive, members)) return;
    TriggerTool(x, "ID_Open", e);
    Explorer::Settle();
    // The archive became the open program, or nothing came in.
    const QString file = modGlobals::g().ProgramFilePath;
    if (SaysNotImported(x) || !x.Prompts().ShowedFileDialog(QStringLiteral("Open")) || !modGlobals::g().ProgramOpen ||
        file.endsWith(".tav", Qt::CaseInsensitive))
        e.entries.clear();
    if (s.arg == QLatin1String("compile")) CompileNow(x, e);
}

// ---------------------------------------------------------------- Copy Table from Other File

QStringList WithTestPoints(const QStringList& rows);

namespace {
// Copy Table from Other File into every table that takes it, each with rows
// that now and then break a rule between rows, on the template read first
// (so that the compile has nothing else to name): the program copied from
// holds two connectors, a wire and a test point for each pin its rows use,
// which the step copies first (Connectors, Wires, Fixture Connections), then
// the table; then Compile. The argument: "fresh|into:t1,t2,...|what".
// Breaking: rows that break a rule between rows, always.
void GenCopyEveryTable(Rng& rng, Step& s, bool breaking = false)
{
    const QString n = QString::number(rng.Pick(100000));
    const QString a = "ZF" + n, b = "ZF" + n + "B", w = "ZV" + n;
    const auto row = [](int table, const QStringList& cells) { return QString::number(table) + "|" + cells.join('|'); };
    QStringList rows{row(tblConnector, {a, "4", "0"}), row(tblConnector, {b, "4", "0"})};
    const QString wire = row(tblWire, {w, "RED", "(none)"});
    static const int tables[] = {tblReversible, tblPin, tblSwitches, tblGroups, tblSplice, tblComponent, tblTestParameter};
    const int table = rng.Of(tables);
    const bool breaks = breaking || rng.Chance(70);
    QString what;
    bool wires = false, switches = false;
    switch (table) {
    case tblReversible:
        switch (breaks ? rng.Pick(3) : 3) {
        case 0: rows << row(table, {"7", a, "1", b, "1"}) << row(table, {"7", a, "2", b, "2"}); what = "twin pair numbers"; break;
        case 1: rows << row(table, {"1", a, "1", b, "1"}) << row(table, {"2", b, "1", a, "2"}); what = "a pair's first end another's second"; break;
        case 2: rows << row(table, {"1", a, "1", b, "1"}) << row(table, {"2", b, "2", a, "1"}); what = "a pair's second end another's first"; break;
        default: rows << row(table, {"1", a, "1", b, "1"}) << row(table, {"2", a, "2", b, "2"}); break;
        }
        break;
    case tblPin:
        wires = true;
        switch (breaks ? rng.Pick(4) : 4) {
        case 0: rows << row(table, {a, "1", "(none)"}) << row(table, {a, "1", w}); what = "an unconnected pin wired by another row"; break;
        case 1: rows << row(table, {a, "1", w}) << row(table, {a.toLower(), "1", w}); what = "twin pin rows"; break;
        case 2: rows << row(table, {a, "1", w}) << row(table, {a, "2", w}) << row(table, {b, "1", w}); what = "a wire on three ends"; break;
        case 3:
            rows[0] = row(tblConnector, {a, "2", "0"});
            rows << row(table, {a, "1", "(none)"}) << row(table, {a, "2", "(none)"}) << row(table, {a, "3", "(none)"});
            what = "pins beyond a connector's Pins Qty";
            break;
        default: rows << row(table, {a, "1", w}) << row(table, {b, "1", w}); break;
        }
        break;
    case tblSwitches:
        switches = true;
        rows[0] = row(tblConnector, {a, "4", "2"});
        switch (breaks ? rng.Pick(3) : 3) {
        case 0: rows << row(table, {a, "S1"}) << row(table, {a, "S1"}); what = "a switch name twice"; break;
        case 1: rows << row(table, {a, "S1"}); what = "switch rows short of the Switches Qty"; break;
        case 2: rows << row(table, {a, "S1"}) << row(table, {a, "S2"}) << row(table, {a, "S3"}); what = "switch rows beyond the Switches Qty"; break;
        default: rows << row(table, {a, "S1"}) << row(table, {a, "S2"}); break;
        }
        break;
    case tblGroups:
        switch (breaks ? rng.Pick(2) : 2) {
        case 0: rows << row(table, {"G1", a, "1", "RED", ""}) << row(table, {"G2", a.toLower(), "1", "RED", ""}); what = "a pin in two groups"; break;
        case 1:
            rows[0] = row(tblConnector, {a, "1", "0"});
            rows << row(table, {"G1", a, "1", "RED", ""}) << row(table, {"G1", a, "2", "RED", ""});
            what = "groups beyond a connector's Pins Qty";
            break;
        default: rows << row(table, {"G1", a, "1", "RED", ""}) << row(table, {"G1", a, "2", "RED", ""}); break;
        }
        break;
    case tblSplice:
        wires = true;
        rows << row(table, {"1", w}) << row(table, {"2", w});
        if (breaks) rows << row(table, {"3", w}), what = "a wire on three splices";
        break;
    case tblComponent:
        wires = true;
        rows << row(tblWire, {w + "X", "RED", "(none)"}) << row(table, {"DIODE", "1", w, w + "X", "0", "0", "0", "1"});
        if (breaks) rows << row(table, {"DIODE", "2", w, w + "X", "0", "0", "0", "1"}), what = "a wire on three ends";
        break;
    default:
        rows << row(table, {"1", breaks ? rng.Of(QStringList{"20", "1.125", "-2"}) : "5", "1", "2", "3"});
        if (breaks) what = "a test parameter beyond its column";
        break;
    }
    if (wires) rows.insert(2, wire);
    rows = WithTestPoints(rows);
    QStringList into;
    if (table != tblTestParameter) into << QString::number(tblConnector);
    if (wires) into << QString::number(tblWire);
    if (table != tblTestParameter) into << QString::number(tblFixture);
    into << QString::number(table);
    s.arg = QStringLiteral("fresh|into:%1|%2%3").arg(into.join(','), what.isEmpty() ? QStringLiteral("rows") : what,
                                                     switches ? QStringLiteral("|switches") : QString());
    s.data = rows;
    const QString source = QStringLiteral("Sources/copy%1.tvf").arg(rng.Pick(4));
    QStringList files{QStringLiteral("Templates/tavo_def.tvt")};
    if (switches) files << QStringLiteral("Pid/explorer.pid");
    for (int i = 0; i < into.size(); ++i) files << source, s.modal.prepend("ok");
    s.files = files + s.files;
    if (rng.Chance(80)) {
        s.answers = AnswersToReadAnother(true) + s.answers;
        s.arg = "abort|" + s.arg;
    }
}
}  // namespace

// The rows of one table of the program copied from, "table|cell|cell...".
bool GenCopyFile(Explorer&, Rng& rng, Step& s)
{
    QStringList rows;
    const QString longName(300, 'W');
    // Mostly every table that takes it, of rows that break a rule between
    // rows (twin pair numbers, a pin in two groups, switch rows other than
    // their count...), then Compile.
    if (rng.Chance(60)) {
        GenCopyEveryTable(rng, s, rng.Chance(70));
        return true;
    }
    switch (rng.Pick(7)) {
    case 6: {
        // Rows that break a rule between rows: twin names, one in other
        // letters, and twin numbers; then Compile.
        const QString name = Unique("ZT", rng);
        switch (rng.Pick(4)) {
        case 0:
            rows << QStringLiteral("%1|90|%2").arg(tblColor).arg(name) << QStringLiteral("%1|91|%2").arg(tblColor).arg(name.toLower());
            break;
        case 1:
            rows << QStringLiteral("%1|%2|RED|(none)").arg(tblWire).arg(name)
                 << QStringLiteral("%1|%2|BLU|(none)").arg(tblWire).arg(name.toLower());
            break;
        case 2:
            rows << QStringLiteral("%1|%2|4").arg(tblConnector).arg(name)
                 << QStringLiteral("%1| %2 |4").arg(tblConnector).arg(name.toLower());
            break;
        default:
            rows << QStringLiteral("%1|77|one").arg(tblMessage) << QStringLiteral("%1|77|two").arg(tblMessage);
            break;
        }
        s.arg = QStringLiteral("compile");
        break;
    }
    case 0:
        rows << QStringLiteral("%1|1024|zmsg").arg(tblMessage) << QStringLiteral("%1|3|A\tB").arg(tblMessage)
             << QStringLiteral("%1|2|ok").arg(tblMessage);
        break;
    case 1:
        rows << QStringLiteral("%1|0|RED").arg(tblColor) << QStringLiteral("%1|3|R X").arg(tblColor);
        break;
    case 2:
        rows << QStringLiteral("%1|%2|RED|(none)").arg(tblWire).arg(longName)
             << QStringLiteral("%1|zw1|RED|(none)").arg(tblWire);
        break;
    case 3:
        rows << QStringLiteral("%1||J1|1").arg(tblFixture) << QStringLiteral("%1|0-002|J1|2").arg(tblFixture);
        break;
    case 4:
        rows << QStringLiteral("%1|ZC1|-3").arg(tblConnector) << QStringLiteral("%1|ZC2|5000").arg(tblConnector)
             << QStringLiteral("%1|J1|4").arg(tblConnector) << QStringLiteral("%1|zc3|4").arg(tblConnector);
        break;
    default:
        rows << QStringLiteral("%1|1|CONTINUITY|MAIN").arg(tblSequence)
             << QStringLiteral("%1|2|MESSAGE|A B").arg(tblSequence) << QStringLiteral("%1|3|DELAY|2").arg(tblSequence)
             << QStringLiteral("%1|4|BEEP|").arg(tblSequence) << QStringLiteral("%1|5|GOTO|3").arg(tblSequence)
             << QStringLiteral("%1|6|DELAY|%2").arg(tblSequence).arg(rng.Of(WrittenNumbers()))
             << QStringLiteral("%1|7|MESSAGE|%2").arg(tblSequence).arg(rng.Of(WrittenNumbers()))
             << QStringLiteral("%1|8|test|nope").arg(tblSequence) << QStringLiteral("%1|9|END|").arg(tblSequence);
        break;
    }
    s.data = rows;
    // A folder of their own: no other file choice offers them, so they are
    // never opened or saved over as a program of the run.
    s.files.prepend(QStringLiteral("Sources/copy%1.tvf").arg(rng.Pick(4)));
    s.modal.prepend("ok");
    return true;
}

// The source written, its table's window brought up, then the copy.
namespace {
const std::map<int, const char*>& TableTools()
{
    static const std::map<int, const char*> tools{
        {tblMessage, "ID_Messages"},   {tblColor, "ID_Colors"},     {tblWire, "ID_Wires"},
        {tblFixture, "ID_Fixture"},    {tblConnector, "ID_Connectors"}, {tblSequence, "ID_Sequence"},
        {tblReversible, "ID_ReversiblePairs"}, {tblPin, "ID_Pins"}, {tblSwitches, "ID_Switches"},
        {tblGroups, "ID_Groups"},      {tblSplice, "ID_Splices"},   {tblComponent, "ID_Components"},
        {tblTestParameter, "ID_TestParameters"}};
    return tools;
}

// The template read, switch programming turned on by a PID file where the
// rows are switches, then each table copied from the source in turn; then
// Compile. A question answered other than its going-on button ends the
// step there.
void RunCopyEveryTable(Explorer& x, const Step& s, Effects& e)
{
    const bool abort = s.arg.startsWith(QLatin1String("abort|"));
    const QStringList a = (abort ? s.arg.mid(6) : s.arg).split('|');
    const QString source = s.files.value(a.contains(QStringLiteral("switches")) ? 2 : 1);
    if (!source.startsWith(QLatin1String("Sources/")) || !QDir().mkpath(x.Path("Sources"))) return;
    if (!MakeProgramInFreshProcess(x.Path(source), s.data)) return;
    const StepChooses chooses{e};
    if (abort) GiveUpRowsBeingTyped(x, e);
    BeforeCommand before = MarkBeforeCommand(x);
    const quint64 chosen = FilesChosenToOpen();
    if (!TriggerTool(x, QStringLiteral("ID_Open"), e)) return;
    Explorer::Settle();
    // No to saving the changes of the program open goes on to read it; a
    // Cancel (to the question about a row being typed, or the save's) stops
    // the step there, whether the template was open before the step or not:
    // only a file chosen in the Open dialog is read.
    const bool read = FilesChosenToOpen() != chosen && modGlobals::g().ProgramOpen &&
                      modGlobals::g().ProgramFilePath.endsWith(QLatin1String("tavo_def.tvt"));
    if (QApplication::activeModalWidget() || !read) {
        StoppedByCancel(x, before, e);
        return;
    }
    // What the copies bring is judged from the template as it was read.
    e.readBeforePaste = Effects::ReadBeforePaste{TakeSnapshot(), RowRuleBreaks(), ValueBreaks()};
    e.importedAfterRead = true;
    if (a.contains(QStringLiteral("switches"))) {
        QFile pid(x.Path("Pid/explorer.pid"));
        if (!QDir().mkpath(x.Path("Pid")) || !pid.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
        pid.write("[netlist]\nMAIN\n[properties]\nSwitches 1\n");
        pid.close();
        before = MarkBeforeCommand(x);
        const PidImportMark mark = MarkPidImport(x);
        TriggerTool(x, QStringLiteral("ID_ImportPID"), e);
        Explorer::Settle();
        NotePidImport(x, "copyfile", mark);
        if (QApplication::activeModalWidget() || StoppedByCancel(x, before, e)) return;
    }
    for (const QString& t : a.value(1).mid(5).split(',')) {
        const auto tool = TableTools().find(t.toInt());
        if (tool == TableTools().end()) return;
        before = MarkBeforeCommand(x);
        if (!TriggerTool(x, QString::fromLatin1(tool->second), e)) return;
        Explorer::Settle();
        if (QApplication::activeModalWidget() || StoppedByCancel(x, before, e)) return;
        before = MarkBeforeCommand(x);
        TriggerTool(x, "ID_CopyTablefromOtherFile", e);
        Explorer::Settle();
        if (QApplication::activeModalWidget() || StoppedByCancel(x, before, e)) return;
    }
    CompileNow(x, e, "copyfile: " + a.value(2));
}
}  // namespace

void RunCopyFile(Explorer& x, const Step& s, Effects& e)
{
    if (s.data.isEmpty() || !modGlobals::g().ProgramOpen) return;
    if (s.arg.startsWith(QLatin1String("fresh|")) || s.arg.startsWith(QLatin1String("abort|fresh|"))) {
        RunCopyEveryTable(x, s, e);
        return;
    }
    if (!QDir().mkpath(x.Path("Sources"))) return;
    if (!MakeProgramInFreshProcess(x.Path(s.files.value(0)), s.data)) return;
    const std::map<int, const char*>& tools = TableTools();
    const auto tool = tools.find(s.data.first().section('|', 0, 0).toInt());
    if (tool == tools.end()) return;
    TableEditorTemplate* w = ActiveTableWindow(x);
    if (!w || w->ParentTable()->TableIndex != tool->first) {
        const BeforeCommand before = MarkBeforeCommand(x);
        if (!TriggerTool(x, QString::fromLatin1(tool->second), e)) return;
        Explorer::Settle();
        // A question answered other than OK ends the step there.
        if (QApplication::activeModalWidget() || StoppedByCancel(x, before, e)) return;
    }
    // The sequence lines' parameters as the source holds them: stored so, or
    // their rows named (a branch follows the line it names).
    CNetList* main = modGlobals::g().MainNetlist;
    const RowStore* sequence = main && main->SequenceTable ? &main->SequenceTable->gridarray : nullptr;
    const auto revision = sequence ? sequence->Revision() : 0;
    // The copy is a command of its own after the window's: a Cancel to its
    // question keeps the screen the window's command left.
    const BeforeCommand copying = MarkBeforeCommand(x);
    TriggerTool(x, "ID_CopyTablefromOtherFile", e);
    Explorer::Settle();
    if (StoppedByCancel(x, copying, e)) return;
    if (s.arg == QLatin1String("compile")) CompileNow(x, e, QStringLiteral("copyfile: twins"));
    if (!sequence || modGlobals::g().MainNetlist != main || sequence->Revision() == revision) return;
    for (const QString& row : s.data) {
        const QStringList f = row.split('|');
        if (f.size() < 4 || f[0].toInt() != tblSequence || f[2].compare("GOTO", Qt::CaseInsensitive) == 0) continue;
        FollowCell(e, tblSequence, "MAIN", 1, f[2], 2, f[3], QStringLiteral("Row %1 is not copied").arg(f[1]),
                   QStringLiteral("Copy Table from Other File"));
    }
}

// ---------------------------------------------------------------- a program file with values beyond their columns

namespace {
// Rows of a program file that break a rule a window holds typed rows to,
// each kind by its name (the step's argument, for the counts): MAIN's rows
// but where a line "@NAME" sends them to another netlist, "=Setting|value"
// a setting.
struct BeyondRows {
    QString what;
    QStringList rows;
};

BeyondRows BeyondRowsOfAKind(Rng& rng, const QString& n)
{
    const QString a = QStringLiteral("ZB%1").arg(n), b = QStringLiteral("ZB%1B").arg(n);
    const QString w = QStringLiteral("ZW%1").arg(n), mn = QStringLiteral("MN%1").arg(n.left(5));
    const auto connector = [](const QString& name, int pins, int switches = 0) {
        return QStringLiteral("%1|%2|%3|%4").arg(tblConnector).arg(name).arg(pins).arg(switches);
    };
    const auto row = [](int table, const QStringList& cells) { return QString::number(table) + "|" + cells.join('|'); };
    const QStringList both{connector(a, 4), connector(b, 4)};
    const QString wire = row(tblWire, {w, "RED", "(none)"});
    // Mostly a rule between rows (the two no other road brings to a compile
    // three times as often as the others), else rows of the manual netlists
    // or the sequence, rows of the MANUAL NETLISTS tab's other tables or
    // code rows of another netlist, or values beyond their columns.
    static const int betweenRows[] = {0, 0, 0, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const int group = rng.Pick(12);
    const int kind = group < 5   ? rng.Of(betweenRows)
                     : group < 7 ? 11 + rng.Pick(2)
                     : group < 10 ? 16 + rng.Pick(2)
                                  : 13 + rng.Pick(3);
    switch (kind) {
    case 0: return {"an unconnected pin wired by another row", both + QStringList{wire, row(tblPin, {a, "1", "(none)"}), row(tblPin, {a, "1", w})}};
    case 1:
        return {"a switch name twice in its connector",
                {"=Switches|1", connector(a, 4, 2), row(tblSwitches, {a, "S1"}), row(tblSwitches, {a, rng.Chance(50) ? "S1" : " S1"})}};
    case 2: return {"a pin in two groups", both + QStringList{row(tblGroups, {"G1", a, "1", "RED", ""}), row(tblGroups, {"G2", a.toLower(), "1", "RED", ""})}};
    case 3: return {"twin test points", both + QStringList{row(tblFixture, {"0-005", a, "1"}), row(tblFixture, {"0-005", b, "1"})}};
    case 4: return {"a connector and pin on two test points", both + QStringList{row(tblFixture, {"0-005", a, "1"}), row(tblFixture, {"0-006", a, "1"})}};
    case 5: return {"a wire on three ends", both + QStringList{wire, row(tblPin, {a, "1", w}), row(tblPin, {a, "2", w}), row(tblPin, {b, "1", w})}};
    case 6: return {"twin pair numbers", both + QStringList{row(tblReversible, {"7", a, "1", b, "1"}), row(tblReversible, {"7", a, "2", b, "2"})}};
    case 7:
        // Pairs in conflict whichever stands first: the later pair's first end
        // is the earlier pair's second end, or its second end the earlier's
        // first end.
        return {"reversible pairs sharing a first end",
                both + (rng.Chance(50) ? QStringList{row(tblReversible, {"1", a, "1", b, "1"}), row(tblReversible, {"2", b, "1", a, "2"})}
                                       : QStringList{row(tblReversible, {"1", a, "1", b, "1"}), row(tblReversible, {"2", b, "2", a, "1"})})};
    case 8:
        return {"pin rows beyond their connector's Pins Qty",
                {connector(a, 2), row(tblPin, {a, "1", "(none)"}), row(tblPin, {a, "2", "(none)"}), row(tblPin, {a, "3", "(none)"})}};
    case 9:
        return {"group rows beyond their connector's Pins Qty",
                {connector(a, 1), row(tblGroups, {"G1", a, "1", "RED", ""}), row(tblGroups, {"G1", a, "2", "RED", ""})}};
    case 10: {
        const bool over = rng.Chance(50);
        QStringList rows{"=Switches|1", connector(a, 4, 2), row(tblSwitches, {a, "S1"})};
        if (over) rows << row(tblSwitches, {a, "S2"}) << row(tblSwitches, {a, "S3"});
        return {over ? "switch rows beyond their connector's Switches Qty" : "switch rows short of their connector's Switches Qty", rows};
    }
    case 11: {
        // A manual netlist's row its window refuses.
        const QStringList name{mn + "ABCDEFGHIJ", "M " + n.left(4), "MANUAL NETLISTS", "MAIN", "", "M!" + n.left(4)};
        const int k = rng.Pick(9);
        QStringList rows{"@MANUAL NETLISTS", row(tblCode, {mn, "RESM", "0-000 0-001", ""})};
        if (k < 6) rows << row(tblCode, {name[k], "RESM", "0-000 0-001", ""});
        else if (k == 6) rows << row(tblCode, {mn.toLower(), "RESM", "0-000 0-001", ""});
        else if (k == 7) rows << row(tblCode, {mn, "RESM", QString(25, 'P'), QString(51, 'N')});
        else rows << row(tblCode, {mn, "XYZ", "1", ""});
        return {"a manual netlist row its window refuses", rows};
    }
    case 12:
        return {"a sequence parameter beyond its column",
                {row(tblSequence, {"90", rng.Chance(50) ? "ADV" : "BEEP", "XYZ"}), row(tblSequence, {"91", "MESSAGE", QString(21, '1')})}};
    case 16: {
        // The MANUAL NETLISTS tab's other tables (its fixture, connectors,
        // pins), with a manual netlist of its own or none.
        QStringList rows{"@MANUAL NETLISTS"};
        if (rng.Chance(60)) rows << row(tblCode, {mn, "RESM", "0-000 0-001", ""});
        switch (rng.Pick(4)) {
        case 0: rows << row(tblFixture, {"0-050", a, "1"}) << row(tblFixture, {"0-050", a, "2"}); break;
        case 1: rows << both << row(tblFixture, {"0-051", a, "1"}) << row(tblFixture, {"0-052", a, "1"}); break;
        case 2:
            rows << (rng.Chance(50) ? QStringList{connector(a, 4), connector(a.toLower(), 4)}
                                    : QStringList{connector(a.leftJustified(13, 'K'), 4)});
            break;
        default:
            rows << connector(a, 1) << row(tblPin, {a, "1", "(none)"}) << row(tblPin, {a, "2", "(none)"});
            break;
        }
        return {"rows of the MANUAL NETLISTS tab's other tables", rows};
    }
    case 17: {
        // Code rows on a netlist other than the MANUAL NETLISTS tab: another
        // tab with tables of its own, or MAIN.
        QStringList rows;
        if (rng.Chance(50))
            rows << "@ZN" + n << connector(a, 4) << row(tblPin, {a, "1", "(none)"})
                 << row(tblFixture, {"0-060", a, "1"});
        rows << row(tblCode, {"NET" + n.left(4), "RESM", "1 2 100", ""});
        return {"code rows on a netlist other than the MANUAL NETLISTS tab", rows};
    }
    case 13: return {"a connector of 13 characters", {connector(a, 4), connector(a.leftJustified(13, 'K'), 4)}};
    case 14: return {"a connector of 1000 pins", {connector(a, 4), connector("ZQ" + n, 1000)}};
    default: return {"a wire name with a blank", {connector(a, 4), row(tblWire, {"Z W" + n, "RED", "(none)"})}};
    }
}
}  // namespace

// Every pin the rows use (pins, groups, pairs, switches and their common)
// gets a test point where the rows give it none, so that the compile has
// nothing to name but the rule the rows break.
QStringList WithTestPoints(const QStringList& rows)
{
    std::set<QString> placed;
    QStringList used;
    const auto use = [&used](const QString& connector, const QString& pin) {
        if (!connector.trimmed().isEmpty() && !pin.trimmed().isEmpty())
            used << connector.trimmed().toUpper() + "|" + pin.trimmed().toUpper();
    };
    bool switches = false;
    for (const QString& r : rows) {
        if (r.startsWith('@')) break;  // another netlist's rows follow
        const QStringList c = r.split('|');
        switch (c.value(0).toInt()) {
        case tblFixture: placed.insert(c.value(2).trimmed().toUpper() + "|" + c.value(3).trimmed().toUpper()); break;
        case tblPin: use(c.value(1), c.value(2)); break;
        case tblGroups: use(c.value(2), c.value(3)); break;
        case tblReversible: use(c.value(2), c.value(3)), use(c.value(4), c.value(5)); break;
        case tblSwitches: use(c.value(1), c.value(2)), switches = true; break;
        default: break;
        }
    }
    if (switches) use(QStringLiteral("0"), QStringLiteral("COM"));
    QStringList out = rows;
    int point = 100;
    for (const QString& pin : used)
        if (placed.insert(pin).second)
            out << QStringLiteral("%1|1-%2|%3").arg(tblFixture).arg(point++, 3, 10, QLatin1Char('0')).arg(pin);
    return out;
}

// A program file the run did not write, with rows of MAIN that break a rule
// a window holds typed rows to: values beyond their columns (a connector name
// of 13 characters, a Pins Qty of 1000, a wire name with a blank, a
// reversible pair numbered 1000), rules between rows (a pin unconnected in
// one row and wired in another, a switch name twice, a pin in two groups,
// twin test points, a wire on three ends, twin pair numbers, pairs sharing a
// first end, pins beyond a connector's count, switch rows beyond or short
// of it), manual netlist rows and sequence lines their windows refuse; now
// and then with twin connectors too, or with twin rows alone (a colour's
// name, once in other letters, or its number given twice), written where
// File > Open finds it (Programs/); then File > Open reads it and Compile
// runs.
bool GenBeyond(Explorer&, Rng& rng, Step& s)
{
    QStringList rows;
    const QString n = QString::number(rng.Pick(100000));
    const QString connector = QStringLiteral("ZB%1").arg(n);
    bool twins = rng.Chance(30);
    if (rng.Chance(75)) {
        BeyondRows kind = BeyondRowsOfAKind(rng, n);
        rows = WithTestPoints(kind.rows);
        s.arg = kind.what;
    } else {
        rows << QStringLiteral("%1|%2|4").arg(tblConnector).arg(connector);
        switch (rng.Pick(2)) {
        case 0:
            rows << QStringLiteral("%1|1000|%2|1|%2|2").arg(tblReversible).arg(connector);
            rows = WithTestPoints(rows);
            s.arg = "a pair numbered 1000";
            break;
        default: {
            // Twins alone, of the colours, which need nothing else of the
            // program: the compile has nothing else to name. A colour's name
            // given twice (once in other letters), or its number.
            rows.clear();
            const int number = 900 + int(rng.Pick(100));
            const QString name = QStringLiteral("ZC%1").arg(n);
            rows << QStringLiteral("%1|%2|%3").arg(tblColor).arg(number).arg(name);
            if (rng.Chance(50)) rows << QStringLiteral("%1|%2|%3").arg(tblColor).arg(number + 1).arg(name.toLower());
            else rows << QStringLiteral("%1|%2|ZD%3").arg(tblColor).arg(number).arg(n);
            s.arg = "twin colours";
            twins = false;
            break;
        }
        }
    }
    if (twins && std::none_of(rows.begin(), rows.end(), [](const QString& r) { return r.startsWith('@'); }))
        rows << QStringLiteral("%1|%2|4").arg(tblConnector).arg(connector.toLower());
    s.data = rows;
    s.files.prepend(QStringLiteral("Programs/Beyond%1.tvf").arg(rng.Pick(3)));
    // Mostly the rows being typed given up first (Abort Edit), and No to
    // saving the changes: the file is read.
    if (rng.Chance(80)) {
        s.answers = AnswersToReadAnother(true) + s.answers;
        s.arg = "abort|" + s.arg;
    }
    return true;
}

void RunBeyond(Explorer& x, const Step& s, Effects& e)
{
    // The program open is the user's own file: the run writes another.
    const QString file = x.Path(s.files.value(0));
    if (modGlobals::g().ProgramOpen && QFileInfo(file) == QFileInfo(modGlobals::g().ProgramFilePath)) return;
    if (s.data.isEmpty() || !MakeProgramInFreshProcess(file, s.data)) return;
    const bool abort = s.arg.startsWith(QLatin1String("abort|"));
    const QString what = abort ? s.arg.mid(6) : s.arg;
    if (abort) GiveUpRowsBeingTyped(x, e);
    const BeforeCommand before = MarkBeforeCommand(x);
    if (!TriggerTool(x, QStringLiteral("ID_Open"), e)) return;
    Explorer::Settle();
    // No to saving the changes of the program open goes on to read the file.
    const bool read = modGlobals::g().ProgramOpen && QFileInfo(modGlobals::g().ProgramFilePath) == QFileInfo(file);
    if (QApplication::activeModalWidget() || (!read && StoppedByCancel(x, before, e)) || !read) return;
    CompileNow(x, e, "beyond: " + (what.isEmpty() ? QStringLiteral("rows beyond their columns") : what));
}

}  // namespace explorer::steps
