/*
 * Asks whether a program with older ZEV data should be converted, and passes the answer through
 * the global ConvertOldZEVFile. Ask() clears the flag, runs the dialog modally and returns the
 * flag, which the two button handlers set before they close the dialog. Code that shows the dialog
 * without Ask() must clear the flag itself.
 */
#include "shell/dlgOldZEVMsg.h"

#include "model/modGlobals.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

dlgOldZEVMsg::dlgOldZEVMsg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgOldZEVMsg"));
    setWindowTitle(QStringLiteral("Old Version Detected..."));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(NoticeText(), this);
    Label1->setWordWrap(true);
    OKButton = new QPushButton(QStringLiteral("Convert Now"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    // Push buttons in a dialog are auto-default unless told otherwise. With both turned off there
    // is no default button for Enter to press, so the conversion isn't started that way.
    OKButton->setAutoDefault(false);
    CancelButton->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    layout->addWidget(Label1);
    layout->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, [this] {
        modGlobals::g().ConvertOldZEVFile = true;
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        modGlobals::g().ConvertOldZEVFile = false;
        reject();
    });
    resize(460, 200);
}

QString dlgOldZEVMsg::NoticeText()
{
    return QStringLiteral("TAVO 6.0 with ZEV has detected that this file was made with a previous version of ZEV software ")
           + QStringLiteral("and contains data elements that must be converted to the new ZEV format to work with this version.")
           + QStringLiteral("\r\n\r\n")
           + QStringLiteral("The conversion process will preserve the data and behavior of the original program. The original program ")
           + QStringLiteral("will be stored in the Backup folder.");
}

bool dlgOldZEVMsg::Ask(QWidget* parent)
{
    // Esc and the window frame bypass both button handlers. Clearing the flag first makes them
    // count as Cancel, and keeps a True left by an earlier file from being returned.
    modGlobals::g().ConvertOldZEVFile = false;
    dlgOldZEVMsg dialog(parent);
    dialog.exec();
    return modGlobals::g().ConvertOldZEVFile;
}
