/*
 * A modal folder tree whose current item is the chosen folder. Each change of current item runs
 * setPath, which keeps path_ and the label above the tree in step. Choose wraps the whole exchange
 * and copies the path out only when the dialog was accepted.
 */
#include "shell/frmSelDirectory.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

frmSelDirectory::frmSelDirectory(const QString& start, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelDirectory"));
    setWindowTitle(QStringLiteral("Select Directory"));
    setModal(true);

    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // The model begins to load and watch the file system only once a root path is set.
    model_->setRootPath(QDir::rootPath());

    lblCurDir = new QLabel(QStringLiteral("Directory"), this);
    lblCurDir->setObjectName(QStringLiteral("lblCurDir"));
    Dir = new QTreeView(this);
    Dir->setObjectName(QStringLiteral("Dir"));
    Dir->setModel(model_);
    // Column 0 holds the name; size, type and date are hidden.
    for (int c = 1; c < model_->columnCount(); ++c) Dir->hideColumn(c);
    Dir->header()->hide();
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Must follow setModel(), which gives the view a new selection model; a connection made
    // earlier would be to the old one.
    connect(Dir->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { setPath(model_->filePath(current)); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblCurDir);
    layout->addWidget(Dir);
    layout->addLayout(buttons);
    resize(420, 420);

    // The isEmpty() test matters because QDir treats an empty path as the current directory, which
    // would pass exists().
    const QString first = QDir(start).exists() && !start.isEmpty() ? QDir(start).absolutePath() : QDir::homePath();
    const QModelIndex index = model_->index(first);
    Dir->setCurrentIndex(index);
    Dir->scrollTo(index);
    // Sets the path directly, so that path_ and the label hold the start folder even if the model
    // gave no valid index for it.
    setPath(first);
}

void frmSelDirectory::setPath(const QString& path)
{
    path_ = path;
    lblCurDir->setText(path);
}

bool frmSelDirectory::Choose(QString& folder, QWidget* parent)
{
    frmSelDirectory dlg(folder, parent);
    if (dlg.exec() != QDialog::Accepted) return false;
    folder = dlg.Path();
    return true;
}
