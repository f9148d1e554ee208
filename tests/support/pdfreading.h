// A report's PDF read back with poppler-utils: its text (pdftotext), and its
// words with their places, to check that every field of a laid-out report
// prints whole inside its own box.
#pragma once

#include "platform/reportengine/ReportOutput.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <utility>
#include <vector>

namespace testsupport {

// A folder for a test's PDFs, kept to look at when TAVO_KEEP_TEST_OUTPUT is
// set (its path is printed then).
inline void KeepWhenAsked(QTemporaryDir& dir)
{
    if (!qEnvironmentVariableIsSet("TAVO_KEEP_TEST_OUTPUT")) return;
    dir.setAutoRemove(false);
    std::cout << "PDFs in " << dir.path().toStdString() << std::endl;
}

// The PDF's text laid out (-layout), or a null string when pdftotext cannot run.
inline QString PdfText(const QString& path, const QStringList& extra = {})
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), QStringList{"-layout"} + extra + QStringList{path, "-"});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct PdfWord {
    int page = 0;  // from 0
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // points from the page's top-left corner
    QString text;
};

// Every word of the PDF with its box (pdftotext -bbox); empty when it cannot run.
inline std::vector<PdfWord> PdfWords(const QString& path)
{
    std::vector<PdfWord> words;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), QStringList{"-bbox", path, "-"});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return words;
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression tag(
        R"re(<page |<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re");
    int page = -1;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'");
        text.replace("&amp;", "&");
        words.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble(), text});
    }
    return words;
}

inline QString WithoutSpaces(QString s)
{
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    return s;
}

// The texts of a report that which picks (with a text of their own, not the
// page number or count) whose PDF words, read line by line inside the text's
// box, are not its text whole, or that run past the box: one line each,
// empty when every one printed whole in its own box. doc is the document
// written to the PDF with reportengine::WritePdf.
inline QStringList TextsNotWhole(const reportengine::Document& doc, const std::vector<PdfWord>& words,
                                 const std::function<bool(const reportengine::TextItem&)>& which)
{
    QStringList faults;
    const double scale = reportengine::FitScale(doc, doc.page.bodyWidth(), doc.page.bodyHeight());
    const double tol = 1.0;  // points
    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
        for (const reportengine::TextItem& t : doc.pages[p].texts) {
            if (!which(t) || t.field != reportengine::Field::Text || t.text.isEmpty()) continue;
            const double left = (doc.page.marginLeft + t.left * scale) / 20.0;
            const double right = (doc.page.marginLeft + (t.left + t.width) * scale) / 20.0;
            const double top = (doc.page.marginTop + t.top * scale) / 20.0;
            const double bottom = (doc.page.marginTop + (t.top + t.height) * scale) / 20.0;
            std::vector<const PdfWord*> inside;
            bool runsOut = false;
            for (const PdfWord& w : words) {
                if (w.page != int(p)) continue;
                const double cx = (w.xMin + w.xMax) / 2, cy = (w.yMin + w.yMax) / 2;
                if (cx < left || cx > right || cy < top || cy > bottom) continue;
                inside.push_back(&w);
                if (w.xMin < left - tol || w.xMax > right + tol) runsOut = true;
            }
            // Line by line (a line: words whose tops are within 3 points of its first), left to right.
            std::sort(inside.begin(), inside.end(), [](const PdfWord* a, const PdfWord* b) { return a->yMin < b->yMin; });
            std::vector<std::pair<int, const PdfWord*>> lines;
            double lineTop = -1e9;
            int line = -1;
            for (const PdfWord* w : inside) {
                if (w->yMin > lineTop + 3) {
                    ++line;
                    lineTop = w->yMin;
                }
                lines.emplace_back(line, w);
            }
            std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
                return a.first != b.first ? a.first < b.first : a.second->xMin < b.second->xMin;
            });
            QString read;
            for (const auto& [l, w] : lines) read += w->text;
            if (WithoutSpaces(read) != WithoutSpaces(t.text) || runsOut)
                faults << QStringLiteral("page %1 %2: \"%3\" printed as \"%4\"%5")
                              .arg(p + 1)
                              .arg(t.name, t.text, read, runsOut ? QStringLiteral(" past its column") : QString());
        }
    }
    return faults;
}

// The detail fields (named "txt...") that did not print whole in their own
// columns (TextsNotWhole).
inline QStringList FieldsNotWhole(const reportengine::Document& doc, const std::vector<PdfWord>& words)
{
    return TextsNotWhole(doc, words,
                         [](const reportengine::TextItem& t) { return t.name.startsWith(QLatin1String("txt")); });
}

}  // namespace testsupport
