// "Add New Connector" and "Add New Wire" belong to their table alone: shown
// over the main window, they outlive it when the program ends with the main
// window going first, and the table then destroys each exactly once.
#include "app_fixture.h"
#include "editors/frame/TableEditorTemplate.h"
#include "model/CNetList.h"
#include "model/modDetailDialog.h"
#include "platform/grid/TableGridView.h"
#include "shell/MainWorkspace.h"
#include "shell/modNetlistTabs.h"
#include "support/netlists.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

class DetailDialogOwner : public apptest::AppTest {
protected:
    void SetUp() override
    {
        shell::installTabStrip(nullptr);
        AppTest::SetUp();
    }
    void TearDown() override
    {
        AppTest::TearDown();
        shell::installTabStrip(nullptr);
    }
    QWidget* KeyTarget(TableEditorTemplate* w) const
    {
        QWidget* editor = w->TDBGrid1->cellEditor();
        if (auto* cb = qobject_cast<QComboBox*>(editor)) editor = cb->lineEdit();
        return editor ? editor : static_cast<QWidget*>(w->TDBGrid1);
    }
    void Key(TableEditorTemplate* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(KeyTarget(w), key, mods);
        QApplication::processEvents();
    }
    void Type(TableEditorTemplate* w, const char* keys)
    {
        for (const char* k = keys; *k; ++k) {
            QTest::keyClick(KeyTarget(w), *k);
            QApplication::processEvents();
        }
    }
};

TEST_F(DetailDialogOwner, TheMainWindowGoingFirstLeavesEachDialogToItsTable)
{
    struct Case {
        const char* name;
        std::vector<const char*> cells;  // typed into a new pin row, Tab after each
        qint16 table;                    // whose dialog the last cell opens
        const char* title;
    };
    const Case cases[] = {
        {"unknown connector", {"J9"}, tblConnector, "Add New Connector"},
        {"unknown wire", {"J1", "1", "W9"}, tblWire, "Add New Wire"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell::InstallMainWindowFrame(*main);
        // The case before left its lock behind with its main window: each
        // case names a program of its own.
        NewProgram(QStringLiteral("Detail%1.tvf").arg(&c - cases));
        CNetList* netlist = modGlobals::g().MainNetlist;
        testsupport::SetRows(*netlist->ConnectorTable, {{"J1", 2, 0, "", "", ""}});
        showMainWindow();
        trigger("ID_Pins");
        auto* pins = dynamic_cast<TableEditorTemplate*>(netlist->PinTable->TableForm.get());
        ASSERT_NE(pins, nullptr);
        pins->TDBGrid1->setFocus();
        QApplication::processEvents();

        Key(pins, Qt::Key_End, Qt::ControlModifier);
        for (const char* cell : c.cells) {
            Type(pins, cell);
            if (cell != c.cells.back()) Key(pins, Qt::Key_Tab);
        }
        // Leaving the last cell opens the dialog; the user gives it up with
        // Escape.
        QString shownTitle;
        bool overTheMainWindow = false;
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible()) return;
            watch.stop();
            shownTitle = d->windowTitle();
            overTheMainWindow = d->windowHandle() && d->windowHandle()->transientParent() == main->windowHandle();
            QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Escape);
        });
        watch.start();
        Key(pins, Qt::Key_Tab);
        watch.stop();
        ASSERT_EQ(shownTitle, QString::fromLatin1(c.title));
        EXPECT_TRUE(overTheMainWindow) << "the dialog stands over the main window";

        CTable* owner = netlist->GetTable(c.table);
        QPointer<QDialog> dialog = dynamic_cast<QDialog*>(modDetailDialog::RecordDialog(*owner));
        ASSERT_FALSE(dialog.isNull());
        int destroyed = 0;
        QObject::connect(dialog.data(), &QObject::destroyed, [&destroyed] { ++destroyed; });

        main.reset();
        EXPECT_FALSE(dialog.isNull()) << "the main window took its table's dialog with it";
        EXPECT_EQ(modDetailDialog::RecordDialog(*owner), dynamic_cast<IRecordDetailDialog*>(dialog.data()));

        modGlobals::ResetState();
        EXPECT_TRUE(dialog.isNull());
        EXPECT_EQ(destroyed, 1);

        // The next case starts with a main window of its own.
        shell::installTabStrip(nullptr);
        main = std::make_unique<frmMDIMain>();
        tools = main->MainToolbars;
    }
}

}  // namespace
