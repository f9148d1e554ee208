/*
 * A modal login dialog that checks the typed name and password against a settings file. The
 * constructor builds the widgets and connects the buttons, and OK hands both texts and
 * settingsFile to privilege::Matches. The outcome is stored in the shared PrivilegeMode flag, not
 * in the dialog's result code, so a caller has to look at the flag.
 */
#include "shell/frmPrivilege.h"

#include "model/modGlobals.h"
#include "shell/PrivilegeCheck.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmPrivilege::frmPrivilege(QWidget* parent) : QDialog(parent), settingsFile(privilege::DefaultSettingsFile())
{
    setObjectName(QStringLiteral("frmPrivilege"));
    setWindowTitle(QStringLiteral("TAVO Privilege Mode:"));
    setModal(true);
    Label1 = new QLabel(QStringLiteral("Username:"), this);
    txtUsername = new QLineEdit(this);
    txtUsername->setObjectName(QStringLiteral("txtUsername"));
    Label2 = new QLabel(QStringLiteral("Password:"), this);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, &frmPrivilege::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(txtUsername, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(txtPassword, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    // Wide enough for the whole caption in the window manager's title bar
    // (a bold title font and the window's buttons beside it).
    setMinimumWidth(CaptionRoom(windowTitle(), font()));
}

int frmPrivilege::CaptionRoom(const QString& caption, const QFont& font)
{
    // Measures the caption in a bold font a quarter larger than the given one, then adds 200
    // pixels of room.
    QFont title(font);
    title.setBold(true);
    // pointSizeF() is -1 for a font sized in pixels, so that case scales the pixel size: 12
    // becomes 15, and 13 becomes 16 because the division is whole-number.
    if (title.pointSizeF() > 0)
        title.setPointSizeF(title.pointSizeF() * 1.25);
    else
        title.setPixelSize(title.pixelSize() * 5 / 4);
    return QFontMetrics(title).horizontalAdvance(caption) + 200;
}

void frmPrivilege::cmdOK_Click()
{
    // A mismatch leaves the flag as it was; nothing here turns privilege mode off.
    if (privilege::Matches(txtUsername->text(), txtPassword->text(), settingsFile)) modGlobals::g().PrivilegeMode = true;
    txtPassword->clear();
    accept();
}
