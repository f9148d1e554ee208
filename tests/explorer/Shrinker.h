// The shrinking of a failing run: lists of its steps replayed, shorter and
// shorter, while they fail as the run did. How a list is replayed (a child
// process of the explorer) and when the time is spent are the runner's.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <set>
#include <vector>

namespace explorer {

// What a batch of lists came to, replayed a few at a time (the replayer
// keeps its jobs busy, a list started as another ends): the place of the
// first of them (in order) that fails as the run did, -1 for none (or when
// the time ran out); and the step (from 1) it failed at, 0 when not known
// (its last). Asked for all, the batch is replayed to its end and failed
// says of each list whether it fails as the run did. ran: the lists
// replayed (started), the others left once the first that fails is known;
// marks: what each step of the first that fails did in its replay (as
// Shrinker's marks), empty when not known.
struct BatchResult {
    int failing = -1;
    int failedAt = 0;
    std::vector<bool> failed;
    int ran = 0;
    QString marks;
};
using ReplayBatch = std::function<BatchResult(const std::vector<QStringList>&, bool all)>;

// Shrinking, within a time budget: a failure is met at the last step of its
// list (which every list keeps), and most often needs the steps that set its
// program up (the first steps of the run, or those since a step that read a
// program), a few steps between and the last few, not the thousands
// around them. A replay takes as long as its list, and its start besides
// (a process, the program set up), so the cheap cuts come first, few
// replays before many, and whole stretches before single steps:
//  0. The last steps: the steps that set the run's program up (up to the
//     first that read one, where it comes early) with the last q steps, q
//     1, 2, 4 ..., shortest first; the first that fails is kept, then the
//     count between it and the last that held is halved down. A failure
//     made by its last few steps comes down to them in a few replays,
//     however long its run.
//  1. Stretches kept: the first p steps with the last q steps, all else left
//     out, p 0, 1, 2, 4 ... and up to each of the first steps that read a
//     program (New, Open, an archive), q 1, 2, 4 ... and from each of the
//     last such steps; shortest first, without the steps that did nothing,
//     and the last stretches alone also as they ran; a round tries lists of
//     at most the list's length in all. The first that fails is
//     kept, and the stretches of the list kept are tried again, while that
//     cuts.
//  2. The steps that did nothing in the run (found nothing to act on, or
//     changed nothing the user sees) left out at once, all of them, then
//     only those that found nothing to act on.
//  3. Stretches left out, halves first, then quarters ... down to single
//     steps: each stretch of a size left out in a list of its own, all of
//     them replayed, then every stretch that could go left out at once (or,
//     where together they do not fail, the largest alone), and the size
//     halved. Each list kept tells what its steps did in its own replay: the
//     steps that found nothing to act on there (their window gone with the
//     steps left out, say) are left out next, all at once.
// A list that fails before its last step is cut there: the failing step is
// the last of what is kept. Each list that failed is kept, the whole list
// first, longest first: a failure that comes only now and then may have let
// a list through that does not bring it again. The candidates of a round go
// to the replayer together, none twice; once over() says the time is spent,
// the shrinking ends.
class Shrinker {
public:
    // steps: the run's, the failing one last; marks: what each did in the
    // run (Explorer::mark: 'n' nothing to act on, 'u' changed nothing, 'r'
    // read a program, 'c' changed something), empty when unknown.
    Shrinker(QStringList steps, QString marks, ReplayBatch replay, std::function<bool()> over);

    // The lists that failed, each shorter than the one before.
    std::vector<QStringList> Run();
    int Replays() const { return tried_; }
    // Told of each list kept (its steps, the replays so far); by default a
    // line on the error output.
    void OnKept(std::function<void(qsizetype steps, int replays)> f) { onKept_ = std::move(f); }

private:
    // A list as the places of the run's steps it keeps, in order.
    using Picks = std::vector<int>;

    QChar Mark(int i) const { return i < marks_.size() ? marks_[i] : QChar(); }
    QStringList Lines(const Picks& p) const;
    // marks: what the steps of p did in its own replay, where known.
    void Keep(const Picks& p, const QString& marks = QString());
    // The first list (in order) that fails, cut where it failed; false for
    // none. marks: what its steps did in its replay; index: its place among
    // lists.
    bool FirstFailing(const std::vector<Picks>& lists, Picks& found, QString* marks = nullptr, int* index = nullptr);
    // The steps that set the run's program up with the last q steps, q
    // doubling, then halving between the last count that held and the first
    // that failed.
    void LastSteps();
    // The steps of the list kept that found nothing to act on in its own
    // replay, left out at once.
    void IdleStepsOut();
    Picks Loud(const Picks& p, const QString& quiet) const;
    bool Stretches();
    void QuietStepsOut();
    // Which of the lists fail (all replayed); one seen before is taken as
    // held.
    std::vector<bool> Failing(const std::vector<Picks>& lists);
    void StretchesOut();

    const QStringList steps_;
    // What each step of the run did: in the run, then in the replay of the
    // last list kept that holds it.
    QString marks_;
    std::function<void(qsizetype, int)> onKept_;
    // Whether the marks of every step of the list kept are its own replay's.
    bool marksFresh_ = false;
    const ReplayBatch replay_;
    const std::function<bool()> over_;
    Picks current_;
    std::vector<QStringList> failed_;
    std::set<Picks> seen_;
    int tried_ = 0;
};

}  // namespace explorer
