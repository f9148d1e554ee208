#include "shell/frmTutorial.h"

#include "core/MainWindowCore.h"
#include "core/TableEditorForm.h"
#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/ITableWindow.h"
#include "model/modGlobals.h"
#include "platform/ToolIds.h"
#include "platform/ports.h"
#include "platform/settingsstore.h"
#include "platform/toolbars/ToolCollection.h"
#include "programfile/modFileManagement.h"
#include "shell/MainWorkspace.h"
#include "shell/ToolbarAppearance.h"
#include "shell/frmMDIMain.h"
#include "core/RowsInEdit.h"
#include "shell/modTableWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr int kTwipsPerPixel = 15;

const char* const kHeadings[7] = {"", "Connector List", "Group Connections", "Analyzer Connections", "Compiling",
                                  "Downloading", "Congratulations!"};

const char* const kTexts[6] = {
    "Welcome to the WinTAVO Wizard!",
    "Fill in the Name and number of pins for each connector in the assembly.",
    "Give a name to each \"Group\" of connected wires.  Then, identify each Connector / Pin that the Group is "
    "connected to in the table below.  Continue this process for each Group. ",
    "Each Connector / Pin is wired directly to one Analyzer I/O point.  Use the table below to assign the I/O point "
    "attached to each Pin on each Connector.  Press Auto Generate to automatically create this table.",
    "With the data entry complete, press the Compile button to compile the program.  Compiling checks for errors "
    "and missing information.  If none are found, an Analyzer program is created, ready for downloading.",
    "A compiled file has been created.  Click Download to transmit the file to the Velkora Circuit Analyzer.",
};

// The picture of each page: the image of the tool the step is about.
const QLatin1StringView kStepTools[7] = {toolid::ID_GroupsTutorial, toolid::ID_Connectors, toolid::ID_Groups,
                                         toolid::ID_Fixture,        toolid::ID_Compile,    toolid::ID_Download,
                                         toolid::ID_GroupsTutorial};

QWidget* frameOf(ITableWindow* w)
{
    auto* widget = dynamic_cast<QWidget*>(w);
    if (!widget) return nullptr;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(widget->parentWidget())) return sub;
    return widget;
}

}  // namespace

frmTutorial::frmTutorial(frmMDIMain* main)
    : QDialog(main, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), main_(main)
{
    setObjectName(QStringLiteral("frmTutorial"));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(CaptionFor(0));

    auto* layout = new QVBoxLayout(this);
    auto* pages = new QWidget(this);
    auto* stack = new QStackedLayout(pages);
    stack->setStackingMode(QStackedLayout::StackAll);
    QLabel** headings[7] = {nullptr, &Label1, &Label2, &Label3, &Label4, &Label5, &Label6};
    for (int i = 0; i < 7; ++i) {
        fraStep[i] = new QWidget(pages);
        fraStep[i]->setObjectName(QStringLiteral("fraStep%1").arg(i));
        auto* v = new QVBoxLayout(fraStep[i]);
        auto* top = new QHBoxLayout;
        imgStep[i] = new QLabel(fraStep[i]);
        const QPixmap picture =
            ToolbarAppearance::Image(ToolbarAppearance::ImageKeyOf(QString(kStepTools[i])), true);
        if (!picture.isNull()) imgStep[i]->setPixmap(picture);
        imgStep[i]->setAlignment(Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        if (headings[i]) {
            *headings[i] = new QLabel(QString::fromLatin1(kHeadings[i]), fraStep[i]);
            QFont f = (*headings[i])->font();
            f.setBold(true);
            f.setPointSizeF(f.pointSizeF() * 1.25);
            (*headings[i])->setFont(f);
            texts->addWidget(*headings[i]);
        }
        lblStep[i] = new QLabel(i < 6 ? QString::fromLatin1(kTexts[i]) : QString(), fraStep[i]);
        lblStep[i]->setObjectName(QStringLiteral("lblStep%1").arg(i));
        lblStep[i]->setWordWrap(true);
        // The texts keep their two blanks after each full stop.
        lblStep[i]->setTextFormat(Qt::PlainText);
        texts->addWidget(lblStep[i]);
        top->addWidget(imgStep[i]);
        top->addLayout(texts, 1);
        v->addLayout(top);
        if (i == 0) {
            chkShowIntro = new QCheckBox(QStringLiteral("Do Not Show Intro Screen"), fraStep[i]);
            v->addWidget(chkShowIntro);
            connect(chkShowIntro, &QCheckBox::toggled, this, [](bool ticked) {
                settingsstore::SaveSetting(SettingsApp, SettingsSection, SettingsKey,
                                           ticked ? SkipIntroValue : QString());
            });
        } else if (i == 4) {
            cmdCompile = new QPushButton(QStringLiteral("Compile"), fraStep[i]);
            cmdCompile->setAutoDefault(false);
            v->addWidget(cmdCompile, 0, Qt::AlignLeft);
            connect(cmdCompile, &QPushButton::clicked, this, &frmTutorial::cmdCompile_Click);
        } else if (i == 5) {
            cmdDownload = new QPushButton(QStringLiteral("Download"), fraStep[i]);
            cmdDownload->setAutoDefault(false);
            Label7 = new QLabel(QStringLiteral("*** No Download File Available ***"), fraStep[i]);
            Label8 = new QLabel(QStringLiteral("Please go Back and Compile"), fraStep[i]);
            v->addWidget(cmdDownload, 0, Qt::AlignLeft);
            v->addWidget(Label7);
            v->addWidget(Label8);
            connect(cmdDownload, &QPushButton::clicked, this, &frmTutorial::cmdDownload_Click);
        }
        v->addStretch();
        fraStep[i]->hide();
        stack->addWidget(fraStep[i]);
    }
    layout->addWidget(pages, 1);

    auto* picNav = new QHBoxLayout;
    picNav->addStretch();
    const char* const captions[5] = {"", "Cancel", "< &Back", "&Next >", "&Finish"};
    for (int i = 1; i <= 4; ++i) {
        cmdNav[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdNav[i]->setObjectName(QStringLiteral("cmdNav%1").arg(i));
        cmdNav[i]->setAutoDefault(false);
        picNav->addWidget(cmdNav[i]);
        connect(cmdNav[i], &QPushButton::clicked, this, [this, i] { cmdNav_Click(i); });
    }
    layout->addLayout(picNav);
    setFixedSize(440, 300);

    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, [this] {
        Timer1.stop();
        if (ITableWindow* w = tableWindow(tblConnector)) w->SetFocus();
    });
}

frmTutorial::~frmTutorial()
{
    // Destroyed with the main window: only the flag goes.
    if (!unloaded_) {
        unloaded_ = true;
        core::state().TutorialActive = false;
    }
}

frmTutorial* frmTutorial::current()
{
    frmMDIMain* m = frmMDIMain::instance();
    if (!m) return nullptr;
    for (frmTutorial* t : m->findChildren<frmTutorial*>(QString(), Qt::FindDirectChildrenOnly))
        if (!t->unloaded_) return t;
    return nullptr;
}

void frmTutorial::EndWithProgram()
{
    frmTutorial* t = current();
    if (t && !t->openingTemplate_) t->close();
}

bool frmTutorial::toolEnabled(QLatin1StringView toolId) const
{
    return main_ && main_->MainToolbars && main_->MainToolbars->Enabled(QString(toolId));
}

frmTutorial* frmTutorial::RunTutorial(frmMDIMain* main)
{
    if (!main) return nullptr;
    if (frmTutorial* running = current()) {
        running->show();
        running->focusTutorial();
        return running;
    }
    QPointer<frmTutorial> t = new frmTutorial(main);
    if (!t->Form_Load()) {
        // The template open was cancelled or failed: the tutorial closes.
        if (t) t->close();
        return nullptr;
    }
    t->show();
    t->raise();
    if (t->Timer1.isActive() == false && t->currentStep_ == 0) t->activateWindow();
    return t;
}

QString frmTutorial::CaptionFor(int step)
{
    QString c = QStringLiteral("TAVO 6.0 Groups Tutorial");
    if (step >= 1 && step <= 5) c += QStringLiteral(" - Step ") + QString::number(step) + QStringLiteral(" of 5");
    return c;
}

QString frmTutorial::HelpPageFor(int step)
{
    // The contexts 1010 (intro) to 1070 (congratulations), one page each.
    return modFileManagement::ProgramFolder() + QStringLiteral("/TutorialHelp/") +
           QString::number(1000 + 10 * (step + 1)) + QStringLiteral(".html");
}

core::TutorialPlacement frmTutorial::Placement() const
{
    core::TutorialPlacement p;
    const QRect frame = frameGeometry();
    QWidget* area = main_ && main_->MDIArea() ? main_->MDIArea()->viewport() : nullptr;
    if (area) {
        p.left = area->mapFromGlobal(frame.topLeft()).x();
        p.workspaceWidth = area->width();
    } else {
        p.left = frame.left();
        p.workspaceWidth = main_ ? main_->width() : 0;
    }
    p.width = frame.width();
    p.screenLeft = frame.left();
    QToolBar* bar = main_ ? main_->toolbar(QStringLiteral("Main")) : nullptr;
    p.mainToolbarHeight = bar && !bar->isHidden() ? bar->height() : 0;
    return p;
}

bool frmTutorial::Form_Load()
{
    auto& g = modGlobals::g();
    TableIndex = -1;
    core::state().TutorialActive = true;
    compileOK = downloadOK = downloadFinished = false;

    // Beside the main window's left edge, below its toolbars.
    QToolBar* bar = main_->toolbar(QStringLiteral("Main"));
    const int barHeight = bar && !bar->isHidden() ? bar->height() : 0;
    const QRect m = main_->frameGeometry();
    move(m.left() + 500 / kTwipsPerPixel, m.top() + int(2.5 * barHeight));
    finished_ = false;

    if (!g.ProgramOpen) {
        // The default template, opened as File > Open does.
        const QString templates = g.ParamList->Val(QStringLiteral("TemplatesDirectory")).toString();
        const QString folderBefore = main_->LastProgramFolder;
        g.ProgramFilePath = templates + QStringLiteral("/tavo_def.tvt");
        main_->LastProgramFolder = templates;
        openingTemplate_ = true;
        const int opened = main_->UserOpen(false);
        openingTemplate_ = false;
        if (opened == 2) {
            if (!g.ProgramOpen) g.ProgramFilePath.clear();
            main_->LastProgramFolder = folderBefore;
            return false;
        }
    }

    for (QWidget* page : fraStep) page->hide();
    if (ITableWindow* w = tableWindow(tblConnector)) {
        w->Hide();
        if (core::tutorialServices().SetVisibleColumns) core::tutorialServices().SetVisibleColumns(*w);
    }
    if (settingsstore::GetSetting(SettingsApp, SettingsSection, SettingsKey) == SkipIntroValue) {
        const QSignalBlocker quiet(chkShowIntro);
        chkShowIntro->setChecked(true);
        ShowStep(1, 2);
        Timer1.start(1);
    } else {
        ShowStep(0, 0);
    }
    return true;
}

ITableWindow* frmTutorial::tableWindow(qint16 tableId) const
{
    CNetList* n = modGlobals::g().CurrentNetlist;
    CTable* t = n ? n->GetTable(tableId) : nullptr;
    return t && t->TableForm ? t->TableForm.get() : nullptr;
}

void frmTutorial::PlaceTableWindow(ITableWindow* w)
{
    if (!w) return;
    // Placed again unless it lies wholly in the free space right of the
    // tutorial (a window under the tutorial would stay hidden by it).
    if (QWidget* frame = frameOf(w)) {
        const QPoint topLeft = frame->mapToGlobal(QPoint(0, 0));
        if (topLeft.x() >= frameGeometry().right() && frame->isVisible()) return;
    }
    if (core::tutorialServices().LayOutTableWindow) core::tutorialServices().LayOutTableWindow(*w);
}

void frmTutorial::showTable(qint16 tableId)
{
    ITableWindow* w = tableWindow(tableId);
    if (!w) return;
    w->Show();
    PlaceTableWindow(w);
    // The keys go to the row the step asks for, never into a stored row
    // where the window's cursor was left.
    if (auto* form = dynamic_cast<TableEditorForm*>(w)) form->GoToAddNewRow();
    // The window takes the keyboard: the main window it lies in becomes the
    // active window instead of the tutorial.
    if (main_) main_->activateWindow();
    w->SetFocus();
}

void frmTutorial::hideTable(qint16 tableId)
{
    if (ITableWindow* w = tableWindow(tableId)) w->Hide();
}

void frmTutorial::focusTutorial()
{
    raise();
    activateWindow();
}

void frmTutorial::ShowStep(int step, int direction)
{
    if (step < 0 || step > 6) return;
    switch (step) {
    case 0:
        hideTable(tblConnector);
        if (direction == 1) focusTutorial();
        break;
    case 1:
        hideTable(tblGroups);
        showTable(tblConnector);
        break;
    case 2:
        hideTable(tblConnector);
        hideTable(tblFixture);
        showTable(tblGroups);
        break;
    case 3:
        hideTable(tblGroups);
        showTable(tblFixture);
        break;
    case 4:
        hideTable(tblFixture);
        focusTutorial();
        break;
    case 5:
        cmdDownload->setEnabled(compileOK);
        Label7->setVisible(!compileOK);
        Label8->setVisible(!compileOK);
        break;
    case 6: {
        // Congratulated only for a program compiled and then downloaded: a
        // compile alone is told to go on with the download.
        const bool downloaded = compileOK && downloadOK;
        Label6->setVisible(downloaded);
        lblStep[6]->setText(downloaded
                                ? QStringLiteral("You have Successfully created and downloaded an Analyzer Program.")
                                : QStringLiteral("If you would like to download an Analyzer Program please go back and "
                                                 "perform Steps 4 and 5"));
        finished_ = true;
        break;
    }
    }
    fraStep[currentStep_]->setEnabled(false);
    fraStep[step]->show();
    if (step != currentStep_) fraStep[currentStep_]->hide();
    fraStep[step]->setEnabled(true);
    currentStep_ = step;
    UpdateCaption();
    UpdateNavButtons(step);
}

void frmTutorial::UpdateCaption() { setWindowTitle(CaptionFor(currentStep_)); }

void frmTutorial::UpdateNavButtons(int step)
{
    currentStep_ = step;
    cmdNav[2]->setEnabled(step != 0);
    cmdNav[3]->setEnabled(step != 6);
    cmdNav[4]->setEnabled(finished_);
}

void frmTutorial::cmdNav_Click(int index)
{
    switch (index) {
    case 0:
        helpShown_ = true;
        shell::OpenDocument(HelpPageFor(currentStep_), QStringLiteral("Internet Explorer 5.0"));
        break;
    case 1:
    case 4:
        close();
        break;
    case 2:
    case 3:
        // The step's window is left: a row being typed there is ended first
        // as leaving its grid ends it; Cancel stays on the step, in the row.
        if (!core::PassRowsInEdit(core::RowsInEdit::End)) {
            // The row's window has the focus again: the keys go to it, in
            // the main window, not to the tutorial clicked.
            if (main_) main_->activateWindow();
            return;
        }
        if (index == 2) ShowStep(currentStep_ - 1, 1);
        else ShowStep(currentStep_ + 1, 2);
        break;
    default:
        break;
    }
}

void frmTutorial::cmdCompile_Click()
{
    auto& g = modGlobals::g();
    // A template or a new program becomes a program file before it is compiled.
    if (QFileInfo(g.ProgramFilePath).suffix().toUpper() != QLatin1String("TVF")) {
        if (!toolEnabled(toolid::ID_SaveAs)) return;
        main_->ClickSaveAs();
        if (QFileInfo(g.ProgramFilePath).suffix().toUpper() != QLatin1String("TVF")) return;
    }
    if (!toolEnabled(toolid::ID_Compile)) return;
    compileOK = false;
    downloadOK = false;
    downloadFinished = false;
    main_->ClickCompile();
}

void frmTutorial::CompileClosed(bool noErrors)
{
    focusTutorial();
    if (!noErrors) return;
    compileOK = true;
    if (currentStep_ == 4) cmdNav_Click(3);
}

void frmTutorial::cmdDownload_Click()
{
    if (!toolEnabled(toolid::ID_Download)) return;
    {
        ports::BusyCursor busy;
        downloadOK = false;
        QPointer<frmTutorial> self(this);
        // The download dialog is modal: the command returns when it has
        // closed, and it tells the tutorial on every way out. A download
        // refused before its dialog opened tells nothing, and there is
        // nothing to wait for.
        main_->ClickDownload();
        QCoreApplication::processEvents();
        if (!self) return;
    }
    if (downloadOK) cmdNav_Click(3);
}

void frmTutorial::DownloadDone(bool succeeded)
{
    downloadOK = succeeded;
    downloadFinished = true;
    focusTutorial();
}

void frmTutorial::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        cmdNav_Click(0);
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        cmdNav_Click(1);
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmTutorial::reject() { close(); }

void frmTutorial::closeEvent(QCloseEvent* e)
{
    // The tutorial takes its windows down with it: a row being typed in them
    // is ended first, and Cancel keeps the tutorial and the user in the row.
    if (!unloaded_ && !core::PassRowsInEdit(core::RowsInEdit::End)) {
        e->ignore();
        return;
    }
    // Accepted here: the dialog's own close handling would call reject(),
    // which closes again and, refused while the first close runs, would keep
    // the tutorial on screen.
    Form_Unload();
    e->accept();
}

void frmTutorial::Form_Unload()
{
    if (unloaded_) return;
    unloaded_ = true;
    auto guarded = [](auto&& step) {
        try {
            step();
        } catch (...) {
        }
    };
    const bool wasActive = core::state().TutorialActive;
    guarded([&] {
        if (ITableWindow* w = tableWindow(tblConnector)) {
            w->Hide();
            // The connector window gets its ordinary columns back.
            core::state().TutorialActive = false;
            if (core::tutorialServices().SetVisibleColumns) core::tutorialServices().SetVisibleColumns(*w);
            core::state().TutorialActive = wasActive;
        }
    });
    guarded([&] {
        if (modGlobals::g().ProgramOpen && toolEnabled(toolid::ID_HideAllTables)) main_->ClickHideAllTables();
    });
    core::state().TutorialActive = false;
    guarded([&] {
        if (main_ && main_->MainToolbars && modGlobals::g().ProgramOpen)
            for (QLatin1StringView id : {toolid::ID_Groups, toolid::ID_Connectors, toolid::ID_Fixture})
                main_->MainToolbars->SetEnabled(QString(id), true);
    });
    // The status bar counts the rows of what is left on screen, if anything.
    modGlobals::ShowRecordCount(true);
    // The help pages open in the system's viewer, which the tutorial does
    // not own: they stay open.
}
