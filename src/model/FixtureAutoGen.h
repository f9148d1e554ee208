// The working records and the ordering rules of the fixture auto-generation
// (CFixtureTable::AutoGen).
//
// The point comparisons mix numeric and text order (a pin that reads as a
// number is compared by value with another such pin, otherwise by text), so
// they are not a strict weak ordering: a library sort would have undefined
// behaviour on them. Every sort of the generation goes through ShellSortBy,
// whose gap rule and moves decide the resulting order.
#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

// One point of the generation.
struct FixturePoint {
    QString CName;  // connector name
    // Pin name; the switch name for a switch point; "COM" or the switch name
    // followed by "-" for a common.
    QString PName;
    qint16 NumP = 0;  // connector-table points: the connector's pin count
    // Connector-table points: the text of the connector's switch count; "0"
    // for switch and common points; empty for pin and group points.
    QString NumSw;
    // Where the point comes from.
    qint32 From = 0;

    enum Source : qint32 { FromPin = 0, FromGroup = 1, FromConnector = 2, FromSwitch = 3 };
};

using FixturePointList = std::vector<FixturePoint>;

namespace fixtureautogen {

// The gap the sort starts with for n elements: 1 below 14 elements,
// otherwise the largest of 1, 4, 13, 40, ... reached from below n, divided
// twice by 3.
qint32 StartGap(qint32 n);

// Shell sort of v[first..last] in place. lessOrEqual(a, b) answers whether a
// stands correctly before b; an element moves back while the one before it
// (at the gap) does not.
template <class T, class LessOrEqual>
void ShellSortBy(std::vector<T>& v, qint32 first, qint32 last, LessOrEqual lessOrEqual)
{
    if (first < 0 || last >= qint32(v.size()) || last <= first) return;
    qint32 h = StartGap(last - first + 1);
    while (h >= 1) {
        for (qint32 i = first + h; i <= last; ++i) {
            T t = std::move(v[size_t(i)]);
            qint32 j = i - h;
            while (j >= first && !lessOrEqual(v[size_t(j)], t)) {
                v[size_t(j + h)] = std::move(v[size_t(j)]);
                j -= h;
            }
            v[size_t(j + h)] = std::move(t);
        }
        h /= 3;
    }
}

// A text as a currency value (four decimal places, in ten-thousandths).
// Throws legacy::ConversionError when the text does not read as a number or
// lies outside the currency range.
qint64 ToCurrency(const QString& text);

// The comparisons of the sorts ("a <= b").
// By pin: by currency value when both pin names read as numbers, else by
// text (character codes, case-sensitive).
bool PinLessOrEqual(const FixturePoint& a, const FixturePoint& b);
// By connector: the connector names as texts.
bool ConnectorLessOrEqual(const FixturePoint& a, const FixturePoint& b);
// By connector number: the connector names as currency values.
bool ConnectorNumberLessOrEqual(const FixturePoint& a, const FixturePoint& b);

// Swaps the records of list[a..b] end for end.
void ReverseRange(FixturePointList& list, qint32 a, qint32 b);

// After a sort by pin or by connector, brings each connector's points back
// together: from the first point, the range up to the last point of the same
// connector is reversed, and the walk goes on after it.
void Regroup(FixturePointList& list);

// The number at the start of a text (blanks skipped, as the runtime's Val
// reads it), rounded to a whole number, halves to even; 0 when the text does
// not start with a number. Throws legacy::ConversionError past 16 bits.
qint16 LeadingInteger(const QString& text);

}  // namespace fixtureautogen
