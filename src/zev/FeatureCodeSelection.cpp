/*
 * Offers the feature codes that select a netlist, stores the chosen ones and reads codes from a
 * list file. ReadFeatureCodeList decodes the file and hands its text to ParseFeatureCodeList;
 * UnmatchedFeatureCodes then compares such items with the offered names. Offering and appending
 * use the same comma test and FeatureCodeName on the shared lists(), so a name that was offered
 * can be found again.
 */
#include "zev/FeatureCodeSelection.h"

#include "platform/legacy.h"
#include "platform/ports.h"
#include "platform/textcodec.h"
#include "zev/ZevLists.h"

#include <QFile>

namespace zev {

QStringList OfferedFeatureCodes()
{
    QStringList names;
    for (const QString& entry : std::as_const(lists().FeatureCodeList))
        if (entry.contains(QLatin1Char(','))) names << FeatureCodeName(entry);
    return names;
}

void AppendSelectedFeatureCodes(const QStringList& markedNames)
{
    auto& z = lists();
    for (const QString& name : markedNames) {
        for (const QString& entry : std::as_const(z.FeatureCodeList)) {
            if (!entry.contains(QLatin1Char(',')) || FeatureCodeName(entry) != name) continue;
            // Earlier selections are not cleared, so a second call with the same name adds the
            // entry again.
            z.SelectedFeatureCodes << entry;
            break;
        }
    }
}

QStringList ParseFeatureCodeList(const QString& text)
{
    QStringList items;
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto atEnd = [&](qsizetype k) { return k >= n || text[k] == QLatin1Char(',') || text[k] == QLatin1Char('\n') ||
                                           text[k] == QLatin1Char('\r'); };
    // Each pass takes one item. The text A1, "B,2"x gives A1 and then B,2: the blank is skipped,
    // the quoted comma is kept and the x is passed over.
    while (i < n) {
        while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
        QString item;
        if (i < n && text[i] == QLatin1Char('"')) {
            const qsizetype close = text.indexOf(QLatin1Char('"'), i + 1);
            // Without a closing quote the item runs to the end of the text, line ends included.
            const qsizetype stop = close < 0 ? n : close;
            item = text.mid(i + 1, stop - i - 1);
            i = close < 0 ? n : close + 1;
            while (!atEnd(i)) ++i;  // anything after the closing quote up to the item's end
        } else {
            const qsizetype start = i;
            while (!atEnd(i)) ++i;
            item = legacy::RTrim(text.mid(start, i - start));
            while (item.endsWith(QLatin1Char('\t'))) item.chop(1);
        }
        // Between the two characters of a CR LF line end an empty item arises, which is dropped
        // here.
        if (!item.isEmpty()) items << item;
        if (i < n) ++i;  // the comma or line end
    }
    return items;
}

std::optional<QStringList> ReadFeatureCodeList(const QString& path)
{
    QFile f(path);
    QByteArray bytes;
    bool ok = f.open(QIODevice::ReadOnly);
    if (ok) {
        bytes = f.readAll();
        // readAll reports no failure through its result, so the file's error state is asked
        // afterwards.
        ok = f.error() == QFileDevice::NoError;
    }
    if (!ok) {
        ports::MsgBox(QLatin1Char('\'') + path + QStringLiteral("' could not be read."), ports::Buttons::OK,
                      ports::Icon::Exclamation);
        return std::nullopt;
    }
    // Read as every file from outside is (UTF-8 after the UTF-8 mark).
    const std::optional<QString> text = textcodec::DecodeOutsideText(bytes);
    if (!text) {
        ports::MsgBox(QLatin1Char('\'') + path + QStringLiteral("' is no UTF-8 text, as its first bytes say."),
                      ports::Buttons::OK, ports::Icon::Exclamation);
        return std::nullopt;
    }
    return ParseFeatureCodeList(*text);
}

QStringList UnmatchedFeatureCodes(const QStringList& items)
{
    const QStringList offered = OfferedFeatureCodes();
    QStringList unmatched;
    for (const QString& item : items)
        if (!offered.contains(item) && !unmatched.contains(item)) unmatched << item;
    return unmatched;
}

}  // namespace zev
