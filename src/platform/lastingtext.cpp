#include "platform/lastingtext.h"

#include <QHash>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace lastingtext {

namespace {

// The characters of every text taken, in blocks that never move or go, and
// an index of the texts: open addressing over a table a power of two long,
// at most half full, an entry of 16 bytes a text.
class Pool {
public:
    Pool()
    {
        // The list of blocks, as long as it can ever be.
        blocks_.reserve(size_t(MaxBytes / BlockBytes() + 1));
        held_ = qsizetype(blocks_.capacity() * sizeof(blocks_[0])) + kAllocationOverhead;
    }

    QString Of(const QString& text)
    {
        const QStringView view(text);
        const quint32 hash = quint32(qHash(view));
        std::lock_guard lock(mutex_);
        Entry* place = find(view, hash);
        if (place && place->at) return QString::fromRawData(place->at, place->size);
        // What taking it costs: a new block where the last has no room, a
        // table twice as long where the index would be more than half full.
        const bool newBlock = blocks_.empty() || used_ + text.size() > kBlock;
        const bool grows = (count_ + 1) * 2 > table_.size();
        const size_t places = std::max<size_t>(kFirstTable, table_.size() * 2);
        const qsizetype more = (newBlock ? BlockBytes() : 0)
                               + (grows ? TableBytes(places) - (table_.empty() ? 0 : TableBytes(table_.size())) : 0);
        if (held_ + more > MaxBytes) return text;
        QChar* at = room(text.size());
        std::copy(text.constBegin(), text.constEnd(), at);
        if (grows) {
            grow(places);
            place = find(view, hash);
        }
        *place = Entry{at, quint32(text.size()), hash};
        ++count_;
        return QString::fromRawData(at, text.size());
    }

    qsizetype Held()
    {
        std::lock_guard lock(mutex_);
        return held_;
    }

private:
    struct Entry {
        const QChar* at = nullptr;  // null: a free place
        quint32 size = 0;
        quint32 hash = 0;
    };
    static constexpr qsizetype kBlock = 16384;  // characters
    static constexpr size_t kFirstTable = 1024;
    // The allocator's own bytes beside each allocation (a heap chunk's
    // header, rounded up).
    static constexpr qsizetype kAllocationOverhead = 16;
    static qsizetype BlockBytes() { return kBlock * qsizetype(sizeof(QChar)) + kAllocationOverhead; }
    static qsizetype TableBytes(size_t places) { return qsizetype(places * sizeof(Entry)) + kAllocationOverhead; }

    // The place of the text: its entry, or the free place it would take
    // (null while the table is empty).
    Entry* find(QStringView text, quint32 hash)
    {
        if (table_.empty()) return nullptr;
        const size_t mask = table_.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Entry& e = table_[i];
            if (!e.at || (e.hash == hash && QStringView(e.at, e.size) == text)) return &e;
        }
    }
    void grow(size_t places)
    {
        std::vector<Entry> old = std::move(table_);
        table_.assign(places, Entry{});
        const size_t mask = places - 1;
        for (const Entry& e : old) {
            if (!e.at) continue;
            size_t i = e.hash & mask;
            while (table_[i].at) i = (i + 1) & mask;
            table_[i] = e;
        }
        held_ += TableBytes(places) - (old.empty() ? 0 : TableBytes(old.size()));
    }
    QChar* room(qsizetype n)
    {
        if (blocks_.empty() || used_ + n > kBlock) {
            blocks_.push_back(std::make_unique<QChar[]>(size_t(kBlock)));
            used_ = 0;
            held_ += BlockBytes();
        }
        QChar* at = blocks_.back().get() + used_;
        used_ += n;
        return at;
    }

    std::mutex mutex_;
    std::vector<std::unique_ptr<QChar[]>> blocks_;
    qsizetype used_ = 0;
    std::vector<Entry> table_;
    size_t count_ = 0;
    qsizetype held_ = 0;
};

Pool& pool()
{
    // Never destroyed: the texts outlive every other static.
    static Pool* p = new Pool;
    return *p;
}

}  // namespace

QString Of(const QString& text)
{
    if (text.isEmpty() || text.size() > MaxLength) return text;
    return pool().Of(text);
}

qsizetype HeldBytes()
{
    return pool().Held();
}

}  // namespace lastingtext
