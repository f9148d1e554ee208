// The compile run behind "Compiler Results...": the options, the
// sequence-netlist check, the messages, the "PLABEL"/"PLABEL2" label files,
// the program-wide tables and every netlist, then the summary. Each stage is
// a step of its own, queued on the event loop, so the interface stays alive
// between them. No widgets here: the dialog shows the status text and acts
// on the outcome the sink reports.
#pragma once

#include "compilefeed/modCompile.h"
#include "compilefeed/modCompileFeed.h"
#include "platform/rowstore.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class WPComp;

namespace modCompileRun {

inline const QString kAbortText = QStringLiteral(
    "Compilation aborted. All netlists referrenced \r\nin the Sequence Table are not present.");
// The abort text and, below it, the line that names no netlist.
QString AbortText(const modCompile::UnresolvedNetlist& line);
inline const QString kCompilationFailed = QStringLiteral("Compilation Failed!");
inline const QString kCompileAborted = QStringLiteral("Compile Aborted");
// The status text takes further lines only while it is shorter than this;
// the end of the run (where the list was cut, the error limit reached, what
// was not compiled, the summary) follows it whatever its length.
inline constexpr qsizetype kStatusLimit = 50000;
// The line that ends a cut list: lines of it were not shown.
QString CutText(int linesNotShown);

enum class Outcome {
    NotStarted,
    Running,
    Clean,      // no error, the compiled program written: Download enabled
    Errors,     // the compiler counted errors
    Stopped,    // a netlist's closing member stopped the run
    Aborted,    // the sequence names a netlist that does not exist
    LabelStop,  // a label-file problem stopped the run; the dialog closes
    Failed,     // a run-time error ("Compilation Failed!")
};

class Sink {
public:
    virtual ~Sink() = default;
    // Text was added to the end of the status text; show it with the end in view.
    virtual void StatusAppended(const QString& added) = 0;
    // The status text was replaced as a whole.
    virtual void StatusReplaced(const QString& text) = 0;
    // The run has ended. LabelStop: close the dialog; otherwise the results
    // stay on screen and Close becomes available.
    virtual void Finished(Outcome outcome) = 0;
};

// What the run needs from outside the compile: the ZEV test compile's
// restoring of the full netlist collection (nothing to do while none was
// saved).
struct Hooks {
    std::function<void()> RestoreNetlistCollection;
};
Hooks& hooks();

// Only a plain file name may name a label file: no folder part, no "..",
// nothing absolute, not empty.
bool IsPlainLabelName(const QString& name);
// The label file `name` + ".EJF" in folder, the extension matched in any
// case; empty when the name is refused or no such file exists.
QString FindLabelFile(const QString& folder, const QString& name);

class CompileRun : public QObject {
    Q_OBJECT
public:
    CompileRun(WPComp& comp, Sink& sink, QObject* parent = nullptr);
    ~CompileRun() override;

    // What the dialog's load does: the options (modCompile::SetCompilerOptions,
    // which fills WarningsOn, deletes the old compiled program and disables
    // "ID_Download") and the compiler's InitValue.
    void Prepare();
    // The run, once: its stages follow one another on the event loop.
    void Start();

    Outcome outcome() const { return outcome_; }
    bool running() const { return outcome_ == Outcome::Running; }
    bool finished() const { return outcome_ != Outcome::NotStarted && outcome_ != Outcome::Running; }
    const QString& statusText() const { return status_; }
    qint32 errorCount() const { return errorCount_; }

    // Filled by Prepare from the file setting "CompWarnings" (-1 or 0).
    qint16 WarningsOn = 0;
    CompileFeed& feed() { return feed_; }

    // The compiler's status event: one line of output.
    void WPComp_StatusText(qint32 p1, qint32 p2, const QString& text);
    // The compiler's label event: one label message of the file being loaded.
    void WPComp_LabelMessage(qint32 id, const QString& text);

private:
    using Step = std::function<void()>;
    void Queue(Step step);
    void RunNext();
    void Fail(const QString& description);
    void End(Outcome outcome);
    void Stop(const QString& text, const QString& title);

    void CheckNetlists();
    void SendMessages();
    void LoadLabels(int kind);
    void FeedNetlist(int index);
    void Summary();
    // The end of a stopped run: where it stopped and what it did not compile.
    QString StopText() const;

    WPComp& comp_;
    Sink& sink_;
    CompileFeed feed_;
    Outcome outcome_ = Outcome::NotStarted;
    QString status_;
    qint32 errorCount_ = 0;
    // The error lines the compiler gave this run (shown or cut at the limit).
    qint32 errorLines_ = 0;
    bool stopped_ = false;
    // Lines dropped at the status limit; whether the compiler's error-limit
    // line was shown.
    int linesCut_ = 0;
    bool limitShown_ = false;
    // The netlist being compiled when the run stopped (empty: the compiler
    // stopped before the netlists), and the netlists it did not compile.
    QString stoppedIn_;
    QStringList notCompiled_;
    bool busy_ = false;
    std::vector<Step> steps_;
    size_t next_ = 0;
    // The label file being loaded: its kind and the rows it gives.
    int loadingKind_ = 0;
    RowStore loading_;
};

}  // namespace modCompileRun
