#include "Runner.h"

#include "Options.h"
#include "Step.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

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

ChildResult RunSteps(const QStringList& args, bool quiet)
{
    QProcess p;
    p.setProcessChannelMode(quiet ? QProcess::SeparateChannels : QProcess::ForwardedChannels);
    QStringList all{"--child"};
    for (const QString& k : opts().skip) all << "--skip-check" << k;
    p.start(opts().exe, all + args);
    p.waitForFinished(-1);
    ChildResult r;
    const QString err = quiet ? QString::fromUtf8(p.readAllStandardError()) : QString();
    if (p.exitStatus() != QProcess::NormalExit) {
        r.failed = true;
        r.why = "died (signal)";
    } else if (p.exitCode() != 0) {
        r.failed = true;
        r.why = QStringLiteral("exit code %1").arg(p.exitCode());
    }
    if (r.failed && quiet) {
        // The first line of a sanitizer's report, or the explorer's own.
        for (const QString& l : err.split('\n'))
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

// The kind of a failure, as the shrinking keeps it: a sanitizer's report
// kind, or the explorer's message without the step that met it.
QString FailureKind(const QString& why)
{
    if (const int a = int(why.indexOf("AddressSanitizer: ")); a >= 0) return why.mid(a).section(' ', 0, 1);
    if (const int u = int(why.indexOf("runtime error: ")); u >= 0) return why.mid(u).left(60);
    if (const int e = int(why.indexOf(") failed: ")); e >= 0) return why.mid(e + 10).section(':', 0, 0).left(60);
    return why.section(':', 0, 0);
}

// Delta debugging: leaves out chunks, then single steps, while the failure
// stays; each candidate runs in a fresh process. Each list that failed, the
// whole list first, longest first: a failure that comes only now and then
// may have let a list through that does not bring it again.
void Shrink(QStringList steps, const QString& dir, const QString& kind, std::vector<QStringList>& failed)
{
    const QString cand = dir + "/candidate.steps";
    auto fails = [&](const QStringList& l) {
        WriteSteps(cand, l);
        const ChildResult r = RunSteps({"--replay", cand}, true);
        return r.failed && FailureKind(r.why) == kind;
    };
    failed.push_back(steps);
    int n = 2;
    while (steps.size() >= 2) {
        const int chunk = int((steps.size() + n - 1) / n);
        bool cut = false;
        for (int start = 0; start < steps.size(); start += chunk) {
            QStringList rest = steps.mid(0, start) + steps.mid(start + chunk);
            if (rest.isEmpty()) continue;
            if (fails(rest)) {
                steps = rest;
                failed.push_back(steps);
                n = std::max(n - 1, 2);
                cut = true;
                std::fprintf(stderr, "explorer: shrinking, %lld steps\n", qlonglong(steps.size()));
                break;
            }
        }
        if (!cut) {
            if (n >= steps.size()) break;
            n = std::min<int>(int(steps.size()), n * 2);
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
    WriteSteps(tmp.filePath("all.steps"), steps);
    const ChildResult again = RunSteps({"--replay", tmp.filePath("all.steps")}, true);
    if (!again.failed) {
        std::printf("explorer: the failure did not come again on replay (%lld steps in %s)\n", qlonglong(steps.size()),
                    qPrintable(rec));
        return 1;
    }
    std::printf("explorer: %s\n", qPrintable(again.why));
    std::fflush(stdout);
    const QString kind = FailureKind(again.why);
    std::vector<QStringList> failed;
    Shrink(steps, tmp.path(), kind, failed);
    // The shortest list that fails again on its own replay; the whole list
    // failed on its replay above.
    const QString min = QStringLiteral("%1/explorer-%2.min.steps").arg(out).arg(o.seed);
    QStringList minimal = steps;
    QString why = again.why;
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
