/*
 * Turns comma-separated command lines into the rows of the MAIN netlist's command list.
 * BuiltInCommandLines reads the lines from the program's resource, and LoadSystemSequenceList cuts
 * each into fields of fixed width and adds it as a row until it meets "ZEND". Any failure on the
 * way is thrown and ends in one handler, which keeps the rows added so far, shows a message and
 * returns 7.
 */
#include "model/modSequenceList.h"

#include "model/CNetList.h"
#include "model/FileExtension.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "platform/ports.h"

#include <QFile>
#include <stdexcept>

// The resource lives in this static library: register it before first use.
static void InitCommandResource() { Q_INIT_RESOURCE(commands); }

namespace modSequenceList {

QStringList BuiltInCommandLines()
{
    // Read once, at the first call, and kept for the life of the process. A resource that fails to
    // open leaves an empty list for good, which the loader then reports as having no end line.
    static const QStringList lines = [] {
        InitCommandResource();
        QFile f(QStringLiteral(":/model/commands.csv"));
        QStringList out;
        if (!f.open(QIODevice::ReadOnly)) return out;
        const QString text = QString::fromUtf8(f.readAll());
        for (QString line : text.split(QLatin1Char('\n'))) {
            // With a carriage return left on it, the last line would not equal "ZEND".
            if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
            out.append(line);
        }
        while (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
        return out;
    }();
    return lines;
}

}  // namespace modSequenceList

namespace modFileManagement {
namespace {

// Its texts serve the reader of the code only: the handler shows the same message for every cause.
class ListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text before the next comma; rest becomes the text after it.
QString CutField(QString& rest)
{
    const qsizetype p = rest.indexOf(QLatin1Char(','));
    if (p < 0) throw ListError("a command line has too few fields");
    const QString field = rest.left(p);
    rest = rest.mid(p + 1);
    return field;
}

// Pads a short text with blanks and cuts a long one, so the result has exactly width characters.
QString Fit(const QString& s, int width) { return s.leftJustified(width, QLatin1Char(' '), true); }

}  // namespace

qint16 LoadSystemSequenceList(const QString& path) { return LoadSystemSequenceList(path, modSequenceList::BuiltInCommandLines()); }

qint16 LoadSystemSequenceList(const QString& path, const QStringList& lines)
{
    CNetList* main = modGlobals::g().MainNetlist;
    CSystemSequenceTable* list = main ? main->SequenceListTable.get() : nullptr;
    int added = 0;
    try {
        if (!list) throw ListError("no MAIN netlist");
        list->ReDimGrid(0, list->gridColumns);
        list->ReDimGrid(modSequenceList::MaxListRows, list->gridColumns);
        const bool zev = legacy::UCase(GetExtension(path)) == QStringLiteral("ZEV");
        int read = 0;
        for (;;) {
            if (read >= lines.size()) throw ListError("the command list has no end line");
            QString rest = lines.at(read++);
            if (rest == QStringLiteral("ZEND")) break;
            const QString command = Fit(CutField(rest), 15);
            const QString type1 = Fit(CutField(rest), 2);
            const QString type2 = Fit(CutField(rest), 2);
            const QString low = Fit(CutField(rest), 2);
            const QString high = Fit(CutField(rest), 6).left(5);
            // What is left after five commas, so a description may hold commas itself:
            // "ABC,0,1,2,30,Text, more" gives "Text, more" padded to 50.
            const QString description = Fit(rest, 50);
            const QString name = legacy::Trim(command);
            // A skipped pattern command takes no row and does not count towards the limit, but its
            // line must still have all its fields.
            if (!zev && (name == QStringLiteral("PBEGIN") || name == QStringLiteral("PEND"))) continue;
            // Tested before the count rises: with 249 rows added the 250th still goes in, and the
            // next one throws.
            if (added >= modSequenceList::MaxListRows) throw ListError("more than 250 commands");
            ++added;
            list->AddRecord_v1(added, command, type1, type2, low, high, description, QString(8, QLatin1Char(' ')));
        }
        list->ReDimGrid(qint16(added), list->gridColumns);
        return 6;
    } catch (const std::exception&) {
        // Keep the rows that were written, without empty rows after them.
        if (list) list->ReDimGrid(qint16(added), list->gridColumns);
        ports::MsgBox(QStringLiteral("Error reading sequence list file"), ports::Buttons::OK, ports::Icon::Critical,
                      QStringLiteral("Abort File Read"));
        return 7;
    }
}

}  // namespace modFileManagement
