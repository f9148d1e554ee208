// The progress window of long loads ("Loading Data Tables...").
#pragma once

#include <QWidget>

class QProgressBar;

class frmProgress : public QWidget {
    Q_OBJECT
public:
    explicit frmProgress(QWidget* parent = nullptr);
    int TableIndex = -1;
    QProgressBar* progressBar = nullptr;

    void SetRange(int minimum, int maximum);
    void SetValue(int value);
};
