// The file-dialog host: callers fill in the title, filter, start folder and
// proposed name, show it as an Open or a Save dialog and read the chosen
// name. The dialogs themselves are the platform's (through ports::prompts(),
// which the tests script).
#pragma once

#include "platform/ports.h"

#include <QString>

class frmCommonDialog {
public:
    // Not a table window.
    int TableIndex = -1;

    QString DialogTitle;
    QString Filter;  // "Description|*.a;*.b|..."
    int FilterIndex = 1;
    QString InitDir;
    QString FileName;  // in: the proposed name; out: the chosen path
    // Save dialogs: ask before replacing a file (the callers ask themselves).
    bool OverwritePrompt = false;

    // False on Cancel (FileName then stays as it was).
    bool ShowOpen();
    bool ShowSave();

private:
    ports::FileDialogRequest request() const;
};
