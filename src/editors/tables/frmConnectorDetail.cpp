/*
 * Takes one connector's values in six text fields and runs them as a modal dialog on behalf of a
 * table. A caller may preset fields with setTxtData, then calls ShowModal and reads the outcome
 * from txtResult and txtData. While the dialog is open, eventFilter sees the keys and focus
 * changes of the fields and buttons, filters what is typed and sends a field being left through
 * checkField. OK repeats that check from the name on and stops at the first refusal. ErrorField
 * and checking_ keep these checks from setting each other off.
 */
#include "editors/tables/frmConnectorDetail.h"

#include "editors/frame/modFormSupport.h"
#include "editors/frame/modGridSupport.h"
#include "editors/tables/ParamValues.h"
#include "model/CConnectorTable.h"
#include "model/CNetList.h"
#include "model/CSwitchesTable.h"
#include "model/modDataValidation.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "platform/ports.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>
#include <QLineEdit>
#include <QPushButton>

using tablewindows_params::ParamValue;

namespace {
// The dialog is laid out in twips, 15 to the pixel.
int px(int twips) { return (twips + 7) / 15; }
// The least width of the dialog: px makes (3735 + 7) / 15 = 249 pixels of it.
constexpr int kWidthTwips = 3735;
constexpr int kRowTwips = 360;
// The order is that of the field indexes, which checkField also hands to the table as column
// numbers, so labels, fields and columns must stay in step.
const char* const kLabels[] = {"Connector Name:", "Pins:", "Switches:", "Lamp Board:", "Lamp Point:", "Grid Location:"};
}  // namespace

frmConnectorDetail::frmConnectorDetail(CTable& parentTable) : QDialog(nullptr), table_(&parentTable)
{
    setObjectName(QStringLiteral("frmConnectorDetail"));
    setWindowTitle(QStringLiteral("Add New Connector"));
    setModal(true);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    for (int i = 0; i < FieldCount; ++i) {
        lblData[size_t(i)] = new QLabel(QString::fromLatin1(kLabels[i]), this);
        lblData[size_t(i)]->setObjectName(QStringLiteral("lblData%1").arg(i));
        lblData[size_t(i)]->setFont(font);
        txtDataBox[size_t(i)] = new QLineEdit(this);
        txtDataBox[size_t(i)]->setObjectName(QStringLiteral("txtData%1").arg(i));
        txtDataBox[size_t(i)]->setFont(font);
        txtDataBox[size_t(i)]->installEventFilter(this);
    }
    // Holds the answer the caller reads. Only cmdOK_Click writes OK, so a freshly loaded dialog
    // closed by its window frame reads as CANCEL.
    txtResultBox = new QLineEdit(QStringLiteral("CANCEL"), this);
    txtResultBox->setObjectName(QStringLiteral("txtResult"));
    txtResultBox->hide();
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {cmdOK, cmdCancel}) {
        // Enter moves on as Tab does: no button is pressed by it.
        b->setAutoDefault(false);
        b->setDefault(false);
        b->installEventFilter(this);
    }
    // Only the heights are final here: Form_Load moves both buttons sideways and keeps their y.
    cmdOK->setGeometry(px(2520), px(120), px(1155), px(372));
    cmdCancel->setGeometry(px(2520), px(600), px(1155), px(372));
    // Pins first, the name last.
    for (int i = 1; i + 1 < FieldCount; ++i) setTabOrder(txtDataBox[size_t(i)], txtDataBox[size_t(i + 1)]);
    setTabOrder(txtDataBox[FieldCount - 1], cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    setTabOrder(cmdCancel, txtDataBox[0]);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

int frmConnectorDetail::TableIndex() const { return table_ ? table_->TableIndex : -1; }

// Puts the dialog into its starting state: default texts, the rows the settings ask for without
// gaps, and a fixed size to match. It overwrites what the fields held, so ensureLoaded runs it
// once until the next Unload.
void frmConnectorDetail::Form_Load()
{
    loaded_ = true;
    ErrorField = -1;
    txtResultBox->setText(QStringLiteral("CANCEL"));
    // Labels are never narrower than their text; the fields and buttons
    // move right when a label needs it.
    auto fit = [](QLabel* l, int designPx) { return std::max(designPx, l->sizeHint().width()); };
    lblData[0]->setGeometry(px(120), px(120), fit(lblData[0], px(1275)), px(285));
    txtDataBox[0]->setGeometry(px(120), px(360), px(2055), px(315));
    txtDataBox[0]->clear();
    // Which rows the settings show; a hidden row moves the ones below it up.
    const bool shown[FieldCount] = {true, true, ParamValue("Switches") != 0, ParamValue("LampPin") != 0,
                                    ParamValue("LampPin") != 0, ParamValue("GridLocation") != 0};
    // The labels from Pins down share the width of the widest shown one, so their fields line up.
    // At 73 pixels the fields start at 8 + 73 + 2 = 83 and the buttons stay at 168, as 83 + 49 + 8
    // is only 140; from a width of 102 on the buttons move too.
    int labelWidth = px(1095);
    for (int i = 1; i < FieldCount; ++i)
        if (shown[i]) labelWidth = fit(lblData[size_t(i)], labelWidth);
    const int fieldX = std::max(px(1200), px(120) + labelWidth + 2);
    const int buttonX = std::max(px(2520), fieldX + px(735) + px(120));
    cmdOK->move(buttonX, cmdOK->y());
    cmdCancel->move(buttonX, cmdCancel->y());
    int hidden = 0;
    for (int i = 1; i < FieldCount; ++i) {
        QLineEdit* field = txtDataBox[size_t(i)];
        QLabel* label = lblData[size_t(i)];
        // Hidden fields are reset as well, so no text of an earlier use stays in them.
        field->setText(i == CConnectorTable::colGrid ? QString() : QStringLiteral("0"));
        field->setVisible(shown[i]);
        label->setVisible(shown[i]);
        if (!shown[i]) {
            ++hidden;
            continue;
        }
        // With only Switches hidden, Lamp Board (i = 3) gets 840 + 720 - 360 = 1200 twips, the
        // place Switches would have had.
        const int top = 840 + kRowTwips * (i - 1) - kRowTwips * hidden;
        field->setGeometry(fieldX, px(top), px(735), px(315));
        label->setGeometry(px(120), px(top + 60), labelWidth, px(285));
    }
    heightTwips_ = DesignHeightTwips - kRowTwips * hidden;
    setFixedSize(std::max(px(kWidthTwips), buttonX + cmdOK->width() + px(60)), px(heightTwips_));
}

void frmConnectorDetail::ensureLoaded()
{
    if (!loaded_) Form_Load();
}

// Does not load the form: the texts stay readable after Unload, which leaves them in place. An
// index out of range gives an empty string.
QString frmConnectorDetail::txtData(int index) const
{
    return HasTxtData(index) ? txtDataBox[size_t(index)]->text() : QString();
}

// Loading comes first; otherwise ShowModal would load the form later and wipe the text set here.
void frmConnectorDetail::setTxtData(int index, const QString& text)
{
    ensureLoaded();
    if (HasTxtData(index)) txtDataBox[size_t(index)]->setText(text);
}

QString frmConnectorDetail::txtResult() const { return txtResultBox->text(); }

void frmConnectorDetail::ShowModal()
{
    ensureLoaded();
    // The table owns the dialog; the main window is only what it stands over.
    modFormSupport::StandOverMainWindow(*this);
    // The cursor starts in Pins, its text selected.
    txtDataBox[1]->setFocus();
    txtDataBox[1]->selectAll();
    // Blocks until accept or reject; the answer is then in txtResult.
    exec();
}

// Destroys nothing. Dropping the flag makes the next setTxtData or ShowModal start again from the
// defaults.
void frmConnectorDetail::Unload()
{
    hide();
    loaded_ = false;
}

// Runs field i through its column's rule: the text is first brought to its typed form, then
// checked, and formatted only when accepted. A refusal leaves the field's index in ErrorField.
bool frmConnectorDetail::checkField(int i)
{
    // A field the settings hide passes unchecked. isVisibleTo asks whether the field would show
    // with the dialog, so the answer holds even while the dialog itself is not on screen.
    if (!table_ || !txtDataBox[size_t(i)]->isVisibleTo(this)) return true;
    auto* connectors = dynamic_cast<CConnectorTable*>(table_);
    QLineEdit* field = txtDataBox[size_t(i)];
    // A pasted text as the field's keys would have typed it (capitals where
    // they type capitals).
    if (const CFieldDef* rule = table_->FieldDef(i)) {
        const QString entered = rule->Entered(field->text());
        if (entered != field->text()) field->setText(entered);
    }
    // While this is set, eventFilter ignores a FocusOut, so focus lost during the check does not
    // start a second one.
    checking_ = true;
    // With no row: the name must not be in the table at all.
    const qint32 code = table_->CheckField(i, field->text(), 0);
    checking_ = false;
    if (code != 0) {
        ErrorField = i;
        return false;
    }
    if (connectors) field->setText(connectors->FormatField(i, field->text()));
    ErrorField = -1;
    return true;
}

// Suppose Pins fails and the focus has already reached Switches: ErrorField is 1, so when the
// focus is taken back, leaving Switches is not checked. Two bad fields thus cannot pull the focus
// to and fro.
bool frmConnectorDetail::txtData_LostFocus(int i)
{
    // A field whose check failed keeps its turn.
    if (ErrorField >= 0 && ErrorField != i) return true;
    if (checkField(i)) return true;
    QLineEdit* field = txtDataBox[size_t(i)];
    // Queued because the focus change that led here is still under way; the field takes the focus
    // back once that is finished.
    QMetaObject::invokeMethod(field, [field] {
        field->setFocus();
        field->selectAll();
    }, Qt::QueuedConnection);
    return false;
}

// Accepts the dialog only when the fields pass. The connector's own row is not written here; its
// values stay in the fields for the caller.
void frmConnectorDetail::cmdOK_Click()
{
    // Every shown field must pass its check; the failed one takes the focus.
    for (int i = 0; i < FieldCount; ++i) {
        if (checkField(i)) continue;
        txtDataBox[size_t(i)]->setFocus();
        txtDataBox[size_t(i)]->selectAll();
        return;
    }
    if (ParamValue("Switches") == 1) {
        if (legacy::Trim(txtDataBox[2]->text()).isEmpty()) txtDataBox[2]->setText(QStringLiteral("0"));
        // The table's own netlist goes first; the current one serves a table that has none.
        CNetList* net = table_ && table_->netlist() ? table_->netlist() : modGlobals::g().CurrentNetlist;
        if (net && net->SwitchesTable) {
            // The bounds keep the cast to qint16 from wrapping: 40000 becomes 32767, where a bare
            // cast would give -25536.
            const qint32 n = qBound<qint32>(0, modDataValidation::ToLong(txtDataBox[2]->text()), 32767);
            net->SwitchesTable->AddNewSwitch(txtDataBox[0]->text(), qint16(n));
            if (net->SwitchesTable->TableForm && net->SwitchesTable->TableForm->IsLoaded())
                net->SwitchesTable->TableForm->Refresh();
        }
    }
    // Must be set before accept, which ends the exec in ShowModal.
    txtResultBox->setText(QStringLiteral("OK"));
    modGlobals::SetDataChanged(true);
    accept();
}

void frmConnectorDetail::cmdCancel_Click()
{
    txtResultBox->setText(QStringLiteral("CANCEL"));
    reject();
}

// Gives -1 for the two buttons, which share the event filter; the field branches of eventFilter
// rely on that.
int frmConnectorDetail::fieldIndex(QObject* o) const
{
    for (int i = 0; i < FieldCount; ++i)
        if (txtDataBox[size_t(i)] == o) return i;
    return -1;
}

// Returning true swallows an event; what is not handled goes on to the widget. Escape cancels from
// any field or button, and Enter in a field moves the focus on, or back with Shift.
bool frmConnectorDetail::eventFilter(QObject* watched, QEvent* event)
{
    const int i = fieldIndex(watched);
    if (event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        if (e->key() == Qt::Key_Escape) {
            cmdCancel_Click();
            return true;
        }
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            if (i >= 0 || (e->modifiers() & Qt::ShiftModifier)) {
                focusNextPrevChild(!(e->modifiers() & Qt::ShiftModifier));
                return true;
            }
            return false;
        }
        // A key held with Ctrl (Ctrl+V, Ctrl+C...) types nothing: the box
        // acts on it.
        const QString t = e->text();
        // Shift and the keypad flag do not count, so Ctrl+Shift+V is left to the box too. Ctrl
        // with Alt, as AltGr may arrive, differs from Ctrl alone and is filtered as typing.
        const Qt::KeyboardModifiers held = e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        if (i >= 0 && t.size() == 1 && t.at(0).isPrint() && held != Qt::ControlModifier) {
            QLineEdit* field = txtDataBox[size_t(i)];
            int key = t.at(0).unicode();
            // selectionStart is -1 without a selection, so the cursor position stands in for it.
            const int selStart = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
            modGridSupport::DetailTextKeyPress(*this, i, key, selStart, int(field->selectedText().size()));
            if (key == 0) return true;
            // The filter may swap the key: if 'a' (97) comes back as 'A' (65), the new character
            // is inserted over any selection and the original event is swallowed. An unchanged key
            // falls through to the box, and a 0 was refused above.
            if (key != t.at(0).unicode()) {
                field->insert(QString(QChar(char16_t(key))));
                return true;
            }
        }
    } else if (i >= 0 && event->type() == QEvent::FocusIn) {
        QLineEdit* field = txtDataBox[size_t(i)];
        // Queued so that it runs after a mouse click that gave the focus; the click places the
        // cursor and would drop a selection made now.
        QMetaObject::invokeMethod(field, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (i >= 0 && event->type() == QEvent::FocusOut && !checking_) {
        auto* fe = static_cast<QFocusEvent*>(event);
        // A message box or a popup taking the focus, or Cancel, is no leaving.
        if (fe->reason() != Qt::ActiveWindowFocusReason && fe->reason() != Qt::PopupFocusReason && isVisible()
            && QApplication::focusWidget() != cmdCancel)
            txtData_LostFocus(i);
    }
    return QDialog::eventFilter(watched, event);
}
