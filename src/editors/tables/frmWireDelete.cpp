/*
 * Asks in a modal dialog how far the deletion of a wire should reach and carries out the answer.
 * ShowFor lends the dialog the wire window for as long as exec runs; OK first takes the wire out
 * of the pin, splice and component tables if that was chosen, then deletes the grid's current row.
 * The other tables are those of the current netlist, so the wire window passed in has to belong to
 * it. One dialog object is kept and used again until Release.
 */
#include "editors/tables/frmWireDelete.h"

#include "editors/tables/ColorCells.h"
#include "editors/tables/frmWireTable.h"
#include "model/CComponentTable.h"
#include "model/CNetList.h"
#include "model/CPinTable.h"
#include "model/CSpliceTable.h"
#include "model/CWireTable.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "platform/legacy.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>
#include <memory>

namespace {
// Holds null until Instance fills it and again after Release.
std::unique_ptr<frmWireDelete>& instance()
{
    static std::unique_ptr<frmWireDelete> dialog;
    return dialog;
}

// An absent cell reads as empty text, which matches no wire, because empty names are turned away
// before the search.
QString cellText(const RowStore& rows, int r, int c)
{
    return rows.Contains(r, c) ? legacy::Trim(legacy::ToText(rows.Value(r, c))) : QString();
}

void refresh(CTable& table)
{
    if (table.TableForm && table.TableForm->IsLoaded()) table.TableForm->Refresh();
}
}  // namespace

frmWireDelete& frmWireDelete::Instance()
{
    // Builds the dialog on first use, and anew after a Release; a reference obtained before that
    // Release must no longer be used.
    if (!instance()) instance().reset(new frmWireDelete);
    return *instance();
}

void frmWireDelete::Release() { instance().reset(); }

frmWireDelete::frmWireDelete()
{
    setObjectName(QStringLiteral("frmWireDelete"));
    setWindowTitle(QStringLiteral("Delete Wire"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    optSingle = new QRadioButton(QStringLiteral("Delete just this entry in Wires"), this);
    optSingle->setObjectName(QStringLiteral("optSingle"));
    optMulti = new QRadioButton(QStringLiteral("Delete all entries of this Wire in other Tables "), this);
    optMulti->setObjectName(QStringLiteral("optMulti"));
    optSingle->setChecked(true);
    lblMulti = new QLabel(MultiText(), this);
    lblMulti->setObjectName(QStringLiteral("lblMulti"));
    lblMulti->setWordWrap(true);
    // Indents the explanation to stand under the option's caption rather than its button: an
    // indicator 13 pixels wide gives 19.
    lblMulti->setIndent(optMulti->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) + 6);
    layout->addWidget(optSingle);
    layout->addWidget(optMulti);
    layout->addWidget(lblMulti);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
}

QString frmWireDelete::MultiText()
{
    return QStringLiteral("Pins and components naming the wire keep their rows without it (a pin's wire becomes "
                          "\"(none)\", a component's wire cell is emptied); splice rows naming it are deleted.");
}

void frmWireDelete::ShowFor(frmWireTable& wires)
{
    wires_ = &wires;
    exec();
    // exec returns only when the dialog is closed, so the pointer is valid for the button handlers
    // and is dropped before the wire window can go away.
    wires_ = nullptr;
}

void frmWireDelete::RemoveWireFromOtherTables(const QString& wire)
{
    CNetList* net = modGlobals::g().CurrentNetlist;
    const QString n = legacy::Trim(wire);
    // An empty name must stop here, since it would match every row with a blank wire cell.
    if (!net || n.isEmpty()) return;
    if (CPinTable* pins = net->PinTable.get()) {
        RowStore& rows = pins->gridarray;
        for (int r = rows.LowerBound(1); r <= rows.UpperBound(1); ++r)
            if (modNames::SameName(cellText(rows, r, CPinTable::colWire), n)) rows.SetValue(r, CPinTable::colWire, colorcells::NoneText());
        // The cells were written straight into the row store, so an open window has to read them
        // again.
        refresh(*pins);
    }
    if (CSpliceTable* splices = net->SpliceTable.get()) {
        RowStore& rows = splices->gridarray;
        // Goes from the last row to the first because DeleteRow moves the later rows up. Going
        // forward with matches in rows 3 and 4, deleting 3 would turn 4 into 3 and the loop would
        // skip it.
        for (int r = rows.UpperBound(1); r >= rows.LowerBound(1); --r)
            if (modNames::SameName(cellText(rows, r, CSpliceTable::colWire), n)) rows.DeleteRow(r);
        refresh(*splices);
    }
    if (CComponentTable* components = net->ComponentTable.get()) {
        RowStore& rows = components->gridarray;
        for (int r = rows.LowerBound(1); r <= rows.UpperBound(1); ++r)
            for (int c : {int(CComponentTable::colWire1), int(CComponentTable::colWire2)})
                if (modNames::SameName(cellText(rows, r, c), n)) rows.SetValue(r, c, QString());
        refresh(*components);
    }
}

void frmWireDelete::OKButton_Click()
{
    if (wires_) {
        // The name is read from the current row, so this has to happen before that row is deleted.
        if (optMulti->isChecked())
            RemoveWireFromOtherTables(wires_->gridModel().cellText(wires_->grid().bookmark(), CWireTable::colWire));
        wires_->grid().deleteCurrentRow();
    }
    // The dialog object is used again, so after an OK the narrower choice is set for the next
    // wire.
    optSingle->setChecked(true);
    accept();
}

void frmWireDelete::CancelButton_Click() { reject(); }
