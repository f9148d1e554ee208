// Checks of the tables as a whole: only what the step acts on changes, and
// a file the step saved reads back with the tables held in memory.
#include "Checks.h"
#include "Explorer.h"
#include "Runner.h"
#include "TableSnapshot.h"

#include "model/CNetList.h"
#include "model/CTable.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "programfile/RecordStream.h"

#include <QFile>
#include <QFileInfo>

namespace explorer {

QDateTime ProgramFileCompileDate(const QString& file)
{
    const QString ext = QFileInfo(file).suffix().toLower();
    if (ext != QLatin1String("tvf") && ext != QLatin1String("tvt") && ext != QLatin1String("zev")) return {};
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray head = f.read(4096);
    try {
        programfile::RecordReader rd(head.constData(), head.size());
        rd.String();
        rd.String();
        rd.Integer();
        const double date = rd.Double();
        const QDateTime when = date == 0.0 ? QDateTime() : legacy::FromOleDate(date);
        return when.isValid() ? when : QDateTime();
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace explorer

namespace explorer::checks {

namespace {
// A program the step made (read, made new or from an archive or a PID file,
// read again by Save As) holds the compile date of the file it was read
// from, or none, or the date of a compile the step ran after: never the date
// of the program before it.
bool CompileDateOfItsOwn(CheckContext& c)
{
    const auto& g = modGlobals::g();
    const Effects& e = c.effects;
    const bool made = g.ProgramOpen && (!c.before.open || c.before.file != g.ProgramFilePath || e.readsProgramAgain);
    // A compile of the step gives the program the date it was compiled.
    if (!made || !g.LastCompileDate.isValid() || e.compiled) return true;
    const auto same = [&g](const QDateTime& d) { return d.isValid() && std::abs(d.msecsTo(g.LastCompileDate)) < 1000; };
    for (const auto& [file, date] : c.before.fileCompileDates)
        if (same(date)) return true;
    // No file chosen to read (the Open or New dialog cancelled after the
    // question about the changes saved an untitled program under a name of
    // its own, and read it back): the program is the one before.
    if ((e.readsProgramAgain || FilesChosenToOpen() == c.before.filesChosen) && same(c.before.compileDate))
        return true;
    QStringList files;
    for (const auto& [file, date] : c.before.fileCompileDates)
        files << file + "=" + (date.isValid() ? date.toString(Qt::ISODate) : QStringLiteral("none"));
    return c.x.Fail(QStringLiteral("the program %1 the step made holds the compile date %2, which no file it was "
                                   "read from held (the program before: %3, compiled %4; the files: %5)")
                        .arg(g.ProgramFilePath, g.LastCompileDate.toString(Qt::ISODate), c.before.file,
                             c.before.compileDate.isValid() ? c.before.compileDate.toString(Qt::ISODate)
                                                            : QStringLiteral("never"),
                             files.join(", ")));
}

// The tables of a snapshot's text but the sequences: a ".tvf" or ".tvt"
// saved after "Saving to this format will cause all ZEV-related information
// to be lost." was answered OK keeps the sequences without their pattern
// blocks, the steps numbered again in their place.
QString WithoutSequences(const QString& text) { return LinesWithout(text, tblSequence).join('\n'); }

}  // namespace

bool TablesActedOn(CheckContext& c)
{
    const auto& g = modGlobals::g();
    const Effects& e = c.effects;
    if (!CompileDateOfItsOwn(c)) return false;
    const bool sameProgram = c.before.open && g.ProgramOpen && c.before.file == g.ProgramFilePath;
    if (!sameProgram || e.broad || c.x.modalAccepted) return true;
    std::set<QString> mayChange = e.mayChange;
    mayChange.insert(c.before.editorTables.begin(), c.before.editorTables.end());
    if (c.ColourAdded() && g.MainNetlist) mayChange.insert(TableKey(*g.MainNetlist, tblColor));
    const Snapshot after = TakeSnapshot();
    for (const auto& [k, rows] : after) {
        auto it = c.before.tables.find(k);
        if (it == c.before.tables.end()) return c.x.Fail("a table appeared: " + k);
        // Save As (and Save As Template) reads the program again from its new
        // file: what the file keeps as a number comes back as one.
        auto text = [&](const QStringList& r) { return "== " + k + "\n" + r.join('\n') + "\n"; };
        const bool same = SameButFilledIn(k, it->second, rows, mayChange, after) ||
                          SwitchesFollowTheirConnectors(k, it->second, rows, mayChange, c.before.tables, after) ||
                          (e.readsProgramAgain && SameTables(text(it->second), text(rows)));
        if (!same && !mayChange.count(k))
            return c.x.Fail(QStringLiteral("table %1 changed by a step that does not act on it:\nbefore: %2\nafter: "
                                           "%3\n(before the step %4; after it %5; asked: %6)")
                                .arg(k, it->second.join(" | "), rows.join(" | "), c.before.where, c.Where(),
                                     c.AskedList()));
    }
    for (const auto& [k, rows] : c.before.tables)
        if (!after.count(k)) return c.x.Fail("a table went away: " + k);
    return true;
}

// After a save the file reads back (into a fresh model, in a process of its
// own) with the tables held in memory.
bool SavedFileReadsBack(CheckContext& c)
{
    const auto& g = modGlobals::g();
    if (!g.ProgramOpen || g.DataChanged || g.ProgramFilePath.isEmpty() ||
        g.ProgramFilePath.endsWith(".tvt", Qt::CaseInsensitive) || !QFileInfo::exists(g.ProgramFilePath))
        return true;
    if (FileHash(g.ProgramFilePath) == c.before.hash && c.before.file == g.ProgramFilePath) return true;
    // Only when this step wrote it (an Open reads it; nothing to compare then).
    const Step& s = c.step;
    const bool wrote = s.kind == "tool" && (s.arg == "ID_Save" || s.arg == "ID_SaveAs" || s.arg == "ID_Compile" ||
                                            s.arg == "ID_Close");
    if (!wrote && !(c.before.file == g.ProgramFilePath && c.before.open)) return true;
    const QString inMemory = SnapshotText(TakeSnapshot());
    const QString onDisk = ReadInFreshProcess(g.ProgramFilePath);
    if (SameTables(inMemory, onDisk)) return true;
    if (c.Answered(QStringLiteral("Saving to this format will cause all ZEV-related information to be lost."), true) &&
        SameTables(WithoutSequences(inMemory), WithoutSequences(onDisk)))
        return true;
    return c.x.Fail("the saved file reads back with other tables:\n--- in memory\n" + inMemory + "--- read back\n" +
                    onDisk);
}

}  // namespace explorer::checks
