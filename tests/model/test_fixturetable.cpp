// The fixture table: test-point texts, cell and row checks, rows, look-up,
// the general sort and the comparison columns.
#include "test_fixture_support.h"

#include "model/FixtureAutoGen.h"
#include "model/modDataValidation.h"
#include "model/modNames.h"
#include "platform/rowstore.h"

#include <algorithm>
#include <random>

using namespace fixturetest;

namespace {

// An empty expected text marks an input that GetTestPoint turns down.
struct TextCase {
    const char* name;
    const char* input;
    const char* expected;
};

class GetTestPointCase : public ::testing::TestWithParam<TextCase> {};

TEST_P(GetTestPointCase, Normalises)
{
    // QString compares a null and an empty text as equal, so a refusal may come back as either.
    EXPECT_EQ(CFixtureTable::GetTestPoint(QString::fromLatin1(GetParam().input)), QString::fromLatin1(GetParam().expected));
}

// A number without a dash is a point of module 0, never a running count across modules: "5" gives
// 0-005, while "200" gives the empty text, not module 1 with point 72. Modules run from 0 to 15
// and points from 0 to 127. Zeros in front are dropped as long as the text has at most six
// characters, so "000127" is read and "0000005" is not, though its value would fit.
INSTANTIATE_TEST_SUITE_P(
    Texts, GetTestPointCase,
    ::testing::Values(TextCase{"BareNumber", "5", "0-005"}, TextCase{"ShortPoint", "3-7", "3-007"},
                      TextCase{"NoModule", "-5", "0-005"}, TextCase{"NoPoint", "3-", "3-000"},
                      TextCase{"LoneDash", "-", "0-000"}, TextCase{"LeadingZeros", "0005", "0-005"},
                      TextCase{"ZeroPaddedModule", "007-1", "7-001"}, TextCase{"Last", "15-127", "15-127"},
                      TextCase{"SixDigitBareNumber", "000127", "0-127"},
                      TextCase{"SixDigitBareNumberPastPoints", "000128", ""},
                      TextCase{"LongPointPart", "1-0005", "1-005"}, TextCase{"ModulePastLast", "16-000", ""},
                      TextCase{"PointPastLast", "1-128", ""}, TextCase{"BareNumberPastPoints", "200", ""},
                      TextCase{"FiveDigits", "99999", ""}, TextCase{"Letter", "1A", ""},
                      TextCase{"TwoDashes", "1--2", ""}, TextCase{"Empty", "", ""},
                      TextCase{"SevenCharacters", "0000005", ""}, TextCase{"Blank", " 5", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct CheckCase {
    const char* name;
    // A QVariant, not a text, so that a cell without a value and a Null cell can be put to the
    // check as well.
    QVariant input;
    bool valid;
};

class CheckTestPointCase : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckTestPointCase, Answers) { EXPECT_EQ(CFixtureTable::CheckTestPoint(GetParam().input), GetParam().valid); }

// CheckTestPoint tests length, module and point but not the character between them, so 1X005
// passes here. The cell check refuses the same text with 22, which means that a true answer does
// not prove the normal form.
INSTANTIATE_TEST_SUITE_P(
    Texts, CheckTestPointCase,
    ::testing::Values(CheckCase{"Last", QStringLiteral("15-127"), true}, CheckCase{"First", QStringLiteral("0-000"), true},
                      CheckCase{"ModulePastLast", QStringLiteral("16-000"), false},
                      CheckCase{"PointPastLast", QStringLiteral("1-128"), false},
                      CheckCase{"TooShort", QStringLiteral("1-5"), false},
                      CheckCase{"SeparatorNotTested", QStringLiteral("1X005"), true},
                      CheckCase{"NotNumbers", QStringLiteral("A-0BC"), false}, CheckCase{"Empty", QVariant(), false},
                      CheckCase{"Null", QVariant::fromValue(nullptr), false}),
    [](const auto& info) { return std::string(info.param.name); });

struct NextCase {
    const char* name;
    const char* input;
    const char* expected;
    // The number of prompts expected, 0 for a step that stays quiet.
    int messages;
};

class GetNextTestPointCase : public ::testing::TestWithParam<NextCase> {};

TEST_P(GetNextTestPointCase, Steps)
{
    testsupport::FakePorts ports;
    ports::setApplicationTitle(QStringLiteral("TAVO 6.0"));
    EXPECT_EQ(CFixtureTable::GetNextTestPoint(QString::fromLatin1(GetParam().input)),
              QString::fromLatin1(GetParam().expected));
    // The exact count also covers the quiet cases, for which the loop below has nothing to look
    // at.
    ASSERT_EQ(ports.prompts->shown.size(), GetParam().messages);
    for (const auto& m : ports.prompts->shown) {
        EXPECT_EQ(m.text, QStringLiteral("Maximum Test Pin value exceeded"));
        EXPECT_EQ(m.icon, ports::Icon::Critical);
        EXPECT_EQ(m.buttons, ports::Buttons::OK);
        EXPECT_EQ(m.title, QStringLiteral("TAVO 6.0"));
    }
}

// Past point 127 the step carries into the next module, so 0-127 gives 1-000. After 15-127 it
// still answers 16-000, along with the message, so a text returned is not proof of a valid point.
// An input not in the M-PPP form gives the empty text and no message.
INSTANTIATE_TEST_SUITE_P(Texts, GetNextTestPointCase,
                         ::testing::Values(NextCase{"WithinModule", "3-005", "3-006", 0},
                                           NextCase{"NextModule", "0-127", "1-000", 0},
                                           NextCase{"PastLast", "15-127", "16-000", 1},
                                           NextCase{"BeyondLast", "16-000", "16-001", 1},
                                           NextCase{"NotMPPPForm", "5", "", 0}, NextCase{"NotNumbers", "A-BCD", "", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

class FixtureTableTest : public FixtureTest {};

TEST_F(FixtureTableTest, NewTableHasFrameValuesAndThreeRules)
{
    EXPECT_EQ(fixture().TableIndex, 2);
    EXPECT_EQ(fixture().RecordIndex, 10);
    EXPECT_EQ(fixture().gridColumns, 7);
    EXPECT_EQ(fixture().RowCount(), 0);
    EXPECT_FALSE(fixture().gridMain);
    // An assertion, because the lines below index the three rules. Columns 3 to 6 have none,
    // though the grid has seven columns.
    ASSERT_EQ(fixture().FieldDefs.size(), 3u);
    EXPECT_EQ(fixture().FieldDefs[0].Length, 6);
    EXPECT_EQ(fixture().FieldDefs[1].Length, 12);
    EXPECT_EQ(fixture().FieldDefs[2].Length, 12);
    for (const auto& rule : fixture().FieldDefs) {
        EXPECT_TRUE(rule.Required);
        EXPECT_EQ(rule.eFieldType, CFieldDef::Text);
    }
}

TEST_F(FixtureTableTest, AddRecordNormalisesTheTestPointAndTrims)
{
    // The rows must exist before AddRecord_v1 is called, as it writes into a given row and does
    // not make one.
    fixture().ReDimGrid(2, 7);
    fixture().AddRecord_v1(1, QStringLiteral("5"), QStringLiteral(" J1 "), QStringLiteral(" 3 "), 17, 2);
    fixture().AddRecord_v1(2, QStringLiteral("16-000"), QStringLiteral("J2"), QStringLiteral("A"), 0, 0);
    const RowStore& a = fixture().gridarray;
    EXPECT_EQ(a.Value(1, 0), QVariant(QStringLiteral("0-005")));
    EXPECT_EQ(a.Value(1, 1), QVariant(QStringLiteral("J1")));
    EXPECT_EQ(a.Value(1, 2), QVariant(QStringLiteral("3")));
    EXPECT_EQ(a.Value(1, 3).toInt(), 17);
    EXPECT_EQ(a.Value(1, 4).toInt(), 2);
    // Columns 5 and 6, which the split functions fill later, start as empty texts. A QVariant
    // without a value would not compare equal here.
    EXPECT_EQ(a.Value(1, 5), QVariant(QString()));
    EXPECT_EQ(a.Value(1, 6), QVariant(QString()));
    // An invalid test point is stored as the empty text, the rest as given.
    EXPECT_EQ(a.Value(2, 0), QVariant(QString()));
    EXPECT_EQ(a.Value(2, 1), QVariant(QStringLiteral("J2")));
}

TEST_F(FixtureTableTest, AddRecordBeyondTheStoreRaisesAndANarrowStoreDoesNot)
{
    // Rows count from 1, so with one row both 2 and 0 lie outside the store and raise.
    fixture().ReDimGrid(1, 7);
    EXPECT_THROW(fixture().AddRecord_v1(2, "0-001", "J1", "1", 0, 0), RowStoreError);
    EXPECT_THROW(fixture().AddRecord_v1(0, "0-001", "J1", "1", 0, 0), RowStoreError);
    // With three columns there is no place for the values of columns 3 to 6. They are left out
    // without an error and the first three are still stored.
    fixture().ReDimGrid(1, 3);
    EXPECT_NO_THROW(fixture().AddRecord_v1(1, "0-001", "J1", "1", 0, 0));
    EXPECT_EQ(fixture().gridarray.Value(1, 2), QVariant(QStringLiteral("1")));
}

// The rows the checks below collide with: row 1 is 0-000 with J1/1, row 2 is 0-001 with J1/2, row
// 3 is 0-002 with J2/1. J1/3, J2/2 and the points from 0-003 on are free.
class FixtureCheckTest : public FixtureTest {
protected:
    void SetUp() override
    {
        FixtureTest::SetUp();
        connectors({{"J1", 4}, {"J2", 4}});
        fixtureRows(net, {{"0-000", "J1", "1"}, {"0-001", "J1", "2"}, {"0-002", "J2", "1"}});
    }
    // optData1 is the number of the row to leave out of the search, or no value to search them
    // all. optData2 is the test point for columns 0 and 1 and the connector for column 2. Options
    // 1 answers with the code alone, while 0 may also show a message.
    qint32 check(qint32 fld, const QString& value, const QVariant& optData1, const QString& optData2, int options = 1)
    {
        return fixture().CheckField(fld, value, options, optData1, optData2);
    }
};

TEST_F(FixtureCheckTest, TestPointColumn)
{
    EXPECT_EQ(check(0, "0-001", QVariant(), "0-001"), 21);  // held by row 2
    EXPECT_EQ(check(0, "0-001", 2, "0-001"), 0);           // row 2 is the row edited
    EXPECT_EQ(check(0, "0-003", QVariant(), "0-003"), 0);
    EXPECT_EQ(check(0, "1-128", QVariant(), "1-128"), 22);
    EXPECT_EQ(check(0, "", QVariant(), ""), 12);  // the column rule first
}

// A test point cell, in its normal form or near it, as the cell check and
// the row check answer it.
struct PointCellCase {
    const char* name;
    QVariant point;
    qint32 code;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of PointCellCase.
// Without it the parameter would be printed as raw bytes.
void PrintTo(const PointCellCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface only adds the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one that FixtureCheckTest already has.
class FixturePointCell : public FixtureCheckTest, public ::testing::WithParamInterface<PointCellCase> {};

TEST_P(FixturePointCell, IsJudgedAlikeByTheCellAndTheRow)
{
    const PointCellCase& c = GetParam();
    EXPECT_EQ(fixture().CheckField(CFixtureTable::colTestPoint, c.point, 1, QVariant(), c.point), c.code);
    // J2 is known and J2/4 is free, so only the test point can make the row fail.
    window().currentRow = {c.point, QStringLiteral("J2"), QStringLiteral("4")};
    // Starts at -1 because the column expected on failure is 0, which a variable set to 0 would
    // show even if CheckRecord never wrote it.
    qint32 errCol = -1;
    EXPECT_EQ(fixture().CheckRecord(errCol, 1), c.code);
    if (c.code != 0) {
        EXPECT_EQ(errCol, CFixtureTable::colTestPoint);
    }
}

// The cell must pass CheckTestPoint and also be readable by GetTestPoint. 1-5 fails the first
// though GetTestPoint would make 1-005 of it, and 1X005 passes the first but is refused all the
// same. Blanks are not trimmed, and the number 5 is refused although the text "5" can be
// normalised.
INSTANTIATE_TEST_SUITE_P(
    Points, FixturePointCell,
    ::testing::Values(PointCellCase{"Normal", QStringLiteral("5-127"), 0},
                      PointCellCase{"TwoDigitModule", QStringLiteral("15-000"), 0},
                      PointCellCase{"HeldByAnotherRow", QStringLiteral("0-001"), 21},
                      PointCellCase{"ModulePastLast", QStringLiteral("16-000"), 22},
                      PointCellCase{"TwoDigitModuleFromTwo", QStringLiteral("20-000"), 22},
                      PointCellCase{"PointPastLast", QStringLiteral("1-128"), 22},
                      PointCellCase{"ModuleWithALeadingZero", QStringLiteral("01-005"), 0},
                      PointCellCase{"OtherSeparator", QStringLiteral("1X005"), 22},
                      PointCellCase{"FiveDigits", QStringLiteral("50002"), 22},
                      PointCellCase{"ShortPoint", QStringLiteral("1-5"), 22},
                      PointCellCase{"LetterInThePoint", QStringLiteral("1-0A5"), 22},
                      PointCellCase{"Blanks", QStringLiteral(" 2-005 "), 22},
                      PointCellCase{"Number", QVariant(5), 22}),
    [](const ::testing::TestParamInfo<PointCellCase>& info) { return std::string(info.param.name); });

TEST_F(FixtureCheckTest, ConnectorColumnReturns30WithoutAMessage)
{
    // Options 0 lets the duplicate checks show their message, yet code 30 comes back silently, so
    // the caller has to act on the code itself.
    EXPECT_EQ(check(1, "J9", QVariant(), "0-000", 0), 30);
    EXPECT_TRUE(ports_.prompts->shown.isEmpty());
    EXPECT_EQ(check(1, "J2", QVariant(), "0-000", 0), 0);
    EXPECT_EQ(check(1, "0", QVariant(), "0-000", 0), 30);  // the common connector is not exempted here
}

TEST_F(FixtureCheckTest, PinColumnTestsEveryRowButTheOneChecked)
{
    EXPECT_EQ(check(2, "2", QVariant(), "J1"), 36);  // row 2 holds J1/2
    // Leaving out row 3 does not help, since J1/2 is held by row 2.
    EXPECT_EQ(check(2, "2", 3, "J1"), 36);
    // Row 2 itself (a row pasted, standing in the table as it is checked; a
    // pin typed back to what its row holds) is no other row.
    EXPECT_EQ(check(2, "2", 2, "J1"), 0);
    EXPECT_EQ(check(2, "2", QVariant(), "J2"), 0);  // pin 2 only with another connector
    EXPECT_EQ(check(2, "3", QVariant(), "J1"), 0);
    EXPECT_EQ(check(2, "1", QVariant(), "j1"), 36);  // the connector whatever its letters
}

TEST_F(FixtureCheckTest, MessageRefreshesTheGridThenShowsTheCode)
{
    EXPECT_EQ(check(0, "0-001", QVariant(), "0-001", 0), 21);
    ASSERT_EQ(ports_.prompts->shown.size(), 1);
    EXPECT_EQ(ports_.prompts->lastText(), QStringLiteral("No Duplicate Test Pin Locations!"));
    EXPECT_EQ(ports_.prompts->lastTitle(), QStringLiteral("TAVO Error - 21"));
    // Read before the second failing check, so the list must hold exactly one Refresh from the
    // first.
    EXPECT_EQ(window().calls, QStringList{QStringLiteral("Refresh")});
    EXPECT_EQ(check(2, "1", QVariant(), "J2", 0), 36);
    EXPECT_EQ(ports_.prompts->lastText(), QStringLiteral("No Duplicate Connector/Pin Designations!"));
    EXPECT_EQ(fixture().CheckField(3, 5, 0), 0);  // no rule
}

TEST_F(FixtureCheckTest, CheckRecordChecksThePinWithTheRowsConnector)
{
    auto& w = window();
    qint32 errCol = -1;
    // A row repeating J1/1 is refused at its pin, as the pin's cell is: the
    // pin is compared with the row's connector, not its test point.
    w.currentRow = {QStringLiteral("0-005"), QStringLiteral("J1"), QStringLiteral("1")};
    // The text passed last must have no effect: the pin is compared with the J1 in the row, which
    // row 1 already pairs with pin 1.
    EXPECT_EQ(fixture().CheckRecord(errCol, 1, QVariant(), QStringLiteral("ignored")), 36);
    EXPECT_EQ(errCol, 2);
    EXPECT_EQ(fixture().CheckRecord(errCol, 1, 1), 0);  // row 1 is the row checked
    w.currentRow = {QStringLiteral("0-005"), QStringLiteral("J2"), QStringLiteral("2")};
    EXPECT_EQ(fixture().CheckRecord(errCol, 0, QVariant(), QStringLiteral("ignored")), 0);
    // J1/3 is free, so the only clash is 0-001 in row 2, and it goes away two lines on when row 2
    // is left out.
    w.currentRow = {QStringLiteral("0-001"), QStringLiteral("J1"), QStringLiteral("3")};
    EXPECT_EQ(fixture().CheckRecord(errCol, 1), 21);
    EXPECT_EQ(errCol, 0);
    EXPECT_EQ(fixture().CheckRecord(errCol, 1, 2), 0);
    w.currentRow = {QStringLiteral("0-009"), QStringLiteral("J7"), QStringLiteral("3")};
    EXPECT_EQ(fixture().CheckRecord(errCol, 1), 30);
    EXPECT_EQ(errCol, 1);
    // The same row with the unknown J7 that options 1 refused with 30 is accepted under options 2.
    EXPECT_EQ(fixture().CheckRecord(errCol, 2), 0);
    EXPECT_TRUE(ports_.prompts->shown.isEmpty());
}

// The cell checks answer from indexes kept with the tables' rows. Random
// edits of the fixture and connector rows (writes as the grid makes them,
// blanks, Null and numbers included; rows added, inserted, deleted; the table
// put back from a copy as an undo does; an auto-generation), each followed by
// the checks of every column compared with a row-by-row search.
TEST_F(FixtureTableTest, CellChecksAgreeWithASearchOfEveryRowAfterAnyEdit)
{
    // The order matters here and in names: the first four entries are texts and the last four are
    // empty, without a value, Null and a number. pick(4) therefore draws only texts, for
    // AddRecord_v1 and for new connectors, while pick(8) draws from them all.
    const QVariant points[] = {QStringLiteral("0-001"), QStringLiteral("0-002"), QStringLiteral(" 0-002"),
                               QStringLiteral("0-003 "), QString(), QVariant(), QVariant::fromValue(nullptr), 10127};
    const QVariant names[] = {QStringLiteral("J1"), QStringLiteral("J2"), QStringLiteral(" J1"), QStringLiteral("j1"),
                              QString(), QVariant(), QVariant::fromValue(nullptr), 1};
    // 10127 is asked because a cell may hold it as a number with the same text. GetTestPoint reads
    // five digits as a bare number above 127, so the answer must be the code for an invalid point,
    // even when such a cell exists. 0-004 is not among the values written directly.
    const QString askedPoints[] = {"0-001", "0-002", "0-003", "0-004", "10127", "1-127"};
    const QString askedNames[] = {"J1", "J2", " J1", "j1", "1", "J9"};
    connectors({{"J1", 4}, {"J2", 4}});
    CFixtureTable& t = fixture();
    // References, so the later assignments of saved copies change the tables that the checks read,
    // not local copies.
    RowStore& f = t.gridarray;
    RowStore& c = net->ConnectorTable->gridarray;
    RowStore savedFixture = f, savedConnectors = c;
    setParam("AutoStartTestPoint", QStringLiteral("0-000"));
    // A fixed seed makes a failing step come back on the next run of the same build.
    std::mt19937 random(99);
    // n must be above 0, as the remainder by 0 is undefined. The callers guard this with a row
    // count test or with std::max(1, ...).
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // The checks as a search of every row makes them.
    auto searchPoint = [&](const QString& point, int skip) -> int {
        // Both tests are needed: 1-5 fails only the first, and 10127 is caught by the second. An
        // invalid point is reported before a duplicate is looked for.
        if (!CFixtureTable::CheckTestPoint(point) || CFixtureTable::GetTestPoint(point).isEmpty())
            return modDataValidation::InvalidTestPoint;
        // A skip of -1 leaves no row out, since rows count from 1.
        return modDataValidation::CountMatchingRows(f, point, 0, QVariant(), -1, QVariant(), -1, skip) > 0
                   ? modDataValidation::DuplicateTestPoint
                   : 0;
    };
    // A connector is found by its name, whatever its letters and blanks.
    auto searchConnector = [&](const QString& name) -> int {
        for (int r = 1; r <= c.UpperBound(1); ++r)
            if (modNames::SameName(modDataValidation::CellText(c, r, 0), name)) return 0;
        return int(modDataValidation::UnknownConnector);
    };
    // Null is ruled out before the text is taken. Blanks and letters count here, unlike in the
    // connector name.
    auto exactly = [](const QVariant& cell, const QString& text) {
        return !legacy::IsNull(cell) && legacy::ToText(cell) == text;
    };
    // The connector is the same name (j1 is J1), the pin its text exactly;
    // the row checked (skip) is no other row.
    auto searchPair = [&](const QString& connector, const QString& pin, int skip) -> int {
        for (int r = 1; r <= f.UpperBound(1); ++r)
            if (r != skip && !legacy::IsNull(f.Value(r, 1))
                && modNames::SameName(legacy::ToText(f.Value(r, 1)), connector) && exactly(f.Value(r, 2), pin))
                return int(modDataValidation::DuplicateConnectorPin);
        return 0;
    };
    for (int step = 0; step < 400; ++step) {
        const int rows = f.RowCount();
        switch (pick(10)) {
        case 0:
        case 1:
        case 2:
            // The column and the kind of value are drawn apart, so test points also land in the
            // connector and pin columns and names in the test point column. The number 1 written
            // as a pin must be found under the text "1".
            if (rows > 0) f.SetValue(1 + pick(rows), pick(3), pick(3) == 0 ? points[pick(8)] : names[pick(8)]);
            break;
        case 3:
            // The table grows by one row first, because AddRecord_v1 raises for a row beyond the
            // store.
            t.ReDimGrid(qint16(rows + 1), t.gridColumns);
            t.AddRecord_v1(qint16(rows + 1), points[pick(4)].toString(), names[pick(4)].toString(),
                           QString::number(pick(3)), 0, 0);
            break;
        case 4:
            // The position runs from 1 to rows + 1, so rows may also go in behind the last one or
            // into an empty table.
            f.InsertRows(1 + pick(rows + 1), 1 + pick(2));
            break;
        case 5:
            if (rows > 0) f.DeleteRow(1 + pick(rows));
            break;
        case 6:
            if (pick(2) == 0) {
                // Both tables are saved and put back together. The assignment replaces the rows
                // without passing through SetValue, so an index kept from before it would give
                // wrong answers in the checks below.
                savedFixture = f;
                savedConnectors = c;
            } else {
                f = savedFixture;
                c = savedConnectors;
            }
            break;
        case 7:
            if (c.RowCount() == 0) break;
            // Renaming or deleting a connector changes the answers for column 1 while the fixture
            // rows stay as they are.
            if (pick(2) == 0) c.SetValue(1 + pick(c.RowCount()), 0, names[pick(8)]);
            else c.DeleteRow(1 + pick(c.RowCount()));
            break;
        case 8:
            if (c.RowCount() < 6) connectors({{names[pick(4)].toString(), 2}});
            break;
        case 9:
            // One step in ten gets here and one in twenty of those runs AutoGen, about two runs in
            // 400 steps.
            if (pick(20) == 0) t.AutoGen();
            break;
        }
        // Asks once with no row left out and once with a random one. For an empty table std::max
        // gives row 1, which does not exist and so changes nothing.
        for (const QString& point : askedPoints)
            for (const QVariant& skip : {QVariant(), QVariant(1 + pick(std::max(1, f.RowCount())))}) {
                const int skipRow = skip.isValid() ? skip.toInt() : -1;
                // Stops at the first difference, because the later steps build on the same tables;
                // the step number tells which edit led to it.
                ASSERT_EQ(t.CheckField(0, point, 1, skip, point), searchPoint(point, skipRow))
                    << "step " << step << " point " << point.toStdString() << " skip " << skipRow;
            }
        for (const QString& name : askedNames) {
            ASSERT_EQ(t.CheckField(1, name, 1, QVariant(), QStringLiteral("0-000")), searchConnector(name))
                << "step " << step << " connector " << name.toStdString();
            // These are the pins that case 3 writes, so real duplicates come up often enough to
            // compare.
            for (const QString& pin : {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")})
                for (const QVariant& skip : {QVariant(), QVariant(1 + pick(std::max(1, f.RowCount())))}) {
                    const int skipRow = skip.isValid() ? skip.toInt() : -1;
                    ASSERT_EQ(t.CheckField(2, pin, 1, skip, name), searchPair(name, pin, skipRow))
                        << "step " << step << " pair " << name.toStdString() << "/" << pin.toStdString() << " skip "
                        << skipRow;
                }
        }
    }
}

TEST_F(FixtureTableTest, GetMuxPoint)
{
    // Rows 2 and 3 both hold J1/2. The first in table order wins, so the answer is 0-002 and not
    // 0-007.
    fixtureRows(net, {{"0-004", "J1", "1"}, {"0-002", "J1", "2"}, {"0-007", "J1", "2"}});
    EXPECT_EQ(fixture().GetMuxPoint(QStringLiteral(" J1"), QStringLiteral("2 ")), QStringLiteral("0-002"));
    // A pair not found gives the text NONE, not an empty text, and callers have to compare with
    // that.
    EXPECT_EQ(fixture().GetMuxPoint(QStringLiteral("J1"), QStringLiteral("3")), QStringLiteral("NONE"));
}

TEST(FixtureShellSort, GapRule)
{
    using fixtureautogen::StartGap;
    // The gaps follow 1, 4, 13, 40, 121, 364, 1093, 3280, where the next is three times the last
    // plus one. The start is two places below the first member that reaches the count, but at
    // least 1: for 14 that member is 40, giving 4, and for 2046 it is 3280, giving 364.
    EXPECT_EQ(StartGap(1), 1);
    EXPECT_EQ(StartGap(13), 1);
    EXPECT_EQ(StartGap(14), 4);
    EXPECT_EQ(StartGap(40), 4);
    EXPECT_EQ(StartGap(41), 13);
    EXPECT_EQ(StartGap(2046), 364);
}

TEST(FixtureShellSort, SortsNumbersBeforeTextsWithinTheBounds)
{
    std::mt19937 rng(7);
    QVariantList a;
    // Mixes texts, integers from -50 to 49 and doubles in steps of 1/8, which binary holds
    // exactly, so the comparisons meet no rounding.
    for (int i = 0; i < 60; ++i) {
        if (i % 3 == 0) a << QString(QChar('A' + int(rng() % 26))) + QString::number(rng() % 10);
        else if (i % 3 == 1) a << int(rng() % 100) - 50;
        else a << double(rng() % 1000) / 8.0;
    }
    a << QVariant();  // Empty compares as 0 with numbers
    QVariantList sorted = a;
    CFixtureTable::ShellSort(sorted, 0, qint32(sorted.size()) - 1);
    for (qsizetype i = 1; i < sorted.size(); ++i) {
        const QVariant& x = sorted[i - 1];
        const QVariant& y = sorted[i];
        const bool xText = x.typeId() == QMetaType::QString, yText = y.typeId() == QMetaType::QString;
        // No neighbouring pair may have a text before a number, which is enough to prove that the
        // numbers all come first. The value without a type counts as a number here.
        ASSERT_FALSE(xText && !yText) << "text before number at " << i;
        if (xText && yText) {
            EXPECT_LE(x.toString(), y.toString());
        } else if (!xText && !yText) {
            EXPECT_LE(legacy::ToDouble(x).value(), legacy::ToDouble(y).value());
        }
    }

    QVariantList part = {5, 4, 3, 2, 1};
    // Both bounds are zero-based and inclusive: 4, 3, 2 at places 1 to 3 become 2, 3, 4, while the
    // 5 and the 1 outside stay.
    CFixtureTable::ShellSort(part, 1, 3);
    EXPECT_EQ(part, (QVariantList{5, 2, 3, 4, 1}));
    // The last place is 4, so the bound 9 cancels the whole sort. Places 3 and 4 hold 4 and 1, so
    // sorting just the part that exists would show.
    CFixtureTable::ShellSort(part, 3, 9);  // bounds outside the list: nothing
    EXPECT_EQ(part, (QVariantList{5, 2, 3, 4, 1}));
}

// Main holds 0-001 twice, in row 2 with J1/2 and in row 3 with J5/7, so the tests can tell which
// row is taken. In the other netlist 0-009 has no counterpart in main.
class FixtureSplitsTest : public FixtureTest {
protected:
    void SetUp() override
    {
        FixtureTest::SetUp();
        fixtureRows(main, {{"0-000", "J1", "1"}, {"0-001", "J1", "2"}, {"0-001", "J5", "7"}});
        other = addNetlist(QStringLiteral("N1"), 1);
        fixtureRows(other, {{"0-000", "P1", "1"}, {"0-001", "J1", "2"}, {"0-009", "P1", "3"}});
    }
    static QString cell(CNetList* n, int r, int c) { return legacy::ToText(n->FixtureTable->gridarray.Value(r, c)); }
    CNetList* other = nullptr;
};

TEST_F(FixtureSplitsTest, TableSplitsTakeTheLastMatchingRowOfMain)
{
    // Row 3 finds no match in main, so this text shows whether old split values are cleared or
    // left standing.
    other->FixtureTable->gridarray.SetValue(3, 5, QStringLiteral("stale"));
    other->FixtureTable->UpdateTableSplits();
    EXPECT_EQ(cell(other, 1, 5), QStringLiteral("J1"));
    EXPECT_EQ(cell(other, 1, 6), QStringLiteral("1"));
    // Matched by test point alone: the row's own J1/2 also stands in main's row 2, but the later
    // row with J5/7 is taken.
    EXPECT_EQ(cell(other, 2, 5), QStringLiteral("J5"));
    EXPECT_EQ(cell(other, 2, 6), QStringLiteral("7"));
    EXPECT_EQ(cell(other, 3, 5), QString());
    EXPECT_EQ(cell(other, 3, 6), QString());

    // Main is compared with itself, so its first row gets its own connector and pin.
    main->FixtureTable->UpdateTableSplits();
    EXPECT_EQ(cell(main, 1, 5), QStringLiteral("J1"));
    EXPECT_EQ(cell(main, 1, 6), QStringLiteral("1"));
}

TEST_F(FixtureSplitsTest, NothingIsFilledWhileTheSplitIsOff)
{
    window(other).splitOn = false;
    // With the split on, this cell would be cleared, as 0-009 is not in main, and row 1 would be
    // filled. Neither may happen.
    other->FixtureTable->gridarray.SetValue(3, 5, QStringLiteral("kept"));
    other->FixtureTable->UpdateTableSplits();
    EXPECT_EQ(cell(other, 1, 5), QString());
    EXPECT_EQ(cell(other, 3, 5), QStringLiteral("kept"));
    // A row of one cell would have to grow to take columns 5 and 6, so an unchanged size shows
    // that nothing was written.
    window(other).currentRow = {QStringLiteral("0-000")};
    other->FixtureTable->UpdateRowSplits();
    EXPECT_EQ(window(other).currentRow.size(), 1);
}

TEST_F(FixtureSplitsTest, RowSplitsFillTheGridsCurrentRow)
{
    auto& w = window(other);
    // X/9 matches nothing in main, which shows that the look-up uses the test point and not the
    // connector or pin.
    w.currentRow = {QStringLiteral("0-001"), QStringLiteral("X"), QStringLiteral("9"), 0, 1, QStringLiteral("old"),
                    QStringLiteral("old")};
    other->FixtureTable->UpdateRowSplits();
    EXPECT_EQ(w.currentRow[5], QVariant(QStringLiteral("J5")));
    EXPECT_EQ(w.currentRow[6], QVariant(QStringLiteral("7")));
    // A point main does not hold must empty both cells, or the J5 and 7 from the call before would
    // remain.
    w.currentRow[0] = QStringLiteral("0-050");
    other->FixtureTable->UpdateRowSplits();
    EXPECT_EQ(w.currentRow[5], QVariant(QString()));
    EXPECT_EQ(w.currentRow[6], QVariant(QString()));
}

}  // namespace
