#include "Shrinker.h"

#include <algorithm>
#include <cstdio>

namespace explorer {

Shrinker::Shrinker(QStringList steps, QString marks, ReplayBatch replay, std::function<bool()> over)
    : steps_(std::move(steps)), marks_(std::move(marks)), replay_(std::move(replay)), over_(std::move(over))
{
}

std::vector<QStringList> Shrinker::Run()
{
    Picks all(size_t(steps_.size()));
    for (int i = 0; i < int(all.size()); ++i) all[size_t(i)] = i;
    failed_.push_back(Lines(all));
    current_ = all;
    if (current_.size() < 2) return failed_;
    LastSteps();
    while (!over_() && Stretches()) {
    }
    QuietStepsOut();
    StretchesOut();
    return failed_;
}

QStringList Shrinker::Lines(const Picks& p) const
{
    QStringList out;
    for (int i : p) out << steps_[i];
    return out;
}

void Shrinker::Keep(const Picks& p, const QString& marks)
{
    current_ = p;
    failed_.push_back(Lines(p));
    // What the steps did in this list's own replay: a step whose window the
    // steps left out brought may find nothing to act on now.
    marksFresh_ = !marks.isEmpty() && size_t(marks.size()) == p.size();
    if (marksFresh_)
        for (size_t i = 0; i < p.size(); ++i)
            if (p[i] < marks_.size()) marks_[p[i]] = marks[qsizetype(i)];
    if (onKept_) onKept_(qsizetype(p.size()), tried_);
    else std::fprintf(stderr, "explorer: shrinking, %lld steps (%d replays)\n", qlonglong(p.size()), tried_);
}

bool Shrinker::FirstFailing(const std::vector<Picks>& lists, Picks& found, QString* marks, int* index)
{
    std::vector<size_t> fresh;
    for (size_t i = 0; i < lists.size(); ++i)
        if (lists[i].size() < current_.size() && seen_.insert(lists[i]).second) fresh.push_back(i);
    if (fresh.empty() || over_()) return false;
    // The round goes to the replayer whole: it keeps its jobs busy and stops
    // once the first that fails is known.
    std::vector<QStringList> batch;
    for (size_t i : fresh) batch.push_back(Lines(lists[i]));
    const BatchResult r = replay_(batch, false);
    tried_ += r.ran;
    if (r.failing < 0 || size_t(r.failing) >= fresh.size()) return false;
    found = lists[fresh[size_t(r.failing)]];
    if (index) *index = int(fresh[size_t(r.failing)]);
    // A list that failed before its last step: what came after is none of
    // the failure's.
    if (r.failedAt > 0 && size_t(r.failedAt) < found.size()) found.resize(size_t(r.failedAt));
    if (marks) *marks = r.marks.size() >= qsizetype(found.size()) ? r.marks.left(qsizetype(found.size())) : QString();
    return true;
}

void Shrinker::LastSteps()
{
    const int n = int(current_.size());
    // The steps that set the run's program up: up to the first that read
    // one, where it comes early (a run starts by reading one).
    int setup = 0;
    for (int i = 0; i < std::min(n - 1, 16); ++i)
        if (Mark(current_[size_t(i)]) == QLatin1Char('r')) {
            setup = i + 1;
            break;
        }
    const Picks from = current_;
    const auto list = [&from, setup, n](int q) {
        Picks p(from.begin(), from.begin() + setup);
        p.insert(p.end(), from.end() - q, from.end());
        return p;
    };
    // The last q steps, q doubling: one list each, shortest first, the first
    // that fails kept. They cost an eighth of the list in all at most: a
    // failure that needs steps further back is the stretches'.
    std::vector<Picks> lists;
    std::vector<int> counts;
    qint64 cost = 0;
    for (int q = 1; setup + q < n && (cost += setup + q) <= std::max<qint64>(n / 8, setup + 2); q *= 2) {
        lists.push_back(list(q));
        counts.push_back(q);
    }
    Picks found;
    QString marks;
    int at = -1;
    if (!FirstFailing(lists, found, &marks, &at) || at < 0) return;
    Keep(found, marks);
    // Between the last count that held and the first that failed, halving;
    // a list that failed before its last step was cut there, and is kept as
    // it is.
    int held = at > 0 ? counts[size_t(at - 1)] : 0, fails = counts[size_t(at)];
    while (!over_() && fails - held > 1 && current_ == list(fails)) {
        const int mid = held + (fails - held) / 2;
        if (FirstFailing({list(mid)}, found, &marks)) {
            Keep(found, marks);
            fails = mid;
        } else {
            held = mid;
        }
    }
}

void Shrinker::IdleStepsOut()
{
    while (marksFresh_ && !over_() && current_.size() > 2) {
        const Picks p = Loud(current_, QStringLiteral("n"));
        if (p.size() == current_.size()) return;
        Picks found;
        QString marks;
        if (!FirstFailing({p}, found, &marks)) return;
        Keep(found, marks);
    }
}

Shrinker::Picks Shrinker::Loud(const Picks& p, const QString& quiet) const
{
    Picks out;
    for (size_t i = 0; i < p.size(); ++i)
        if (i + 1 == p.size() || !quiet.contains(Mark(p[i]))) out.push_back(p[i]);
    return out;
}

void Shrinker::QuietStepsOut()
{
    if (marks_.isEmpty() || over_()) return;
    std::vector<Picks> lists;
    for (const QString& quiet : {QStringLiteral("nu"), QStringLiteral("n")})
        if (Picks p = Loud(current_, quiet); p.size() < current_.size() && (lists.empty() || p != lists.back()))
            lists.push_back(p);
    Picks found;
    QString marks;
    if (FirstFailing(lists, found, &marks)) Keep(found, marks);
    IdleStepsOut();
}

bool Shrinker::Stretches()
{
    const int n = int(current_.size());
    if (n < 3) return false;
    // Where a stretch may begin: the run's start, and the first and the last
    // steps that read a program (each sets a program up).
    std::vector<int> starts{0};
    std::vector<int> reads;
    for (int i = 1; i < n - 1; ++i)
        if (Mark(current_[size_t(i)]) == QLatin1Char('r')) reads.push_back(i);
    for (size_t k = 0; k < reads.size(); ++k)
        if (k < 2 || k + 4 >= reads.size()) starts.push_back(reads[k]);
    // The last q steps, the failing one among them: doubling, and from each
    // of the last steps that read a program.
    std::set<int> lasts;
    for (int q = 1; q < n; q *= 2) lasts.insert(q);
    for (size_t k = reads.size() > 4 ? reads.size() - 4 : 0; k < reads.size(); ++k) lasts.insert(n - reads[k]);
    std::vector<Picks> lists;
    for (int q : lasts) {
        const Picks last(current_.end() - q, current_.end());
        // The last steps alone, without the steps that did nothing, then as
        // they ran.
        lists.push_back(Loud(last, QStringLiteral("nu")));
        lists.push_back(last);
        // A stretch of p steps from a start, then the last q.
        for (int from : starts)
            for (int p = 1; from + p < n - q; p *= 2) {
                Picks picks(current_.begin() + from, current_.begin() + from + p);
                picks.insert(picks.end(), last.begin(), last.end());
                lists.push_back(Loud(picks, QStringLiteral("nu")));
            }
    }
    // Shortest first: a replay takes as long as its list. A round tries no
    // more than two lists as long as the one kept, all told: the
    // stretches left out come next.
    std::stable_sort(lists.begin(), lists.end(), [](const Picks& a, const Picks& b) { return a.size() < b.size(); });
    lists.erase(std::remove_if(lists.begin(), lists.end(), [n](const Picks& l) { return int(l.size()) >= n; }),
                lists.end());
    qint64 cost = 0;
    size_t within = 0;
    while (within < lists.size() && (cost += qint64(lists[within].size())) <= qint64(n)) ++within;
    lists.resize(within);
    Picks found;
    QString marks;
    if (!FirstFailing(lists, found, &marks)) return false;
    Keep(found, marks);
    return true;
}

std::vector<bool> Shrinker::Failing(const std::vector<Picks>& lists)
{
    std::vector<bool> out(lists.size(), false);
    std::vector<size_t> fresh;
    for (size_t i = 0; i < lists.size(); ++i)
        if (lists[i].size() < current_.size() && seen_.insert(lists[i]).second) fresh.push_back(i);
    if (fresh.empty() || over_()) return out;
    std::vector<QStringList> batch;
    for (size_t i : fresh) batch.push_back(Lines(lists[i]));
    const BatchResult r = replay_(batch, true);
    tried_ += r.ran;
    for (size_t i = 0; i < r.failed.size() && i < fresh.size(); ++i) out[fresh[i]] = r.failed[i];
    return out;
}

void Shrinker::StretchesOut()
{
    for (int parts = 2; !over_() && current_.size() > 2;) {
        const int body = int(current_.size()) - 1;  // the last step stays
        parts = std::min(parts, body);
        const int size = (body + parts - 1) / parts;
        // The stretches' bounds: every size steps, each moved to the nearest
        // step that read a program within half a size (a program read
        // starts what the steps after it act on).
        std::vector<int> bounds{0};
        for (int at = size; at < body; at += size) {
            int best = at;
            for (int d = 0; d <= size / 2 && best == at; ++d)
                for (int i : {at - d, at + d})
                    if (i > bounds.back() && i < body && Mark(current_[size_t(i)]) == QLatin1Char('r')) {
                        best = i;
                        break;
                    }
            if (best > bounds.back()) bounds.push_back(best);
        }
        bounds.push_back(body);
        std::vector<std::pair<int, int>> stretches;  // from, length
        for (size_t b = 0; b + 1 < bounds.size(); ++b) stretches.emplace_back(bounds[b], bounds[b + 1] - bounds[b]);
        const auto without = [this](const std::vector<std::pair<int, int>>& out) {
            Picks rest;
            size_t k = 0;
            for (int i = 0; i < int(current_.size()); ++i) {
                while (k < out.size() && i >= out[k].first + out[k].second) ++k;
                if (k < out.size() && i >= out[k].first) continue;
                rest.push_back(current_[size_t(i)]);
            }
            return rest;
        };
        std::vector<Picks> lists;
        for (const auto& s : stretches) lists.push_back(without({s}));
        const std::vector<bool> failing = Failing(lists);
        std::vector<std::pair<int, int>> gone;
        for (size_t i = 0; i < stretches.size(); ++i)
            if (failing[i]) gone.push_back(stretches[i]);
        if (gone.empty()) {
            if (size <= 1) return;
            parts *= 2;
            continue;
        }
        Picks found;
        QString marks;
        if (gone.size() > 1 && FirstFailing({without(gone)}, found, &marks)) {
            Keep(found, marks);
        } else {
            // The largest that could go alone (the first of that size), its
            // own replay's marks not kept.
            size_t best = 0;
            for (size_t i = 0; i < stretches.size(); ++i)
                if (failing[i] && (!failing[best] || stretches[i].second > stretches[best].second)) best = i;
            Keep(lists[best]);
        }
        IdleStepsOut();
        // Half the size on the list kept.
        parts = std::max(2, (int(current_.size()) - 1) * 2 / std::max(1, size));
    }
}

}  // namespace explorer
