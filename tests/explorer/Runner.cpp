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

// Replays several lists at once, each in a fresh process of its own (what
// they write goes to files, so none waits on another's output).
std::vector<ChildResult> ReplayAll(const std::vector<QStringList>& lists, const QString& dir)
{
    std::vector<std::unique_ptr<QProcess>> running;
    QStringList all{"--child"};
    for (const QString& k : opts().skip) all << "--skip-check" << k;
    for (size_t i = 0; i < lists.size(); ++i) {
        const QString cand = QStringLiteral("%1/candidate-%2.steps").arg(dir).arg(i);
        WriteSteps(cand, lists[i]);
        auto p = std::make_unique<QProcess>();
        p->setStandardOutputFile(QProcess::nullDevice());
        p->setStandardErrorFile(cand + ".err");
        p->start(opts().exe, all + QStringList{"--replay", cand});
        running.push_back(std::move(p));
    }
    std::vector<ChildResult> out;
    for (size_t i = 0; i < running.size(); ++i) {
        running[i]->waitForFinished(-1);
        QFile err(QStringLiteral("%1/candidate-%2.steps.err").arg(dir).arg(i));
        out.push_back(ResultOf(*running[i], err.open(QIODevice::ReadOnly) ? err.readAll() : QByteArray()));
    }
    return out;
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

// Shrinking, fast first: a failure is met at the last step of its list and
// most often needs only a few steps before it, so the last 1, 2, 4, 8 ...
// steps alone are tried first (a failure that comes early in a short
// replay is quick to see); then delta debugging leaves out chunks, large
// before small, going on after each cut at the same size, then single
// steps, while the failure stays.
// Each list that failed is kept, the whole list first, longest first: a
// failure that comes only now and then may have let a list through that
// does not bring it again. The candidates run a few at a time
// (EXPLORER_JOBS, else half the cores, at most 4), each in a fresh process.
void Shrink(QStringList steps, const QString& dir, const QString& kind, std::vector<QStringList>& failed)
{
    const int jobs = ShrinkJobs();
    int tried = 0;
    // The first of the lists (in their order) that fails as the run did;
    // -1 for none. They run jobs at a time.
    auto firstFailing = [&](const std::vector<QStringList>& lists) -> int {
        for (size_t at = 0; at < lists.size(); at += size_t(jobs)) {
            const std::vector<QStringList> batch(lists.begin() + qsizetype(at),
                                                 lists.begin() + qsizetype(std::min(lists.size(), at + size_t(jobs))));
            const std::vector<ChildResult> results = ReplayAll(batch, dir);
            tried += int(batch.size());
            for (size_t i = 0; i < results.size(); ++i)
                if (results[i].failed && FailureKind(results[i].why) == kind) return int(at + i);
        }
        return -1;
    };
    auto kept = [&](const QStringList& l) {
        steps = l;
        failed.push_back(steps);
        std::fprintf(stderr, "explorer: shrinking, %lld steps (%d replays)\n", qlonglong(steps.size()), tried);
    };
    failed.push_back(steps);
    std::vector<QStringList> suffixes;
    for (qsizetype k = 1; k < steps.size(); k *= 2) suffixes.push_back(steps.mid(steps.size() - k));
    if (const int f = firstFailing(suffixes); f >= 0) kept(suffixes[size_t(f)]);
    int n = 2;
    while (steps.size() >= 2) {
        const qsizetype chunk = (steps.size() + n - 1) / n;
        bool cut = false;
        // From the end back: a chunk left out keeps the places of those
        // before it, so the pass goes on at the same size, a batch of
        // chunks at a time.
        qsizetype start = ((steps.size() - 1) / chunk) * chunk;
        while (start >= 0) {
            std::vector<QStringList> batch;
            std::vector<qsizetype> starts;
            for (qsizetype s = start; s >= 0 && int(batch.size()) < jobs; s -= chunk) {
                QStringList rest = steps.mid(0, s) + steps.mid(s + chunk);
                if (rest.isEmpty()) continue;
                batch.push_back(rest);
                starts.push_back(s);
            }
            if (batch.empty()) break;
            const int f = firstFailing(batch);
            if (f >= 0) {
                kept(batch[size_t(f)]);
                cut = true;
                start = starts[size_t(f)] - chunk;
            } else {
                start = starts.back() - chunk;
            }
        }
        if (cut) {
            n = std::max(2, int((steps.size() + chunk - 1) / chunk));
            continue;
        }
        if (n >= steps.size()) break;
        n = std::min<int>(int(steps.size()), n * 2);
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
    std::printf("explorer: seed %llu\n", static_cast<unsigned long long>(o.seed));
    std::fflush(stdout);
    QStringList args;
    if (!o.replay.isEmpty()) {
        QFile::remove(rec);
        QFile::copy(o.replay, rec);
        args << "--replay" << o.replay;
    } else {
        args << "--seed" << QString::number(o.seed) << "--record" << rec;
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
    QTemporaryDir tmp;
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
    std::vector<QStringList> failed;
    Shrink(steps, tmp.path(), kind, failed);
    std::printf("explorer: shrinking took %lld s\n", qlonglong(took.elapsed() / 1000));
    // The shortest list that fails again on its own replay; the whole list
    // failed on its replay above.
    const QString min = QStringLiteral("%1/explorer-%2.min.steps").arg(out).arg(o.seed);
    QStringList minimal = steps;
    QString why = whyAll;
    for (auto it = failed.rbegin(); it != failed.rend() && it->size() < steps.size(); ++it) {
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
