// A report object: one run of a banded report. It holds the page margins, the
// page header band with its named labels, the detail band whose fields the
// report fills once per row, and the pages the last run formatted. A report
// says what its start step and its detail step do; Run formats the pages,
// Show previews them and PrintReport prints them through the report engine's
// output. Any report uses it: the fifteen table reports, the wire summary and
// reports that print no table.
#pragma once

#include "platform/reportengine/ReportDocument.h"
#include "platform/reportengine/ReportOutput.h"

#include <QString>
#include <stdexcept>

namespace reports {

// The size the page header names the program in (lblheader5).
inline constexpr double HeaderNamePointSize = 10;

// A failure while a report starts or formats a row, with its number and
// description for the report's error step.
class ReportFailure : public std::runtime_error {
public:
    ReportFailure(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description)
    {
    }
    int Number() const { return number_; }
    QString Description() const { return description_; }

private:
    int number_;
    QString description_;
};

class Report {
public:
    Report();
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Page margins in twips; the stored layouts carry one inch.
    double TopMargin = 1440;
    double BottomMargin = 1440;
    double LeftMargin = 1440;
    double RightMargin = 1440;
    bool Landscape = false;
    // The width the layout needs.
    int LayoutWidth = 10800;
    // The caption of the preview window, and the report title (lblHeader3),
    // which names the printed document.
    QString WindowTitle;
    QString Title;

    reportengine::Band PageHeader;
    reportengine::Band Detail;
    // The page footer (empty in most reports; its height is kept free at the
    // foot of every page).
    reportengine::Band PageFooter;
    // 2: the detail band runs in two columns, the second 5400 to the right.
    int DetailColumns = 1;

    // A control of the page header band (a label) or of the detail band (a
    // field) by name; throws ReportFailure when the report has none.
    reportengine::TextItem& Label(const QString& name);
    reportengine::TextItem& Field(const QString& name);
    bool HasLabel(const QString& name) const;

    // Formats all pages: the start step, then the detail step until it makes
    // no print request. Failures of either step go to the report's error
    // step; after one in the detail step the rows formatted so far remain.
    void Run();
    // Opens the preview window (formatting first when not done); modal 1:
    // returns when the user has closed it.
    void Show(int modal);
    // Prints (formatting first when not done): showDialog brings up the
    // printer dialog (Cancel: nothing printed, Cancelled). A failed print
    // throws reportengine::PrintFailure.
    reportengine::PrintResult PrintReport(bool showDialog);

    bool HasRun() const { return ran_; }
    // The pages of the last run.
    const reportengine::Document& Pages() const { return document_; }
    // The page set-up as the margins and orientation stand.
    reportengine::PageSetup PageSetupNow() const;

protected:
    // The report starts running (ActiveReport_ReportStart).
    virtual void ReportStart() = 0;
    // The detail band is about to be formatted (Detail_Format): fill the
    // fields of Detail and return true to print it, false to end the rows.
    virtual bool DetailFormat() = 0;
    // The report met an error (ActiveReport_Error): by default its
    // description in a message box with the application title.
    virtual void ReportError(int number, const QString& description);
    // The report has ended (ActiveReport_Terminate).
    virtual void ReportTerminate() {}

    // The common page header: the seven labels with their placeholder
    // captions, "Page" n "of" m and the header rule.
    void AddCommonHeader();
    // A column caption centred over its column with its rule under it.
    void AddCaption(const QString& caption, int left, int width, int top = 1350, int ruleTop = 1620,
                    double pointSize = 9);
    reportengine::TextItem& AddField(const QString& name, int left, int width, reportengine::Align align,
                                     double pointSize, int height = 270);

    // Every PrintReport formats the pages anew (the report rebuilds its data
    // from the tables at each start).
    bool FormatOnEveryPrint = false;

private:
    bool ran_ = false;
    reportengine::Document document_;
};

}  // namespace reports
