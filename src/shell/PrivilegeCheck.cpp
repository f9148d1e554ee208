/*
 * Checks a user name and an access word against salted digests in an INI file, and makes the lines
 * of such a file. Matches opens the file, enters its group and has matchesOne derive and compare
 * one digest per entry. MakeSettings goes through the same digest function, so both sides treat an
 * entry alike. Nothing is kept between calls.
 */
#include "shell/PrivilegeCheck.h"

#include "programfile/modFileManagement.h"

#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSettings>

namespace privilege {

namespace {

constexpr int kKeyLength = 32;

bool constantTimeEqual(const QByteArray& a, const QByteArray& b)
{
    // Both sides are kKeyLength bytes long when matchesOne calls, so this exit is not taken there;
    // the loop then gathers every differing bit instead of stopping at the first.
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

QByteArray digest(const QString& entry, const QByteArray& salt, int iterations)
{
    // Capitals make "Ab c" and "AB C" the same entry, while "ABC" stays different. After a change
    // here, existing settings files no longer match.
    return Pbkdf2Sha256(entry.toUpper().toUtf8(), salt, iterations, kKeyLength);
}

bool matchesOne(const QSettings& s, const QString& prefix, const QString& entry)
{
    const QByteArray salt = QByteArray::fromBase64(s.value(prefix + QLatin1String("Salt")).toString().toLatin1());
    const QByteArray expected = QByteArray::fromHex(s.value(prefix + QLatin1String("Hash")).toString().toLatin1());
    bool ok = false;
    const int iterations = s.value(QStringLiteral("Iterations")).toInt(&ok);
    // A missing file gets this far without an error status and is refused because Iterations is
    // not a number. The upper limit bounds the time one check can take.
    if (!ok || iterations < 1 || iterations > 10000000 || salt.isEmpty() || expected.size() != kKeyLength)
        return false;
    return constantTimeEqual(digest(entry, salt, iterations), expected);
}

QByteArray randomSalt()
{
    QByteArray salt(16, '\0');
    for (char& c : salt) c = char(QRandomGenerator::system()->generate() & 0xFF);
    return salt;
}

}  // namespace

QString DefaultSettingsFile() { return modFileManagement::ProgramFolder() + QLatin1String("/privilege.ini"); }

QByteArray Pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength)
{
    if (iterations < 1 || keyLength < 1) return {};
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password, salt, iterations,
                                              quint64(keyLength));
}

bool Matches(const QString& user, const QString& word, const QString& settingsFile)
{
    QSettings s(settingsFile, QSettings::IniFormat);
    if (s.status() != QSettings::NoError) return false;
    s.beginGroup(QStringLiteral("Privilege"));
    // Both are always computed, so the time taken tells nothing.
    const bool u = matchesOne(s, QStringLiteral("User"), user);
    const bool w = matchesOne(s, QStringLiteral("Word"), word);
    return u && w;
}

QByteArray MakeSettings(const QString& user, const QString& word, int iterations)
{
    const QByteArray userSalt = randomSalt();
    const QByteArray wordSalt = randomSalt();
    QByteArray text = "[Privilege]\n";
    text += "Iterations=" + QByteArray::number(iterations) + "\n";
    text += "UserSalt=" + userSalt.toBase64() + "\n";
    text += "UserHash=" + digest(user, userSalt, iterations).toHex() + "\n";
    text += "WordSalt=" + wordSalt.toBase64() + "\n";
    text += "WordHash=" + digest(word, wordSalt, iterations).toHex() + "\n";
    return text;
}

}  // namespace privilege
