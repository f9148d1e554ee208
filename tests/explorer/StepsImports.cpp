// Imports of small generated files: a PID file (Import PID), an older
// archive with a netlist archive beside it (File > Open), and a program to
// copy a table from (Copy Table from Other File). The files hold numbers as
// a user may write them, values past their columns' ranges and lengths,
// names taken, names in other letters and names with blanks. Each line of a
// table the as-entered check follows is read back from the step's data: it
// comes in as written, or the import names it.
#include "Explorer.h"
#include "Runner.h"
#include "StepHelpers.h"
#include "StepKinds.h"

#include "model/CNetList.h"
#include "model/CTable.h"
#include "model/modGlobals.h"
#include "programfile/modNetlists.h"
#include "support/zipbuilder.h"

#include <QDir>
#include <QFile>

namespace explorer::steps {

namespace {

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

QString Unique(const char* prefix, Rng& rng, bool longName = false)
{
    QString name = QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(rng.Pick(100000));
    if (longName) name += QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    return name;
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

// The whole file refused or given up: nothing of it came in.
bool SaysNotImported(Explorer& x)
{
    for (const auto& m : x.Prompts().shown)
        if (m.text.contains("Not Imported") || m.text.contains("cannot be imported") || m.title.contains("Abort"))
            return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------- PID files

bool GenPid(Explorer&, Rng& rng, Step& s)
{
    QStringList lines, named;
    // A netlist or manual netlist of the file, named again later in it.
    auto name = [&] {
        const QString written = NetlistName(rng, named);
        named << written.trimmed();
        return written;
    };
    for (int section = 0, n = 1 + rng.Pick(3); section < n; ++section) {
        if (rng.Chance(50)) lines << "[netlist]" << name();
        switch (rng.Pick(5)) {
        case 0:
            lines << "[connectors]";
            for (int i = 0, m = 1 + rng.Pick(2); i < m; ++i)
                lines << QStringLiteral("%1 %2 0 0 0 - x 1").arg(Unique("ZC", rng, rng.Chance(15)), rng.Of(Numbers()));
            break;
        case 1:
            lines << "[splices]" << QStringLiteral("%1 %2").arg(rng.Of(Numbers()), Unique("ZW", rng));
            break;
        case 2:
            lines << "[wires]" << QStringLiteral("%1 X RED").arg(Unique("ZW", rng, rng.Chance(20)));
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
    s.data = lines;
    s.files.prepend(QStringLiteral("Pid/explorer.pid"));
    return true;
}

void RunPid(Explorer& x, const Step& s, Effects& e)
{
    QFile f(x.Path("Pid/explorer.pid"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    f.write((s.data.join('\n') + '\n').toUtf8());
    f.close();
    const CNetList* current = modGlobals::g().CurrentNetlist;
    QString netlist = current ? current->NetlistName() : QStringLiteral("MAIN");
    const Followed* section = nullptr;
    for (int i = 0; i < s.data.size(); ++i) {
        const QString& line = s.data[i];
        const QString named = QStringLiteral("Line %1 of the PID file").arg(i + 1);
        if (line == "[netlist]") netlist = s.data.value(i + 1).trimmed().toUpper();
        if (line.startsWith('[')) {
            section = line == "[connectors]" ? &kConnectors : line == "[splices]" ? &kSplices
                      : line == "[messages]" ? &kMessages : nullptr;
            continue;
        }
        if (section) Follow(e, *section, section == &kMessages ? "MAIN" : netlist, line, named, "the PID file");
    }
    TriggerTool(x, "ID_ImportPID", e);
    Explorer::Settle();
    if (SaysNotImported(x)) e.entries.clear();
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
    m << member(base + ".con", {"1", "0", "0", label, "0.5"});
    m << member(base + ".sqf", {"MESSAGE 1", "TEST " + net, "CONTINUITY " + net, "END"});
    m << member(base + ".mes", {"1 Insert harness", QStringLiteral("%1 %2").arg(rng.Of(Numbers()), Unique("zmsg ", rng))});
    m << member(base + ".bft", {QStringLiteral("%1 %2 0 0 0 A1 0 0").arg(Unique("ZC", rng, rng.Chance(25)), rng.Of(Numbers()))});
    m << member(base + ".cir", {wire + " 1 RED BLU"});
    m << member(base + ".spl", {QStringLiteral("%1 %2").arg(rng.Of(Numbers()), wire)});
    if (rng.Chance(40)) m << member(manual + ".MAN", {"DIOM 1 2"});
    if (rng.Chance(60)) m << member("beside:" + net.trimmed() + ".TAV", {"N1 1 GRN YEL"});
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
    if (SaysNotImported(x) || !modGlobals::g().ProgramOpen || file.endsWith(".tav", Qt::CaseInsensitive))
        e.entries.clear();
}

// ---------------------------------------------------------------- Copy Table from Other File

// The rows of one table of the program copied from, "table|cell|cell...".
bool GenCopyFile(Explorer&, Rng& rng, Step& s)
{
    QStringList rows;
    const QString longName(300, 'W');
    switch (rng.Pick(6)) {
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
             << QStringLiteral("%1|J1|4").arg(tblConnector);
        break;
    default:
        rows << QStringLiteral("%1|1|CONTINUITY|MAIN").arg(tblSequence)
             << QStringLiteral("%1|2|MESSAGE|A B").arg(tblSequence) << QStringLiteral("%1|3|DELAY|2").arg(tblSequence)
             << QStringLiteral("%1|4|BEEP|").arg(tblSequence) << QStringLiteral("%1|5|GOTO|3").arg(tblSequence)
             << QStringLiteral("%1|6|END|").arg(tblSequence);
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
void RunCopyFile(Explorer& x, const Step& s, Effects& e)
{
    if (s.data.isEmpty() || !modGlobals::g().ProgramOpen) return;
    if (!QDir().mkpath(x.Path("Sources"))) return;
    if (!MakeProgramInFreshProcess(x.Path(s.files.value(0)), s.data)) return;
    static const std::map<int, const char*> tools{{tblMessage, "ID_Messages"}, {tblColor, "ID_Colors"},
                                                  {tblWire, "ID_Wires"},       {tblFixture, "ID_Fixture"},
                                                  {tblConnector, "ID_Connectors"}, {tblSequence, "ID_Sequence"}};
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
    TriggerTool(x, "ID_CopyTablefromOtherFile", e);
}

}  // namespace explorer::steps
