/*
 * Keeps the list of colours that wire and group rows may name, and completes colour names while
 * they are typed. Copied and imported rows take one path: SpellColors brings their cells to the
 * table's spelling and returns the names it lacks, AddNewColors adds those it can, and a second
 * SpellColors applies the new spellings. Typing takes another: KeyPress notes a slash or backspace
 * in flags_, and ProcessKeyPress carries it out and completes the text. Completion searches
 * colorNames_, a sorted copy that does not follow later changes of the rows, so SortColors, or a
 * Fill function that calls it, must run first.
 */
#include "model/CColorTable.h"

#include "model/CGroupTable.h"
#include "model/CNetList.h"
#include "model/CWireTable.h"
#include "model/RefusedRows.h"
#include "model/modDataValidation.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "platform/legacy.h"
#include "platform/ports.h"

#include <algorithm>

namespace colorcompletion {

// A slash or a backspace (8) comes back as 0 and leaves a flag for the next call of Complete to
// act on. Other keys pass through unchanged.
qint16 KeyPress(qint16 keyAscii, Flags& flags)
{
    if (keyAscii == '/') {
        flags.SlashPending = true;
        return 0;
    }
    if (keyAscii == 8) {
        flags.BackspacePending = true;
        return 0;
    }
    return keyAscii;
}

// Takes the first name that begins with the typed text, letter case ignored, so the order of names
// decides between several. On a match colorText becomes the whole name and selStart the typed
// length: "re" with RED listed gives "RED" and 2. Without a match the text stays and selStart is
// 0; the result is 1 either way.
qint32 FindClosest(const QStringList& names, QString& colorText, qint32& selStart)
{
    selStart = 0;
    const qsizetype len = colorText.size();
    const QString wanted = legacy::UCase(legacy::Trim(colorText));
    for (const QString& name : names) {
        if (legacy::UCase(name.left(len)) == wanted) {
            selStart = qint32(len);
            colorText = name;
            break;
        }
    }
    return 1;
}

Result Complete(const QStringList& names, const QString& editText, int selStart, Flags& flags)
{
    Result r;
    QString text = editText;
    if (flags.BackspacePending) {
        // Drops the character before the caret and all that follows, the completed tail included:
        // "RED" with selStart 2 leaves "R", which is then completed afresh. At position 0 the text
        // stays and a beep is asked for.
        if (selStart >= 1) text = text.left(selStart - 1);
        else r.beep = true;
        flags.BackspacePending = false;
    } else if (flags.SlashPending) {
        // p counts from 1 (0: no "/"); the text keeps its first p characters.
        const qsizetype p = text.indexOf(QLatin1Char('/')) + 1;
        // A text that already has a slash is cut just behind the first one, "RED/BL" giving
        // "RED/"; "RED" gains one at its end.
        if (text.size() < 2 || p > 0) text = text.left(p);
        else text += QLatin1Char('/');
        flags.SlashPending = false;
    }
    qint32 completion = 0;
    if (!text.isEmpty()) FindClosest(names, text, completion);
    r.text = text;
    // The part added by completion is selected, so the next typed character replaces it: "RE"
    // completed to "RED" gives start 2 and length 1.
    if (completion > 0) {
        r.selStart = completion;
        r.selLength = int(text.size()) - completion;
    }
    return r;
}

}  // namespace colorcompletion

namespace {
const QString kNone = QStringLiteral("(none)");
}

CColorTable::CColorTable() : CTable(4, 40, 5)
{
    FieldDefs.push_back(modGridSupport::NewFieldDef(CFieldDef::Integer, true, 3, 1, 999));
    FieldDefs.push_back(modGridSupport::NewFieldDef(CFieldDef::Text, true, 12));
    CreateWindows(false);
}

QString CColorTable::LimitText(qint32 rowNumber)
{
    return QStringLiteral("Record:%1 not added.\r\nMaximum number of colors is %2.").arg(rowNumber).arg(MaxColors);
}

bool CColorTable::AddRecord_v1(qint32 iRowNumber, qint16 ColorID, const QString& Color, const QVariant& sequenceNum,
                               const QVariant& netlist)
{
    // The limit is tested before anything is written, so a refused row leaves the table as it was.
    if (iRowNumber > MaxColors) {
        refusedrows::Refuse(QStringLiteral("Color table"), LimitText(iRowNumber));
        return false;
    }
    StoreRecord(iRowNumber, ColorID, Color, sequenceNum, netlist);
    return true;
}

void CColorTable::StoreRecord(qint32 iRowNumber, qint16 ColorID, const QString& Color, const QVariant& sequenceNum,
                              const QVariant& netlist)
{
    gridarray.SetValue(iRowNumber, 0, ColorID);
    gridarray.SetValue(iRowNumber, 1, legacy::Trim(Color));
    gridarray.SetValue(iRowNumber, 2, sequenceNum);
    gridarray.SetValue(iRowNumber, 3, netlist);
}

void CColorTable::AddSpecialRecord(const QString& sBaseColor, const QString& sStripeColor)
{
    CNetList* main = modGlobals::g().MainNetlist;
    CColorTable* colors = (main && main->ColorTable) ? main->ColorTable.get() : this;
    for (const QString& half : {sBaseColor, sStripeColor}) {
        if (colors->CheckField(1, half, 0) == 0) AddNewColor(half);
    }
}

bool CColorTable::AddNewColor(const QString& Color)
{
    const int rows = gridarray.RowCount();
    if (rows >= MaxColors) {
        refusedrows::Refuse(QStringLiteral("Color table"), LimitText(rows + 1));
        return false;
    }
    // A table without columns takes its width from gridColumns.
    const int cols = gridarray.ColumnCount() > 0 ? gridarray.ColumnCount() : gridColumns;
    gridarray.ReDim(1, rows + 1, 0, cols - 1);
    const int row = rows + 1;
    const qint16 id = GetNextColorID();
    gridarray.SetValue(row, 0, id);
    gridarray.SetValue(row, 1, legacy::Trim(Color));
    gridarray.SetValue(row, 2, qint32(id));
    const CNetList* current = modGlobals::g().CurrentNetlist;
    gridarray.SetValue(row, 3, qint16(current ? current->netlistIndex() : 0));
    return true;
}

// Finds the lowest positive id that no row holds, so gaps are filled: ids 1, 2 and 4 give 3. Each
// hit raises the candidate and restarts the scan, because the raised number may stand in a row
// already passed. Empty cells and cells that do not convert are ignored.
qint16 CColorTable::GetNextColorID() const
{
    qint32 candidate = 1;
    bool found = true;
    while (found) {
        found = false;
        for (int r = gridarray.LowerBound(1); r <= gridarray.UpperBound(1); ++r) {
            const auto n = legacy::TryCLng(gridarray.Value(r, 0));
            if (!legacy::IsEmpty(gridarray.Value(r, 0)) && n && *n == candidate) {
                ++candidate;
                found = true;
                break;
            }
        }
    }
    return qint16(candidate);
}

// The first row with the name decides. 0 means no id: the name is blank or unknown, or the id cell
// does not convert.
qint16 CColorTable::GetColorID(const QString& Color) const
{
    if (legacy::Trim(Color).isEmpty()) return 0;
    for (int r = gridarray.LowerBound(1); r <= gridarray.UpperBound(1); ++r) {
        if (modNames::SameName(modDataValidation::CellText(gridarray, r, 1), Color))
            return legacy::TryCInt(gridarray.Value(r, 0)).value_or(0);
    }
    return 0;
}

QString CColorTable::GetColors(const QString& stColor) const
{
    // Ids are compared as numbers, not as text. A blank text, one that is no number, and 0 name no
    // colour and give an empty string.
    const auto wanted = legacy::ToDouble(stColor);
    if (legacy::Trim(stColor).isEmpty() || !wanted || *wanted == 0) return QString();
    for (int r = gridarray.LowerBound(1); r <= gridarray.UpperBound(1); ++r) {
        const QVariant& cell = gridarray.Value(r, 0);
        if (legacy::IsEmpty(cell) || legacy::IsNull(cell)) continue;
        const auto n = legacy::ToDouble(cell);
        if (n && *n == *wanted) return modDataValidation::CellText(gridarray, r, 1);
    }
    return QString();
}

QString CColorTable::GetDisplayColor(const QString& ColorID) const
{
    const QString name = GetColors(ColorID);
    return name.isEmpty() ? kNone : name;
}

QString CColorTable::FormatColor(const QString& baseColor, const QString& stripeColor)
{
    const QString base = legacy::Trim(baseColor);
    const QString stripe = legacy::Trim(stripeColor);
    // Without a base colour the stripe is dropped too. "RED" with "BLU" gives "RED/BLU", and "RED"
    // with a blank stripe gives "RED".
    if (base.isEmpty() || base == kNone) return QString();
    return stripe.isEmpty() ? base : base + QLatin1Char('/') + stripe;
}

// Compares the text exactly as it stands, whereas IsNoColor trims it, ignores letter case and
// knows more spellings.
bool CColorTable::IsColorText(const QString& text) { return !(text.isEmpty() || text == kNone); }

bool CColorTable::IsNoColor(const QString& text)
{
    const QString t = legacy::Trim(text);
    // By length first: most texts are colours, and are told apart at once.
    if (t.size() == kNone.size()) return t.compare(kNone, Qt::CaseInsensitive) == 0;
    // These spellings are all shorter than "(none)", so the return on equal length above cannot
    // miss one of them.
    return t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("---");
}

QString CColorTable::CellColor(const QString& text) { return IsNoColor(text) ? kNone : text; }

// A colour must not bear a name that IsNoColor takes for no colour, because SpellColors would turn
// each cell naming it into "(none)".
qint32 CColorTable::NameRule(const QVariant& name)
{
    return IsNoColor(legacy::ToText(name)) ? modDataValidation::NoColorName : modDataValidation::Valid;
}

// Null while there is no "MAIN" netlist or it has no colour table, so callers must test the
// result.
CColorTable* CColorTable::OfProgram()
{
    CNetList* main = modGlobals::g().MainNetlist;
    return main && main->ColorTable ? main->ColorTable.get() : nullptr;
}

// Tables other than wires and groups get an empty list, which makes SpellColors leave their rows
// alone.
std::vector<int> CColorTable::ColorColumns(qint16 tableId)
{
    switch (tableId) {
    case tblWire: return {CWireTable::colBaseColor, CWireTable::colStripeColor};
    case tblGroups: return {CGroupTable::colBaseColor, CGroupTable::colStripeColor};
    default: return {};
    }
}

// Returns the spelling held in the table, not the one asked for, and an empty string when the name
// is not held. SpellColors uses the spelling; AddNewColors only tests whether there is one.
QString CColorTable::KnownName(const QString& text) const
{
    if (legacy::Trim(text).isEmpty() || gridarray.ColumnCount() < 2) return QString();
    for (int r = gridarray.LowerBound(1); r <= gridarray.UpperBound(1); ++r) {
        const QString name = modDataValidation::CellText(gridarray, r, 1);
        if (!name.isEmpty() && modNames::SameName(name, text)) return name;
    }
    return QString();
}

// Rewrites the colour cells in place: spellings of no colour become "(none)", and known colours
// take the table's spelling. Unknown colours keep their cell text and are returned, trimmed and
// once each, for the caller to add. Once they are added, a second call finds them known.
QStringList CColorTable::SpellColors(qint16 tableId, RowStore& rows) const
{
    QStringList lacked;
    const std::vector<int> columns = ColorColumns(tableId);
    for (int r = std::max(1, rows.LowerBound(1)); r <= rows.UpperBound(1); ++r) {
        for (int c : columns) {
            if (c < rows.LowerBound(2) || c > rows.UpperBound(2)) continue;
            const QVariant& cell = rows.Value(r, c);
            // A cell without a value stays that way; read as text it would count as no colour and
            // be filled with "(none)".
            if (!cell.isValid()) continue;
            const QString text = legacy::ToText(cell);
            QString spelled = CellColor(text);
            if (!IsNoColor(text)) {
                const QString known = KnownName(text);
                if (!known.isEmpty()) spelled = known;
                else if (!modNames::HasName(lacked, text)) lacked << legacy::Trim(text);
            }
            if (spelled != text) rows.SetValue(r, c, spelled);
        }
    }
    return lacked;
}

CColorTable::Added CColorTable::AddNewColors(const QStringList& names)
{
    Added out;
    for (const QString& name : names) {
        // A name already held is neither added nor refused. This also covers a repeat in the list
        // once its first mention has been added.
        if (!KnownName(name).isEmpty()) continue;
        QString why;
        // The reason is worked out before AddNewColor is called. With the table full, the name
        // therefore goes into refused with its reason, and AddNewColor does not get to raise its
        // own refusal.
        if (const qint32 code = CheckField(1, name, 1); code != 0)
            why = modDataValidation::FieldErrorText(code, FieldDef(1), name);
        else if (gridarray.RowCount() >= MaxColors)
            why = QStringLiteral("Maximum number of colors is %1.").arg(MaxColors);
        if (why.isEmpty() && AddNewColor(name)) out.added << legacy::Trim(name);
        else out.refused.emplace_back(legacy::Trim(name), why);
    }
    return out;
}

QStringList CColorTable::Added::RefusedLines() const
{
    QStringList lines;
    for (const auto& [name, why] : refused) lines << QStringLiteral("%1: %2").arg(name, why);
    return lines;
}

QString CColorTable::AddColorsQuestion(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names) quoted << QStringLiteral("'%1'").arg(name);
    return names.size() == 1 ? QStringLiteral("Add %1 as a New Color?").arg(quoted.first())
                             : QStringLiteral("Add %1 as New Colors?").arg(quoted.join(QStringLiteral(", ")));
}

// The first pass changes cells before the question is asked, so known colours are respelled even
// when the answer is not OK; the unknown ones then stay in the rows without being added.
void CColorTable::TakeCopiedColors(qint16 tableId, RowStore& rows)
{
    const QStringList lacked = SpellColors(tableId, rows);
    if (lacked.isEmpty()) return;
    if (ports::MsgBox(AddColorsQuestion(lacked), ports::Buttons::OKCancel) != ports::Answer::OK) return;
    const Added added = AddNewColors(lacked);
    for (const auto& [name, why] : added.refused)
        refusedrows::Refuse(QStringLiteral("Color table"),
                            QStringLiteral("The color %1 is not added: %2").arg(name, why));
    // A colour named in other letters too takes the spelling it was added in.
    SpellColors(tableId, rows);
}

// Works without a question and leaves refusals to the caller, in the result. The lacking names of
// all tables are gathered first, so a colour named by both wires and groups is tried once. The row
// pointers must not be null.
CColorTable::Added CColorTable::TakeImportedColors(const std::vector<std::pair<qint16, RowStore*>>& tables)
{
    QStringList lacked;
    for (const auto& [tableId, rows] : tables)
        for (const QString& name : SpellColors(tableId, *rows))
            if (!modNames::HasName(lacked, name)) lacked << name;
    Added added = AddNewColors(lacked);
    // Only an added colour can change a spelling, so the second pass is skipped when there is
    // none.
    if (!added.added.isEmpty())
        for (const auto& [tableId, rows] : tables) SpellColors(tableId, *rows);
    return added;
}

void CColorTable::SortColors()
{
    // Every distinct non-empty name once, in character-code order (case counts).
    QStringList names;
    for (int r = gridarray.LowerBound(1); r <= gridarray.UpperBound(1); ++r) {
        const QString name = modDataValidation::CellText(gridarray, r, 1);
        if (!name.isEmpty()) names.append(name);
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    // std::unique drops only equal neighbours, so it needs the sort before it. "Red" and "RED"
    // differ and both stay.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    colorNames_ = names;
}

ColorValueItem CColorTable::NoneItem() { return {qint32(0), kNone}; }

// A stored 0, the value of the none item, is shown as "(none)"; other texts come back as they are,
// outer blanks included.
QString CColorTable::ShownColor(const QVariant& stored)
{
    const QString text = legacy::ToText(stored);
    const ColorValueItem none = NoneItem();
    return legacy::Trim(text) == legacy::ToText(none.value) ? none.text : text;
}

// Replaces the contents of the list, with the none item first. A colour's value is its name, not
// its id, so picking one stores the name in the cell. The sort also refreshes the names that
// completion searches.
void CColorTable::FillValueItems(QList<ColorValueItem>& vItems)
{
    SortColors();
    vItems.clear();
    vItems.append(NoneItem());
    for (const QString& name : colorNames_) vItems.append({name, name});
}

void CColorTable::FillComboItems(QStringList& cboItems)
{
    SortColors();
    cboItems.clear();
    cboItems.append(kNone);
    cboItems.append(colorNames_);
}

void CColorTable::KeyPress(qint16& KeyAscii) { KeyAscii = colorcompletion::KeyPress(KeyAscii, flags_); }

colorcompletion::Result CColorTable::ProcessKeyPress(bool editActive, const QString& editText, int selStart)
{
    // Without an active edit the text goes back unchanged, and a pending slash or backspace stays
    // pending.
    if (!editActive) {
        colorcompletion::Result r;
        r.text = editText;
        return r;
    }
    colorcompletion::Result r = colorcompletion::Complete(colorNames_, editText, selStart, flags_);
    if (r.beep) ports::beeper().Beep();
    return r;
}

qint32 CColorTable::FindClosest(QString& ColorText, qint32& SelStart) const
{
    return colorcompletion::FindClosest(colorNames_, ColorText, SelStart);
}

// The rules run in turn and the first code other than 0 stands, so a failure passed in by the
// caller is returned untouched. An id must be unique; a name must be a real colour and unique.
qint32 CColorTable::TableRules(qint32 fld, const QVariant& fldData, qint32 code, const QVariant&,
                               const QVariant& optData1, const QVariant&)
{
    if (code == 0 && fld == 1) code = NameRule(fldData);
    if (code == 0 && fld == 0
        && modDataValidation::CountMatchingRows(Compared(), fldData, fld, QVariant(), -1, QVariant(), -1,
                                                SkipRow(optData1)) > 0)
        return modDataValidation::DuplicateValue;
    // "red" and "RED" are one colour named twice.
    if (code == 0 && fld == 1 && modDataValidation::CountMatchingNames(Compared(), fldData, fld, SkipRow(optData1)) > 0)
        return modDataValidation::DuplicateValue;
    return code;
}

// The checks of CTable come first and their failure is returned as it is. The name is then
// compared across the rows, which needs at least two columns in the values. On a duplicate errCol
// points at the name column, and a message appears only if options ask for one.
qint32 CColorTable::CheckValues(qint32& errCol, const QVariant& options, const QVariant& optData1,
                                const QVariant& optData2, const RowValues& value, int columns)
{
    const qint32 code = CTable::CheckValues(errCol, options, optData1, optData2, value, columns);
    if (code != 0) return code;
    // The row's colour name must not be held by another row.
    if (columns < 2) return 0;
    const QVariant name = legacy::ToText(value(1));
    if (modDataValidation::CountMatchingNames(Compared(), name, 1, SkipRow(optData1)) > 0) {
        errCol = 1;
        if (modDataValidation::WantsMessage(options)) ShowFieldError(modDataValidation::DuplicateValue, 1, name);
        return modDataValidation::DuplicateValue;
    }
    return 0;
}

void CColorTable::Destroy()
{
    CTable::Destroy();
    // The sorted names are a separate copy and must go too, or completion would still offer
    // colours of the destroyed table.
    colorNames_.clear();
}
