/*
 * Gathers the rows of a compile run, turns them into an analyzer image and writes that image to
 * disk. Rows pile up in run_ untouched; closing a netlist resolves the current rows into one image
 * netlist, and ending the run closes MAIN, resolves the program-wide data and encodes the result.
 * Findings go through one reporting routine that counts them and stops the run at the error limit.
 * A second thread may encode closed netlists early, sharing ahead_ and the run's netlist list with
 * the closing thread, so it is ended before either is reset, used for writing or destroyed.
 */
#include "platform/compiler/WPComp.h"

#include "platform/compiler/LabelFile.h"
#include "platform/compiler/WPCompRun.h"
#include "platform/legacy.h"
#include "platform/manualnetlistcodes.h"
#include "platform/numbers.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

namespace ai = analyzerimage;

namespace wpcomp {

// The form in which names are compared: " main" and "MAIN" give the same key. Texts shown to the
// user are trimmed but keep their own capitals.
QString key(const QString& s)
{
    return legacy::UCase(legacy::Trim(s));
}

// Letters whose capital lies outside Windows-1252 (micro sign, florin) stay
// as they are, as legacy::UCase leaves them.
char16_t capitalBeyondAscii(char16_t c)
{
    if (c == 0x00B5 || c == 0x0192) return c;
    // Works on a single code unit, so 0x00FF becomes 0x0178, a capital Windows-1252 does hold.
    return QChar(c).toUpper().unicode();
}

QString trimmed(const QString& s)
{
    // The empty test has to come first, since front() and back() need at least one character. A
    // string with no blank at either end is returned as it is, without calling legacy::Trim.
    if (s.isEmpty() || (s.front() != QLatin1Char(' ') && s.back() != QLatin1Char(' '))) return s;
    return legacy::Trim(s);
}

QString q(const QString& s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

bool isBuiltInCode(const QString& code)
{
    static const QStringList codes = {QStringLiteral("DIOM"), QStringLiteral("RESM"), QStringLiteral("PCAP"),
                                      QStringLiteral("KEL"),  QStringLiteral("KELG"), QStringLiteral("CAP"),
                                      QStringLiteral("UNET")};
    // The comparison is case-sensitive and the list is in capitals, so "kel" is not found; a code
    // has to come in the form key() gives.
    return codes.contains(code);
}

std::optional<qint32> wholeNumber(const QString& text)
{
    const std::optional<qint64> n = numbers::ReadWhole(text, true);
    // The range is checked on the 64-bit value before narrowing: 2147483648 gives no number
    // instead of wrapping round to a negative one.
    if (!n || *n < std::numeric_limits<qint32>::min() || *n > std::numeric_limits<qint32>::max()) return std::nullopt;
    return qint32(*n);
}

std::optional<qint32> switchTypeOf(const QVariant& value)
{
    const std::optional<double> d = numbers::ReadValue(value, numbers::Whole);
    // What passes fits the cast: 2.5 fails the floor test, as does a NaN because it equals
    // nothing, and 40000 or an infinity fails the range test. The range is symmetric, so -32768 is
    // refused too.
    if (!d || *d != std::floor(*d) || std::fabs(*d) > 32767) return std::nullopt;
    return qint32(*d);
}

}  // namespace wpcomp

using namespace wpcomp;

namespace {
// For tests: the encoding ahead done by the thread that closes the netlists.
bool encodeWhereClosed = false;
}  // namespace

// The mutex guards state and closed. The encoding lock may be taken while the mutex is held, as
// encodeClosedHere does, but not the other way round; keeping that order prevents a deadlock
// between the closing and the encoding thread.
struct WPComp::Ahead {
    std::mutex mutex;
    std::condition_variable changed;
    // Idle: may start in this run; Ended: does not (start) again in it.
    enum { Idle, Running, Ended } state = Idle;
    // The netlists of the run closed so far.
    size_t closed = 0;
    // Held while a netlist is encoded, and while the run's netlists move to
    // a larger room.
    std::mutex encoding;
    // Its netlists count doubles as the index of the next netlist to encode, so the netlists
    // encoded ahead are an unbroken stretch from the first one on.
    ai::EncodedAhead bytes;
    std::thread thread;
};

WPComp::WPComp(QObject* parent) : QObject(parent), ahead_(std::make_unique<Ahead>()), run_(std::make_unique<Run>()) {}

QString WPComp::SwitchRowsBeyondText(const QString& connector, qint32 quantity)
{
    return QStringLiteral("connector %1 has more switch rows than its switch quantity %2")
        .arg(q(legacy::Trim(connector)), QString::number(quantity));
}

QString WPComp::SwitchRowsShortText(const QString& connector, qint32 quantity)
{
    return QStringLiteral("connector %1 has fewer switch rows than its switch quantity %2")
        .arg(q(legacy::Trim(connector)), QString::number(quantity));
}

WPComp::~WPComp()
{
    // Destroying a std::thread that is still joinable ends the process, and the thread reads run_
    // and ahead_, so it is joined before the members go.
    EndEncodingAhead();
}

// ---- options --------------------------------------------------------------

void WPComp::setProgramName(const QString& name) { programName_ = name; }
QString WPComp::ProgramName() const { return programName_; }
void WPComp::setCompileActive(bool active) { compileActive_ = active; }
qint32 WPComp::WarningCount() const { return run_->warnings; }
qint32 WPComp::ErrorCount() const { return run_->errors; }
void WPComp::setInitValue(qint16 value) { initValue_ = value; }
void WPComp::setOutputDirectory(const QString& dir) { outputDirectory_ = dir; }
QString WPComp::OutputDirectory() const { return outputDirectory_; }
void WPComp::setOptionMask(qint32 mask) { optionMask_ = mask; }
void WPComp::setLogMask(qint32 mask) { logMask_ = mask; }
void WPComp::setProgramTitle(const QString& title) { programTitle_ = title; }
void WPComp::setDwellTime(const QVariant& value) { dwellTime_ = value; }
void WPComp::setSwitchType(const QVariant& value) { switchType_ = value; }
void WPComp::setFixturePoints(qint16 points) { fixturePoints_ = points; }
void WPComp::setOptionFlag18(bool flag) { optionFlag18_ = flag; }
void WPComp::setSequentialBuild(const QVariant& value) { sequentialBuild_ = value; }

bool WPComp::SequentialBuild() const
{
    // Three readings in turn: a real boolean, then a number, where anything but 0 counts as on (so
    // -1 does), and last the word TRUE in any case. Other text means off.
    if (sequentialBuild_.typeId() == QMetaType::Bool) return sequentialBuild_.toBool();
    std::optional<double> d = legacy::ToDouble(sequentialBuild_);
    if (d) return *d != 0;
    return legacy::UCase(legacy::Trim(sequentialBuild_.toString())) == QLatin1String("TRUE");
}

QString WPComp::OutputPath() const
{
    // With no output directory set, the program lands in the current directory of the process.
    return QDir(outputDirectory_.isEmpty() ? QStringLiteral(".") : outputDirectory_)
        .filePath(programName_ + QStringLiteral(".bin"));
}

namespace {

// Empties a netlist; its lists keep their room. Its nets and groups stay,
// emptied, with the room of their own lists, for the resolver to make again
// in place: many of them are lists of their own.
void emptyKeepingRoom(ai::Netlist& n)
{
    n.name = QString();
    n.kind = ai::kindOrdinary;
    n.points.clear();
    n.connectors.clear();
    n.wires.clear();
    for (ai::Group& g : n.groups) {
        g.name = QString();
        g.members.clear();
    }
    for (ai::Net& net : n.nets) {
        net.points.resize(0);
        net.wires.resize(0);
        net.splices.clear();
        net.groups.clear();
    }
    n.components.clear();
    n.switches.clear();
    n.reversePairs.clear();
    n.codeRows.clear();
}

}  // namespace

void WPComp::Reset()
{
    // The encoding thread reads run_->netlists, which are moved away below, so it has to be
    // finished first.
    EndEncodingAhead();
    {
        std::lock_guard lock(ahead_->mutex);
        ahead_->bytes.Clear();
        ahead_->closed = 0;
        ahead_->state = Ahead::Idle;
    }
    // The last run's netlists, written or not, make the spares, in place of
    // the spares before them, unused (a run that made none, as a reset
    // twice over, leaves the spares as they are).
    std::vector<ai::Netlist> spare = std::move(image_.netlists);
    // A run left before its end still has its netlists in run_, while an ended one has them in the
    // image; both places are gathered.
    if (run_)
        for (ai::Netlist& n : run_->netlists) spare.push_back(std::move(n));
    if (!spare.empty()) {
        for (ai::Netlist& n : spare) emptyKeepingRoom(n);
        // Taken from the back: the first netlist made takes the first spare.
        std::reverse(spare.begin(), spare.end());
        spareNetlists_ = std::move(spare);
    }
    run_ = std::make_unique<Run>();
    image_ = ai::Image();
}

ai::Netlist WPComp::takeSpareNetlist()
{
    // A run with more netlists than the one before uses up the spares; the rest start as new,
    // empty netlists.
    if (spareNetlists_.empty()) return ai::Netlist();
    ai::Netlist n = std::move(spareNetlists_.back());
    spareNetlists_.pop_back();
    return n;
}

// ---- reporting --------------------------------------------------------------

void WPComp::report(int severity, const QString& netlist, const QString& table, int row, const QString& text)
{
    Run& r = *run_;
    // Once the limit is reached nothing more is counted or emitted, though callers may go on
    // reporting.
    if (r.stopped) return;
    QString where = QStringLiteral("Netlist ") + netlist;
    // A row number is shown only together with its table: table "Sequence", row 3 in MAIN reads
    // "Netlist MAIN, Sequence row 3", while an empty table leaves just "Netlist MAIN".
    if (!table.isEmpty()) {
        where += QStringLiteral(", ") + table;
        if (row > 0) where += QStringLiteral(" row ") + QString::number(row);
    }
    const QString line =
        (severity == 2 ? QStringLiteral("Error: ") : QStringLiteral("Warning: ")) + where + QStringLiteral(": ") + text;
    if (severity == 2) {
        ++r.errors;
        // Remembered so that reportRefusedRows does not name the same row a second time.
        if (row > 0 && !table.isEmpty()) r.errorRows.insert(Run::rowKey(netlist, table, row));
    } else {
        ++r.warnings;
    }
    emit StatusText(severity, row, line);
    // With a limit of 1000 the 1000th error is still emitted, followed by the limit line, which is
    // not itself counted. A limit of 0 or below never stops the run.
    if (severity == 2 && initValue_ > 0 && r.errors >= initValue_) {
        r.stopped = true;
        emit StatusText(2, 0, LimitText());
    }
}

void WPComp::RefuseValue(const QString& netlist, const QString& table, int row, const QString& text)
{
    // Marks the line by its row number for the later check of the sequence, whether or not
    // report() still emits the error.
    if (table == QLatin1String("Sequence")) run_->refusedSequenceLines.insert(row);
    error(netlist, table, row, text);
}

void WPComp::RefuseRow(const QString& netlist, const QString& table, int row, const QString& text)
{
    // Nothing is counted or emitted yet: whether the row needs this text is known only after the
    // compiler's own checks have run.
    run_->refusedRows.push_back({netlist, table, row, text});
}

void WPComp::reportRefusedRows(const QString& netlist)
{
    Run& r = *run_;
    const QString k = key(netlist);
    std::vector<Run::RefusedRow> left;
    std::vector<Run::RefusedRow> due;
    // Splits the waiting rows in the order they came: those of this netlist are reported now, the
    // others stay until their own netlist is closed.
    for (Run::RefusedRow& row : r.refusedRows) (key(row.netlist) == k ? due : left).push_back(std::move(row));
    r.refusedRows = std::move(left);
    // Each error reported here enters its row in errorRows, so when one row was refused twice only
    // the first text appears.
    for (const Run::RefusedRow& row : due)
        if (!r.errorRows.contains(Run::rowKey(row.netlist, row.table, row.row)))
            error(row.netlist, row.table, row.row, row.text);
}

void WPComp::info(qint32 bit, const QString& text)
{
    // Information is neither counted nor held back by a stopped run; only the log mask silences
    // it, and its default of -1 has all bits set.
    if (logMask_ & bit) emit StatusText(0, 0, text);
}

bool WPComp::Stopped() const
{
    return run_->stopped;
}

QString WPComp::LimitText() const
{
    return QStringLiteral("Error limit of %1 reached: compilation stopped.").arg(initValue_);
}

qint32 WPComp::closingResult() const
{
    // Only reaching the error limit gives 1. A netlist closed with fewer errors still answers 0,
    // so a caller has to ask ErrorCount to learn of them.
    return run_->stopped ? 1 : 0;
}

// ---- program-wide rows ----------------------------------------------------------

qint32 WPComp::AddComponentDef(const QString& code, const QString& side1, const QString& side2,
                               const QString& description)
{
    // Set even when the row itself is dropped below. From here on AddMessage files its rows as
    // stored labels.
    run_->programDataBegun = true;
    // The first definition of a code wins: a later one that differs only in case or outer blanks
    // is ignored without a finding, as is a blank code.
    if (!legacy::Trim(code).isEmpty() && !run_->devices.contains(key(code)))
        run_->devices.insert(key(code), {legacy::Trim(side1), legacy::Trim(side2), legacy::Trim(description)});
    return 0;
}

qint32 WPComp::AddTestParameter(float voltage, float threshold2, float threshold1, float current)
{
    run_->programDataBegun = true;
    run_->testParameters.push_back({voltage, threshold2, threshold1, current});
    return 0;
}

qint32 WPComp::AddSystemSequence(const QString& command, qint32 type, qint32 lowValue, qint32 highValue,
                                 const QString& description)
{
    // The description is not kept.
    run_->programDataBegun = true;
    run_->commands.push_back({legacy::Trim(command), type, lowValue, highValue});
    return 0;
}

qint32 WPComp::AddSequence(const QString& command, const QString& parameter)
{
    run_->programDataBegun = true;
    // Stored exactly as given, unlike macro lines and code rows, which are trimmed on entry.
    run_->sequence.push_back({command, parameter});
    return 0;
}

// The same call feeds two lists, chosen by whether program-wide data has begun. LoadLabelFile does
// not set that flag, so messages may still follow a label file; once set, it holds until Reset
// makes a new run.
qint32 WPComp::AddMessage(const QString& number, const QString& text)
{
    (run_->programDataBegun ? run_->storedLabels : run_->messages).push_back({number, text});
    return 0;
}

qint32 WPComp::AddMacro(const QString& macroName, const QString& command, const QString& parameter)
{
    Run& r = *run_;
    r.programDataBegun = true;
    // Lines collect under the name's key: "Start" followed by "START " adds to one macro, which
    // keeps the first spelling, and its lines keep the order in which they were fed.
    const QString k = key(macroName);
    auto it = r.macroIndex.constFind(k);
    int index;
    if (it == r.macroIndex.constEnd()) {
        index = int(r.macros.size());
        r.macros.push_back({legacy::Trim(macroName), {}});
        r.macroIndex.insert(k, index);
    } else {
        index = *it;
    }
    // Reached by index, not by a kept pointer, because adding a macro can move the whole list.
    r.macros[size_t(index)].lines.push_back({legacy::Trim(command), legacy::Trim(parameter)});
    return 0;
}

qint32 WPComp::LoadLabelFile(qint32 kind, QString& path)
{
    const QString table = QStringLiteral("Label file ") + QFileInfo(path).fileName();
    // A bad kind and an unreadable file both answer -1, and each also counts as an error of MAIN,
    // so the program will not be written.
    if (kind != 1 && kind != 2) {
        error(QStringLiteral("MAIN"), table, 0, QStringLiteral("label kind %1 is neither 1 nor 2").arg(kind));
        return -1;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error(QStringLiteral("MAIN"), table, 0, QStringLiteral("cannot read %1: %2").arg(q(path), f.errorString()));
        return -1;
    }
    const labelfile::Result parsed = labelfile::Parse(f.readAll(), kind);
    // A problem in the file does not discard it: each is reported as an error, and the entries
    // that could be read are still loaded and counted in the result.
    for (const labelfile::Problem& p : parsed.problems) error(QStringLiteral("MAIN"), table, p.line, p.text);

    Run& r = *run_;
    // Loading the same kind again replaces its labels.
    std::erase_if(r.labels, [kind](const ai::Label& l) { return l.kind == kind; });
    for (const labelfile::Entry& e : parsed.entries) {
        r.labels.push_back({quint8(kind), e.id, e.text});
        emit LabelMessage(e.id, e.text);
    }
    return qint32(parsed.entries.size());
}

// ---- netlist rows ------------------------------------------------------------------

void WPComp::setFixtureOfMain(bool linked)
{
    run_->current.fixtureOfMain = linked;
}

void WPComp::setSwitchesTested(bool on)
{
    run_->current.switchesTested = on;
}

void WPComp::addSharedFixtureConnector(const QString& name)
{
    run_->current.sharedConnectors.push_back(name);
}

void WPComp::BeginNetlist()
{
    // Also clears what setFixtureOfMain, setSwitchesTested and addSharedFixtureConnector put into
    // the current rows, so those calls have to come after this one.
    run_->current.clear();
    // Drops the last netlist's sequential build; its lines have to be fetched with GetBuiltLine
    // before the next netlist begins.
    run_->built.clear();
    run_->builtNext = 0;
}

qint32 WPComp::AddFixturePoint(qint32 module, qint32 point, const QString& connector, const QString& pin)
{
    // Like the other row members below, this only stores the row and answers 0. Findings about it
    // come when the netlist is closed, since a row may refer to others not yet fed.
    run_->current.fixture.push_back({module, point, connector, pin});
    return 0;
}

qint32 WPComp::AddConnector(const QString& name, qint32 pinQuantity, qint32 switchQuantity, qint32& lampBoard,
                            qint32& lampPoint, const QString& grid)
{
    run_->current.connectors.push_back({name, pinQuantity, switchQuantity, lampBoard, lampPoint, grid});
    return 0;
}

qint32 WPComp::AddSwitch(const QString& connector, const QString& switchName, const QString& commonName,
                         qint16& occurrence)
{
    run_->current.switches.push_back({connector, switchName, commonName, occurrence});
    return 0;
}

qint32 WPComp::AddGroup(const QString& group, const QString& connector, const QString& pin, QString& baseColor,
                        QString& stripeColor)
{
    run_->current.groups.push_back({group, connector, pin, baseColor, stripeColor});
    return 0;
}

qint32 WPComp::AddWire(const QString& wire, QString& baseColor, QString& stripeColor, qint32 reserved)
{
    run_->current.wires.push_back({wire, baseColor, stripeColor});
    return 0;
}

qint32 WPComp::AddPin(const QString& connector, const QString& pin, QString& wire)
{
    run_->current.pins.push_back({connector, pin, wire});
    return 0;
}

qint32 WPComp::AddSplice(qint32 spliceNumber, const QString& wire)
{
    run_->current.splices.push_back({spliceNumber, wire});
    return 0;
}

qint32 WPComp::AddComponent(const QString& code, qint32 number, const QString& sideA, const QString& sideB,
                            qint32 parameter)
{
    run_->current.components.push_back({code, number, sideA, sideB, parameter});
    return 0;
}

qint32 WPComp::AddReversePair(qint32 number, const QString& connector1, const QString& pin1,
                              const QString& connector2, const QString& pin2)
{
    run_->current.reverse.push_back({number, connector1, pin1, connector2, pin2});
    return 0;
}

qint32 WPComp::AddCodeRow(const QString& command, const QString& parameters)
{
    Run& r = *run_;
    r.current.codeRows.push_back({legacy::Trim(command), legacy::Trim(parameters)});
    // The count belongs to the run and is not restarted by BeginNetlist: after a manual netlist of
    // 5 rows, the next one's first row is number 6. The number list stays in step with codeRows.
    r.current.codeRowNumbers.push_back(++r.codeRowsFed);
    return 0;
}

QString WPComp::GetBuiltLine(qint32 which)
{
    Run& r = *run_;
    // Each call moves a position in the run forward, so a line is given once; past the last one
    // the answer stays an empty string.
    if (r.builtNext >= r.built.size()) return QString();
    return r.built[r.builtNext++];
}

// ---- closing a netlist ------------------------------------------------------------

qint32 WPComp::SelectNetlist(const QString& netlistName)
{
    // A single code row makes the netlist manual. One with no rows at all is ordinary.
    const bool manual = !run_->current.codeRows.empty();
    return closeNetlist(netlistName, manual ? ai::kindManual : ai::kindOrdinary);
}

qint32 WPComp::closeNetlist(const QString& name, quint8 kind)
{
    Run& r = *run_;
    // A netlist closed after the end of the run continues the run: its
    // netlists went into the image at the end.
    if (r.finished && r.netlists.empty()) r.netlists = image_.netlists;
    const QString shown = legacy::Trim(name);
    const QString k = key(name);
    r.built.clear();
    r.builtNext = 0;
    // A command the analyzer does not know is named at its row, as a
    // sequence command outside the command list is.
    if (kind == ai::kindManual) {
        // An unknown command is reported but its row is kept; the error alone keeps the program
        // from being written.
        for (size_t i = 0; i < r.current.codeRows.size(); ++i) {
            const QString& command = r.current.codeRows[i].command;
            if (manualnetlistcodes::IsCode(command)) continue;
            error(shown, QStringLiteral("Manual Netlists"),
                  i < r.current.codeRowNumbers.size() ? r.current.codeRowNumbers[i] : 0,
                  command.isEmpty() ? QStringLiteral("the row gives no command")
                                    : QStringLiteral("command %1 is not a manual netlist command").arg(q(command)));
        }
    }

    auto existing = r.netlistIndex.constFind(k);
    if (existing != r.netlistIndex.constEnd()) {
        ai::Netlist& earlier = r.netlists[size_t(*existing)];
        // Only two manual netlists are joined. Any other repeated name is an error, the rows just
        // fed are dropped and the earlier netlist stays as it was.
        if (kind == ai::kindManual && earlier.kind == ai::kindManual) {
            // A manual netlist given again in a later block of rows continues it.
            for (ai::CodeRow& c : r.current.codeRows) earlier.codeRows.push_back(std::move(c));
            r.current.clear();
            return closingResult();
        }
        error(shown, QString(), 0, QStringLiteral("the netlist name %1 is used twice").arg(q(shown)));
        r.current.clear();
        if (kind != ai::kindMain) reportRefusedRows(shown);
        return closingResult();
    }

    ai::Netlist out = takeSpareNetlist();
    out.name = shown;
    out.kind = kind;
    if (kind == ai::kindManual) {
        // A spare still holds emptied groups and nets for the resolver to refill. A manual netlist
        // is not resolved, so without this they would remain as blank entries and be counted in
        // the summary.
        out.groups.clear();
        out.nets.clear();
        out.codeRows = std::move(r.current.codeRows);
        if (!r.current.isEmptyOfTables())
            error(shown, QString(), 0, QStringLiteral("a manual netlist holds rows of other tables"));
    } else {
        resolveNetlist(r.current, out);
    }
    info(kLogNetlistSummary,
         QStringLiteral("Netlist %1: %2 test points, %3 nets, %4 components, %5 switches, %6 reversible pairs, %7 code rows")
             .arg(shown, QString::number(out.points.size()), QString::number(out.nets.size()),
                  QString::number(out.components.size()), QString::number(out.switches.size()),
                  QString::number(out.reversePairs.size()), QString::number(out.codeRows.size())));
    // Entered before the netlist is added, so the list's size is its coming position: the third
    // netlist gets 2.
    r.netlistIndex.insert(k, int(r.netlists.size()));
    {
        // The netlists being encoded ahead stay where they are.
        std::unique_lock<std::mutex> moving;
        // Adding moves the list only when it is full, so only then does closing wait for the
        // netlist being encoded. At other times both threads go on side by side.
        if (r.netlists.size() == r.netlists.capacity()) moving = std::unique_lock(ahead_->encoding);
        r.netlists.push_back(std::move(out));
    }
    {
        std::lock_guard lock(ahead_->mutex);
        // Published only after the netlist is in the list, so the encoding thread does not index
        // past its end.
        ahead_->closed = r.netlists.size();
        if (encodeWhereClosed) encodeClosedHere();
    }
    ahead_->changed.notify_all();
    r.current.clear();
    // MAIN's refused rows wait for endRun, because resolveProgram may still name an error at the
    // same row, and its words take precedence.
    if (kind != ai::kindMain) reportRefusedRows(shown);
    return closingResult();
}

// ---- encoding ahead -----------------------------------------------------------------

void WPComp::EncodeAhead()
{
    Ahead& a = *ahead_;
    std::lock_guard lock(a.mutex);
    // A second call, or one after the encoding ended, does nothing. Only Reset makes the state
    // Idle again.
    if (a.state != Ahead::Idle) return;
    a.state = Ahead::Running;
    a.bytes.Clear();
    if (encodeWhereClosed) return encodeClosedHere();
    try {
        // The new thread first needs the mutex held here, so it starts its work only after this
        // call has stored the thread object and returned.
        a.thread = std::thread([this] { encodeClosedNetlists(); });
    } catch (const std::exception&) {
        // Encoded at the end.
        a.state = Ahead::Ended;
    }
}

void WPComp::EndEncodingAhead()
{
    Ahead& a = *ahead_;
    {
        std::lock_guard lock(a.mutex);
        // Set from Idle as well, so that an EncodeAhead arriving later in the run does not start a
        // thread.
        a.state = Ahead::Ended;
    }
    a.changed.notify_all();
    // Joined with the mutex released: the thread needs it to see the new state, and holding it
    // here would leave both waiting for each other.
    if (a.thread.joinable()) a.thread.join();
}

void WPComp::encodeClosedNetlists()
{
    Ahead& a = *ahead_;
    std::unique_lock lock(a.mutex);
    for (;;) {
        // Netlists closed before the encoding began are taken up as well: with 3 closed and none
        // encoded, the thread goes through 0, 1 and 2 without waiting.
        a.changed.wait(lock, [&a] { return a.state != Ahead::Running || a.bytes.netlists < a.closed; });
        if (a.state != Ahead::Running) return;
        const size_t next = a.bytes.netlists;
        // Released during the encoding so that the closing thread can add and publish further
        // netlists meanwhile.
        lock.unlock();
        const bool encoded = encodeAheadOne(next);
        lock.lock();
        if (!encoded) {
            a.state = Ahead::Ended;
            return;
        }
    }
}

// Only an unbroken run of ordinary netlists from the start is encoded ahead: for ordinary,
// ordinary, manual, ordinary it ends after two. MAIN has a kind of its own and ends it too. The
// encoding lock keeps the list from moving while the netlist is read.
bool WPComp::encodeAheadOne(size_t next)
{
    Ahead& a = *ahead_;
    std::lock_guard encoding(a.encoding);
    const ai::Netlist& n = run_->netlists[next];
    // A manual netlist is continued by a later block of its rows: it and the
    // netlists after it are encoded at the end.
    if (n.kind != ai::kindOrdinary) return false;
    ai::EncodeAhead(a.bytes, n);
    return true;
}

void WPComp::encodeClosedHere()
{
    Ahead& a = *ahead_;
    // The caller already holds the mutex; locking it again here would deadlock, as std::mutex is
    // not recursive.
    while (a.state == Ahead::Running && a.bytes.netlists < a.closed)
        if (!encodeAheadOne(a.bytes.netlists)) a.state = Ahead::Ended;
}

void WPComp::EncodeAheadWhereClosed(bool on)
{
    encodeWhereClosed = on;
}

// ---- the end of the run ---------------------------------------------------------------

qint32 WPComp::EndNetlist()
{
    // What was encoded ahead is this end's to use (or to drop).
    EndEncodingAhead();
    const qint32 result = endRun();
    // Dropped after use, so that if the run is continued and ended again, its image is encoded in
    // full instead of with these bytes.
    ahead_->bytes.Clear();
    return result;
}

qint32 WPComp::endRun()
{
    QStringList built;
    {
        const qint32 closed = closeNetlist(QStringLiteral("MAIN"), ai::kindMain);
        built = run_->built;  // MAIN's sequential build stays readable after the end
        // When the error limit was reached while closing MAIN, the program-wide data is not
        // resolved and the run is not marked finished.
        if (closed != 0) return closed;
    }
    resolveProgram();
    reportRefusedRows(QStringLiteral("MAIN"));
    // Puts MAIN's build back and starts it from its first line, whatever resolving the program did
    // to the list.
    run_->built = built;
    run_->builtNext = 0;
    run_->finished = true;
    if (run_->stopped) return 1;
    // Errors below the limit also answer 0, the same as a written program; only ErrorCount or the
    // log line tells the two apart.
    if (run_->errors > 0) return notWritten();
    return writeImage();
}

qint32 WPComp::notWritten()
{
    info(kLogProgramWritten, QStringLiteral("No analyzer program written: the program has errors."));
    return 0;
}

qint32 WPComp::writeImage()
{
    const QString path = OutputPath();
    const bool named = !programName_.trimmed().isEmpty();
    // The image goes to the file as it is encoded. Until the file is
    // committed it is a temporary one: a refused or failed write leaves an
    // earlier program as it was.
    QSaveFile f(path);
    // Without a program name the file is not opened at all, so no file called just ".bin" appears.
    const bool opened = named && f.open(QIODevice::WriteOnly);
    // The pieces go to the disk while the next ones are encoded.
    std::optional<savefile::StreamWriter> pieces;
    if (opened) pieces.emplace(f);
    // Tests opened first because pieces is empty when the file could not be opened.
    const auto sink = [&](const char* data, qsizetype n) { return opened && pieces->Write(data, n); };
    // The netlists encoded ahead are the image's first.
    const ai::EncodedAhead& ahead = ahead_->bytes;
    // The bytes made ahead are used only if there are some and they cover no more netlists than
    // the image has; otherwise everything is encoded here.
    const ai::Encoded encoded = ahead.netlists > 0 && ahead.netlists <= image_.netlists.size()
                                    ? ai::Encode(image_, sink, ahead)
                                    : ai::Encode(image_, sink);
    // The writer works on f, so it has to be gone before f is cancelled, committed or asked for
    // its error.
    pieces.reset();
    if (encoded.overlong) {
        // A text the image cannot hold is refused, never cut.
        f.cancelWriting();
        error(QStringLiteral("MAIN"), QString(), 0,
              QStringLiteral("a text is longer than the %1 characters the analyzer program holds: %2")
                  .arg(ai::kMaxTextBytes)
                  .arg(ai::FindOverlongText(image_)));
        // The error just reported may itself have reached the limit, in which case the stop is
        // answered instead.
        return run_->stopped ? 1 : notWritten();
    }
    if (!named) {
        error(QStringLiteral("MAIN"), QString(), 0, QStringLiteral("no program name is set; nothing written"));
        return 2;
    }
    // Commit is tried only when the file opened and no piece was refused. Without a commit,
    // QSaveFile discards its temporary file when it goes out of scope.
    if (!opened || encoded.refused || !savefile::Commit(f)) {
        error(QStringLiteral("MAIN"), QString(), 0,
              QStringLiteral("cannot write %1: %2").arg(q(QDir::toNativeSeparators(path)), f.errorString()));
        return 2;
    }
    info(kLogProgramWritten, QStringLiteral("Analyzer program written: %1 (%2 bytes)")
                                 .arg(QDir::toNativeSeparators(path), QString::number(encoded.size)));
    return 0;
}
