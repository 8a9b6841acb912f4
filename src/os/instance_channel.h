#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

namespace vd {

// The running program's door for a second start on the same data folder: a local socket in the data folder
// (in the user's runtime folder when the data folder cannot take it). The second start asks the first to show
// its window, then ends; the lock file decides which of the two is the first.
class InstanceChannel : public QObject {
    Q_OBJECT
public:
    explicit InstanceChannel(const QString& dataFolder, QObject* parent = nullptr);
    ~InstanceChannel() override;

    // The running program: listens (a socket left behind by a crash is replaced; the lock says none runs).
    bool listen();
    QString listeningOn() const; // the socket's full name; empty when not listening

    // The second start: asks the running program to bring its window up. True once it said it did.
    static bool askToShow(const QString& dataFolder, int timeoutMs = 3000);

    // Where the socket lies, in the order a second start tries them.
    static QStringList names(const QString& dataFolder);

    static inline const QByteArray ShowRequest = "show\n";
    static inline const QByteArray ShownReply = "shown\n";

Q_SIGNALS:
    void showRequested();

private:
    void onConnection();

    QString m_folder;
    QLocalServer* m_server = nullptr;
};

} // namespace vd
