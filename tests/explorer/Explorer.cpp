#include "Explorer.h"

#include "Checks.h"
#include "ColumnRule.h"
#include "Runner.h"
#include "Screen.h"
#include "SettingsLines.h"
#include "StepHelpers.h"
#include "StepKinds.h"
#include "TypedRows.h"

#include "editors/frame/TableEditorTemplate.h"
#include "platform/toolbars/ToolCollection.h"
#include "shell/MainWorkspace.h"
#include "shell/modNetlistTabs.h"

#include "model/CParamList.h"
#include "programfile/modNetlists.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

#include <cstring>

namespace explorer {

namespace {

// While a timer set to run out later is delivered (QTimer::singleShot's own,
// or a single-shot QTimer, of 10 ms or more: less is the program's "at
// once"), and the messages shown meanwhile.
int delayedTimers = 0;
QStringList* lateShown = nullptr;
quint64 filesChosen = 0;

bool DelayedTimer(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::Timer) return false;
    if (auto* t = qobject_cast<QTimer*>(o)) return t->isSingleShot() && t->interval() >= 10;
    if (qstrcmp(o->metaObject()->className(), "QSingleShotTimer") != 0) return false;
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    if (!d) return false;
    for (const QAbstractEventDispatcher::TimerInfo& t : d->registeredTimers(o))
        if (t.interval >= 10) return true;
    return false;
}

class ExplorerApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* o, QEvent* e) override
    {
        const bool timer = DelayedTimer(o, e);
        delayedTimers += timer;
        const bool done = QApplication::notify(o, e);
        delayedTimers -= timer;
        return done;
    }
};

// The scripted prompts, noting each message a delayed timer brings.
class NotingPrompts : public ports::Prompts {
public:
    NotingPrompts(std::shared_ptr<testsupport::ScriptedPrompts> p, std::function<void(const ports::Message&)> asking)
        : p_(std::move(p)), asking_(std::move(asking))
    {
    }
    ports::Answer MsgBox(const ports::Message& m) override
    {
        Note(m.text);
        if (asking_) asking_(m);
        return p_->MsgBox(m);
    }
    QString GetOpenFileName(const ports::FileDialogRequest& r) override
    {
        QString chosen = p_->GetOpenFileName(r);
        if (!chosen.isEmpty()) ++filesChosen;
        if (!chosen.isEmpty()) Explorer::FilesChosen().append({r.title, chosen});
        return chosen;
    }
    QString GetSaveFileName(const ports::FileDialogRequest& r) override { return p_->GetSaveFileName(r); }
    QString GetExistingDirectory(const QString& t, const QString& d) override { return p_->GetExistingDirectory(t, d); }
    QString InputBox(const QString& prompt, const QString& title, const QString& text, bool* ok) override
    {
        Note(prompt);
        return p_->InputBox(prompt, title, text, ok);
    }

private:
    static void Note(const QString& text)
    {
        if (delayedTimers > 0 && lateShown) *lateShown << text;
    }
    std::shared_ptr<testsupport::ScriptedPrompts> p_;
    std::function<void(const ports::Message&)> asking_;
};


// The events delivered since the start, but a repeating timer's ticks (a
// dialog's 100 ms refresh, the lock file's keeping, a cursor's blinking):
// anything else delivered is work the step left queued.
quint64 activity = 0;

bool Ticks(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::Timer) return false;
    if (auto* t = qobject_cast<QTimer*>(o)) return !t->isSingleShot();
    // QTimer::singleShot's own timer, a program's delayed call.
    return qstrcmp(o->metaObject()->className(), "QSingleShotTimer") != 0;
}

// Delivers what is queued now, again while that brings more.
void Drain()
{
    for (int pass = 0; pass < 200; ++pass) {
        const quint64 seen = activity;
        Explorer::Settle();
        if (activity == seen) return;
    }
}

// A timer of the program that runs out within the settling time: one of
// QTimer::singleShot (the event dispatcher's children), or a single-shot
// QTimer active in a window or the application.
bool TimerDueWithin(int ms)
{
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    if (!d) return false;
    for (QObject* o : d->children()) {
        if (qstrcmp(o->metaObject()->className(), "QSingleShotTimer") != 0) continue;
        for (const QAbstractEventDispatcher::TimerInfo& t : d->registeredTimers(o))
            if (d->remainingTime(t.timerId) <= ms) return true;
    }
    QObjectList owners{qApp};
    for (QWidget* w : QApplication::allWidgets()) owners << w;
    for (QObject* owner : owners)
        for (QObject* child : owner->children())
            if (auto* t = qobject_cast<QTimer*>(child); t && t->isActive() && t->isSingleShot() && t->remainingTime() <= ms)
                return true;
    return false;
}

// A program compiled before the run: a copy of from whose header holds a
// compile date. A program read from it has that date; no program made after
// it may keep it.
void WriteCompiledProgram(const QString& from, const QString& to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) return;
    QByteArray bytes = in.readAll();
    // The header: two texts (a 16-bit length, then the bytes), a 16-bit
    // number, then the date.
    qsizetype at = 0;
    for (int text = 0; text < 2; ++text) {
        if (at + 2 > bytes.size()) return;
        quint16 length = 0;
        std::memcpy(&length, bytes.constData() + at, 2);
        at += 2 + length;
    }
    at += 2;
    if (at + 8 > bytes.size()) return;
    const double date = 45000.25;  // 15 March 2023, 06:00
    std::memcpy(bytes.data() + at, &date, 8);
    QFile out(to);
    if (out.open(QIODevice::WriteOnly)) out.write(bytes);
}

}  // namespace

quint64 FilesChosenToOpen() { return filesChosen; }

QList<QPair<QString, QString>>& Explorer::FilesChosen()
{
    static QList<QPair<QString, QString>> chosen;
    return chosen;
}

void Explorer::Start()
{
    // The main window as the program's start sets it up: its frame, with a
    // tab strip of its own.
    shell::installTabStrip(nullptr);
    SetUp();
    shell::InstallMainWindowFrame(*main);
    WriteCompiledProgram(path("Templates/tavo_def.tvt"), path("Programs/Compiled.tvf"));
    Started();
}

void Explorer::Started()
{
    // The window in front as "New data will be lost." is asked: the one
    // whose row it asks about, brought forward to ask.
    ports::installPrompts(std::make_shared<NotingPrompts>(ports_->prompts, [this](const ports::Message& m) {
        if (m.text != LostText()) return;
        const QList<QMdiSubWindow*> shown = SubWindows(*main);
        frontAtLostQuestion.emplace_back(prompts().answered.size(), shown.isEmpty() ? nullptr : shown.last());
    }));
    // The program runs a tool's command as the tool reports its click; this
    // hears of the click after it, so what the command wrote is known.
    QObject::connect(tools, &toolbars::ToolCollection::ToolClick, this, [this](const QString& id, int) {
        if (id != clipboardCommand_) return;
        clipboardCommand_.clear();
        if (ports_->clipboard->writes != clipboardWritesAt_) clipboardByUser = ports_->clipboard->text;
    });
    lateShown = &lateMessages;
    qApp->installEventFilter(this);
    showMainWindow();
    Settle();
}

void Explorer::Stop()
{
    lateShown = nullptr;
    qApp->removeEventFilter(this);
    TearDown();
    shell::installTabStrip(nullptr);
}

void Explorer::Restart()
{
    // The files stay: the fixture's folder lives as long as the fixture.
    qApp->removeEventFilter(this);
    TearDown();
    shell::installTabStrip(nullptr);
    SetUp();
    shell::InstallMainWindowFrame(*main);
    Started();
}

namespace {

// A button pressed by its access key (Alt and its letter) shows itself down
// and clicks a tenth of a second later.
bool AButtonClicksSoon()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        for (QAbstractButton* b : top->findChildren<QAbstractButton*>())
            if (b->isDown() && b->isVisible()) return true;
    }
    return false;
}

}  // namespace

void Explorer::Settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The step ends once such a click has come, whatever the machine's speed.
    bool waited = false;
    for (int ms = 0; ms < 500 && AButtonClicksSoon(); ms += 10) {
        QTest::qWait(10);
        waited = true;
    }
    if (waited) Settle();
}

void Explorer::NoteEvent(QObject* o, QEvent* e)
{
    if (!Ticks(o, e)) ++activity;
}

QApplication* Explorer::MakeApplication(int& argc, char** argv) { return new ExplorerApplication(argc, argv); }

QStringList Explorer::SettleQuietly()
{
    // Longer than any delay a command means as "soon"; a timer set further
    // off is a plan of the program, not the step's end.
    constexpr int settling = 1000;
    constexpr qint64 longest = 5000;
    QElapsedTimer clock;
    clock.start();
    Drain();
    const qsizetype shown = prompts().shown.size();
    QStringList late;
    for (bool first = true; TimerDueWithin(settling) && clock.elapsed() < longest; first = false) {
        if (first) ++stats.timerWaits;
        QTest::qWait(5);
        Drain();
    }
    settledMs = clock.elapsed();
    for (qsizetype i = shown; i < prompts().shown.size(); ++i) late << prompts().shown[i].text;
    return late;
}

void Explorer::GivingClipboardCommand(const QString& id)
{
    clipboardCommand_ = id;
    clipboardWritesAt_ = ports_->clipboard->writes;
}

void Explorer::PutOnClipboard(const QString& text)
{
    QApplication::clipboard()->setText(text);
    ports_->clipboard->text = text;
    clipboardByUser = text;
}

bool Explorer::Fail(const QString& what)
{
    if (failure.isEmpty()) failure = what;
    return false;
}

void Explorer::Arm(const Step& s)
{
    current_ = s;
    modalAt_ = 0;
    modalAccepted = false;
    namedThroughDialog.clear();
    tablesAddedToByDialog.clear();
    lateMessages.clear();
    dialogsLeftOpen.clear();
    replacedWith.clear();
    frontAtLostQuestion.clear();
    FilesChosen().clear();
    clipboardByUser.reset();
    clipboardCommand_.clear();
    auto& p = prompts();
    p.answers.clear();
    p.fileNames.clear();
    p.inputs.clear();
    p.directories.clear();
    for (const QString& a : s.answers) p.answers.enqueue(AnswerOf(a));
    // File names are kept relative to the fixture's folder.
    for (const QString& f : s.files) p.fileNames.enqueue(f.isEmpty() ? QString() : path(f));
    for (const QString& i : s.inputs) p.inputs.enqueue(i == "<cancel>" ? QString() : i);
    p.defaultAnswer = ports::Answer::Cancel;
    p.shown.clear();
    p.answered.clear();
    p.answeredButtons.clear();
    p.fileDialogs.clear();
}

Before Explorer::TakeBefore() const
{
    const auto& g = modGlobals::g();
    Before b;
    b.open = g.ProgramOpen;
    b.file = g.ProgramFilePath;
    if (b.open) {
        b.tables = TakeSnapshot();
        b.hash = FileHash(b.file);
    }
    b.typed = TypedRows();
    b.screen = TakeScreen(*main);
    b.where = WhereTheKeysAre(*main);
    for (TableEditorTemplate* w : TableWindows()) {
        const QString key = KeyOf(w->ParentTable());
        const GridController& grid = w->grid();
        if (w->EditPending()) b.inEdit.insert(w);
        if (w->EditPending()) b.rowsInEdit.emplace(key, grid.bookmark());
        if (w->EditPending() || (grid.editActive() && grid.cellModified())) b.editedTables.insert(key);
        if (grid.rowDirty() || grid.editActive()) b.editorTables.insert(key);
    }
    b.shown = ports_->prompts->shown.size();
    if (b.open) b.unheldNetlists = UnheldNetlists();
    if (b.open) b.nameClashes = NameClashes();
    if (b.open) b.connectorsNamed = ConnectorsNamed();
    if (b.open) b.rowRuleBreaks = RowRuleBreaks();
    if (b.open) b.rowRuleBreaksWithEdits = RowRuleBreaks(true);
    if (b.open) b.valueBreaks = ValueBreaks();
    if (b.open) b.valueBreaksWithEdits = ValueBreaks(true);
    b.compileResults = CompileResultsText();
    if (b.open)
        for (const CNetList* n : g.NetlistCollection.Items())
            if (n) b.netlistNames[n] = n->NetlistName();
    b.beeps = ports_->beeper->beeps;
    b.clipboard = ports_->clipboard->text;
    b.toolkitClipboard = QApplication::clipboard()->text();
    b.focus = FocusText();
    b.edit = EditText();
    if (b.open && g.ParamList)
        for (const char* name : kFileSettings) b.settings[QLatin1String(name)] = g.ParamList->Val(QLatin1String(name));
    b.compileDate = g.LastCompileDate;
    b.filesChosen = filesChosen;
    for (const QString& f : current_.files)
        if (!f.isEmpty()) b.fileCompileDates[f] = ProgramFileCompileDate(path(f));
    return b;
}

void Explorer::Count(const Step& s, const Before& before, const Effects& e)
{
    KindCount& k = stats.kinds[s.kind];
    ++k.ran;
    mark = 'n';
    if (!e.acted) return;
    if (s.kind == "tool" && !before.inEdit.empty() && RowEndingTools().contains(s.arg)) ++stats.rowEndingInEdit[s.arg];
    ++k.acted;
    const Screen now = TakeScreen(*main);
    const bool program = now.open != before.open || now.file != before.file;
    const bool tables = !program && now.open && TakeSnapshot() != before.tables;
    const bool windows = now.windows != before.screen.windows || now.docked != before.screen.docked;
    const bool tab = now.tab != before.screen.tab;
    const bool focus = FocusText() != before.focus;
    const bool edit = EditText() != before.edit;
    k.tables += tables;
    k.windows += windows;
    k.tab += tab;
    k.focus += focus;
    k.program += program || e.exited;
    k.edit += edit;
    k.changed += tables || windows || tab || focus || program || e.exited || edit;
    const auto& g = modGlobals::g();
    if (program || e.exited || FilesChosenToOpen() != before.filesChosen) {
        mark = 'r';
    } else if (tables || windows || tab || focus || edit || modalAt_ > 0 || !prompts().shown.isEmpty() ||
               !prompts().fileDialogs.isEmpty() || ports_->beeper->beeps != before.beeps ||
               ports_->clipboard->text != before.clipboard || QApplication::clipboard()->text() != before.toolkitClipboard ||
               (now.open && FileHash(now.file) != before.hash)) {
        mark = 'c';
    } else {
        mark = 'u';
        if (now.open && g.ParamList)
            for (const char* name : kFileSettings) {
                const auto was = before.settings.find(QLatin1String(name));
                if (was == before.settings.end() || g.ParamList->Val(QLatin1String(name)) != was->second) mark = 'c';
            }
    }
}

bool Explorer::Run(const Step& s)
{
    mark = 'n';
    Arm(s);
    const Before before = TakeBefore();
    const StepKind* kind = FindKind(s.kind);
    if (!kind) return true;
    Effects e;
    effects = &e;
    kind->run(*this, s, e);
    effects = nullptr;
    Settle();
    if (!e.exited) {
        const qsizetype asked = prompts().answered.size();
        GiveActivationBack(*main);
        NoteStoppedAsTheMainWindowComesBack(*this, asked, e);
    }
    for (const QString& m : SettleQuietly())
        if (!lateMessages.contains(m)) lateMessages << m;
    stats.settleMs += settledMs;
    Count(s, before, e);
    if (::testing::Test::HasFailure()) return Fail("a check of the fixture failed");
    if (!e.acted) return true;
    CheckContext c{*this, s, before, e};
    const bool held = RunChecks(c);
    if (e.exited) {
        Restart();
        return held && failure.isEmpty();
    }
    if (!held) return false;
    if (!main->isVisible()) return Fail("the main window is gone without Exit");
    return failure.isEmpty();
}

Step Explorer::Generate(Rng& rng)
{
    Step s;
    // Answers for whatever the step asks.
    static const QStringList answerNames{"OK", "Cancel", "Yes", "No", "OK", "Yes", "Retry", "Ignore", "Abort"};
    for (int i = 0, n = 1 + rng.Pick(4); i < n; ++i) s.answers << rng.Of(answerNames);
    const QStringList programs =
        QDir(path("Programs")).entryList({"*.tvf", "*.zev", "*.tvt"}, QDir::Files, QDir::Name);
    for (int i = 0, n = 1 + rng.Pick(2); i < n; ++i) {
        switch (rng.Pick(7)) {
        case 0: s.files << QString(); break;
        case 1: s.files << QStringLiteral("Templates/tavo_def.tvt"); break;
        case 2:
        case 3:
            s.files << (programs.isEmpty() ? QStringLiteral("Programs/P1.tvf") : "Programs/" + rng.Of(programs));
            break;
        case 4: s.files << QStringLiteral("Programs/Z%1.zev").arg(rng.Pick(2)); break;
        default: s.files << QStringLiteral("Programs/P%1.tvf").arg(rng.Pick(4)); break;
        }
    }
    static const QStringList fixedNames{"NX",  "N2", "Netlist1", "MAIN", "", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",
                                        "N\xC3\xA4", "<cancel>", "MANUAL NETLISTS", "N 3", "n2", "main", "X1"};
    // Now and then the name of a manual netlist of the program, as it is
    // or in other letters: a netlist may not take it.
    QStringList names = fixedNames;
    if (const QStringList manual = modNetlists::ManualNetlistNames(); !manual.isEmpty() && rng.Chance(30)) {
        const QString taken = rng.Of(manual);
        names = QStringList{taken, taken.toLower()};
    }
    for (int i = 0, n = 1 + rng.Pick(2); i < n; ++i) s.inputs << QString::fromUtf8(rng.Of(names).toUtf8());
    for (int i = 0, n = 1 + rng.Pick(2); i < n; ++i) {
        const int k = rng.Pick(12);
        s.modal << (k < 5 ? QStringLiteral("reject")
                    : k < 8 ? QStringLiteral("ok")
                    : k < 10 ? "name:" + rng.Of(names)
                             : "keys:" + rng.Of(names));
    }

    const bool open = modGlobals::g().ProgramOpen;
    if (open && rng.Chance(12) && GenerateRowEnding(*this, rng, s)) return s;
    if (!open && rng.Chance(80)) {
        s.kind = "tool";
        steps::GenTool(*this, rng, s);
        return s;
    }
    int total = 0;
    for (const StepKind& k : StepKinds()) total += k.weight;
    for (int attempt = 0; attempt < 10; ++attempt) {
        int at = rng.Pick(total);
        for (const StepKind& k : StepKinds()) {
            if ((at -= k.weight) >= 0) continue;
            s.kind = QLatin1String(k.name);
            if (k.generate(*this, rng, s)) return s;
            break;
        }
    }
    s.kind = "tool";
    steps::GenTool(*this, rng, s);
    return s;
}

}  // namespace explorer
