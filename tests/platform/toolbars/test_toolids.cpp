// Every tool id that the program's sources name, as a quoted id ("ID_Save",
// whatever wraps it) or as a constant (toolid::ID_Save), is a tool of the
// tool table, spelt exactly as there: the dispatcher and the command
// registry compare ids exactly, and the tool collection stops a debug build
// on an id outside the table only when that code path runs.
#include "platform/toolbars/ToolDefs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

struct IdUse {
    int line;
    QString id;
};

// The tool ids named in a source text, with their line numbers. A quoted id
// is matched whatever the case of its "ID_" (a lookup ignores case, the
// dispatcher does not); a string that merely starts with "ID_" is no id.
QList<IdUse> toolIdsIn(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral(R"re("([Ii][Dd]_[A-Za-z0-9_]+)"|\btoolid::(ID_[A-Za-z0-9_]+))re"));
    QList<IdUse> out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        for (auto it = re.globalMatch(lines[i]); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out.append(IdUse{i + 1, m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)});
        }
    }
    return out;
}

QStringList idsOf(const QList<IdUse>& uses)
{
    QStringList ids;
    for (const IdUse& u : uses) ids << u.id;
    return ids;
}

}  // namespace

TEST(ToolIds, TheScanFindsQuotedAndNamedIds)
{
    struct Case {
        const char* text;
        QStringList ids;
    };
    const Case cases[] = {
        {R"(t->SetEnabled(QStringLiteral("ID_Save"), true);)", {"ID_Save"}},
        {R"(m.enable({toolid::ID_Open, toolid::ID_Close});)", {"ID_Open", "ID_Close"}},
        {R"(const auto a = u"ID_Cut"_s; const char* b = "id_copy";)", {"ID_Cut", "id_copy"}},
        {R"(QLatin1String("ID_mnuFile") == x)", {"ID_mnuFile"}},
        {R"(// ids begin with "ID_"; "ID_Save:0" is a click record)", {}},
        {R"(mytoolid::ID_Paste; toolid::IDX)", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(idsOf(toolIdsIn(QString::fromLatin1(c.text))), c.ids) << c.text;

    const QList<IdUse> lines = toolIdsIn(QStringLiteral("a\n\"ID_New\"\nb\ntoolid::ID_Exit"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].line, 2);
    EXPECT_EQ(lines[1].line, 4);
}

TEST(ToolIds, EveryIdTheSourcesNameIsATableToolSpeltAsThere)
{
    QSet<QString> defined;
    QHash<QString, QString> byUpper;  // the table's spelling of an id, by upper-cased id
    for (const toolbars::ToolDef& d : toolbars::toolDefinitions()) {
        defined.insert(d.id);
        byUpper.insert(d.id.toUpper(), d.id);
    }

    const QDir src(QStringLiteral(TAVO_SOURCE_DIR));
    ASSERT_TRUE(src.exists()) << TAVO_SOURCE_DIR;
    int files = 0;
    int uses = 0;
    QStringList wrong;
    QDirIterator it(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        ++files;
        for (const IdUse& u : toolIdsIn(QString::fromUtf8(f.readAll()))) {
            ++uses;
            if (defined.contains(u.id)) continue;
            const QString table = byUpper.value(u.id.toUpper());
            wrong << QStringLiteral("src/%1:%2: %3 (%4)")
                         .arg(src.relativeFilePath(path))
                         .arg(u.line)
                         .arg(u.id, table.isEmpty() ? QStringLiteral("no such tool")
                                                    : QStringLiteral("the table spells it %1").arg(table));
        }
    }
    EXPECT_GT(files, 0);
    EXPECT_GT(uses, 0);
    wrong.sort();
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}
