// The compiler tests' fixture: a small program as plain rows, fed to the
// compiler as a run feeds it, and the compiler with its status lines.
#pragma once

#include "platform/compiler/WPComp.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace wpcomptest {

namespace ai = analyzerimage;

// A small program as plain rows, fed to the compiler in the order of a run.
struct Program {
    // These row types are filled by position in braces, so changing the order of their members
    // silently swaps values in the tables below and in tests that build their own rows.
    struct Fix { qint32 module, point; QString c, p; };
    // A connector row may stop after sw; both lamp values are then -1.
    struct Conn { QString name; qint32 pins, sw, lampBoard = -1, lampPoint = -1; };
    struct Sw { QString c, name, common; };
    struct Group { QString g, c, p; };
    struct Pin { QString c, p, w; };
    struct Splice { qint32 n; QString w; };
    struct Comp { QString code; qint32 n; QString a, b; qint32 param; };
    struct Rev { qint32 n; QString c1, p1, c2, p2; };
    struct Seq { QString command, parameter; };
    struct Msg { QString number, text; };
    struct Macro { QString name, command, parameter; };

    qint32 optionMask = 236768;
    QVariant switchType = 2;
    QVariant dwell = 10;
    QVariant seqBuild = 0;
    std::vector<Msg> messages = {{"1", "HELLO"}};
    // The stored label messages of a missing label file, fed after the
    // program-wide data as the feeding does.
    std::vector<Msg> storedLabels;
    // SELECT names N1, the netlist that run closes, and MESSAGE names the message numbered 1
    // above. DELAY 5 and GOTO 2 lie inside the low and high limits that kCommands gives them.
    std::vector<Seq> sequence = {{"SELECT", "N1"}, {"TEST", ""},    {"MESSAGE", "1"}, {"DELAY", "5"},
                                 {"GOTO", "2"},    {"ALARMON", ""}, {"END", ""}};
    // Both rows carry the name ALARMON, which the sequence uses and kCommands lists too.
    std::vector<Macro> macros = {{"ALARMON", "SET", "1"}, {"ALARMON", "WAIT", ""}};
    std::vector<std::array<float, 4>> testParameters = {{5, 1, 1, 10}, {12, 2, 3, 20}};
    std::vector<QString> devices = {"ZENER"};

    // Points 0 to 7 of module 0 cover the three pins of J1, the three of J2, and J3's DS1 and COM,
    // the names used in the switch row. Changing a connector or switch here means changing its
    // fixture points too.
    std::vector<Fix> fixture = {{0, 0, "J1", "1"}, {0, 1, "J1", "2"}, {0, 2, "J1", "3"},    {0, 3, "J2", "1"},
                                {0, 4, "J2", "2"}, {0, 5, "J2", "3"}, {0, 6, "J3", "DS1"}, {0, 7, "J3", "COM"}};
    std::vector<Conn> connectors = {{"J1", 3, 0}, {"J2", 3, 0}, {"J3", 0, 1}};
    // The connectors of netlists sharing the fixture (linked to it).
    std::vector<QString> sharedConnectors;
    std::vector<Sw> switches = {{"J3", "DS1", "COM"}};
    std::vector<Group> groups;
    std::vector<QString> wires = {"W1", "W2", "W3", "W4", "W5"};
    // W1 runs straight from J1-1 to J2-1. W2 and W3 end at the component, and W4 and W5 meet in
    // splice 1, so the default program has a plain wire, a component and a splice.
    std::vector<Pin> pins = {{"J1", "1", "W1"}, {"J2", "1", "W1"}, {"J1", "2", "W2"},
                             {"J2", "2", "W3"}, {"J1", "3", "W4"}, {"J2", "3", "W5"}};
    std::vector<Splice> splices = {{1, "W4"}, {1, "W5"}};
    std::vector<Comp> components = {{"RESM", 1, "W2", "W3", 1}};
    // The pair is the two ends of W1.
    std::vector<Rev> reverse = {{1, "J1", "1", "J2", "1"}};
    // The code rows of N1: a manual netlist when it has any.
    std::vector<std::array<QString, 2>> codeRows;
};

// Numbers are kept as text so that a row is a plain array of strings; run converts the last three
// columns with toInt. Several names can share a type, as GOTO and DBNZS share 3.
const char* const kCommands[][4] = {
    // name, type, low, high
    {"TEST", "0", "0", "0"},    {"DELAY", "1", "1", "100"}, {"SELECT", "2", "0", "0"}, {"GOTO", "3", "1", "1024"},
    {"MESSAGE", "4", "0", "0"}, {"AUTO", "5", "0", "0"},    {"ALARMON", "6", "0", "0"}, {"PLABEL", "7", "0", "0"},
    {"END", "0", "0", "0"},     {"DBNZS", "3", "0", "1023"}, {"PRINTLBL", "7", "0", "0"},
};

// Tests either call run with a Program or drive comp themselves. Status texts collect in lines,
// and files go to a temporary directory that is removed with the fixture.
class Compile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    WPComp comp;
    QStringList lines;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The connection is made before a test body starts, so texts from Reset and the setters
        // are kept as well. Only the text is stored; the two numbers are dropped.
        QObject::connect(&comp, &WPComp::StatusText,
                         [this](qint32, qint32, const QString& text) { lines.append(text); });
    }

    // Every analyzer program a test writes reads back as the image compiled.
    void TearDown() override
    {
        // A test that wrote no program has nothing to read back, so the check ends here without a
        // failure.
        if (!QFile::exists(binPath())) return;
        ai::Image image;
        QString why;
        EXPECT_TRUE(ai::ReadFile(binPath(), image, &why)) << why.toStdString();
        EXPECT_EQ(image, comp.LastImage());
    }

    // The name must match the one given to setProgramName. Under another name TearDown finds no
    // file and skips its comparison.
    QString binPath() const { return dir.filePath("PROG.bin"); }

    // Feeds the settings, Reset, the program-wide rows and then the rows of one netlist. The
    // result is the first non-zero answer of SelectNetlist or, if that was 0, whatever EndNetlist
    // returns.
    qint32 run(const Program& p)
    {
        comp.setProgramName("PROG");
        comp.setOutputDirectory(dir.path());
        comp.setProgramTitle("PROG TITLE");
        comp.setOptionMask(p.optionMask);
        comp.setLogMask(0);
        comp.Reset();
        comp.setDwellTime(p.dwell);
        comp.setSwitchType(p.switchType);
        comp.setFixturePoints(2048);
        comp.setOptionFlag18(true);
        comp.setSequentialBuild(p.seqBuild);
        comp.setInitValue(1000);
        for (const auto& m : p.messages) comp.AddMessage(m.number, m.text);
        for (const auto& s : p.sequence) comp.AddSequence(s.command, s.parameter);
        for (const auto& m : p.macros) comp.AddMacro(m.name, m.command, m.parameter);
        for (const auto& t : p.testParameters) comp.AddTestParameter(t[0], t[1], t[2], t[3]);
        for (const auto& d : p.devices) comp.AddComponentDef(d, "A", "K", "device");
        for (const auto& m : p.storedLabels) comp.AddMessage(m.number, m.text);
        for (const auto& c : kCommands)
            comp.AddSystemSequence(c[0], QString(c[1]).toInt(), QString(c[2]).toInt(), QString(c[3]).toInt(), "");

        comp.BeginNetlist();
        for (const QString& c : p.sharedConnectors) comp.addSharedFixtureConnector(c);
        for (const auto& f : p.fixture) comp.AddFixturePoint(f.module, f.point, f.c, f.p);
        for (const auto& c : p.connectors) {
            // p is const, so the lamp values go in as local copies and the Program stays as the
            // test built it.
            qint32 lb = c.lampBoard, lp = c.lampPoint;
            comp.AddConnector(c.name, c.pins, c.sw, lb, lp, "");
        }
        // The count runs over all switches, not per connector: the first row gets 1, the second 2,
        // whichever connector they belong to.
        qint16 occurrence = 0;
        for (const auto& s : p.switches) comp.AddSwitch(s.c, s.name, s.common, ++occurrence);
        for (const auto& g : p.groups) {
            QString base, stripe;
            comp.AddGroup(g.g, g.c, g.p, base, stripe);
        }
        for (const auto& w : p.wires) {
            // Only W1 has a stripe, so a test can tell a striped wire from a plain RED one.
            QString base = "RED", stripe = w == "W1" ? "BLK" : "";
            comp.AddWire(w, base, stripe, 0);
        }
        for (const auto& pin : p.pins) {
            QString w = pin.w;
            comp.AddPin(pin.c, pin.p, w);
        }
        for (const auto& s : p.splices) comp.AddSplice(s.n, s.w);
        for (const auto& c : p.components) comp.AddComponent(c.code, c.n, c.a, c.b, c.param);
        for (const auto& r : p.reverse) comp.AddReversePair(r.n, r.c1, r.p1, r.c2, r.p2);
        for (const auto& c : p.codeRows) comp.AddCodeRow(c[0], c[1]);
        // The rows fed so far belong to N1. A non-zero result ends the run here, before another
        // netlist is begun.
        const qint32 closed = comp.SelectNetlist("N1");
        if (closed != 0) return closed;
        comp.BeginNetlist();
        return comp.EndNetlist();
    }

    // Looks for a part of a line, at any position and in any line since SetUp, so it proves
    // neither order nor count. With no lines collected it is false.
    bool anyLineContains(const QString& text) const
    {
        for (const QString& l : lines)
            if (l.contains(text)) return true;
        return false;
    }
};

}  // namespace wpcomptest
