/*
 * Judges a value for a named program-file property and answers with the message to show, an empty
 * string meaning no objection. CheckProperty is the way in by name: it tries the number boxes
 * first, through BoxOf and CheckValue, then the switch type, the check boxes and the first test
 * point. Nothing is kept between calls, so the checks can run in any order.
 */
#include "model/modPropertyRules.h"

#include "model/CFixtureTable.h"
#include "platform/legacy.h"
#include "platform/numbers.h"

#include <cmath>

namespace modPropertyRules {

namespace {

// Both ends belong to the range. The two messages tell a text that is no number from a number that
// lies outside.
struct Range {
    const char* notNumber;
    double low;
    double high;
    const char* outOfRange;
};

Range RangeOf(ValueBox box)
{
    switch (box) {
    case ValueBox::DwellTime:
        return {"Enter Positive Real Number", 0.1, 5.0, "Enter Value Between 0.1 - 5.0"};
    case ValueBox::TestVoltage:
        return {"Enter Real Number", 2, 12, "Voltage Value Must Be Between 2 and 12"};
    case ValueBox::TestCurrent:
        return {"Enter Real Number", 0.04, 6, "Current Value Must Be Between 0.04 and 6"};
    case ValueBox::Threshold:
        break;
    }
    // Threshold leaves the switch by its break and gets this range, 0 to 10.
    return {"Enter Real Number", 0, 10, "Voltage Value Must Be Between 0 and 10"};
}

bool Named(const QString& name, const char* property)
{
    return name.compare(QLatin1String(property), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString CheckValue(ValueBox box, const QString& text)
{
    const Range r = RangeOf(box);
    // A number as the box's keys type it: digits and one ".".
    const auto d = numbers::Read(text, numbers::Real);
    if (!d) return QString::fromLatin1(r.notNumber);
    bool inside;
    if (box == ValueBox::DwellTime) {
        // The dwell time is kept in single precision and compared so.
        const float f = float(*d);
        // The limits are rounded to float too, so a typed 0.1 meets its own limit. 5.0000001
        // rounds to 5.0f and passes, while the double comparison below refuses 12.0000001 as a
        // voltage.
        inside = f >= float(r.low) && f <= float(r.high);
    } else {
        inside = *d >= r.low && *d <= r.high;
    }
    return inside ? QString() : QString::fromLatin1(r.outOfRange);
}

std::optional<ValueBox> BoxOf(const QString& name)
{
    if (Named(name, "DwellTime")) return ValueBox::DwellTime;
    if (Named(name, "TestVoltage")) return ValueBox::TestVoltage;
    if (Named(name, "TestCurrent")) return ValueBox::TestCurrent;
    if (Named(name, "Threshold")) return ValueBox::Threshold;
    return std::nullopt;
}

bool IsSwitchType(qint64 type) { return type >= 1 && type <= 3; }

bool IsCheckBox(const QString& name)
{
    static const char* const boxes[] = {"LampPin",         "GridLocation",         "Switches",
                                        "ManualNet",       "UpperCase",            "SeqBuild",
                                        "CompWarnings",    "LampPinAllowed",       "GridLocationAllowed",
                                        "SwitchesAllowed", "ManualNetAllowed",     "UpperCaseAllowed",
                                        "SeqBuildAllowed", "CompWarningsAllowed"};
    for (const char* box : boxes)
        if (Named(name, box)) return true;
    return false;
}

TestPointCheck CheckFirstTestPoint(const QString& typed)
{
    TestPointCheck c;
    c.text = CFixtureTable::GetTestPoint(typed);
    // The check sees the normalised text, not the typed one; an empty result is invalid without a
    // further check.
    c.valid = !c.text.isEmpty() && CFixtureTable::CheckTestPoint(QVariant(c.text));
    return c;
}

QString CheckProperty(const QString& name, const QVariant& value)
{
    if (const auto box = BoxOf(name)) return CheckValue(*box, legacy::ToText(value));
    // A whole number as its keys type it, or one the program stored.
    const std::optional<double> whole = numbers::ReadValue(value, numbers::SignedWhole);
    // The floor comparison must come before the cast, which would cut 2.5 to 2 and accept it. A
    // value that is no number leaves whole empty and is refused.
    if (Named(name, "SwitchType"))
        return whole && *whole == std::floor(*whole) && IsSwitchType(qint64(*whole)) ? QString() : kInvalidSwitchType;
    if (IsCheckBox(name)) return whole && (*whole == 0 || *whole == 1) ? QString() : kNotCheckBoxValue;
    if (Named(name, "AutoStartTestPoint"))
        return CheckFirstTestPoint(legacy::ToText(value)).valid ? QString() : kInvalidTestPoint;
    // A name without a rule also ends here, so an empty answer does not prove that the value was
    // checked.
    return QString();
}

}  // namespace modPropertyRules
