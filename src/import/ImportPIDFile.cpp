/*
 * Lets the user pick a PID file, has modPIDFile read it into the open program and brings the table
 * windows up to date. The changed mark and the refresh come only after a successful read, so a
 * cancelled or failed one leaves both alone. The reader also reports the tables it replaced, which
 * RefreshAllTableGrids adds to those it finds itself.
 */
#include "import/ImportPIDFile.h"

#include "core/ProgramCommands.h"
#include "import/modPIDFile.h"
#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "programfile/modFileManagement.h"

#include <QFileInfo>

namespace modMDImain {

bool ImportPIDFile()
{
    try {
        auto& g = modGlobals::g();
        // Only into an open program: the import never makes a program of its own.
        if (!g.ProgramOpen || !g.MainNetlist) return false;

        ports::FileDialogRequest request;
        request.title = QStringLiteral("Import PID File");
        request.filter = QStringLiteral("PID Files (*.pid)|*.pid");
        if (const CParameter* folder = g.ParamList ? g.ParamList->Find(QStringLiteral("PIDDirectory")) : nullptr)
            request.directory = legacy::ToText(folder->Value);
        // Proposes the program's own name: a program file "ABC.xyz" gives "ABC.pid".
        request.fileName =
            modFileManagement::StripExtension(modFileManagement::GetFileName(g.ProgramFilePath)) + QStringLiteral(".pid");
        request.overwritePrompt = false;
        const QString path = ports::prompts().GetOpenFileName(request);
        if (path.isEmpty()) return false;

        // A name typed into the file dialog can bypass its filter, so the ending is checked here;
        // "X.PID" passes too.
        if (QFileInfo(path).suffix().compare(QLatin1String("pid"), Qt::CaseInsensitive) != 0) {
            ports::MsgBox(QStringLiteral("Not a PID file"), ports::Buttons::OK, ports::Icon::None,
                          ports::applicationTitle());
            return false;
        }

        QList<CTable*> replaced;
        if (modPIDFile::ImportPIDFile(path, &replaced) != modPIDFile::Imported) return false;

        g.ProgramOpen = true;
        if (core::IProgramCommands* program = core::programCommands()) program->ShowOpenedProgram();
        modGlobals::SetDataChanged(true);
        RefreshAllTableGrids(replaced);
        return true;
    } catch (...) {
        return false;
    }
}

void RefreshAllTableGrids(const QList<CTable*>& tables)
{
    auto& g = modGlobals::g();
    // A table can be reached by more than one of the steps below, for instance when MAIN is the
    // current netlist; the check in add keeps each window to one refresh.
    QList<ITableWindow*> windows;
    const auto add = [&](CTable* t) {
        if (t && t->TableForm && !windows.contains(t->TableForm.get())) windows << t->TableForm.get();
    };
    if (CNetList* cur = g.CurrentNetlist) {
        for (qint16 id = 1; id <= 15; ++id) add(cur->GetTable(id));
    }
    if (CNetList* main = g.MainNetlist) {
        for (qint16 id = 1; id <= 15; ++id)
            if (CNetList::IsMainOnlyTable(id)) add(main->GetTable(id));
    }
    for (CTable* t : tables) add(t);
    // Windows that are not loaded are skipped.
    for (ITableWindow* w : windows)
        if (w->IsLoaded()) w->Refresh();
}

}  // namespace modMDImain
