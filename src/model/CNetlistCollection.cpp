#include "model/CNetlistCollection.h"

#include "model/CNetList.h"
#include "platform/legacy.h"

CNetlistCollection::CNetlistCollection() = default;
CNetlistCollection::~CNetlistCollection() { Clear(); }

CNetList* CNetlistCollection::Item(int position) const
{
    if (position < 1 || position > Count()) return nullptr;
    return items_[size_t(position - 1)].netlist.get();
}

CNetList* CNetlistCollection::Find(const QString& name) const
{
    const QString key = legacy::UCase(legacy::Trim(name));
    for (const auto& e : items_)
        if (e.key == key) return e.netlist.get();
    return nullptr;
}

CNetList* CNetlistCollection::FindByKey(const QString& key) const
{
    for (const auto& e : items_)
        if (e.key == key) return e.netlist.get();
    return nullptr;
}

CNetList* CNetlistCollection::FindByIndex(int netlistIndex) const
{
    for (const auto& e : items_)
        if (e.netlist->netlistIndex() == netlistIndex) return e.netlist.get();
    return nullptr;
}

int CNetlistCollection::PositionOf(const CNetList* n) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].netlist.get() == n) return int(i) + 1;
    return 0;
}

CNetList* CNetlistCollection::Add(std::unique_ptr<CNetList> n, const QString& key, int beforePosition)
{
    CNetList* raw = n.get();
    Entry e{legacy::UCase(legacy::Trim(key)), std::move(n)};
    if (beforePosition >= 1 && beforePosition <= Count())
        items_.insert(items_.begin() + (beforePosition - 1), std::move(e));
    else
        items_.push_back(std::move(e));
    return raw;
}

std::unique_ptr<CNetList> CNetlistCollection::Take(const CNetList* n)
{
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        if (it->netlist.get() == n) {
            auto out = std::move(it->netlist);
            items_.erase(it);
            return out;
        }
    }
    return nullptr;
}

void CNetlistCollection::Rekey(const CNetList* n, const QString& key)
{
    for (auto& e : items_)
        if (e.netlist.get() == n) e.key = legacy::UCase(legacy::Trim(key));
}

QString CNetlistCollection::KeyOf(const CNetList* n) const
{
    for (const auto& e : items_)
        if (e.netlist.get() == n) return e.key;
    return QString();
}

void CNetlistCollection::Clear()
{
    while (!items_.empty()) {
        auto n = std::move(items_.back().netlist);
        items_.pop_back();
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
