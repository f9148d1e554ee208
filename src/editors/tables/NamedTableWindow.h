// The base of the windows whose rows carry a name in column 0 (connectors,
// wires): the line buttons, Next (F5: a new row at the end named after the
// last row's name, from a base name in an empty table), Edit (the window's
// own companion table) and Find.
#pragma once

#include "editors/frame/TableEditorTemplate.h"

class QPushButton;

class NamedTableWindow : public TableEditorTemplate {
    Q_OBJECT
public:
    // What differs between the windows: the Next tip and base name, the Edit
    // button's caption and tip.
    struct NamedButtons {
        QString nextTip;
        QString nextBase;
        QString editCaption;
        QString editTip;
    };

    void cmdNext_Click();
    virtual void cmdEdit_Click() = 0;
    void cmdFind_Click();

    // The row the last Next started (1-based), 0 before any.
    int NewRowNumber() const { return newRow_; }

    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdInsert = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdFind = nullptr;

protected:
    NamedTableWindow(CTable& table, const TableWindowDescriptor& descriptor, NamedButtons buttons);

    void CreateButtons(QHBoxLayout* row) override;
    void SetButtonsEnabled(bool enabled) override;
    bool FunctionKey(int keyCode) override;

private:
    NamedButtons buttons_;
    int newRow_ = 0;
};
