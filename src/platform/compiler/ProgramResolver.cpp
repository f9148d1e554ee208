// Resolving the program at the end of the run: the options, the messages and
// labels, the test parameters, the command list, the sequence with its
// references, and the netlists resolved as they were closed.
#include "platform/compiler/LabelFile.h"
#include "platform/compiler/WPCompRun.h"
#include "platform/legacy.h"
#include "platform/numbers.h"

#include <QSet>
#include <cmath>

namespace ai = analyzerimage;
using namespace wpcomp;

class ProgramResolver {
public:
    explicit ProgramResolver(WPComp& comp) : comp_(comp), r_(*comp.run_), img_(comp.image_) {}
    void Resolve();

private:
    void options();
    void messages();
    void labels();
    void testParameters();
    void commands();
    void sequence();
    void sequenceLine(int row, ai::SequenceLine& line, const QString& command);
    void unusedMessages();

    void error(const QString& table, int row, const QString& text) { comp_.error(main_, table, row, text); }

    WPComp& comp_;
    WPComp::Run& r_;
    ai::Image& img_;
    const QString main_ = QStringLiteral("MAIN");

    QSet<qint32> messageNumbers_;
    std::vector<int> messageRow_;  // the Message row of each message of the image
    QSet<qint32> labelIds_;
    QHash<QString, int> commandIndex_;
    bool hasLabel_[3] = {false, false, false};
    QSet<qint32> messagesUsed_;
};

void ProgramResolver::Resolve()
{
    img_ = ai::Image();
    img_.title = comp_.programTitle_;
    options();
    messages();
    labels();
    testParameters();
    commands();
    img_.macros = r_.macros;
    sequence();
    unusedMessages();
    img_.netlists = std::move(r_.netlists);
    r_.netlists.clear();
}

void ProgramResolver::options()
{
    ai::Options& o = img_.options;
    o.programName = comp_.programName_;
    o.optionMask = quint32(comp_.optionMask_);
    o.logMask = comp_.logMask_;
    const std::optional<double> dwell = numbers::ReadValue(comp_.dwellTime_, numbers::Real);
    if (!dwell || !std::isfinite(*dwell) || *dwell < 0)
        error(QStringLiteral("Settings"), 0,
              QStringLiteral("the dwell time %1 is not a number of milliseconds")
                  .arg(q(legacy::ToText(comp_.dwellTime_))));
    o.dwellTime = dwell ? float(*dwell) : 0.0f;
    // The switch type means nothing without switches: such a program gets
    // the default, whatever the setting holds.
    o.switchType = r_.switchRows ? qint16(switchTypeOf(comp_.switchType_).value_or(0)) : qint16(1);
    o.fixturePoints = comp_.fixturePoints_;
    o.sequentialBuild = comp_.SequentialBuild();
}

// Messages: a whole number each, given once.
void ProgramResolver::messages()
{
    for (size_t i = 0; i < r_.messages.size(); ++i) {
        const auto& m = r_.messages[i];
        const std::optional<qint32> n = wholeNumber(m.number);
        if (!n) {
            error(QStringLiteral("Message"), int(i) + 1,
                  QStringLiteral("message number %1 is not a whole number").arg(q(m.number)));
            continue;
        }
        if (messageNumbers_.contains(*n)) {
            error(QStringLiteral("Message"), int(i) + 1, QStringLiteral("message %1 is defined twice").arg(*n));
            continue;
        }
        messageNumbers_.insert(*n);
        img_.messages.push_back({*n, m.text});
        messageRow_.push_back(int(i) + 1);
    }
}

// Labels: those of the label files, then the stored label messages of a
// missing label file, named by their row of the label store (id 80 is row 1
// of "PLABEL", id 100 row 1 of "PLABEL2").
void ProgramResolver::labels()
{
    img_.labels = r_.labels;
    for (const ai::Label& l : r_.labels) labelIds_.insert(l.id);
    for (size_t i = 0; i < r_.storedLabels.size(); ++i) {
        const auto& m = r_.storedLabels[i];
        const std::optional<qint32> id = wholeNumber(m.number);
        int kind = 0;
        for (int k : {1, 2})
            if (id && *id >= labelfile::FirstId(k) && *id <= labelfile::LastId(k)) kind = k;
        if (kind == 0) {
            error(QStringLiteral("Stored label"), int(i) + 1,
                  QStringLiteral("label id %1 is neither 80 to 99 (\"PLABEL\") nor 100 to 119 (\"PLABEL2\")")
                      .arg(q(m.number)));
            continue;
        }
        const QString table = kind == 1 ? QStringLiteral("PLABEL label") : QStringLiteral("PLABEL2 label");
        const int row = *id - labelfile::FirstId(kind) + 1;
        if (labelIds_.contains(*id) || messageNumbers_.contains(*id)) {
            error(table, row, QStringLiteral("label id %1 is given twice").arg(*id));
            continue;
        }
        labelIds_.insert(*id);
        img_.labels.push_back({quint8(kind), *id, m.text});
    }
}

// Test parameters: set 0 from the settings, then one per table row.
void ProgramResolver::testParameters()
{
    for (size_t i = 0; i < r_.testParameters.size(); ++i) {
        const auto& t = r_.testParameters[i];
        if (!std::isfinite(t.voltage) || !std::isfinite(t.threshold2) || !std::isfinite(t.threshold1) ||
            !std::isfinite(t.current))
            error(i == 0 ? QStringLiteral("Settings") : QStringLiteral("TestParameter"), int(i),
                  i == 0 ? QStringLiteral("the test voltage, current or threshold is not a number")
                         : QStringLiteral("a value of the test-parameter set is not a number"));
    }
    img_.testParameters = r_.testParameters;
}

// The command list as fed; a name given twice is found at its first row.
void ProgramResolver::commands()
{
    for (int i = int(r_.commands.size()) - 1; i >= 0; --i) commandIndex_.insert(key(r_.commands[size_t(i)].name), i);
    img_.commands.reserve(r_.commands.size());
    for (const auto& c : r_.commands) img_.commands.push_back({c.name, qint16(c.type), c.low, c.high});
}

void ProgramResolver::sequence()
{
    img_.sequence.reserve(r_.sequence.size());
    for (size_t i = 0; i < r_.sequence.size(); ++i) {
        const auto& s = r_.sequence[i];
        const int row = int(i) + 1;
        const QString command = legacy::Trim(s.command);
        ai::SequenceLine line;
        line.parameter = legacy::Trim(s.parameter);
        auto it = commandIndex_.constFind(key(command));
        if (it == commandIndex_.constEnd())
            error(QStringLiteral("Sequence"), row,
                  QStringLiteral("command %1 is not in the command list").arg(q(command)));
        else {
            line.command = quint16(*it);
            // A parameter the feeding refused is named once, by its rule.
            if (r_.refusedSequenceLines.contains(row)) line.type = qint16(r_.commands[line.command].type);
            else sequenceLine(row, line, command);
        }
        img_.sequence.push_back(line);
    }
}

// The value of a line by its command's type.
void ProgramResolver::sequenceLine(int row, ai::SequenceLine& line, const QString& command)
{
    const QString seq = QStringLiteral("Sequence");
    const int lines = int(r_.sequence.size());
    const auto& c = r_.commands[line.command];
    line.type = qint16(c.type);
    switch (c.type) {
    case 1: {
        const std::optional<qint32> n = wholeNumber(line.parameter);
        if (!n || *n < c.low || *n > c.high)
            error(seq, row,
                  QStringLiteral("the parameter %1 of %2 is not a whole number from %3 to %4")
                      .arg(q(line.parameter), c.name, QString::number(c.low), QString::number(c.high)));
        else
            line.value = *n;
        break;
    }
    case 2:
    case 5: {
        auto nl = r_.netlistIndex.constFind(key(line.parameter));
        if (nl == r_.netlistIndex.constEnd())
            error(seq, row, QStringLiteral("netlist %1 is not defined").arg(q(line.parameter)));
        else
            line.value = *nl;
        break;
    }
    case 3: {
        // The command's own range decides (a target 0 is "no line" where the
        // range starts at 0); a line target must be a line.
        const std::optional<qint32> n = wholeNumber(line.parameter);
        if (!n || *n < c.low || *n > c.high)
            error(seq, row,
                  QStringLiteral("the branch target %1 of %2 is not a whole number from %3 to %4")
                      .arg(q(line.parameter), c.name, QString::number(c.low), QString::number(c.high)));
        else if (*n < 0 || *n > lines)
            error(seq, row,
                  QStringLiteral("the branch target %1 is outside the sequence (lines 1 to %2)")
                      .arg(q(line.parameter), QString::number(lines)));
        else
            line.value = *n;
        break;
    }
    case 4: {
        const std::optional<qint32> n = wholeNumber(line.parameter);
        if (!n || (!messageNumbers_.contains(*n) && !labelIds_.contains(*n)))
            error(seq, row, QStringLiteral("message %1 is not defined").arg(q(line.parameter)));
        else {
            line.value = *n;
            messagesUsed_.insert(*n);
        }
        break;
    }
    case 6: {
        auto m = r_.macroIndex.constFind(key(command));
        if (m == r_.macroIndex.constEnd())
            error(seq, row, QStringLiteral("macro %1 is not defined").arg(q(c.name)));
        else
            line.value = *m;
        break;
    }
    case 7: {
        const QString k = key(command);
        line.value = k == QLatin1String("PLABEL2") ? 2 : (k == QLatin1String("PLABEL") ? 1 : 0);
        if (line.value == 0)
            error(seq, row,
                  QStringLiteral("command %1 of type 7 prints no labels: only \"PLABEL\" and \"PLABEL2\" do")
                      .arg(q(command)));
        hasLabel_[line.value] = true;
        break;
    }
    default:
        break;
    }
}

// Messages nothing refers to (label ids count as used while their label
// command is in the sequence).
void ProgramResolver::unusedMessages()
{
    for (size_t i = 0; i < img_.messages.size(); ++i) {
        const qint32 n = img_.messages[i].number;
        if (messagesUsed_.contains(n)) continue;
        if (hasLabel_[1] && n >= labelfile::FirstId(1) && n <= labelfile::LastId(1)) continue;
        if (hasLabel_[2] && n >= labelfile::FirstId(2) && n <= labelfile::LastId(2)) continue;
        comp_.warning(WPComp::kWarnUnusedMessages, main_, QStringLiteral("Message"), messageRow_[i],
                      QStringLiteral("message %1 is not used").arg(n));
    }
}

void WPComp::resolveProgram()
{
    ProgramResolver(*this).Resolve();
}
