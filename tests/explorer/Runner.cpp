#include "Runner.h"

#include "Options.h"
#include "Step.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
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

// A list of steps as the places of the run's steps it keeps, in order.
using Picks = std::vector<int>;

// Shrinking, fast first, within a time budget: a failure is met at the
// last step of its list (which every list keeps), and most often needs only
// the steps since the program was last read, or a few steps before it.
//  1. The last steps alone: the last 1, 2, 4, 8 ... steps, and the steps
//     from each of the last steps that read a program (New, Open, an
//     archive), shortest first, each first without the steps that did
//     nothing in the run (found nothing to act on, or changed nothing the
//     user sees), then as they ran; the first that fails is kept.
//  2. The steps that did nothing left out at once, all of them, then only
//     those that found nothing to act on.
//  3. Delta debugging: chunks left out, large before small, going on after
//     each cut at the same size, then single steps, while the failure stays.
// Each list that failed is kept, the whole list first, longest first: a
// failure that comes only now and then may have let a list through that
// does not bring it again. The candidates run a few at a time
// (EXPLORER_JOBS, else half the cores, at most 4), each in a fresh process,
// none twice; a batch ends as soon as its first failing candidate (in
// order) is known, the others stopped. Once the budget is spent, the
// replays running are stopped and the shrinking ends.
class Shrinker {
public:
    Shrinker(const QStringList& steps, const QString& marks, const QString& dir, const QString& kind)
        : steps_(steps), marks_(marks), dir_(dir), kind_(kind), jobs_(ShrinkJobs()), budget_(ShrinkBudgetMs())
    {
        clock_.start();
    }

    // The lists that failed, each shorter than the one before.
    std::vector<QStringList> Run()
    {
        Picks all(size_t(steps_.size()));
        for (int i = 0; i < int(all.size()); ++i) all[size_t(i)] = i;
        failed_.push_back(Lines(all));
        current_ = all;
        if (current_.size() < 2) return failed_;
        LastSteps();
        QuietStepsOut();
        Chunks();
        if (Over())
            std::fprintf(stderr, "explorer: shrinking stopped after %lld s, its time spent\n",
                         qlonglong(clock_.elapsed() / 1000));
        return failed_;
    }
    int Replays() const { return tried_; }

private:
    bool Over() const { return clock_.elapsed() >= budget_; }
    // What the step did in the run (Explorer::mark); none when unknown.
    QChar Mark(int i) const { return i < marks_.size() ? marks_[i] : QChar(); }

    QStringList Lines(const Picks& p) const
    {
        QStringList out;
        for (int i : p) out << steps_[i];
        return out;
    }

    void Keep(const Picks& p)
    {
        current_ = p;
        failed_.push_back(Lines(p));
        std::fprintf(stderr, "explorer: shrinking, %lld steps (%d replays, %lld s)\n", qlonglong(p.size()), tried_,
                     qlonglong(clock_.elapsed() / 1000));
    }

    // Replays the lists, jobs at a time, each only once: the first of them
    // (in their order) that fails as the run did; -1 for none, or when the
    // time ran out.
    int FirstFailing(const std::vector<Picks>& lists)
    {
        std::vector<size_t> fresh;
        for (size_t i = 0; i < lists.size(); ++i)
            if (seen_.insert(lists[i]).second) fresh.push_back(i);
        for (size_t at = 0; at < fresh.size() && !Over(); at += size_t(jobs_)) {
            const size_t end = std::min(fresh.size(), at + size_t(jobs_));
            std::vector<QStringList> batch;
            for (size_t i = at; i < end; ++i) batch.push_back(Lines(lists[fresh[i]]));
            const int f = Replay(batch);
            if (f >= 0) return int(fresh[at + size_t(f)]);
        }
        return -1;
    }

    // The candidates of one batch, each in a fresh process (what they write
    // goes to files, so none waits on another's output): the first (in
    // order) that fails as the run did, -1 for none. A candidate whose
    // result can no longer matter (one before it failed), or still running
    // when the time is spent, is stopped.
    int Replay(const std::vector<QStringList>& lists)
    {
        QStringList base{"--child"};
        for (const QString& k : opts().skip) base << "--skip-check" << k;
        std::vector<std::unique_ptr<QProcess>> running;
        for (size_t i = 0; i < lists.size(); ++i) {
            const QString cand = QStringLiteral("%1/candidate-%2.steps").arg(dir_).arg(i);
            WriteSteps(cand, lists[i]);
            auto p = std::make_unique<QProcess>();
            p->setStandardOutputFile(QProcess::nullDevice());
            p->setStandardErrorFile(cand + ".err");
            p->start(opts().exe, base + QStringList{"--replay", cand});
            running.push_back(std::move(p));
        }
        tried_ += int(lists.size());
        // -1 running, 0 held (or stopped), 1 failed as the run did.
        std::vector<int> state(lists.size(), -1);
        for (;;) {
            for (size_t i = 0; i < running.size(); ++i) {
                if (state[i] >= 0 || running[i]->state() != QProcess::NotRunning) continue;
                QFile err(QStringLiteral("%1/candidate-%2.steps.err").arg(dir_).arg(i));
                const ChildResult r = ResultOf(*running[i], err.open(QIODevice::ReadOnly) ? err.readAll() : QByteArray());
                state[i] = r.failed && FailureKind(r.why) == kind_ ? 1 : 0;
            }
            // The first that failed with all before it held decides.
            int decided = -1;
            bool open = false;
            for (size_t i = 0; i < state.size() && decided < 0 && !open; ++i) {
                if (state[i] == 1) decided = int(i);
                open = state[i] < 0;
            }
            if (decided >= 0 || !open || Over()) {
                for (auto& p : running)
                    if (p->state() != QProcess::NotRunning) {
                        p->kill();
                        p->waitForFinished(-1);
                    }
                return decided;
            }
            for (size_t i = 0; i < running.size(); ++i)
                if (state[i] < 0) {
                    running[i]->waitForFinished(100);
                    break;
                }
        }
    }

    // The steps of p but those that did nothing in the run (marks among
    // quiet), the last step kept.
    Picks Loud(const Picks& p, const QString& quiet) const
    {
        Picks out;
        for (size_t i = 0; i < p.size(); ++i)
            if (i + 1 == p.size() || !quiet.contains(Mark(p[i]))) out.push_back(p[i]);
        return out;
    }

    // 1. The last steps alone, shortest first: each without the steps that
    // did nothing first (quicker to replay), then as they ran.
    void LastSteps()
    {
        const int n = int(current_.size());
        std::set<int> lengths;
        for (int k = 1; k < n; k *= 2) lengths.insert(k);
        int boundaries = 0;
        for (int i = n - 1; i > 0 && boundaries < 4; --i)
            if (Mark(current_[size_t(i)]) == QLatin1Char('r')) {
                lengths.insert(n - i);
                ++boundaries;
            }
        std::vector<Picks> lists;
        for (const bool whole : {false, true})
            for (int k : lengths) {
                const Picks suffix(current_.end() - k, current_.end());
                lists.push_back(whole ? suffix : Loud(suffix, QStringLiteral("nu")));
            }
        if (const int f = FirstFailing(lists); f >= 0) Keep(lists[size_t(f)]);
    }

    // 2. The steps that did nothing left out, the last step kept.
    void QuietStepsOut()
    {
        if (marks_.isEmpty() || Over()) return;
        std::vector<Picks> lists;
        for (const QString& quiet : {QStringLiteral("nu"), QStringLiteral("n")})
            if (Picks p = Loud(current_, quiet); p.size() < current_.size() && (lists.empty() || p != lists.back()))
                lists.push_back(p);
        if (const int f = FirstFailing(lists); f >= 0) Keep(lists[size_t(f)]);
    }

    // 3. Chunks of the steps before the last left out, large before small.
    void Chunks()
    {
        int n = 2;
        while (current_.size() >= 2 && !Over()) {
            const qsizetype body = qsizetype(current_.size()) - 1;  // the last step stays
            const qsizetype chunk = (body + n - 1) / n;
            bool cut = false;
            // From the end back: a chunk left out keeps the places of those
            // before it, so the pass goes on at the same size, a batch of
            // chunks at a time.
            qsizetype start = ((body - 1) / chunk) * chunk;
            while (start >= 0 && !Over()) {
                std::vector<Picks> batch;
                std::vector<qsizetype> starts;
                for (qsizetype s = start; s >= 0 && int(batch.size()) < jobs_; s -= chunk) {
                    Picks rest(current_.begin(), current_.begin() + s);
                    rest.insert(rest.end(), current_.begin() + std::min(body, s + chunk), current_.end());
                    batch.push_back(rest);
                    starts.push_back(s);
                }
                const int f = FirstFailing(batch);
                if (f >= 0) {
                    Keep(batch[size_t(f)]);
                    cut = true;
                    start = starts[size_t(f)] - chunk;
                } else {
                    start = starts.back() - chunk;
                }
            }
            if (cut) {
                n = std::max(2, int((qsizetype(current_.size()) - 1 + chunk - 1) / chunk));
                continue;
            }
            if (chunk <= 1) break;
            n = int(std::min<qsizetype>(body, qsizetype(n) * 2));
        }
    }

    const QStringList steps_;
    const QString marks_;
    const QString dir_;
    const QString kind_;
    const int jobs_;
    const qint64 budget_;
    QElapsedTimer clock_;
    Picks current_;
    std::vector<QStringList> failed_;
    std::set<Picks> seen_;
    int tried_ = 0;
};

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
    Shrinker shrinker(steps, marks, tmp.path(), kind);
    const std::vector<QStringList> failed = shrinker.Run();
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
