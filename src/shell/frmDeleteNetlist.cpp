/*
 * Lets the user pick a netlist name and hands it back; the netlist itself is not touched here.
 * Choose builds the dialog on the stack, fills it through Form_Load, runs it modally and returns
 * m_text. Ok copies the combo's text into m_text and a rejection clears it, so the caller tests
 * only for an empty name.
 */
#include "shell/frmDeleteNetlist.h"

#include "model/CNetList.h"
#include "model/modGlobals.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmDeleteNetlist::frmDeleteNetlist(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDeleteNetlist"));
    setWindowTitle(QStringLiteral("Delete Netlist"));
    setFont(QFont(QStringLiteral("Tahoma")));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Select Netlist to Delete:"), this);
    cmbNetlists = new QComboBox(this);
    cmbNetlists->setEditable(false);
    cmdOK = new QPushButton(QStringLiteral("&Ok"), this);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addWidget(Label1);
    layout->addWidget(cmbNetlists);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // With an empty list the current text is empty too, so Ok then gives the same result as
        // Cancel.
        m_text = cmbNetlists->currentText();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Cancel, Escape and the window frame all leave nothing chosen.
    connect(this, &QDialog::rejected, this, [this] { m_text.clear(); });
}

void frmDeleteNetlist::Form_Load(const QStringList& choices, const QString& shown)
{
    cmbNetlists->clear();
    cmbNetlists->addItems(choices);
    // The netlist on screen when it is offered (Enter deletes what the user
    // looks at), else the first.
    const int at = shown.isEmpty() ? -1 : int(choices.indexOf(shown));
    // With choices A, B, C, shown B gives index 1; a name not offered gives -1 and so index 0. The
    // match is case-sensitive.
    if (cmbNetlists->count() > 0) cmbNetlists->setCurrentIndex(at >= 0 ? at : 0);
}

QString frmDeleteNetlist::Choose(QWidget* parent, const QStringList& choices)
{
    frmDeleteNetlist dialog(parent);
    const CNetList* current = modGlobals::g().CurrentNetlist;
    // Without a current netlist the empty name makes Form_Load select the first choice.
    dialog.Form_Load(choices, current ? current->NetlistName() : QString());
    dialog.exec();
    return dialog.m_text;
}
