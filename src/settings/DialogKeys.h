// The keys of the settings and properties dialogs, seen before their
// controls: Escape acts as Cancel (the dialog's reject), but on an open list
// it closes the list alone; Enter moves the focus on as Tab does (in a box of
// several lines it starts a new line), and a text box that receives the focus
// has its whole text selected.
#pragma once

#include <QObject>

class QDialog;
class QPushButton;
class QTabWidget;
class QWidget;

class DialogKeys : public QObject {
    Q_OBJECT
public:
    // Watches the dialog and every control it holds now.
    explicit DialogKeys(QDialog* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDialog* dialog_;
};

// The body the settings and properties dialogs share: the pages above, OK
// and Cancel at the bottom right (neither pressed by Enter), and leftButton,
// when given, at the bottom left.
void LayOutPagesAndButtons(QDialog* dialog, QTabWidget* pages, QPushButton*& cmdOK, QPushButton*& cmdCancel,
                           QWidget* leftButton = nullptr);
