// Texts of an image: the colours and test points as shown, the search for a
// text too long for the image, and the listing of a whole image.
#include "platform/compiler/AnalyzerImageParts.h"

#include "platform/textcodec.h"

#include <QTextStream>

namespace analyzerimage {

// A stripe without a base gets "(none)" before the slash, so that it cannot be read as a base:
// base "RD" with stripe "WH" gives "RD/WH", the stripe alone "(none)/WH", the base alone "RD".
QString ColourText(const QString& base, const QString& stripe)
{
    if (base.isEmpty() && stripe.isEmpty()) return QStringLiteral("(no colour)");
    if (stripe.isEmpty()) return base;
    return (base.isEmpty() ? QStringLiteral("(none)") : base) + QLatin1Char('/') + stripe;
}

// The inverse of module * 128 + point, as the resolver numbers test points: 300 is 2 * 128 + 44
// and reads "2-044". Each negative number, such as the -1 of a pin without a point, reads "none".
// The upper end is not checked here.
QString TestPointText(qint32 testPoint)
{
    if (testPoint < 0) return QStringLiteral("none");
    return QStringLiteral("%1-%2").arg(testPoint / 128).arg(testPoint % 128, 3, 10, QLatin1Char('0'));
}

// Returns where the first overlong text is, in the order of the walk below, or an empty string if
// each text looked at fits. A new text field of the image needs its own call of fits here, or its
// length goes unnoticed.
QString FindOverlongText(const Image& image)
{
    QString found;
    // Windows-1252 gives one byte per character, and a character outside
    // the BMP (two UTF-16 units) becomes one "?": size() bounds the bytes.
    auto fits = [&](const QString& s, const auto& describe) {
        // Once something is found, the later calls return here, so the first finding stays. The
        // length in UTF-16 units is compared first because it costs nothing; only a text beyond
        // the limit is encoded.
        if (!found.isEmpty() || s.size() <= kMaxTextBytes) return;
        // The encoded size decides: a text one unit over the limit that holds one surrogate pair
        // encodes to exactly kMaxTextBytes and still fits. The description is built only for the
        // text that fails.
        if (textcodec::EncodeWindows1252(s).size() > kMaxTextBytes) found = describe();
    };
    // Places are counted from 1, so index 0 of the labels reads "label 1".
    auto at = [](const char* what, size_t i) { return QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(i + 1); };
    fits(image.title, [] { return QStringLiteral("the program title"); });
    fits(image.options.programName, [] { return QStringLiteral("the program name"); });
    // A message is named by its own number, not by its place in the list.
    for (size_t i = 0; i < image.messages.size(); ++i) fits(image.messages[i].text, [&] { return QStringLiteral("message %1").arg(image.messages[i].number); });
    for (size_t i = 0; i < image.labels.size(); ++i) fits(image.labels[i].text, [&] { return at("label", i); });
    for (size_t i = 0; i < image.commands.size(); ++i) fits(image.commands[i].name, [&] { return at("command", i); });
    for (size_t i = 0; i < image.sequence.size(); ++i)
        fits(image.sequence[i].parameter, [&] { return at("Sequence row", i); });
    for (const Macro& m : image.macros) {
        // The name may itself be the text that is too long, so only its first 20 characters go
        // into the description.
        fits(m.name, [&] { return QStringLiteral("macro ") + m.name.left(20); });
        for (size_t i = 0; i < m.lines.size(); ++i) {
            fits(m.lines[i].command, [&] { return QStringLiteral("macro %1 line %2").arg(m.name.left(20), QString::number(i + 1)); });
            fits(m.lines[i].parameter, [&] { return QStringLiteral("macro %1 line %2").arg(m.name.left(20), QString::number(i + 1)); });
        }
    }
    for (const Netlist& n : image.netlists) {
        // The prefix for findings within this netlist. The name is cut to 40 characters because it
        // may be the overlong one, which is also why the next check describes it without quoting
        // it.
        const QString nl = QStringLiteral("netlist %1, ").arg(n.name.left(40));
        fits(n.name, [&] { return QStringLiteral("a netlist name"); });
        for (const Point& p : n.points) {
            // Connector and pin come from one row and share this description; the test point
            // identifies the row.
            const auto describe = [&] { return nl + QStringLiteral("the Fixture row of test point ") + TestPointText(p.testPoint); };
            fits(p.connector, describe);
            fits(p.pin, describe);
        }
        for (size_t i = 0; i < n.connectors.size(); ++i) {
            fits(n.connectors[i].name, [&] { return nl + at("Connector row", i); });
            fits(n.connectors[i].grid, [&] { return nl + at("Connector row", i); });
        }
        for (size_t i = 0; i < n.wires.size(); ++i) {
            const Wire& w = n.wires[i];
            // The list holds pointers, so that the loop looks at the texts of the wire and of both
            // its ends without copying them.
            for (const QString* t : {&w.name, &w.baseColor, &w.stripeColor, &w.ends[0].connector, &w.ends[0].pin,
                                     &w.ends[1].connector, &w.ends[1].pin})
                fits(*t, [&] { return nl + QStringLiteral("wire ") + w.name.left(40); });
        }
        for (const Group& g : n.groups) {
            fits(g.name, [&] { return nl + QStringLiteral("a group name"); });
            // The description names the group only, not the member, so each text of its members
            // gives the same finding.
            for (const GroupMember& m : g.members)
                for (const QString* t : {&m.connector, &m.pin, &m.baseColor, &m.stripeColor})
                    fits(*t, [&] { return nl + QStringLiteral("group ") + g.name.left(40); });
        }
        for (size_t i = 0; i < n.components.size(); ++i) {
            const Component& c = n.components[i];
            for (const QString* t : {&c.code, &c.side1, &c.side2, &c.description})
                fits(*t, [&] { return nl + at("Component row", i); });
        }
        for (size_t i = 0; i < n.switches.size(); ++i) {
            const Switch& sw = n.switches[i];
            for (const QString* t : {&sw.connector, &sw.name, &sw.common})
                fits(*t, [&] { return nl + at("Switches row", i); });
        }
        for (size_t i = 0; i < n.codeRows.size(); ++i) {
            fits(n.codeRows[i].command, [&] { return nl + at("code row", i); });
            fits(n.codeRows[i].parameters, [&] { return nl + at("code row", i); });
        }
    }
    return found;
}

// Writes one line per item, with the contents of a netlist indented below it. References into
// other lists are checked before use: one out of range is shown as "?" or passed over, so an image
// with bad references can be listed too.
QString Dump(const Image& image)
{
    QString text;
    QTextStream o(&text);
    o << "version " << image.formatVersion << "\n";
    o << "title " << quoted(image.title) << "\n";
    const Options& op = image.options;
    // Only the digits are put in upper case, the "0x" stays as it is: a mask of 26 reads "0x1A".
    o << "options program=" << quoted(op.programName) << " mask=0x" << QString::number(op.optionMask, 16).toUpper()
      << " log=" << op.logMask << " dwell=" << op.dwellTime << " switchtype=" << op.switchType
      << " points=" << op.fixturePoints << " seqbuild=" << (op.sequentialBuild ? 1 : 0) << "\n";
    for (const Message& m : image.messages) o << "message " << m.number << " " << quoted(m.text) << "\n";
    for (const Label& l : image.labels) o << "label " << l.kind << " " << l.id << " " << quoted(l.text) << "\n";
    // Sets are numbered from 0, the number a component's parameter refers to. The values carry no
    // names, so their order on the line is what tells them apart: voltage, threshold2, threshold1,
    // current.
    for (size_t i = 0; i < image.testParameters.size(); ++i) {
        const TestParameterSet& t = image.testParameters[i];
        o << "testparameter " << i << " " << t.voltage << " " << t.threshold2 << " " << t.threshold1 << " "
          << t.current << "\n";
    }
    o << "commands " << image.commands.size() << "\n";
    for (size_t i = 0; i < image.sequence.size(); ++i) {
        const SequenceLine& s = image.sequence[i];
        // The command of a sequence line is an index into the image's commands, not a text.
        QString name = s.command < image.commands.size() ? image.commands[s.command].name : QStringLiteral("?");
        o << "sequence " << (i + 1) << " " << name << " type=" << s.type << " value=" << s.value << " "
          << quoted(s.parameter) << "\n";
    }
    for (const Macro& m : image.macros) {
        o << "macro " << m.name << "\n";
        for (const MacroLine& l : m.lines) o << "  " << l.command << " " << quoted(l.parameter) << "\n";
    }
    for (const Netlist& n : image.netlists) {
        o << "netlist " << quoted(n.name) << " kind=" << n.kind << "\n";
        for (const Point& p : n.points)
            o << "  point " << TestPointText(p.testPoint) << " " << p.connector << " " << p.pin << "\n";
        for (const Connector& c : n.connectors)
            o << "  connector " << c.name << " pins=" << c.pins << " switches=" << c.switches
              << " lamp=" << c.lampBoard << "/" << c.lampPoint << " grid=" << quoted(c.grid) << "\n";
        // A component side without a wire holds -1 and is shown as "?".
        auto wireName = [&](qint32 w) { return within(w, n.wires.size()) ? n.wires[size_t(w)].name : QStringLiteral("?"); };
        // The kind decides which fields of the end count: a pin has its texts and test point, a
        // splice keeps its own number in "number", and a component end keeps an index into the
        // netlist's components there.
        auto endText = [&](const WireEnd& e) -> QString {
            switch (e.kind) {
            case endPin:
                // The three texts go in with one call of arg, so a "%1" inside a connector or pin
                // name is not taken for a place marker.
                return QStringLiteral("%1-%2 (%3)").arg(e.connector, e.pin, TestPointText(e.testPoint));
            case endSplice:
                return QStringLiteral("splice %1").arg(e.number);
            case endComponent:
                // The index is turned into the component's code and its own number, which need not
                // equal the index.
                if (within(e.number, n.components.size()))
                    return QStringLiteral("component %1 %2")
                        .arg(n.components[size_t(e.number)].code,
                             QString::number(n.components[size_t(e.number)].number));
                return QStringLiteral("component ?");
            default:
                return QStringLiteral("no end");
            }
        };
        // Nets are numbered from 0, as the "nets=" of the component lines below refer to them.
        for (size_t i = 0; i < n.nets.size(); ++i) {
            const Net& net = n.nets[i];
            o << "  net " << i << ":";
            for (quint16 tp : net.points) o << " " << TestPointText(tp);
            o << "\n";
            // These are places in the netlist's wires; one out of range is left out without a
            // trace in the listing.
            for (qint32 w : net.wires) {
                if (!within(w, n.wires.size())) continue;
                const Wire& wire = n.wires[size_t(w)];
                o << "    wire " << wire.name << " " << ColourText(wire.baseColor, wire.stripeColor) << " "
                  << endText(wire.ends[0]) << " to " << endText(wire.ends[1]) << "\n";
            }
            // Splices are held by their own numbers, not as indexes, so there is no range to
            // check.
            for (qint32 sp : net.splices) o << "    splice " << sp << "\n";
            for (qint32 g : net.groups)
                if (within(g, n.groups.size())) o << "    group " << n.groups[size_t(g)].name << "\n";
        }
        // The wires are listed again in full, because a wire that reaches no test point belongs to
        // no net and would not show above.
        for (const Wire& wire : n.wires)
            o << "  wire " << wire.name << " " << ColourText(wire.baseColor, wire.stripeColor) << " "
              << endText(wire.ends[0]) << " to " << endText(wire.ends[1]) << "\n";
        for (const Group& g : n.groups) {
            o << "  group " << g.name << ":";
            for (const GroupMember& m : g.members)
                o << " " << m.connector << "-" << m.pin << " (" << TestPointText(m.testPoint) << ") "
                  << ColourText(m.baseColor, m.stripeColor);
            o << "\n";
        }
        // A net of -1 means that this side is in no net, for example because its wire was not
        // found.
        for (const Component& c : n.components)
            o << "  component " << c.code << " " << c.number << " nets=" << c.netA << "," << c.netB
              << " parameter=" << c.parameter << " wires=" << wireName(c.wireA) << "," << wireName(c.wireB)
              << " sides=" << quoted(c.side1) << "," << quoted(c.side2) << " " << quoted(c.description) << "\n";
        // Either point reads "none" where the resolver found no test point for it.
        for (const Switch& s : n.switches)
            o << "  switch " << s.connector << " " << s.name << " common=" << s.common << " #" << s.occurrence
              << " at " << TestPointText(s.point) << " common at " << TestPointText(s.commonPoint) << "\n";
        for (const ReversePair& r : n.reversePairs)
            o << "  reversible " << r.number << " " << TestPointText(r.point1) << " " << TestPointText(r.point2)
              << "\n";
        for (const CodeRow& c : n.codeRows) o << "  code " << c.command << " " << quoted(c.parameters) << "\n";
    }
    return text;
}

}  // namespace analyzerimage
