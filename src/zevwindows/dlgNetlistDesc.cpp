/*
 * Asks for one line of text and keeps in oked_ whether OK ended the dialog, so that the caller can
 * tell an accepted text from a dropped one.
 */
#include "zevwindows/dlgNetlistDesc.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

dlgNetlistDesc::dlgNetlistDesc(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgNetlistDesc"));
    setFont(QFont(QStringLiteral("Tahoma")));
    // Wide enough for its caption, which names the netlist.
    setMinimumWidth(380);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Description Text:"), this);
    TextBox1 = new QLineEdit(this);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addWidget(Label1);
    layout->addWidget(TextBox1);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        oked_ = true;
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Escape and closing the window end here too, so a dialog shown again after an OK does not
    // keep the old answer.
    connect(this, &QDialog::rejected, this, [this] { oked_ = false; });
}

void dlgNetlistDesc::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Done at each showing, because the caller sets the text after construction; typing then
    // replaces it.
    TextBox1->setFocus();
    TextBox1->selectAll();
}
