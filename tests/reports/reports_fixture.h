// The reports' tests: a program of "MAIN" in memory, the reports registered,
// the clock pinned, and an output that records the previews and prints
// instead of opening windows or printers.
#pragma once

#include "core/CommandRegistry.h"
#include "core/TablePrinter.h"
#include "model/CNetList.h"
#include "model/modGlobals.h"
#include "platform/reportengine/ReportOutput.h"
#include "reports/RegisterReports.h"
#include "reports/modReports.h"
#include "support/fakeports.h"
#include "support/netlists.h"
#include "support/qtprinters.h"

#include <QDateTime>
#include <QQueue>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace reportstest {

// What the user would have seen: each preview's window title and pages, and
// each print; the printer dialog answers from a queue (Printed when empty),
// and a print may be scripted to fail.
class RecordingOutput : public reportengine::Output {
public:
    struct Shown {
        QString windowTitle;
        bool modal;
        reportengine::Document doc;
    };
    struct Printed {
        QString title;
        bool dialog;
        reportengine::Document doc;
    };
    void Preview(const reportengine::Document& doc, const QString& windowTitle, bool modal, QWidget*) override
    {
        previews.push_back({windowTitle, modal, doc});
    }
    reportengine::PrintResult Print(const reportengine::Document& doc, const QString& title, bool dialog,
                                    QWidget*) override
    {
        if (failing.contains(title)) throw reportengine::PrintFailure(QStringLiteral("No printer is installed."));
        if (!answers.isEmpty() && answers.dequeue() == reportengine::PrintResult::Cancelled)
            return reportengine::PrintResult::Cancelled;
        prints.push_back({title, dialog, doc});
        return reportengine::PrintResult::Printed;
    }
    QStringList previewTitles() const
    {
        QStringList t;
        for (const Shown& s : previews) t << s.windowTitle;
        return t;
    }
    QStringList printTitles() const
    {
        QStringList t;
        for (const Printed& p : prints) t << p.title;
        return t;
    }
    std::vector<Shown> previews;
    std::vector<Printed> prints;
    QQueue<reportengine::PrintResult> answers;
    QStringList failing;  // report titles whose print fails
};

// 7 March 2005, 14:05.
inline QDateTime PinnedNow() { return QDateTime(QDate(2005, 3, 7), QTime(14, 5)); }

class ReportsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        modGlobals::ResetState();
        reports::RegisterReports();
        modReports::installClock(&PinnedNow);
        output = std::make_shared<RecordingOutput>();
        reportengine::installOutput(output);
        main = testsupport::MakeMainNetlist();
        modGlobals::g().ProgramFilePath = QStringLiteral("/home/user/progs/HARNESS.tvf");
        modGlobals::g().ProgramOpen = true;
    }
    void TearDown() override
    {
        modGlobals::ResetState();
        tablewindows::installReportFactory(nullptr);
        core::installTablePrinter(nullptr);
        commands::clearHandlers();
        reportengine::installOutput(nullptr);
        modReports::installClock(nullptr);
    }
    testsupport::ScriptedPrompts& prompts() { return *ports_.prompts; }

    testsupport::FakePorts ports_;
    std::shared_ptr<RecordingOutput> output;
    CNetList* main = nullptr;
};

// The texts of a page, in the order they were placed.
inline QStringList Texts(const reportengine::Page& page)
{
    QStringList t;
    for (const auto& item : page.texts) t << item.text;
    return t;
}

}  // namespace reportstest
