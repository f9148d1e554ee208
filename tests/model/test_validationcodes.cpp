// The named validation codes: their numbers, and the texts and titles the
// message routine shows for them.
#include "model/ValidationCodes.h"
#include "model/modDataValidation.h"
#include "support/fakeports.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace modDataValidation;

namespace {

// Pins the validation codes to their numbers and texts, and checks the table ValidationTexts
// behind them. A code goes to ShowValidationError, the fake ports record the prompt, and the test
// compares its text and title with the expected ones. FindValidationText and
// GetValidationErrorText are checked directly, for codes without a row as well. Table texts are
// string_views, so they are converted by length and need no terminating zero.
QString toQString(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

}  // namespace

TEST(ValidationCodes, NamesKeepTheirNumbersAndTexts)
{
    // Has to exist before the first ShowValidationError call, as it records the prompts that the
    // test reads back.
    testsupport::FakePorts fakes;
    const struct {
        qint32 code;
        // Written out as a literal, so that renumbering a named code fails here instead of passing
        // unnoticed.
        qint32 number;
        const char* text;
    } cases[] = {
        {DuplicateValue, 11, "Value already Exists! Enter a unique value."},
        {KeyRefused, 16, ""},
        {InvalidTestPoint, 22, "Invalid Test Pin Format or Value!"},
        {PinCountExceeded, 31, "Number of Pins Exceeded Quantity Defined in Connectors Table!"},
        {DuplicateSwitchName, 37, "No Duplicate Switch Names!"},
        {TooManyWireEnds, 72, "Wire Can Not Appear More than Twice!"},
        {UnknownSequenceStep, 81, "Sequential Instruction Does Not Exist!"},
        {BranchToItself, 86, "Can Not Branch to Itself!"},
        {WireAlreadyDouble, 90, "Wire Already Exists as Double!"},
        {PinUsedTwice, 112, ""},
        {PinUsedOnce, 113, ""},
        {PinUnconnectedElsewhere, 116, "Connector/Pin is Unconnected Elsewhere!"},
    };
    EXPECT_EQ(Valid, 0);
    for (const auto& c : cases) {
        EXPECT_EQ(c.code, c.number) << c.text;
        ShowValidationError(c.code);
        // Codes with an empty text, such as 16, must still bring up a prompt: its text is empty
        // but the title carries the number.
        ASSERT_FALSE(fakes.prompts->shown.isEmpty());
        EXPECT_EQ(fakes.prompts->lastText(), QString(c.text)) << c.number;
        EXPECT_EQ(fakes.prompts->lastTitle(), QStringLiteral("TAVO Error - %1").arg(c.number));
    }
    EXPECT_EQ(GetValidationErrorText(ParameterBelowRange, 1, 99), "Parameter must be from 1 to 99");
    // An argument that looks like a placeholder must stay as it is. Filling in one argument after
    // the other would replace the inserted "%2" as well and give "from 5 to 5".
    EXPECT_EQ(GetValidationErrorText(ParameterAboveRange, "%2", 5), "Parameter must be from %2 to 5");
}

TEST(ValidationCodes, EveryRowIsWhatItsCodeShowsWithoutArguments)
{
    testsupport::FakePorts fakes;
    // Taken by reference because the address of row is compared below; a copy would never match.
    for (const ValidationText& row : ValidationTexts) {
        const QString text = toQString(row.text);
        // The range texts are shown filled in.
        const QString expected = text.contains(QLatin1String("%1")) ? text.arg(QString(), QString()) : text;
        ShowValidationError(row.code);
        ASSERT_FALSE(fakes.prompts->shown.isEmpty());
        EXPECT_EQ(fakes.prompts->lastText(), expected) << row.name;
        EXPECT_EQ(fakes.prompts->lastTitle(), QStringLiteral("TAVO Error - %1").arg(qint32(row.code))) << row.name;
        // Comparing addresses shows that the lookup returns this very row, so a second row with
        // the same code would fail here.
        EXPECT_EQ(FindValidationText(row.code), &row) << row.name;
    }
    // Valid means no error and has no row; it gives a null pointer, as does the unassigned 999.
    EXPECT_EQ(FindValidationText(Valid), nullptr);
    EXPECT_EQ(FindValidationText(999), nullptr);
    EXPECT_EQ(GetValidationErrorText(999), QString());
}

TEST(ValidationCodes, CodesAndNamesAreUnique)
{
    QSet<qint32> codes;
    QSet<QString> names;
    for (const ValidationText& row : ValidationTexts) {
        EXPECT_NE(row.code, Valid) << row.name;
        // The sets hold the rows already seen, so both lookups must come before the inserts, or
        // each row would be reported as repeating itself.
        EXPECT_FALSE(codes.contains(row.code)) << row.name << " repeats " << qint32(row.code);
        EXPECT_FALSE(names.contains(toQString(row.name))) << row.name;
        codes.insert(row.code);
        names.insert(toQString(row.name));
    }
}
