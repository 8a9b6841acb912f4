#pragma once

#include "update/transfer.h"

#include <QThread>
#include <atomic>
#include <memory>

namespace vd {

class InstallationSettings;

// Where the update server is and how long it may take: installation values from VenrokDorvanta.ini, [Update].
struct FtpAccount {
    QString host;
    int port = 21;
    QString user;
    QString password; // handed to libcurl only; never put into a URL, a message or a log
    bool allowPlain = false; // [Update] AllowPlain=1: the password may travel unencrypted
    QString caFile; // certificates to trust besides the system's (a school's own server), PEM
    int connectTimeoutSeconds = 15;
    int stallSeconds = 60; // a transfer or an answer that makes no progress this long fails

    static FtpAccount fromInstallation(const InstallationSettings& settings);
    // A password is never sent in clear text: with one, control and data connection must be TLS unless
    // the installation explicitly allows a plain transfer. Without one TLS is used where the server has it.
    bool requiresTls() const { return !password.isEmpty() && !allowPlain; }
};

// The transfer component on libcurl. Each request runs on a worker thread of its own and reports back by a
// queued call, so the window's event loop (and with it the scheduler) keeps running. One easy handle serves
// every request, so libcurl keeps the connection of the first request for the following ones.
// A download is written to a new file beside the target (created exclusively, never through a link) and
// renamed over the target only when it is complete; a failed, cancelled or bounded one leaves nothing.
class FtpTransfer : public Transfer {
    Q_OBJECT
public:
    explicit FtpTransfer(const FtpAccount& account, QObject* parent = nullptr);
    ~FtpTransfer() override; // a running request is cancelled and waited for

    void execute(const QString& command) override;
    bool isReady() const override { return !m_busy; }
    Outcome lastOutcome() const override { return m_last; }
    void setLimits(const Limits& limits) override { m_limits = limits; }
    void cancel() override;

    QString currentFolder() const { return m_folder; }

private:
    class Worker;
    void finish(const Outcome& outcome);

    QThread m_thread;
    Worker* m_worker = nullptr;
    std::shared_ptr<std::atomic_bool> m_cancel;
    QString m_folder = QStringLiteral("/");
    bool m_busy = false;
    Outcome m_last;
    Limits m_limits;
};

} // namespace vd
