/*
 * Copies the caller's fields into a fresh request for each call, passes it to ports::prompts() and
 * keeps the answer in FileName, so a second showing proposes the name chosen last; an empty answer
 * counts as Cancel.
 */
#include "shell/frmCommonDialog.h"

ports::FileDialogRequest frmCommonDialog::request() const
{
    ports::FileDialogRequest r;
    r.title = DialogTitle;
    r.filter = Filter;
    r.directory = InitDir;
    r.fileName = FileName;
    r.overwritePrompt = OverwritePrompt;
    return r;
}

bool frmCommonDialog::ShowOpen()
{
    const QString chosen = ports::prompts().GetOpenFileName(request());
    if (chosen.isEmpty()) return false;
    FileName = chosen;
    return true;
}

bool frmCommonDialog::ShowSave()
{
    const QString chosen = ports::prompts().GetSaveFileName(request());
    if (chosen.isEmpty()) return false;
    FileName = chosen;
    return true;
}
