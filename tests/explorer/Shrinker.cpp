#include "Shrinker.h"

#include <algorithm>
#include <cstdio>

namespace explorer {

Shrinker::Shrinker(QStringList steps, QString marks, int jobs, ReplayBatch replay, std::function<bool()> over)
    : steps_(std::move(steps)), marks_(std::move(marks)), jobs_(std::max(1, jobs)), replay_(std::move(replay)),
      over_(std::move(over))
{
}

std::vector<QStringList> Shrinker::Run()
{
    Picks all(size_t(steps_.size()));
    for (int i = 0; i < int(all.size()); ++i) all[size_t(i)] = i;
    failed_.push_back(Lines(all));
    current_ = all;
    if (current_.size() < 2) return failed_;
    while (!over_() && Stretches()) {
    }
    QuietStepsOut();
    Chunks();
    return failed_;
}

QStringList Shrinker::Lines(const Picks& p) const
{
    QStringList out;
    for (int i : p) out << steps_[i];
    return out;
}

void Shrinker::Keep(const Picks& p)
{
    current_ = p;
    failed_.push_back(Lines(p));
    std::fprintf(stderr, "explorer: shrinking, %lld steps (%d replays)\n", qlonglong(p.size()), tried_);
}

int Shrinker::FirstFailing(const std::vector<Picks>& lists)
{
    std::vector<size_t> fresh;
    for (size_t i = 0; i < lists.size(); ++i)
        if (seen_.insert(lists[i]).second) fresh.push_back(i);
    for (size_t at = 0; at < fresh.size() && !over_(); at += size_t(jobs_)) {
        const size_t end = std::min(fresh.size(), at + size_t(jobs_));
        std::vector<QStringList> batch;
        for (size_t i = at; i < end; ++i) batch.push_back(Lines(lists[fresh[i]]));
        tried_ += int(batch.size());
        const int f = replay_(batch);
        if (f >= 0) return int(fresh[at + size_t(f)]);
    }
    return -1;
}

Shrinker::Picks Shrinker::Loud(const Picks& p, const QString& quiet) const
{
    Picks out;
    for (size_t i = 0; i < p.size(); ++i)
        if (i + 1 == p.size() || !quiet.contains(Mark(p[i]))) out.push_back(p[i]);
    return out;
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
    // Shortest first: a replay takes as long as its list.
    std::stable_sort(lists.begin(), lists.end(), [](const Picks& a, const Picks& b) { return a.size() < b.size(); });
    lists.erase(std::remove_if(lists.begin(), lists.end(), [n](const Picks& l) { return int(l.size()) >= n; }),
                lists.end());
    const int f = FirstFailing(lists);
    if (f < 0) return false;
    Keep(lists[size_t(f)]);
    return true;
}

void Shrinker::QuietStepsOut()
{
    if (marks_.isEmpty() || over_()) return;
    std::vector<Picks> lists;
    for (const QString& quiet : {QStringLiteral("nu"), QStringLiteral("n")})
        if (Picks p = Loud(current_, quiet); p.size() < current_.size() && (lists.empty() || p != lists.back()))
            lists.push_back(p);
    if (const int f = FirstFailing(lists); f >= 0) Keep(lists[size_t(f)]);
}

void Shrinker::Chunks()
{
    int n = 2;
    while (current_.size() >= 2 && !over_()) {
        const qsizetype body = qsizetype(current_.size()) - 1;  // the last step stays
        const qsizetype chunk = (body + n - 1) / n;
        bool cut = false;
        // From the end back: a chunk left out keeps the places of those
        // before it, so the pass goes on at the same size, a batch of chunks
        // at a time.
        qsizetype start = ((body - 1) / chunk) * chunk;
        while (start >= 0 && !over_()) {
            std::vector<Picks> batch;
            std::vector<qsizetype> starts;
            for (qsizetype s = start; s >= 0 && int(batch.size()) < jobs_; s -= chunk) {
                Picks rest(current_.begin(), current_.begin() + s);
                rest.insert(rest.end(), current_.begin() + std::min(body, s + chunk), current_.end());
                batch.push_back(rest);
                starts.push_back(s);
            }
            const int f = FirstFailing(batch);
            if (f >= 0) {
                Keep(batch[size_t(f)]);
                cut = true;
                start = starts[size_t(f)] - chunk;
            } else {
                start = starts.back() - chunk;
            }
        }
        if (cut) {
            n = std::max(2, int((qsizetype(current_.size()) - 1 + chunk - 1) / chunk));
            continue;
        }
        if (chunk <= 1) break;
        n = int(std::min<qsizetype>(body, qsizetype(n) * 2));
    }
}

}  // namespace explorer
