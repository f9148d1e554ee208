/*
 * Asks for a replacement label until IsUsableProgramLabel accepts one, then leaves the new path in
 * the shared ProgramFilePath, where ImportOldProgram reads it once Ask returns true.
 * ImportArchivePath and ProgramFilePath must be set before the dialog is built, since its
 * constructor takes the folder and the refused path from them.
 */
#include "import/dlgEditProgramLabel.h"

#include "import/modOldTavo.h"
#include "model/modGlobals.h"
#include "programfile/modFileManagement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

dlgEditProgramLabel::dlgEditProgramLabel(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgEditProgramLabel"));
    setWindowTitle(QStringLiteral("Edit Program Label"));
    setModal(true);
    folder_ = modFileManagement::GetFilePath(modOldTavo::ImportArchivePath());

    Label1 = new QLabel(modOldTavo::InvalidLabelMessage(modGlobals::g().ProgramFilePath), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(420);
    txtPgmLabel = new QLineEdit(this);
    txtPgmLabel->setObjectName(QStringLiteral("txtPgmLabel"));
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    // The box starts empty and textChanged comes only with a change, so the button has to start
    // disabled.
    btnOK->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(txtPgmLabel);
    layout->addLayout(buttons);

    connect(txtPgmLabel, &QLineEdit::textChanged, this,
            [this](const QString& text) { btnOK->setEnabled(!text.isEmpty()); });
    connect(btnOK, &QPushButton::clicked, this, &dlgEditProgramLabel::btnOK_Click);
}

void dlgEditProgramLabel::btnOK_Click()
{
    const QString label = txtPgmLabel->text();
    if (label.isEmpty()) return;
    if (!modOldTavo::IsUsableProgramLabel(folder_, label)) {
        Label1->setText(modOldTavo::InvalidLabelMessage(label));
        // Clearing also fires textChanged, which disables OK until something is typed.
        txtPgmLabel->clear();
        txtPgmLabel->setFocus();
        return;
    }
    // Avoids a doubled slash: "/" with label "A" gives "/A.tvf", "/x" gives "/x/A.tvf".
    const QString sep = folder_.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    modGlobals::g().ProgramFilePath = folder_ + sep + label + QStringLiteral(".tvf");
    accept();
}

bool dlgEditProgramLabel::Ask(QWidget* parent)
{
    dlgEditProgramLabel dlg(parent);
    return dlg.exec() == QDialog::Accepted;
}
