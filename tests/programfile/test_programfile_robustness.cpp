// A damaged program file ends in a complete read or in one clean "Abort File
// Read" message, never in a crash or a half-open program.
#include "program_builder.h"
#include "programfile/CompiledImage.h"

#include <random>

using namespace pftest;

namespace {

// Writes a full program, damages its bytes by truncation or by random overwrites, and opens each
// result. Golden produces the undamaged bytes once per test, and Check then overwrites the same
// path with each variant and returns an empty string when the outcome is acceptable. Both outcomes
// pass: an open program with MAIN selected and no abort prompt, or a closed one with exactly one
// abort prompt and no netlists left.
class Damaged : public ProgramFileTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The bytes of a program with every table filled, as this program writes it.
    QByteArray Golden(const QString& file)
    {
        const QString path = Path(file);
        WriteBytes(Path(QFileInfo(file).completeBaseName() + ".bin"), QByteArray(64, '\x42'));
        BuildFullProgram(path, file.endsWith("zev"));
        // A .bin lying beside the program is not carried until it is recorded. Without this call
        // the golden bytes would lack the 64 trailing image bytes that CutAtEveryOffset counts.
        compiledimage::Record(Path(QFileInfo(file).completeBaseName() + ".bin"));
        QString p = path;
        EXPECT_EQ(modFileManagement::WriteProgramFile(p), 6);
        QByteArray bytes = ReadBytes(path);
        modGlobals::ResetState();
        return bytes;
    }

    // Reads bytes as a program and checks the outcome; a description of what
    // went wrong, or empty.
    QString Check(const QString& file, const QByteArray& bytes)
    {
        modGlobals::ResetState();
        // Prompts pile up across the many calls one test makes, so an abort left from an earlier
        // call would be counted again.
        ports->prompts->shown.clear();
        const QString path = Path(file);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return "cannot write";
        f.write(bytes);
        // Closing flushes the buffered bytes, so the open below reads the whole variant.
        f.close();
        QString p = path;
        bool isNew = false;
        modFileManagement::OpenProgram(p, isNew);
        auto& g = modGlobals::g();
        int aborts = 0;
        for (const auto& m : ports->prompts->shown)
            if (m.title == "Abort File Read") ++aborts;
        if (g.ProgramOpen) {
            if (aborts != 0) return "complete read with an abort message";
            if (!g.MainNetlist || g.CurrentNetlist != g.MainNetlist) return "complete read without MAIN selected";
            return {};
        }
        // Passing this check also means the prompt list is not empty, which the last() calls below
        // rely on.
        if (aborts != 1) return QString("failed read with %1 abort messages").arg(aborts);
        if (g.NetlistCollection.Count() != 0 || g.MainNetlist || g.CurrentNetlist) return "failed read left netlists";
        if (!ports->prompts->shown.last().text.startsWith("Error reading file at ")
            && !ports->prompts->shown.last().text.contains("Unsupported")
            && !ports->prompts->shown.last().text.contains("Must Be on MAIN")
            && !ports->prompts->shown.last().text.startsWith("Record type, "))
            return "unexpected message " + ports->prompts->shown.last().text;
        return {};
    }
};

TEST_P(Damaged, CutAtEveryOffset)
{
    const QString file = GetParam();
    const QByteArray golden = Golden(file);
    ASSERT_GT(golden.size(), 500);
    int complete = 0;
    for (qsizetype cut = 0; cut < golden.size(); ++cut) {
        const QString problem = Check(file, golden.left(cut));
        ASSERT_TRUE(problem.isEmpty()) << "cut at " << cut << ": " << problem.toStdString();
        if (modGlobals::g().ProgramOpen) ++complete;
    }
    // Only cuts inside the trailing compiled program leave a whole file.
    EXPECT_EQ(complete, 64);
    EXPECT_TRUE(Check(file, golden).isEmpty());
    EXPECT_TRUE(modGlobals::g().ProgramOpen);
}

TEST_P(Damaged, SeededRandomCorruptions)
{
    const QString file = GetParam();
    const QByteArray golden = Golden(file);
    // The fixed seed repeats the same damage on each run with the same standard library, so a
    // reported round can be reproduced.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<qsizetype> offset(0, golden.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255), howMany(1, 4);
    for (int round = 0; round < 2500; ++round) {
        QByteArray bytes = golden;
        const int n = howMany(random);
        // Offsets may repeat and a drawn byte may equal the old one, so a round can change fewer
        // than n bytes, even none.
        for (int i = 0; i < n; ++i) bytes[offset(random)] = char(byte(random));
        const QString problem = Check(file, bytes);
        ASSERT_TRUE(problem.isEmpty()) << "round " << round << ": " << problem.toStdString();
    }
}

// The suffix serves as the test name because the dot in the file name is not allowed there.
INSTANTIATE_TEST_SUITE_P(Kinds, Damaged, ::testing::Values("GOLD.tvf", "GOLD.zev"),
                         [](const auto& info) { return QFileInfo(info.param).suffix().toStdString(); });

}  // namespace
