// The column rules read the cells a saved program holds (plain printable
// texts, digits alone) in place; what they answer for such a cell is what
// they answer for the same value read the long way, with outer blanks about
// it, which the rules set aside.
#include "model/CFieldDef.h"
#include "model/modDataValidation.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "support/fakeports.h"

#include <gtest/gtest.h>

using modGridSupport::NewFieldDef;

namespace {

class PlainCells : public ::testing::Test {
protected:
    void SetUp() override { modGlobals::ResetState(); }
    testsupport::FakePorts fakes;
};

std::vector<CFieldDef> NumberRules()
{
    std::vector<CFieldDef> rules;
    for (const qint32 type : {qint32(CFieldDef::Integer), qint32(CFieldDef::Decimal)})
        for (const bool required : {true, false})
            for (const qint32 length : {0, 1, 3, 5, 9}) {
                rules.push_back(NewFieldDef(type, required, length));
                rules.push_back(NewFieldDef(type, required, length, 0, 999));
                rules.push_back(NewFieldDef(type, required, length, 1, 2047));
                rules.push_back(NewFieldDef(type, required, length, 5, 15));
                rules.push_back(NewFieldDef(type, required, length, -100, 127));
                rules.push_back(NewFieldDef(type, required, length, 0.5, 9.5));
                rules.push_back(NewFieldDef(type, required, length, QString("x"), 10));
                rules.push_back(NewFieldDef(type, required, length, 0, QString("1e20")));
            }
    return rules;
}

TEST_F(PlainCells, DigitsAloneAreJudgedAndStoredAsTheSameNumberWithBlanks)
{
    const char* digits[] = {"0",     "00",     "5",       "05",      "7",         "9",         "10",
                            "15",    "16",     "077",     "127",     "128",       "999",       "1000",
                            "2047",  "2048",   "0000",    "00000",   "12345",     "99999",     "123456789",
                            "999999999", "000000001", "2147483647", "99999999999"};
    int compared = 0;
    for (const CFieldDef& rule : NumberRules())
        for (const char* d : digits) {
            const QVariant plain = QString::fromLatin1(d);
            const QVariant blanked = QString(QStringLiteral(" ") + QString::fromLatin1(d) + QStringLiteral(" "));
            const QString what = QStringLiteral("%1 in type %2, length %3, range %4..%5")
                                     .arg(QString::fromLatin1(d))
                                     .arg(rule.eFieldType)
                                     .arg(rule.Length)
                                     .arg(legacy::ToText(rule.MinValue), legacy::ToText(rule.MaxValue));
            ASSERT_EQ(rule.Check(plain), rule.Check(blanked)) << what.toStdString();
            // A number too large to keep stays the text it was.
            const QVariant stored = rule.StoredValue(plain), storedBlanked = rule.StoredValue(blanked);
            ASSERT_EQ(stored.typeId(), storedBlanked.typeId()) << what.toStdString();
            ASSERT_EQ(stored, storedBlanked == blanked ? plain : storedBlanked) << what.toStdString();
            ++compared;
        }
    EXPECT_GT(compared, 0);
}

TEST_F(PlainCells, TextsAreJudgedAsTheCharacterAndLengthChecksJudgeThem)
{
    const QString texts[] = {QString("J1"),          QString("C123"),     QString("1-005"),   QString("(none)"),
                             QString("A B"),         QString("A~B"),      QString("~"),       QString(" "),
                             QString(""),            QString("  X  "),    QString("ABCDEFGHIJKL"),
                             QString("ABCDEFGHIJKLM"), QString("a\tb"),   QString("!}"),      QString("x") + QChar(0x7F),
                             QString("x") + QChar(0x1F), QString("caf") + QChar(0xE9), QString("A") + QChar(0x20AC),
                             QString("A  B"),        QString(" ~ "),      QString("}")};
    for (const bool required : {true, false})
        for (const bool blanks : {false, true})
            for (const bool tilde : {false, true})
                for (const qint32 length : {1, 4, 12}) {
                    CFieldDef rule = NewFieldDef(CFieldDef::Text, required, length);
                    rule.TakesBlanks = blanks;
                    rule.TakesTilde = tilde;
                    for (const QString& t : texts) {
                        const QVariant cell = t;
                        qint32 expected = rule.CheckCharacters(cell);
                        if (expected == 0) expected = modDataValidation::CheckText(cell, required, length);
                        EXPECT_EQ(rule.Check(cell), expected)
                            << t.toStdString() << " required " << required << " blanks " << blanks << " tilde "
                            << tilde << " length " << length;
                    }
                }
}

}  // namespace
