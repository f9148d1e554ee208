/*
 * Keeps netlists in an ordered vector that owns them, with hashes beside it that answer look-ups
 * by key and by position. Add, Take, Rekey and Clear change the vector first and then call
 * keyAdded or keyRemoved, which may scan the vector for the first item under a key. The position
 * hash is rebuilt only when PositionOf finds it marked stale.
 */
#include "model/CNetlistCollection.h"

#include "model/CNetList.h"
#include "model/modNames.h"

CNetlistCollection::CNetlistCollection() = default;
CNetlistCollection::~CNetlistCollection() { Clear(); }

CNetList* CNetlistCollection::Item(int position) const
{
    if (position < 1 || position > Count()) return nullptr;
    return items_[size_t(position - 1)].netlist.get();
}

CNetList* CNetlistCollection::Find(const QString& name) const
{
    return byKey_.value(modNames::NameKey(name), nullptr);
}

CNetList* CNetlistCollection::FindByKey(const QString& key) const { return byKey_.value(key, nullptr); }

void CNetlistCollection::keyAdded(const QString& key, CNetList* n, bool atEnd)
{
    const int count = ++keyCount_[key];
    if (count == 1) {
        byKey_.insert(key, n);
    } else if (!atEnd) {
        // Another item has the key: the first in order answers for it.
        for (const auto& e : items_) {
            if (e.key == key) {
                byKey_.insert(key, e.netlist.get());
                break;
            }
        }
    }
}

void CNetlistCollection::keyRemoved(const QString& key, const CNetList* n)
{
    const int count = --keyCount_[key];
    if (count <= 0) {
        keyCount_.remove(key);
        byKey_.remove(key);
        return;
    }
    // When n was not the item answering for the key, the answer still stands.
    if (byKey_.value(key, nullptr) != n) return;
    for (const auto& e : items_) {
        // Rekey to an equal key leaves n in the vector under that key, so n is passed over here;
        // keyAdded then puts the first item back.
        if (e.key == key && e.netlist.get() != n) {
            byKey_.insert(key, e.netlist.get());
            return;
        }
    }
}

CNetList* CNetlistCollection::FindByIndex(int netlistIndex) const
{
    for (const auto& e : items_)
        if (e.netlist->netlistIndex() == netlistIndex) return e.netlist.get();
    return nullptr;
}

int CNetlistCollection::PositionOf(const CNetList* n) const
{
    if (!positionsValid_) {
        positions_.clear();
        positions_.reserve(qsizetype(items_.size()));
        // Positions start at 1, which leaves 0 to mean not held.
        for (size_t i = 0; i < items_.size(); ++i) positions_.insert(items_[i].netlist.get(), int(i) + 1);
        positionsValid_ = true;
    }
    return positions_.value(n, 0);
}

CNetList* CNetlistCollection::Add(std::unique_ptr<CNetList> n, const QString& key, int beforePosition)
{
    CNetList* raw = n.get();
    Entry e{modNames::NameKey(key), std::move(n)};
    const QString k = e.key;
    // With 3 items, beforePosition 3 inserts at index 2, while 0, 4 or a negative number appends.
    const bool atEnd = !(beforePosition >= 1 && beforePosition <= Count());
    if (atEnd) {
        items_.push_back(std::move(e));
        if (positionsValid_) positions_.insert(raw, Count());
    } else {
        items_.insert(items_.begin() + (beforePosition - 1), std::move(e));
        positionsValid_ = false;
    }
    keyAdded(k, raw, atEnd);
    return raw;
}

std::unique_ptr<CNetList> CNetlistCollection::Take(const CNetList* n)
{
    const int position = PositionOf(n);
    if (position == 0) return nullptr;
    const auto it = items_.begin() + (position - 1);
    auto out = std::move(it->netlist);
    // Copied because erase destroys the entry. The erase has to come before keyRemoved: the
    // emptied entry's null pointer differs from n, so the scan could pick it to answer for the
    // key.
    const QString key = it->key;
    items_.erase(it);
    positionsValid_ = false;
    keyRemoved(key, n);
    return out;
}

void CNetlistCollection::Rekey(const CNetList* n, const QString& key)
{
    const int position = PositionOf(n);
    if (position == 0) return;
    Entry& e = items_[size_t(position - 1)];
    const QString before = e.key;
    e.key = modNames::NameKey(key);
    keyRemoved(before, n);
    // atEnd is false because the item may stand before others with the new key, which makes
    // keyAdded look for the first.
    keyAdded(e.key, e.netlist.get(), false);
}

QString CNetlistCollection::KeyOf(const CNetList* n) const
{
    const int position = PositionOf(n);
    return position == 0 ? QString() : items_[size_t(position - 1)].key;
}

void CNetlistCollection::Clear()
{
    while (!items_.empty()) {
        auto n = std::move(items_.back().netlist);
        const QString key = items_.back().key;
        items_.pop_back();
        positions_.remove(n.get());
        keyRemoved(key, n.get());
        // Destroy runs when neither the vector nor the look-ups hold the netlist any more.
        if (n) n->Destroy();
    }
}

std::vector<CNetList*> CNetlistCollection::Items() const
{
    std::vector<CNetList*> out;
    out.reserve(items_.size());
    for (const auto& e : items_) out.push_back(e.netlist.get());
    return out;
}
