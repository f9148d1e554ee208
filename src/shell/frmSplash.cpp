/*
 * A frameless start-up window that ends in one of two ways. When Timer1 runs out, timerElapsed is
 * emitted and the window closes; a key press or a click on the picture goes to abort() instead.
 * Both ways pass through closeEvent, which emits closed, so a listener tells them apart with
 * Aborted().
 */
#include "shell/frmSplash.h"

#include "core/ProgramVersion.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

frmSplash::frmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("TAVO 6.0"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x1a, 0x4f, 0x8b));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);

    TAVOImage = new QLabel(this);
    TAVOImage->setObjectName(QStringLiteral("TAVOImage"));
    TAVOImage->setText(QStringLiteral("<div style='font-size:36pt;font-weight:bold'>TAVO 6.0</div>"
                                      "<div style='font-size:11pt'>Velkora cable and harness test programs</div>"));
    TAVOImage->setAlignment(Qt::AlignCenter);
    // The label receives its own mouse events, so clicks on the picture are caught by a filter;
    // the other two labels have none.
    TAVOImage->installEventFilter(this);
    lblEdition = new QLabel(QStringLiteral(" with ZEV"), this);
    lblEdition->setAlignment(Qt::AlignCenter);
    Release = new QLabel(BuildLine(core::Version.Major, core::Version.Minor, core::Version.Revision), this);
    Release->setObjectName(QStringLiteral("Release"));
    Release->setAlignment(Qt::AlignHCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->addWidget(TAVOImage);
    layout->addWidget(lblEdition);
    layout->addWidget(Release);
    lblEdition->setVisible(true);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        // Emitted before close(), so directly connected slots finish their work before closed is
        // emitted.
        emit timerElapsed();
        close();
    });
    Timer1->start();
    // Lets the window take keyboard focus, which keyPressEvent depends on.
    setFocusPolicy(Qt::StrongFocus);
}

QString frmSplash::BuildLine(int major, int minor, int revision)
{
    return QStringLiteral("(Build %1.%2.%3)").arg(major).arg(minor).arg(revision);
}

void frmSplash::keyPressEvent(QKeyEvent*) { abort(); }

void frmSplash::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    emit closed();
}

bool frmSplash::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == TAVOImage && e->type() == QEvent::MouseButtonPress) {
        abort();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void frmSplash::abort()
{
    // Set before close(), which emits closed before it returns; a listener asking Aborted() at
    // that moment must already get true.
    aborted_ = true;
    // Closing the window does not stop the timer; left running, it would still emit timerElapsed
    // after the user had aborted.
    Timer1->stop();
    close();
}
