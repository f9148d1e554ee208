/*
 * Shows the About box and remembers its screen position between uses. showAbout() keeps one open
 * instance, which deletes itself on closing; the constructor reads the stored position, and
 * savePlace() writes it back from the close event or, failing that, from the destructor. Positions
 * are stored in twips and converted to pixels at both ends.
 */
#include "shell/frmAbout.h"

#include "platform/ports.h"
#include "platform/settingsstore.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
const QString kApp = QStringLiteral("TAVO 6.0");
const QString kSection = QStringLiteral("Default Settings");
// A twip is 1/1440 inch, so 15 per pixel corresponds to 96 pixels per inch. Reading and saving
// must use the same factor, or the box would move at every opening.
constexpr double kTwipsPerPixel = 15.0;
}  // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ") + ports::applicationTitle());

    Image1 = new QLabel(this);
    Image1->setText(QStringLiteral("<b style='font-size:20pt;color:#1a4f8b'>TAVO</b>"));
    lblProductVersion = new QLabel(QStringLiteral("TAVO 6.0"), this);
    lblProductVersion->setObjectName(QStringLiteral("lblProductVersion"));
    QFont f = lblProductVersion->font();
    f.setPointSizeF(f.pointSizeF() * 1.4);
    f.setBold(true);
    lblProductVersion->setFont(f);
    lblWithZEV = new QLabel(QStringLiteral("with ZEV"), this);
    lblWithZEV->setObjectName(QStringLiteral("lblWithZEV"));
    auto* notice = new QLabel(QStringLiteral("Test program editor and compiler for Velkora cable and harness analyzers."),
                              this);
    notice->setWordWrap(true);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // close() sends a close event, so the position is saved there before the box is hidden and
    // deleted.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::close);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);

    auto* text = new QVBoxLayout;
    text->addWidget(lblProductVersion);
    text->addWidget(lblWithZEV);
    text->addSpacing(8);
    text->addWidget(notice);
    auto* top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    buttons->addStretch();
    top->addLayout(buttons);
    setLayout(top);
    resize(420, 180);

    bool okLeft = false;
    bool okTop = false;
    // A missing or non-numeric setting leaves its ok flag false. Left and top are judged
    // separately, so one can come from the settings while the other falls back to the middle.
    const double left = settingsstore::GetSetting(kApp, kSection, QStringLiteral("About Form Left")).toDouble(&okLeft);
    const double topTw = settingsstore::GetSetting(kApp, kSection, QStringLiteral("About Form Top")).toDouble(&okTop);
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1024, 768);
    // A stored 4500 gives 4500 / 15 = 300 pixels. With nothing stored, a screen 1024 wide and a
    // box 420 wide give 512 - 210 = 302. This needs the resize() above to have run, since width()
    // and height() enter the sum.
    const int x = okLeft ? int(left / kTwipsPerPixel) : screen.width() / 2 - width() / 2;
    const int y = okTop ? int(topTw / kTwipsPerPixel) : screen.height() / 2 - height() / 2;
    move(x, y);
}

// Catches the ways out that send no close event, such as Esc, which goes through reject().
frmAbout::~frmAbout() { savePlace(); }

frmAbout* frmAbout::showAbout()
{
    // One About box: a second click brings the open one to the front.
    static QPointer<frmAbout> open;
    // The pointer turns null once WA_DeleteOnClose has deleted the box, so the next call builds a
    // new one and reads the saved position again.
    if (!open) {
        open = new frmAbout(nullptr);
        open->setAttribute(Qt::WA_DeleteOnClose);
    }
    open->show();
    open->raise();
    open->activateWindow();
    return open;
}

void frmAbout::StartSysInfo()
{
    // This platform has no system-information tool.
    ports::MsgBox(QStringLiteral("System Information Is Unavailable At This Time"));
}

void frmAbout::closeEvent(QCloseEvent* e)
{
    savePlace();
    QDialog::closeEvent(e);
}

void frmAbout::savePlace()
{
    // A normal close comes here twice, from closeEvent() and then from the destructor; the first
    // position is the one kept.
    if (saved_) return;
    saved_ = true;
    // The reverse of the constructor's conversion: x() of 300 is stored as 4500. x() and y()
    // include the window frame, as move() does, so the box reopens in the same place.
    settingsstore::SaveSetting(kApp, kSection, QStringLiteral("About Form Left"), QString::number(x() * kTwipsPerPixel));
    settingsstore::SaveSetting(kApp, kSection, QStringLiteral("About Form Top"), QString::number(y() * kTwipsPerPixel));
}
