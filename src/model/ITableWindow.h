// What the model knows of the windows that show its tables. The window layer
// installs factories that make the real windows; until then (and in tests)
// every table gets a NullTableWindow that only keeps its loaded and visible
// state and the values of its "current row".
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>

class CTable;
class RowStore;

class ITableWindow {
public:
    virtual ~ITableWindow() = default;

    virtual CTable* ParentTable() const = 0;
    // The table id of the window's table (-1 for windows that show no table).
    virtual int TableIndex() const = 0;

    virtual bool IsLoaded() const = 0;
    virtual bool IsVisible() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Closes the window; the object stays and can be shown again.
    virtual void Unload() = 0;
    virtual void SetFocus() = 0;
    // Shows the table's rows again after the model changed them.
    virtual void Refresh() {}
    // The netlist of the window's table was renamed: what the window shows
    // of its name follows.
    virtual void NetlistRenamed() {}
    // Whether the window counts among the netlist's open table windows.
    virtual bool CountsOnNetlist() const { return true; }
    // The rows the window shows when they are not its own table's (the
    // fixture window of a netlist linked to MAIN shows MAIN's); null: its
    // table's.
    virtual const RowStore* ShownRows() const { return nullptr; }

    // The columns of the grid as the window shows them, and the value of each
    // in the row being edited (what CheckRecord validates).
    virtual int GridColumnCount() const = 0;
    virtual QVariant GridColumnValue(int col) const = 0;
};

// A window that is never shown on screen.
class NullTableWindow : public ITableWindow {
public:
    explicit NullTableWindow(CTable* parent);
    CTable* ParentTable() const override { return parent_; }
    int TableIndex() const override;
    bool IsLoaded() const override { return loaded_; }
    bool IsVisible() const override { return visible_; }
    void Show() override
    {
        loaded_ = true;
        visible_ = true;
    }
    void Hide() override { visible_ = false; }
    void Unload() override
    {
        loaded_ = false;
        visible_ = false;
    }
    void SetFocus() override { ++focusCount; }
    int GridColumnCount() const override;
    QVariant GridColumnValue(int col) const override;

    // The values CheckRecord sees; when empty, the grid shows every column of
    // the table and the values are Empty.
    QVariantList currentRow;
    int columnCount = -1;  // -1: the table's gridColumns
    int focusCount = 0;

private:
    CTable* parent_;
    bool loaded_ = false;
    bool visible_ = false;
};

// A report designer made by a table's ReportForm.
class IReportDesigner {
public:
    virtual ~IReportDesigner() = default;
    virtual void Unload() = 0;
};

// A detail dialog (the connector and wire tables have one).
class IDetailDialog {
public:
    virtual ~IDetailDialog() = default;
    virtual CTable* ParentTable() const = 0;
};

namespace tablewindows {

using WindowFactory = std::function<std::unique_ptr<ITableWindow>(CTable&)>;
using ReportFactory = std::function<std::unique_ptr<IReportDesigner>(CTable&)>;
using DetailFactory = std::function<std::unique_ptr<IDetailDialog>(CTable&)>;

// Installed by the window layer; a null factory puts the default back.
void installWindowFactory(WindowFactory f);
void installReportFactory(ReportFactory f);
void installDetailFactory(DetailFactory f);

std::unique_ptr<ITableWindow> makeWindow(CTable& table);
std::unique_ptr<IReportDesigner> makeReport(CTable& table);
// May return null: the table has no detail dialog.
std::unique_ptr<IDetailDialog> makeDetail(CTable& table);

}  // namespace tablewindows
