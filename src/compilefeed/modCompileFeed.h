// Feeding the open program to the compiler, row by row: the program-wide
// data of "MAIN" and of the device and macro lists (LoadMainDataTables) and
// each netlist with its tables (CompileNetlist). The compile dialog owns one
// CompileFeed per run and calls it in the run's order; nothing here needs a
// window.
#pragma once

#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class CNetList;
class WPComp;

class CompileFeed {
public:
    explicit CompileFeed(WPComp& comp);
    ~CompileFeed();
    CompileFeed(const CompileFeed&) = delete;
    CompileFeed& operator=(const CompileFeed&) = delete;

    // The state of the "PLABEL" and "PLABEL2" label files in this run: 0 no
    // label file yet, 1 loaded into the compiler, 2 missing (the label
    // messages stored in the program are sent instead).
    qint16 PLabelState = 0;
    qint16 PLabel2State = 0;

    // Receives the feed's own status lines ("Compiling: " and the netlist
    // name), as the compiler's status lines arrive with p1 = p2 = 0.
    std::function<void(qint32, qint32, const QString&)> Status;

    // The messages of the MAIN message table, number and text, Null as "".
    void SendMessages();

    // The sequence (collecting the macro commands it uses), the macro lines of
    // those commands, the test parameters of the file settings and of the
    // table ("N/A" as four zeros; a value that is not a number reaches the
    // compiler as NaN, which it reports as an error naming the row), the
    // device definitions, the stored label messages while a label file is
    // missing, and the sequence command list.
    void LoadMainDataTables();

    // Feeds the netlist at position index (from 1) of NetlistCollection and
    // returns the result of the compiler's closing member (EndNetlist for
    // "MAIN", SelectNetlist otherwise); a value other than 0 stops the run.
    // A sequential build is collected here and written back only by
    // FinishRun, after a run without errors.
    qint32 CompileNetlist(qint16 index);

    // After the last netlist: when the compiler found no error, the wire lists
    // of the sequential builds replace the Wire tables they were built from
    // (in the order the image written holds the wires), the wire windows
    // re-read their rows and the program is marked changed.
    // Returns the number of Wire tables rewritten. Call it before the netlist
    // collection of a ZEV test compile is restored.
    int FinishRun();

    // The code sent for a component type or device name: the seven built-in
    // names by their table (names compared as modNames compares them), else
    // the name unchanged.
    static QString ComponentCode(const QString& name);

    // Names every stored row of the netlist's tables that breaks a rule its
    // window holds a typed row to (tablerules::Judge), as an error at its
    // row (CompileNetlist calls it before the netlist is closed). A netlist
    // none of whose tables, nor the settings and devices its rules read,
    // changed since it was last judged is not judged again: its rows break
    // what they broke then.
    void JudgeRows(CNetList& netlist);
    // Judges the rows of every netlist changed since it was last judged,
    // netlists side by side on the machine's cores (the result is the same
    // as one after another), and returns when all are judged: JudgeRows then
    // names what was found.
    void JudgeChangedNetlists();
    // Forgets what was judged: the next compile judges every row.
    static void ForgetJudgedRows();
    // Ends the judging that CompileNetlist starts ahead of the feed once
    // the run's first netlist is closed and the run goes on (the netlists
    // not fed yet are judged on the machine's other cores while the feed
    // goes on): what is being judged is left where it is, and so is the
    // rest. The run calls it at its end, before the tables may change
    // again; FinishRun and the destructor call it too, and so does a
    // CompileNetlist whose closing member stops the run. The compiler
    // reaching its error limit halts that judging at once. The compiler's
    // encoding ahead (WPComp::EncodeAhead) ends with it.
    void EndJudging();
    // The threads judging ahead of a feed that were started and not ended
    // yet, in every feed of the process (none once every run has ended).
    static int JudgingThreads();
    // The netlists whose rows were judged to their end, in every feed of
    // the process since it started.
    static int NetlistsJudged();
    // How the threads judging ahead start: the cores the machine has (none
    // set: QThread::idealThreadCount) and the start of one thread, which
    // throws where the system gives no thread (a process or memory limit).
    // A test sets its own.
    struct ThreadStart {
        std::function<int()> cores;
        std::function<std::thread(std::function<void()>)> start;
    };
    static ThreadStart& ThreadStarts();
    // Where a run's judging stands when the feed waits for a netlist judged
    // on another core: the netlists no thread took yet (free), those the
    // feed is still to take beside the one it waits for (left) and how many
    // of those it judged itself (ownLeft), the threads judging beside the
    // feed, and the seconds a netlist took so far to judge and to feed.
    struct JudgingShare {
        size_t free = 0, left = 0, ownLeft = 0, helpers = 0;
        double judging = 0, feeding = 0;
    };
    // Whether the run ends sooner with the feed judging a free netlist
    // meanwhile, the last it takes of them. The netlists the feed judges
    // itself are those it takes last: it feeds them after the other cores'
    // last, while those have nothing left to judge.
    static bool FeedJudgesOneMore(const JudgingShare& share);

private:
    struct Build {
        CNetList* netlist;
        QStringList lines;
    };

    class JudgingAhead;
    // Starts judging the netlists changed since they were last judged, the
    // netlist at position first (fed now) on this thread, the others on the
    // other cores in the order the feed takes them; with encodeAhead, a core
    // left with nothing to judge has the compiler encode the netlists closed
    // ahead of the end of the run.
    void StartJudging(qint16 first, bool encodeAhead);
    // Ends the judging started, and no other work of the run.
    void stopJudging();
    // Starts it once in a run, first the netlist fed after first.
    void JudgeAheadOnce(qint16 first);
    // The end of CompileNetlist(index) with the result of its closing
    // member: the judging ahead is started or, when the run stops, ended.
    qint32 Closed(qint16 index, qint32 result);

    WPComp& comp_;
    std::vector<Build> builds_;
    bool judgedThisRun_ = false;
    // The run may have the compiler encode ahead (StartJudging).
    bool encodingAhead_ = false;
    std::unique_ptr<JudgingAhead> ahead_;
    QMetaObject::Connection haltOnLimit_;
};

namespace modCompileFeed {

// The sequential-build read-back on one netlist's Wire table: one row per
// line in that order, with the colours of the first earlier row whose wire
// equals the line exactly (none for a wire the table did not hold), and the
// netlist's index in the netlist column.
void ReplaceWireTable(CNetList& netlist, const QStringList& lines);

}  // namespace modCompileFeed
