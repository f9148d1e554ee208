// "Add New Connector": the connector table's detail dialog. It adds a
// connector that another window names but the connector table lacks: its
// name, pins and, as the file settings ask, switches, lamp board and point
// and grid location. Rows the settings hide are taken out and the dialog
// shrinks by each. Every field is filtered and checked with its column's
// rule; OK adds the connector's switch rows when "Switches" is 1.
#pragma once

#include "model/modDetailDialog.h"

#include <QDialog>
#include <array>

class CTable;
class QLabel;
class QLineEdit;
class QPushButton;

class frmConnectorDetail : public QDialog, public IRecordDetailDialog {
    Q_OBJECT
public:
    static constexpr int FieldCount = 6;

    explicit frmConnectorDetail(CTable& parentTable);

    // --- IRecordDetailDialog
    CTable* ParentTable() const override { return table_; }
    bool HasTxtData(int index) const override { return index >= 0 && index < FieldCount; }
    QString txtData(int index) const override;
    void setTxtData(int index, const QString& text) override;
    QString txtResult() const override;
    void ShowModal() override;
    void Unload() override;

    int TableIndex() const;

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    // Checks and formats field i as the user leaves it; false when refused.
    bool txtData_LostFocus(int i);

    // The design height of the client area in twips and the one after the
    // settings took their rows out.
    static constexpr int DesignHeightTwips = 2730;
    int HeightTwips() const { return heightTwips_; }

    // The index of the field whose check failed; -1 when none.
    int ErrorField = -1;

    std::array<QLabel*, FieldCount> lblData{};
    std::array<QLineEdit*, FieldCount> txtDataBox{};
    QLineEdit* txtResultBox = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ensureLoaded();
    bool checkField(int i);
    int fieldIndex(QObject* o) const;
    CTable* table_;
    bool loaded_ = false;
    bool checking_ = false;
    int heightTwips_ = DesignHeightTwips;
};
