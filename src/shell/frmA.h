// The debug trace window: collects trace lines while tracing is on.
#pragma once

#include <QWidget>

class QListWidget;
class QToolBar;

class frmA : public QWidget {
    Q_OBJECT
public:
    explicit frmA(QWidget* parent = nullptr);
    ~frmA() override;

    int TableIndex = -1;

    // Button keys "On", "Off", "Clear".
    void Toolbar1_ButtonClick(const QString& key);
    void AddLine(const QString& line);
    QStringList Lines() const;

    // Loads the window on first use and routes the model's trace lines to it.
    static frmA* instance();
    static void unloadInstance();

    QToolBar* Toolbar1 = nullptr;
    QListWidget* lstA = nullptr;
};
