#include "model/modDataValidation.h"

#include "model/CFieldDef.h"
#include "model/CParamList.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "platform/legacy.h"
#include "platform/numbers.h"
#include "platform/ports.h"
#include "platform/textcodec.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

namespace modDataValidation {

bool WantsMessage(const QVariant& options)
{
    const auto o = legacy::TryCLng(options);
    return ((o ? *o : 0) & 1) == 0;
}

namespace {

// The text of a code's row; a null text for a number that is no code and for
// a code without a message.
QString tableText(qint32 code)
{
    const ValidationText* row = FindValidationText(code);
    if (!row || row->text.empty()) return QString();
    return QString::fromUtf8(row->text.data(), qsizetype(row->text.size()));
}

bool argHasValue(const MsgArg& a)
{
    switch (a.kind) {
    case MsgArg::Missing: return false;
    case MsgArg::Rule: return true;  // an object counts as present
    case MsgArg::Value: return HasValue(a.value);
    }
    return false;
}

}  // namespace

QString GetValidationErrorText(qint32 code, const MsgArg& a, const MsgArg& b)
{
    switch (code) {
    case TooLong: {
        const QString t = QStringLiteral("Entered data exceeds Maximum allowed Length");
        if (a.kind == MsgArg::Rule) return t;  // an object has no text
        if (argHasValue(a)) return t + QStringLiteral(" of ") + legacy::ToText(a.value) + QStringLiteral(" char!");
        break;
    }
    case BelowMinimum:
    case AboveMaximum: {
        if (!argHasValue(a)) break;
        if (a.kind != MsgArg::Rule) return QString();  // a plain value has no limits to read
        const QVariant limit = code == BelowMinimum ? a.rule->MinValue : a.rule->MaxValue;
        return (code == BelowMinimum ? QStringLiteral("Number must be Greater Than or Equal To ")
                                     : QStringLiteral("Number must be Less Than or Equal To "))
            + legacy::ToText(limit) + QStringLiteral("!");
    }
    case TooManyDecimals:
        if (a.kind == MsgArg::Rule && a.rule->Decimals >= 0)
            return QStringLiteral("Number must have no more than ") + QString::number(a.rule->Decimals) +
                   QStringLiteral(" Decimal Places!");
        break;
    case UnstorableCharacter:
    case RefusedCharacter:
        // A text argument names the character.
        if (a.kind == MsgArg::Value && argHasValue(a))
            return QStringLiteral("Entered data holds ") + legacy::ToText(a.value) +
                   (code == RefusedCharacter ? QStringLiteral(", which can not be entered here!")
                                             : QStringLiteral(", which can not be saved!"));
        break;
    case ParameterBelowRange:
    case ParameterAboveRange: {
        auto text = [](const MsgArg& x) { return x.kind == MsgArg::Value ? legacy::ToText(x.value) : QString(); };
        return tableText(code).arg(text(a), text(b));
    }
    default: break;
    }
    return tableText(code);
}

void ShowValidationError(qint32 code, const MsgArg& a, const MsgArg& b)
{
    ports::Message m;
    m.text = GetValidationErrorText(code, a, b);
    m.title = QStringLiteral("TAVO Error - ") + QString::number(code);
    m.buttons = ports::Buttons::OK;
    m.icon = ports::Icon::None;
    ports::prompts().MsgBox(m);
}

namespace {
// The name of the character of value that rule refuses with code, if any.
QString RefusedCharacterName(qint32 code, const CFieldDef* rule, const QVariant& value)
{
    QString named;
    if ((code == RefusedCharacter || code == UnstorableCharacter) && rule && rule->CheckCharacters(value, &named) == code)
        return named;
    return QString();
}
}  // namespace

QString FieldErrorText(qint32 code, const CFieldDef* rule, const QVariant& value)
{
    const QString named = RefusedCharacterName(code, rule, value);
    return named.isEmpty() ? GetValidationErrorText(code, rule) : GetValidationErrorText(code, QVariant(named));
}

void ShowFieldError(qint32 code, const CFieldDef* rule, const QVariant& value)
{
    const QString named = RefusedCharacterName(code, rule, value);
    if (named.isEmpty()) ShowValidationError(code, rule);
    else ShowValidationError(code, QVariant(named));
}

namespace {
// The switch type a SwitchTypeInForce of this thread gives the length rule.
thread_local std::optional<long> switchTypeInForce;
}  // namespace

qint32 CheckText(const QVariant& value, bool required, const QVariant& maxLength)
{
    const QString text = legacy::ToText(value);
    const QString trimmed = legacy::Trim(text);
    if (legacy::IsEmpty(value) || text.isEmpty() || trimmed.isEmpty()) return required ? ValueRequired : Valid;
    if (!textcodec::CanStore(text)) return UnstorableCharacter;
    const auto max = legacy::TryCLng(maxLength);
    if (!maxLength.isValid() || !max || trimmed.size() <= *max) return Valid;
    if (switchTypeInForce) return *switchTypeInForce == 3 ? Valid : TooLong;
    if (modGlobals::g().ParamList) {
        const auto sw = legacy::TryCLng(modGlobals::g().ParamList->Val(QStringLiteral("SwitchType")));
        if (sw && *sw == 3) return Valid;
    }
    return TooLong;
}

SwitchTypeInForce::SwitchTypeInForce(long type) : before_(switchTypeInForce) { switchTypeInForce = type; }

SwitchTypeInForce::~SwitchTypeInForce() { switchTypeInForce = before_; }

qint32 CheckNumber(const QVariant& value, bool required, const QVariant& minValue, const QVariant& maxValue)
{
    if (legacy::IsEmpty(value) || legacy::Trim(legacy::ToText(value)).isEmpty()) return required ? NumberRequired : Valid;
    if (legacy::IsNull(value) || !legacy::IsNumeric(value)) return NumberRequired;
    const auto d = legacy::ToDouble(value);
    if (!d) return InvalidNumber;
    if (minValue.isValid()) {
        const auto lo = legacy::ToDouble(minValue);
        if (!lo) return InvalidNumber;
        if (*lo > *d) return BelowMinimum;
    }
    if (maxValue.isValid()) {
        const auto hi = legacy::TryCLng(maxValue);
        if (!hi) return InvalidNumber;
        if (*d > double(*hi)) return AboveMaximum;
    }
    return 0;
}

bool HasValue(const QVariant& v)
{
    if (!v.isValid()) return false;
    if (legacy::IsNull(v)) return false;  // converts to no text
    return !legacy::ToText(v).isEmpty();
}

qint32 ToLong(const QVariant& v)
{
    // A text is a number only as keys type one ("1,5" is none, never 15).
    if (v.typeId() == QMetaType::QString) {
        const std::optional<double> d = numbers::Read(v.toString(), numbers::Form{true, true});
        return d ? legacy::TryCLng(*d).value_or(0) : 0;
    }
    if (!legacy::IsNumeric(v)) return 0;
    return legacy::TryCLng(v).value_or(0);
}

QString NzString(const QVariant& v) { return legacy::IsNull(v) ? QString() : legacy::ToText(v); }

QString CellText(const RowStore& arr, int row, int col) { return legacy::Trim(legacy::ToText(arr.Value(row, col))); }

namespace {
bool isNumberType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}
}  // namespace

bool IsNumberCell(const QVariant& cell) { return isNumberType(cell); }

bool SameCellValue(const QVariant& cell, const QVariant& candidate)
{
    // Two texts: their characters without their outer blanks, in place.
    if (const QString* a = legacy::HeldText(cell))
        if (const QString* b = legacy::HeldText(candidate)) return modNames::WithoutOuterBlanks(*a) == modNames::WithoutOuterBlanks(*b);
    if (isNumberType(cell) || isNumberType(candidate)) {
        const auto a = legacy::ToDouble(cell);
        const auto b = legacy::ToDouble(candidate);
        if (a && b && !legacy::Trim(legacy::ToText(cell)).isEmpty() && !legacy::Trim(legacy::ToText(candidate)).isEmpty())
            return *a == *b;
    }
    return legacy::Trim(legacy::ToText(cell)) == legacy::Trim(legacy::ToText(candidate));
}

namespace {

// How a candidate value compares with the cells of a column, as
// SameCellValue compares: a candidate that is a number compares by value
// with every cell that reads as a number (Number); a text that reads as a
// number compares by value with the cells that hold numbers (TypedNumber);
// every other comparison is of the trimmed texts (Text).
// A Name compares the names' keys (CountMatchingNames, modNames::NameKey).
enum class Compare : quint8 { Number, TypedNumber, Text, Name };

struct CellFacts {
    QString text;  // trimmed
    std::optional<double> number;  // when it reads as a number and is not blank
    bool numberType = false;
};

CellFacts factsOf(const QVariant& v)
{
    CellFacts f;
    f.text = legacy::Trim(legacy::ToText(v));
    f.numberType = isNumberType(v);
    if (!f.text.isEmpty()) f.number = legacy::ToDouble(v);
    return f;
}

Compare compareOf(const CellFacts& candidate)
{
    if (!candidate.number) return Compare::Text;
    return candidate.numberType ? Compare::Number : Compare::TypedNumber;
}

// Keys of 64 bits that meet when the values compare equal: a number by its
// bits (-0 as 0; NaN, which equals nothing, by a key no number has), a text
// by its characters (a name's in capitals), each marked with its kind. Keys
// of values that do not compare equal meet only by chance, which the index
// rules out by comparing a row that has the key with the candidate.
constexpr quint64 kMul = modNames::kKeyMul;
using modNames::Mix;
inline quint64 TextKey(const QChar* c, qsizetype n, bool fold) { return modNames::TextHash(c, n, fold); }
quint64 TextKey(const QString& s, bool fold) { return TextKey(s.constData(), s.size(), fold); }
quint64 NumberKey(double d)
{
    if (std::isnan(d)) return Mix(0x4E3F);  // "N?"
    if (d == 0) d = 0;  // -0 equals 0
    return Mix(std::bit_cast<quint64>(d) * kMul ^ 0x4E);  // 'N'
}
// A key of several columns, from the key of each.
inline quint64 Combine(quint64 key, quint64 column) { return (std::rotl(key, 23) ^ column) * kMul; }

quint64 PlainKey(const QString& s) { return TextKey(s, false); }
quint64 FoldedKey(const QString& s) { return TextKey(s, true); }
// The key a cell has for candidates compared the given way, read in place
// where the cell holds a text.
quint64 CellKey(const QVariant& v, Compare how)
{
    if (const QString* s = legacy::HeldText(v)) {
        switch (how) {
        case Compare::Name: return FoldedKey(*s);
        case Compare::Text:
        case Compare::TypedNumber: return PlainKey(*s);
        case Compare::Number: break;
        }
        // A text that reads as a number meets a number by its value.
        if (const std::optional<double> d = legacy::ToDouble(v); d && !legacy::Trim(*s).isEmpty()) return NumberKey(*d);
        return PlainKey(*s);
    }
    const QString text = legacy::ToText(v);
    if (how == Compare::Name) return TextKey(text, true);
    if (how == Compare::Text || !isNumberType(v) || legacy::Trim(text).isEmpty()) {
        // A number cell meets a Number candidate by value whatever its type.
        if (how == Compare::Number && !legacy::Trim(text).isEmpty())
            if (const std::optional<double> d = legacy::ToDouble(v)) return NumberKey(*d);
        return TextKey(text, false);
    }
    const std::optional<double> d = legacy::ToDouble(v);
    return d ? NumberKey(*d) : TextKey(text, false);
}

// The first group of each key: open addressing over a table a power of two
// long, at most half full (the keys are well mixed already).
class KeyMap {
public:
    void clear()
    {
        keys_.clear();
        values_.clear();
        size_ = 0;
    }
    void reserve(size_t n)
    {
        size_t cap = 16;
        while (cap < n * 2) cap *= 2;
        if (cap > keys_.size()) grow(cap);
    }
    // The group of key, or -1.
    int find(quint64 key) const
    {
        if (keys_.empty()) return -1;
        key = stored(key);
        const size_t mask = keys_.size() - 1;
        for (size_t i = size_t(key) & mask;; i = (i + 1) & mask) {
            if (keys_[i] == key) return values_[i];
            if (keys_[i] == 0) return -1;
        }
    }
    // The place of key's group (-1 when it has none yet).
    int& slot(quint64 key)
    {
        if ((size_ + 1) * 2 > keys_.size()) grow(std::max<size_t>(16, keys_.size() * 2));
        key = stored(key);
        const size_t mask = keys_.size() - 1;
        for (size_t i = size_t(key) & mask;; i = (i + 1) & mask) {
            if (keys_[i] == key) return values_[i];
            if (keys_[i] == 0) {
                keys_[i] = key;
                values_[i] = -1;
                ++size_;
                return values_[i];
            }
        }
    }

private:
    // 0 marks a free place: the key 0 is kept as 1 (1 as itself: they
    // share a place, as keys met by chance do).
    static quint64 stored(quint64 key) { return key == 0 ? 1 : key; }
    void grow(size_t cap)
    {
        std::vector<quint64> keys(cap, 0);
        std::vector<int> values(cap, -1);
        const size_t mask = cap - 1;
        for (size_t j = 0; j < keys_.size(); ++j) {
            if (keys_[j] == 0) continue;
            size_t i = size_t(keys_[j]) & mask;
            while (keys[i] != 0) i = (i + 1) & mask;
            keys[i] = keys_[j];
            values[i] = values_[j];
        }
        keys_ = std::move(keys);
        values_ = std::move(values);
    }
    std::vector<quint64> keys_;
    std::vector<int> values_;
    size_t size_ = 0;
};

// Whether two cells are the same name (modNames::SameName), read in place.
bool SameNameCell(const QVariant& x, const QVariant& y)
{
    const QString* a = legacy::HeldText(x);
    const QString* b = legacy::HeldText(y);
    if (a && b) return modNames::SameNameIn(*a, *b);
    return modNames::SameNameIn(a ? *a : legacy::ToText(x), b ? *b : legacy::ToText(y));
}

// Whether two cells have the same key: the same number, or the same text
// (a name's in capitals), as CellKey keys them.
bool SameKey(const QVariant& x, const QVariant& y, Compare how)
{
    // Two texts compared as names or as texts: read in place.
    if (how == Compare::Name) return SameNameCell(x, y);
    if (how == Compare::Text) {
        const QString* a = legacy::HeldText(x);
        const QString* b = legacy::HeldText(y);
        if (a && b) return modNames::WithoutOuterBlanks(*a) == modNames::WithoutOuterBlanks(*b);
    }
    struct Form {
        bool byNumber = false;
        double number = 0;
        QString text;
    };
    const auto form = [how](const QVariant& v) {
        Form f;
        f.text = legacy::Trim(legacy::ToText(v));
        if (how == Compare::Name) {
            f.text = legacy::UCase(f.text);
            return f;
        }
        if (how == Compare::Text || f.text.isEmpty() || (how == Compare::TypedNumber && !isNumberType(v))) return f;
        if (const std::optional<double> d = legacy::ToDouble(v)) {
            f.byNumber = true;
            f.number = *d;
        }
        return f;
    };
    const Form a = form(x), b = form(y);
    if (a.byNumber != b.byNumber) return false;
    if (!a.byNumber) return a.text == b.text;
    return (std::isnan(a.number) && std::isnan(b.number)) || a.number == b.number;
}

// The keys a candidate can meet in one column: the text's (a name's key for
// a Name), and the number's where it compares by number.
struct CandidateKeys {
    quint64 text = 0;
    std::optional<quint64> number;
    qsizetype count() const { return number ? 2 : 1; }
    quint64 key(qsizetype which) const { return which == 0 ? text : *number; }
};

// The keys of the cells of one row, each made once however many indexes
// ask for it (a row admitted goes into every index of its store).
class RowCellKeys {
public:
    RowCellKeys(const RowStore& store, int row) : store_(store), row_(row) {}
    quint64 operator()(int col, Compare how)
    {
        for (size_t i = 0; i < used_; ++i)
            if (made_[i].col == col && made_[i].how == how) return made_[i].key;
        const quint64 key = CellKey(store_.Value(row_, col), how);
        if (used_ < made_.size()) made_[used_++] = {col, how, key};
        return key;
    }

private:
    // Read up to used_ only: left unset past it.
    struct Made {
        int col;
        Compare how;
        quint64 key;
    };
    const RowStore& store_;
    const int row_;
    std::array<Made, 8> made_;
    size_t used_ = 0;
};

}  // namespace

// ---- the indexes of a MatchIndexScope

struct MatchIndexScope::Indexes {
    struct Index {
        const RowStore* store = nullptr;
        quint64 revision = 0;
        // Counts only the rows admitted one by one (AdmittedRows), none at
        // first.
        bool admitting = false;
        // CountMatchingRows: the columns and how each is compared.
        std::vector<int> cols;
        std::vector<Compare> how;
        // The rows of one key: how many, and the cells of one of them, which
        // a candidate of the key is compared with (while admitting, the
        // store does not change: its row is read there). Keys met by chance
        // are chained.
        struct Group {
            int row = 0;
            int count = 0;
            int next = -1;
        };
        // The cell of column i of the row of a group.
        const QVariant& groupCell(const Group& g, size_t i) const
        {
            return admitting ? store->Value(g.row, cols[i]) : groupCells[size_t(&g - groups.data()) * cols.size() + i];
        }
        std::vector<Group> groups;
        // Not admitting: the cells of each group's row, as they were when it
        // was counted (the store may change them since).
        std::vector<QVariant> groupCells;
        KeyMap firstGroup;
        // Per row, from the first (not kept while admitting): its group.
        std::vector<int> rowGroups;
        // CollectMatchingValues (keyCol, valueCol): per key (the name's), the
        // key cell of one row of it and the capitalised values with how
        // often; per row its key (none: Empty) and value; the rows with an
        // Empty key.
        bool collect = false;
        struct Collected {
            QVariant keyCell;
            QHash<QString, int> values;
        };
        QHash<quint64, Collected> values;
        std::vector<std::pair<std::optional<quint64>, QString>> rowPairs;
        int emptyKeys = 0;

        quint64 keyOfRow(int r, RowCellKeys& keys) const
        {
            quint64 key = 0;
            for (size_t i = 0; i < cols.size(); ++i) key = Combine(key, keys(cols[i], how[i]));
            return key;
        }
        std::pair<std::optional<quint64>, QString> pairOfRow(int r, RowCellKeys& keys) const
        {
            const QVariant& k = store->Value(r, cols[0]);
            QString value = legacy::UCase(legacy::ToText(store->Value(r, cols[1])));
            if (legacy::IsEmpty(k)) return {std::nullopt, std::move(value)};
            return {keys(cols[0], Compare::Name), std::move(value)};
        }
        // Whether row r's cells have the keys of the cells of a group (those
        // of a key met by chance do not).
        bool sameKeys(const Group& g, int r) const
        {
            for (size_t i = 0; i < cols.size(); ++i)
                if (!SameKey(groupCell(g, i), store->Value(r, cols[i]), how[i])) return false;
            return true;
        }
        // The group of row r, whose key is key: the one of its cells, or new.
        int groupOf(quint64 key, int r)
        {
            auto fill = [&](int g) {
                groups[size_t(g)].row = r;
                if (admitting) return;
                const size_t at = size_t(g) * cols.size();
                if (groupCells.size() < at + cols.size()) groupCells.resize(at + cols.size());
                for (size_t i = 0; i < cols.size(); ++i) groupCells[at + i] = store->Value(r, cols[i]);
            };
            int& first = firstGroup.slot(key);
            if (first < 0) {
                groups.emplace_back();
                first = int(groups.size()) - 1;
                fill(first);
                return first;
            }
            int g = first;
            for (;;) {
                if (groups[size_t(g)].count == 0) {
                    fill(g);
                    return g;
                }
                if (sameKeys(groups[size_t(g)], r)) return g;
                if (groups[size_t(g)].next < 0) break;
                g = groups[size_t(g)].next;
            }
            groups.emplace_back();
            const int added = int(groups.size()) - 1;
            groups[size_t(g)].next = added;
            fill(added);
            return added;
        }
        void addPair(std::pair<std::optional<quint64>, QString>& p, int r)
        {
            if (!p.first) {
                ++emptyKeys;
                return;
            }
            Collected& c = values[*p.first];
            if (c.values.isEmpty()) c.keyCell = store->Value(r, cols[0]);
            ++c.values[p.second];
        }
        void add(int r, RowCellKeys& keys)
        {
            if (collect) {
                auto p = pairOfRow(r, keys);
                addPair(p, r);
                if (!admitting) rowPairs.push_back(std::move(p));
            } else {
                const int g = groupOf(keyOfRow(r, keys), r);
                ++groups[size_t(g)].count;
                if (!admitting) rowGroups.push_back(g);
            }
        }
        void add(int r)
        {
            RowCellKeys keys(*store, r);
            add(r, keys);
        }
        void change(int r)
        {
            RowCellKeys keys(*store, r);
            const size_t at = size_t(r - store->LowerBound(1));
            if (collect) {
                const auto& old = rowPairs[at];
                if (!old.first) {
                    --emptyKeys;
                } else {
                    Collected& c = values[*old.first];
                    if (--c.values[old.second] == 0) c.values.remove(old.second);
                }
                auto p = pairOfRow(r, keys);
                addPair(p, r);
                rowPairs[at] = std::move(p);
            } else {
                --groups[size_t(rowGroups[at])].count;
                const int g = groupOf(keyOfRow(r, keys), r);
                ++groups[size_t(g)].count;
                rowGroups[at] = g;
            }
        }
        size_t size() const { return collect ? rowPairs.size() : rowGroups.size(); }
        void build()
        {
            groups.clear();
            groupCells.clear();
            firstGroup.clear();
            rowGroups.clear();
            values.clear();
            rowPairs.clear();
            emptyKeys = 0;
            const int rows = store->RowCount();
            // The rows to be admitted are as many as the store holds.
            if (admitting && !collect) firstGroup.reserve(size_t(rows));
            if (!admitting) {
                if (collect) rowPairs.reserve(size_t(rows));
                else {
                    firstGroup.reserve(size_t(rows));
                    rowGroups.reserve(size_t(rows));
                }
                for (int r = store->LowerBound(1); r <= store->UpperBound(1); ++r) add(r);
            }
            revision = store->Revision();
        }
    };
    std::vector<Index> list;
    // The stores whose indexes count the rows admitted only.
    std::vector<const RowStore*> admitting;

    template <class Cols, class How>
    Index& find(const RowStore& store, bool collect, const Cols& cols, const How& how)
    {
        const auto same = [&](const Index& i) {
            return i.store == &store && i.collect == collect && std::equal(i.cols.begin(), i.cols.end(), cols.begin(), cols.end()) &&
                   std::equal(i.how.begin(), i.how.end(), how.begin(), how.end());
        };
        for (Index& i : list)
            if (same(i)) {
                if (i.revision != store.Revision() && !i.admitting) i.build();
                return i;
            }
        Index i;
        i.store = &store;
        i.collect = collect;
        i.admitting = std::find(admitting.begin(), admitting.end(), &store) != admitting.end();
        i.cols.assign(cols.begin(), cols.end());
        i.how.assign(how.begin(), how.end());
        i.build();
        list.push_back(std::move(i));
        return list.back();
    }
    bool Admitting(const RowStore& store) const
    {
        return std::find(admitting.begin(), admitting.end(), &store) != admitting.end();
    }
};

namespace {
MatchIndexScope::Indexes*& activeIndexes()
{
    static thread_local MatchIndexScope::Indexes* active = nullptr;
    return active;
}

// Whether every column lies inside the store (else the scan, which reads the
// cells one by one, fails where it fails).
bool columnsInside(const RowStore& arr, std::span<const int> cols)
{
    const int first = arr.LowerBound(2), last = arr.UpperBound(2);
    for (int c : cols)
        if (c < first || c > last) return false;
    return arr.RowCount() > 0;
}
}  // namespace

MatchIndexScope::MatchIndexScope() : d_(std::make_unique<Indexes>())
{
    if (!activeIndexes()) activeIndexes() = d_.get();
}

MatchIndexScope::~MatchIndexScope()
{
    if (activeIndexes() == d_.get()) activeIndexes() = nullptr;
}

void MatchIndexScope::RowAdded(const RowStore& store, int row, quint64 before)
{
    for (Indexes::Index& i : d_->list) {
        if (i.store != &store || i.revision != before || i.admitting) continue;
        if (row != store.UpperBound(1) || size_t(row - store.LowerBound(1)) != i.size()) continue;
        i.add(row);
        i.revision = store.Revision();
    }
}

void MatchIndexScope::RowChanged(const RowStore& store, int row, quint64 before)
{
    for (Indexes::Index& i : d_->list) {
        if (i.store != &store || i.revision != before || i.admitting) continue;
        if (row < store.LowerBound(1) || size_t(row - store.LowerBound(1)) >= i.size()) continue;
        i.change(row);
        i.revision = store.Revision();
    }
}

AdmittedRows::AdmittedRows(const RowStore& store) : store_(store)
{
    MatchIndexScope::Indexes* indexes = activeIndexes();
    if (!indexes) {
        own_ = std::make_unique<MatchIndexScope>();
        indexes = activeIndexes();
    }
    indexes_ = indexes;
    // Indexes of the store made before count every row: made again.
    std::erase_if(indexes_->list, [this](const MatchIndexScope::Indexes::Index& i) { return i.store == &store_; });
    indexes_->admitting.push_back(&store_);
}

AdmittedRows::~AdmittedRows()
{
    std::erase_if(indexes_->list, [this](const MatchIndexScope::Indexes::Index& i) { return i.store == &store_; });
    std::erase(indexes_->admitting, &store_);
}

void AdmittedRows::Admit(int row)
{
    RowCellKeys keys(store_, row);
    for (MatchIndexScope::Indexes::Index& i : indexes_->list)
        if (i.store == &store_) i.add(row, keys);
}

namespace {

// The keys of a candidate of a Value match and how it compares: a text read
// in place (the number it reads as, if any, parsed once).
CandidateKeys ValueCandidate(const QVariant& value, Compare& how)
{
    if (const QString* s = legacy::HeldText(value)) {
        CandidateKeys k{PlainKey(*s), std::nullopt};
        how = Compare::Text;
        if (const std::optional<double> d = legacy::ToDouble(value); d && !legacy::Trim(*s).isEmpty()) {
            how = Compare::TypedNumber;
            if (!std::isnan(*d)) k.number = NumberKey(*d);
        }
        return k;
    }
    const CellFacts f = factsOf(value);
    how = compareOf(f);
    CandidateKeys k{TextKey(f.text, false), std::nullopt};
    if (how != Compare::Text && !std::isnan(*f.number)) k.number = NumberKey(*f.number);
    return k;
}

// Rows of arr (other than skipRow) holding every cell of wanted.
qint32 countRows(const RowStore& arr, std::span<const Match> wanted, const QVariant& skipRow)
{
    const size_t n = wanted.size();
    // The key of each name wanted, made when first compared.
    std::array<QString, 4> names;
    std::array<bool, 4> named{};
    auto nameKey = [&](size_t i) -> const QString& {
        if (!named[i]) {
            names[i] = modNames::NameKey(legacy::ToText(wanted[i].value));
            named[i] = true;
        }
        return names[i];
    };
    auto matchesCell = [&](size_t i, const QVariant& cell) {
        if (wanted[i].how != Match::Name) return SameCellValue(cell, wanted[i].value);
        if (legacy::HeldText(cell) && legacy::HeldText(wanted[i].value)) return SameNameCell(cell, wanted[i].value);
        return modNames::NameKey(legacy::ToText(cell)) == nameKey(i);
    };
    auto matches = [&](int r) {
        for (size_t i = 0; i < n; ++i)
            if (!matchesCell(i, arr.Value(r, wanted[i].col))) return false;
        return true;
    };
    const auto skipped = [&skipRow]() -> qint32 {
        return (skipRow.isValid() && !legacy::IsNull(skipRow)) ? legacy::TryCLng(skipRow).value_or(-1) : -1;
    };

    MatchIndexScope::Indexes* indexes = activeIndexes();
    std::array<int, 4> cols{};
    const bool fits = n >= 1 && n <= cols.size();
    for (size_t i = 0; i < n && fits; ++i) cols[i] = wanted[i].col;
    if (indexes && fits && columnsInside(arr, std::span<const int>(cols.data(), n))) {
        std::array<Compare, 4> how{};
        std::array<CandidateKeys, 4> keys{};
        for (size_t i = 0; i < n; ++i) {
            const QVariant& value = wanted[i].value;
            if (wanted[i].how == Match::Name) {
                how[i] = Compare::Name;
                const QString* held = legacy::HeldText(value);
                keys[i] = {held ? FoldedKey(*held) : TextKey(legacy::ToText(value), true), std::nullopt};
            } else {
                keys[i] = ValueCandidate(value, how[i]);
            }
        }
        auto& index = indexes->find(arr, false, std::span<const int>(cols.data(), n),
                                    std::span<const Compare>(how.data(), n));
        const auto matchesGroup = [&](const MatchIndexScope::Indexes::Index::Group& group) {
            for (size_t i = 0; i < n; ++i)
                if (!matchesCell(i, index.groupCell(group, i))) return false;
            return true;
        };
        // Every cell has one key per column: the candidate's keys, one per
        // column in every combination, count each matching row once.
        qint32 count = 0;
        std::array<qsizetype, 4> pick{};
        for (;;) {
            quint64 key = 0;
            for (size_t i = 0; i < n; ++i) key = Combine(key, keys[i].key(pick[i]));
            for (int g = index.firstGroup.find(key); g >= 0; g = index.groups[size_t(g)].next) {
                const auto& group = index.groups[size_t(g)];
                if (group.count > 0 && matchesGroup(group)) {
                    count += group.count;
                    break;
                }
            }
            size_t i = 0;
            while (i < n && ++pick[i] == keys[i].count()) pick[i++] = 0;
            if (i == n) break;
        }
        if (!index.admitting && skipRow.isValid()) {
            const qint32 skip = skipped();
            if (skip >= arr.LowerBound(1) && skip <= arr.UpperBound(1) && matches(skip)) --count;
        }
        return count;
    }
    // Rows not yet admitted are no rows to compare with.
    if (indexes && indexes->Admitting(arr)) return 0;

    const qint32 skip = skipped();
    qint32 count = 0;
    for (int r = arr.LowerBound(1); r <= arr.UpperBound(1); ++r) {
        if (r == skip) continue;
        if (matches(r)) ++count;
    }
    return count;
}

}  // namespace

qint32 CountMatchingRows(const RowStore& arr, const QVariant& value1, qint32 col1, const QVariant& value2, qint32 col2,
                         const QVariant& value3, qint32 col3, const QVariant& skipRow)
{
    const bool use2 = value2.isValid();
    const bool use3 = value3.isValid();
    QVarLengthArray<Match, 3> wanted{ValueIn(col1, value1)};
    if ((use2 || use3) && col2 >= 0) wanted.push_back(ValueIn(col2, value2));
    if (use3 && col3 >= 0) wanted.push_back(ValueIn(col3, value3));
    return countRows(arr, std::span<const Match>(wanted.data(), size_t(wanted.size())), skipRow);
}

qint32 CountMatchingNames(const RowStore& arr, const QVariant& name, qint32 col, const QVariant& skipRow)
{
    const Match wanted[] = {NameIn(col, name)};
    return countRows(arr, wanted, skipRow);
}

qint32 CountRows(const RowStore& arr, std::initializer_list<Match> cells, const QVariant& skipRow)
{
    return countRows(arr, std::span<const Match>(cells.begin(), cells.size()), skipRow);
}

qint32 CollectMatchingValues(const RowStore& arr, const QVariant& value, qint32 keyCol, const QString& extra,
                             qint32 valueCol, qint16 flag, const QVariant& skipRow)
{
    const qint32 skip = (skipRow.isValid() && !legacy::IsNull(skipRow)) ? legacy::TryCLng(skipRow).value_or(-1) : -1;
    MatchIndexScope::Indexes* indexes = activeIndexes();
    if (indexes && columnsInside(arr, std::array<int, 2>{keyCol, valueCol})) {
        auto& index = indexes->find(arr, true, std::array<int, 2>{keyCol, valueCol}, std::array<Compare, 0>{});
        const QString wanted = legacy::UCase(extra);
        const QString* held = legacy::HeldText(value);
        const auto found = index.values.constFind(held ? TextKey(*held, true) : TextKey(legacy::ToText(value), true));
        // A key met by chance is another name's.
        const bool same = found != index.values.constEnd() && SameNameCell(found->keyCell, value);
        qint32 count = same ? qint32(found->values.size()) : 0;
        bool holdsExtra = same && found->values.contains(wanted);
        // The row left out takes its value with it where no other row of
        // the key holds that value.
        const size_t at = size_t(skip - arr.LowerBound(1));
        if (same && skip >= arr.LowerBound(1) && at < index.rowPairs.size()) {
            const auto& [key, kept] = index.rowPairs[at];
            if (key && *key == found.key() && found->values.value(kept) == 1) {
                --count;
                if (kept == wanted) holdsExtra = false;
            }
        }
        const bool addExtra = index.emptyKeys > 0 || flag < 1;
        return count + (addExtra && !holdsExtra ? 1 : 0);
    }
    QSet<QString> seen;
    if (!(indexes && indexes->Admitting(arr))) {
        const QString key = modNames::NameKey(legacy::ToText(value));
        for (int r = arr.LowerBound(1); r <= arr.UpperBound(1); ++r) {
            if (r == skip) continue;
            const QVariant& k = arr.Value(r, keyCol);
            if (!legacy::IsEmpty(k) && modNames::NameKey(legacy::ToText(k)) == key)
                seen.insert(legacy::UCase(legacy::ToText(arr.Value(r, valueCol))));
            else if (legacy::IsEmpty(k)) seen.insert(legacy::UCase(extra));
        }
    }
    if (flag < 1) seen.insert(legacy::UCase(extra));
    return qint32(seen.size());
}

}  // namespace modDataValidation
