// The Assembly Order and Feature Codes dialogs offscreen: what OK and Cancel
// leave in the ZEV lists and the changed flags, name editing in place, drag
// and drop through the tree's steps, the popup menus and the messages.
#include "model/CNetList.h"
#include "support/fakeports.h"
#include "support/netlists.h"
#include "zev/ZevLists.h"
#include "zevwindows/dlgEditFeatureCodes.h"
#include "zevwindows/dlgTestOrdering.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Drives the two dialogs directly through their handlers, buttons and tree items, then checks what
// reached the ZEV lists, the changed flags and the prompts. Each test starts from reset globals
// holding four netlists, one named station and two feature codes. Edits stay in the open dialog
// until OK, so the tests compare Lists() and Flags() around OK or Cancel. The fake ports record
// each message shown and hand out queued answers, so an answer must be queued before the step that
// asks.
class ZevDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        modGlobals::ResetState();
        testsupport::MakeMainNetlist();
        // The counter is raised before use, so these netlists get 1, 2 and 3 after the main
        // netlist. GoogleTest builds a new fixture for each test, so it starts from 0 again.
        for (const char* n : {"DOORS", "SEATS", "ROOF"}) testsupport::AddNetlist(n, ++index_);
        auto& l = zev::lists();
        // S1 (pattern 1): DOORS; General: MAIN, SEATS, ROOF.
        l.AssemblyOrderList.Add("DOORS", true);
        for (const char* n : {"MAIN", "SEATS", "ROOF"}) l.AssemblyOrderList.Add(n, false);
        // The arguments are netlist, description, station and pattern; the last flag is the
        // part-of-MAIN mark, off here.
        l.NetlistInfoList.Add("DOORS", "front", "S1", 1, true, false);
        // The first field of each string is the code's name and the rest are its netlists, so F1
        // selects MAIN and DOORS while F2 selects none.
        l.FeatureCodeList = QStringList{"F1,MAIN,DOORS", "F2"};
    }
    void TearDown() override { modGlobals::ResetState(); }

    // The lists as text, to compare before and after.
    static QString Lists()
    {
        QStringList r;
        for (const CAssemblyRec& a : zev::AssemblyOrderList()) r << a.m_sNetlist + (a.m_bOrdered ? "+" : "-");
        // The fixture's record reads "DOORS@S1/1:front". The part-of-MAIN and complete flags are
        // not in the text, so two lists differing only there compare equal.
        for (const CNetlistInfo& i : zev::NetlistInfoList())
            r << QStringLiteral("%1@%2/%3:%4").arg(i.m_sNetlistName, i.m_sStationID).arg(i.m_nMacroID).arg(i.m_sPartID);
        r << zev::FeatureCodeList();
        return r.join(" ");
    }
    static void SetFlags(bool changed, bool sinceCompile)
    {
        modGlobals::g().DataChanged = changed;
        modGlobals::g().ChangedSinceCompile = sinceCompile;
    }
    static std::pair<bool, bool> Flags() { return {modGlobals::g().DataChanged, modGlobals::g().ChangedSinceCompile}; }

    testsupport::FakePorts ports_;
    int index_ = 0;
};

}  // namespace

TEST_F(ZevDialogs, CancelLeavesTheListsAndPutsTheChangedFlagsBack)
{
    const QString before = Lists();
    for (const auto& flags : {std::pair{true, false}, std::pair{false, true}, std::pair{false, false}}) {
        {
            // The flags must be set before the dialog is built, since Cancel has to bring back the
            // state from before it opened. Where DataChanged starts false, the edits turn it on,
            // so finding it false afterwards shows that it was put back.
            SetFlags(flags.first, flags.second);
            dlgTestOrdering d;
            d.Tree.Selected = d.Tree.Find("NetNode:DOORS");
            // The commands take their node from Tree.Selected, so the selection is set before
            // each: the netlist for the mark, the station for the pattern.
            d.PartOfMain();
            d.Tree.Selected = d.Tree.Find("StaNode:S1");
            d.AssignPattern(5);
            EXPECT_TRUE(modGlobals::g().DataChanged);
            d.btnCancel->click();
            EXPECT_EQ(d.result(), QDialog::Rejected);
            EXPECT_EQ(Lists(), before);
            EXPECT_EQ(Flags(), flags);
        }
        {
            SetFlags(flags.first, flags.second);
            dlgEditFeatureCodes d;
            d.AddFeatureCode();
            // The added code is the current one, so the tick goes to its set; row 2 is SEATS in
            // the order MAIN, DOORS, SEATS, ROOF.
            d.TDBGrid2->topLevelItem(2)->setCheckState(0, Qt::Checked);
            EXPECT_TRUE(modGlobals::g().DataChanged);
            // Closing by the window frame is a Cancel too.
            d.show();
            // QDialog turns a close into a reject only while it is visible, which is why the
            // dialog is shown first.
            d.close();
            EXPECT_EQ(Lists(), before);
            EXPECT_EQ(Flags(), flags);
        }
    }
}

TEST_F(ZevDialogs, AssemblyOkMarksTheProgramChangedWhenAStationWasRenamedInPlace)
{
    SetFlags(false, false);
    {
        dlgTestOrdering d;
        d.btnOK->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        // Nothing differs: nothing to save.
        EXPECT_FALSE(modGlobals::g().DataChanged);
    }
    dlgTestOrdering d;
    d.Tree.Selected = d.Tree.Find("NetNode:DOORS");
    // Ctrl+R on a netlist edits its station's name.
    EXPECT_TRUE(d.TreeKeyDown(Qt::Key_R, Qt::ControlModifier));
    EXPECT_EQ(d.Tree.Selected, d.Tree.Find("StaNode:S1"));
    QTreeWidgetItem* item = d.ItemOf(d.Tree.Selected);
    // Setting the item's text takes the same path as finishing an edit in place. The item's
    // UserRole data holds the node's key, so it has to follow the new name.
    item->setText(0, "Bench");
    EXPECT_EQ(item->data(0, Qt::UserRole).toString(), "StaNode:Bench");
    // The rename alone leaves DataChanged off; it is OK that turns it on, once the station name
    // differs from the stored one.
    EXPECT_FALSE(modGlobals::g().DataChanged);
    d.btnOK->click();
    EXPECT_TRUE(zev::NetlistInfoList().FindNetlist("DOORS"));
    EXPECT_EQ(zev::NetlistInfoList().FindNetlist("DOORS")->m_sStationID, "Bench");
    EXPECT_TRUE(modGlobals::g().DataChanged);
}

TEST_F(ZevDialogs, AStationNameOfAnotherStationIsRefusedWithItsMessage)
{
    dlgTestOrdering d;
    d.Tree.Selected = d.Tree.Find("StaNode:S1");
    QTreeWidgetItem* item = d.ItemOf(d.Tree.Selected);
    for (const QString& name : {QString("General"), QString("")}) {
        // Emptied on each pass so that the count below covers one name only: "General" is a
        // duplicate and gives one message, the empty name is put back silently.
        ports_.prompts->shown.clear();
        item->setText(0, name);
        EXPECT_EQ(item->text(0), "S1");
        EXPECT_EQ(d.Tree.Find("StaNode:S1"), d.Tree.Selected);
        EXPECT_EQ(ports_.prompts->shown.size(), name.isEmpty() ? 0 : 1);
    }
    // Repeated because the pass with the empty name cleared the recorded messages and added none,
    // and the checks below need one.
    item->setText(0, "General");
    EXPECT_EQ(ports_.prompts->lastText(), "Each Station must have a unique name.");
    EXPECT_EQ(ports_.prompts->lastTitle(), "Station Naming Violation");
    EXPECT_EQ(ports_.prompts->shown.last().icon, ports::Icon::Critical);
    // "General" and netlists cannot be edited.
    EXPECT_FALSE(d.ItemOf(d.Tree.General())->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(d.ItemOf(d.Tree.Find("NetNode:DOORS"))->flags() & Qt::ItemIsEditable);
}

TEST_F(ZevDialogs, DragAndDropMovesOnlyOntoAllowedTargets)
{
    dlgTestOrdering d;
    d.Tree.Selected = d.Tree.Find("NetNode:SEATS");
    ASSERT_TRUE(d.CanStartDrag());
    // Over empty space: refused, and a drop changes nothing.
    EXPECT_FALSE(d.DragOver(nullptr));
    // DragOver sets the target that DropOnTarget uses, so after a refused position there is
    // nothing to drop on.
    d.DropOnTarget();
    EXPECT_FALSE(modGlobals::g().DataChanged);
    EXPECT_TRUE(d.DragOver(d.Tree.Find("StaNode:S1")));
    // The allowed target is highlighted through its background brush; the drop has to clear it
    // again, as checked at the end.
    EXPECT_EQ(d.ItemOf(d.DropTarget())->background(0).style(), Qt::SolidPattern);
    d.DropOnTarget();
    EXPECT_TRUE(modGlobals::g().DataChanged);
    QTreeWidgetItem* s1 = d.ItemOf(d.Tree.Find("StaNode:S1"));
    ASSERT_EQ(s1->childCount(), 2);
    // A netlist dropped on a station becomes its first child, so SEATS comes before DOORS.
    EXPECT_EQ(s1->child(0)->text(0), "SEATS");
    EXPECT_EQ(s1->child(1)->text(0), "DOORS - front");
    EXPECT_EQ(s1->background(0).style(), Qt::NoBrush);
    // "General" is never dragged.
    d.Tree.Selected = d.Tree.General();
    EXPECT_FALSE(d.CanStartDrag());
}

TEST_F(ZevDialogs, KeysAndPopupsActOnTheirNodesOnly)
{
    dlgTestOrdering d;
    // Cancel answers the delete question below, so S1 survives for the later steps.
    ports_.prompts->answers.enqueue(ports::Answer::Cancel);
    // Del on a netlist of a named station asks about that station.
    d.Tree.Selected = d.Tree.Find("NetNode:DOORS");
    // True means the key was handled, even though the user then cancels the deletion.
    EXPECT_TRUE(d.TreeKeyDown(Qt::Key_Delete, Qt::ShiftModifier));
    EXPECT_EQ(ports_.prompts->lastText(), "You are about to delete: S1.  This action can not be undone.");
    EXPECT_EQ(ports_.prompts->lastTitle(), "Station Delete Warning");
    EXPECT_TRUE(d.Tree.Find("StaNode:S1"));
    // Under "General": Del and Ctrl+R do nothing; Ctrl+M marks it.
    d.Tree.Selected = d.Tree.Find("NetNode:SEATS");
    EXPECT_FALSE(d.TreeKeyDown(Qt::Key_Delete, Qt::NoModifier));
    EXPECT_FALSE(d.TreeKeyDown(Qt::Key_R, Qt::ControlModifier));
    EXPECT_TRUE(d.TreeKeyDown(Qt::Key_M, Qt::ControlModifier));
    EXPECT_EQ(d.Tree.Find("NetNode:SEATS")->Image, "NetlistOnly+");
    EXPECT_EQ(d.PreparePopup(d.Tree.Find("NetNode:SEATS")), nullptr);

    EXPECT_EQ(d.PreparePopup(nullptr), d.mnuStations);
    EXPECT_FALSE(d.mnuRenameStation->isVisible());
    // A submenu's own isVisible() tells whether it is popped up; whether the parent menu offers it
    // is held by its menuAction().
    EXPECT_FALSE(d.mnuPatterns->menuAction()->isVisible());
    d.Tree.Selected = d.Tree.Find("StaNode:S1");
    d.AssignPattern(30);
    EXPECT_EQ(d.PreparePopup(d.Tree.Find("StaNode:S1")), d.mnuStations);
    EXPECT_TRUE(d.mnuSetPatternMore[30]->isChecked());
    // Both menus are counted together to show that pattern 30 is the only one ticked.
    // mnuSetPatternMore is indexed by the pattern number itself, hence the run from 26 to 50.
    int checked = 0;
    for (QAction* a : d.mnuSetPattern) checked += a->isChecked();
    for (int i = 26; i <= 50; ++i) checked += d.mnuSetPatternMore[size_t(i)]->isChecked();
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(d.mnuMore->title(), "&More Patterns");
    EXPECT_EQ(d.mnuSetPattern[10]->text(), "ZEV Pattern 1&0");

    // Shift-click lists the node.
    d.MouseDown(d.Tree.Find("NetNode:DOORS"), Qt::ShiftModifier);
    // Index 6 fits counting from one down the tree: General, MAIN, SEATS, ROOF, S1, DOORS.
    EXPECT_EQ(ports_.prompts->lastText(),
              "Key = NetNode:DOORS\r\nIndex = 6\r\nText = DOORS - front\r\nTag = front\r\nImage = NetlistDescribed");
}

TEST_F(ZevDialogs, DescriptionsAndEmptyStationsAtOk)
{
    dlgTestOrdering d;
    QString caption;
    // Stands in for the input box, which would otherwise wait for a user. Returning true accepts
    // the text written back through the reference.
    d.AskDescription = [&caption](const QString& c, QString& text) {
        caption = c;
        text = "rear left";
        return true;
    };
    d.Tree.Selected = d.Tree.Find("NetNode:DOORS");
    EXPECT_TRUE(d.TreeKeyDown(Qt::Key_D, Qt::ControlModifier));
    EXPECT_EQ(caption, "Netlist Description for DOORS");
    EXPECT_EQ(d.ItemOf(d.Tree.Find("NetNode:DOORS"))->text(0), "DOORS - rear left");

    d.Tree.Selected = nullptr;
    // No existing name is of the form Station1, so that number is free. The new station has no
    // netlists, which is what makes OK ask its question.
    d.NewStation();
    EXPECT_EQ(d.Tree.Selected, d.Tree.Find("StaNode:Station1"));
    // No: the dialog stays open and writes nothing.
    ports_.prompts->answers.enqueue(ports::Answer::No);
    d.btnOK_Click();
    EXPECT_EQ(ports_.prompts->lastTitle(), "Save ZEV Netlist Information");
    EXPECT_EQ(ports_.prompts->lastText(), "The Stations that do not have Netlists under them will be deleted.\r\n\r\n"
                                          "Do you wish to continue?");
    // Item counts from 1, and DOORS has the only record. It still holds "front" although the tree
    // already shows "rear left".
    EXPECT_EQ(zev::NetlistInfoList().Item(1).m_sPartID, "front");
    ports_.prompts->answers.enqueue(ports::Answer::Yes);
    d.btnOK_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Station1 leaves no trace. DOORS comes first as an ordered netlist of S1; those under General
    // follow unordered and get no information record.
    EXPECT_EQ(Lists(), "DOORS+ MAIN- SEATS- ROOF- DOORS@S1/1:rear left F1,MAIN,DOORS F2");
}

TEST_F(ZevDialogs, FeatureCodesOkWritesTheWorkingCopy)
{
    SetFlags(false, false);
    dlgEditFeatureCodes d;
    ASSERT_EQ(d.TDBGrid1->topLevelItemCount(), 2);
    EXPECT_TRUE(d.btnCheckAll->isEnabled());
    // F1's marks: MAIN and DOORS of MAIN, DOORS, SEATS, ROOF.
    EXPECT_EQ(d.TDBGrid2->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(d.TDBGrid2->topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(d.TDBGrid2->topLevelItem(2)->checkState(0), Qt::Unchecked);
    // Changing the current code swaps the ticks to that code's set. F2 has none, so MAIN goes from
    // checked to unchecked, and the tick on ROOF below belongs to F2.
    d.TDBGrid1->setCurrentItem(d.TDBGrid1->topLevelItem(1));
    EXPECT_EQ(d.TDBGrid2->topLevelItem(0)->checkState(0), Qt::Unchecked);
    d.TDBGrid2->topLevelItem(3)->setCheckState(0, Qt::Checked);
    // A comma is refused and the old name comes back.
    d.TDBGrid1->topLevelItem(0)->setText(0, "F1,SEATS");
    EXPECT_EQ(ports_.prompts->lastText(), "A Feature Code name cannot contain a comma.");
    EXPECT_EQ(ports_.prompts->lastTitle(), "Feature Code Naming Violation");
    EXPECT_EQ(d.TDBGrid1->topLevelItem(0)->text(0), "F1");
    d.TDBGrid1->topLevelItem(1)->setText(0, "F1");
    EXPECT_EQ(ports_.prompts->lastText(), "Each Feature Code must have a unique name.");
    EXPECT_EQ(d.TDBGrid1->topLevelItem(1)->text(0), "F2");
    // Names differing only in case are distinct codes, so this is accepted. A renamed code moves
    // to the end of the written list and keeps its marks, which puts F2 first below.
    d.TDBGrid1->topLevelItem(0)->setText(0, "f1");
    d.btnOK->click();
    EXPECT_EQ(zev::FeatureCodeList(), (QStringList{"F2,ROOF", "f1,MAIN,DOORS"}));
    EXPECT_TRUE(modGlobals::g().DataChanged);

    // The popup offers Delete and Rename only when there are codes.
    zev::FeatureCodeList().clear();
    dlgEditFeatureCodes empty;
    EXPECT_FALSE(empty.btnCheckAll->isEnabled());
    EXPECT_TRUE(empty.PreparePopup());
    EXPECT_FALSE(empty.mnuDeleteFeatureCode->isVisible());
    empty.AddFeatureCode();
    EXPECT_TRUE(empty.btnCheckAll->isEnabled());
    EXPECT_EQ(empty.TDBGrid1->topLevelItem(0)->text(0), "FeatureCode1");
}

// Each list sits under its caption: the feature codes under "Feature Codes",
// the netlists under "Netlists", whose name column is headed "Feature Codes".
TEST_F(ZevDialogs, FeatureCodesAndNetlistsEachSitUnderTheirCaption)
{
    dlgEditFeatureCodes d;
    d.show();
    // Lets the pending layout and show events run, so that the geometry read below is final.
    QCoreApplication::processEvents();
    const struct {
        QTreeWidget* grid;
        const char* caption;
    } grids[] = {{d.TDBGrid1, "Feature Codes"}, {d.TDBGrid2, "Netlists"}};
    for (const auto& g : grids) {
        QLabel* above = nullptr;
        const QRect gridRect = g.grid->geometry();
        for (QLabel* l : d.findChildren<QLabel*>()) {
            // geometry() is relative to the parent widget, so only labels sharing the grid's
            // parent can be compared with it.
            if (!l->isVisible() || l->parentWidget() != g.grid->parentWidget()) continue;
            const QRect r = l->geometry();
            // The label must end above the grid's top edge and overlap it sideways. If several do,
            // the last one found is kept.
            if (r.bottom() < gridRect.top() && r.left() < gridRect.right() && r.right() > gridRect.left()) above = l;
        }
        ASSERT_NE(above, nullptr) << g.caption;
        EXPECT_EQ(above->text(), g.caption);
        // The caption's text must fit the label's width, or it would be cut off on screen.
        EXPECT_LE(above->fontMetrics().horizontalAdvance(above->text()), above->contentsRect().width()) << g.caption;
    }
    EXPECT_EQ(d.TDBGrid2->headerItem()->text(1), "Feature Codes");
    EXPECT_EQ(d.TDBGrid1->headerItem()->text(0), "Feature Codes");
}
