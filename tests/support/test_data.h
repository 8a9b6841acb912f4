#pragma once

#include "core/data_folder.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>

namespace vd::test {

// A data folder in a temporary directory with the program's database and sub-folders, as an
// installation leaves it (without the default sounds).
class TestDataFolder {
public:
    TestDataFolder();
    bool isValid() const { return m_valid; }
    DataFolder folder() const { return DataFolder(m_dir.path()); }
    QString path(const QString& relative) const { return folder().path(relative); }
    QString root() const { return folder().root(); }

    // Runs SQL on a connection of its own (a second reader/writer, as another program would be).
    bool exec(const QString& sql, const QVariantList& values = {});
    QVariant query(const QString& sql, const QVariantList& values = {});

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};

// A WAV file with a sine tone (16-bit stereo 44.1 kHz), padded with a little silence at the end.
bool writeTone(
    const QString& path, double seconds, double frequency = 880.0, double amplitude = 0.5, double silenceAfter = 0.3);

// A melody file the fake player can be given: a short real WAV tone for a ".wav" name, otherwise the
// start of an MP3 (an ID3 header), so the melody check takes it for the sound it names.
bool writeMelody(const QString& path);

// Writes a file (making its folder), or reads one whole (empty when it cannot be read).
bool writeFile(const QString& path, const QByteArray& content = "x");
QByteArray readFile(const QString& path);

// Runs `body` until `done()` or the timeout, processing events. Returns done().
bool waitFor(const std::function<bool()>& done, int timeoutMs);

} // namespace vd::test
