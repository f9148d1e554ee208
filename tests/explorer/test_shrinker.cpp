// The explorer's shrinking on failures made up of chosen steps: a replay
// takes as long as its list (as under the sanitizers, a second a step), four
// at a time, within the five minutes the runner gives it.
#include "Shrinker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace explorer {
namespace {

struct Case {
    const char* name;
    int steps;
    // The steps the failure needs (the last is always kept), and the steps
    // that read a program ('r'), as the run marked them.
    std::set<int> needs;
    std::set<int> reads;
    // The longest list the user may be given.
    int atMost;
    // What a replay takes a step: a second (a slow machine, the sanitizers
    // and the checks of a long run), or less.
    double secondsPerStep = 1.0;
    // What a replay takes to start (a process, the program set up), the
    // replays at once, and the time the shrinking has.
    double startSeconds = 0;
    int jobs = 4;
    double budget = 300;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ShrinkerTest : public ::testing::TestWithParam<Case> {};

TEST_P(ShrinkerTest, ReachesAShortListWithinItsTime)
{
    const Case& c = GetParam();
    QStringList steps;
    QString marks;
    for (int i = 0; i < c.steps; ++i) {
        steps << QStringLiteral("step %1").arg(i);
        // Most steps changed something; now and then one did nothing.
        marks += c.reads.count(i)                    ? QLatin1Char('r')
                 : c.needs.count(i) || i + 1 == c.steps ? QLatin1Char('c')
                 : i % 7 == 3                           ? QLatin1Char('n')
                 : i % 11 == 5                          ? QLatin1Char('u')
                                                        : QLatin1Char('c');
    }
    std::set<QString> needed{steps.last()};
    for (int i : c.needs) needed.insert(steps[i]);
    const auto fails = [&](const QStringList& list) {
        return list.last() == steps.last() &&
               std::all_of(needed.begin(), needed.end(), [&](const QString& s) { return list.contains(s); });
    };
    // A replay takes as long as its list, four at a time, each started as
    // another ends (none after the first that fails, where only it is
    // asked for); five minutes.
    double clock = 0;
    const double budget = c.budget;
    const ReplayBatch replay = [&](const std::vector<QStringList>& lists, bool all) {
        std::vector<double> freeAt(size_t(c.jobs), clock), endAt;
        double firstFailureEnds = -1;
        BatchResult r;
        r.failed.assign(lists.size(), false);
        for (size_t i = 0; i < lists.size(); ++i) {
            const auto job = std::min_element(freeAt.begin(), freeAt.end());
            if (!all && firstFailureEnds >= 0 && *job >= firstFailureEnds) break;
            *job += c.startSeconds + double(lists[i].size()) * c.secondsPerStep;
            endAt.push_back(*job);
            ++r.ran;
            r.failed[i] = fails(lists[i]);
            if (r.failed[i] && r.failing < 0) {
                r.failing = int(i);
                firstFailureEnds = *job;
            }
        }
        // Where only the first that fails is asked for, it decides once it
        // and those before it have ended; else once all have.
        const size_t decides = !all && r.failing >= 0 ? size_t(r.failing) + 1 : endAt.size();
        for (size_t i = 0; i < decides; ++i) clock = std::max(clock, endAt[i]);
        // Past the time, the replays are stopped: nothing is known.
        if (clock > budget) return BatchResult{-1, 0, {}, r.ran, {}};
        return r;
    };
    Shrinker shrinker(steps, marks, replay, [&] { return clock >= budget; });
    const std::vector<QStringList> failed = shrinker.Run();
    ASSERT_FALSE(failed.empty());
    const QStringList& shortest = failed.back();
    EXPECT_TRUE(fails(shortest));
    EXPECT_LE(shortest.size(), c.atMost) << "after " << shrinker.Replays() << " replays, " << clock << " s";
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ShrinkerTest,
    ::testing::Values(
        // The program the first step read, and the last steps.
        Case{"ProgramReadFirstThenTheLastSteps", 3017, {0, 3005, 3012}, {0, 400, 1200, 2100}, 10},
        // A program read in the middle of the run, and the last steps.
        Case{"ProgramReadInTheMiddleThenTheLastSteps", 1577, {900, 1570}, {0, 300, 900}, 10},
        // The last steps alone.
        Case{"TheLastStepsAlone", 1577, {1574}, {0, 700}, 5},
        // A few steps anywhere: the chunks find them in a short run.
        Case{"StepsAnywhereInAShortRun", 30, {3, 17}, {0}, 5},
        // The program the first step read, a file saved in the middle of
        // the run that a step near its end reads, and the last steps.
        // (A fiftieth of a second a step: a replay of the plain build.)
        Case{"AFileSavedMidRunThenTheLastSteps", 2632, {0, 1310, 2590, 2631}, {0, 300, 700, 1500, 2000}, 20, 0.02},
        // Steps spread over a long run with no program read after the first,
        // and a run twice as long, needing steps since its third program
        // read: whole stretches go, so that within the time less than half of
        // the list is left.
        Case{"StepsSpreadOverALongRun", 2632, {0, 400, 1100, 1900, 2500}, {0}, 800, 0.02},
        Case{"ManyReadsTheFailureNeedsTheThird", 5000, {1200, 2400, 4990}, {0, 500, 1200, 1800, 2600, 3300, 4100}, 2000,
             0.02},
        // One core, two minutes, a replay's start taking seconds: a failure
        // made by the last few steps of a long run on the program its first
        // step read comes down to them.
        Case{"OneCoreTheLastStepsOfALongRun", 11308, {0, 11302, 11305}, {0, 900, 4000, 7000, 11000}, 7, 0.05, 4, 1, 120},
        Case{"OneCoreTheLastStepAlone", 1934, {0}, {0, 300, 1200}, 2, 0.05, 4, 1, 120},
        Case{"OneCoreTheLastStepsUnderTheSanitizers", 5872, {0, 5866, 5870}, {0, 2000, 5000}, 7, 0.2, 8, 1, 120}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace explorer
