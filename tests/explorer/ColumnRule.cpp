#include "ColumnRule.h"

#include "model/CColorTable.h"
#include "model/CFieldDef.h"
#include "model/CFixtureTable.h"
#include "model/CParamList.h"
#include "model/CNetList.h"
#include "model/CTable.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "platform/legacy.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

namespace explorer {

namespace {

// A text without its outer blanks.
QString WithoutOuterBlanks(const QString& text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == QLatin1Char(' ')) ++from;
    while (to > from && text[to - 1] == QLatin1Char(' ')) --to;
    return text.mid(from, to - from);
}

// Whether a one-line cell may hold c: a key types it (a printable
// character) and the program file holds it (Windows-1252).
bool Enterable(QChar c)
{
    static const char16_t high[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
                                    0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
    if (!c.isPrint()) return false;
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return true;
    return std::find(std::begin(high), std::end(high), u) != std::end(high);
}

// A stored value as text: a text as it is held, a number the program stored
// as one in its shortest form.
QString TextOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) return value.toString();
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double d = value.toDouble();
        QString t = QString::number(d, 'g', 15);
        if (t.contains(QLatin1Char('e'))) {
            t = QString::number(d, 'f', 15);
            while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
                t.chop(1);
        }
        return t;
    }
    return value.toString();
}

// The number a number column's keys write: a "-" first where the range goes
// below zero, digits, one "." where the column takes decimals with no more
// digits after it than it takes; at least one digit.
std::optional<double> ColumnNumber(const QString& text, bool decimals, int places, bool negative)
{
    const QString pattern = QStringLiteral("^%1(\\d*)%2$")
                                .arg(negative ? QStringLiteral("-?") : QString(),
                                     decimals ? QStringLiteral("(\\.(\\d*))?") : QString());
    const QRegularExpression form(pattern);
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return std::nullopt;
    if (m.captured(1).isEmpty() && m.captured(3).isEmpty()) return std::nullopt;
    if (places >= 0 && m.captured(3).size() > places) return std::nullopt;
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

}  // namespace

QString RefusedByColumn(const CFieldDef& rule, const QVariant& value)
{
    const bool nothing = !value.isValid() || value.isNull() || WithoutOuterBlanks(TextOf(value)).isEmpty();
    if (nothing) return rule.Required ? QStringLiteral("nothing where a value is required") : QString();
    const QString text = WithoutOuterBlanks(TextOf(value));
    if (rule.eFieldType == CFieldDef::Text) {
        for (const QChar c : text) {
            const bool taken = Enterable(c) && (c != QLatin1Char(' ') || rule.TakesBlanks) &&
                               (c != QLatin1Char('~') || rule.TakesTilde);
            if (!taken) return QStringLiteral("a character no key of the column types (U+%1)")
                                   .arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        }
        // One common per switch lets a name be longer.
        const CParamList* settings = modGlobals::g().ParamList.get();
        const bool perSwitch = settings && settings->Val(QStringLiteral("SwitchType")).toString().trimmed() == "3";
        if (text.size() > rule.Length && !perSwitch)
            return QStringLiteral("more than %1 characters").arg(rule.Length);
        return QString();
    }
    if (rule.eFieldType != CFieldDef::Integer && rule.eFieldType != CFieldDef::Decimal) return QString();
    const double low = rule.MinValue.isValid() ? rule.MinValue.toDouble() : -2147483648.0;
    const bool decimals = rule.eFieldType == CFieldDef::Decimal;
    const auto n = ColumnNumber(text, decimals, decimals ? rule.Decimals : -1, low < 0);
    if (!n) return QStringLiteral("no number as the column's keys write one");
    // The upper limit is compared as the whole number nearest it.
    const double high = rule.MaxValue.isValid() ? std::nearbyint(rule.MaxValue.toDouble()) : 2147483647.0;
    if (*n < low || *n > high) return QStringLiteral("outside %1 to %2").arg(low).arg(high);
    if (text.size() > rule.Length) return QStringLiteral("more than %1 characters").arg(rule.Length);
    return QString();
}

namespace {
// A number as the keys of a number column write it.
bool KeysNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
    return number.match(text).hasMatch();
}
}  // namespace

QString AsTheWindowStoresIt(int tableId, int storeColumn, const QString& entered)
{
    constexpr int groups = 1, colours = 4, wires = 5, switches = 12;
    if (tableId == switches && storeColumn == 1) {
        QString s = entered;
        while (s.endsWith(QLatin1Char('-'))) s.chop(1);
        return s;
    }
    // A colour cell holds a colour of the program's colour table as the
    // table writes it: a colour name is the same name whatever its letters.
    // No colour however written (0, "---") is "(none)".
    const bool colourCell = (tableId == wires && (storeColumn == 1 || storeColumn == 2)) ||
                            (tableId == groups && (storeColumn == 3 || storeColumn == 4));
    const CNetList* main = modGlobals::g().MainNetlist;
    const CTable* table = main ? main->GetTable(colours) : nullptr;
    if (!colourCell || legacy::Trim(entered).isEmpty()) return entered;
    if (CColorTable::IsNoColor(entered)) return CFieldDef::NoneMark();
    if (!table) return entered;
    const RowStore& rows = table->gridarray;
    for (int r = rows.LowerBound(1); r <= rows.UpperBound(1); ++r) {
        const QString name = rows.Contains(r, 1) ? legacy::Trim(legacy::ToText(rows.Value(r, 1))) : QString();
        if (!name.isEmpty() && modNames::SameName(name, entered)) return name;
    }
    return entered;
}

bool StoredAsEntered(const CFieldDef* rule, const QString& entered, const QString& stored,
                     std::optional<bool> upperCase)
{
    const QString e = legacy::Trim(entered);
    const QString s = legacy::Trim(stored);
    const QString cased = !rule ? e : upperCase ? rule->Entered(e, *upperCase) : rule->Entered(e);
    if (s == cased || s == legacy::UCase(e)) return true;
    // A list's entry "(none)" chosen into the cell keeps its small letters;
    // what the keys added after it takes the column's letter case.
    if (const QString& none = CFieldDef::NoneMark(); rule && e.startsWith(none) && s.startsWith(none)) {
        const QString rest = e.mid(none.size());
        if (s.mid(none.size()) == (upperCase ? rule->Entered(rest, *upperCase) : rule->Entered(rest))) return true;
    }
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
    if (value.typeId() == QMetaType::QString) return TypedNumber(value.toString());
    return HeldAsNumber(value);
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
// netlists, letter case aside.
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
            if (rows.Contains(r, 0) && rows.Value(r, 0).toString().trimmed().compare(p, Qt::CaseInsensitive) == 0)
                return true;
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
        // "PATTERN" anywhere: the number from its eighth character on.
        if (upper.contains(QLatin1String("PATTERN"))) {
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

std::optional<double> HeldAsNumber(const QVariant& value)
{
    switch (value.typeId()) {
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

}  // namespace explorer
