// A detail dialog for tests: ShowModal "types" the prepared values and
// confirms or cancels as told, like the window layer's dialogs would.
#pragma once

#include "model/modDetailDialog.h"

#include <QMap>
#include <functional>

namespace testsupport {

class ScriptedDetailDialog : public IRecordDetailDialog {
public:
    explicit ScriptedDetailDialog(CTable* parent) : parent_(parent) {}

    CTable* ParentTable() const override { return parent_; }
    bool HasTxtData(int index) const override { return index >= 0 && index < boxes; }
    QString txtData(int index) const override { return data.value(index); }
    void setTxtData(int index, const QString& text) override { data[index] = text; }
    QString txtResult() const override { return result; }
    void ShowModal() override
    {
        ++shows;
        shownName = data.value(0);
        for (auto it = typed.cbegin(); it != typed.cend(); ++it) data[it.key()] = it.value();
        result = confirm ? QStringLiteral("OK") : QStringLiteral("CANCEL");
        if (confirm && onOK) onOK(*this);
    }
    void Unload() override
    {
        ++unloads;
        data.clear();
    }

    int boxes = 6;              // txtData 0 .. boxes-1 exist
    QMap<int, QString> typed;   // what the user types while the dialog is shown
    bool confirm = false;
    std::function<void(ScriptedDetailDialog&)> onOK;  // the dialog's own OK work
    QMap<int, QString> data;
    QString result;
    QString shownName;
    int shows = 0;
    int unloads = 0;

private:
    CTable* parent_;
};

// Makes every detail dialog a ScriptedDetailDialog for its lifetime.
struct ScriptedDetailDialogs {
    ScriptedDetailDialogs()
    {
        tablewindows::installDetailFactory(
            [](CTable& t) -> std::unique_ptr<IDetailDialog> { return std::make_unique<ScriptedDetailDialog>(&t); });
    }
    ~ScriptedDetailDialogs() { tablewindows::installDetailFactory(nullptr); }
    static ScriptedDetailDialog& of(CTable& t) { return dynamic_cast<ScriptedDetailDialog&>(*t.DetailForm); }
};

}  // namespace testsupport
