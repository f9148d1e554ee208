// Programs of many netlists: a file whose netlist record lists N netlists
// (each with a few pins, so every netlist has a table record), read by the
// reader alone and opened in the real main window by its Open command (the
// window offscreen); and a PID file of N netlist sections imported into a
// program of "MAIN" alone. The time per netlist should stay flat as N grows; the
// complexity report shows the growth over the range.
#include "bench_support.h"
#include "app/Composition.h"
#include "model/CNetList.h"
#include "model/modGlobals.h"
#include "platform/ToolIds.h"
#include "platform/ports.h"
#include "platform/settingsstore.h"
#include "platform/toolbars/ToolCollection.h"
#include "import/modPIDFile.h"
#include "programfile/RecordStream.h"
#include "programfile/modFileManagement.h"
#include "shell/frmMDIMain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The time per netlist as a counter, and the count for the complexity report.
void CountPerNetlist(benchmark::State& state, int count)
{
    state.SetComplexityN(count);
    state.counters["per_netlist"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
}

// 500 to 8,000 netlists, in wall time, with the complexity report.
void OverNetlistCounts(benchmark::internal::Benchmark* b)
{
    for (int count : {500, 1000, 2000, 4000, 8000}) b->Arg(count);
    b->UseRealTime()->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

// MANY<count>.tvf: the netlist record with count names, then for every
// netlist (MAIN too) a pin table of three rows.
QString ManyNetlistsFile(int count)
{
    const QString path = Folder().filePath(QStringLiteral("MANY%1.tvf").arg(count));
    if (QFile::exists(path)) return path;
    QByteArray bytes;
    programfile::RecordWriter w(bytes);
    benchsupport::WriteHeaderAndNetlists(w, count);
    for (int n = 0; n <= count; ++n) {
        w.Header(60, 1, 3, qint16(n));
        for (int r = 1; r <= 3; ++r) {
            w.Long(r);
            w.String(QStringLiteral("J%1").arg(n));
            w.String(QString::number(r));
            w.String(QStringLiteral("W%1").arg(r));
        }
    }
    w.Header(999, 1, 0, 0);
    return benchsupport::WriteFile(path, bytes) ? path : QString();
}

void BM_ReadNetlists(benchmark::State& state)
{
    const int count = int(state.range(0));
    QString path = ManyNetlistsFile(count);
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the file");
        return;
    }
    benchsupport::ReadEveryIteration(state, path);
    CountPerNetlist(state, count);
}
BENCHMARK(BM_ReadNetlists)->Apply(OverNetlistCounts);

// MANY<count>.pid: count netlist sections, each with a pin section of three
// lines.
QString ManyNetlistsPID(int count)
{
    const QString path = Folder().filePath(QStringLiteral("MANY%1.pid").arg(count));
    if (QFile::exists(path)) return path;
    QByteArray text;
    for (int n = 1; n <= count; ++n) {
        text += "[Netlist]\r\nNL" + QByteArray::number(n) + "\r\n[Pins]\r\n";
        for (int r = 1; r <= 3; ++r)
            text += "J" + QByteArray::number(n) + " " + QByteArray::number(r) + " W" + QByteArray::number(r) + "\r\n";
    }
    text += "[End]\r\n";
    return benchsupport::WriteFile(path, text) ? path : QString();
}

void BM_ImportPIDNetlists(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString path = ManyNetlistsPID(count);
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the file");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        benchsupport::FreshMain();
        modGlobals::g().ProgramOpen = true;
        modGlobals::g().ProgramFilePath = Folder().filePath(QStringLiteral("PID.tvf"));
        state.ResumeTiming();
        if (modPIDFile::ImportPIDFile(path) != modPIDFile::Imported
            || modGlobals::g().NetlistCollection.Count() != count + 1) {
            state.SkipWithError("the import failed");
            break;
        }
    }
    CountPerNetlist(state, count);
    modGlobals::ResetState();
}
BENCHMARK(BM_ImportPIDNetlists)->Apply(OverNetlistCounts);

// The answers of a user who opens the program the benchmark names and
// declines every question; what was shown is kept to tell a failure.
class BenchPrompts : public ports::Prompts {
public:
    ports::Answer MsgBox(const ports::Message& m) override
    {
        shown << m.text;
        return m.buttons == ports::Buttons::OK ? ports::Answer::OK : ports::Answer::No;
    }
    QString GetOpenFileName(const ports::FileDialogRequest&) override { return fileName; }
    QString GetSaveFileName(const ports::FileDialogRequest&) override { return QString(); }
    QString GetExistingDirectory(const QString&, const QString&) override { return QString(); }
    QString InputBox(const QString&, const QString&, const QString&, bool* ok) override
    {
        if (ok) *ok = false;
        return QString();
    }
    QString fileName;
    QStringList shown;
};

// The main window with every service installed, made once.
struct Window {
    Window()
    {
        // The data folders are set, so the window asks for none.
        const std::pair<const char*, const char*> folders[] = {{"ProgramsDirectory", "Programs"},
                                                               {"TemplatesDirectory", "Templates"},
                                                               {"BackupFilesDirectory", "Backups"},
                                                               {"EJFDirectory", "Labels"},
                                                               {"PIDDirectory", "Pid"}};
        for (const auto& [key, sub] : folders) {
            QDir(Folder().path()).mkpath(QString::fromLatin1(sub));
            settingsstore::SaveSetting("TAVO 6.0", "User Settings", key, Folder().filePath(QString::fromLatin1(sub)));
        }
        prompts = std::make_shared<BenchPrompts>();
        ports::installPrompts(prompts);
        app::InstallServices();
        main = std::make_unique<frmMDIMain>();
        main->show();
    }
    bool Click(QLatin1StringView tool)
    {
        QAction* a = main->MainToolbars->Tool(QString(tool));
        if (!a || !a->isEnabled()) return false;
        a->trigger();
        QApplication::processEvents();
        return true;
    }
    std::shared_ptr<BenchPrompts> prompts;
    std::unique_ptr<frmMDIMain> main;
};

std::unique_ptr<Window>& WindowHolder()
{
    static std::unique_ptr<Window> w;
    return w;
}

Window& TheWindow()
{
    if (!WindowHolder()) WindowHolder() = std::make_unique<Window>();
    return *WindowHolder();
}

void BM_OpenNetlistsInWindow(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString path = ManyNetlistsFile(count);
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the file");
        return;
    }
    Window& w = TheWindow();
    w.prompts->fileName = path;
    for (auto _ : state) {
        w.prompts->shown.clear();
        if (!w.Click(toolid::ID_Open) || !modGlobals::g().ProgramOpen
            || modGlobals::g().NetlistCollection.Count() != count + 1) {
            const std::string why = "the program did not open: " + w.prompts->shown.join(" / ").toStdString();
            state.SkipWithError(why.c_str());
            break;
        }
        state.PauseTiming();
        w.Click(toolid::ID_Close);
        state.ResumeTiming();
    }
    CountPerNetlist(state, count);
}
BENCHMARK(BM_OpenNetlistsInWindow)->Apply(OverNetlistCounts);

}  // namespace

int main(int argc, char** argv)
{
    // The window is made offscreen, its settings in a home of its own.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", Folder().path().toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TAVO 6.0"));
    QApplication::setOrganizationName(QStringLiteral("Velkora"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    WindowHolder().reset();
    return 0;
}
