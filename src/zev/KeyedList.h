// The ordered, optionally keyed collection the ZEV list classes are built on:
// items keep their order of insertion and are numbered from 1; a text key
// (compared without regard to case) may name an item.
#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <stdexcept>
#include <vector>

class ZevListError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

template <typename T>
class KeyedList {
    // One item and its upper-cased key (empty when it has none).
    struct Entry {
        QString key;
        std::unique_ptr<T> item;
    };

public:
    KeyedList() = default;
    KeyedList(const KeyedList&) = delete;
    KeyedList& operator=(const KeyedList&) = delete;

    qint32 Count() const { return qint32(items_.size()); }

    // Appends under sKey (no key when empty). A key already present raises.
    T& Append(std::unique_ptr<T> item, const QString& sKey)
    {
        if (!sKey.isEmpty() && find(sKey) >= 0) throw ZevListError("key is already associated with an element");
        items_.push_back(Entry{sKey.toUpper(), std::move(item)});
        return *items_.back().item;
    }

    // vntIndexKey: a 1-based position (a number) or a key (a text).
    T& Item(const QVariant& vntIndexKey) const { return *items_[slot(vntIndexKey)].item; }
    T& Item(qint32 position) const { return *items_[slot(position)].item; }

    void Remove(const QVariant& vntIndexKey) { items_.erase(items_.begin() + qsizetype(slot(vntIndexKey))); }
    void Remove(qint32 position) { items_.erase(items_.begin() + qsizetype(slot(position))); }

    // Removes the last item while any is left.
    void Clear()
    {
        while (Count() > 0) Remove(Count());
    }

    // For-each enumeration in order (the NewEnum of the original classes).
    class const_iterator {
    public:
        using Base = typename std::vector<typename KeyedList::Entry>::const_iterator;
        explicit const_iterator(Base b) : b_(b) {}
        T& operator*() const { return *b_->item; }
        T* operator->() const { return b_->item.get(); }
        const_iterator& operator++()
        {
            ++b_;
            return *this;
        }
        bool operator!=(const const_iterator& o) const { return b_ != o.b_; }
        bool operator==(const const_iterator& o) const { return b_ == o.b_; }

    private:
        Base b_;
    };
    const_iterator begin() const { return const_iterator(items_.begin()); }
    const_iterator end() const { return const_iterator(items_.end()); }

private:
    qsizetype find(const QString& key) const
    {
        const QString k = key.toUpper();
        for (size_t i = 0; i < items_.size(); ++i)
            if (!items_[i].key.isEmpty() && items_[i].key == k) return qsizetype(i);
        return -1;
    }
    size_t slot(qint32 position) const
    {
        if (position < 1 || position > Count()) throw ZevListError("invalid procedure call or argument");
        return size_t(position - 1);
    }
    size_t slot(const QVariant& v) const
    {
        if (v.typeId() == QMetaType::QString) {
            const qsizetype i = find(v.toString());
            if (i < 0) throw ZevListError("invalid procedure call or argument");
            return size_t(i);
        }
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok || d < 1 || d > Count()) throw ZevListError("invalid procedure call or argument");
        return slot(qint32(d));
    }

    std::vector<Entry> items_;
};
