// The row clipboard of a table window: copy, cut and paste whole rows (the
// pasted rows pass the row check one by one), and paste of text into the
// cell being edited.
#include "editors/frame/TableEditorTemplate.h"

#include "editors/frame/modGridSupport.h"
#include "model/CTable.h"
#include "model/modDataValidation.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "platform/textcodec.h"

#include <QHash>

#include <QScopedValueRollback>
#include <algorithm>

bool TableEditorTemplate::CopyLines()
{
    if (!d_.hasLineCopy) return false;
    const QList<int>& selected = controller_.selectedBookmarks();
    const int k = d_.copyWidth;
    QStringList data{QStringLiteral("$CopyData"), QString::number(TableIndex()),
                     QString::number(k * int(selected.size()))};
    // The rows as the grid shows them.
    const RowStore& rows = model_.store() ? *model_.store() : table_->gridarray;
    for (int b : selected) {
        const int r = rows.LowerBound(1) + b - 1;
        for (int c = 0; c < k; ++c)
            data.append(rows.Contains(r, c) ? legacy::Trim(legacy::ToText(rows.Value(r, c))) : QString());
    }
    data << QString() << QString();
    modGlobals::g().CopyData = data;
    return true;
}

bool TableEditorTemplate::CutLines()
{
    // A read-only window cuts nothing (and so hands the clipboard nothing).
    if (!d_.hasLineCopy || readOnly_) return false;
    CopyLines();
    DeleteLines();
    return true;
}

bool TableEditorTemplate::ReplaceSelText(const QString& text)
{
    EnterCellText(text, false);
    return true;
}

bool TableEditorTemplate::EnterCellText(const QString& text, bool wholeCell)
{
    GridController& c = controller_;
    if (c.bookmark() < 1 || c.col() < 0 || c.col() >= model_.columnCount() || model_.column(c.col()).locked ||
        model_.readOnly())
        return false;
    using namespace modDataValidation;
    const QString old = c.text();
    const int start = wholeCell ? 0 : std::clamp(c.selStart(), 0, int(old.size()));
    const int length = wholeCell ? int(old.size()) : std::clamp(c.selLength(), 0, int(old.size()) - start);
    // Text put in meets the rule of typing as a whole: each character as the
    // column's typing puts it in (a small letter as a capital...), and no
    // more characters than typing lets in. Text typing would refuse is not
    // put in: the message names what is refused, and the cell keeps its text
    // with the user in it.
    QString taken;
    taken.reserve(text.size());
    QHash<char16_t, int> ruled;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        auto it = ruled.constFind(ch.unicode());
        if (it == ruled.constEnd()) {
            int key = ch.unicode();
            FilterPastedKey(key);
            it = ruled.insert(ch.unicode(), key);
        }
        if (*it == 0) {
            ShowValidationError(textcodec::CanStore(ch) ? RefusedCharacter : UnstorableCharacter,
                                QVariant(textcodec::CharacterName(text, i)));
            modGridSupport::RefreshGridEdit(c);
            return false;
        }
        taken += QChar(char16_t(*it));
    }
    const QString now = QString(old).replace(start, length, taken);
    const CFieldDef* rule = table_->FieldDef(c.col());
    // A number keeps the form its keys give it: "-" first only, one ".", no
    // more places than the column takes.
    if (rule && !rule->ReadOnly() && rule->IsNumber()) {
        if (const qsizetype at = rule->NumberFormBreak(now); at >= 0) {
            // A digit breaks it only past the places the column takes.
            if (now[at] >= u'0' && now[at] <= u'9') ShowValidationError(TooManyDecimals, rule);
            else ShowValidationError(RefusedCharacter, QVariant(textcodec::CharacterName(now, at)));
            modGridSupport::RefreshGridEdit(c);
            return false;
        }
    }
    // A text no longer than its column takes as its check measures it (a
    // setting lifts that length for texts); a number no longer than typing
    // lets it be.
    if (rule && !rule->ReadOnly() &&
        (rule->eFieldType == CFieldDef::Text ? CheckText(now, false, rule->Length) == TooLong
                                             : now.size() > rule->Length)) {
        ShowValidationError(TooLong, rule->Length);
        modGridSupport::RefreshGridEdit(c);
        return false;
    }
    // The text goes into the cell's editor, opened as the keys open it, a
    // whole text (Replace) as a paste: the cell shows what it was given, and
    // still shows it, in edit, when its check refuses it.
    if (!c.editActive() && !c.setEditActive(true)) return false;
    c.setText(now);
    c.setCellSelection(start + int(taken.size()), 0);
    c.refresh();
    return true;
}

qint32 TableEditorTemplate::RefusePastedValue(int row, int width, qint32& errCol)
{
    const RowStore& rows = table_->gridarray;
    for (int c = 0; c < width && rows.Contains(row, c); ++c) {
        const CFieldDef* rule = table_->FieldDef(c);
        const QVariant& value = rows.Value(row, c);
        if (!rule || rule->ReadOnly() || legacy::Trim(legacy::ToText(value)).isEmpty()) continue;
        const qint32 code = rule->Check(value);
        if (code == 0) continue;
        modDataValidation::ShowFieldError(code, rule, value);
        for (int g = 0; g < model_.columnCount(); ++g)
            if (model_.column(g).storeColumn == c && model_.column(g).visible) errCol = g;
        return code;
    }
    return 0;
}

bool TableEditorTemplate::PasteLines()
{
    if (!d_.hasLineCopy) return false;
    if (readOnly_) return true;
    const bool checkFailed = modGlobals::g().CheckFailed;
    pasteLinesChecked();
    if (!d_.setsCheckFailed) modGlobals::g().CheckFailed = checkFailed;
    return true;
}

bool TableEditorTemplate::pasteLinesChecked()
{
    const QStringList data = modGlobals::g().CopyData;
    const int k = std::max(1, d_.copyWidth);
    // The rows must be this table's and the count must match the values.
    bool ok = data.size() >= 5 && data[0] == QLatin1String("$CopyData");
    bool okId = false, okCount = false;
    const int id = ok ? data[1].toInt(&okId) : 0;
    const int count = ok ? data[2].toInt(&okCount) : 0;
    ok = ok && okId && okCount && id == TableIndex() && count >= 0 && count % k == 0 && data.size() == count + 5;
    if (!ok) {
        ports::MsgBox(QStringLiteral("Invalid Data type for table selected"), ports::Buttons::OK, ports::Icon::Critical,
                      QStringLiteral("Paste Aborted"));
        return true;
    }
    if (controller_.rowDirty() && !controller_.update()) return true;

    // Each row is added at the end of the store and checked there, as the
    // current row (a check compares the row with the others, wherever they
    // stand; the index answers without a pass over the table per row). The
    // rows added then move to where the paste goes, in one pass.
    RowStore& rows = table_->gridarray;
    const int at = controller_.isAddNewRow() || controller_.bookmark() < 1 ? rows.RowCount() + 1 : controller_.bookmark();
    int added = 0;
    int stored = 0;
    // Rows stored under a name an answer gave them: the rows copied stay.
    QList<int> renamed;
    bool refused = false;
    // The paste ended at the table's limit, before a row that would pass.
    bool beyondLimit = false;
    const int bookmarkBefore = controller_.bookmark();
    qint32 errCol = 0;
    {
        modDataValidation::MatchIndexScope index;
        const QScopedValueRollback pasting(pastingRows_, true);
        for (int i = 3; i + k - 1 <= count + 2; i += k) {
            if ((checkResult_ = RefuseRowsBeyondRecord(1)) != 0) break;
            const quint64 before = rows.Revision();
            const int row = rows.LowerBound(1) + rows.RowCount();
            rows.InsertRow(row);
            // Each value as the column's keys would have typed it, and one
            // its column takes stored as a typed one is (a number as the
            // number, "007" as 7): as the saved program gives it back.
            for (int c = 0; c < k; ++c) {
                if (!rows.Contains(row, c)) continue;
                const CFieldDef* rule = table_->FieldDef(c);
                const QString entered = rule ? rule->Entered(data[i + c]) : data[i + c];
                const bool taken = rule && rule->Check(entered) == 0;
                rows.SetValue(row, c, taken ? rule->StoredValue(entered) : QVariant(entered));
            }
            index.RowAdded(rows, row, before);
            ++added;
            const int b = rows.RowCount();
            controller_.placeAt(b);
            errCol = 0;
            // The columns' rules first, as for a typed cell; then the checks
            // and questions of a typed row as it is left, which name a value
            // missing in the window's words.
            checkResult_ = RefusePastedValue(row, k, errCol);
            if (checkResult_ == 0) {
                const quint64 beforeCheck = rows.Revision();
                bool declined = false;
                pastedRowRenamed_ = false;
                checkResult_ = RowRefusal(errCol, declined);
                // A name an answer gave the row (Add New Connector...) is
                // the row's in the store.
                if (model_.hasPending() && model_.pendingBookmark() == b) model_.commitPending();
                if (rows.Revision() != beforeCheck) index.RowChanged(rows, row, beforeCheck);
            }
            // A value the row check leaves alone (a column it does not
            // check) must still be one the program file can hold.
            for (int c = 0; checkResult_ == 0 && c < k && rows.Contains(row, c); ++c) {
                if ((checkResult_ = RefuseUnstorable(c, rows.Value(row, c))) == 0) continue;
                errCol = controller_.col();
                for (int g = 0; g < model_.columnCount(); ++g)
                    if (model_.column(g).storeColumn == c && model_.column(g).visible) errCol = g;
            }
            if ((refused = checkResult_ != 0)) break;
            if ((beyondLimit = PastedRowBeyondLimit())) {
                rows.DeleteRow(row);
                --added;
                break;
            }
            const quint64 beforeHook = rows.Revision();
            OnRowPasted(b);
            index.RowChanged(rows, row, beforeHook);
            if (pastedRowRenamed_) renamed << i;
            ++stored;
        }
    }
    if (added > 0) {
        rows.MoveLastRows(added, rows.LowerBound(1) + at - 1);
        controller_.reopen(at + added - 1);
    } else if (beyondLimit) {
        controller_.reopen(bookmarkBefore);
    }
    if (refused) {
        // The row stays as the row being edited: the user corrects it
        // (leaving it checks it again) or abandons it with Escape.
        controller_.setCol(errCol);
        insertPending_ = true;
        InsertMode = 1;
        controller_.markRowChanged();
        SetEditMode(true);
        modGlobals::g().CheckFailed = true;
        modGridSupport::RefreshGridEdit(controller_);
    }
    // The rows stored are the table's now; the others (the row refused, in
    // edit, and those after it; a row stored under another name) wait on
    // the clipboard for the next paste.
    QStringList left = data.mid(0, 3);
    for (int i : renamed) left += data.mid(i, k);
    left += data.mid(3 + stored * k, count - stored * k);
    left[2] = QString::number(left.size() - 3);
    left << QString() << QString();
    modGlobals::g().CopyData = left;
    modGlobals::SetDataChanged(true);
    modGlobals::ShowRecordCount(true);
    return true;
}
