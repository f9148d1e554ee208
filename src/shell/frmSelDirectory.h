// The folder picker ("Select Directory") of the program settings window: a
// folder tree starting at the given folder; OK returns the chosen folder,
// Cancel or Escape leaves it unchanged.
#pragma once

#include <QDialog>

class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

class frmSelDirectory : public QDialog {
    Q_OBJECT
public:
    // start: the folder to begin in; one that cannot be read falls back to
    // the home folder.
    explicit frmSelDirectory(const QString& start, QWidget* parent = nullptr);

    QString Path() const { return path_; }

    // Shows the picker modally; on OK folder becomes the chosen one and true
    // is returned; otherwise folder is unchanged.
    static bool Choose(QString& folder, QWidget* parent = nullptr);

    QLabel* lblCurDir = nullptr;
    QTreeView* Dir = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void setPath(const QString& path);
    QFileSystemModel* model_ = nullptr;
    QString path_;
};
