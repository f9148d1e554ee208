/*
 * Asks for a netlist name in one of two modes that share a single dialog layout. AddNetlist shows
 * the fixture option and records it in modGlobals, while AskRename hides that option and leaves
 * the global alone. Typed keys pass through eventFilter and other text through
 * HoldToCharacterRule, both relying on modNetlists::FilterNameKey. Callers read the text box after
 * exec() without looking at the dialog's result, so an empty text is what signals a cancel.
 */
#include "shell/frmRenameNetlist.h"

#include "core/StorableKeys.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "programfile/modNetlists.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmRenameNetlist::frmRenameNetlist(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRenameNetlist"));
    setFont(QFont(QStringLiteral("Tahoma")));
    auto* layout = new QVBoxLayout(this);
    lblInstructions = new QLabel(QStringLiteral("Enter a name for the New Netlist:"), this);
    txtNetlist = new QLineEdit(this);
    txtNetlist->setObjectName(QStringLiteral("txtNetlist"));
    txtNetlist->setMaxLength(modNetlists::MaxNameLength);
    txtNetlist->installEventFilter(this);
    // Text pasted or dropped into the box meets the rule of its keys.
    core::HoldToCharacterRule(txtNetlist, [](QChar c) {
        // FilterNameKey answers 0 for a refused character, passed on here as a null QChar; any
        // other code is the character to use, which may differ from the one entered.
        const int code = modNetlists::FilterNameKey(c.unicode(), modNetlists::NamesInCapitals());
        return code == 0 ? QChar() : QChar(char16_t(code));
    });
    frmOption = new QGroupBox(QStringLiteral("Fixture Table Data"), this);
    optUnique = new QRadioButton(QStringLiteral("Unique to Tab"), frmOption);
    optMain = new QRadioButton(QStringLiteral("Link to MAIN"), frmOption);
    optMain->setChecked(true);
    auto* options = new QVBoxLayout(frmOption);
    options->addWidget(optUnique);
    options->addWidget(optMain);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addWidget(lblInstructions);
    layout->addWidget(txtNetlist);
    layout->addWidget(frmOption);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Escape, or closing the window, is Cancel: the text is emptied.
    connect(this, &QDialog::rejected, this, [this] { txtNetlist->clear(); });
}

void frmRenameNetlist::cmdCancel_Click()
{
    // reject() also empties the box through the rejected signal; whichever way the dialog is
    // cancelled, the text must be gone before exec() returns to a caller that reads it.
    txtNetlist->clear();
    reject();
}

bool frmRenameNetlist::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtNetlist && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // A key with Ctrl or Alt is a command (the paste key), not a character.
        const bool command = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        // Codes below 32 are control characters, such as Backspace (8) and Return (13); they go on
        // to the line edit unfiltered.
        if (!command && text.size() == 1 && text[0].unicode() >= 32) {
            const int code = modNetlists::FilterNameKey(text[0].unicode(), modNetlists::NamesInCapitals());
            if (code == 0) {
                // Returning true swallows the key, so the refused character never reaches the box.
                ports::beeper().Beep();
                return true;
            }
            if (code != text[0].unicode()) {
                // The filter changed the character: if it turned 'a' (97) into 'A' (65), 'A' is
                // inserted here and the original key is swallowed, or both would appear. insert()
                // replaces selected text, as ordinary typing does.
                txtNetlist->insert(QString(QChar(code)));
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString frmRenameNetlist::AddNetlist(QString& name)
{
    frmOption->show();
    txtNetlist->setText(name);
    txtNetlist->selectAll();
    setWindowTitle(QStringLiteral("New Netlist"));
    exec();
    // Read after exec() has returned, so it holds the user's final choice.
    modGlobals::g().LinkFixtureToMain = optMain->isChecked();
    return legacy::Trim(txtNetlist->text());
}

QString frmRenameNetlist::AskRename(QWidget* parent, const QString& name)
{
    frmRenameNetlist dialog(parent);
    dialog.frmOption->hide();
    dialog.txtNetlist->setText(name);
    dialog.txtNetlist->selectAll();
    dialog.setWindowTitle(QStringLiteral("Rename Netlist"));
    dialog.lblInstructions->setText(QStringLiteral("Enter a New Name for the Netlist"));
    dialog.exec();
    return dialog.txtNetlist->text();
}

programfile::NetlistNameAnswer frmRenameNetlist::AskNew(QWidget* parent, const QString& proposed)
{
    frmRenameNetlist dialog(parent);
    // AddNetlist takes a non-const reference, so the const proposal is copied first.
    QString n = proposed;
    const QString name = dialog.AddNetlist(n);
    return {name, dialog.optMain->isChecked()};
}
