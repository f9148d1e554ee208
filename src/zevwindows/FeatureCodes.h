// The Feature Codes dialog's working copy: the feature codes in order, keyed
// by name, each with its netlists in order, keyed by name. Keys compare
// exactly (case and blanks count): two names that differ only in case are two
// codes. FeatureCodeEditor is the dialog without widgets: the rows of both
// grids, the current code, the marks, and the commands.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

class CNetlistCollection;

// A call the working copy does not allow (an absent name, a key present
// twice, a position outside 1..Count): a programming error.
class FeatureCodeError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// An ordered collection whose items may carry a key, compared exactly.
template <typename T>
class ExactKeyedList {
public:
    int Count() const { return int(items_.size()); }
    bool Contains(const QString& key) const { return find(key) >= 0; }
    T& Item(int position) const { return *items_[slot(position)].second; }
    T& Item(const QString& key) const { return *items_[slot(key)].second; }
    void Remove(int position) { items_.erase(items_.begin() + slot(position)); }
    void Remove(const QString& key) { items_.erase(items_.begin() + slot(key)); }
    void Clear() { items_.clear(); }

    class const_iterator {
    public:
        using Base = typename std::vector<std::pair<QString, std::unique_ptr<T>>>::const_iterator;
        explicit const_iterator(Base b) : b_(b) {}
        T& operator*() const { return *b_->second; }
        T* operator->() const { return b_->second.get(); }
        const_iterator& operator++()
        {
            ++b_;
            return *this;
        }
        bool operator!=(const const_iterator& o) const { return b_ != o.b_; }

    private:
        Base b_;
    };
    const_iterator begin() const { return const_iterator(items_.begin()); }
    const_iterator end() const { return const_iterator(items_.end()); }

protected:
    T& Append(std::unique_ptr<T> item, const QString& key)
    {
        if (!key.isEmpty() && Contains(key)) throw FeatureCodeError("key is already present");
        items_.emplace_back(key, std::move(item));
        return *items_.back().second;
    }
    std::unique_ptr<T> Take(const QString& key)
    {
        const size_t at = slot(key);
        std::unique_ptr<T> item = std::move(items_[at].second);
        items_.erase(items_.begin() + at);
        return item;
    }

private:
    long find(const QString& key) const
    {
        if (key.isEmpty()) return -1;
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].first == key) return long(i);
        return -1;
    }
    size_t slot(int position) const
    {
        if (position < 1 || position > Count()) throw FeatureCodeError("position outside the collection");
        return size_t(position - 1);
    }
    size_t slot(const QString& key) const
    {
        const long i = find(key);
        if (i < 0) throw FeatureCodeError("no item of that name");
        return size_t(i);
    }

    std::vector<std::pair<QString, std::unique_ptr<T>>> items_;
};

class netlist {
public:
    QString Name;
};

class Netlists : public ExactKeyedList<netlist> {
public:
    netlist& Add(const QString& name, const QString& key = QString());
};

class FeatureCode {
public:
    QString Name;
    // Made empty on first read when the code holds none.
    Netlists& GetNetlists();
    void SetNetlists(std::unique_ptr<Netlists> set) { netlists_ = std::move(set); }
    bool HasNetlists() const { return netlists_ != nullptr; }

private:
    std::unique_ptr<Netlists> netlists_;
};

class FeatureCodes : public ExactKeyedList<FeatureCode> {
public:
    FeatureCode& Add(const QString& name, std::unique_ptr<Netlists> set, const QString& key = QString());
    // The code moves to the end under its new name, with its netlists.
    void Rename(const QString& oldName, const QString& newName);
};

class FeatureCodeEditor {
public:
    // The netlists a code can select: every netlist but "MANUAL NETLISTS" in
    // collection order, then the manual netlists of its code table (one per
    // run of equal names); a name met before is not listed again.
    static QStringList NetlistRowsOf(const CNetlistCollection& netlists);

    // Reads the feature-code strings. An entry with an empty name, or a
    // second entry of a name, is left out and reported in Skipped; netlists
    // named twice or naming no row are dropped. The first code is current.
    void Load(const QStringList& featureCodeList, const QStringList& netlistRows);
    QStringList Skipped;

    // The feature grid's rows (names in grid order) and the netlist grid's.
    const QStringList& FeatureRows() const { return featureRows_; }
    const QStringList& NetlistRows() const { return netlistRows_; }
    // The current feature row (0-based), -1 for none.
    int Current() const { return current_; }
    void SetCurrent(int row);
    bool HasCurrentCode() const;

    // The mark of a netlist row: the current code selects it.
    bool Marked(int netlistRow) const;
    // Changes a mark; true when the current code's set changed (the program
    // is then changed).
    bool SetMark(int netlistRow, bool marked);
    void CheckAll();
    void UncheckAll();

    // "FeatureCode<n>" with n from one more than the rows; it becomes a row
    // and a code, and the current row.
    QString AddNew();
    // Removes the current code and its row; false when there is none.
    bool DeleteCurrent();

    enum class RenameResult { Restored, Unchanged, Duplicate, Comma, Renamed };
    // Judges a name typed for a row and renames the code when it is accepted.
    RenameResult Rename(int row, const QString& newText);

    // The feature-code strings of the working copy, in its order.
    QStringList ToList() const;

    const FeatureCodes& Codes() const { return codes_; }

private:
    FeatureCodes codes_;
    QStringList featureRows_;
    QStringList netlistRows_;
    // The marks while no code is current (they change in the grid only).
    std::vector<bool> looseMarks_;
    int current_ = -1;
};
