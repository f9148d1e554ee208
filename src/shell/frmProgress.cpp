/*
 * A dialog-style window with one progress bar; its owner sets the range and value, and nothing
 * here advances or closes it.
 */
#include "shell/frmProgress.h"

#include <QProgressBar>
#include <QVBoxLayout>

frmProgress::frmProgress(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("Loading Data Tables..."));
    auto* layout = new QVBoxLayout(this);
    progressBar = new QProgressBar(this);
    layout->addWidget(progressBar);
    TableIndex = -1;
    resize(360, 60);
}

void frmProgress::SetRange(int minimum, int maximum) { progressBar->setRange(minimum, maximum); }
void frmProgress::SetValue(int value) { progressBar->setValue(value); }
