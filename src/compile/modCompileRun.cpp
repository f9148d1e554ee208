/*
 * Compiles the open program as a queue of short steps, each started from the event loop, so that
 * the window can repaint between them. Prepare sets the compiler's options, Start queues the steps
 * and RunNext takes them in turn: netlist check, messages, both label kinds, main tables, the
 * netlists, the summary. The compiler and the feed report lines through one handler, which gathers
 * the status text and passes it to the sink. A run ends through End, which drops the steps left,
 * puts cursor and netlists back and reports the outcome.
 */
#include "compile/modCompileRun.h"

#include "compilefeed/modCompile.h"
#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/modDataValidation.h"
#include "model/modGlobals.h"
#include "programfile/CompiledImage.h"
#include "platform/ToolIds.h"
#include "platform/compiler/WPComp.h"
#include "platform/legacy.h"
#include "platform/numbers.h"
#include "platform/ports.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <exception>

namespace modCompileRun {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// One kind of label command: the message ids its labels take, both ends included, and the text
// shown when an ordinary message uses one of them.
struct LabelKind {
    int kind;
    const char* command;
    int firstId;
    int lastId;
    const char* idRangeText;
};

const LabelKind kLabelKinds[] = {
    {1, "PLABEL", 80, 99, "When using PLABEL commands, no message ID's can have a value between 80 and 100"},
    {2, "PLABEL2", 100, 119, "When using PLABEL2 commands, no message ID's can have a value between 100 and 119"},
};

// Any kind but 2 gives the first row, so the index cannot leave the table.
const LabelKind& labelKind(int kind)
{
    return kLabelKinds[kind == 2 ? 1 : 0];
}

// Empty when there is no parameter list or no such parameter; for the labels folder that means no
// file is found.
QString settingText(const char* name)
{
    const CParamList* params = modGlobals::g().ParamList.get();
    const CParameter* p = params ? params->Find(QString::fromLatin1(name)) : nullptr;
    return p ? legacy::ToText(p->Value) : QString();
}

}  // namespace

// The empty name is tested first and the placeholder next, so only a name that is neither is
// called unknown.
QString AbortText(const modCompile::UnresolvedNetlist& line)
{
    QString detail = QStringLiteral("Sequence line %1: %2 ").arg(line.line).arg(line.command);
    if (line.parameter.isEmpty())
        detail += QStringLiteral("names no netlist.");
    else if (line.placeholder)
        detail += QStringLiteral("names \"%1\", which only the ZEV test compile replaces with a netlist, "
                                 "inside a PBEGIN .. PEND pattern block; Compile cannot resolve it.")
                      .arg(line.parameter);
    else
        detail += QStringLiteral("names \"%1\", which is not a netlist of this program.").arg(line.parameter);
    return kAbortText + kCrLf + detail;
}

// For example 1 gives "1 more line is not shown" and 5 gives "5 more lines are not shown".
QString CutText(int linesNotShown)
{
    return QStringLiteral("The list is cut here: %1 not shown (the results hold %2 characters at most).")
        .arg(linesNotShown == 1 ? QStringLiteral("1 more line is")
                                : QStringLiteral("%1 more lines are").arg(linesNotShown),
             QString::number(kStatusLimit));
}

Hooks& hooks()
{
    static Hooks h;
    return h;
}

// The name is joined to the labels folder, so whatever could lead out of it is refused; both
// slashes count on every platform.
bool IsPlainLabelName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0))) return false;
    return !QDir::isAbsolutePath(name);
}

// Returns the full path, or an empty text when the name is refused or the folder or file is
// missing. The exact ".EJF" spelling wins over the search below.
QString FindLabelFile(const QString& folder, const QString& name)
{
    if (!IsPlainLabelName(name) || folder.trimmed().isEmpty()) return QString();
    const QDir dir(folder);
    if (!dir.exists()) return QString();
    const QString exact = name + QStringLiteral(".EJF");
    if (QFileInfo(dir.filePath(exact)).isFile()) return dir.filePath(exact);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& e : entries) {
        // Equal length with matching start and end covers the whole name: for "Abc" this search
        // takes "Abc.ejf" but not "abc.ejf" or "Abcd.ejf". Only the extension may differ in case.
        if (e.size() == exact.size() && e.startsWith(name) &&
            e.endsWith(QStringLiteral(".EJF"), Qt::CaseInsensitive))
            return dir.filePath(e);
    }
    return QString();
}

// Compiler and sink are held by reference and must outlive the run; frmCompiler destroys its run
// before its compiler. The signals are connected here so that lines raised during Prepare are
// caught too.
CompileRun::CompileRun(WPComp& comp, Sink& sink, QObject* parent)
    : QObject(parent), comp_(comp), sink_(sink), feed_(comp)
{
    connect(&comp_, &WPComp::StatusText, this, &CompileRun::WPComp_StatusText);
    connect(&comp_, &WPComp::LabelMessage, this, &CompileRun::WPComp_LabelMessage);
    feed_.Status = [this](qint32 p1, qint32 p2, const QString& text) { WPComp_StatusText(p1, p2, text); };
}

// A run destroyed midway does not reach End, so the busy cursor pushed by Start is popped here.
CompileRun::~CompileRun()
{
    if (busy_) ports::cursor().PopBusy();
}

void CompileRun::Prepare()
{
    // The compiler stays inactive while it takes its options; the first step queued by Start
    // activates it.
    comp_.setCompileActive(false);
    modCompile::SetCompilerOptions(comp_, WarningsOn);
    comp_.setInitValue(1000);
}

void CompileRun::Start()
{
    // A run works once: a second call does nothing, even after the run has ended.
    if (outcome_ != Outcome::NotStarted) return;
    outcome_ = Outcome::Running;
    ports::cursor().PushBusy();
    busy_ = true;
    Queue([this] {
        comp_.setCompileActive(true);
        CheckNetlists();
    });
    Queue([this] { SendMessages(); });
    Queue([this] { LoadLabels(1); });
    Queue([this] { LoadLabels(2); });
    Queue([this] { feed_.LoadMainDataTables(); });
    // The netlists are counted only when this step runs, after the main tables are loaded. With
    // three netlists it appends steps for 3, 2 and 1, then the summary, so the summary stays last.
    Queue([this] {
        // From the last netlist to the first, one step each.
        for (int i = modGlobals::g().NetlistCollection.Count(); i >= 1; --i) Queue([this, i] { FeedNetlist(i); });
        Queue([this] { Summary(); });
    });
    QTimer::singleShot(0, this, &CompileRun::RunNext);
}

void CompileRun::Queue(Step step)
{
    steps_.push_back(std::move(step));
}

void CompileRun::RunNext()
{
    if (!running() || next_ >= steps_.size()) return;
    // Taken as a copy: the step may append to steps_ or clear it through End, and a reference into
    // it would then dangle.
    Step step = steps_[next_++];
    // An exception must not escape into the event loop; it ends the run as Failed instead.
    try {
        step();
    } catch (const std::exception& e) {
        Fail(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Fail(QStringLiteral("Unexpected error"));
    }
    // Asked again because the step may have ended the run.
    if (running() && next_ < steps_.size()) QTimer::singleShot(0, this, &CompileRun::RunNext);
}

void CompileRun::Fail(const QString& description)
{
    // An exception thrown after the run has ended must not end it a second time.
    if (!running()) return;
    // The busy cursor goes before the message box waits for the user; clearing busy_ keeps End
    // from popping it twice.
    if (busy_) {
        ports::cursor().PopBusy();
        busy_ = false;
    }
    ports::MsgBox(description + kCrLf + kCompilationFailed, ports::Buttons::OK, ports::Icon::Exclamation);
    End(Outcome::Failed);
}

void CompileRun::End(Outcome outcome)
{
    // Nothing judges the tables once the run is over: they may change.
    feed_.EndJudging();
    // Set before the sink is told, because the compile window refuses to close while its run is
    // unfinished.
    outcome_ = outcome;
    steps_.clear();
    next_ = 0;
    loadingKind_ = 0;
    if (busy_) {
        ports::cursor().PopBusy();
        busy_ = false;
    }
    // Every way out of a run puts the full netlist collection back.
    if (hooks().RestoreNetlistCollection) {
        // A failed restore is shown rather than passed on, so the sink still hears that the run
        // ended; otherwise the window's Close button would stay disabled.
        try {
            hooks().RestoreNetlistCollection();
        } catch (const std::exception& e) {
            ports::MsgBox(QString::fromLocal8Bit(e.what()), ports::Buttons::OK, ports::Icon::Exclamation);
        }
    }
    sink_.Finished(outcome);
}

// Ends the run over a label problem. An empty text shows no message, for the case where the user
// has just answered Cancel.
void CompileRun::Stop(const QString& text, const QString& title)
{
    if (busy_) {
        ports::cursor().PopBusy();
        busy_ = false;
    }
    if (!text.isEmpty()) ports::MsgBox(text, ports::Buttons::OK, ports::Icon::Critical, title);
    End(Outcome::LabelStop);
}

void CompileRun::WPComp_StatusText(qint32 severity, qint32, const QString& text)
{
    // Lines are taken from Prepare on: the options it hands the compiler (a
    // refused dwell time) are findings of this run like any other.
    if (finished()) return;
    // The errors the results count are the error lines taken: a count
    // without its line cannot be made. The error-limit line is no error.
    if (severity == 2 && text != comp_.LimitText()) ++errorLines_;
    // Noted so that Summary adds the error-limit line only when it has not been shown already.
    const bool limitLine = comp_.Stopped() && text == comp_.LimitText();
    // Once the text has reached the limit, lines are counted instead of stored. Errors were
    // counted above, so the error total includes the lines cut.
    if (status_.size() >= kStatusLimit) {
        // The error-limit line is shown below the note all the same (the end
        // of the run): the note counts only the lines that are not shown.
        if (!limitLine) ++linesCut_;
        return;
    }
    const QString added = text + kCrLf;
    status_ += added;
    sink_.StatusAppended(added);
    if (limitLine) limitShown_ = true;
}

void CompileRun::WPComp_LabelMessage(qint32 id, const QString& text)
{
    // Labels are taken only while LoadLabels is reading a file.
    if (loadingKind_ == 0) return;
    const LabelKind& k = labelKind(loadingKind_);
    // A label outside the kind's ids has no row in the 20-row store.
    if (id < k.firstId || id > k.lastId) return;
    // Rows count from 1 at the kind's first id: PLABEL id 80 goes to row 1 and 99 to row 20,
    // PLABEL2 id 105 to row 6.
    const int row = id - k.firstId + 1;
    if (row > loading_.UpperBound(1)) return;
    const QVariant values[] = {QVariant(qint16(id)), QVariant(legacy::Trim(text)), QVariant(qint32(0)),
                               QVariant(qint16(0))};
    for (int c = 0; c < 4 && c <= loading_.UpperBound(2); ++c) loading_.SetValue(row, c, values[c]);
}

// Runs before anything is fed. The abort text replaces whatever lines Prepare brought in.
void CompileRun::CheckNetlists()
{
    const std::optional<modCompile::UnresolvedNetlist> missing = modCompile::FirstUnresolvedNetlist();
    if (!missing) return;
    status_ = AbortText(*missing);
    sink_.StatusReplaced(status_);
    End(Outcome::Aborted);
}

void CompileRun::SendMessages()
{
    feed_.SendMessages();
}

// Loads the label file named by the main sequence table's commands of this kind. The state left in
// the feed is 0 when there is no such command, 1 when the labels came from the file and 2 when the
// stored ones are used again. There is one store per kind, so all its commands must name the same
// file.
void CompileRun::LoadLabels(int kind)
{
    const LabelKind& k = labelKind(kind);
    const QString command = QString::fromLatin1(k.command);
    qint16& state = kind == 1 ? feed_.PLabelState : feed_.PLabel2State;
    state = 0;
    CNetList* main = modGlobals::g().MainNetlist;
    if (!main || !main->SequenceTable || !main->MessageTable) return;
    CMessageTable& messages = *main->MessageTable;
    RowStore& stored = kind == 1 ? messages.plabelarray : messages.plabel2array;
    const RowStore& sequence = main->SequenceTable->gridarray;
    const QString folder = settingText("EJFDirectory");

    QString previous;
    bool warned = false;
    for (int r = 1; r <= sequence.UpperBound(1); ++r) {
        // The first row without a column 2 cell ends the scan; rows below it are not looked at.
        if (!sequence.Contains(r, 2)) break;
        if (modDataValidation::NzString(sequence.Value(r, 1)) != command) continue;
        const QString name = modDataValidation::NzString(sequence.Value(r, 2));

        // A state above 0 means an earlier command has set previous. The comparison minds case, so
        // "Abc" followed by "abc" stops the run.
        if (state > 0 && name != previous) {
            Stop(QStringLiteral("Multiple %1 commands in sequence table. ").arg(command) + kCrLf +
                     QStringLiteral("Each %1 must refer to same '.ejf' file!").arg(command),
                 kCompileAborted);
            return;
        }
        for (int m = 1; m <= messages.gridarray.UpperBound(1); ++m) {
            const std::optional<double> id = numbers::ReadValue(messages.gridarray.Value(m, 0), numbers::SignedWhole);
            // For PLABEL, ids 80 and 99 stop the run while 79 and 100 pass. The check is reached
            // only when the command is used, so otherwise these ids are free for messages.
            if (id && *id >= k.firstId && *id < k.lastId + 1) {
                Stop(QString::fromLatin1(k.idRangeText), kCompileAborted);
                return;
            }
        }

        // The name comes from the program file: only a plain name inside the
        // labels folder is looked for; anything else counts as not found.
        bool loaded = false;
        QString path = FindLabelFile(folder, name);
        if (!path.isEmpty()) {
            // The file's labels are gathered apart and replace the stored
            // ones only when the file could be read.
            loading_.ReDim(1, 20, 0, messages.gridColumns - 1);
            for (int row = 1; row <= 20; ++row)
                for (int c = 0; c < messages.gridColumns; ++c) loading_.SetValue(row, c, QVariant());
            // Opens WPComp_LabelMessage for this kind; the labels arrive there while LoadLabelFile
            // runs.
            loadingKind_ = kind;
            const qint32 count = comp_.LoadLabelFile(kind, path);
            loadingKind_ = 0;
            if (!running()) return;
            // A file without labels still counts as read and replaces the stored labels with empty
            // rows; only a negative count is a failure.
            if (count >= 0) {
                stored = loading_;
                state = 1;
                loaded = true;
            }
            loading_.Clear();
        }
        if (!loaded) {
            const QString text = QStringLiteral("A %1 command in the Sequence Table ").arg(command) + kCrLf +
                                 QStringLiteral(" referenced the ") + name + QStringLiteral(".ejf file.");
            const QString title = legacy::UCase(name) + QStringLiteral(".ejf") + QStringLiteral(" File Not Found!");
            // With no stored rows there is nothing to fall back on, so the run cannot go on.
            if (stored.UpperBound(1) < 1) {
                Stop(text, title);
                return;
            }
            // Several commands may name the same missing file; the user is asked only once.
            if (!warned) {
                warned = true;
                const ports::Answer a =
                    ports::MsgBox(text + kCrLf + QStringLiteral("Label data from previous session will be used!"),
                                  ports::Buttons::OKCancel, ports::Icon::Critical, title);
                if (a != ports::Answer::OK) {
                    Stop(QString(), QString());
                    return;
                }
            }
            state = 2;
        }
        previous = name;
    }
}

void CompileRun::FeedNetlist(int index)
{
    const CNetList* netlist = modGlobals::g().NetlistCollection.Item(index);
    const QString name = netlist ? netlist->NetlistName() : QString();
    // A netlist fed once the compiler has stopped reports nothing: it is not
    // compiled either.
    const bool compilerStopped = comp_.Stopped();
    if (stopped_ || compilerStopped) notCompiled_ << name;
    if (stopped_) return;
    const qint32 result = feed_.CompileNetlist(qint16(index));
    // Names only the netlist where the stop began. If netlists C, B, A are fed in that order and B
    // fails, stoppedIn_ is B and A goes to notCompiled_. A compiler stopped before the first
    // netlist leaves stoppedIn_ empty.
    if (!compilerStopped && (result != 0 || comp_.Stopped()) && stoppedIn_.isEmpty()) stoppedIn_ = name;
    if (result != 0) stopped_ = true;
}

// In that example: "Compilation stopped in netlist B. Netlists not compiled: A. No analyzer
// program written."
QString CompileRun::StopText() const
{
    QString text = stoppedIn_.isEmpty() ? QStringLiteral("Compilation stopped before the netlists.")
                                        : QStringLiteral("Compilation stopped in netlist %1.").arg(stoppedIn_);
    if (!notCompiled_.isEmpty())
        text += QStringLiteral(" Netlists not compiled: %1.").arg(notCompiled_.join(QStringLiteral(", ")));
    else
        text += QStringLiteral(" Every other netlist was compiled.");
    return text + QStringLiteral(" No analyzer program written.");
}

void CompileRun::Summary()
{
    const QString warnings = WarningsOn ? QString::number(comp_.WarningCount()) : QStringLiteral("Turned Off");
    errorCount_ = errorLines_;
    // Every error the compiler counted reached the results as a line.
    Q_ASSERT(comp_.ErrorCount() == errorLines_);
    // The end of the run is added whatever the length of the text: where
    // the list was cut, the error limit reached, what was not compiled, and
    // the summary.
    QString summary;
    if (linesCut_ > 0) summary += CutText(linesCut_) + kCrLf;
    if (comp_.Stopped() && !limitShown_) summary += comp_.LimitText() + kCrLf;
    if (stopped_ || comp_.Stopped()) summary += StopText() + kCrLf;
    summary += kCrLf + QStringLiteral("Warnings: ") + warnings + kCrLf + QStringLiteral("Errors: ") +
               QString::number(errorCount_);
    status_ += summary;
    sink_.StatusAppended(summary);

    Outcome outcome = Outcome::Clean;
    // A stop outranks errors. A missing output file makes the outcome Errors even when both counts
    // are 0.
    if (stopped_)
        outcome = Outcome::Stopped;
    else if (errorCount_ != 0 || comp_.ErrorCount() != 0 || !QFileInfo(comp_.OutputPath()).isFile())
        outcome = Outcome::Errors;

    if (outcome == Outcome::Clean) {
        // Only a whole, error-free compile counts: the sequential builds go
        // back into the Wire tables and the program counts as compiled.
        feed_.FinishRun();
        GlobalState& g = modGlobals::g();
        modGlobals::SetDataChanged();
        // Cleared after SetDataChanged, so the program ends up marked as compiled whatever that
        // call sets.
        g.ChangedSinceCompile = false;
        g.LastCompileDate = QDateTime::currentDateTime();
        // The image written is this program's: the one Download sends and
        // Save embeds.
        compiledimage::Record(comp_.OutputPath());
        if (modGlobals::hooks().SetToolEnabled) modGlobals::hooks().SetToolEnabled(toolid::ID_Download, true);
    }
    // Comes last, so that the sink finds a clean compile already recorded when it is told.
    End(outcome);
}

}  // namespace modCompileRun
