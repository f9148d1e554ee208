// Integer columns are compared by value however their cells are held (a
// number read from the file, or the text a user typed), and a typed integer
// is kept in the form the program file gives back.
#include "model/CColorTable.h"
#include "model/CFieldDef.h"
#include "model/CMessageTable.h"
#include "model/CNetList.h"
#include "model/modDataValidation.h"
#include "model/modGlobals.h"
#include "support/fakeports.h"
#include "support/netlists.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

struct DuplicateCase {
    const char* name;
    bool messages;  // the message table, else the colour table
    QVariant held;  // the number cell of the one stored row
    QString typed;  // the number typed into a new row
    bool duplicate;
};

void PrintTo(const DuplicateCase& c, std::ostream* os) { *os << c.name; }

class IntegerDuplicateTest : public ::testing::TestWithParam<DuplicateCase> {
protected:
    void SetUp() override
    {
        modGlobals::ResetState();
        net = testsupport::MakeMainNetlist();
    }
    CNetList* net = nullptr;
    testsupport::FakePorts ports;
};

TEST_P(IntegerDuplicateTest, NewRowNumberIsComparedByValue)
{
    const DuplicateCase& c = GetParam();
    CTable& table = c.messages ? static_cast<CTable&>(*net->MessageTable) : static_cast<CTable&>(*net->ColorTable);
    testsupport::SetRows(table, {{c.held, QStringLiteral("RED")}});
    // A new row: no row is skipped.
    const qint32 code = table.CheckField(0, c.typed, 0, qint32(-1));
    EXPECT_EQ(code, c.duplicate ? qint32(modDataValidation::DuplicateValue) : 0);
    // The row itself (row 1 skipped) never collides with its own number.
    EXPECT_EQ(table.CheckField(0, c.typed, 0, qint32(1)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerDuplicateTest,
    ::testing::Values(
        DuplicateCase{"ColourTypedZeroTextThenPlain", false, QStringLiteral("077"), QStringLiteral("77"), true},
        DuplicateCase{"ColourHeldNumberTypedZero", false, qint32(77), QStringLiteral("077"), true},
        DuplicateCase{"ColourTypedBlanks", false, QStringLiteral(" 12 "), QStringLiteral("12"), true},
        DuplicateCase{"ColourOtherNumber", false, QStringLiteral("077"), QStringLiteral("78"), false},
        DuplicateCase{"MessageTypedZeroTextThenPlain", true, QStringLiteral("070"), QStringLiteral("70"), true},
        DuplicateCase{"MessagePlainThenZero", true, QStringLiteral("70"), QStringLiteral("070"), true},
        DuplicateCase{"MessageHeldNumberTypedBlanks", true, qint32(12), QStringLiteral(" 12 "), true},
        DuplicateCase{"MessageLeadingZeroAndBlanks", true, QStringLiteral("12"), QStringLiteral(" 012 "), true},
        DuplicateCase{"MessageOtherNumber", true, QStringLiteral("070"), QStringLiteral("7"), false}),
    [](const ::testing::TestParamInfo<DuplicateCase>& info) { return std::string(info.param.name); });

TEST(IntegerStoredValue, TypedNumbersTakeTheFileForm)
{
    const CFieldDef integer = modGridSupport::NewFieldDef(CFieldDef::Integer, true, 4, 0, 1023);
    EXPECT_EQ(integer.StoredValue(QStringLiteral("077")), QVariant(qint32(77)));
    EXPECT_EQ(integer.StoredValue(QStringLiteral(" 12 ")), QVariant(qint32(12)));
    EXPECT_EQ(integer.StoredValue(QStringLiteral("12.0")), QVariant(qint32(12)));
    // What is not a number is left for the checks to refuse or keep.
    EXPECT_EQ(integer.StoredValue(QString()), QVariant(QString()));
    EXPECT_EQ(integer.StoredValue(QStringLiteral("A")), QVariant(QStringLiteral("A")));
    const CFieldDef text = modGridSupport::NewFieldDef(CFieldDef::Text, true, 12);
    EXPECT_EQ(text.StoredValue(QStringLiteral("077")), QVariant(QStringLiteral("077")));
}

}  // namespace
