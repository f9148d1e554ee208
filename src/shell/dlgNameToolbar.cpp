/*
 * Prompts for a toolbar name and holds the dialog open until the text passes CheckToolbarName or
 * the user leaves. OK, or Enter through the default button, runs the check against the list given
 * at construction; a refusal shows the message and returns to the text box. The caller runs the
 * dialog, then reads OKed() before relying on Name().
 */
#include "shell/dlgNameToolbar.h"

#include "platform/ports.h"
#include "shell/ToolbarCustomizing.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

dlgNameToolbar::dlgNameToolbar(const QStringList& listed, QWidget* parent) : QDialog(parent), listed_(listed)
{
    setObjectName(QStringLiteral("dlgNameToolbar"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Toolbar Name:"), this);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMinimumWidth(240);
    Label1->setBuddy(Text1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnOK->setAutoDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Without this the button would be auto-default, and Enter while it has the focus would press
    // Cancel through the default-button handling.
    btnCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addWidget(Label1);
    layout->addWidget(Text1);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &dlgNameToolbar::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &dlgNameToolbar::btnCancel_Click);
    // Enter in the text box presses OK, the default button (once: the text
    // box passes Enter on to the dialog).
}

QString dlgNameToolbar::Name() const { return Text1->text(); }

void dlgNameToolbar::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Each showing starts as not accepted, so a dialog shown again can't report an earlier OK, and
    // leaving by the window frame or Esc counts as cancelled.
    oked_ = false;
    Text1->setFocus();
    Text1->selectAll();
}

void dlgNameToolbar::btnOK_Click()
{
    QString message;
    const auto check = toolbarcustomizing::CheckToolbarName(Text1->text(), listed_, &message);
    if (check != toolbarcustomizing::NameCheck::Accepted) {
        ports::MsgBox(message, ports::Buttons::OK, ports::Icon::Critical, ports::applicationTitle());
        // A duplicate or reserved name is selected so that typing replaces it; a blank entry just
        // gets the focus back.
        if (check != toolbarcustomizing::NameCheck::Blank) Text1->selectAll();
        Text1->setFocus();
        return;
    }
    // Set before accept(), which ends the modal loop and lets the caller read OKed().
    oked_ = true;
    accept();
}

void dlgNameToolbar::btnCancel_Click()
{
    oked_ = false;
    reject();
}
