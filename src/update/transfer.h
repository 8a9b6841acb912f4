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
    struct Outcome {
        int error = 0; // 0 = done
        QString description; // Turkish, for the operator; never holds the account's password
        bool ok() const { return error == 0; }
    };

    // The failure of a request that could not reach the server at all.
    static constexpr int CannotConnect = 35754;

    using QObject::QObject;

    virtual void execute(const QString& command) = 0;
    virtual bool isReady() const = 0;
    virtual Outcome lastOutcome() const = 0; // of the request that finished last

Q_SIGNALS:
    void finished();
};

} // namespace vd
