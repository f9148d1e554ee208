// The start-up splash: the product picture and the build line. After one
// second it has the main window prepared (ShowYourself) and closes itself; a
// key press or a click on the picture ends the whole program at once.
#pragma once

#include <QWidget>

class QLabel;
class QTimer;

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    QLabel* TAVOImage = nullptr;
    QLabel* Release = nullptr;
    QLabel* lblEdition = nullptr;
    QTimer* Timer1 = nullptr;

    // "(Build major.minor.revision)".
    static QString BuildLine(int major, int minor, int revision);

    // The user ended the program from the splash.
    bool Aborted() const { return aborted_; }

signals:
    // Timer1 fired: prepare the main window.
    void timerElapsed();
    // The splash has closed (by its timer or by the user).
    void closed();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void abort();
    bool aborted_ = false;
};
