#include "Runner.h"

#include "Options.h"
#include "Shrinker.h"
#include "Step.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include <cstdio>
#include <vector>

namespace explorer {

QByteArray FileHash(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

QString ReadInFreshProcess(const QString& file)
{
    QTemporaryDir tmp;
    const QString copy = tmp.filePath(QFileInfo(file).fileName());
    QFile::copy(file, copy);
    QProcess p;
    p.start(opts().exe, {"--dump", copy});
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool MakeProgramInFreshProcess(const QString& file, const QStringList& rows)
{
    QTemporaryDir tmp;
    QFile f(tmp.filePath("rows"));
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(rows.join('\n').toUtf8());
    f.close();
    QProcess p;
    p.start(opts().exe, {"--make-program", file, f.fileName()});
    p.waitForFinished(-1);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

namespace {

struct ChildResult {
    bool failed = false;
    QString why;
};

ChildResult ResultOf(const QProcess& p, const QByteArray& err);

ChildResult RunSteps(const QStringList& args, bool quiet)
{
    QProcess p;
    // Loud: what the child writes is passed on as it comes, and its errors
    // are kept too, so the failure's kind is known without a second run.
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QByteArray err;
    if (!quiet) {
        QObject::connect(&p, &QProcess::readyReadStandardOutput, [&p] {
            const QByteArray out = p.readAllStandardOutput();
            std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
            std::fflush(stdout);
        });
        QObject::connect(&p, &QProcess::readyReadStandardError, [&p, &err] {
            const QByteArray more = p.readAllStandardError();
            std::fwrite(more.constData(), 1, size_t(more.size()), stderr);
            err += more;
        });
    }
    QStringList all{"--child"};
    for (const QString& k : opts().skip) all << "--skip-check" << k;
    for (const QString& k : opts().asked) all << "--check" << k;
    p.start(opts().exe, all + args);
    p.waitForFinished(-1);
    if (quiet) err = p.readAllStandardError();
    else err += p.readAllStandardError();
    return ResultOf(p, err);
}

ChildResult ResultOf(const QProcess& p, const QByteArray& err)
{
    ChildResult r;
    if (p.exitStatus() != QProcess::NormalExit) {
        r.failed = true;
        r.why = "died (signal)";
    } else if (p.exitCode() != 0) {
        r.failed = true;
        r.why = QStringLiteral("exit code %1").arg(p.exitCode());
    }
    if (r.failed) {
        // The first line of a sanitizer's report, or the explorer's own.
        for (const QString& l : QString::fromUtf8(err).split('\n'))
            if (l.contains("ERROR: AddressSanitizer") || l.contains("runtime error") || l.startsWith("explorer: step")) {
                r.why += ": " + l.trimmed();
                break;
            }
    }
    return r;
}

bool WriteSteps(const QString& file, const QStringList& lines)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return false;
    f.write((lines.join('\n') + "\n").toUtf8());
    return true;
}

// The time the shrinking may take (EXPLORER_SHRINK_MINUTES, else five
// minutes): once it is over, the shortest list found so far is the one
// the user gets.
qint64 ShrinkBudgetMs()
{
    bool ok = false;
    const double minutes = qEnvironmentVariable("EXPLORER_SHRINK_MINUTES").toDouble(&ok);
    return qint64((ok && minutes > 0 ? minutes : 5.0) * 60000);
}

// How many replays the shrinking runs at once.
int ShrinkJobs()
{
    const int asked = qEnvironmentVariableIntValue("EXPLORER_JOBS");
    return asked > 0 ? asked : std::clamp(QThread::idealThreadCount() / 2, 1, 4);
}

// The kind of a failure, as the shrinking keeps it: a sanitizer's report
// kind, or the explorer's message without the step that met it.
QString FailureKind(const QString& why)
{
    if (const int a = int(why.indexOf("AddressSanitizer: ")); a >= 0) return why.mid(a).section(' ', 0, 1);
    if (const int u = int(why.indexOf("runtime error: ")); u >= 0) return why.mid(u).left(60);
    if (const int e = int(why.indexOf(") failed: ")); e >= 0) return why.mid(e + 10).section(':', 0, 0).left(60);
    return why.section(':', 0, 0);
}

// The step a failure was met at, from the explorer's own line ("explorer:
// step N (...) failed"); 0 when it names none (a sanitizer's report).
int FailedAt(const QString& why)
{
    static const QRegularExpression step(QStringLiteral("explorer: step (\\d+) \\("));
    const QRegularExpressionMatch m = step.match(why);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The candidates of one round, each replayed in a fresh process (what they
// write goes to files, so none waits on another's output), jobs at a time:
// a candidate starts as soon as another ends, in order. Returns the first
// (in order) that fails as the run did (its kind), -1 for none, with what
// its steps did (its marks), and (all) which of them do. Once a candidate
// fails, none after it starts (where not all are asked for), and it decides
// as soon as those before it have ended; a candidate whose result can no
// longer matter, or still running when the time is spent, is stopped.
BatchResult ReplayBatchInProcesses(const std::vector<QStringList>& lists, bool all, int jobs, const QString& dir,
                                   const QString& kind, const std::function<bool()>& over)
{
    QStringList base{"--child"};
    for (const QString& k : opts().skip) base << "--skip-check" << k;
    for (const QString& k : opts().asked) base << "--check" << k;
    const auto file = [&dir](size_t i, const char* what) { return QStringLiteral("%1/candidate-%2%3").arg(dir).arg(i).arg(QLatin1String(what)); };
    std::vector<std::unique_ptr<QProcess>> running(lists.size());
    // -1 waiting or running, 0 held (or stopped), 1 failed as the run did;
    // and the step it failed at.
    std::vector<int> state(lists.size(), -1);
    std::vector<int> failedAt(lists.size(), 0);
    size_t next = 0;
    int busy = 0;
    BatchResult r;
    for (;;) {
        for (size_t i = 0; i < next; ++i) {
            if (state[i] >= 0 || !running[i] || running[i]->state() != QProcess::NotRunning) continue;
            QFile err(file(i, ".steps.err"));
            const ChildResult c = ResultOf(*running[i], err.open(QIODevice::ReadOnly) ? err.readAll() : QByteArray());
            state[i] = c.failed && FailureKind(c.why) == kind ? 1 : 0;
            failedAt[i] = FailedAt(c.why);
            running[i].reset();
            --busy;
        }
        // The first that failed with all before it held decides (all: once
        // every one has ended).
        int decided = -1;
        bool open = false;
        for (size_t i = 0; i < state.size() && decided < 0 && !open; ++i) {
            if (state[i] == 1) decided = int(i);
            open = state[i] < 0;
        }
        const bool anyFailed = std::any_of(state.begin(), state.end(), [](int s) { return s == 1; });
        if (all) open = std::any_of(state.begin(), state.end(), [](int s) { return s < 0; });
        if ((decided >= 0 && !all) || !open || over()) {
            for (auto& p : running)
                if (p && p->state() != QProcess::NotRunning) {
                    p->kill();
                    p->waitForFinished(-1);
                }
            r.failing = decided;
            r.failedAt = decided >= 0 ? failedAt[size_t(decided)] : 0;
            for (int s : state) r.failed.push_back(s == 1);
            r.ran = int(next);
            if (decided >= 0) {
                QFile marks(file(size_t(decided), ".marks"));
                if (marks.open(QIODevice::ReadOnly)) r.marks = QString::fromLatin1(marks.readAll());
            }
            return r;
        }
        // Keep the jobs busy, in order; none after a failure, where only the
        // first that fails is asked for.
        while (busy < jobs && next < lists.size() && (all || !anyFailed)) {
            const QString cand = file(next, ".steps");
            WriteSteps(cand, lists[next]);
            auto p = std::make_unique<QProcess>();
            p->setStandardOutputFile(QProcess::nullDevice());
            p->setStandardErrorFile(cand + ".err");
            p->start(opts().exe, base + QStringList{"--replay", cand, "--marks", file(next, ".marks")});
            running[next++] = std::move(p);
            ++busy;
        }
        if (!all && anyFailed && busy == 0 && next < lists.size()) {
            // Every one started has ended; those after the failure never start.
            for (size_t i = next; i < lists.size(); ++i) state[i] = 0;
            continue;
        }
        for (size_t i = 0; i < next; ++i)
            if (state[i] < 0 && running[i]) {
                running[i]->waitForFinished(100);
                break;
            }
    }
}

QStringList ReadSteps(const QString& file)
{
    QStringList steps;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return steps;
    for (const QString& l : QString::fromUtf8(f.readAll()).split('\n'))
        if (!l.trimmed().isEmpty() && !l.startsWith('#')) steps << l;
    return steps;
}

}  // namespace

int RunRunner()
{
    const Options& o = opts();
    const QString out = qEnvironmentVariable("EXPLORER_OUT", QDir::currentPath());
    QDir().mkpath(out);
    const QString rec = QStringLiteral("%1/explorer-%2.steps").arg(out).arg(o.seed);
    QTemporaryDir tmp;
    const QString marksFile = tmp.filePath("marks");
    std::printf("explorer: seed %llu\n", static_cast<unsigned long long>(o.seed));
    std::fflush(stdout);
    // The steps are written as they run (a replay's up to its failure),
    // with what each did.
    QStringList args{"--record", rec, "--marks", marksFile};
    if (!o.replay.isEmpty()) {
        args << "--replay" << o.replay;
    } else {
        args << "--seed" << QString::number(o.seed);
        if (o.minutes > 0)
            args << "--minutes" << QString::number(o.minutes);
        else
            args << "--steps" << QString::number(o.steps);
    }
    const ChildResult r = RunSteps(args, false);
    if (!r.failed) return 0;
    std::printf("explorer: the run failed (%s); shrinking the steps of seed %llu\n", qPrintable(r.why),
                static_cast<unsigned long long>(o.seed));
    std::fflush(stdout);
    const QStringList steps = ReadSteps(rec);
    QFile marksIn(marksFile);
    const QString marks = marksIn.open(QIODevice::ReadOnly) ? QString::fromLatin1(marksIn.readAll()) : QString();
    // The kind the run met; without one (a death the child could not name),
    // the whole list replayed names it.
    QString kind = FailureKind(r.why);
    QString whyAll = r.why;
    if (!r.why.contains(": ")) {
        WriteSteps(tmp.filePath("all.steps"), steps);
        const ChildResult again = RunSteps({"--replay", tmp.filePath("all.steps")}, true);
        if (!again.failed) {
            std::printf("explorer: the failure did not come again on replay (%lld steps in %s)\n",
                        qlonglong(steps.size()), qPrintable(rec));
            return 1;
        }
        kind = FailureKind(again.why);
        whyAll = again.why;
    }
    std::printf("explorer: %s\n", qPrintable(whyAll));
    std::fflush(stdout);
    QElapsedTimer took;
    took.start();
    const qint64 budget = ShrinkBudgetMs();
    const std::function<bool()> over = [&took, budget] { return took.elapsed() >= budget; };
    const QString dir = tmp.path();
    const int jobs = ShrinkJobs();
    Shrinker shrinker(steps, marks,
                      [&](const std::vector<QStringList>& lists, bool all) {
                          return ReplayBatchInProcesses(lists, all, jobs, dir, kind, over);
                      },
                      over);
    shrinker.OnKept([&took](qsizetype n, int replays) {
        std::fprintf(stderr, "explorer: shrinking, %lld steps (%d replays, %lld s)\n", qlonglong(n), replays,
                     qlonglong(took.elapsed() / 1000));
    });
    const std::vector<QStringList> failed = shrinker.Run();
    if (over())
        std::fprintf(stderr, "explorer: shrinking stopped after %lld s, its time spent\n", qlonglong(took.elapsed() / 1000));
    std::printf("explorer: shrinking took %lld s, %d replays\n", qlonglong(took.elapsed() / 1000), shrinker.Replays());
    // The shortest list that fails again on its own replay; the whole list
    // failed in the run. A list that does not is passed over for the one
    // before it, while the shrinking's time is not spent twice over.
    const QString min = QStringLiteral("%1/explorer-%2.min.steps").arg(out).arg(o.seed);
    QStringList minimal = steps;
    QString why = whyAll;
    for (auto it = failed.rbegin(); it != failed.rend() && it->size() < steps.size(); ++it) {
        if (took.elapsed() > 2 * ShrinkBudgetMs()) {
            std::printf("explorer: no time left to replay the longer lists; taking the whole list\n");
            break;
        }
        WriteSteps(min, *it);
        const ChildResult last = RunSteps({"--replay", min}, true);
        if (last.failed && FailureKind(last.why) == kind) {
            minimal = *it;
            why = last.why;
            break;
        }
        std::printf("explorer: %lld steps did not reproduce it again on replay; taking a longer list\n",
                    qlonglong(it->size()));
    }
    WriteSteps(min, minimal);
    std::printf("explorer: %lld steps reproduce it (%s):\n", qlonglong(minimal.size()), qPrintable(why));
    for (const QString& l : minimal) {
        const Step s = Step::Parse(l);
        std::printf("  %s %s   [answers %s; files %s; inputs %s; dialogs %s%s]\n", qPrintable(s.kind),
                    qPrintable(s.arg.left(200)), qPrintable(s.answers.join(',')), qPrintable(s.files.join(',')),
                    qPrintable(s.inputs.join(',')), qPrintable(s.modal.join(',')),
                    qPrintable(s.data.isEmpty() ? QString() : "; data " + s.data.join(" / ").left(400)));
    }
    std::printf("explorer: replay with: tavo_explorer --replay %s\n", qPrintable(min));
    return 1;
}

}  // namespace explorer
