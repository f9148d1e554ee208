// The ZEV dialogs through the main window: a ".zev" program's netlists are
// arranged under a station, given a feature code and printed; saved, closed
// and reopened, the program brings the same ZEV data back, and Cancel in the
// Assembly Order leaves it unchanged and unmarked. A code name being typed is
// kept when Feature Codes is confirmed by its access key.
#include "app_fixture.h"
#include "app/Composition.h"
#include "platform/reportengine/ReportOutput.h"
#include "programfile/modNetlists.h"
#include "support/qtprinters.h"
#include "zev/ZevLists.h"
#include "zevwindows/dlgEditFeatureCodes.h"
#include "zevwindows/dlgNetlistDesc.h"
#include "zevwindows/dlgTestOrdering.h"
#include "zevwindows/frmZEVPrint.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

using namespace shelltest;

namespace {

// Previews as the user would have seen them: the window title and the
// report title of each.
class PreviewLog : public reportengine::Output {
public:
    void Preview(const reportengine::Document& doc, const QString& windowTitle, bool, QWidget*) override
    {
        titles << windowTitle + ":" + doc.pages.at(0).find("lblHeader3").at(0)->text;
    }
    reportengine::PrintResult Print(const reportengine::Document&, const QString&, bool, QWidget*) override
    {
        return reportengine::PrintResult::Printed;
    }
    QStringList titles;
};

class ZevDialogsEndToEnd : public apptest::AppTest {
protected:
    void TearDown() override
    {
        AppTest::TearDown();
        reportengine::installOutput(nullptr);
    }
    // Works in the modal dialog the tool opens, as soon as it is shown.
    template <class Dialog>
    void inDialog(const char* toolId, std::function<void(Dialog&)> work)
    {
        bool reached = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!d) return;
            reached = true;
            work(*d);
        });
        trigger(toolId);
        EXPECT_TRUE(reached) << toolId;
    }
    static QString Lists()
    {
        QStringList r;
        for (const CAssemblyRec& a : zev::AssemblyOrderList()) r << a.m_sNetlist + (a.m_bOrdered ? "+" : "-");
        for (const CNetlistInfo& i : zev::NetlistInfoList())
            r << QStringLiteral("%1@%2/%3:%4:%5")
                     .arg(i.m_sNetlistName, i.m_sStationID)
                     .arg(i.m_nMacroID)
                     .arg(i.m_sPartID)
                     .arg(i.m_bPartOfMain);
        r << zev::FeatureCodeList();
        return r.join(" ");
    }
};

}  // namespace

TEST_F(ZevDialogsEndToEnd, ArrangedNetlistsAndFeatureCodesSurviveSaveAndReopen)
{
    auto& g = modGlobals::g();
    NewProgram("Car.zev");
    for (QString name : {QString("DOORS"), QString("SEATS")}) modNetlists::AddNetlist(name);
    if (tools->Tool("ID_Save")->isEnabled()) trigger("ID_Save");
    ASSERT_FALSE(g.DataChanged);

    inDialog<dlgTestOrdering>("ID_AssemblyOrder", [](dlgTestOrdering& d) {
        EXPECT_EQ(d.windowTitle(), "Assembly Order");
        d.Tree.Selected = nullptr;
        d.NewStation();
        d.AssignPattern(2);
        d.Tree.Selected = d.Tree.Find("NetNode:DOORS");
        ASSERT_TRUE(d.DragOver(d.Tree.Find("StaNode:Station1")));
        d.DropOnTarget();
        d.AskDescription = [](const QString&, QString& text) {
            text = "front";
            return true;
        };
        d.EditNetlistDescription();
        d.btnOK->click();
    });
    inDialog<dlgEditFeatureCodes>("ID_FeatureCodes", [](dlgEditFeatureCodes& d) {
        d.AddFeatureCode();
        d.TDBGrid2->topLevelItem(1)->setCheckState(0, Qt::Checked);
        d.btnOK->click();
    });
    const QString arranged = Lists();
    EXPECT_EQ(arranged, "DOORS+ MAIN- SEATS- DOORS@Station1/2:front:0 FeatureCode1,DOORS");
    EXPECT_TRUE(g.DataChanged);

    auto log = std::make_shared<PreviewLog>();
    reportengine::installOutput(log);
    inDialog<frmZEVPrint>("ID_PrintZEVData", [](frmZEVPrint& d) {
        for (int i = 1; i <= 3; ++i) d.chkTable[size_t(i)]->setChecked(true);
        d.cmdPreview->click();
    });
    EXPECT_EQ(log->titles, (QStringList{"ActiveReport1:ZEV Feature Code Info", "ActiveReport1:ZEV Assembly Order",
                                        "ActiveReport1:ZEV Netlist Info"}));

    trigger("ID_Save");
    trigger("ID_Close");
    ASSERT_FALSE(g.ProgramOpen);
    EXPECT_EQ(Lists(), "");
    main->CommandLine = path("Programs/Car.zev");
    main->Timer2_Timer();
    ASSERT_TRUE(modGlobals::g().ProgramOpen);
    EXPECT_EQ(Lists(), arranged);

    // Cancel after a change: the lists stay and the program is unchanged.
    inDialog<dlgTestOrdering>("ID_AssemblyOrder", [](dlgTestOrdering& d) {
        QTreeWidgetItem* station = d.TreeView1->topLevelItem(1);
        ASSERT_EQ(station->text(0), "Station1");
        ASSERT_EQ(station->childCount(), 1);
        EXPECT_EQ(station->child(0)->text(0), "DOORS - front");
        d.Tree.Selected = d.Tree.Find("NetNode:DOORS");
        d.PartOfMain();
        EXPECT_TRUE(modGlobals::g().DataChanged);
        d.btnCancel->click();
    });
    EXPECT_EQ(Lists(), arranged);
    EXPECT_FALSE(modGlobals::g().DataChanged);
    EXPECT_FALSE(tools->Tool("ID_Save")->isEnabled());
}

// A code name being typed is taken, through its checks, when Feature Codes
// is confirmed with Alt+O (the access key of "&OK", which leaves the cell
// open where a click on OK moves the focus out of it): the name is kept, and
// a name refused keeps the dialog open.
TEST_F(ZevDialogsEndToEnd, AltOKeepsTheCodeNameBeingTyped)
{
    NewProgram("Car.zev");
    QString doors = "DOORS";
    modNetlists::AddNetlist(doors);
    zev::FeatureCodeList() << "FC1,DOORS" << "FC2,DOORS";
    showMainWindow();
    // F2 on the current code, a name typed over it, Alt+O.
    auto renameAndAltO = [](dlgEditFeatureCodes& d, const char* name) {
        QApplication::setActiveWindow(&d);
        d.TDBGrid1->setFocus();
        ASSERT_EQ(d.TDBGrid1->currentItem()->text(0), "FC1");
        QTest::keyClick(d.TDBGrid1, Qt::Key_F2);
        QWidget* editor = d.TDBGrid1->indexWidget(d.TDBGrid1->currentIndex());
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_O, Qt::AltModifier);
    };

    bool accepted = false;
    inDialog<dlgEditFeatureCodes>("ID_FeatureCodes", [&](dlgEditFeatureCodes& d) {
        QObject::connect(&d, &QDialog::accepted, [&accepted] { accepted = true; });
        renameAndAltO(d, "RENAMED");
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(zev::FeatureCodeList(), (QStringList{"FC2,DOORS", "RENAMED,DOORS"}));

    // Another code's name: refused; the dialog is still open after OK.
    zev::FeatureCodeList() = QStringList{"FC1,DOORS", "FC2,DOORS"};
    prompts().shown.clear();
    bool openAfterOK = false;
    inDialog<dlgEditFeatureCodes>("ID_FeatureCodes", [&](dlgEditFeatureCodes& d) {
        QObject::connect(d.btnOK, &QPushButton::clicked, &d, [&d, &openAfterOK] {
            openAfterOK = d.isVisible();
            d.btnCancel->click();
        });
        renameAndAltO(d, "FC2");
    });
    EXPECT_TRUE(openAfterOK);
    EXPECT_EQ(prompts().lastText(), "Each Feature Code must have a unique name.");
    EXPECT_EQ(zev::FeatureCodeList(), (QStringList{"FC1,DOORS", "FC2,DOORS"}));
}

namespace {

// Keys into the ZEV dialogs as the user types them: a program with the
// netlist DOORS arranged under the station S1 (pattern 1) and the feature
// codes FC1 and FC2, the dialogs opened through their tools.
class ZevDialogKeys : public ZevDialogsEndToEnd {
protected:
    void SetUp() override
    {
        ZevDialogsEndToEnd::SetUp();
        NewProgram("Keys.zev");
        QString doors = "DOORS";
        modNetlists::AddNetlist(doors);
        zev::AssemblyOrderList().Add("DOORS", true);
        zev::AssemblyOrderList().Add("MAIN", false);
        zev::NetlistInfoList().Add("DOORS", "", "S1", 1, true, false);
        zev::FeatureCodeList() << "FC1,DOORS" << "FC2";
        // Saved: the test compile asks nothing before its dialog.
        modGlobals::SetDataChanged(true);
        trigger("ID_Save");
        showMainWindow();
    }
    // Works in the modal dialog the tool opens; a dialog the keys left open
    // is cancelled after the work.
    void inModal(const char* toolId, const std::function<void(QDialog&)>& work)
    {
        bool reached = false;
        QTimer::singleShot(0, [&] {
            QPointer<QDialog> d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            reached = true;
            QApplication::setActiveWindow(d);
            work(*d);
            if (d && d->isVisible()) d->reject();
        });
        trigger(toolId);
        EXPECT_TRUE(reached) << toolId;
    }
    // The key pressed into whatever has the focus.
    static void Key(Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, mods);
        QApplication::processEvents();
    }
    static void Typed(const QString& text)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, text);
    }
    // Alt and the letter of a button that closes the dialog: the button
    // shows itself pressed for a moment, then is clicked. True when the
    // dialog closed.
    static bool ClosedByAccessKey(QDialog& d, Qt::Key key)
    {
        Key(key, Qt::AltModifier);
        return QTest::qWaitFor([&d] { return !d.isVisible(); }, 5000);
    }
    // Tab until the widget has the focus, as the user reaches it.
    static void TabTo(QWidget* w)
    {
        for (int i = 0; i < 20 && QApplication::focusWidget() != w; ++i) Key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w) << w->objectName().toStdString();
    }
    static QString EditedText()
    {
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return editor ? editor->text() : QStringLiteral("(no text box has the keys)");
    }
    // Starts editing the name of the station S1 in Assembly Order (Ctrl+R)
    // and types over it.
    static void TypeStationName(dlgTestOrdering& d, const QString& name)
    {
        d.TreeView1->setFocus();
        d.TreeView1->setCurrentItem(d.TreeView1->topLevelItem(1));
        ASSERT_EQ(d.TreeView1->currentItem()->text(0), "S1");
        Key(Qt::Key_R, Qt::ControlModifier);
        ASSERT_EQ(EditedText(), "S1");
        Typed(name);
    }
    // Starts editing the name of the code FC1 in Feature Codes (F2) and
    // types over it.
    static void TypeCodeName(dlgEditFeatureCodes& d, const QString& name)
    {
        d.TDBGrid1->setFocus();
        ASSERT_EQ(d.TDBGrid1->currentItem()->text(0), "FC1");
        Key(Qt::Key_F2);
        ASSERT_EQ(EditedText(), "FC1");
        Typed(name);
    }
    static QString StationOf(const QString& netlist)
    {
        for (const CNetlistInfo& i : zev::NetlistInfoList())
            if (i.m_sNetlistName == netlist) return i.m_sStationID;
        return QString();
    }
};

}  // namespace

// Alt+O while a station name is being typed presses OK, as in the other ZEV
// dialogs, and the name is kept as typed.
TEST_F(ZevDialogKeys, AltOInAssemblyOrderKeepsTheStationNameBeingTyped)
{
    bool accepted = false;
    inModal("ID_AssemblyOrder", [&](QDialog& dialog) {
        auto& d = static_cast<dlgTestOrdering&>(dialog);
        QObject::connect(&d, &QDialog::accepted, [&accepted] { accepted = true; });
        TypeStationName(d, "ZZ");
        EXPECT_TRUE(ClosedByAccessKey(d, Qt::Key_O));
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(StationOf("DOORS"), "ZZ");
}

// An Alt+letter that no control of the dialog takes, pressed while a name
// is being edited in any of the ZEV dialogs, types nothing into it: Return
// then stores the name as the user typed it.
class AltKeyNoControlTakes : public ZevDialogKeys,
                             public ::testing::WithParamInterface<std::pair<Qt::Key, Qt::KeyboardModifiers>> {};

TEST_P(AltKeyNoControlTakes, TypesNothingIntoTheNameBeingEdited)
{
    const auto [key, mods] = GetParam();
    // The key into the text being edited, which stays as typed; Return then
    // stores it.
    auto pressThenReturn = [key, mods](const char* typed) {
        Key(key, mods);
        EXPECT_EQ(EditedText(), typed);
        Key(Qt::Key_Return);
    };
    inModal("ID_AssemblyOrder", [&](QDialog& dialog) {
        auto& d = static_cast<dlgTestOrdering&>(dialog);
        TypeStationName(d, "ZZ");
        pressThenReturn("ZZ");
        EXPECT_EQ(d.TreeView1->topLevelItem(1)->text(0), "ZZ");

        // The description of a netlist (Ctrl+D) in its own dialog.
        d.TreeView1->setCurrentItem(d.TreeView1->topLevelItem(1)->child(0));
        QTimer::singleShot(0, [&] {
            auto* desc = qobject_cast<dlgNetlistDesc*>(QApplication::activeModalWidget());
            if (!desc) return;
            QApplication::setActiveWindow(desc);
            desc->TextBox1->setFocus();
            Typed("front");
            pressThenReturn("front");
            if (desc->isVisible()) desc->reject();
        });
        Key(Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(d.TreeView1->topLevelItem(1)->child(0)->text(0), "DOORS - front");
        QApplication::setActiveWindow(&d);
        d.TreeView1->setFocus();
        Key(Qt::Key_Return);  // OK, the default button
    });
    EXPECT_EQ(StationOf("DOORS"), "ZZ");

    inModal("ID_FeatureCodes", [&](QDialog& dialog) {
        auto& d = static_cast<dlgEditFeatureCodes&>(dialog);
        TypeCodeName(d, "ZZ");
        pressThenReturn("ZZ");
        EXPECT_TRUE(ClosedByAccessKey(d, Qt::Key_O));
    });
    EXPECT_EQ(zev::FeatureCodeList(), (QStringList{"FC2", "ZZ,DOORS"}));
}

INSTANTIATE_TEST_SUITE_P(ZevDialogKeys, AltKeyNoControlTakes,
                         ::testing::Values(std::pair{Qt::Key_Z, Qt::KeyboardModifiers(Qt::AltModifier)},
                                           std::pair{Qt::Key_Q, Qt::KeyboardModifiers(Qt::AltModifier)},
                                           std::pair{Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier},
                                           std::pair{Qt::Key_5, Qt::KeyboardModifiers(Qt::AltModifier)}),
                         [](const auto& info) {
                             return QKeySequence(info.param.first | info.param.second)
                                 .toString()
                                 .remove('+')
                                 .toStdString();
                         });

// Return in the ZEV dialogs: on a focused button (reached by Tab) it presses
// that button and no other, as Space does; with the focus elsewhere it does
// what the dialog did with it before (the default button, or nothing where
// there is none).
struct ReturnCase {
    const char* name;
    const char* tool;
    // The control given the focus by Tab: a button by its caption, or the
    // object name of another control.
    const char* focus;
    // The button Return presses, by its caption; empty for none.
    const char* pressed;
};
void PrintTo(const ReturnCase& c, std::ostream* os) { *os << c.name; }

class ReturnKey : public ZevDialogKeys, public ::testing::WithParamInterface<ReturnCase> {
protected:
    static QWidget* Control(QDialog& d, const QString& name)
    {
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text().remove('&') == name) return b;
        return d.findChild<QWidget*>(name);
    }
};

TEST_P(ReturnKey, PressesTheFocusedButtonOnly)
{
    const ReturnCase c = GetParam();
    QStringList pressed;
    inModal(c.tool, [&](QDialog& d) {
        for (QPushButton* b : d.findChildren<QPushButton*>())
            QObject::connect(b, &QPushButton::clicked, [&pressed, b] { pressed << b->text().remove('&'); });
        QWidget* target = Control(d, QLatin1String(c.focus));
        ASSERT_NE(target, nullptr) << c.focus;
        ASSERT_TRUE(target->isEnabled()) << c.focus;
        TabTo(target);
        Key(Qt::Key_Return);
    });
    EXPECT_EQ(pressed, c.pressed[0] ? QStringList{QLatin1String(c.pressed)} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    ZevDialogKeys, ReturnKey,
    ::testing::Values(ReturnCase{"FeatureCodesOK", "ID_FeatureCodes", "OK", "OK"},
                      ReturnCase{"FeatureCodesCancel", "ID_FeatureCodes", "Cancel", "Cancel"},
                      ReturnCase{"FeatureCodesCheckAll", "ID_FeatureCodes", "Check All", "Check All"},
                      ReturnCase{"FeatureCodesUncheckAll", "ID_FeatureCodes", "Uncheck All", "Uncheck All"},
                      ReturnCase{"FeatureCodesCodeGrid", "ID_FeatureCodes", "TDBGrid1", ""},
                      ReturnCase{"FeatureCodesNetlistGrid", "ID_FeatureCodes", "TDBGrid2", ""},
                      ReturnCase{"AssemblyOrderOK", "ID_AssemblyOrder", "OK", "OK"},
                      ReturnCase{"AssemblyOrderCancel", "ID_AssemblyOrder", "Cancel", "Cancel"},
                      ReturnCase{"AssemblyOrderTree", "ID_AssemblyOrder", "TreeView1", "OK"},
                      ReturnCase{"PrintPreview", "ID_PrintZEVData", "Preview", "Preview"},
                      ReturnCase{"PrintPrint", "ID_PrintZEVData", "Print", "Print"},
                      ReturnCase{"PrintCancel", "ID_PrintZEVData", "Cancel", "Cancel"},
                      ReturnCase{"PrintFeatureCodesBox", "ID_PrintZEVData", "chkTable1", "Preview"},
                      ReturnCase{"SelectCodesCancel", "ID_ZEVTestCompile", "Cancel", "Cancel"},
                      ReturnCase{"SelectCodesCheckAll", "ID_ZEVTestCompile", "Check All", "Check All"},
                      ReturnCase{"SelectCodesUncheckAll", "ID_ZEVTestCompile", "Uncheck All", "Uncheck All"}),
    [](const auto& info) { return std::string(info.param.name); });

// Tab while the name in the last row of the tree is being edited (Shift+Tab
// in the first) ends the edit, keeping the name typed, and moves the keys on
// to the next (previous) control: the same name no longer opens again at
// every Tab, which kept the keyboard in the tree. Elsewhere Tab goes on to
// the next name, as before.
TEST_F(ZevDialogKeys, TabPastTheLastNameMovesOnToTheNextControl)
{
    inModal("ID_FeatureCodes", [&](QDialog& dialog) {
        auto& d = static_cast<dlgEditFeatureCodes&>(dialog);
        d.TDBGrid1->setFocus();
        // FC1 (first row): Tab goes on to FC2's name.
        Key(Qt::Key_F2);
        Typed("FRONT");
        Key(Qt::Key_Tab);
        EXPECT_EQ(EditedText(), "FC2");
        // FC2 (last row): Tab leaves the grid.
        Typed("REAR");
        Key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d.TDBGrid2);
        EXPECT_EQ(d.TDBGrid1->indexWidget(d.TDBGrid1->currentIndex()), nullptr);
        // Back to the first name: Shift+Tab leaves the grid backwards.
        d.TDBGrid1->setFocus();
        d.TDBGrid1->setCurrentItem(d.TDBGrid1->topLevelItem(0));
        Key(Qt::Key_F2);
        EXPECT_EQ(EditedText(), "FRONT");
        Typed("FIRST");
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_FALSE(d.TDBGrid1->isAncestorOf(QApplication::focusWidget()));
        EXPECT_NE(QApplication::focusWidget(), d.TDBGrid1);
        TabTo(d.btnOK);
        Key(Qt::Key_Return);
    });
    EXPECT_EQ(zev::FeatureCodeList(), (QStringList{"REAR", "FIRST,DOORS"}));

    inModal("ID_AssemblyOrder", [&](QDialog& dialog) {
        auto& d = static_cast<dlgTestOrdering&>(dialog);
        // S1, collapsed, is the last row.
        d.TreeView1->topLevelItem(1)->setExpanded(false);
        TypeStationName(d, "ZZ");
        Key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d.btnOK);
        EXPECT_EQ(d.TreeView1->topLevelItem(1)->text(0), "ZZ");
        Key(Qt::Key_Return);
    });
    EXPECT_EQ(StationOf("DOORS"), "ZZ");
}
