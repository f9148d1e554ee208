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

qint32 CheckText(const QVariant& value, bool required, const QVariant& maxLength)
{
    const QString text = legacy::ToText(value);
    const QString trimmed = legacy::Trim(text);
    if (legacy::IsEmpty(value) || text.isEmpty() || trimmed.isEmpty()) return required ? ValueRequired : Valid;
    if (!textcodec::CanStore(text)) return UnstorableCharacter;
    const auto max = legacy::TryCLng(maxLength);
    if (!maxLength.isValid() || !max || trimmed.size() <= *max) return Valid;
    if (modGlobals::g().ParamList) {
        const auto sw = legacy::TryCLng(modGlobals::g().ParamList->Val(QStringLiteral("SwitchType")));
        if (sw && *sw == 3) return Valid;
    }
    return TooLong;
}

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

// Only the facts a comparison looks at: a Name or Text compares the trimmed
// text alone.
CellFacts factsFor(const QVariant& v, Compare how)
{
    if (how != Compare::Name && how != Compare::Text) return factsOf(v);
    CellFacts f;
    f.text = legacy::Trim(legacy::ToText(v));
    return f;
}

Compare compareOf(const CellFacts& candidate)
{
    if (!candidate.number) return Compare::Text;
    return candidate.numberType ? Compare::Number : Compare::TypedNumber;
}

// Keys that never meet unless the values compare equal: a number by its
// bits (no number key for NaN, which equals nothing), a text by its length
// and characters.
// The keys are appended one after another (a key of several columns): each
// begins with its kind and a text with its length, so that no two lists of
// keys make the same text.
// A key is built in a buffer of its own, which keeps its room from one key
// to the next: a key looked up is never copied, a key kept is copied once.
class KeyBuffer {
public:
    void clear() { size_ = 0; }
    void append(const QChar* c, qsizetype n)
    {
        if (size_ + n > qsizetype(chars_.size())) chars_.resize(std::max(chars_.size() * 2, size_t(size_ + n)));
        std::copy_n(c, n, chars_.data() + size_);
        size_ += n;
    }
    // The key to look up, valid while the buffer stays as it is.
    QString view() const { return QString::fromRawData(chars_.data(), size_); }
    // The key to keep.
    QString copy() const { return QString(chars_.data(), size_); }

private:
    std::vector<QChar> chars_ = std::vector<QChar>(64);
    qsizetype size_ = 0;
};

void appendNumberKey(KeyBuffer& key, double d)
{
    if (d == 0) d = 0;  // -0 equals 0
    const quint64 bits = std::bit_cast<quint64>(d);
    const QChar head[5] = {QLatin1Char('N'), QChar(ushort(bits >> 48)), QChar(ushort((bits >> 32) & 0xFFFF)),
                           QChar(ushort((bits >> 16) & 0xFFFF)), QChar(ushort(bits & 0xFFFF))};
    key.append(head, 5);
}
void appendTextKey(KeyBuffer& key, QStringView t)
{
    const quint32 n = quint32(t.size());
    const QChar head[3] = {QLatin1Char('T'), QChar(ushort(n >> 16)), QChar(ushort(n & 0xFFFF))};
    key.append(head, 3);
    key.append(reinterpret_cast<const QChar*>(t.utf16()), t.size());
}

// Appends the key a cell has for candidates compared the given way.
void appendCellKey(KeyBuffer& key, const CellFacts& cell, Compare how)
{
    if (how == Compare::Name) return appendTextKey(key, modNames::NameKey(cell.text));
    const bool byNumber = how == Compare::Number ? bool(cell.number)
                          : how == Compare::TypedNumber ? cell.numberType && cell.number
                                                        : false;
    if (!byNumber) return appendTextKey(key, cell.text);
    if (std::isnan(*cell.number)) {
        const QChar nan[2] = {QLatin1Char('N'), QLatin1Char('?')};
        key.append(nan, 2);
    } else {
        appendNumberKey(key, *cell.number);
    }
}

// The keys a candidate can meet in one column: the text's (a name's key for
// a Name), and the number's where it compares by number.
struct CandidateKeys {
    QString text;
    std::optional<double> number;
    qsizetype count() const { return number ? 2 : 1; }
    void append(KeyBuffer& key, qsizetype which) const
    {
        if (which == 0) appendTextKey(key, text);
        else appendNumberKey(key, *number);
    }
};
CandidateKeys candidateKeys(const CellFacts& candidate, Compare how)
{
    CandidateKeys keys{candidate.text, std::nullopt};
    if (how != Compare::Text && !std::isnan(*candidate.number)) keys.number = candidate.number;
    return keys;
}

}  // namespace

// ---- the indexes of a MatchIndexScope

struct MatchIndexScope::Indexes {
    struct Index {
        const RowStore* store = nullptr;
        quint64 revision = 0;
        // CountMatchingRows: the columns and how each is compared.
        std::vector<int> cols;
        std::vector<Compare> how;
        std::vector<QString> rowKeys;  // per row, from the first
        QHash<QString, int> rows;      // rows per key
        // CollectMatchingValues (keyCol, valueCol): per key (the name's), the
        // capitalised values and how often; the rows with an Empty key.
        bool collect = false;
        QHash<QString, QHash<QString, int>> values;
        std::vector<std::pair<QString, QString>> rowPairs;  // key (null: Empty), value
        int emptyKeys = 0;
        // The key being built.
        KeyBuffer scratch;

        // The key of row r, in scratch.
        const KeyBuffer& keyOfRow(int r)
        {
            scratch.clear();
            for (size_t i = 0; i < cols.size(); ++i)
                appendCellKey(scratch, factsFor(store->Value(r, cols[i]), how[i]), how[i]);
            return scratch;
        }
        // A key to keep of a key built: the one already kept where another
        // row has it, else a copy of its own.
        template <class Hash>
        static QString keptKey(const Hash& hash, const KeyBuffer& key)
        {
            const auto at = hash.constFind(key.view());
            return at != hash.constEnd() ? at.key() : key.copy();
        }
        std::pair<QString, QString> pairOfRow(int r)
        {
            const QVariant& k = store->Value(r, cols[0]);
            QString value = legacy::UCase(legacy::ToText(store->Value(r, cols[1])));
            if (legacy::IsEmpty(k)) return {QString(), std::move(value)};
            scratch.clear();
            appendTextKey(scratch, modNames::NameKey(legacy::ToText(k)));
            return {keptKey(values, scratch), std::move(value)};
        }
        void add(int r)
        {
            if (collect) {
                auto p = pairOfRow(r);
                if (p.first.isNull()) ++emptyKeys;
                else ++values[p.first][p.second];
                rowPairs.push_back(std::move(p));
            } else {
                QString key = keptKey(rows, keyOfRow(r));
                ++rows[key];
                rowKeys.push_back(std::move(key));
            }
        }
        void change(int r)
        {
            const size_t at = size_t(r - store->LowerBound(1));
            if (collect) {
                const auto& old = rowPairs[at];
                if (old.first.isNull()) --emptyKeys;
                else if (--values[old.first][old.second] == 0) values[old.first].remove(old.second);
                auto p = pairOfRow(r);
                if (p.first.isNull()) ++emptyKeys;
                else ++values[p.first][p.second];
                rowPairs[at] = std::move(p);
            } else {
                --rows[rowKeys[at]];
                rowKeys[at] = keptKey(rows, keyOfRow(r));
                ++rows[rowKeys[at]];
            }
        }
        size_t size() const { return collect ? rowPairs.size() : rowKeys.size(); }
        void build()
        {
            rowKeys.clear();
            rows.clear();
            values.clear();
            rowPairs.clear();
            emptyKeys = 0;
            for (int r = store->LowerBound(1); r <= store->UpperBound(1); ++r) add(r);
            revision = store->Revision();
        }
    };
    std::vector<Index> list;

    template <class Cols, class How>
    Index& find(const RowStore& store, bool collect, const Cols& cols, const How& how)
    {
        const auto same = [&](const Index& i) {
            return i.store == &store && i.collect == collect && std::equal(i.cols.begin(), i.cols.end(), cols.begin(), cols.end()) &&
                   std::equal(i.how.begin(), i.how.end(), how.begin(), how.end());
        };
        for (Index& i : list)
            if (same(i)) {
                if (i.revision != store.Revision()) i.build();
                return i;
            }
        Index i;
        i.store = &store;
        i.collect = collect;
        i.cols.assign(cols.begin(), cols.end());
        i.how.assign(how.begin(), how.end());
        i.build();
        list.push_back(std::move(i));
        return list.back();
    }
};

namespace {
MatchIndexScope::Indexes*& activeIndexes()
{
    static MatchIndexScope::Indexes* active = nullptr;
    return active;
}

// Whether every column lies inside the store (else the scan, which reads the
// cells one by one, fails where it fails).
bool columnsInside(const RowStore& arr, std::span<const int> cols)
{
    for (int c : cols)
        if (c < arr.LowerBound(2) || c > arr.UpperBound(2)) return false;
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
        if (i.store != &store || i.revision != before) continue;
        if (row != store.UpperBound(1) || size_t(row - store.LowerBound(1)) != i.size()) continue;
        i.add(row);
        i.revision = store.Revision();
    }
}

void MatchIndexScope::RowChanged(const RowStore& store, int row, quint64 before)
{
    for (Indexes::Index& i : d_->list) {
        if (i.store != &store || i.revision != before) continue;
        if (row < store.LowerBound(1) || size_t(row - store.LowerBound(1)) >= i.size()) continue;
        i.change(row);
        i.revision = store.Revision();
    }
}

namespace {

// Rows of arr (other than skipRow) holding every cell of wanted.
qint32 countRows(const RowStore& arr, std::span<const Match> wanted, const QVariant& skipRow)
{
    const qint32 skip = (skipRow.isValid() && !legacy::IsNull(skipRow)) ? legacy::TryCLng(skipRow).value_or(-1) : -1;
    QVarLengthArray<int, 4> cols;
    QVarLengthArray<QString, 4> names;  // the key of each name wanted
    for (const Match& m : wanted) {
        cols.push_back(m.col);
        names.push_back(m.how == Match::Name ? modNames::NameKey(legacy::ToText(m.value)) : QString());
    }
    auto matches = [&](int r) {
        for (size_t i = 0; i < wanted.size(); ++i) {
            const QVariant& cell = arr.Value(r, wanted[i].col);
            if (wanted[i].how == Match::Name ? modNames::NameKey(legacy::ToText(cell)) != names[i]
                                             : !SameCellValue(cell, wanted[i].value))
                return false;
        }
        return true;
    };

    if (MatchIndexScope::Indexes* indexes = activeIndexes(); indexes && columnsInside(arr, std::span<const int>(cols.data(), size_t(cols.size())))) {
        QVarLengthArray<Compare, 4> how;
        QVarLengthArray<CandidateKeys, 4> keys;
        for (qsizetype i = 0; i < qsizetype(wanted.size()); ++i) {
            if (wanted[i].how == Match::Name) {
                how.push_back(Compare::Name);
                keys.push_back({names[i], std::nullopt});
                continue;
            }
            const CellFacts f = factsOf(wanted[i].value);
            how.push_back(compareOf(f));
            keys.push_back(candidateKeys(f, how.back()));
        }
        auto& index = indexes->find(arr, false, cols, how);
        // Every cell has one key per column: the candidate's keys, one per
        // column in every combination, count each matching row once.
        qint32 count = 0;
        QVarLengthArray<qsizetype, 4> pick(keys.size(), 0);
        KeyBuffer& key = index.scratch;
        for (;;) {
            key.clear();
            for (qsizetype i = 0; i < keys.size(); ++i) keys[i].append(key, pick[i]);
            count += index.rows.value(key.view());
            qsizetype i = 0;
            while (i < pick.size() && ++pick[i] == keys[i].count()) pick[i++] = 0;
            if (i == pick.size()) break;
        }
        if (skip >= arr.LowerBound(1) && skip <= arr.UpperBound(1) && matches(skip)) --count;
        return count;
    }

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
    if (MatchIndexScope::Indexes* indexes = activeIndexes(); indexes && columnsInside(arr, std::array<int, 2>{keyCol, valueCol})) {
        auto& index = indexes->find(arr, true, std::array<int, 2>{keyCol, valueCol}, std::array<Compare, 0>{});
        const QHash<QString, int> none;
        index.scratch.clear();
        appendTextKey(index.scratch, modNames::NameKey(legacy::ToText(value)));
        const auto found = index.values.constFind(index.scratch.view());
        const QHash<QString, int>& seen = found == index.values.constEnd() ? none : *found;
        const QString wanted = legacy::UCase(extra);
        qint32 count = qint32(seen.size());
        bool holdsExtra = seen.contains(wanted);
        // The row left out takes its value with it where no other row of
        // the key holds that value.
        const size_t at = size_t(skip - arr.LowerBound(1));
        if (found != index.values.constEnd() && skip >= arr.LowerBound(1) && at < index.rowPairs.size()) {
            const auto& [key, held] = index.rowPairs[at];
            if (!key.isNull() && key == found.key() && seen.value(held) == 1) {
                --count;
                if (held == wanted) holdsExtra = false;
            }
        }
        const bool addExtra = index.emptyKeys > 0 || flag < 1;
        return count + (addExtra && !holdsExtra ? 1 : 0);
    }
    QSet<QString> seen;
    const QString key = modNames::NameKey(legacy::ToText(value));
    for (int r = arr.LowerBound(1); r <= arr.UpperBound(1); ++r) {
        if (r == skip) continue;
        const QVariant& k = arr.Value(r, keyCol);
        if (!legacy::IsEmpty(k) && modNames::NameKey(legacy::ToText(k)) == key)
            seen.insert(legacy::UCase(legacy::ToText(arr.Value(r, valueCol))));
        else if (legacy::IsEmpty(k)) seen.insert(legacy::UCase(extra));
    }
    if (flag < 1) seen.insert(legacy::UCase(extra));
    return qint32(seen.size());
}

}  // namespace modDataValidation
