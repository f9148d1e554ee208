// Numbers in display formats of digit places ("##0.00", "#0.0", "##0",
// "0.00"): one formatter for the settings dialogs and the test-parameter grid.
#include "platform/legacy.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatNumber, DigitPlacesRoundingAndSign)
{
    struct Case {
        double value;
        const char* format;
        const char* text;
    };
    const Case cases[] = {
        {5, "##0.00", "5.00"},        {6, "##0.00", "6.00"},       {0.04, "##0.00", "0.04"},
        {123.456, "##0.00", "123.46"}, {1234.5, "##0.00", "1234.50"}, // more digits than places: all kept
        {2.345, "##0.00", "2.35"},    // as written, not as the nearest double (2.34499...)
        {-2.345, "##0.00", "-2.35"},  // halves away from zero
        {-0.001, "##0.00", "0.00"},   // no minus on a zero result
        {0.1, "#0.0", "0.1"},         {2, "#0.0", "2.0"},          {4.95, "#0.0", "5.0"},
        {1200, "##0", "1200"},        {1199.5, "##0", "1200"},     {-1633.33, "##0", "-1633"},
        {0.4, "##0", "0"},            {0.4, "#", ""},              {1e20, "##0", "100000000000000000000"},
        {2.005, "0.00", "2.01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(legacy::FormatNumber(c.value, QString::fromLatin1(c.format)), QString::fromLatin1(c.text))
            << c.value << " " << c.format;
}

}  // namespace
