/*
 * Keeps the list of named checks and runs them after a step, in order, up to the first that fails.
 * Each check gets a CheckContext, whose methods here search the message boxes and answers recorded
 * by the explorer's prompts. RunChecks puts the name of the failing check before the explorer's
 * failure text.
 */
#include "Checks.h"

#include "Explorer.h"
#include "Options.h"
#include "Screen.h"


namespace explorer {

// True if any showing of the message had that answer. A message refused first and accepted later
// matches both values; LastAnswered tells which came last.
bool CheckContext::Answered(const QString& text, bool okOrYes) const
{
    const auto& answered = x.Prompts().answered;
    for (qsizetype i = 0; i < answered.size(); ++i)
        if (answered[i].first == text && x.Prompts().AnswerGoesOn(i) == okOrYes) return true;
    return false;
}

bool CheckContext::LastAnswered(const QString& text, bool okOrYes) const
{
    const auto& answered = x.Prompts().answered;
    // Runs from the end so that the first match is the latest. The index is signed, so an empty
    // list starts at -1 and the loop doesn't run.
    for (qsizetype i = answered.size() - 1; i >= 0; --i)
        if (answered[i].first == text) return x.Prompts().AnswerGoesOn(i) == okOrYes;
    return false;
}

bool CheckContext::ReadAProgram() const
{
    const auto& g = modGlobals::g();
    if (before.open != g.ProgramOpen || before.file != g.ProgramFilePath) return true;
    const auto& prompts = x.Prompts();
    // The same program read again leaves the path unchanged, so this asks for a file chosen during
    // the step. An import's dialog counts there too, hence the test for Open or New.
    return FilesChosenToOpen() != before.filesChosen &&
           (prompts.ShowedFileDialog(QStringLiteral("Open")) || prompts.ShowedFileDialog(QStringLiteral("New")));
}

bool CheckContext::Asked(const QString& text) const
{
    for (const auto& [t, answer] : x.Prompts().answered)
        if (t == text) return true;
    return false;
}

QString CheckContext::AskedList() const
{
    QStringList asked;
    for (const auto& [text, answer] : x.Prompts().answered) asked << text.left(60);
    return asked.join(" / ");
}

bool CheckContext::ColourAdded() const
{
    const auto& answered = x.Prompts().answered;
    // Only the start and end of the question are compared, as the colour names stand between them.
    for (qsizetype i = 0; i < answered.size(); ++i) {
        const QString& text = answered[i].first;
        if (text.startsWith(QLatin1String("Add '")) &&
            (text.endsWith(QLatin1String("' as a New Color?")) || text.endsWith(QLatin1String("' as New Colors?"))) &&
            x.Prompts().AnswerGoesOn(i))
            return true;
    }
    return false;
}

QString CheckContext::Where() const { return WhereTheKeysAre(x.Main()); }

const std::vector<Check>& Checks()
{
    using namespace checks;
    // The order decides which fault is reported when a step breaks several rules, since the run
    // ends at the first.
    static const std::vector<Check> all{
        {"settles", Settles, true},
        {"modal", NoModalLeft, true},
        {"locks", Locks, true},
        {"cancel", CancelChangedNothing, true},
        {"typed-rows", TypedRowsKept, true},
        // Before the cells' checks: what a search did to the row being
        // typed explains what a Replace after it stored.
        {"search-typed-row", SearchLeavesTheTypedRow},
        {"row-on-screen", RowsInEditOnScreen},
        {"status", StatusBar},
        {"buttons", LineButtons},
        {"tool-rules", ToolRules},
        {"compile-rule", CompileRule},
        {"tables", TablesActedOn},
        {"unasked", NothingUnasked},
        {"values", ValuesMeetTheirRules},
        {"as-entered", AsEntered},
        {"names", Names},
        {"connectors", ConnectorsHeld},
        {"save", SavedFileReadsBack},
        {"tab-windows", WindowsUnderTheirTab},
        {"wheel", WheelFromTheCellsEntry},
        {"find-next", FindNextEndsOnAMatchOrSays},
        {"settings", SettingsHeldByTheirControls},
        {"list-escape", ListEscapeKeepsTheDialog},
        {"cut-rows", CutRowsKept, true},
        {"row-rules", RowsMeetTheirWindowsRules},
        {"colours", ColoursTheUserGave},
        {"import-colours", ImportColoursTold},
        {"paste-fields", PastedRowKeepsItsFields},
        {"compile-errors", CompileErrorsNamed},
        {"judging-ends", JudgingEndsWithTheRun, true},
        {"gate", CompileGate},
        {"copy-switch-rows", SwitchRowsOfACopy},
        {"import-switch-rows", SwitchRowsOfAnImport},
        {"limits", LimitsCountTheRowsKept},
    };
    return all;
}

bool RunChecks(CheckContext& c)
{
    for (const Check& check : Checks()) {
        // Leaving a check out by name wins even over asking for it. After the program has ended,
        // only checks marked for that case run.
        if (opts().Skips(check.name) || (!check.byDefault && !opts().Asks(check.name)) ||
            (c.effects.exited && !check.afterExit))
            continue;
        if (check.holds(c)) continue;
        c.x.failure = QStringLiteral("[%1] ").arg(QLatin1String(check.name)) + c.x.failure;
        return false;
    }
    return true;
}

}  // namespace explorer
