// The check of the privilege login. The user name and access word are not
// held by the program: a settings file installed with it ("privilege.ini" in
// the program folder) keeps, for each, a salt, an iteration count and the
// PBKDF2-HMAC-SHA256 digest of the entry in capitals with its blanks kept.
// The digests are compared in constant time.
#pragma once

#include <QByteArray>
#include <QString>

namespace privilege {

// "privilege.ini" in the program folder.
QString DefaultSettingsFile();

// PBKDF2 with HMAC-SHA256 (RFC 8018), keyLength bytes; empty when
// iterations or keyLength is below 1.
QByteArray Pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength);

// Whether both entries match the settings file. False when the file is
// missing or damaged.
bool Matches(const QString& user, const QString& word, const QString& settingsFile = DefaultSettingsFile());

// The lines of a settings file for the given values (a tool for the
// installer and the tests; salts are random).
QByteArray MakeSettings(const QString& user, const QString& word, int iterations = 100000);

}  // namespace privilege
