// The child process's modes: a run of steps, a program file's tables as
// read, a program file made from rows.
#include "Explorer.h"
#include "Options.h"
#include "Runner.h"
#include "StepKinds.h"
#include "TableSnapshot.h"

#include "model/CFixtureTable.h"
#include "model/CNetList.h"
#include "model/CParamList.h"
#include "programfile/modNetlists.h"
#include "programfile/ProgramFileFormat.h"
#include "programfile/modFileManagement.h"
#include "shell/LockFile.h"
#include "shell/modTemplates.h"
#include "support/testhome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace explorer {

namespace {

void EnvironmentForQt()
{
    // As the test programs have it: a temporary HOME, headless.
    static QTemporaryDir home;
    testsupport::UseTemporaryHome(home);
}

QList<Step> ReplayedSteps(const QString& file, bool& ok)
{
    QList<Step> replay;
    QFile f(file);
    ok = f.open(QIODevice::ReadOnly | QIODevice::Text);
    if (!ok) return replay;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n'))
        if (!line.trimmed().isEmpty() && !line.startsWith('#')) replay << Step::Parse(line);
    return replay;
}

}  // namespace

int RunChild(int argc, char** argv)
{
    EnvironmentForQt();
    // The offscreen platform's notices of what it cannot do would bury the report.
    static QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType t, const QMessageLogContext& c, const QString& m) {
        if (m.startsWith("This plugin does not support") || m.startsWith("Data set on unsupported clipboard"))
            return;
        previous(t, c, m);
    });
    std::unique_ptr<QApplication> app(Explorer::MakeApplication(argc, argv));
    ::testing::InitGoogleTest(&argc, argv);
    const Options& o = opts();
    // The list replayed is read before the record is written (it may be the
    // same file).
    bool readable = true;
    const QList<Step> replay = o.replay.isEmpty() ? QList<Step>() : ReplayedSteps(o.replay, readable);
    if (!readable) return 3;
    QFile rec(o.record);
    if (!o.record.isEmpty() && !rec.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return 3;
    // What each step did, one character a step (Explorer::mark), for the
    // shrinking.
    QFile marks(o.marks);
    if (!o.marks.isEmpty() && !marks.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 3;

    Explorer x;
    x.Start();
    if (::testing::Test::HasFailure()) {
        std::fprintf(stderr, "explorer: the main window did not start\n");
        return 1;
    }
    Rng rng(o.seed);
    QElapsedTimer clock;
    clock.start();
    qint64 n = 0;
    int rc = 0;
    for (;; ++n) {
        Step s;
        if (!o.replay.isEmpty()) {
            if (n >= replay.size()) break;
            s = replay[n];
        } else {
            if (o.minutes > 0 ? clock.elapsed() > qint64(o.minutes * 60000) : n >= o.steps) break;
            s = x.Generate(rng);
        }
        if (rec.isOpen()) {
            rec.write((s.Line() + "\n").toUtf8());
            rec.flush();
        }
        // A step that never ends (a question asked again and again) is a
        // failure too: the runner sees the process die.
        ::alarm(180);
        const bool held = x.Run(s);
        if (marks.isOpen()) {
            marks.write(&x.mark, 1);
            marks.flush();
        }
        if (!held) {
            std::fprintf(stderr, "explorer: step %lld (%s) failed: %s\n", n + 1, qPrintable(s.Line().left(2000)),
                         qPrintable(x.failure));
            rc = 1;
            break;
        }
    }
    if (rc == 0) std::fprintf(stderr, "explorer: %lld steps, all held\n", n);
    std::fprintf(stderr, "explorer: steps by kind\n%s\n", qPrintable(x.stats.Text()));
    x.Stop();
    return rc;
}

int RunDump(int argc, char** argv, const QString& file)
{
    EnvironmentForQt();
    QApplication app(argc, argv);
    testsupport::FakePorts ports;
    modGlobals::ResetState();
    QString p = file;
    if (modFileManagement::ReadProgramFile(p) != modFileManagement::Success) {
        std::printf("read failed: %s\n", qPrintable(ports.prompts->lastText()));
        return 0;
    }
    std::fputs(SnapshotText(TakeSnapshot()).toUtf8().constData(), stdout);
    modGlobals::DeleteLockFile(p);
    modGlobals::ResetState();
    return 0;
}

int RunMakeProgram(int argc, char** argv, const QString& file, const QString& rowsFile)
{
    EnvironmentForQt();
    QApplication app(argc, argv);
    testsupport::FakePorts ports;
    modGlobals::ResetState();
    modTemplates::BuildDefaultProgram(file);
    QFile f(rowsFile);
    if (!f.open(QIODevice::ReadOnly)) return 3;
    // Rows go to MAIN; a line "@NAME" sends those after it to the netlist
    // of that name (made where the program lacks it: "MANUAL NETLISTS" is
    // the manual netlists' own), "=Setting|value" sets a program setting.
    CNetList* into = modGlobals::g().MainNetlist;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
        if (line.startsWith(QLatin1Char('@'))) {
            QString name = line.mid(1);
            into = modNetlists::GetNetlist(name);
            if (!into) into = modNetlists::CreateNetlist(name);
            if (into && into->netlistType == 1) modNetlists::SetUpManualNetlist(*into);
            if (!into) return 3;
            continue;
        }
        if (line.startsWith(QLatin1Char('='))) {
            if (CParamList* settings = modGlobals::g().ParamList.get())
                settings->SetVal(line.mid(1).section('|', 0, 0), line.section('|', 1));
            continue;
        }
        const QStringList cells = line.split('|');
        CTable* t = into->GetTable(qint16(cells.value(0).toInt()));
        if (!t || cells.size() < 2) continue;
        // Fixture rows of its own: a fixture linked to MAIN's keeps none.
        if (t == into->FixtureTable.get()) into->FixtureTable->gridMain = false;
        const int row = t->gridarray.UpperBound(1) + 1;
        t->ReDimGrid(qint16(row), t->gridColumns);
        for (int c = 1; c < cells.size() && c - 1 < t->gridColumns; ++c) {
            // A number only in the form the file writes it back: "+5" and
            // "007" are kept as the texts they are.
            bool number = false;
            const int n = cells[c].toInt(&number);
            number = number && QString::number(n) == cells[c];
            t->gridarray.SetValue(row, c - 1, number ? QVariant(n) : QVariant(cells[c]));
        }
        // The cells the file keeps and the row leaves out: as the file
        // writes none.
        for (const programfile::TableRecord& r : programfile::TableRecords()) {
            if (r.tableId != t->TableIndex) continue;
            for (const programfile::FieldSpec& field : r.fields) {
                if (field.column < 0 || field.column >= t->gridColumns ||
                    t->gridarray.Value(row, field.column).isValid())
                    continue;
                t->gridarray.SetValue(row, field.column, field.type == programfile::FieldType::String ? QVariant(QString())
                                                                                                        : QVariant(0));
            }
        }
    }
    QString p = file;
    const int rc = modFileManagement::WriteProgramFile(p);
    if (rc != 6) std::fprintf(stderr, "explorer: %s not written: %s\n", qPrintable(file), qPrintable(ports.prompts->lastText()));
    modGlobals::DeleteLockFile(p);
    modGlobals::ResetState();
    return rc == 6 ? 0 : 1;
}

}  // namespace explorer
