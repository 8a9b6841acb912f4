#pragma once

#include <QByteArray>
#include <QString>

namespace vd::password_hash {

// libsodium's crypto_pwhash_str (Argon2id, its interactive limits): the only form a password is kept in.
// Empty when hashing failed (out of memory).
QByteArray make(const QString& password);
// True only when `hash` is such a string and `password` is the one it was made from. Takes tens of
// milliseconds by design: never called on the thread that rings the bells.
bool verify(const QByteArray& hash, const QString& password);

// Random bytes as lowercase hex (libsodium's generator): session ids and form tokens.
QByteArray randomToken(int bytes = 32);
// Compares two tokens in constant time (false when their lengths differ).
bool sameToken(const QByteArray& a, const QByteArray& b);

} // namespace vd::password_hash
