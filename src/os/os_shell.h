#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace vd {

// What the program asks of the operating system. Tests give a recording fake.
class OsShell {
public:
    virtual ~OsShell() = default;
    // Runs a command line detached; never waits for it. False when it could not be started.
    virtual bool runDetached(const QString& program, const QStringList& arguments) = 0;
    // Opens an address or a file in the desktop's default program. False when nothing could open it.
    virtual bool openUrl(const QString& url) = 0;
    // Runs a command without waiting for it and reports, later, how it went: `done` gets an empty text when
    // it ended well, else what went wrong in Turkish (it could not be started; it ended with an error, and
    // what it said). By default the command only has to start.
    virtual void runReporting(
        const QString& program, const QStringList& arguments, const std::function<void(const QString&)>& done)
    {
        const bool started = runDetached(program, arguments);
        if (done)
            done(started ? QString() : notStartedText(program));
    }

    static QString notStartedText(const QString& program)
    {
        return QStringLiteral("\"%1\" komutu başlatılamadı (bulunamadı ya da çalıştırma izni yok).").arg(program);
    }
};

// The real one: QProcess and QDesktopServices.
class SystemShell : public OsShell {
public:
    bool runDetached(const QString& program, const QStringList& arguments) override;
    bool openUrl(const QString& url) override;
    void runReporting(
        const QString& program, const QStringList& arguments, const std::function<void(const QString&)>& done) override;
};

} // namespace vd
