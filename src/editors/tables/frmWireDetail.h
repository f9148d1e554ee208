// "Add New Wire": the wire table's detail dialog. It adds a wire that another
// window names but the wire table lacks: its name (filtered and checked with
// the wire column's rules) and its two colours (combo boxes with completion,
// "*" and a colour number, and a new colour added on the spot).
#pragma once

#include "model/modDetailDialog.h"

#include <QDialog>

class CTable;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmWireDetail : public QDialog, public IRecordDetailDialog {
    Q_OBJECT
public:
    explicit frmWireDetail(CTable& parentTable);

    // --- IRecordDetailDialog
    CTable* ParentTable() const override { return table_; }
    bool HasTxtData(int index) const override { return index >= 0 && index < 3; }
    QString txtData(int index) const override;
    void setTxtData(int index, const QString& text) override;
    QString txtResult() const override;
    void ShowModal() override;
    void Unload() override;

    int TableIndex() const;

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    // Leaving a colour box: a text not in its list is resolved (see the
    // colour rules). false: the box keeps the focus.
    bool cboColor_Validate(QComboBox* box);
    // A key typed into a colour box; false: the key is consumed.
    bool ColorComboKeyPress(QComboBox* box, QChar& key);

    QLineEdit* txtData0 = nullptr;
    QLineEdit* txtData1 = nullptr;  // hidden: base colour for the store
    QLineEdit* txtData2 = nullptr;  // hidden: stripe colour for the store
    QLineEdit* txtResultBox = nullptr;
    QComboBox* cboColor = nullptr;
    QComboBox* cboColor2 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ensureLoaded();
    void fillBox(QComboBox* box);
    CTable* table_;
    bool loaded_ = false;
    bool validating_ = false;
};
