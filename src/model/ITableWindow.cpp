/*
 * Hands out the window, report designer and detail dialog of a table: each make function asks the
 * installed factory first and falls back to a null object when there is no factory or it returns
 * null. The factories sit in one shared set that the install functions overwrite, so a change
 * affects only objects made afterwards.
 */
#include "model/ITableWindow.h"

#include "model/CTable.h"

NullTableWindow::NullTableWindow(CTable* parent) : parent_(parent) {}

int NullTableWindow::TableIndex() const { return parent_ ? parent_->TableIndex : -1; }

int NullTableWindow::GridColumnCount() const
{
    // Zero counts as a set width; only a negative count falls back to the table's.
    if (columnCount >= 0) return columnCount;
    return parent_ ? parent_->gridColumns : 0;
}

QVariant NullTableWindow::GridColumnValue(int col) const
{
    // currentRow may be shorter than the column count; columns past its end read as an invalid
    // QVariant.
    return col >= 0 && col < currentRow.size() ? currentRow[col] : QVariant();
}

namespace tablewindows {
namespace {
struct Factories {
    WindowFactory window;
    ReportFactory report;
    DetailFactory detail;
};
Factories& factories()
{
    // Built on first use, so installing works even during static initialization.
    static Factories f;
    return f;
}

class NullReport : public IReportDesigner {
public:
    void Unload() override {}
};

class NullDetail : public IDetailDialog {
public:
    explicit NullDetail(CTable* t) : table_(t) {}
    CTable* ParentTable() const override { return table_; }

private:
    // Not owned: the table must outlive the dialog.
    CTable* table_;
};
}  // namespace

void installWindowFactory(WindowFactory f) { factories().window = std::move(f); }
void installReportFactory(ReportFactory f) { factories().report = std::move(f); }
void installDetailFactory(DetailFactory f) { factories().detail = std::move(f); }

std::unique_ptr<ITableWindow> makeWindow(CTable& table)
{
    if (factories().window) {
        if (auto w = factories().window(table)) return w;
    }
    return std::make_unique<NullTableWindow>(&table);
}

std::unique_ptr<IReportDesigner> makeReport(CTable& table)
{
    if (factories().report) {
        if (auto r = factories().report(table)) return r;
    }
    return std::make_unique<NullReport>();
}

std::unique_ptr<IDetailDialog> makeDetail(CTable& table)
{
    if (factories().detail) {
        if (auto d = factories().detail(table)) return d;
    }
    return std::make_unique<NullDetail>(&table);
}

}  // namespace tablewindows
