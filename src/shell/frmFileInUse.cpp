/*
 * Shows who holds a program's lock and since when, and takes the user's answer. The constructor
 * reads the lock file once and picks the message and buttons by Purpose; ShowFor and ShowForSave
 * build the dialog on the stack and run it modally. cancelled_ starts true and only cmdOpen_Click
 * clears it, so every other way out counts as cancelling. That handler also gives up this
 * instance's own lock, which is why the caller must not assume it is still held after "Open
 * Anyway".
 */
#include "shell/frmFileInUse.h"

#include "model/modGlobals.h"
#include "programfile/modFileManagement.h"
#include "shell/LockFile.h"
#include "shell/frmMDIMain.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QVBoxLayout>

frmFileInUse::frmFileInUse(const QString& path, QWidget* parent, Purpose purpose) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFileInUse"));
    setWindowTitle(QStringLiteral("File In Use"));
    setModal(true);

    // A lock that cannot be read does not stop the dialog: the user and the date then both read
    // "unknown".
    const modGlobals::LockInfo info = modGlobals::ReadLockFile(path);
    const QString user = info.readable ? info.user : QStringLiteral("unknown");
    const QString date = info.readable ? ReformatDate(info.date) : QStringLiteral("unknown");

    lblFilename = new QLabel(modFileManagement::GetFileName(path) + QStringLiteral(" is locked for editing."), this);
    lblUser = new QLabel(QStringLiteral("   User: ") + user, this);
    lblDate = new QLabel(QStringLiteral("   On: ") + date, this);
    lblMsg = new QLabel(purpose == Purpose::Open
                            ? QStringLiteral("Select 'Cancel' then open at a later date.\r\n\r\n"
                                             "If you believe that the file is not actually opened by\r\n"
                                             "the user specified above, select 'Open Anyway'.\r\n"
                                             "WARNING: Data may be lost.")
                        : purpose == Purpose::SaveNew
                            // Cancel here drops the program File > New has just made.
                            ? QStringLiteral("Select 'Cancel' to close the new program without saving it,\r\n"
                                             "then choose File > New again and save it under another name.")
                            : QStringLiteral("Select 'Cancel' then save under another name."),
                        this);
    for (QLabel* l : {lblFilename, lblUser, lblDate, lblMsg}) l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long program name, or a lock (another's, perhaps damaged) naming a
    // long user, is broken into lines, or cut where it cannot be broken: the
    // dialog takes the width of its message and stays on the screen with its
    // buttons.
    for (QLabel* l : {lblFilename, lblUser, lblDate}) {
        l->setWordWrap(true);
        // Ignored takes the width hints of these three labels out of the layout. lblMsg is left
        // out of the loop because its lines are already broken by hand and set the width.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    lblFilename->setObjectName(QStringLiteral("lblFilename"));
    lblUser->setObjectName(QStringLiteral("lblUser"));
    lblDate->setObjectName(QStringLiteral("lblDate"));
    lblMsg->setObjectName(QStringLiteral("lblMsg"));

    auto* image = new QLabel(this);
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));

    cmdOpen = new QPushButton(QStringLiteral("Open Anyway"), this);
    cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // As the default button, Cancel answers Enter until the focus moves to the other button.
    cmdCancel->setDefault(true);
    connect(cmdOpen, &QPushButton::clicked, this, &frmFileInUse::cmdOpen_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A program another instance holds is never written over from here.
    if (purpose != Purpose::Open) {
        cmdOpen->setEnabled(false);
        cmdOpen->hide();
    }

    auto* top = new QHBoxLayout;
    top->addWidget(image, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->addWidget(lblFilename);
    texts->addWidget(lblUser);
    texts->addWidget(lblDate);
    texts->addSpacing(8);
    texts->addWidget(lblMsg);
    top->addLayout(texts);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOpen);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
}

void frmFileInUse::cmdOpen_Click()
{
    // This instance's own lock (of the program open so far) is released; the
    // found lock is replaced when the chosen program's lock is written.
    auto& g = modGlobals::g();
    modGlobals::DeleteLockFile(g.LockedFilePath);
    // MDIForm_Unload deletes the lock named by this path unless it is empty, so clearing it keeps
    // the shut-down from going after a lock already released.
    g.LockedFilePath.clear();
    // ShowFor reads this flag once exec() returns, not the dialog's result code.
    cancelled_ = false;
    accept();
}

bool frmFileInUse::ShowFor(const QString& path)
{
    frmFileInUse dlg(path, frmMDIMain::instance());
    dlg.exec();
    return dlg.Cancelled();
}

void frmFileInUse::ShowForSave(const QString& path, bool newProgram)
{
    frmFileInUse dlg(path, frmMDIMain::instance(), newProgram ? Purpose::SaveNew : Purpose::Save);
    // The result is not used: with cmdOpen hidden and disabled, the user can only dismiss the
    // dialog.
    dlg.exec();
}

QString frmFileInUse::ReformatDate(const QString& text)
{
    // Any single non-digit separates the numbers, and whatever follows the seconds lands in
    // capture 7. The first number has at most two digits, so a text starting with a four-digit
    // year does not match and is returned unchanged. The numbers are not checked for range, nor
    // are the first two swapped.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2})\\D(\\d{1,2})\\D(\\d{2,4})\\s+(\\d{1,2})\\D(\\d{2})\\D(\\d{2})\\s*(.*)$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) return text;
    // The last two digits serve both lengths: 2024 and 24 both give 24.
    const QString year = m.captured(3).right(2);
    // toInt drops leading zeros from the first two numbers and the hour, while minutes and seconds
    // stay text to keep theirs: "03-07-2024 09:05:02 PM" becomes "3/7/24 9:05:02 PM".
    QString out = QString::number(m.captured(1).toInt()) + QLatin1Char('/') + QString::number(m.captured(2).toInt()) +
                  QLatin1Char('/') + year + QLatin1Char(' ') + QString::number(m.captured(4).toInt()) +
                  QLatin1Char(':') + m.captured(5) + QLatin1Char(':') + m.captured(6);
    const QString designator = m.captured(7).trimmed();
    // A time without a designator, such as 14:05:02, keeps its hour as written and gets no
    // trailing space.
    if (!designator.isEmpty()) out += QLatin1Char(' ') + designator;
    return out;
}
