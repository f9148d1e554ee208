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
    return CheckRange(*d, minValue, maxValue);
}

qint32 CheckRange(double number, const QVariant& minValue, const QVariant& maxValue)
{
    if (minValue.isValid()) {
        const auto lo = legacy::ToDouble(minValue);
        if (!lo) return InvalidNumber;
        if (*lo > number) return BelowMinimum;
    }
    if (maxValue.isValid()) {
        const auto hi = legacy::TryCLng(maxValue);
        if (!hi) return InvalidNumber;
        if (number > double(*hi)) return AboveMaximum;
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
        if (const QString* b = legacy::HeldText(candidate))
            return (a->constData() == b->constData() && a->size() == b->size())
                   || modNames::WithoutOuterBlanks(*a) == modNames::WithoutOuterBlanks(*b);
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
quint64 TextKey(const QString& s, bool fold) { return modNames::TextKeyOf(s, fold); }
quint64 NumberKey(double d)
{
    if (std::isnan(d)) return Mix(0x4E3F);  // "N?"
    if (d == 0) d = 0;  // -0 equals 0
    return Mix(std::bit_cast<quint64>(d) * kMul ^ 0x4E);  // 'N'
}
// A key of several columns, from the key of each.
inline quint64 Combine(quint64 key, quint64 column) { return (std::rotl(key, 23) ^ column) * kMul; }

// Whether two texts are the same in capitals (legacy::UCase of each), blanks
// and all.
bool SameInCapitals(const QString& a, const QString& b)
{
    const qsizetype n = a.size();
    if (n != b.size()) return false;
    const QChar* x = a.constData();
    const QChar* y = b.constData();
    if (x == y) return true;
    for (qsizetype i = 0; i < n; ++i)
        if (x[i] != y[i] && legacy::UCase(x[i]) != legacy::UCase(y[i])) return false;
    return true;
}

// The keys of the texts the rules compare, each made once while the
// indexes live. An entry is found by where the text's characters lie and
// holds a copy of the text, so that the characters neither go nor change
// while it is kept. The cells of a program read share the characters of
// each text (lasting texts): a name asked by several rules of a row, or
// held by many rows, has its keys made once.
class TextKeys {
public:
    // The key of the text without its outer blanks.
    quint64 Plain(const QString& s)
    {
        Entry& e = entry(s);
        if (!(e.made & kPlain)) {
            e.plain = TextKey(s, false);
            e.made |= kPlain;
        }
        return e.plain;
    }
    // The same in capitals: the key of its modNames::NameKey.
    quint64 Folded(const QString& s)
    {
        Entry& e = entry(s);
        if (!(e.made & kFolded)) {
            e.folded = TextKey(s, true);
            e.made |= kFolded;
        }
        return e.folded;
    }
    // The key of the text in capitals with its blanks (legacy::UCase of it):
    // the name's key and the blanks around it.
    quint64 Capitals(const QString& s)
    {
        const QStringView core = modNames::WithoutOuterBlanks(s);
        const auto before = quint64(core.data() - s.constData());
        const auto after = quint64(s.size() - core.size()) - before;
        return Combine(Folded(s), before << 32 | after);
    }
    // The number a cell of the text reads as (legacy::ToDouble) when it
    // is not blank.
    std::optional<double> Number(const QString& s)
    {
        const Entry& e = numbered(entry(s), s);
        return e.isNumber ? std::optional<double>(e.number) : std::nullopt;
    }
    // Plain(s) and Number(s) at once.
    quint64 PlainAndNumber(const QString& s, std::optional<double>& number)
    {
        Entry& e = numbered(entry(s), s);
        if (!(e.made & kPlain)) {
            e.plain = TextKey(s, false);
            e.made |= kPlain;
        }
        number = e.isNumber ? std::optional<double>(e.number) : std::nullopt;
        return e.plain;
    }

private:
    static constexpr quint8 kPlain = 1, kFolded = 2, kNumber = 4;
    static constexpr int kBits = 7;
    struct Entry {
        QString text;
        quint64 plain = 0;
        quint64 folded = 0;
        double number = 0;
        quint8 made = 0;
        bool isNumber = false;
    };
    static Entry& numbered(Entry& e, const QString& s)
    {
        if (!(e.made & kNumber)) {
            const std::optional<double> d = legacy::TextToDouble(s);
            e.isNumber = d && !modNames::WithoutOuterBlanks(s).isEmpty();
            e.number = e.isNumber ? *d : 0;
            e.made |= kNumber;
        }
        return e;
    }
    Entry& entry(const QString& s)
    {
        const QChar* at = s.constData();
        const qsizetype n = s.size();
        const auto place = size_t(((quint64(quintptr(at)) ^ (quint64(n) << 48)) * kMul) >> (64 - kBits));
        Entry& e = entries_[place];
        if (e.text.constData() != at || e.text.size() != n) {
            e.text = s;
            e.made = 0;
        }
        return e;
    }
    std::array<Entry, size_t(1) << kBits> entries_;
};

// The key a cell has for candidates compared the given way, read in place
// where the cell holds a text; byNumber tells a number's key.
quint64 CellKey(const QVariant& v, Compare how, TextKeys& texts, bool& byNumber)
{
    byNumber = false;
    if (const QString* s = legacy::HeldText(v)) {
        switch (how) {
        case Compare::Name: return texts.Folded(*s);
        case Compare::Text:
        case Compare::TypedNumber: return texts.Plain(*s);
        case Compare::Number: break;
        }
        // A text that reads as a number meets a number by its value.
        if (const std::optional<double> d = texts.Number(*s)) {
            byNumber = true;
            return NumberKey(*d);
        }
        return texts.Plain(*s);
    }
    const QString text = legacy::ToText(v);
    if (how == Compare::Name) return TextKey(text, true);
    if (how == Compare::Text || !isNumberType(v) || legacy::Trim(text).isEmpty()) {
        // A number cell meets a Number candidate by value whatever its type.
        if (how == Compare::Number && !legacy::Trim(text).isEmpty())
            if (const std::optional<double> d = legacy::ToDouble(v)) {
                byNumber = true;
                return NumberKey(*d);
            }
        return TextKey(text, false);
    }
    const std::optional<double> d = legacy::ToDouble(v);
    byNumber = bool(d);
    return d ? NumberKey(*d) : TextKey(text, false);
}

// The first group of each key: open addressing over a table a power of two
// long, at most half full (the keys are well mixed already). A key and its
// group lie side by side: a probe reads one place.
class KeyMap {
public:
    void clear()
    {
        places_.clear();
        size_ = 0;
    }
    void reserve(size_t n)
    {
        size_t cap = 16;
        while (cap < n * 2) cap *= 2;
        if (cap > places_.size()) grow(cap);
    }
    // The group of key, or -1.
    int find(quint64 key) const
    {
        if (places_.empty()) return -1;
        key = stored(key);
        const size_t mask = places_.size() - 1;
        for (size_t i = size_t(key) & mask;; i = (i + 1) & mask) {
            if (places_[i].key == key) return places_[i].value;
            if (places_[i].key == 0) return -1;
        }
    }
    // The place of key's group (-1 when it has none yet).
    int& slot(quint64 key)
    {
        if ((size_ + 1) * 2 > places_.size()) grow(std::max<size_t>(16, places_.size() * 2));
        key = stored(key);
        const size_t mask = places_.size() - 1;
        for (size_t i = size_t(key) & mask;; i = (i + 1) & mask) {
            Place& p = places_[i];
            if (p.key == key) return p.value;
            if (p.key == 0) {
                p.key = key;
                p.value = -1;
                ++size_;
                return p.value;
            }
        }
    }

private:
    struct Place {
        quint64 key = 0;
        int value = -1;
    };
    // 0 marks a free place: the key 0 is kept as 1 (1 as itself: they
    // share a place, as keys met by chance do).
    static quint64 stored(quint64 key) { return key == 0 ? 1 : key; }
    void grow(size_t cap)
    {
        std::vector<Place> places(cap);
        const size_t mask = cap - 1;
        for (const Place& p : places_) {
            if (p.key == 0) continue;
            size_t i = size_t(p.key) & mask;
            while (places[i].key != 0) i = (i + 1) & mask;
            places[i] = p;
        }
        places_ = std::move(places);
    }
    std::vector<Place> places_;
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
    // Two texts compared as names or as texts: read in place. Against a
    // text that reads as a number, a text is compared as a text too (only a
    // number cell is compared by value).
    if (how == Compare::Name) return SameNameCell(x, y);
    if (how == Compare::Text || how == Compare::TypedNumber) {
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
    quint64 text;
    quint64 number;
    bool byNumber;
};

// The keys of the cells of one row, each made once however many indexes
// ask for it (a row admitted goes into every index of its store).
class RowCellKeys {
public:
    RowCellKeys(const RowStore& store, int row, TextKeys& texts) : store_(store), row_(row), texts_(texts) {}
    // The key of the row's cell of col; byNumber set where it is a
    // number's.
    quint64 operator()(int col, Compare how, bool& byNumber)
    {
        for (size_t i = 0; i < used_; ++i)
            if (made_[i].col == col && made_[i].how == how) {
                byNumber |= made_[i].byNumber;
                return made_[i].key;
            }
        bool number = false;
        const quint64 key = CellKey(store_.Value(row_, col), how, texts_, number);
        byNumber |= number;
        if (used_ < made_.size()) made_[used_++] = {col, how, number, key};
        return key;
    }
    TextKeys& Texts() { return texts_; }

private:
    // Read up to used_ only: left unset past it.
    struct Made {
        int col;
        Compare how;
        bool byNumber;
        quint64 key;
    };
    const RowStore& store_;
    const int row_;
    TextKeys& texts_;
    std::array<Made, 8> made_;
    size_t used_ = 0;
};

// What an index is asked by: whether it collects, and its columns and how
// each is compared (as many as the columns, or none), in one word (one to
// five columns, each 0 to 255). 0 for others, whose index is found by
// comparing the lists.
constexpr quint64 SignatureOf(bool collect, size_t columns, bool compared)
{
    return quint64(collect) | quint64(compared) << 1 | quint64(columns) << 2;
}
// The signature with column i, compared as how.
constexpr quint64 WithColumn(quint64 signature, size_t i, int col, Compare how)
{
    if (signature == 0 || col < 0 || col > 255 || i >= 5) return 0;
    return signature | (quint64(col) | quint64(how) << 8) << (5 + 10 * i);
}
quint64 Signature(bool collect, std::span<const int> cols, std::span<const Compare> how)
{
    if (cols.empty() || (!how.empty() && how.size() != cols.size())) return 0;
    quint64 s = SignatureOf(collect, cols.size(), !how.empty());
    for (size_t i = 0; i < cols.size(); ++i) s = WithColumn(s, i, cols[i], how.empty() ? Compare::Number : how[i]);
    return s;
}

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
        quint64 signature = 0;
        // Whether a row counted has a number's key in a column (else no
        // candidate's number meets any).
        bool numberKeyed = false;
        // While admitting, the texts last asked for, one per column, and
        // their key (valid): where a row admitted holds those very
        // characters (the store does not change while admitting, so they
        // are its own cells' texts), its key is theirs. Asked for as texts
        // compared as names or texts only (their key is their cells' key).
        struct Asked {
            bool valid = false;
            quint64 key = 0;
            std::array<const QChar*, 4> at{};
            std::array<qsizetype, 4> size{};
            // A collecting index: the entry of the name asked for (-1: none
            // yet).
            int named = -1;
        };
        Asked asked;
        // Whether row r's cells hold the texts last asked for.
        bool heldAsAsked(int r) const
        {
            for (size_t i = 0; i < cols.size(); ++i) {
                const QString* s = legacy::HeldText(store->Value(r, cols[i]));
                if (!s || s->constData() != asked.at[i] || s->size() != asked.size[i]) return false;
            }
            return true;
        }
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
        // CollectMatchingValues (keyCol, valueCol): the rows of each name of
        // keyCol (the names of one key chained), and per name the rows of
        // each value of valueCol (in capitals; those of one key chained);
        // per row (not kept while admitting) its value's entry, none for an
        // Empty key; the rows with an Empty key.
        bool collect = false;
        struct Named {
            QVariant keyCell;  // of one of its rows
            int next = -1;
            int values = 0;  // the values held by one of its rows or more
        };
        struct Valued {
            int named = -1;
            QString text;  // of one of its rows
            int count = 0;
            int next = -1;
        };
        std::vector<Named> names;
        KeyMap firstName;
        std::vector<Valued> valued;
        KeyMap firstValued;
        std::vector<int> rowValued;
        int emptyKeys = 0;

        quint64 keyOfRow(RowCellKeys& keys)
        {
            quint64 key = 0;
            bool byNumber = false;
            for (size_t i = 0; i < cols.size(); ++i) key = Combine(key, keys(cols[i], how[i], byNumber));
            numberKeyed |= byNumber;
            return key;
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
        // Group g takes row r's cells.
        void fill(int g, int r)
        {
            groups[size_t(g)].row = r;
            if (admitting) return;
            const size_t at = size_t(g) * cols.size();
            if (groupCells.size() < at + cols.size()) groupCells.resize(at + cols.size());
            for (size_t i = 0; i < cols.size(); ++i) groupCells[at + i] = store->Value(r, cols[i]);
        }
        int groupOf(quint64 key, int r)
        {
            int& first = firstGroup.slot(key);
            if (first < 0) {
                first = int(groups.size());
                groups.push_back({r, 0, -1});
                if (!admitting) fill(first, r);
                return first;
            }
            int g = first;
            for (;;) {
                if (groups[size_t(g)].count == 0) {
                    fill(g, r);
                    return g;
                }
                if (sameKeys(groups[size_t(g)], r)) return g;
                if (groups[size_t(g)].next < 0) break;
                g = groups[size_t(g)].next;
            }
            groups.emplace_back();
            const int added = int(groups.size()) - 1;
            groups[size_t(g)].next = added;
            fill(added, r);
            return added;
        }
        // The entry of the name of keyCell (whose key is key), -1 when no
        // row has held it; made where add.
        int nameOf(quint64 key, const QVariant& keyCell, bool add)
        {
            int g = add ? firstName.slot(key) : firstName.find(key);
            int last = -1;
            for (; g >= 0; g = names[size_t(g)].next) {
                if (SameNameCell(names[size_t(g)].keyCell, keyCell)) return g;
                last = g;
            }
            if (!add) return -1;
            names.push_back({keyCell, -1, 0});
            const int made = int(names.size()) - 1;
            if (last < 0) firstName.slot(key) = made;
            else names[size_t(last)].next = made;
            return made;
        }
        // The entry of value text of the name named, -1 when no row has held
        // it; made where add.
        int valuedOf(int named, const QString& text, TextKeys& texts, bool add)
        {
            const quint64 key = Combine(texts.Capitals(text), quint64(named));
            int g = add ? firstValued.slot(key) : firstValued.find(key);
            int last = -1;
            for (; g >= 0; g = valued[size_t(g)].next) {
                const Valued& v = valued[size_t(g)];
                if (v.named == named && SameInCapitals(v.text, text)) return g;
                last = g;
            }
            if (!add) return -1;
            valued.push_back({named, text, 0, -1});
            const int made = int(valued.size()) - 1;
            if (last < 0) firstValued.slot(key) = made;
            else valued[size_t(last)].next = made;
            return made;
        }
        // The value's entry of row r, counted (-1: an Empty key, counted);
        // its name's entry where known (-1: sought).
        int countValue(int r, RowCellKeys& keys, int knownNamed = -1)
        {
            const QVariant& k = store->Value(r, cols[0]);
            if (legacy::IsEmpty(k)) {
                ++emptyKeys;
                return -1;
            }
            bool byNumber = false;
            const int named = knownNamed >= 0 ? knownNamed : nameOf(keys(cols[0], Compare::Name, byNumber), k, true);
            const QVariant& cell = store->Value(r, cols[1]);
            const QString* held = legacy::HeldText(cell);
            const int v = valuedOf(named, held ? *held : legacy::ToText(cell), keys.Texts(), true);
            if (valued[size_t(v)].count++ == 0) ++names[size_t(named)].values;
            return v;
        }
        // Row r admitted: its key made, or the key of the texts asked for
        // where the row holds them (a collecting index: the entry of the
        // name asked for).
        void admit(int r, RowCellKeys& keys)
        {
            if (asked.valid && heldAsAsked(r)) {
                if (collect) countValue(r, keys, asked.named);
                else ++groups[size_t(groupOf(asked.key, r))].count;
            } else {
                add(r, keys);
            }
            asked.valid = false;
        }
        void add(int r, RowCellKeys& keys)
        {
            if (collect) {
                const int v = countValue(r, keys);
                if (!admitting) rowValued.push_back(v);
            } else {
                const int g = groupOf(keyOfRow(keys), r);
                ++groups[size_t(g)].count;
                if (!admitting) rowGroups.push_back(g);
            }
        }
        void add(int r, TextKeys& texts)
        {
            RowCellKeys keys(*store, r, texts);
            add(r, keys);
        }
        void change(int r, TextKeys& texts)
        {
            RowCellKeys keys(*store, r, texts);
            const size_t at = size_t(r - store->LowerBound(1));
            if (collect) {
                const int old = rowValued[at];
                if (old < 0) --emptyKeys;
                else if (--valued[size_t(old)].count == 0) --names[size_t(valued[size_t(old)].named)].values;
                rowValued[at] = countValue(r, keys);
            } else {
                --groups[size_t(rowGroups[at])].count;
                const int g = groupOf(keyOfRow(keys), r);
                ++groups[size_t(g)].count;
                rowGroups[at] = g;
            }
        }
        size_t size() const { return collect ? rowValued.size() : rowGroups.size(); }
        void build(TextKeys& texts)
        {
            groups.clear();
            groupCells.clear();
            firstGroup.clear();
            rowGroups.clear();
            names.clear();
            firstName.clear();
            valued.clear();
            firstValued.clear();
            rowValued.clear();
            emptyKeys = 0;
            numberKeyed = false;
            const int rows = store->RowCount();
            // The rows to be admitted are as many as the store holds.
            if (collect) {
                valued.reserve(size_t(rows));
                firstValued.reserve(size_t(rows));
            } else {
                groups.reserve(size_t(rows));
                firstGroup.reserve(size_t(rows));
            }
            if (!admitting) {
                if (collect) rowValued.reserve(size_t(rows));
                else rowGroups.reserve(size_t(rows));
                for (int r = store->LowerBound(1); r <= store->UpperBound(1); ++r) add(r, texts);
            }
            revision = store->Revision();
        }
    };
    std::vector<Index> list;
    // The stores whose indexes count the rows admitted only, with the rows
    // admitted so far.
    struct Admitted {
        const RowStore* store;
        std::vector<int> rows;
    };
    std::vector<Admitted> admitting;
    TextKeys texts;

    Index& find(const RowStore& store, bool collect, std::span<const int> cols, std::span<const Compare> how)
    {
        return find(store, collect, cols, how, Signature(collect, cols, how));
    }
    Index& find(const RowStore& store, bool collect, std::span<const int> cols, std::span<const Compare> how,
                quint64 signature)
    {
        // An index with a signature is the one of its store and signature:
        // where it was last found is looked at first.
        if (signature != 0) {
            const size_t at = recent_[RecentPlace(store, signature)];
            if (at < list.size() && list[at].store == &store && list[at].signature == signature)
                return current(list[at], store);
        }
        return sought(store, collect, cols, how, signature);
    }
    Index& current(Index& i, const RowStore& store)
    {
        if (i.revision != store.Revision() && !i.admitting) i.build(texts);
        return i;
    }
    // The index looked for in the list, or made.
    Q_NEVER_INLINE Index& sought(const RowStore& store, bool collect, std::span<const int> cols,
                                 std::span<const Compare> how, quint64 signature)
    {
        const auto same = [&](const Index& i) {
            if (i.store != &store || i.signature != signature) return false;
            return signature != 0 || (i.collect == collect && std::equal(i.cols.begin(), i.cols.end(), cols.begin(), cols.end()) &&
                                 std::equal(i.how.begin(), i.how.end(), how.begin(), how.end()));
        };
        size_t* recent = signature != 0 ? &recent_[RecentPlace(store, signature)] : nullptr;
        for (size_t at = 0; at < list.size(); ++at)
            if (same(list[at])) {
                if (recent) *recent = at;
                return current(list[at], store);
            }
        Index& made = make(store, collect, cols, how, signature);
        if (recent) *recent = list.size() - 1;
        return made;
    }
    // A new index of store, counting the rows admitted so far.
    Q_DECL_COLD_FUNCTION Q_NEVER_INLINE Index& make(const RowStore& store, bool collect, std::span<const int> cols,
                                                    std::span<const Compare> how, quint64 signature)
    {
        Index i;
        i.store = &store;
        i.collect = collect;
        const Admitted* admitted = admittedOf(store);
        i.admitting = admitted != nullptr;
        i.cols.assign(cols.begin(), cols.end());
        i.how.assign(how.begin(), how.end());
        i.signature = signature;
        i.build(texts);
        // An index first asked for after rows were admitted counts them too.
        if (admitted)
            for (const int r : admitted->rows) i.add(r, texts);
        list.push_back(std::move(i));
        return list.back();
    }
    // Where in list the indexes were last found (looked at before use: the
    // list changes), by their store and signature.
    static size_t RecentPlace(const RowStore& store, quint64 signature)
    {
        return size_t(((quint64(quintptr(&store)) ^ signature) * kMul) >> (64 - kRecentBits));
    }
    static constexpr int kRecentBits = 5;
    std::array<size_t, size_t(1) << kRecentBits> recent_ = {};
    Admitted* admittedOf(const RowStore& store)
    {
        for (Admitted& a : admitting)
            if (a.store == &store) return &a;
        return nullptr;
    }
    bool Admitting(const RowStore& store) { return admittedOf(store) != nullptr; }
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
        i.add(row, d_->texts);
        i.revision = store.Revision();
    }
}

void MatchIndexScope::RowChanged(const RowStore& store, int row, quint64 before)
{
    for (Indexes::Index& i : d_->list) {
        if (i.store != &store || i.revision != before || i.admitting) continue;
        if (row < store.LowerBound(1) || size_t(row - store.LowerBound(1)) >= i.size()) continue;
        i.change(row, d_->texts);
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
    indexes_->admitting.push_back({&store_, {}});
    indexes_->admitting.back().rows.reserve(size_t(store.RowCount()));
}

AdmittedRows::~AdmittedRows()
{
    std::erase_if(indexes_->list, [this](const MatchIndexScope::Indexes::Index& i) { return i.store == &store_; });
    std::erase_if(indexes_->admitting, [this](const MatchIndexScope::Indexes::Admitted& a) { return a.store == &store_; });
}

void AdmittedRows::Admit(int row)
{
    if (MatchIndexScope::Indexes::Admitted* admitted = indexes_->admittedOf(store_)) admitted->rows.push_back(row);
    RowCellKeys keys(store_, row, indexes_->texts);
    for (MatchIndexScope::Indexes::Index& i : indexes_->list)
        if (i.store == &store_) i.admit(row, keys);
}

namespace {

// The text of a match's value, read in place; null where the value holds
// no text.
const QString* heldText(const Match& m) { return m.text ? m.text : legacy::HeldText(*m.value); }

// The keys of a candidate of a Value match and how it compares: a text (s,
// its heldText) read in place (the number it reads as, if any, parsed
// once).
CandidateKeys ValueCandidate(const Match& m, const QString* s, Compare& how, TextKeys& texts)
{
    if (s) {
        std::optional<double> d;
        CandidateKeys k{texts.PlainAndNumber(*s, d), 0, false};
        how = Compare::Text;
        if (d) {
            how = Compare::TypedNumber;
            if (!std::isnan(*d)) k = {k.text, NumberKey(*d), true};
        }
        return k;
    }
    const CellFacts f = factsOf(*m.value);
    how = compareOf(f);
    CandidateKeys k{TextKey(f.text, false), 0, false};
    if (how != Compare::Text && !std::isnan(*f.number)) k = {k.text, NumberKey(*f.number), true};
    return k;
}

qint32 skippedRow(const QVariant& skipRow)
{
    return (skipRow.isValid() && !legacy::IsNull(skipRow)) ? legacy::TryCLng(skipRow).value_or(-1) : -1;
}

// Whether a cell is the same as the candidate of a match.
bool matchesCell(const Match& wanted, const QVariant& cell)
{
    if (!wanted.text) return wanted.how == Match::Name ? SameNameCell(cell, *wanted.value) : SameCellValue(cell, *wanted.value);
    // A text given: compared in place with a text cell, as a value holding
    // it with any other.
    const QString& text = *wanted.text;
    if (const QString* c = legacy::HeldText(cell)) {
        if (wanted.how == Match::Name) return modNames::SameNameIn(*c, text);
        return (c->constData() == text.constData() && c->size() == text.size())
               || modNames::WithoutOuterBlanks(*c) == modNames::WithoutOuterBlanks(text);
    }
    const QVariant value(text);
    return wanted.how == Match::Name ? SameNameCell(cell, value) : SameCellValue(cell, value);
}

// Whether row r holds every cell of wanted.
bool matchesRow(const RowStore& arr, std::span<const Match> wanted, int r)
{
    for (const Match& m : wanted)
        if (!matchesCell(m, arr.Value(r, m.col))) return false;
    return true;
}

// Rows of arr (other than skipRow) holding every cell of wanted.
qint32 countRows(const RowStore& arr, std::span<const Match> wanted, const QVariant& skipRow)
{
    const size_t n = wanted.size();
    MatchIndexScope::Indexes* indexes = activeIndexes();
    std::array<int, 4> cols;
    const bool fits = n >= 1 && n <= cols.size();
    bool inside = indexes && fits && arr.RowCount() > 0;
    for (size_t i = 0; i < n && inside; ++i) {
        cols[i] = wanted[i].col;
        inside = cols[i] >= arr.LowerBound(2) && cols[i] <= arr.UpperBound(2);
    }
    if (inside) {
        TextKeys& texts = indexes->texts;
        std::array<Compare, 4> how;
        std::array<CandidateKeys, 4> keys;
        unsigned numbers = 0;  // the columns where the candidate has a number's key too
        std::array<const QString*, 4> held;
        // Whether every candidate is a text compared as a name or a text.
        bool texted = true;
        quint64 signature = SignatureOf(false, n, true);
        for (size_t i = 0; i < n; ++i) {
            held[i] = heldText(wanted[i]);
            if (wanted[i].how == Match::Name) {
                how[i] = Compare::Name;
                keys[i] = {held[i] ? texts.Folded(*held[i]) : TextKey(legacy::ToText(*wanted[i].value), true), 0,
                           false};
            } else {
                keys[i] = ValueCandidate(wanted[i], held[i], how[i], texts);
                if (keys[i].byNumber) numbers |= 1u << i;
            }
            texted = texted && held[i] && how[i] != Compare::Number;
            signature = WithColumn(signature, i, cols[i], how[i]);
        }
        auto& index = indexes->find(arr, false, std::span<const int>(cols.data(), n),
                                    std::span<const Compare>(how.data(), n), signature);
        quint64 textKey = 0;
        for (size_t i = 0; i < n; ++i) textKey = Combine(textKey, keys[i].text);
        if (index.admitting) {
            // The texts asked for, for the row admitted next.
            auto& asked = index.asked;
            asked.valid = texted;
            asked.key = textKey;
            for (size_t i = 0; i < n && texted; ++i) {
                asked.at[i] = held[i]->constData();
                asked.size[i] = held[i]->size();
            }
        }
        const auto matchesGroup = [&](const MatchIndexScope::Indexes::Index::Group& group) {
            for (size_t i = 0; i < n; ++i)
                if (!matchesCell(wanted[i], index.groupCell(group, i))) return false;
            return true;
        };
        // The rows of the key of the candidate's texts, or of its number in
        // the columns of picked: every cell has one key per column, so each
        // matching row is counted once over every pick.
        const auto rowsOf = [&](unsigned picked) -> qint32 {
            quint64 key = textKey;
            if (picked != 0) {
                key = 0;
                for (size_t i = 0; i < n; ++i) key = Combine(key, (picked >> i) & 1u ? keys[i].number : keys[i].text);
            }
            for (int g = index.firstGroup.find(key); g >= 0; g = index.groups[size_t(g)].next) {
                const auto& group = index.groups[size_t(g)];
                if (group.count > 0 && matchesGroup(group)) return group.count;
            }
            return 0;
        };
        qint32 count = rowsOf(0);
        // A number's key is met only where a row has one.
        if (index.numberKeyed)
            for (unsigned picked = numbers; picked != 0; picked = (picked - 1) & numbers) count += rowsOf(picked);
        if (!index.admitting && skipRow.isValid()) {
            const qint32 skip = skippedRow(skipRow);
            if (skip >= arr.LowerBound(1) && skip <= arr.UpperBound(1) && matchesRow(arr, wanted, skip)) --count;
        }
        return count;
    }
    // Rows not yet admitted are no rows to compare with.
    if (indexes && indexes->Admitting(arr)) return 0;

    const qint32 skip = skippedRow(skipRow);
    qint32 count = 0;
    for (int r = arr.LowerBound(1); r <= arr.UpperBound(1); ++r) {
        if (r == skip) continue;
        if (matchesRow(arr, wanted, r)) ++count;
    }
    return count;
}

}  // namespace

qint32 CountMatchingRows(const RowStore& arr, const QVariant& value1, qint32 col1, const QVariant& value2, qint32 col2,
                         const QVariant& value3, qint32 col3, const QVariant& skipRow)
{
    const bool use2 = value2.isValid();
    const bool use3 = value3.isValid();
    std::array<Match, 3> wanted{ValueIn(col1, value1)};
    size_t n = 1;
    if ((use2 || use3) && col2 >= 0) wanted[n++] = ValueIn(col2, value2);
    if (use3 && col3 >= 0) wanted[n++] = ValueIn(col3, value3);
    return countRows(arr, std::span<const Match>(wanted.data(), n), skipRow);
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
    MatchIndexScope::Indexes* indexes = activeIndexes();
    const std::array<int, 2> cols{keyCol, valueCol};
    if (indexes && columnsInside(arr, cols)) {
        TextKeys& texts = indexes->texts;
        auto& index = indexes->find(arr, true, cols, std::span<const Compare>());
        const QString* held = legacy::HeldText(value);
        const int named = index.nameOf(held ? texts.Folded(*held) : TextKey(legacy::ToText(value), true), value, false);
        if (index.admitting) {
            // The name and the value asked for, for the row admitted next.
            auto& asked = index.asked;
            asked.valid = held != nullptr;
            asked.named = named;
            if (held) {
                asked.at = {held->constData(), extra.constData()};
                asked.size = {held->size(), extra.size()};
            }
        }
        qint32 count = 0;
        bool holdsExtra = false;
        if (named >= 0) {
            count = index.names[size_t(named)].values;
            const int v = index.valuedOf(named, extra, texts, false);
            holdsExtra = v >= 0 && index.valued[size_t(v)].count > 0;
            // The row left out takes its value with it where no other row of
            // the name holds that value (no row is left out while admitting).
            const qint32 skip = index.admitting ? -1 : skippedRow(skipRow);
            const size_t at = size_t(skip - arr.LowerBound(1));
            if (skip >= arr.LowerBound(1) && at < index.rowValued.size()) {
                const int kept = index.rowValued[at];
                if (kept >= 0 && index.valued[size_t(kept)].named == named && index.valued[size_t(kept)].count == 1) {
                    --count;
                    if (SameInCapitals(index.valued[size_t(kept)].text, extra)) holdsExtra = false;
                }
            }
        }
        const bool addExtra = index.emptyKeys > 0 || flag < 1;
        return count + (addExtra && !holdsExtra ? 1 : 0);
    }
    const qint32 skip = skippedRow(skipRow);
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
