// Reading a PID file into an import plan.
#include "import/PIDPlan.h"
#include "import/modPIDFile.h"

#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/RefusedRows.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "platform/textcodec.h"
#include "programfile/FileLimits.h"
#include "programfile/modNetlists.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>

namespace modPIDFile {

const QString kAbortTitle = QStringLiteral("Abort Operation");

namespace {

std::optional<Section> SectionOf(const QString& lowerLine)
{
    static const QHash<QString, Section> names = {
        {QStringLiteral("[netlist]"), Section::Netlist},
        {QStringLiteral("[netlists]"), Section::Netlist},
        {QStringLiteral("[header]"), Section::Header},
        {QStringLiteral("[headers]"), Section::Header},
        {QStringLiteral("[properties]"), Section::Properties},
        {QStringLiteral("[property]"), Section::Properties},
        {QStringLiteral("[color]"), Section::Color},
        {QStringLiteral("[wirecolor]"), Section::Color},
        {QStringLiteral("[wirecolors]"), Section::Color},
        {QStringLiteral("[circuit]"), Section::Wire},
        {QStringLiteral("[wires]"), Section::Wire},
        {QStringLiteral("[wire]"), Section::Wire},
        {QStringLiteral("[endpoint]"), Section::Pin},
        {QStringLiteral("[pins]"), Section::Pin},
        {QStringLiteral("[pin]"), Section::Pin},
        {QStringLiteral("[splice]"), Section::Splice},
        {QStringLiteral("[splices]"), Section::Splice},
        {QStringLiteral("[device]"), Section::Component},
        {QStringLiteral("[components]"), Section::Component},
        {QStringLiteral("[component]"), Section::Component},
        {QStringLiteral("[reverse]"), Section::Reversible},
        {QStringLiteral("[reversible]"), Section::Reversible},
        {QStringLiteral("[reversibles]"), Section::Reversible},
        {QStringLiteral("[group]"), Section::Group},
        {QStringLiteral("[groups]"), Section::Group},
        {QStringLiteral("[block]"), Section::Connector},
        {QStringLiteral("[connectors]"), Section::Connector},
        {QStringLiteral("[connector]"), Section::Connector},
        {QStringLiteral("[fixture]"), Section::Fixture},
        {QStringLiteral("[fixtures]"), Section::Fixture},
        {QStringLiteral("[sequence]"), Section::Sequence},
        {QStringLiteral("[sequences]"), Section::Sequence},
        {QStringLiteral("[messages]"), Section::Message},
        {QStringLiteral("[message]"), Section::Message},
        {QStringLiteral("[testparameters]"), Section::TestParameter},
        {QStringLiteral("[testparameter]"), Section::TestParameter},
        {QStringLiteral("[switches]"), Section::Switch},
        {QStringLiteral("[switch]"), Section::Switch},
        {QStringLiteral("[nets]"), Section::Nets},
        {QStringLiteral("[net]"), Section::Nets},
        {QStringLiteral("[end]"), Section::End},
    };
    const auto it = names.constFind(lowerLine);
    if (it == names.constEnd()) return std::nullopt;
    return *it;
}

// The rows a table section may hold at most (its pre-size); 0: the table's
// own limit refuses the rows beyond it (colour, message, sequence, header).
int SectionLimit(Section s)
{
    switch (s) {
    case Section::Color:
    case Section::Message:
    case Section::Sequence:
    case Section::Header:
    case Section::TestParameter:
        return 0;
    default:
        return 5000;
    }
}

bool IsSeparator(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// Blanks and tabs off both ends.
QString TrimBlanksAndTabs(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && IsSeparator(s[b])) ++b;
    while (e > b && IsSeparator(s[e - 1])) --e;
    return s.mid(b, e - b);
}

QString Field(const QStringList& f, int k) { return k < f.size() ? f[k] : QString(); }

// A text longer than a program file holds, as a table stores it (trimmed).
bool IsOverlongText(const QVariant& v)
{
    return v.typeId() == QMetaType::QString && !programfile::TextFits(legacy::Trim(v.toString()));
}

bool HasOverlongText(const QVariantList& row) { return std::any_of(row.begin(), row.end(), IsOverlongText); }

qint16 ToInteger(const QString& text)
{
    // "A field marked integer": a 16-bit integer, failing on letters, an
    // empty field and a value out of range.
    return legacy::CInt(QVariant(text));
}

double ToDecimal(const QString& text)
{
    const std::optional<double> d = legacy::ToDouble(QVariant(text));
    if (!d) throw PIDReadError("not a number");
    return *d;
}

bool ToBoolean(const QString& text)
{
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    const std::optional<double> d = legacy::ToDouble(QVariant(text));
    if (!d) throw PIDReadError("not a Boolean");
    return *d != 0.0;
}


class PIDReader {
public:
    explicit PIDReader(QStringList lines) : lines_(std::move(lines))
    {
        auto& g = modGlobals::g();
        current_ = g.CurrentNetlist ? legacy::UCase(g.CurrentNetlist->NetlistName()) : modNetlists::MainName;
        for (CNetList* n : g.NetlistCollection.Items())
            if (n && n->netlistType != 0) manual_.insert(legacy::UCase(n->NetlistName()));
    }

    // The plan, or the failure (ReadFailure / ReadCancelled thrown).
    Plan Read()
    {
        position_ = QStringLiteral("Opening");
        try {
            // Data lines before the first header or comment are ignored;
            // a file of data lines only fails at "Opening".
            do {
                if (AtEnd()) throw PIDReadError("no header");
                ReadLine();
            } while (isData_);
            if (AtEnd()) {
                ports::MsgBox(QStringLiteral("No section header found in file"), ports::Buttons::OK,
                              ports::Icon::Critical, kAbortTitle);
                throw ReadCancelled{};
            }
            for (;;) {
                // A header or comment on the last line is not acted on.
                if (AtEnd()) break;
                position_ = line_;
                const QString lower = line_.toLower();
                const std::optional<Section> s = SectionOf(lower);
                if (s && *s != Section::End) {
                    ReadSection(*s);
                } else if (s) {
                    position_ = QStringLiteral("End");
                    next_ = lines_.size();
                    isData_ = false;
                } else if (line_.startsWith(QLatin1Char(';'))) {
                    SkipToNextHeader();
                } else {
                    const ports::Answer a =
                        ports::MsgBox(line_ + QStringLiteral(" section header not recognized, continue?"),
                                      ports::Buttons::OKCancel, ports::Icon::None, QStringLiteral("Warning"));
                    if (a != ports::Answer::OK) throw ReadCancelled{};
                    SkipToNextHeader();
                }
                while (!AtEnd() && isData_) ReadLine();
            }
        } catch (const PIDReadError&) {
            throw ReadFailure{position_};
        } catch (const legacy::ConversionError&) {
            throw ReadFailure{position_};
        }
        return std::move(plan_);
    }

private:
    bool AtEnd() const { return next_ >= lines_.size(); }

    // The next line: a data line is split (and may fail on its 32nd field).
    void ReadLine()
    {
        line_ = lines_[next_++];
        isData_ = !(line_.startsWith(QLatin1Char(';')) || line_.startsWith(QLatin1Char('[')));
        if (isData_) SplitPIDFields(line_, fields_);
    }

    // Reads lines until the end of the file or a comment or header line.
    void SkipToNextHeader()
    {
        do ReadLine();
        while (!AtEnd() && isData_);
    }

    void ReadSection(Section s)
    {
        PlanStep step;
        step.kind = s;
        if (s == Section::Netlist) {
            ReadLine();
            if (isData_) NetlistLine(step);
            plan_.steps.push_back(std::move(step));
            return;
        }
        const int limit = SectionLimit(s);
        const bool manual = manual_.contains(current_);
        do {
            ReadLine();
            if (!isData_) break;
            if (s == Section::Nets && !manual) continue;
            const size_t rows = step.rows.size();
            const size_t params = step.params.size();
            DataLine(step);
            // A line with a text the program file cannot hold is refused.
            const bool overlong = std::any_of(step.rows.begin() + qsizetype(rows), step.rows.end(), HasOverlongText) ||
                                  std::any_of(step.params.begin() + qsizetype(params), step.params.end(),
                                              [](const auto& p) { return IsOverlongText(p.second); });
            if (overlong) {
                step.rows.resize(rows);
                step.params.resize(params);
                RefuseOverlongLine();
            }
            if (limit > 0 && int(step.rows.size()) > limit) throw PIDReadError("too many rows");
        } while (!AtEnd());
        plan_.steps.push_back(std::move(step));
    }

    // The refusal of the line just read, named by its line number and section.
    void RefuseOverlongLine() const
    {
        refusedrows::Refuse(position_, QStringLiteral("Line %1 of the PID file (section %2) is not imported: a text "
                                                      "of it is longer than the %3 bytes a program file holds.")
                                           .arg(QString::number(next_), position_,
                                                QString::number(programfile::MaxStringBytes)));
    }

    void NetlistLine(PlanStep& step)
    {
        if (legacy::UCase(Field(fields_, 0)) == modNetlists::MainName) {
            step.netlistName = modNetlists::MainName;
        } else {
            // Netlists are kept under their trimmed names: trim before the
            // look-up, and refuse a line without a name.
            step.netlistName = legacy::UCase(TrimBlanksAndTabs(line_));
            if (step.netlistName.isEmpty()) throw PIDReadError("no netlist name");
            if (!programfile::TextFits(step.netlistName)) throw PIDReadError("netlist name too long");
            if (step.netlistName == modNetlists::ManualName) {
                manual_.insert(step.netlistName);
                step.params.emplace_back(QStringLiteral("ManualNet"), qint16(1));
            }
        }
        current_ = step.netlistName;
    }

    void DataLine(PlanStep& step)
    {
        const QStringList& f = fields_;
        auto& rows = step.rows;
        switch (step.kind) {
        case Section::Header:
            rows.push_back({line_});
            break;
        case Section::Properties:
            Property(step);
            break;
        case Section::Color:
            rows.push_back({ToInteger(Field(f, 1)), Field(f, 0)});
            break;
        case Section::Wire: {
            QString stripe = Field(f, 3);
            if (stripe.isEmpty()) stripe = QStringLiteral("(none)");
            rows.push_back({Field(f, 0), Field(f, 2), stripe});
            break;
        }
        case Section::Pin: {
            QString wire = Field(f, 2);
            if (wire == QLatin1String("*UNC*")) wire = QStringLiteral("(none)");
            rows.push_back({Field(f, 0), Field(f, 1), wire});
            break;
        }
        case Section::Splice:
            rows.push_back({ToInteger(Field(f, 0)), Field(f, 1)});
            break;
        case Section::Component: {
            QString type = legacy::UCase(Field(f, 0));
            if (type == QLatin1String("DIOM")) type = QStringLiteral("DIODE");
            else if (type == QLatin1String("RESM")) type = QStringLiteral("RESISTOR");
            rows.push_back({type, ToInteger(Field(f, 1)), Field(f, 2), Field(f, 3), Field(f, 4)});
            break;
        }
        case Section::Reversible:
            rows.push_back({ToInteger(Field(f, 0)), Field(f, 1), Field(f, 2), Field(f, 3), Field(f, 4)});
            break;
        case Section::Group: {
            QString stripe = Field(f, 5);
            if (stripe.isEmpty()) stripe = QStringLiteral("(none)");
            rows.push_back({Field(f, 0), Field(f, 1), Field(f, 2), Field(f, 4), stripe});
            break;
        }
        case Section::Connector:
            Connector(step);
            break;
        case Section::Fixture:
            if (legacy::UCase(Field(f, 0)) == modNetlists::MainName) step.fixtureMain = true;
            else rows.push_back({Field(f, 0), Field(f, 1), Field(f, 2)});
            break;
        case Section::Sequence:
            rows.push_back({ToInteger(Field(f, 0)), Field(f, 1), Field(f, 2)});
            break;
        case Section::Message:
            rows.push_back({ToInteger(Field(f, 0)), TextAfterFirstField(line_)});
            break;
        case Section::TestParameter: {
            const qint16 n = ToInteger(Field(f, 0));
            if (n < 1 || n > 15) break;
            rows.push_back({n, ToDecimal(Field(f, 1)), ToDecimal(Field(f, 2)), ToDecimal(Field(f, 3)),
                            ToDecimal(Field(f, 4))});
            break;
        }
        case Section::Switch:
            rows.push_back({Field(f, 0), Field(f, 1), Field(f, 2)});
            step.params.emplace_back(QStringLiteral("Switches"), qint16(1));
            break;
        case Section::Nets:
            NetsLine(step);
            break;
        case Section::Netlist:
        case Section::End:
            break;
        }
    }

    void Property(PlanStep& step)
    {
        if (fields_.isEmpty()) return;
        const QString name = fields_[0];
        const CParameter* p = modGlobals::g().ParamList ? modGlobals::g().ParamList->Find(name) : nullptr;
        if (!p || p->PType != CParameter::FileProperty) return;
        const QString value = Field(fields_, 1);
        switch (p->dataType) {
        case CParameter::BooleanType:
            step.params.emplace_back(p->Name, ToBoolean(value));
            break;
        case CParameter::IntegerType:
            if (legacy::IsNumeric(QVariant(value)) && !value.isEmpty())
                step.params.emplace_back(p->Name, ToInteger(value));
            break;
        case CParameter::FloatType:
            step.params.emplace_back(p->Name, ToDecimal(value));
            break;
        default:
            step.params.emplace_back(p->Name, TextAfterFirstField(line_));
            break;
        }
    }

    void Connector(PlanStep& step)
    {
        const QStringList& f = fields_;
        const qint16 pins = ToInteger(Field(f, 1));
        const int switches = int(ToInteger(Field(f, 2))) + ToInteger(Field(f, 3)) + ToInteger(Field(f, 4));
        if (switches < -32768 || switches > 32767) throw PIDReadError("switch count out of range");
        qint16 board = 0, point = 0;
        const QString lamp = Field(f, 7);
        if (lamp != QLatin1String("-1")) {
            const qsizetype dash = lamp.indexOf(QLatin1Char('-'));
            if (dash <= 0 || dash == lamp.size() - 1) throw PIDReadError("bad lamp point");
            board = ToInteger(lamp.left(dash));
            point = ToInteger(lamp.mid(dash + 1));
            step.params.emplace_back(QStringLiteral("LampPin"), qint16(1));
        }
        QString grid = Field(f, 5);
        if (grid == QLatin1String("-")) grid.clear();
        else step.params.emplace_back(QStringLiteral("GridLocation"), qint16(1));
        if (switches > 0) step.params.emplace_back(QStringLiteral("Switches"), qint16(1));
        step.rows.push_back({Field(f, 0), pins, qint16(switches), board, point, grid});
    }

    void NetsLine(PlanStep& step)
    {
        const QStringList& f = fields_;
        if (Field(f, 0) == QLatin1String("-")) throw PIDReadError("net line \"-\"");
        QStringList parameters;
        for (int k = 2; k <= 5; ++k) {
            const QString p = Field(f, k);
            if (p.startsWith(QLatin1Char('\''))) break;
            if (k > 2 && p.isEmpty()) break;
            parameters << p;
        }
        const qsizetype quote = line_.indexOf(QLatin1Char('\''));
        const QString notes = quote < 0 ? QString() : line_.mid(quote + 1);
        step.rows.push_back({Field(f, 0), Field(f, 1), parameters.join(QLatin1Char(' ')), notes});
    }

    QStringList lines_;
    qsizetype next_ = 0;
    QString line_;
    QStringList fields_;
    bool isData_ = false;
    QString position_;
    // Which netlist the sections will fill, and which netlists are manual,
    // as the plan will leave them when it is applied.
    QString current_;
    QSet<QString> manual_;
    Plan plan_;
};

// The lines of the file, read as Windows-1252 text; a line ends at CR LF, LF
// or CR, and the break is not kept.
QStringList ReadLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw PIDReadError("cannot open");
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw PIDReadError("cannot read");
    const QString text = textcodec::DecodeWindows1252(bytes);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        lines << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    if (start < text.size()) lines << text.mid(start);
    return lines;
}

}  // namespace

int PreSize(Section s)
{
    switch (s) {
    case Section::Color:
        return 129;
    case Section::Message:
    case Section::Sequence:
        return 1025;
    case Section::TestParameter:
        return 15;
    default:
        return 5000;
    }
}

Plan ReadPlan(const QString& path)
{
    QStringList lines;
    try {
        lines = ReadLines(path);
    } catch (const PIDReadError&) {
        throw ReadFailure{QStringLiteral("Opening")};
    }
    return PIDReader(std::move(lines)).Read();
}

qint16 SplitPIDFields(const QString& line, QStringList& fields)
{
    fields.clear();
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        while (i < n && IsSeparator(line[i])) ++i;
        if (i >= n) break;
        const qsizetype start = i;
        while (i < n && !IsSeparator(line[i])) ++i;
        if (fields.size() == MaxFields) throw PIDReadError("more than 31 fields");
        fields << line.mid(start, i - start);
    }
    return qint16(fields.size() - 1);
}

QString TextAfterFirstField(const QString& line)
{
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n && IsSeparator(line[i])) ++i;
    while (i < n && !IsSeparator(line[i])) ++i;
    return TrimBlanksAndTabs(line.mid(i));
}

}  // namespace modPIDFile
