#pragma once

#include <QString>

namespace vd {

// GUNCEL.EXE: puts a downloaded release in place once the program has ended. C.INI names the new file
// (line 1) and the file it replaces (line 2), each line ended by CR LF, in Windows-1254.
class Updater {
public:
    enum Status { Replaced = 0, NoInstructions = 2, Malformed = 3, StillRunning = 4, NotReplaced = 5 };

    struct Instructions {
        QString newFile;
        QString target;
    };

    // False when the text is not exactly two non-empty CR LF lines naming two different absolute paths.
    static bool parse(const QByteArray& content, Instructions& out);

    explicit Updater(const QString& instructionsFile);
    void setWaitForPid(qint64 pid) { m_pid = pid; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

    Status run();
    QString error() const { return m_error; }

    static bool processAlive(qint64 pid);

private:
    Status fail(Status s, const QString& text);
    Status replace(const Instructions& in);

    QString m_file;
    qint64 m_pid = 0;
    int m_timeoutMs = 10 * 60 * 1000;
    QString m_error;
};

} // namespace vd
