// "Compiler Results...": compiles the open program (the run is
// modCompileRun::CompileRun) and shows the compiler's output, the summary or
// the abort text. Shown modally by "ID_Compile"; when the run ends it stays on
// screen as a modeless window until Close.
#pragma once

#include "compile/modCompileRun.h"
#include "platform/compiler/WPComp.h"

#include <QDialog>
#include <QTimer>
#include <memory>

class QPlainTextEdit;
class QPushButton;

class frmCompiler : public QDialog, private modCompileRun::Sink {
    Q_OBJECT
public:
    // comp: the compiler to drive (a new one when null).
    explicit frmCompiler(QWidget* parent = nullptr, std::unique_ptr<::WPComp> comp = nullptr);
    ~frmCompiler() override;

    // "ID_Compile": the dialog for the open program (UseSavedNetlists 0),
    // modal until the run ends, then modeless until Close.
    static void CompileCommand(QWidget* parent);
    // Registers "ID_Compile" with the main window's command registry.
    static void RegisterCommand();

    QPlainTextEdit* txtCompilerStatus = nullptr;
    QPushButton* cmdOK = nullptr;
    QTimer Timer1;  // starts the run once

    ::WPComp& compiler() { return *comp_; }
    // The compiler, given up by a window whose run ended (null while its run
    // works): the window keeps its results on screen, without a run.
    std::unique_ptr<::WPComp> takeCompiler();
    modCompileRun::CompileRun& run() { return *run_; }

    void reject() override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();
    void Timer1_Timer();
    void cmdOK_Click();

    // modCompileRun::Sink
    void StatusAppended(const QString& added) override;
    void StatusReplaced(const QString& text) override;
    void Finished(modCompileRun::Outcome outcome) override;

    std::unique_ptr<::WPComp> comp_;
    std::unique_ptr<modCompileRun::CompileRun> run_;
    bool closing_ = false;
};

namespace modCompile {

// Places the compile dialog: the "Window State" of its section when
// minimised or maximised; otherwise 7000 twips wide, centred on the main
// window (or its parent).
void PositionCompilerForm(frmCompiler& form);
// Lays the status box and the Close button out in the dialog's size.
void LayoutCompilerForm(frmCompiler& form);

}  // namespace modCompile
