/*
 * Wraps libsodium for password hashes and random tokens. The functions that hash, verify or draw
 * random bytes go through ready() first and give an empty or false result when the library cannot
 * start.
 */
#include "remote/password_hash.h"

#include <sodium.h>

namespace vd::password_hash {

namespace {
bool ready()
{
    // sodium_init() gives 1 when already initialised and -1 on failure; the static keeps the first
    // answer.
    static const bool ok = sodium_init() >= 0;
    return ok;
}
} // namespace

QByteArray make(const QString& password)
{
    if (!ready())
        return {};
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return {};
    return QByteArray(out);
}

bool verify(const QByteArray& hash, const QString& password)
{
    // The size must leave room for the terminating zero that the zero-filled buffer below
    // supplies.
    if (!ready() || hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    char stored[crypto_pwhash_STRBYTES] = {};
    memcpy(stored, hash.constData(), size_t(hash.size()));
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(stored, utf8.constData(), quint64(utf8.size())) == 0;
}

QByteArray randomToken(int bytes)
{
    if (!ready())
        return {};
    // Each byte becomes two hex digits: 32 bytes give 64 characters.
    QByteArray raw(bytes, Qt::Uninitialized);
    randombytes_buf(raw.data(), size_t(raw.size()));
    return raw.toHex();
}

bool sameToken(const QByteArray& a, const QByteArray& b)
{
    // Two empty tokens do not match, so a missing token cannot equal another missing one.
    if (a.isEmpty() || a.size() != b.size())
        return false;
    return sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace vd::password_hash
