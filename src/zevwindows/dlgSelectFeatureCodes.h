// "Select Feature Codes": the feature codes that select netlists, all marked
// at first; Check All, Uncheck All and Import of a list file mark them. OK
// appends the marked codes' whole entries to SelectedFeatureCodes; Cancel or
// closing the window ends the ZEV test compile.
#pragma once

#include <QDialog>
#include <QStringList>

class QPushButton;
class QTreeWidget;

class dlgSelectFeatureCodes : public QDialog {
    Q_OBJECT
public:
    explicit dlgSelectFeatureCodes(QWidget* parent = nullptr);

    // Shows the dialog modally; true after OK.
    static bool Run(QWidget* parent);

    // The names of the marked rows, in row order.
    QStringList MarkedCodes() const;
    void SetAllMarks(bool marked);
    // Asks, then marks the codes a list file names.
    void ImportList();
    void btnImport_Click();
    void btnOK_Click();

    QTreeWidget* TDBGrid1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnCheckAll = nullptr;
    QPushButton* btnUncheckAll = nullptr;
    QPushButton* btnImport = nullptr;
};
