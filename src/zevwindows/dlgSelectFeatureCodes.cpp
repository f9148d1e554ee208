/*
 * Lists the offered feature codes with check boxes and hands on the checked names when OK is
 * pressed. The check states in the grid are the sole record of the choice: the constructor sets
 * them, Check All, Uncheck All and an imported list overwrite them, and MarkedCodes reads them at
 * OK. Run tells only whether the dialog ended with OK; the choice itself travels through
 * AppendSelectedFeatureCodes.
 */
#include "zevwindows/dlgSelectFeatureCodes.h"

#include "platform/ports.h"
#include "zev/FeatureCodeSelection.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// 2500 by 4000 twips at 15 twips a pixel.
constexpr int kMinWidth = 2500 / 15;
// Whole pixels with the fraction dropped: 2500 / 15 gives 166 and 4000 / 15 gives 266.
constexpr int kMinHeight = 4000 / 15;
}  // namespace

dlgSelectFeatureCodes::dlgSelectFeatureCodes(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgSelectFeatureCodes"));
    setWindowTitle(QStringLiteral("Select Feature Codes"));
    setMinimumSize(kMinWidth, kMinHeight);
    resize(360, 420);

    TDBGrid1 = new QTreeWidget(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setColumnCount(1);
    TDBGrid1->setHeaderLabels({QStringLiteral("Feature Codes")});
    TDBGrid1->setRootIsDecorated(false);
    TDBGrid1->setUniformRowHeights(true);
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (const QString& code : zev::OfferedFeatureCodes()) {
        auto* item = new QTreeWidgetItem(TDBGrid1, {code});
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // With each row checked from the start, pressing OK at once selects the whole list.
        item->setCheckState(0, Qt::Checked);
    }
    if (TDBGrid1->topLevelItemCount() > 0) TDBGrid1->setCurrentItem(TDBGrid1->topLevelItem(0));

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    btnOK = button("btnOK", QStringLiteral("&OK"));
    // As autoDefault is off for the buttons, OK stays the default one when the focus moves to
    // another button.
    btnOK->setDefault(true);
    btnCancel = button("btnCancel", QStringLiteral("&Cancel"));
    btnCheckAll = button("btnCheckAll", QStringLiteral("&Check All"));
    btnUncheckAll = button("btnUncheckAll", QStringLiteral("&Uncheck All"));
    btnImport = button("btnImport", QStringLiteral("&Import..."));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addSpacing(16);
    buttons->addWidget(btnCheckAll);
    buttons->addWidget(btnUncheckAll);
    buttons->addWidget(btnImport);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(TDBGrid1, 1);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &dlgSelectFeatureCodes::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCheckAll, &QPushButton::clicked, this, [this] { SetAllMarks(true); });
    connect(btnUncheckAll, &QPushButton::clicked, this, [this] { SetAllMarks(false); });
    connect(btnImport, &QPushButton::clicked, this, &dlgSelectFeatureCodes::btnImport_Click);
}

// The dialog is gone when this returns, so btnOK_Click must have stored the selection by then.
bool dlgSelectFeatureCodes::Run(QWidget* parent)
{
    dlgSelectFeatureCodes dialog(parent);
    return dialog.exec() == QDialog::Accepted;
}

QStringList dlgSelectFeatureCodes::MarkedCodes() const
{
    QStringList marked;
    for (int i = 0; i < TDBGrid1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = TDBGrid1->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked) marked << item->text(0);
    }
    return marked;
}

void dlgSelectFeatureCodes::SetAllMarks(bool marked)
{
    for (int i = 0; i < TDBGrid1->topLevelItemCount(); ++i)
        TDBGrid1->topLevelItem(i)->setCheckState(0, marked ? Qt::Checked : Qt::Unchecked);
}

void dlgSelectFeatureCodes::btnImport_Click()
{
    ports::Message m;
    m.text = QStringLiteral("This will clear all selected Feature Codes. Proceed?");
    m.title = QStringLiteral("Warning");
    m.buttons = ports::Buttons::OKCancel;
    m.icon = ports::Icon::Exclamation;
    // Asking changes no mark; the old ones are overwritten in ImportList, once a file has been
    // chosen and read.
    if (ports::prompts().MsgBox(m) != ports::Answer::OK) return;
    ImportList();
}

void dlgSelectFeatureCodes::ImportList()
{
    ports::FileDialogRequest r;
    r.title = QStringLiteral("Import");
    r.filter = QStringLiteral("Text (*.txt)|*.txt");
    const QString path = ports::prompts().GetOpenFileName(r);
    // An empty path means that no file was chosen, and the marks stay as they are.
    if (path.isEmpty()) return;
    // A file that cannot be read changes no mark.
    const std::optional<QStringList> items = zev::ReadFeatureCodeList(path);
    if (!items) return;
    for (int i = 0; i < TDBGrid1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = TDBGrid1->topLevelItem(i);
        // The comparison is exact, including upper and lower case, and rows not in the list lose
        // their mark. With rows A, B and C and a list of A and C, B ends unchecked whatever it was
        // before.
        item->setCheckState(0, items->contains(item->text(0)) ? Qt::Checked : Qt::Unchecked);
    }
    // A name that marks nothing is named before OK can build without it.
    if (const QStringList unmatched = zev::UnmatchedFeatureCodes(*items); !unmatched.isEmpty())
        ports::MsgBox(QStringLiteral("These names of the list match no feature code and mark nothing:\r\n\r\n") +
                          unmatched.join(QStringLiteral("\r\n")),
                      ports::Buttons::OK, ports::Icon::Exclamation, QStringLiteral("Warning"));
}

void dlgSelectFeatureCodes::btnOK_Click()
{
    // The names are appended, so the caller has to empty the selection before the dialog runs, as
    // ZEVTestCompile does. With no row checked an empty list is passed on and the dialog still
    // counts as accepted.
    zev::AppendSelectedFeatureCodes(MarkedCodes());
    accept();
}
