#include "compile/frmCompiler.h"

#include "core/MainWindowCore.h"
#include "core/TutorialServices.h"
#include "model/CParamList.h"
#include "model/modGlobals.h"
#include "platform/ToolIds.h"
#include "platform/compiler/WPComp.h"
#include "platform/settingsstore.h"
#include "core/CommandRegistry.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QFont>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>

#include <algorithm>

namespace {

// Form design values are in twips (15 to a pixel on a 96-dpi screen).
int tw(double twips)
{
    return int(twips / 15.0 + 0.5);
}

const QString kCaption = QStringLiteral("Compiler Results...");

// The compile window, while it is on screen (its results stay after the run).
QPointer<frmCompiler>& shownWindow()
{
    static QPointer<frmCompiler> w;
    return w;
}

void CloseShownWindow()
{
    QPointer<frmCompiler>& w = shownWindow();
    if (!w) return;
    w->hide();
    w->deleteLater();
    w = nullptr;
}

QString forDisplay(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

frmCompiler::frmCompiler(QWidget* parent, std::unique_ptr<::WPComp> comp) : QDialog(parent), comp_(std::move(comp))
{
    setObjectName(QStringLiteral("frmCompiler"));
    setWindowTitle(kCaption);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(tw(6270), tw(3720));

    txtCompilerStatus = new QPlainTextEdit(this);
    txtCompilerStatus->setObjectName(QStringLiteral("txtCompilerStatus"));
    txtCompilerStatus->setReadOnly(true);
    txtCompilerStatus->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtCompilerStatus->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtCompilerStatus->setGeometry(tw(180), tw(120), tw(5910), tw(2415));

    cmdOK = new QPushButton(QStringLiteral("&Close"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(tw(2580), tw(2820), tw(1032), tw(372));
    cmdOK->setEnabled(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmCompiler::cmdOK_Click);

    if (!comp_) comp_ = std::make_unique<::WPComp>();
    run_ = std::make_unique<modCompileRun::CompileRun>(*comp_, static_cast<modCompileRun::Sink&>(*this));

    Timer1.setSingleShot(true);
    Timer1.setInterval(5000);
    connect(&Timer1, &QTimer::timeout, this, &frmCompiler::Timer1_Timer);

    Form_Load();
}

frmCompiler::~frmCompiler()
{
    Timer1.stop();
    run_.reset();
    comp_.reset();
}

void frmCompiler::CompileCommand(QWidget* parent)
{
    modGlobals::g().UseSavedNetlists = 0;
    // Each compile starts with a fresh window: the results of the one before
    // go.
    // The compiler of the window replaced goes on to the new one: the new
    // run's netlists are made in the room of its last ones, rather than
    // beside them while that window waits to be deleted.
    std::unique_ptr<::WPComp> comp = shownWindow() ? shownWindow()->takeCompiler() : nullptr;
    CloseShownWindow();
    QPointer<frmCompiler> form = new frmCompiler(parent, std::move(comp));
    shownWindow() = form;
    form->exec();
    if (!form) return;
    // The run ended: the results stay as a modeless window until Close.
    if (form->isVisible())
        form->setAttribute(Qt::WA_DeleteOnClose);
    else
        form->deleteLater();
}

void frmCompiler::RegisterCommand()
{
    modGlobals::hooks().CloseCompileResults = [] { CloseShownWindow(); };
    commands::registerHandler(toolid::ID_Compile, [](int) {
        CompileCommand(core::MainWidget());
        return true;
    });
}

void frmCompiler::Form_Load()
{
    modCompile::PositionCompilerForm(*this);
    run_->Prepare();
    Timer1.setInterval(100);
    Timer1.start();
}

void frmCompiler::Timer1_Timer()
{
    Timer1.stop();
    run_->Start();
}

std::unique_ptr<::WPComp> frmCompiler::takeCompiler()
{
    if (!run_ || !run_->finished()) return nullptr;
    // The run refers to the compiler.
    run_.reset();
    return std::move(comp_);
}

void frmCompiler::cmdOK_Click()
{
    if (run_ && !run_->finished()) return;
    const bool clean = run_ && run_->outcome() == modCompileRun::Outcome::Clean;
    closing_ = true;
    close();
    if (core::state().TutorialActive && modGlobals::hooks().TutorialCompileClosed)
        modGlobals::hooks().TutorialCompileClosed(clean);
}

void frmCompiler::reject()
{
    // No way out while the run works; afterwards Escape closes as Close does.
    if (run_ && !run_->finished()) return;
    if (!closing_) {
        cmdOK_Click();
        return;
    }
    QDialog::reject();
}

void frmCompiler::closeEvent(QCloseEvent* e)
{
    if (run_ && !run_->finished()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void frmCompiler::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    modCompile::LayoutCompilerForm(*this);
}

void frmCompiler::StatusAppended(const QString& added)
{
    QTextCursor c = txtCompilerStatus->textCursor();
    c.movePosition(QTextCursor::End);
    c.insertText(forDisplay(added));
    txtCompilerStatus->setTextCursor(c);
    txtCompilerStatus->verticalScrollBar()->setValue(txtCompilerStatus->verticalScrollBar()->maximum());
}

void frmCompiler::StatusReplaced(const QString& text)
{
    txtCompilerStatus->setPlainText(forDisplay(text));
}

void frmCompiler::Finished(modCompileRun::Outcome outcome)
{
    if (outcome == modCompileRun::Outcome::LabelStop) {
        cmdOK_Click();
        return;
    }
    // The modal display ends (the Compile command returns) and the results
    // stay on screen as a modeless window.
    if (isVisible()) {
        hide();
        setModal(false);
        show();
    }
    cmdOK->setEnabled(true);
    cmdOK->setFocus();
    txtCompilerStatus->verticalScrollBar()->setValue(txtCompilerStatus->verticalScrollBar()->maximum());
}

namespace modCompile {

void PositionCompilerForm(frmCompiler& form)
{
    form.compiler().setCompileActive(false);
    const QString state = settingsstore::GetSetting(CParamList::AppName, kCaption, QStringLiteral("Window State"),
                                                    QStringLiteral("0"))
                              .trimmed();
    if (state == QLatin1String("1")) {
        form.setWindowState(Qt::WindowMinimized);
        return;
    }
    if (state == QLatin1String("2")) {
        form.setWindowState(Qt::WindowMaximized);
        return;
    }
    // While the tutorial runs, beside it: from just right of the tutorial to
    // the right edge of the screen, a fifth of the way down the main window.
    if (core::state().TutorialActive && core::tutorialServices().Placement) {
        if (const auto tutorial = core::tutorialServices().Placement()) {
            QWidget* main = form.parentWidget() ? form.parentWidget()->window() : nullptr;
            QScreen* screen = QGuiApplication::screenAt(QPoint(tutorial->screenLeft, main ? main->y() : 0));
            if (!screen) screen = main ? main->screen() : QGuiApplication::primaryScreen();
            const QRect room = screen ? screen->availableGeometry() : QRect();
            const int left = tutorial->screenLeft + tutorial->width + tw(100);
            // The frame the window manager adds, as it adds it to the main window.
            int frameExtra = form.frameGeometry().width() - form.width();
            if (frameExtra == 0 && main) frameExtra = main->frameGeometry().width() - main->width();
            const int width = room.isValid() ? room.right() + 1 - left - frameExtra : tw(7000);
            form.resize(std::max(width, tw(3000)), form.height());
            const QRect m = main ? main->frameGeometry() : room;
            form.move(left, m.top() + (m.height() - form.height()) / 5);
            return;
        }
    }
    form.resize(tw(7000), form.height());
    QRect area;
    if (QWidget* p = form.parentWidget())
        area = p->window()->frameGeometry();
    else if (QScreen* s = QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    if (area.isValid())
        form.move(area.left() + area.width() / 2 - form.width() / 2, area.top() + area.height() / 2 - form.height() / 2);
}

void LayoutCompilerForm(frmCompiler& form)
{
    const int W = form.width();
    const int H = form.height();
    QPlainTextEdit* box = form.txtCompilerStatus;
    QPushButton* button = form.cmdOK;
    if (!box || !button) return;
    const int bh = button->height();
    const int bw = button->width();
    button->move(W / 2 - bw / 2, int(H - 2.5 * bh));
    const int boxHeight = std::max(0, H - 3 * bh);
    const int boxWidth = std::max(0, W - tw(350));
    box->setGeometry(box->x(), int(bh / 3.5), boxWidth, boxHeight);
}

}  // namespace modCompile
