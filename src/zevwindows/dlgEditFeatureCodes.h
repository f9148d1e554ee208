// "Feature Codes": the program's feature codes at the left, the netlists at
// the right with a mark for each netlist the current code selects. Codes are
// added, named in place and deleted; OK writes FeatureCodeList from the
// working copy. Cancel, Escape and closing the window leave FeatureCodeList
// as it was and put the program's changed flags back to their values at the
// opening.
#pragma once

#include "zevwindows/FeatureCodes.h"

#include <QDialog>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

class dlgEditFeatureCodes : public QDialog {
    Q_OBJECT
public:
    explicit dlgEditFeatureCodes(QWidget* parent = nullptr);

    // Shows the dialog modally over the main window ("ID_FeatureCodes").
    static void ShowDialog();

    FeatureCodeEditor Editor;
    QTreeWidget* TDBGrid1 = nullptr;
    QTreeWidget* TDBGrid2 = nullptr;
    // The caption bars above the grids.
    QLabel* TDBGrid1Caption = nullptr;
    QLabel* TDBGrid2Caption = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnCheckAll = nullptr;
    QPushButton* btnUncheckAll = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QMenu* mnuFeatureCodes = nullptr;
    QAction* mnuAddFeatureCode = nullptr;
    QAction* mnuDeleteFeatureCode = nullptr;
    QAction* mnuRenameFeatureCode = nullptr;

    // Fills the netlist grid from the program's netlists.
    void FillNetlistGrid();
    void AddFeatureCode();
    void DeleteFeatureCode();
    // Starts editing the current code's name (the menu also marks the
    // program changed).
    void RenameFeatureCode(bool fromMenu);
    void CheckAll();
    void UncheckAll();
    // Readies the popup menu; gives false while a name is being edited.
    bool PreparePopup();
    // OK, however pressed: the name being typed is taken first, through its
    // checks; a refused name keeps the dialog open.
    void btnOK_Click();

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillFeatureGrid();
    void ShowMarks();
    void CurrentRowChanged();
    void OnNameEdited(QTreeWidgetItem* item);
    void OnMarkChanged(QTreeWidgetItem* item);

    bool filling_ = false;
    // Code names refused so far (a duplicate, a comma).
    int nameRefusals_ = 0;
    bool dataChangedAtOpen_ = false;
    bool changedSinceCompileAtOpen_ = false;
};
