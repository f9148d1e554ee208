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
#include "zevwindows/dlgTestOrdering.h"
#include "zevwindows/frmZEVPrint.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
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
