// The wire colours of a program (table id 4): a colour number and a colour
// name per row. The colours live in the colour table of "MAIN"; the wire and
// group tables and their windows use the services below: the next free
// number, appending a colour by name, looking a name up by number, the items
// of a colour drop-down and name completion while a colour cell is typed.
#pragma once

#include "model/CTable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

// One item of a grid column's value list: the stored value and the shown text.
struct ColorValueItem {
    QVariant value;
    QString text;
    bool operator==(const ColorValueItem& o) const { return value == o.value && text == o.text; }
};

// Name completion while a colour cell is typed, as pure functions: the
// window's key filter calls KeyPress before the editor applies the key, and
// Complete after it has applied it, with the editor's text and cursor.
namespace colorcompletion {

struct Flags {
    bool SlashPending = false;
    bool BackspacePending = false;
};

// The answer of Complete: the editor's new text and, when selStart >= 0, the
// selection to set (the completed part, so the next key overtypes it).
struct Result {
    QString text;
    int selStart = -1;
    int selLength = 0;
    bool beep = false;
};

// "/" and Backspace (8) set their flag and are swallowed (the returned key is
// 0); every other key is returned unchanged.
qint16 KeyPress(qint16 keyAscii, Flags& flags);

// Walks names in order and stops at the first whose first Len(colorText)
// characters equal colorText trimmed, both in capitals. On a match colorText
// becomes that name and selStart Len(colorText); otherwise selStart is 0.
// Returns 1.
qint32 FindClosest(const QStringList& names, QString& colorText, qint32& selStart);

// What the editor shows after a key: editText and selStart are the editor's
// text and cursor (characters before the cursor) after the key was applied.
// Clears the pending flag it acted on.
Result Complete(const QStringList& names, const QString& editText, int selStart, Flags& flags);

}  // namespace colorcompletion

class CColorTable : public CTable {
public:
    static constexpr qint32 MaxColors = 128;

    CColorTable();

    // Writes columns 0 to 3 of row iRowNumber (Color trimmed). A row number
    // above 128 is refused with the table's limit message; false then.
    bool AddRecord_v1(qint32 iRowNumber, qint16 ColorID, const QString& Color, const QVariant& sequenceNum,
                      const QVariant& netlist);
    // The same whatever the row number: an import holds every row it brings
    // until its admission holds them to their rules, the table's limit
    // counting only the rows kept.
    void StoreRecord(qint32 iRowNumber, qint16 ColorID, const QString& Color, const QVariant& sequenceNum,
                     const QVariant& netlist);
    // An older colour record "base/stripe": each half, base first, is added
    // when the colour table of "MAIN" accepts it in column 1.
    void AddSpecialRecord(const QString& sBaseColor, const QString& sStripeColor);
    // Appends a colour with the next free number (also in column 2) and the
    // current netlist's index in column 3. A table that already holds 128
    // colours refuses it with the limit message: false then, nothing changed.
    bool AddNewColor(const QString& Color);

    // The smallest positive number no row holds in column 0.
    qint16 GetNextColorID() const;
    // The number of the first colour whose name equals Color (trimmed, case
    // ignored); 0 when none does.
    qint16 GetColorID(const QString& Color) const;
    // The name of colour number stColor; empty for 0, a non-number or an
    // unknown number.
    QString GetColors(const QString& stColor) const;
    // GetColors, or "(none)" when that is empty.
    QString GetDisplayColor(const QString& ColorID) const;
    // "BASE" or "BASE/STRIPE"; empty when the base is empty or "(none)".
    static QString FormatColor(const QString& baseColor, const QString& stripeColor);
    // False for "" and "(none)", true for any other text.
    static bool IsColorText(const QString& text);
    // Whether the text of a wire or group colour cell says no colour: empty
    // or blank, "(none)" in any letters (the keys type "(NONE)" where they
    // type capitals), the 0 a program file holds for it, or "---", the blank
    // colour of older files.
    static bool IsNoColor(const QString& text);
    // The one form a wire or group colour cell holds, whatever brought it:
    // "(none)" for no colour (IsNoColor), any other text as it is.
    static QString CellColor(const QString& text);
    // The rule of the colour-name column that its value rule does not say: a
    // text the colour cells read as no colour (IsNoColor) names no colour
    // (NoColorName), so that every colour the table holds can be given to a
    // cell. 0 for any other name. TableRules answers it for column 1.
    static qint32 NameRule(const QVariant& name);

    // The colour table of the program, MAIN's (every netlist's wire and group
    // rows name its colours); null without one.
    static CColorTable* OfProgram();
    // The colour columns of a table's rows: the base and stripe colours of a
    // wire or group row; none for other tables.
    static std::vector<int> ColorColumns(qint16 tableId);
    // The colour named text (trimmed, case ignored) as this table spells it;
    // empty when no colour has that name.
    QString KnownName(const QString& text) const;
    // Writes every colour cell of rows (laid out as the store of a table of
    // kind tableId; row 1 up) in the one form this table gives it: "(none)"
    // for no colour, a colour held in this table's spelling ("blu" is "BLU").
    // Returns the other colours the rows name, the table lacks, each once
    // (as first written), in row order.
    QStringList SpellColors(qint16 tableId, RowStore& rows) const;

    // Colours brought in bulk, added with the next free numbers: those added,
    // and those refused with why (the colour-name rule's message, or the
    // table is full), which stay out of the table.
    struct Added {
        QStringList added;
        std::vector<std::pair<QString, QString>> refused;
        // "GRN: Maximum number of colors is 128.", one a refused colour.
        QStringList RefusedLines() const;
    };
    Added AddNewColors(const QStringList& names);
    // The question before colours are added: "Add 'BLU' as a New Color?";
    // for several "Add 'BLU', 'GRN' as New Colors?".
    static QString AddColorsQuestion(const QStringList& names);
    // What a copy does with the colours of the rows it brings (rows laid
    // out as the store of a table of kind tableId): SpellColors, then the
    // colours the table lacks asked about in one question, as a paste asks
    // of one; OK adds them (those refused named) and the rows take their
    // spelling, Cancel adds none (the rows keep them, as a paste's Cancel
    // keeps a colour).
    void TakeCopiedColors(qint16 tableId, RowStore& rows);
    // What an import that fills tables in bulk does with the colours of the
    // rows it brought (each a table kind and its rows): SpellColors, and the
    // colours the table lacks added, for the import to name.
    Added TakeImportedColors(const std::vector<std::pair<qint16, RowStore*>>& tables);

    // The item of no colour: the stored value 0 shown as "(none)".
    static ColorValueItem NoneItem();
    // What a wire or group colour cell, report or summary shows for a stored
    // colour: the item of no colour's text for a stored 0 (number or text),
    // the value as text otherwise. The stored value itself stays as it is.
    static QString ShownColor(const QVariant& stored);

    // NoneItem() followed by one item per colour name (value = text = name).
    void FillValueItems(QList<ColorValueItem>& vItems);
    // "(none)" followed by the colour names: the items of a colour combo box.
    void FillComboItems(QStringList& cboItems);
    // The sorted names of the last fill (what completion works on).
    const QStringList& ColorNames() const { return colorNames_; }

    // Completion (see colorcompletion): flags are kept per table.
    void KeyPress(qint16& KeyAscii);
    // editActive: whether the grid has a cell edit open; nothing happens
    // otherwise (the result's selStart is -1 and text the given text). A
    // refused Backspace beeps through the port.
    colorcompletion::Result ProcessKeyPress(bool editActive, const QString& editText, int selStart);
    qint32 FindClosest(QString& ColorText, qint32& SelStart) const;

    qint32 CheckValues(qint32& errCol, const QVariant& options, const QVariant& optData1, const QVariant& optData2,
                       const RowValues& value, int columns) override;
    void Destroy() override;

    // The limit message: "Record:<n> not added." and the limit line.
    static QString LimitText(qint32 rowNumber);

protected:
    qint32 TableRules(qint32 fld, const QVariant& fldData, qint32 code, const QVariant& options,
                      const QVariant& optData1, const QVariant& optData2) override;

private:
    void SortColors();

    QStringList colorNames_;
    colorcompletion::Flags flags_;
};
