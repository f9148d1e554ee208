// Every report written as a PDF, its text read back with pdftotext: the
// title and a row are on the page, in the embedded free Arial-metric font.
#include "reports_fixture.h"

#include "reports/TableReports.h"
#include "reports/rptSummary.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <iostream>

using namespace reportstest;

namespace {

// The PDF's text, or a null string when pdftotext cannot run.
QString PdfText(const QString& path, const QStringList& extra = {})
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), QStringList{"-layout"} + extra + QStringList{path, "-"});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString PdfFonts(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdffonts"), QStringList{path});
    if (!p.waitForFinished(30000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST_F(ReportsTest, EveryReportRendersToAPdfWithItsTitleAndRows)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // TAVO_KEEP_TEST_OUTPUT=1 keeps the PDFs to look at.
    if (qEnvironmentVariableIsSet("TAVO_KEEP_TEST_OUTPUT")) {
        dir.setAutoRemove(false);
        std::cout << "PDFs in " << dir.path().toStdString() << std::endl;
    }
    for (int id = 1; id <= 15; ++id) {
        const reports::DesignerSpec* spec = reports::Designer(id);
        CTable* t = main->GetTable(qint16(id));
        t->ReDimGrid(1, t->gridColumns);
        t->gridarray.SetValue(1, spec->columns[0].source, QStringLiteral("ROW%1X").arg(id));
        modReports::PreviewReport(*t, 1);
        const QString path = dir.filePath(QStringLiteral("r%1.pdf").arg(id));
        QString error;
        ASSERT_TRUE(reportengine::WritePdf(output->previews.back().doc, path, spec->title, &error)) << error.toStdString();
        const QString text = PdfText(path);
        ASSERT_FALSE(text.isNull()) << "pdftotext (poppler-utils) is needed: scripts/install-deps";
        EXPECT_TRUE(text.contains(spec->title)) << id << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("ROW%1X").arg(id))) << id << text.toStdString();
        EXPECT_TRUE(text.contains("Velkora TAVO-ZEV")) << id;
        EXPECT_TRUE(text.contains("Printed: 3/7/05  2:05 PM") || text.contains("Printed: 3/7/05 2:05 PM")) << id;
        EXPECT_TRUE(text.contains(spec->columns.back().caption.trimmed())) << id;
        if (id == 1) {
            const QString fonts = PdfFonts(path);
            EXPECT_TRUE(fonts.contains("LiberationSans")) << fonts.toStdString();
            EXPECT_TRUE(fonts.contains(" yes ")) << "fonts embedded: " << fonts.toStdString();
        }
    }

    // A pin's test points are its fixture's, all of them, whole.
    testsupport::SetRows(*main->FixtureTable, {{"0-012", "J9", "4"}, {"10-125", "J9", "4"}, {"0-013", "J9", "5"}});
    testsupport::SetRows(*main->WireTable, {{"WIRE77", "RED"}});
    testsupport::SetRows(*main->PinTable, {{"J9", "4", "WIRE77", 30}, {"J9", "5", "WIRE77", 40}});
    modReports::PreviewReport(*main->PinTable, 1);
    const QString pinsPath = dir.filePath("pins.pdf");
    ASSERT_TRUE(reportengine::WritePdf(output->previews.back().doc, pinsPath, "Pins"));
    const QString pins = PdfText(pinsPath);
    EXPECT_TRUE(pins.contains(QRegularExpression("J9 +4 +WIRE77 +0-012, 10-125\\n"))) << pins.toStdString();
    EXPECT_TRUE(pins.contains(QRegularExpression("J9 +5 +WIRE77 +0-013\\n"))) << pins.toStdString();

    reports::rptSummary& summary = reports::SummaryReport();
    summary.Sort = false;
    summary.Run();
    const QString path = dir.filePath("summary.pdf");
    ASSERT_TRUE(reportengine::WritePdf(summary.Pages(), path, "Wire Summary"));
    const QString text = PdfText(path);
    EXPECT_TRUE(text.contains("Wire Summary")) << text.toStdString();
    EXPECT_TRUE(text.contains("WIRE77")) << text.toStdString();
    EXPECT_TRUE(text.contains("Conn/Device")) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("J9 +4 +0-012, 10-125 +J9 +5 +0-013 +1\\n"))) << text.toStdString();
    // Letter in landscape: 792 by 612 points.
    QProcess info;
    info.start("pdfinfo", {path});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains("792 x 612 pts")) << "landscape Letter";
}
