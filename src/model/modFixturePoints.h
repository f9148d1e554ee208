// The fixture test points of a netlist's pins, as the compile resolves them:
// the fixture rows that serve the netlist (those of "MAIN" when the netlist
// is linked to MAIN's fixture), each row whose test point reads as
// module-point within the analyzer's fixture and that no earlier row gave;
// a pin (its connector and its pin matched trimmed, without regard to case)
// has the test points of its rows, in row order. The compile feeds the
// compiler from the same rules; the reports print what they give.
#pragma once

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>

class CNetList;

namespace modFixturePoints {

// The analyzer's fixture: 16 modules of 128 test points.
inline constexpr qint32 PointsPerModule = 128;
inline constexpr qint32 FixturePoints = 2048;

// The module and point of a stored test point ("M-PPP", blanks around it
// allowed); false for a text that is empty or not of that form. The numbers
// are not checked against the fixture.
bool ParseTestPoint(const QString& text, qint32& module, qint32& point);

// A connector and its pin as the compile matches them: the connector as a
// name (modNames::NameKey), the pin trimmed and whatever its letters. Two
// fixture rows of one key are one pin's.
QPair<QString, QString> ConnectorPinKey(const QString& connector, const QString& pin);

// The netlist whose fixture rows serve netlist: "MAIN" when the netlist is
// linked to MAIN's fixture (and MAIN is there), else the netlist itself.
const CNetList& FixtureNetlist(const CNetList& netlist);

// The test points of every pin of one netlist, read once from its fixture
// rows as they are when it is made.
class PinTestPoints {
public:
    explicit PinTestPoints(const CNetList& netlist);

    // The test points of the connector pin in the form "M-PPP", in the order
    // of their fixture rows; empty when the pin has none.
    QStringList Of(const QString& connector, const QString& pin) const;
    // The same as one text, the test points separated by ", " ("" for none).
    QString Text(const QString& connector, const QString& pin) const;

private:
    QHash<QPair<QString, QString>, QStringList> points_;
};

}  // namespace modFixturePoints
