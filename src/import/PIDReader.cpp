// Reading a PID file into an import plan.
#include "import/PIDPlan.h"
#include "import/modPIDFile.h"

#include "model/CComponentTable.h"
#include "model/CFixtureTable.h"
#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/CSystemSequenceTable.h"
#include "model/RefusedRows.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "model/modPropertyRules.h"
#include "platform/legacy.h"
#include "platform/numbers.h"
#include "platform/ports.h"
#include "platform/textcodec.h"
#include "programfile/FileLimits.h"
#include "programfile/modNetlistNames.h"
#include "programfile/modNetlists.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>

namespace modPIDFile {

const QString kAbortTitle = QStringLiteral("Abort Operation");

namespace {

const QString kNotImportedEither =
    QStringLiteral(" The table sections up to the next netlist section are not imported either.");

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

// The sections that fill a table of the current netlist.
bool FillsCurrentNetlist(Section s)
{
    switch (s) {
    case Section::Wire:
    case Section::Pin:
    case Section::Splice:
    case Section::Component:
    case Section::Reversible:
    case Section::Group:
    case Section::Connector:
    case Section::Fixture:
    case Section::Switch:
    case Section::Nets:
        return true;
    default:
        return false;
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

// The first character of a text that a program file cannot hold, or empty.
QString UnstorableCharacter(const QVariant& v)
{
    if (v.typeId() != QMetaType::QString) return QString();
    const QString s = v.toString();
    const qsizetype at = textcodec::FirstUnstorable(s);
    return at < 0 ? QString() : s.mid(at, s.at(at).isHighSurrogate() ? 2 : 1);
}

// A field marked integer, as the file writes it: the admission reads it by
// the rule of the column it fills. The file format's own test is kept: a
// field no reading takes for a 16-bit number at all (letters, an empty
// field, a value beyond 16 bits) ends the import. Its value is never taken
// from that reading ("1,5" is no 15).
QString IntegerField(const QString& text)
{
    legacy::CInt(QVariant(text));
    return text;
}

// A field marked decimal, likewise.
QString DecimalField(const QString& text)
{
    if (!legacy::ToDouble(QVariant(text))) throw PIDReadError("not a number");
    return text;
}

// A number as its keys type it, a "-" and a "." taken.
std::optional<double> Number(const QString& text) { return numbers::Read(text, numbers::Form{true, true}); }

// A Boolean property: True or False (any case) or a number; nothing for a
// number of another reading ("1,5"), which refuses the line; a text that is
// none at all ends the import.
std::optional<bool> ToBoolean(const QString& text)
{
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    if (const std::optional<double> d = Number(text)) return *d != 0.0;
    if (!legacy::ToDouble(QVariant(text))) throw PIDReadError("not a Boolean");
    return std::nullopt;
}


class PIDReader {
public:
    explicit PIDReader(QStringList lines)
        : lines_(std::move(lines)), held_(modNetlistNames::HeldNames::OfProgram())
    {
        auto& g = modGlobals::g();
        current_ = g.CurrentNetlist ? modNames::NameKey(g.CurrentNetlist->NetlistName()) : modNetlists::MainName;
        for (CNetList* n : g.NetlistCollection.Items())
            if (n && n->netlistType != 0) manual_.insert(modNames::NameKey(n->NetlistName()));
    }

    // The plan, or the failure (ReadFailure / ReadCancelled thrown).
    Plan Read()
    {
        position_ = QStringLiteral("Opening");
        try {
            // Data lines before the first header are left out (and named);
            // a file of data lines only fails at "Opening".
            open_ = 0;
            do {
                if (AtEnd()) throw PIDReadError("no header");
                ReadLine();
                if (isData_ && !fields_.isEmpty()) ++Note(0).unreadLines;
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
                    // What follows the end is read no further, and named.
                    header_ = line_;
                    const qsizetype endLine = next_;
                    int after = 0;
                    for (qsizetype i = next_; i < lines_.size(); ++i) {
                        const QString& l = lines_[i];
                        if (!l.startsWith(QLatin1Char(';')) && !l.startsWith(QLatin1Char('[')) &&
                            !TrimBlanksAndTabs(l).isEmpty())
                            ++after;
                    }
                    if (after > 0) {
                        SectionNote& n = Note(endLine);
                        n.place = QStringLiteral("After %1 (line %2)").arg(header_, QString::number(endLine));
                        n.unreadLines = after;
                    }
                    position_ = QStringLiteral("End");
                    next_ = lines_.size();
                    isData_ = false;
                } else if (line_.startsWith(QLatin1Char(';'))) {
                    // The data lines after a comment are left out; the
                    // closing message counts them for the section they stand in.
                    const int skipped = SkipToNextHeader();
                    if (open_ && skipped > 0) Note(*open_).commentLines += skipped;
                } else {
                    open_.reset();
                    const ports::Answer a =
                        ports::MsgBox(line_ + QStringLiteral(" section header not recognized, continue?"),
                                      ports::Buttons::OKCancel, ports::Icon::None, QStringLiteral("Warning"));
                    if (a != ports::Answer::OK) throw ReadCancelled{};
                    SkipToNextHeader();
                }
                // The data lines a section reads no further (a netlist
                // section reads its name only).
                while (!AtEnd() && isData_) {
                    ReadLine();
                    if (isData_ && !fields_.isEmpty() && open_) {
                        SectionNote& n = Note(*open_);
                        ++n.unreadLines;
                        n.unreadWhy = QStringLiteral(" after the netlist's name");
                    }
                }
            }
        } catch (const PIDReadError&) {
            throw ReadFailure{position_};
        } catch (const legacy::ConversionError&) {
            throw ReadFailure{position_};
        }
        const auto dataLines = [](int n, const QString& why) {
            return (n == 1 ? QStringLiteral("1 data line") : QStringLiteral("%1 data lines").arg(n)) + why;
        };
        for (const SectionNote& n : notes_) {
            QStringList parts;
            if (n.line == 0) {
                // Before the first section no line is read.
                parts << dataLines(n.commentLines + n.unreadLines, QString());
            } else {
                if (n.commentLines > 0) parts << dataLines(n.commentLines, QStringLiteral(" after a comment line"));
                if (n.unreadLines > 0) parts << dataLines(n.unreadLines, n.unreadWhy);
            }
            for (const qsizetype line : n.mainLines)
                parts << QStringLiteral("the line \"MAIN\" (line %1), as the section holds fixture rows of its own")
                             .arg(QString::number(line));
            for (const qsizetype line : n.selfLines)
                parts << QStringLiteral("the line \"MAIN\" (line %1), as \"MAIN\" cannot use its own fixture")
                             .arg(QString::number(line));
            if (!n.replaced.isEmpty()) parts << n.replaced;
            if (!parts.isEmpty()) plan_.leftOut << n.place + QStringLiteral(": ") + parts.join(QStringLiteral("; ")) + QLatin1Char('.');
        }
        plan_.held = held_;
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

    // Reads lines until the end of the file or a comment or header line; the
    // number of data lines read that hold a field (a blank line is no data).
    int SkipToNextHeader()
    {
        int data = 0;
        do {
            ReadLine();
            if (isData_ && !fields_.isEmpty()) ++data;
        } while (!AtEnd() && isData_);
        return data;
    }

    // What the closing message says of one section: where its header
    // stands and the lines of it that were left out.
    struct SectionNote {
        QString place;  // "Section [wires] (line 3)"
        qsizetype line = 0;  // of the header; 0: before the first one
        int commentLines = 0;
        // Data lines the section does not read, and why.
        int unreadLines = 0;
        QString unreadWhy;
        std::vector<qsizetype> mainLines;
        // "MAIN" lines in a fixture section of "MAIN".
        std::vector<qsizetype> selfLines;
        // The rows of an earlier section that this one replaces.
        QString replaced;
    };
    // The note of the section whose header is at line (made on first use).
    SectionNote& Note(qsizetype line)
    {
        if (notes_.empty() || notes_.back().line != line) {
            SectionNote n;
            n.line = line;
            n.place = line == 0 ? QStringLiteral("Before the first section header")
                                : QStringLiteral("Section %1 (line %2)").arg(header_, QString::number(line));
            notes_.push_back(std::move(n));
        }
        return notes_.back();
    }

    void ReadSection(Section s)
    {
        PlanStep step;
        step.kind = s;
        header_ = line_;
        const qsizetype headerLine = next_;
        step.header = header_;
        step.headerLine = headerLine;
        open_.reset();
        if (s == Section::Netlist) {
            open_ = headerLine;
            ++netlistSections_;
            ReadLine();
            if (isData_) {
                NetlistLine(step);
            } else {
                // A header without a name names no netlist to fill: the
                // sections that follow it are not imported, as after a name
                // that is refused.
                RefuseLineAt(headerLine, QStringLiteral("the netlist section names no netlist (its next line is no "
                                                        "data line).") +
                                             kNotImportedEither);
                netlistRefused_ = true;
            }
            plan_.steps.push_back(std::move(step));
            return;
        }
        // The tables of a netlist whose name was refused are not filled:
        // the section's lines are read past.
        const bool skipped = FillsCurrentNetlist(s) && netlistRefused_;
        const int limit = SectionLimit(s);
        const bool manual = manual_.contains(current_);
        const bool reads = !skipped && (s != Section::Nets || manual);
        if (!skipped) open_ = headerLine;
        mainLines_.clear();
        dataLines_ = 0;
        // A nets section replaces the manual netlists whole: its names are
        // decided against the netlists and the names it brought before.
        if (s == Section::Nets) {
            netsHeld_ = held_;
            netsHeld_.SetManualNetlists({});
        }
        step.netlist = FillsCurrentNetlist(s) ? current_ : modNetlists::MainName;
        // The file line of each row, in row order.
        std::vector<qsizetype>& rowLines = step.rowLines;
        do {
            ReadLine();
            if (!isData_) break;
            if (!reads) {
                // Nets of another netlist are named as left out (the lines
                // of a refused netlist's sections are named by its refusal).
                if (!skipped && !fields_.isEmpty()) {
                    SectionNote& n = Note(headerLine);
                    ++n.unreadLines;
                    n.unreadWhy = QStringLiteral(" of nets, which only the netlist \"MANUAL NETLISTS\" takes");
                }
                continue;
            }
            const size_t rows = step.rows.size();
            const size_t params = step.params.size();
            refusal_.clear();
            ++dataLines_;
            DataLine(step);
            step.rowParams.resize(step.rows.size());
            step.paramLines.resize(step.params.size(), next_);
            // A line the reader cannot take (a test parameter number beyond
            // the sets, a name refused, a property that is none) or with a
            // text the program file cannot hold is refused here; the values
            // of the lines taken meet their rules in the admission.
            const bool overlong = std::any_of(step.rows.begin() + qsizetype(rows), step.rows.end(), HasOverlongText) ||
                                  std::any_of(step.params.begin() + qsizetype(params), step.params.end(),
                                              [](const auto& p) { return IsOverlongText(p.second); });
            QString unstorable;
            for (size_t i = rows; unstorable.isEmpty() && i < step.rows.size(); ++i)
                for (const QVariant& v : step.rows[i])
                    if (unstorable.isEmpty()) unstorable = UnstorableCharacter(v);
            for (size_t i = params; unstorable.isEmpty() && i < step.params.size(); ++i)
                unstorable = UnstorableCharacter(step.params[i].second);
            // What no program file holds is named so before what a column
            // refuses.
            if (!refusal_.isEmpty() || overlong || !unstorable.isEmpty()) {
                step.rows.resize(rows);
                step.rowParams.resize(rows);
                step.params.resize(params);
                step.paramLines.resize(params);
                RefuseLine(overlong ? QStringLiteral("a text of it is longer than the %1 bytes a program file holds.")
                                          .arg(QString::number(programfile::MaxStringBytes))
                           : !unstorable.isEmpty() ? QStringLiteral("a text of it holds the character \"%1\", which "
                                                                    "a program file cannot hold.")
                                                         .arg(unstorable)
                                                   : refusal_);
            }
            // The manual netlists a nets section has brought so far.
            if (s == Section::Nets && step.rows.size() > rows) netsHeld_.AddManualNetlist(step.rows.back()[0].toString());
            while (rowLines.size() < step.rows.size()) rowLines.push_back(next_);
            if (limit > 0 && int(step.rows.size()) > limit) {
                position_ = QStringLiteral("%1, line %2: the section holds more than the %3 rows its table takes")
                                .arg(header_, QString::number(next_), QString::number(limit));
                throw PIDReadError("too many rows");
            }
        } while (!AtEnd());
        if (skipped) return;
        if (s == Section::Fixture && current_ == modNetlists::MainName) {
            // "MAIN" cannot use its own fixture: the line is named, and a
            // section of no rows of its own leaves the fixture as it was.
            if (!mainLines_.empty()) {
                Note(headerLine).selfLines = mainLines_;
                if (step.rows.empty()) return;
            }
        } else if (step.fixtureMain && !step.rows.empty()) {
            // A "MAIN" line links a netlist to the fixture of "MAIN" only when
            // the section holds no rows of its own: the rows are kept, and the
            // line is named as left out (a linked fixture keeps no rows).
            step.fixtureMain = false;
            Note(headerLine).mainLines = mainLines_;
        }
        if (s == Section::Sequence) {
            MapBranchTargets(step);
            QStringList parameters;
            for (const QVariantList& r : step.rows)
                if (CSequenceTable::ParameterMayNameNetlist(r[1].toString())) parameters << r[2].toString();
            held_.SetSequence(parameters);
        }
        if (s == Section::Nets && reads && !NetsKeepSequenceNames(headerLine)) return;
        if (reads && FillsCurrentNetlist(s) && netlistSections_ == 0 && current_ != modNetlists::MainName)
            plan_.netlistOnScreen = current_;
        if (reads) NoteReplaced(s, headerLine, rowLines);
        plan_.steps.push_back(std::move(step));
    }

    // The table a section fills: the netlist and the table (the header and
    // message sections fill one table).
    QString TableKey(Section s) const
    {
        switch (s) {
        case Section::Header:
        case Section::Message:
            return modNetlists::MainName + QStringLiteral("\n") + QString::number(int(Section::Message));
        case Section::Color:
        case Section::Sequence:
        case Section::TestParameter:
            return modNetlists::MainName + QStringLiteral("\n") + QString::number(int(s));
        case Section::Properties:
            return QString();
        default:
            return current_ + QStringLiteral("\n") + QString::number(int(s));
        }
    }

    // A later section filling the table an earlier one filled replaces its
    // rows: the lines of those rows are named.
    void NoteReplaced(Section s, qsizetype headerLine, const std::vector<qsizetype>& rowLines)
    {
        const QString key = TableKey(s);
        if (key.isEmpty()) return;
        if (const auto earlier = filled_.constFind(key); earlier != filled_.constEnd() && !earlier->lines.empty())
            Note(headerLine).replaced = QStringLiteral("it replaces the rows of %1 (%2 %3)")
                                            .arg(earlier->place,
                                                 earlier->lines.size() == 1 ? QStringLiteral("line")
                                                                            : QStringLiteral("lines"),
                                                 LineRanges(earlier->lines));
        filled_.insert(key, Filled{QStringLiteral("section %1 (line %2)").arg(header_, QString::number(headerLine)),
                                   rowLines});
    }

    // Line numbers as runs: "4-6, 9".
    static QString LineRanges(const std::vector<qsizetype>& lines)
    {
        QStringList runs;
        for (size_t i = 0; i < lines.size();) {
            size_t j = i;
            while (j + 1 < lines.size() && lines[j + 1] == lines[j] + 1) ++j;
            runs << (j == i ? QString::number(lines[i])
                            : QStringLiteral("%1-%2").arg(QString::number(lines[i]), QString::number(lines[j])));
            i = j + 1;
        }
        return runs.join(QStringLiteral(", "));
    }

    // The sequence's lines are numbered 1, 2, ... in file order, as the
    // program keeps them, and each branch target follows the line it names
    // by the file's number (both whole numbers as their keys type them; a
    // target that is none is left to the admission, which refuses it by the
    // command's rule). A target below 1 that the command takes names no line
    // and stays. A target naming no line of the section, or a number two
    // lines carry, stays as written, as a program file read keeps it: the
    // line is kept (its value meets its command's rule in the admission) and
    // named.
    void MapBranchTargets(PlanStep& step)
    {
        const CNetList* main = modGlobals::g().MainNetlist;
        const CSystemSequenceTable* list = main ? main->SequenceListTable.get() : nullptr;
        QHash<qint64, int> positionOf;
        QSet<qint64> repeated;
        for (size_t i = 0; i < step.rows.size(); ++i) {
            const std::optional<qint64> number = numbers::ReadWhole(step.rows[i][0].toString(), true);
            if (!number) continue;
            if (positionOf.contains(*number)) repeated.insert(*number);
            else positionOf.insert(*number, int(i) + 1);
        }
        step.parametersWritten.clear();
        step.unplacedBranches.clear();
        for (const QVariantList& row : step.rows) step.parametersWritten.push_back(row[2].toString());
        for (size_t i = 0; i < step.rows.size(); ++i) {
            QVariantList& row = step.rows[i];
            // The line number the file gave is read; the program's is its place.
            if (!numbers::ReadWhole(row[0].toString(), true)) continue;
            row[0] = qint16(i + 1);
            const QString command = legacy::Trim(row[1].toString());
            const QString target = legacy::Trim(row[2].toString());
            if (!list || list->GetCommandType(command) != 3) continue;
            if (target.isEmpty() || !modGlobals::IsShortNumber(target)) continue;
            const std::optional<qint64> named = numbers::ReadWhole(target, true);
            if (!named) continue;
            const qint64 number = *named;
            // A value below the first line names no line: one the command
            // takes (DBNZS 0) stays as it is, whatever the section's numbers.
            if (number < 1 && numbers::Read(list->GetCommandLowValue(command), numbers::SignedWhole).value_or(1.0) <=
                                  double(number)) {
                row[2] = QString::number(number);
                continue;
            }
            if (!positionOf.contains(number) || repeated.contains(number)) {
                step.unplacedBranches.push_back({i, positionOf.contains(number)});
                continue;
            }
            row[2] = QString::number(positionOf.value(number));
        }
    }

    // The refusal of the line just read, named by its line number and
    // section once the whole file is read.
    void RefuseLine(const QString& why) { RefuseLineAt(next_, why); }
    void RefuseLineAt(qsizetype line, const QString& why) { plan_.refused.push_back({line, position_, why}); }

    void NetlistLine(PlanStep& step)
    {
        if (legacy::UCase(Field(fields_, 0)) == modNetlists::MainName) {
            step.netlistName = modNetlists::MainName;
        } else {
            // Netlists are kept under their trimmed names: trim before the
            // look-up, and refuse a line without a name.
            const QString name = legacy::UCase(TrimBlanksAndTabs(line_));
            if (name.isEmpty()) throw PIDReadError("no netlist name");
            if (!programfile::TextFits(name)) throw PIDReadError("netlist name too long");
            // A netlist of the program, or one the file made, is filled; a
            // new name must be one New Netlist Tab would take (the name rule,
            // no netlist or manual netlist of that name), else it is refused,
            // and with it the tables of that netlist (they have no netlist to
            // fill). "MANUAL NETLISTS" is the manual netlists' own netlist.
            if (held_.Netlist(name).isEmpty() && !modNames::SameName(name, modNetlists::ManualName)) {
                const modNetlistNames::Decision d = modNetlistNames::ForNetlist(held_, name);
                if (!d.Allowed()) {
                    RefuseLine(d.Why() + kNotImportedEither);
                    netlistRefused_ = true;
                    return;
                }
            }
            held_.AddNetlist(name);
            step.netlistName = name;
            if (step.netlistName == modNetlists::ManualName) {
                manual_.insert(step.netlistName);
                step.params.emplace_back(QStringLiteral("ManualNet"), qint16(1));
            }
        }
        current_ = step.netlistName;
        netlistRefused_ = false;
    }

    // The row of a data line, laid out as the columns of its table, each
    // value as the file writes it.
    void DataLine(PlanStep& step)
    {
        const QStringList& f = fields_;
        auto& rows = step.rows;
        const QVariant none;
        switch (step.kind) {
        case Section::Header:
            // The message number is the line's place among the section's
            // data lines, from 101, as written: it meets the message number
            // rule in the admission.
            rows.push_back({QString::number(kFirstHeaderMessage + dataLines_ - 1), line_});
            break;
        case Section::Properties:
            Property(step);
            break;
        case Section::Color:
            rows.push_back({IntegerField(Field(f, 1)), Field(f, 0)});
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
            rows.push_back({IntegerField(Field(f, 0)), Field(f, 1)});
            break;
        case Section::Component: {
            QString type = legacy::UCase(Field(f, 0));
            if (type == QLatin1String("DIOM")) type = QStringLiteral("DIODE");
            else if (type == QLatin1String("RESM")) type = QStringLiteral("RESISTOR");
            // The parameter is the number of a test-parameter set, as the
            // window and the compile take it.
            rows.push_back({type, IntegerField(Field(f, 1)), Field(f, 2), Field(f, 3), none, none, none, Field(f, 4)});
            break;
        }
        case Section::Reversible:
            rows.push_back({IntegerField(Field(f, 0)), Field(f, 1), Field(f, 2), Field(f, 3), Field(f, 4)});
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
            if (legacy::UCase(Field(f, 0)) != modNetlists::MainName) {
                // The test point as written: the admission holds it to the
                // test points and keeps its normal form ("5" is "0-005").
                rows.push_back({Field(f, 0), Field(f, 1), Field(f, 2)});
            } else {
                // "MAIN" cannot use its own fixture: in its own section the
                // line links nothing (and is named).
                if (current_ != modNetlists::MainName) step.fixtureMain = true;
                mainLines_.push_back(next_);
            }
            break;
        case Section::Sequence:
            rows.push_back({IntegerField(Field(f, 0)), Field(f, 1), Field(f, 2)});
            break;
        case Section::Message:
            rows.push_back({IntegerField(Field(f, 0)), TextAfterFirstField(line_)});
            break;
        case Section::TestParameter: {
            // The number of the set is where the row goes: a number as its
            // keys type it, 1 to 15.
            const QString number = IntegerField(Field(f, 0));
            const std::optional<qint64> n = numbers::ReadWhole(number, true);
            if (!n || *n < 1 || *n > 15) {
                refusal_ = QStringLiteral("the test parameter number %1 is not one of 1 to 15.").arg(number);
                break;
            }
            QVariantList row{qint16(*n)};
            for (int col = 1; col <= 4; ++col) row << DecimalField(Field(f, col));
            rows.push_back(row);
            break;
        }
        case Section::Switch:
            rows.push_back({Field(f, 0), Field(f, 1), Field(f, 2)});
            step.rowParams.resize(rows.size());
            step.rowParams.back().emplace_back(QStringLiteral("Switches"), qint16(1));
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
        if (!p || p->PType != CParameter::FileProperty) {
            refusal_ = QStringLiteral("%1 is no setting a program file keeps.").arg(name);
            return;
        }
        const QString text = Field(fields_, 1);
        const QString noNumber = QStringLiteral("%1 %2 is no number.").arg(p->Name, text);
        QVariant value;
        if (modPropertyRules::BoxOf(p->Name)) {
            // A value box of the File Settings: its text, which the
            // admission reads by the box's rule.
            value = text;
        } else {
            switch (p->dataType) {
            case CParameter::BooleanType: {
                const std::optional<bool> b = ToBoolean(text);
                if (!b) {
                    refusal_ = noNumber;
                    return;
                }
                value = *b;
                break;
            }
            case CParameter::IntegerType: {
                const std::optional<qint64> n = numbers::ReadWhole(text, true);
                if (!n) {
                    refusal_ = noNumber;
                    return;
                }
                if (*n < -32768 || *n > 32767) throw PIDReadError("integer out of range");
                value = qint16(*n);
                break;
            }
            case CParameter::FloatType: {
                const std::optional<double> d = Number(text);
                if (!d) {
                    refusal_ = noNumber;
                    return;
                }
                value = *d;
                break;
            }
            default:
                value = TextAfterFirstField(line_);
                break;
            }
        }
        // The File Settings' own rules are the admission's.
        step.params.emplace_back(p->Name, value);
    }

    void Connector(PlanStep& step)
    {
        const QStringList& f = fields_;
        std::vector<Param> params;
        const QString pins = IntegerField(Field(f, 1));
        // The switches are the sum of three counts, each a number as its keys
        // type it; the first count that is none is the value the admission
        // refuses.
        QString switches;
        qint64 sum = 0;
        for (int k = 2; k <= 4; ++k) {
            const QString count = IntegerField(Field(f, k));
            const std::optional<qint64> n = numbers::ReadWhole(count);
            if (!n) {
                switches = count;
                break;
            }
            sum += *n;
        }
        if (switches.isEmpty()) {
            switches = QString::number(sum);
            if (sum > 0) params.emplace_back(QStringLiteral("Switches"), qint16(1));
        }
        QVariant board, point;
        const QString lamp = Field(f, 7);
        if (lamp != QLatin1String("-1")) {
            const qsizetype dash = lamp.indexOf(QLatin1Char('-'));
            if (dash <= 0 || dash == lamp.size() - 1) throw PIDReadError("bad lamp point");
            board = IntegerField(lamp.left(dash));
            point = IntegerField(lamp.mid(dash + 1));
            params.emplace_back(QStringLiteral("LampPin"), qint16(1));
        }
        QString grid = Field(f, 5);
        if (grid == QLatin1String("-")) grid.clear();
        else params.emplace_back(QStringLiteral("GridLocation"), qint16(1));
        step.rows.push_back({Field(f, 0), pins, switches, board, point, grid});
        step.rowParams.resize(step.rows.size());
        step.rowParams.back() = std::move(params);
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
        // The manual netlist's name, as the Manual Netlists window decides it.
        if (const modNetlistNames::Decision d = modNetlistNames::ForManualNetlist(netsHeld_, Field(f, 0));
            !d.Allowed() && refusal_.isEmpty())
            refusal_ = d.Why();
    }

    // At the end of a nets section that replaces the manual netlists: false,
    // the section refused by its header line, when a manual netlist it leaves
    // out is still named by the sequence (as planned so far), as the Manual
    // Netlists window refuses to delete it; else the plan's manual netlists
    // are the section's.
    bool NetsKeepSequenceNames(qsizetype headerLine)
    {
        for (const QString& name : held_.ManualNetlists()) {
            if (!netsHeld_.ManualNetlist(name).isEmpty()) continue;
            const modNetlistNames::Decision d = modNetlistNames::ForRemoval(held_, name);
            if (d.Allowed()) continue;
            RefuseLineAt(headerLine, QStringLiteral("the section leaves out the manual netlist \"%1\", and %2 None of "
                                                    "its lines is imported.")
                                         .arg(name, d.Why()));
            return false;
        }
        held_.SetManualNetlists(netsHeld_.ManualNetlists());
        return true;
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
    // The names of netlists as the plan leaves them so far, and within a
    // nets section the names it has brought (the names the section's rows
    // are decided against).
    modNetlistNames::HeldNames held_;
    modNetlistNames::HeldNames netsHeld_;
    // The last netlist section's name was refused: the sections that fill
    // the current netlist's tables are not imported until the next one.
    bool netlistRefused_ = false;
    // The header of the section being read, and the line of the section
    // whose data lines a comment would leave out (none outside a section
    // that reads them).
    QString header_;
    std::optional<qsizetype> open_;
    std::vector<SectionNote> notes_;
    // The "MAIN" lines of the fixture section being read.
    std::vector<qsizetype> mainLines_;
    // The data lines of the section being read so far.
    int dataLines_ = 0;
    // Why the data line being converted is refused (empty: it is not).
    QString refusal_;
    // The netlist sections read so far.
    int netlistSections_ = 0;
    // The tables filled so far, by TableKey: the section and its rows' lines.
    struct Filled {
        QString place;
        std::vector<qsizetype> lines;
    };
    QHash<QString, Filled> filled_;
    Plan plan_;
};

// The lines of the file: read as UTF-8 without its mark when the file begins
// with the UTF-8 byte-order mark (bytes that are no UTF-8 then fail), else as
// Windows-1252 text. A line ends at CR LF, LF or CR, and the break is not kept.
QStringList ReadLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw PIDReadError("cannot open");
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw PIDReadError("cannot read");
    const std::optional<QString> decoded = textcodec::DecodeOutsideText(bytes);
    if (!decoded) throw PIDReadError("not UTF-8");
    const QString& text = *decoded;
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
