// The open program's netlists in tab order, each kept under the key of its
// name (modNames::NameKey). The collection owns them; "MAIN" is item 1.
#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

class CNetList;

class CNetlistCollection {
public:
    CNetlistCollection();
    ~CNetlistCollection();
    CNetlistCollection(const CNetlistCollection&) = delete;
    CNetlistCollection& operator=(const CNetlistCollection&) = delete;

    int Count() const { return int(items_.size()); }
    // 1-based; null outside 1..Count.
    CNetList* Item(int position) const;
    // By name, compared as modNames compares names; null when missing.
    CNetList* Find(const QString& name) const;
    // By the key exactly as kept (modNames::NameKey); null when missing.
    CNetList* FindByKey(const QString& key) const;
    // By netlistIndex; null when missing.
    CNetList* FindByIndex(int netlistIndex) const;
    // 1-based position, 0 when not held.
    int PositionOf(const CNetList* n) const;

    // Appends (or inserts before position, 1-based) under the key of key.
    CNetList* Add(std::unique_ptr<CNetList> n, const QString& key, int beforePosition = 0);
    // Takes the netlist out of the collection and hands it back.
    std::unique_ptr<CNetList> Take(const CNetList* n);
    // Changes the key a netlist is kept under.
    void Rekey(const CNetList* n, const QString& key);
    QString KeyOf(const CNetList* n) const;
    // Destroys and drops every netlist, last first.
    void Clear();

    std::vector<CNetList*> Items() const;

private:
    struct Entry {
        QString key;
        std::unique_ptr<CNetList> netlist;
    };
    std::vector<Entry> items_;

    // Look-ups without a pass over the items: the first item kept under each
    // key with the number of items under it, and each item's position
    // (rebuilt after an item leaves or comes in before the end).
    void keyAdded(const QString& key, CNetList* n, bool atEnd);
    void keyRemoved(const QString& key, const CNetList* n);
    QHash<QString, CNetList*> byKey_;
    QHash<QString, int> keyCount_;
    mutable QHash<const CNetList*, int> positions_;
    mutable bool positionsValid_ = true;
};
