/*
 * Shows the stage and progress of a running job. Each update changes a widget and then calls
 * processEvents, so the change is painted while the job still holds the thread. ProgressRange
 * comes before Progress, since it reveals the bar and sets the limits that Progress clamps to.
 */
#include "zevwindows/frmNews.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

frmNews::frmNews(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmNews"));
    setWindowTitle(QStringLiteral("Processing ..."));
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setMinimumWidth(320);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setVisible(false);
    layout->addWidget(lblMsg);
    layout->addWidget(ProgressBar1);
}

frmNews::~frmNews() = default;

void frmNews::ShowWindow()
{
    show();
    QCoreApplication::processEvents();
}

void frmNews::Status(const QString& text)
{
    lblMsg->setText(text);
    QCoreApplication::processEvents();
}

void frmNews::ProgressRange(int maximum)
{
    // A negative maximum becomes 0; Qt draws the range 0 to 0 as a busy indicator.
    ProgressBar1->setRange(0, qMax(0, maximum));
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    QCoreApplication::processEvents();
}

void frmNews::Progress(int value)
{
    // With a maximum of 10, a value of 12 shows as 10; QProgressBar itself would ignore it.
    ProgressBar1->setValue(qBound(ProgressBar1->minimum(), value, ProgressBar1->maximum()));
    QCoreApplication::processEvents();
}

void frmNews::closeEvent(QCloseEvent* event) { event->ignore(); }
