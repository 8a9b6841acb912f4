#pragma once

#include <QString>
#include <QStringList>

namespace vd {

// What the program asks of the operating system. Tests give a recording fake.
class OsShell {
public:
    virtual ~OsShell() = default;
    // Runs a command line detached; never waits for it. False when it could not be started.
    virtual bool runDetached(const QString& program, const QStringList& arguments) = 0;
    // Opens an address or a file in the desktop's default program. False when nothing could open it.
    virtual bool openUrl(const QString& url) = 0;
};

// The real one: QProcess::startDetached and QDesktopServices.
class SystemShell : public OsShell {
public:
    bool runDetached(const QString& program, const QStringList& arguments) override;
    bool openUrl(const QString& url) override;
};

} // namespace vd
