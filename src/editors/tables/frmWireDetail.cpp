/*
 * Collects the name and two colours of a new wire in a modal dialog and hands them back as three
 * texts and a result word, without writing the wire row itself. Texts can be put in with
 * setTxtData before ShowModal; afterwards txtResult tells OK from CANCEL and txtData gives the
 * values. The colour texts are hidden fields that a successful OK fills from the combo boxes.
 * Typed keys and focus changes go through eventFilter, which applies the table's rules and queues
 * cboColor_Validate when a colour text is left. OK validates both boxes again, so it does not
 * depend on that queued call.
 */
#include "editors/tables/frmWireDetail.h"

#include "editors/frame/modFormSupport.h"
#include "editors/frame/modGridSupport.h"
#include "editors/tables/ColorCells.h"
#include "model/CColorTable.h"
#include "model/CTable.h"
#include "model/CWireTable.h"
#include "model/modGlobals.h"
#include "platform/comboboxes.h"
#include "platform/legacy.h"
#include "platform/ports.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the widgets only. The colour lists are filled by Form_Load, which ensureLoaded runs on
// the first setTxtData or ShowModal.
frmWireDetail::frmWireDetail(CTable& parentTable) : QDialog(nullptr), table_(&parentTable)
{
    setObjectName(QStringLiteral("frmWireDetail"));
    setWindowTitle(QStringLiteral("Add New Wire"));
    setModal(true);
    auto* grid = new QGridLayout;
    auto* lbl0 = new QLabel(QStringLiteral("Wire:"), this);
    txtData0 = new QLineEdit(this);
    txtData0->setObjectName(QStringLiteral("txtData0"));
    auto* lbl1 = new QLabel(QStringLiteral("Base Color:"), this);
    cboColor = new QComboBox(this);
    cboColor->setObjectName(QStringLiteral("cboColor"));
    auto* lbl2 = new QLabel(QStringLiteral("Stripe Color:"), this);
    cboColor2 = new QComboBox(this);
    cboColor2->setObjectName(QStringLiteral("cboColor2"));
    // NoInsert keeps typed texts out of the list. cboColor_Validate takes a text found in the list
    // as settled, so an unchecked text that got in there would pass from then on.
    for (QComboBox* box : {cboColor, cboColor2}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMaxVisibleItems(10);
        box->setMinimumWidth(150);
        box->lineEdit()->installEventFilter(this);
        box->installEventFilter(this);
        comboboxes::KeepTextOnCompletionKeys(box);
        comboboxes::WheelFromShownEntry(box);
    }
    txtData0->installEventFilter(this);
    grid->addWidget(lbl0, 0, 0);
    grid->addWidget(txtData0, 0, 1);
    grid->addWidget(lbl1, 1, 0);
    grid->addWidget(cboColor, 1, 1);
    grid->addWidget(lbl2, 2, 0);
    grid->addWidget(cboColor2, 2, 1);
    // These two never show: they hold the colours in the form for the store, which can differ from
    // what the boxes display.
    txtData1 = new QLineEdit(this);
    txtData2 = new QLineEdit(this);
    txtResultBox = new QLineEdit(QStringLiteral("CANCEL"), this);
    txtResultBox->setObjectName(QStringLiteral("txtResult"));
    for (QLineEdit* hidden : {txtData1, txtData2, txtResultBox}) hidden->hide();
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Enter moves on as Tab does: no button is pressed by it.
    for (QPushButton* b : {cmdOK, cmdCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    auto* top = new QHBoxLayout(this);
    top->addLayout(grid);
    top->addSpacing(12);
    top->addLayout(buttons);
    setTabOrder(txtData0, cboColor);
    setTabOrder(cboColor, cboColor2);
    setTabOrder(cboColor2, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

int frmWireDetail::TableIndex() const { return table_ ? table_->TableIndex : -1; }

// Rebuilds the list from the colour table, or with the "none" text alone when there is no such
// table. Clearing and refilling the box changes its edit text too, so the text is saved first and
// put back last.
void frmWireDetail::fillBox(QComboBox* box)
{
    QStringList items;
    if (CColorTable* colors = colorcells::Colors()) colors->FillComboItems(items);
    else items << colorcells::NoneText();
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    box->setEditText(text);
}

void frmWireDetail::Form_Load()
{
    loaded_ = true;
    txtData0->clear();
    txtData1->clear();
    txtData2->clear();
    // The result starts as CANCEL, so a dialog closed in another way than by OK reads as
    // cancelled.
    txtResultBox->setText(QStringLiteral("CANCEL"));
    for (QComboBox* box : {cboColor, cboColor2}) {
        box->clear();
        fillBox(box);
        // fillBox has just put the emptied text back, so the first entry and the "none" text must
        // be set after it.
        box->setCurrentIndex(0);
        box->setEditText(colorcells::NoneText());
        box->lineEdit()->selectAll();
    }
}

// Form_Load empties every field, so it may run only once for a showing: a second run from
// ShowModal would wipe a name that setTxtData put in before.
void frmWireDetail::ensureLoaded()
{
    if (!loaded_) Form_Load();
}

QString frmWireDetail::txtData(int index) const
{
    switch (index) {
    case 0: return txtData0->text();
    case 1: return txtData1->text();
    case 2: return txtData2->text();
    default: return QString();
    }
}

// An index outside 0 to 2 changes no field, just as txtData reads it as an empty text.
void frmWireDetail::setTxtData(int index, const QString& text)
{
    ensureLoaded();
    switch (index) {
    case 0: txtData0->setText(text); break;
    case 1: txtData1->setText(text); break;
    case 2: txtData2->setText(text); break;
    default: break;
    }
}

QString frmWireDetail::txtResult() const { return txtResultBox->text(); }

// The value of exec() is dropped; the outcome is read through txtResult.
void frmWireDetail::ShowModal()
{
    ensureLoaded();
    // The table owns the dialog; the main window is only what it stands over.
    modFormSupport::StandOverMainWindow(*this);
    txtData0->setFocus();
    txtData0->selectAll();
    exec();
}

// Only marks the form as not loaded. The texts and the result stay readable until the next
// setTxtData or ShowModal resets them.
void frmWireDetail::Unload()
{
    hide();
    loaded_ = false;
}

namespace {
// The rule the keys of a colour box follow: the colour table's for names.
const CFieldDef* ColorNameRule()
{
    CColorTable* colors = colorcells::Colors();
    // Null without a colour table; both users of the rule then leave the text unfiltered.
    return colors ? colors->FieldDef(1) : nullptr;
}
}  // namespace

// The rule can change the key, which the caller then inserts in place of the typed one, or refuse
// it by setting it to 0, which beeps. A "/" is handled here completely, as a request to complete
// the name, so it is always consumed.
bool frmWireDetail::ColorComboKeyPress(QComboBox* box, QChar& key)
{
    CColorTable* colors = colorcells::Colors();
    const CFieldDef* rule = ColorNameRule();
    QLineEdit* le = box->lineEdit();
    if (rule) {
        qint16 k = qint16(key.unicode());
        // The rule sees the box's whole text.
        rule->KeyPress(k, le->text());
        if (k == 0) {
            ports::beeper().Beep();
            return false;
        }
        key = QChar(char16_t(k));
    }
    if (key != QLatin1Char('/')) return true;
    QString s = box->currentText();
    const bool hadText = !s.isEmpty();
    if (!s.contains(QLatin1Char('/'))) s += QLatin1Char('/');
    // Measured before the lookup, as the end of the user's own part. "BL" becomes "BL/" and typed
    // is 3; if the lookup then makes it "BL/WH" with a selStart of 3, the last 2 characters are
    // selected and the next key replaces them. A "/" in an empty box looks nothing up.
    qint32 typed = qint32(s.size());
    qint32 selStart = 0;
    if (hadText && colors) colors->FindClosest(s, selStart);
    le->setText(s);
    if (selStart > 0 && selStart < s.size()) le->setSelection(typed, int(s.size()) - typed);
    return false;
}

bool frmWireDetail::cboColor_Validate(QComboBox* box)
{
    // A message box opened further down can let a queued validation run while this one is still
    // busy; the flag turns that second call away.
    if (validating_) return true;
    QString text = box->currentText();
    // The list is compared with case, so "red" goes on to the steps below when the list holds only
    // "RED".
    if (text.isEmpty() || box->findText(text, Qt::MatchExactly) >= 0) return true;
    // A text put in without the keys (pasted) is taken as they would have
    // typed it (capitals where they type capitals), as a colour cell takes
    // a paste.
    text = legacy::Trim(text);
    if (const CFieldDef* rule = ColorNameRule()) text = rule->Entered(text);
    box->setEditText(text);
    if (text.isEmpty()) return true;
    // Every path from here must reach the reset at the end: a return in between would leave
    // validation switched off for this dialog.
    validating_ = true;
    bool ok = true;
    // A "*" asks for a colour by its number: "*12" looks up "12". An unknown number empties the
    // box and keeps the focus there.
    if (text.startsWith(QLatin1Char('*'))) {
        CColorTable* colors = colorcells::Colors();
        const QString name = colors ? colors->GetColors(text.mid(1)) : QString();
        if (name.isEmpty()) {
            ports::MsgBox(QStringLiteral("Color not defined"), ports::Buttons::OK, ports::Icon::Critical);
            box->setEditText(QString());
            box->setFocus();
            ok = false;
        } else {
            box->setEditText(name);
        }
    } else if (CColorTable::IsNoColor(text)) {
        box->setEditText(colorcells::NoneText());
    } else {
        bool added = false;
        // A refusal here does not hold the focus by itself: a text in which CheckField finds
        // nothing wrong stays in the box and passes.
        if (colorcells::AcceptColorText(text, added)) {
            // A new colour joins this box's list only.
            if (added) fillBox(box);
            // Set after fillBox, which restores the text the box held before.
            box->setEditText(text);
        } else if (table_ && table_->CheckField(box == cboColor ? CWireTable::colBaseColor : CWireTable::colStripeColor,
                                                text, 1) != 0) {
            // A text no colour name can be (a pasted blank, too long: the
            // colour-name rule has said why) is no wire's colour either: the
            // box takes the focus back, and OK stores nothing.
            box->setFocus();
            box->lineEdit()->selectAll();
            ok = false;
        }
    }
    validating_ = false;
    return ok;
}

// Nothing is handed over until both colours and the name have passed. Each refusal returns early
// with the dialog open and the hidden fields and the result untouched.
void frmWireDetail::cmdOK_Click()
{
    for (QComboBox* box : {cboColor, cboColor2})
        if (!cboColor_Validate(box)) return;
    // A text kept after Cancel to its question names a colour the other box
    // has added since, in other letters: each box names its colour as the
    // colour table writes it.
    for (QComboBox* box : {cboColor, cboColor2})
        if (const QString known = colorcells::KnownColor(box->currentText()); !known.isEmpty())
            box->setEditText(known);
    // The name must be a valid new wire name, as its keys would have typed
    // it (capitals where they type capitals).
    if (const CFieldDef* rule = table_ ? table_->FieldDef(CWireTable::colWire) : nullptr) {
        const QString entered = rule->Entered(txtData0->text());
        if (entered != txtData0->text()) txtData0->setText(entered);
    }
    // Any answer but 0 refuses the name, which is then selected for retyping. Without a parent
    // table the name is taken unchecked.
    if (table_ && table_->CheckField(CWireTable::colWire, txtData0->text(), 0) != 0) {
        txtData0->setFocus();
        txtData0->selectAll();
        return;
    }
    // CellColor turns the text a box shows into the one a wire row holds, so the hidden fields
    // must be filled from it and not from the boxes directly.
    auto colour = [](const QComboBox* box) { return CColorTable::CellColor(box->currentText()); };
    txtData1->setText(colour(cboColor));
    txtData2->setText(colour(cboColor2));
    txtResultBox->setText(QStringLiteral("OK"));
    modGlobals::SetDataChanged(true);
    accept();
}

void frmWireDetail::cmdCancel_Click()
{
    txtResultBox->setText(QStringLiteral("CANCEL"));
    reject();
}

// Returning true consumes the event before the widget sees it. box is the colour box the event
// belongs to, whether it came from the box or its line edit, and null for the name field.
bool frmWireDetail::eventFilter(QObject* watched, QEvent* event)
{
    QComboBox* box = nullptr;
    for (QComboBox* b : {cboColor, cboColor2})
        if (watched == b || watched == b->lineEdit()) box = b;
    if (event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        // Taken here so that Escape goes through cmdCancel_Click, which also writes the result.
        if (e->key() == Qt::Key_Escape) {
            cmdCancel_Click();
            return true;
        }
        if (enter) {
            // Shift+Enter goes back one field, as Shift+Tab does.
            if (e->modifiers() & Qt::ShiftModifier) focusNextPrevChild(false);
            else focusNextPrevChild(true);
            return true;
        }
        // A key held with Ctrl (Ctrl+V, Ctrl+C...) types nothing: the box
        // acts on it.
        const QString t = e->text();
        // Shift and the keypad flag are dropped before the comparison, so Ctrl+Shift+V counts as
        // Ctrl alone. Ctrl with Alt does not, and is still filtered as typing: AltGr characters
        // arrive that way on Windows.
        const Qt::KeyboardModifiers held = e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        if (t.size() == 1 && t.at(0).isPrint() && held != Qt::ControlModifier) {
            QChar key = t.at(0);
            if (box && watched == box->lineEdit()) {
                if (!ColorComboKeyPress(box, key)) return true;
            } else if (watched == txtData0) {
                int k = key.unicode();
                // selectionStart() is -1 when nothing is selected; the cursor position then serves
                // as the start, with a length of 0.
                modGridSupport::DetailTextKeyPress(*this, 0, k, txtData0->selectionStart() >= 0 ? txtData0->selectionStart() : txtData0->cursorPosition(),
                                                   int(txtData0->selectedText().size()));
                if (k == 0) {
                    ports::beeper().Beep();
                    return true;
                }
                key = QChar(char16_t(k));
            }
            // The event itself still carries the typed character. When the rule changed it, say
            // "a" to "A", the new one is inserted here, over any selection, and the event is
            // consumed; an unchanged key goes on to the widget.
            if (key != t.at(0)) {
                if (auto* le = qobject_cast<QLineEdit*>(watched)) le->insert(QString(key));
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusIn) {
        // Queued, because a selection made at once would be lost to the mouse click that brought
        // the focus.
        if (auto* le = qobject_cast<QLineEdit*>(watched)) QMetaObject::invokeMethod(le, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (event->type() == QEvent::FocusOut && box && watched == box->lineEdit()) {
        // Leaving the box for a button of this dialog or another field.
        auto* fe = static_cast<QFocusEvent*>(event);
        // Opening the drop-down list or switching to another window does not count as leaving. The
        // check is queued so that the new focus has settled: it is skipped when the box has the
        // focus back or Cancel has it, which lets the user cancel with an unfinished colour.
        if (fe->reason() != Qt::PopupFocusReason && fe->reason() != Qt::ActiveWindowFocusReason && isVisible())
            QMetaObject::invokeMethod(this, [this, box] { if (isVisible() && !box->hasFocus() && focusWidget() != cmdCancel) cboColor_Validate(box); }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}
