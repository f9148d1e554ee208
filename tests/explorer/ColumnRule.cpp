#include "ColumnRule.h"

#include "model/CFieldDef.h"
#include "model/CFixtureTable.h"
#include "model/CNetList.h"
#include "model/CTable.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"

#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace explorer {

qint32 RefusedByColumn(const CFieldDef& rule, const QVariant& value) { return rule.Check(value); }

namespace {
// A number as the keys of a number column write it.
bool KeysNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
    return number.match(text).hasMatch();
}
}  // namespace

bool StoredAsEntered(const CFieldDef* rule, const QString& entered, const QString& stored)
{
    const QString e = legacy::Trim(entered);
    const QString s = legacy::Trim(stored);
    QString cased = e;
    if (rule)
        for (QChar& c : cased) c = rule->Typed(c);
    if (s == cased || s == legacy::UCase(e)) return true;
    if (rule && rule->eFieldType != CFieldDef::Text && KeysNumber(e)) {
        const auto x = legacy::ToDouble(e);
        const auto y = legacy::ToDouble(s);
        if (x && y && *x == *y) return true;
    }
    const QString point = CFixtureTable::GetTestPoint(e);
    return !point.isEmpty() && point == s;
}

namespace {

// The commands whose parameter has a rule, by the type of their parameter,
// with the range of the number ones.
enum class Takes { Number, Netlist, Label };
struct Command {
    const char* names;  // blank-separated
    Takes takes;
    int low = 0;
    int high = 0;
};
const Command kCommands[] = {
    {"BSET BCLR", Takes::Number, 0, 7},
    {"FORMSIZE HOLDING*= PAGESIZE SKIP SOUND", Takes::Number, 0, 127},
    {"PSET", Takes::Number, 0, 255},
    {"SYNC SYNCHI SYNCLO", Takes::Number, 0, 1021},
    {"SETLOWER SETUPPER", Takes::Number, 0, 1022},
    {"CASE DELAY DELAYT GOCASE HOLDING= XBSET XBCLR", Takes::Number, 0, 1023},
    {"PBEGIN", Takes::Number, 1, 50},
    {"BIT1 BIT4 BIT8", Takes::Number, 1, 1022},
    // Line numbers: where a branch goes.
    {"DBNZS", Takes::Number, 0, 1023},
    {"BBGND BBL BBRK BER BHR BKEY BOP BRA BSH BSS BST BNBGND BNBL BNER BNHR BNOP BNSH BNSS GOSUB GOTO",
     Takes::Number, 1, 1024},
    // Message numbers.
    {"PMESSAGE", Takes::Number, 0, 127},
    {"FLASH KFLASH KMESSAGE KSCROLL LINE4 MESSAGE MENU RUN SCROLL STRCMP", Takes::Number, 0, 1023},
    {"ALARM ASSEMBLE BACKGND CONTINUITY CONTINUITY-RND LITE LOG-SEL NET NPROBE SCANBRK SHORT SWITCH-RANDOM "
     "SW-CLOSED SW-RND-CLOSED SW-OPEN TEST WPB UWPB AUTO",
     Takes::Netlist},
    {"PLABEL PLABEL2", Takes::Label},
};

const Command* CommandOf(const QString& command)
{
    const QString name = command.trimmed().toUpper();
    if (name.isEmpty()) return nullptr;
    for (const Command& c : kCommands)
        if (QString::fromLatin1(c.names).split(' ').contains(name)) return &c;
    return nullptr;
}

// A text the keys of a number box or column type: digits with at most one
// ".", outer blanks aside.
std::optional<double> TypedNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^ *(\\d+\\.?\\d*|\\.\\d+) *$"));
    if (!number.match(text).hasMatch()) return std::nullopt;
    return text.trimmed().toDouble();
}

// A stored value read as a number: a number the program stored as one, or
// a text its keys type.
std::optional<double> StoredNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString: return TypedNumber(value.toString());
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULongLong: {
        const double d = value.toDouble();
        if (std::isfinite(d)) return d;
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

// The places after the point a stored value is written with.
int Places(const QVariant& value)
{
    const QString text = value.typeId() == QMetaType::QString ? value.toString().trimmed()
                                                               : QString::number(value.toDouble(), 'g', 15);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : int(text.size() - point - 1);
}

bool IsNothing(const QVariant& v) { return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty(); }

// Whether the parameter names a netlist of the program or one of its manual
// netlists.
bool NamesANetlist(const QString& parameter)
{
    const QString p = parameter.trimmed();
    for (CNetList* n : modGlobals::g().NetlistCollection.Items()) {
        if (!n) continue;
        if (n->NetlistName().trimmed() != QLatin1String("MANUAL NETLISTS")) {
            if (n->NetlistName().trimmed().compare(p, Qt::CaseInsensitive) == 0) return true;
            continue;
        }
        if (!n->CodeTable) continue;
        const RowStore& rows = n->CodeTable->gridarray;
        for (int r = 1; r <= rows.UpperBound(1); ++r)
            if (rows.Contains(r, 0) && rows.Value(r, 0).toString().trimmed() == p) return true;
    }
    return false;
}

}  // namespace

QString RefusedSequenceParameter(const QString& command, const QString& parameter, bool* namesNoNetlist)
{
    if (namesNoNetlist) *namesNoNetlist = false;
    const Command* c = CommandOf(command);
    if (!c) return QString();
    switch (c->takes) {
    case Takes::Label:
        return parameter.trimmed().isEmpty() ? QStringLiteral("a label command without its text") : QString();
    case Takes::Number: {
        static const QRegularExpression digits(QStringLiteral("^ *\\d+ *$"));
        const QString range = QStringLiteral("a number of at most four characters from %1 to %2").arg(c->low).arg(c->high);
        if (!digits.match(parameter).hasMatch() || parameter.size() >= 5) return "not " + range;
        const int n = parameter.trimmed().toInt();
        return n >= c->low && n <= c->high ? QString() : "not " + range;
    }
    case Takes::Netlist: {
        const QString p = parameter.trimmed();
        const QString upper = p.toUpper();
        if (upper == QLatin1String("THIS")) return QString();
        if (upper.startsWith(QLatin1String("PATTERN"))) {
            const auto n = TypedNumber(p.mid(7));
            return n && *n > 0.5 && *n < 1.5 ? QString() : QStringLiteral("a pattern other than PATTERN1");
        }
        if (NamesANetlist(p)) return QString();
        if (namesNoNetlist) *namesNoNetlist = !p.isEmpty();
        return p.isEmpty() ? QStringLiteral("a netlist command without a netlist")
                           : QStringLiteral("no netlist of the program");
    }
    }
    return QString();
}

bool IsSetTheProgramMakes(const QVariantList& four)
{
    for (const QVariant& v : four) {
        const auto n = StoredNumber(v);
        if (!IsNothing(v) && !(n && *n == 0)) return false;
    }
    return true;
}

QString RefusedTestParameterSet(const QVariantList& four)
{
    if (IsSetTheProgramMakes(four)) return QString();
    static const struct {
        const char* name;
        double low, high;
    } columns[] = {{"the test voltage", 2, 12}, {"the test current", 0.04, 6}, {"threshold 1", 0, 10},
                   {"threshold 2", 0, 10}};
    for (int i = 0; i < 4 && i < four.size(); ++i) {
        const QVariant& v = four[i];
        const auto n = StoredNumber(v);
        if (!n || *n < columns[i].low || *n > columns[i].high || Places(v) > 2)
            return QStringLiteral("%1 \"%2\" is no number of at most two places from %3 to %4")
                .arg(QLatin1String(columns[i].name), v.toString())
                .arg(columns[i].low)
                .arg(columns[i].high);
    }
    return QString();
}

QString RefusedSetting(const QString& name, const QVariant& value)
{
    const auto n = StoredNumber(value);
    const auto refused = [&](const char* range) {
        return QStringLiteral("%1 \"%2\" is no number from %3").arg(name, value.toString(), QLatin1String(range));
    };
    if (name == QLatin1String("DwellTime"))
        return n && float(*n) >= 0.1f && float(*n) <= 5.0f ? QString() : refused("0.1 to 5.0");
    if (name == QLatin1String("TestVoltage")) return n && *n >= 2 && *n <= 12 ? QString() : refused("2 to 12");
    if (name == QLatin1String("TestCurrent")) return n && *n >= 0.04 && *n <= 6 ? QString() : refused("0.04 to 6");
    if (name == QLatin1String("Threshold")) return n && *n >= 0 && *n <= 10 ? QString() : refused("0 to 10");
    return QString();
}

}  // namespace explorer
