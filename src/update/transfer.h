#pragma once

#include <QObject>
#include <QString>

namespace vd {

// The update server's transfer component. Requests are commands, run in the background one at a time:
//   " CD /public_html/upload/dosyalar"   changes the remote folder (and opens the connection)
//   "GET <remote name> <local path>"    downloads a file
// isReady() is false while a request runs; finished() says it is over. The connection opened by the first
// request serves the following ones.
class Transfer : public QObject {
    Q_OBJECT
public:
    // Why a request ended without its file, where the operator is told the cause in words of its own.
    enum class Cause {
        None, // done, or a failure told by its number and description alone
        TooBig, // more bytes came than the request allows
        TooSlow, // the request's overall time ran out
        DiskFull, // the local disk took no more bytes
        Cancelled, // cancel() stopped it
    };

    struct Outcome {
        int error = 0; // 0 = done
        QString description; // Turkish, for the operator; never holds the account's password
        Cause cause = Cause::None;
        qint64 remoteSize = -1; // the size the server gave for the file, -1 when it gave none
        bool ok() const { return error == 0; }
    };

    // What the following requests may take: at most maxBytes of a file (0 = no bound) and at most
    // timeoutSeconds in all (0 = no bound but the stall limit).
    struct Limits {
        qint64 maxBytes = 0;
        int timeoutSeconds = 0;
    };

    // The failure of a request that could not reach the server at all.
    static constexpr int CannotConnect = 35754;

    using QObject::QObject;

    virtual void execute(const QString& command) = 0;
    virtual bool isReady() const = 0;
    virtual Outcome lastOutcome() const = 0; // of the request that finished last
    virtual void setLimits(const Limits& limits) = 0;
    // Stops the running request at once; what it received is deleted and it finishes with Cause::Cancelled.
    virtual void cancel() = 0;

Q_SIGNALS:
    void finished();
    // Bytes of the running download received so far (a few times a second at most).
    void progress(qint64 received);
};

} // namespace vd
