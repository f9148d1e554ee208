// Every report written as a PDF, its text read back with pdftotext: the
// title and a row are on the page, in the embedded free Arial-metric font.
#include "reports_fixture.h"

#include "reports/TableReports.h"
#include "reports/frmPrint.h"
#include "reports/rptSummary.h"
#include "support/pdfreading.h"

#include <QCheckBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <iostream>
#include <map>

using namespace reportstest;

namespace {

using testsupport::PdfText;

// Every report of the print dialog that has rows, previewed: the fifteen
// table reports of the current netlist and the wire summary.
void PreviewFromThePrintDialog()
{
    frmPrint dialog;
    for (int id = 1; id <= 15; ++id) dialog.chkTable[size_t(id)]->setChecked(true);
    dialog.chkSummary[0]->setChecked(true);
    dialog.cmdPreview->click();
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
    testsupport::KeepWhenAsked(dir);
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
    // Wider than its column, "0-012, 10-125" goes on in a second line inside it.
    EXPECT_TRUE(pins.contains(QRegularExpression("J9 +4 +WIRE77 +0-012,\\s+10-125\\n"))) << pins.toStdString();
    EXPECT_TRUE(pins.contains(QRegularExpression("J9 +5 +WIRE77 +0-013\\n"))) << pins.toStdString();
    EXPECT_EQ(testsupport::FieldsNotWhole(output->previews.back().doc, testsupport::PdfWords(pinsPath)), QStringList{});

    reports::rptSummary& summary = reports::SummaryReport();
    summary.Sort = false;
    summary.Run();
    const QString path = dir.filePath("summary.pdf");
    ASSERT_TRUE(reportengine::WritePdf(summary.Pages(), path, "Wire Summary"));
    const QString text = PdfText(path);
    EXPECT_TRUE(text.contains("Wire Summary")) << text.toStdString();
    EXPECT_TRUE(text.contains("WIRE77")) << text.toStdString();
    EXPECT_TRUE(text.contains("Conn/Device")) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("J9 +4 +0-012, +J9 +5 +0-013 +1\\n\\s+10-125\\n"))) << text.toStdString();
    EXPECT_EQ(testsupport::FieldsNotWhole(summary.Pages(), testsupport::PdfWords(path)), QStringList{});
    // Letter in landscape: 792 by 612 points.
    QProcess info;
    info.start("pdfinfo", {path});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains("792 x 612 pts")) << "landscape Letter";
}

// Long values in every column of every report of the print dialog: each
// prints whole, broken into lines inside its own column, its row grown, and
// no text runs into the next column.
TEST_F(ReportsTest, EveryReportPrintsEachLongValueWholeInsideItsColumn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString message = "CONNECT HARNESS TO FIXTURE, CLOSE ALL CLAMPS AND PRESS START TO BEGIN TEST NOW.";
    // Words, a list without spaces, and one word longer than any column.
    const QStringList values = {
        "LONG VALUE WITH WORDS THAT RUNS ON WELL PAST THE EDGE OF ITS COLUMN",
        "MAIN,NETLIST01,NETLIST02,NETLIST03,NETLIST04,NETLIST05,NETLIST06,NETLIST07",
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"};
    for (int id = 1; id <= 15; ++id) {
        CTable* t = main->GetTable(qint16(id));
        t->ReDimGrid(int(values.size()), t->gridColumns);
        for (const auto& c : reports::Designer(id)->columns)
            for (int r = 1; r <= values.size(); ++r)
                t->gridarray.SetValue(r, c.source, QStringLiteral("%1C%2 ").arg(r).arg(c.source) + values[r - 1]);
    }
    main->SequenceTable->gridarray.SetValue(1, 3, message);
    // The pins' and the wire summary's to-ends: five test points each.
    testsupport::SetRows(*main->FixtureTable, {{"0-001", "J9", "5"},
                                               {"0-002", "J9", "5"},
                                               {"0-003", "J9", "5"},
                                               {"0-004", "J9", "5"},
                                               {"0-005", "J9", "5"},
                                               {"0-006", "J9", "4"}});
    testsupport::SetRows(*main->WireTable, {{"WIRE77", "RED"}, {"WIRE78", "BLUE"}});
    testsupport::SetRows(*main->PinTable, {{"J9", "4", "WIRE77", 30}, {"J9", "5", "WIRE77", 40},
                                           {"J9", "5", "WIRE78", 40}, {"J10", "1", "WIRE78", 40}});

    PreviewFromThePrintDialog();
    ASSERT_EQ(output->previews.size(), 16u);

    QStringList wholeTexts;
    for (std::size_t i = 0; i < output->previews.size(); ++i) {
        const reportengine::Document& doc = output->previews[i].doc;
        const QString path = dir.filePath(QStringLiteral("r%1.pdf").arg(i + 1));
        ASSERT_TRUE(reportengine::WritePdf(doc, path, "report"));
        const auto words = testsupport::PdfWords(path);
        ASSERT_FALSE(words.empty()) << "pdftotext (poppler-utils) is needed: scripts/install-deps";
        EXPECT_EQ(testsupport::FieldsNotWhole(doc, words), QStringList{}) << output->previews[i].windowTitle.toStdString();
        for (const auto& page : doc.pages)
            for (const auto& item : page.texts)
                if (!item.lines.isEmpty()) wholeTexts << item.text;
    }
    // The issue's own cases were among those broken into lines.
    EXPECT_TRUE(wholeTexts.contains(message));
    EXPECT_TRUE(wholeTexts.contains("0-001, 0-002, 0-003, 0-004, 0-005"));
    EXPECT_TRUE(wholeTexts.contains("2C3 " + values[1])) << "Pins report test points";

    // A row grown by its long values pushes the next row down.
    const reportengine::Document& sequence = output->previews[10].doc;
    const auto numbers = sequence.pages[0].find(reports::FieldName(0));
    const auto messages = sequence.pages[0].find(reports::FieldName(3));
    ASSERT_EQ(numbers.size(), 3u);
    EXPECT_GE(numbers[1]->top, messages[0]->top + messages[0]->height);
}

// The Manual Netlists report names a netlist where it changes and on the
// first row of every page: 10 rows of FIRSTNET, then 110 of SECONDNET, 47
// rows a page.
TEST_F(ReportsTest, TheManualNetlistsReportNamesTheNetlistAtTheTopOfEachPage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CTable& codes = *main->GetTable(15);
    codes.ReDimGrid(120, codes.gridColumns);
    for (int r = 1; r <= 120; ++r) {
        codes.gridarray.SetValue(r, 0, r <= 10 ? QStringLiteral("FIRSTNET") : QStringLiteral("SECONDNET"));
        codes.gridarray.SetValue(r, 1, QStringLiteral("CMD%1").arg(r));
    }
    modReports::PreviewReport(codes, 1);
    const reportengine::Document& doc = output->previews.back().doc;
    ASSERT_EQ(doc.rowsOnPage, (std::vector<int>{47, 47, 26}));
    const QString path = dir.filePath("manual.pdf");
    ASSERT_TRUE(reportengine::WritePdf(doc, path, "Manual Netlists"));
    EXPECT_EQ(testsupport::FieldsNotWhole(doc, testsupport::PdfWords(path)), QStringList{});
    const QStringList firstNames = {"FIRSTNET", "SECONDNET", "SECONDNET"};
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        const QString text = PdfText(path, {"-f", QString::number(p), "-l", QString::number(p)});
        ASSERT_FALSE(text.isNull()) << "pdftotext (poppler-utils) is needed: scripts/install-deps";
        // The page's first row: its netlist and its command.
        const QString firstCommand = QStringLiteral("CMD%1").arg(1 + 47 * (p - 1));
        EXPECT_TRUE(text.contains(QRegularExpression(firstNames[p - 1] + " +" + firstCommand + "\\b")))
            << text.toStdString();
    }
    // Named where it changes on the first page only, not on every row.
    const QString first = PdfText(path, {"-f", "1", "-l", "1"});
    EXPECT_EQ(first.count("FIRSTNET"), 1);
    EXPECT_EQ(first.count("SECONDNET"), 1);
}

namespace {

// Every report of the print dialog previewed for the current netlist, whose
// tables get rows first: the fifteen table reports and the wire summary.
std::vector<RecordingOutput::Shown> PreviewEveryReport(RecordingOutput& out, CNetList& netlist)
{
    for (int id = 1; id <= 15; ++id) {
        CTable* t = netlist.GetTable(qint16(id));
        if (t->gridarray.UpperBound(1) < 1) testsupport::SetRows(*t, {{"ROW1", "1", "W1"}});
    }
    out.previews.clear();
    PreviewFromThePrintDialog();
    return out.previews;
}

// The first page's text named name.
const reportengine::TextItem* Named(const reportengine::Document& doc, const char* name)
{
    const auto found = doc.pages.at(0).find(QString::fromLatin1(name));
    return found.empty() ? nullptr : found.front();
}

}  // namespace

// The page header of every report names the program and the netlist: both
// whole in the lines of their box when they fit it (a point smaller when
// need be), else the program's name gives way in its middle and the
// netlist's stays whole. What the PDF shows inside the box is the name as
// the header has it, nothing past the box.
TEST_F(ReportsTest, EveryReportHeaderNamesTheProgramAndItsNetlistWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // TAVO_KEEP_TEST_OUTPUT=1 keeps the PDFs to look at.
    testsupport::KeepWhenAsked(dir);
    const QString program = "Harness Program For Body Wiring Left Hand Drive Revision 12";
    const QString longProgram = "Harness Program For Body Wiring Of The Left Hand Drive Vans Built In The Northern "
                                "Plant For Export With Trailer Hitch Revision 12";
    const struct {
        const char* netlist;
        QString program;
        bool whole;
    } cases[] = {
        {"WWWWWWWWWWWWWWWWW001", program, true},
        {"MANUAL NETLISTS", program, true},
        {"WWWWWWWWWWWWWWWWW001", longProgram, false},
        {"MANUAL NETLISTS", longProgram, false},
    };
    int index = 1;
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.netlist);
        SCOPED_TRACE((name + " / " + c.program).toStdString());
        CNetList* n = testsupport::AddNetlist(name, index++);
        modGlobals::g().CurrentNetlist = n;
        modGlobals::g().ProgramFilePath = "/home/user/progs/" + c.program + ".tvf";
        const auto previews = PreviewEveryReport(*output, *n);
        ASSERT_EQ(previews.size(), 16u);
        const QString suffix = "(" + name + ")";
        for (const auto& shown : previews) {
            SCOPED_TRACE(shown.windowTitle.toStdString());
            const reportengine::TextItem* label = Named(shown.doc, "lblheader5");
            ASSERT_NE(label, nullptr);
            if (c.whole) {
                EXPECT_EQ(label->text, c.program + " " + suffix);
            } else {
                EXPECT_TRUE(label->text.startsWith("Harness Program For")) << label->text.toStdString();
                EXPECT_TRUE(label->text.endsWith("Revision 12 " + suffix)) << label->text.toStdString();
                EXPECT_TRUE(label->text.contains(QChar(0x2026))) << label->text.toStdString();
            }
            // In lines that fit the box, the netlist's name whole on its line.
            const QStringList lines = label->lines.isEmpty() ? QStringList{label->text} : label->lines;
            EXPECT_LE(lines.size() * reportengine::LineHeight(*label), label->height);
            EXPECT_TRUE(lines.last().endsWith(suffix)) << lines.join(" | ").toStdString();
            EXPECT_GE(label->pointSize, 9);

            const QString path = dir.filePath(QStringLiteral("header%1-%2.pdf").arg(index).arg(&shown - previews.data()));
            ASSERT_TRUE(reportengine::WritePdf(shown.doc, path, "report"));
            const auto words = testsupport::PdfWords(path);
            ASSERT_FALSE(words.empty()) << "pdftotext (poppler-utils) is needed: scripts/install-deps";
            EXPECT_EQ(testsupport::TextsNotWhole(shown.doc, words,
                                                 [](const auto& t) { return t.name == "lblheader5"; }),
                      QStringList{});
        }
    }
}

// A name as long as its column takes, in wide letters, prints on one line
// in every column of names where the page has the room (the wire report's
// three names in half a page have not); a value broken into lines keeps its
// row apart from the next by the room a row of one line keeps.
TEST_F(ReportsTest, ReportColumnsHoldTheirLongestNamesAndRowsKeepAGap)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Names of each column's full length in the widest letter, where a column
    // holds names (text of at most twenty characters).
    QStringList oneLine;
    for (int id = 1; id <= 15; ++id) {
        CTable* t = main->GetTable(qint16(id));
        t->ReDimGrid(2, t->gridColumns);
        for (const auto& c : reports::Designer(id)->columns) {
            const CFieldDef* rule = t->FieldDef(c.source);
            const bool name = rule && rule->eFieldType == CFieldDef::Text && rule->Length > 0 && rule->Length <= 20
                              && c.treatment != reports::Treatment::PinTestPoints;
            t->gridarray.SetValue(1, c.source, name ? QString(rule->Length, 'W') : QStringLiteral("1"));
            // The next row short: it follows the first.
            t->gridarray.SetValue(2, c.source, QStringLiteral("2"));
            if (name && id != 5) oneLine << QStringLiteral("%1 %2").arg(id).arg(reports::FieldName(c.source));
        }
    }
    // A long message in the sequence, a row of three lines.
    main->SequenceTable->gridarray.SetValue(
        1, 3, "CONNECT HARNESS TO FIXTURE, CLOSE ALL CLAMPS AND PRESS START TO BEGIN THE TEST NOW, THEN WAIT.");
    // The summary's wire, colour and two ends: names of twelve wide letters.
    const QString w12(12, 'W');
    testsupport::SetRows(*main->WireTable, {{w12, w12}, {"2", "1"}});
    testsupport::SetRows(*main->PinTable, {{w12, w12, w12, 10}, {w12, "WWWWWWWWWWW1", w12, 20}});
    testsupport::SetRows(*main->FixtureTable, {{"0-001", "J1", "1"}});

    PreviewFromThePrintDialog();
    ASSERT_EQ(output->previews.size(), 16u);

    QStringList broken;
    for (std::size_t i = 0; i < output->previews.size(); ++i) {
        const reportengine::Document& doc = output->previews[i].doc;
        SCOPED_TRACE(output->previews[i].windowTitle.toStdString());
        const int id = int(i) + 1;
        const bool twoColumns = id <= 15 && reports::Designer(id)->twoColumns;
        for (const auto& item : doc.pages[0].texts) {
            if (!item.name.startsWith("txt") || item.lines.isEmpty()) continue;
            const QString key = QStringLiteral("%1 %2").arg(id).arg(item.name);
            if (oneLine.contains(key) || (id == 16 && item.text == w12)) broken << key + ": " + item.lines.join(" / ");
        }
        // Rows of each half of the page in turn: the next row begins a
        // visible gap below the last line of the row before it.
        std::map<std::pair<bool, int>, int> bottoms;  // (right half, row top) -> lowest line's foot
        for (const auto& item : doc.pages[0].texts) {
            if (!item.name.startsWith("txt") || item.text.isEmpty()) continue;
            const int lines = std::max<int>(1, int(item.lines.size()));
            int& foot = bottoms[{twoColumns && item.left >= 5400, item.top}];
            foot = std::max(foot, item.top + lines * reportengine::LineHeight(item));
        }
        for (auto it = bottoms.begin(); it != bottoms.end(); ++it) {
            const auto next = std::next(it);
            if (next == bottoms.end() || next->first.first != it->first.first) continue;
            EXPECT_GE(next->first.second - it->second, 60) << "row at " << it->first.second;
        }
        const QString path = dir.filePath(QStringLiteral("r%1.pdf").arg(id));
        ASSERT_TRUE(reportengine::WritePdf(doc, path, "report"));
        EXPECT_EQ(testsupport::FieldsNotWhole(doc, testsupport::PdfWords(path)), QStringList{});
    }
    EXPECT_EQ(broken, QStringList{});
}
