// Shared by the feeding tests: a program typed straight into the row stores,
// and a compiler that records every call it receives.
#pragma once

#include "compilefeed/modCompileFeed.h"
#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/modGlobals.h"
#include "platform/compiler/WPComp.h"
#include "platform/legacy.h"
#include "support/fakeports.h"
#include "support/netlists.h"

#include <QStringList>
#include <QVariantList>
#include <gtest/gtest.h>
#include <initializer_list>

namespace feedtest {

using testsupport::SetRows;

using testsupport::AddNetlist;

// The value goes into the ParamList of modGlobals::g(), which is shared by the whole process, so
// it lasts beyond the call and the test that made it. CompileToBin sets its parameters after
// modGlobals::ResetState().
inline void SetParam(const char* name, const QVariant& value)
{
    modGlobals::g().ParamList->SetVal(QString::fromLatin1(name), value);
}

// A short command list in the stored form (texts, as the loader writes them).
inline void SetCommandList(CNetList& main)
{
    // A reader of this table meets numbers as text and empty text in the same columns: the limits
    // are "0" and "1023" for MESSAGE and DELAY, "1" and "1024" for GOTO, and "" for TEST, ALARMON
    // and END.
    SetRows(*main.SequenceListTable, {
                                         {"TEST", "0", "2", "", "", "Full Test", "1"},
                                         {"ALARMON", "0", "6", "", "", "Alarm", "1"},
                                         {"MESSAGE", "0", "4", "0", "1023", "Message", "1"},
                                         {"DELAY", "0", "1", "0", "1023", "Delay", "1"},
                                         {"GOTO", "0", "3", "1", "1024", "Go To", "1"},
                                         {"END", "0", "0", "", "", "End", "1"},
                                     });
}

// Records each call as "Name(arg|arg|...)" and passes it on.
class RecordingComp : public WPComp {
public:
    // Entries stand in the order of the calls. Nothing in this class empties the list: Reset()
    // adds a line of its own, so the record of an earlier run stays in front of the next one's.
    QStringList log;

    // The static type of an argument picks its toText overload. With n = 1 and w = "W4", AddSplice
    // is logged as "AddSplice(1|W4)".
    template <typename... A>
    void rec(const char* name, const A&... args)
    {
        QStringList parts;
        // With no arguments the fold would shrink to a bare mention of parts, so that branch is
        // compiled out and the call is logged with empty brackets, as "Reset()".
        if constexpr (sizeof...(A) > 0) (parts << ... << toText(args));
        // An empty argument keeps its place between the bars: AddWire with "W4", "BLK", "" and 0
        // gives "AddWire(W4|BLK||0)".
        log << QString::fromLatin1(name) + "(" + parts.join('|') + ")";
    }
    static QString toText(const QString& s) { return s; }
    static QString toText(const char* s) { return QString::fromUtf8(s); }
    static QString toText(qint32 v) { return QString::number(v); }
    static QString toText(qint16 v) { return QString::number(v); }
    // The float is widened to double and written with up to six significant digits and no trailing
    // zeros: 5.0 becomes "5" and 0.25 stays "0.25".
    static QString toText(float v) { return QString::number(v); }

    // The overrides log first and then hand back the base result unchanged, so a feed under test
    // behaves as it would with a plain WPComp. If the base calls one of these virtual methods
    // itself, that call is logged after the one that led to it.
    qint32 EndNetlist() override
    {
        rec("EndNetlist");
        return WPComp::EndNetlist();
    }
    qint32 AddComponentDef(const QString& a, const QString& b, const QString& c, const QString& d) override
    {
        rec("AddComponentDef", a, b, c, d);
        return WPComp::AddComponentDef(a, b, c, d);
    }
    qint32 AddPin(const QString& c, const QString& p, QString& w) override
    {
        // w is a non-const reference. As it is logged before the base call, the log shows what the
        // caller passed in, not what may come back in it; the same goes for the reference
        // parameters of AddConnector, AddGroup, AddWire and AddSwitch.
        rec("AddPin", c, p, w);
        return WPComp::AddPin(c, p, w);
    }
    qint32 AddSplice(qint32 n, const QString& w) override
    {
        rec("AddSplice", n, w);
        return WPComp::AddSplice(n, w);
    }
    qint32 AddConnector(const QString& n, qint32 p, qint32 s, qint32& lb, qint32& lp, const QString& g) override
    {
        rec("AddConnector", n, p, s, lb, lp, g);
        return WPComp::AddConnector(n, p, s, lb, lp, g);
    }
    qint32 AddTestParameter(float v, float t2, float t1, float c) override
    {
        // The log follows the order of the signature, with t2 ahead of t1.
        rec("AddTestParameter", v, t2, t1, c);
        return WPComp::AddTestParameter(v, t2, t1, c);
    }
    qint32 AddGroup(const QString& g, const QString& c, const QString& p, QString& b, QString& s) override
    {
        rec("AddGroup", g, c, p, b, s);
        return WPComp::AddGroup(g, c, p, b, s);
    }
    qint32 AddFixturePoint(qint32 m, qint32 p, const QString& c, const QString& pin) override
    {
        rec("AddFixturePoint", m, p, c, pin);
        return WPComp::AddFixturePoint(m, p, c, pin);
    }
    qint32 AddSystemSequence(const QString& c, qint32 t, qint32 lo, qint32 hi, const QString& d) override
    {
        rec("AddSystemSequence", c, t, lo, hi, d);
        return WPComp::AddSystemSequence(c, t, lo, hi, d);
    }
    qint32 AddSequence(const QString& c, const QString& p) override
    {
        rec("AddSequence", c, p);
        return WPComp::AddSequence(c, p);
    }
    void Reset() override
    {
        rec("Reset");
        WPComp::Reset();
    }
    qint32 AddComponent(const QString& code, qint32 n, const QString& a, const QString& b, qint32 p) override
    {
        rec("AddComponent", code, n, a, b, p);
        return WPComp::AddComponent(code, n, a, b, p);
    }
    qint32 AddWire(const QString& w, QString& b, QString& s, qint32 r) override
    {
        rec("AddWire", w, b, s, r);
        return WPComp::AddWire(w, b, s, r);
    }
    qint32 AddMessage(const QString& n, const QString& t) override
    {
        rec("AddMessage", n, t);
        return WPComp::AddMessage(n, t);
    }
    qint32 AddMacro(const QString& m, const QString& c, const QString& p) override
    {
        rec("AddMacro", m, c, p);
        return WPComp::AddMacro(m, c, p);
    }
    void BeginNetlist() override
    {
        rec("BeginNetlist");
        WPComp::BeginNetlist();
    }
    qint32 SelectNetlist(const QString& n) override
    {
        rec("SelectNetlist", n);
        return WPComp::SelectNetlist(n);
    }
    qint32 AddReversePair(qint32 n, const QString& c1, const QString& p1, const QString& c2,
                          const QString& p2) override
    {
        rec("AddReversePair", n, c1, p1, c2, p2);
        return WPComp::AddReversePair(n, c1, p1, c2, p2);
    }
    qint32 AddSwitch(const QString& c, const QString& s, const QString& com, qint16& occ) override
    {
        rec("AddSwitch", c, s, com, occ);
        return WPComp::AddSwitch(c, s, com, occ);
    }
    qint32 AddCodeRow(const QString& c, const QString& p) override
    {
        rec("AddCodeRow", c, p);
        return WPComp::AddCodeRow(c, p);
    }
};

// The log lines from the first one that begins with from up to (not
// including) the first later one that begins with to ("" runs to the end).
inline QStringList Slice(const QStringList& log, const QString& from, const QString& to)
{
    // Stays empty when no line begins with from.
    QStringList out;
    bool in = false;
    for (const QString& l : log) {
        // The else keeps the opening line from being tested against to, so both may be the same
        // prefix: from "AddWire" to "AddWire" gives the first such line and what follows it, up to
        // the second. A line beginning with to that comes before the start is passed over.
        if (!in && l.startsWith(from)) in = true;
        else if (in && !to.isEmpty() && l.startsWith(to)) break;
        if (in) out << l;
    }
    return out;
}

}  // namespace feedtest
