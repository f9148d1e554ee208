// How two names of one kind are the same name: netlists, manual netlists,
// connectors, wires, colours and device (component) types. The compiler
// takes every such name trimmed of blanks and without regard to letter case,
// so "j3" names the connector J3 and "x1" the manual netlist X1. Every look-up
// and every uniqueness check of these names compares through here.
#pragma once

#include <QString>
#include <QStringView>
#include <QStringList>

#include <vector>

namespace modNames {

// The form under which a name is kept and found: trimmed of blanks, in
// capitals (as legacy::UCase writes them).
QString NameKey(const QString& name);

// Whether a and b are the same name.
bool SameName(const QString& a, const QString& b);

// The position in names of the first that is the same name as name; -1 when
// none is.
qsizetype IndexOfName(const QStringList& names, const QString& name);
inline bool HasName(const QStringList& names, const QString& name) { return IndexOfName(names, name) >= 0; }

// The characters of a text without its outer blanks (as legacy::Trim takes
// them), in place.
QStringView WithoutOuterBlanks(const QString& text);

// The same as SameName, read in place: no key is made of either name.
bool SameNameIn(const QString& a, const QString& b);

// A key of 64 bits of a text's characters without its outer blanks (each in
// capitals where fold: the key of its NameKey), made in place. Texts with
// one key are the same text but by a chance of one in 2^64, which a look-up
// rules out by comparing them.
quint64 TextHash(const QChar* c, qsizetype n, bool fold);
constexpr quint64 kKeyMul = 0x9E3779B97F4A7C15ULL;

namespace lasting {
// The keys of the texts with lasting characters met on a thread: a table of
// places found by where the characters lie, each holding the last text met
// there (made on the thread's first such text).
struct Place {
    const QChar* at = nullptr;
    qsizetype size = -1;
    quint64 key[2] = {0, 0};
    quint8 made = 0;
};
constexpr int kBits = 12;
extern thread_local constinit Place* places;
inline size_t PlaceOf(const QChar* at, qsizetype n)
{
    return size_t(((quint64(quintptr(at)) ^ (quint64(n) << 48)) * kKeyMul) >> (64 - kBits));
}
// The key of a text not yet in its place: made and kept there.
quint64 Made(const QString& text, bool fold);
}  // namespace lasting

// TextHash of a text's characters. The key of a text whose characters last
// and never change (a lasting text, a literal) is made once on each thread
// and kept by where they lie.
inline quint64 TextKeyOf(const QString& text, bool fold)
{
    // Characters held without a count of their users are those of a
    // lasting text or a literal: they stay where they are, unchanged, for
    // the life of the process.
    if (const_cast<QString&>(text).data_ptr().d_ptr() != nullptr || text.isEmpty())
        return TextHash(text.constData(), text.size(), fold);
    if (const lasting::Place* places = lasting::places) {
        const lasting::Place& p = places[lasting::PlaceOf(text.constData(), text.size())];
        if (p.at == text.constData() && p.size == text.size() && (p.made & (fold ? 2 : 1))) return p.key[fold];
    }
    return lasting::Made(text, fold);
}
inline quint64 NameHash(const QString& name) { return TextKeyOf(name, true); }
inline quint64 Mix(quint64 h)
{
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ULL;
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ULL;
    h ^= h >> 32;
    return h;
}

// Names with a value each, found as SameName finds them, by a key made in
// place of the name looked up: the first of a name added keeps its value.
template <class V>
class NameMap {
public:
    void reserve(int n)
    {
        entries_.reserve(size_t(n));
        size_t cap = 16;
        while (cap < size_t(n) * 2) cap *= 2;
        if (cap > slots_.size()) rehash(cap);
    }
    // The value of name, added with value when the map has no such name.
    V& insert(const QString& name, const V& value = V())
    {
        const quint64 key = NameHash(name);
        if (V* held = find(name, key)) return *held;
        if ((entries_.size() + 1) * 2 > slots_.size()) rehash(std::max<size_t>(16, slots_.size() * 2));
        entries_.push_back({name, value, key});
        place(int(entries_.size()) - 1);
        return entries_.back().value;
    }
    const V* find(const QString& name) const { return const_cast<NameMap*>(this)->find(name, NameHash(name)); }
    bool contains(const QString& name) const { return find(name) != nullptr; }
    int size() const { return int(entries_.size()); }

private:
    struct Entry {
        QString name;
        V value;
        quint64 key;
    };
    V* find(const QString& name, quint64 key)
    {
        if (slots_.empty()) return nullptr;
        const size_t mask = slots_.size() - 1;
        for (size_t i = size_t(key) & mask; slots_[i] >= 0; i = (i + 1) & mask) {
            Entry& e = entries_[size_t(slots_[i])];
            if (e.key == key && SameNameIn(e.name, name)) return &e.value;
        }
        return nullptr;
    }
    void place(int entry)
    {
        const size_t mask = slots_.size() - 1;
        size_t i = size_t(entries_[size_t(entry)].key) & mask;
        while (slots_[i] >= 0) i = (i + 1) & mask;
        slots_[i] = entry;
    }
    void rehash(size_t cap)
    {
        slots_.assign(cap, -1);
        for (size_t e = 0; e < entries_.size(); ++e) place(int(e));
    }
    std::vector<Entry> entries_;
    std::vector<int> slots_;
};

}  // namespace modNames
