#pragma once

#include <QByteArray>
#include <QString>

namespace vd {

// The update's own folder in the data folder. Every file the check writes is made new here and renamed into
// its place only once it is verified, so that no link planted in the data folder is ever written through.
// prepare() makes it a real folder (not a link) of this user with mode 0700; what stands in its way (a link,
// a file) is removed, never followed.
class PrivateFolder {
public:
    explicit PrivateFolder(const QString& path);
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // False with a Turkish reason when no such folder can be had (another user's folder, no rights).
    bool prepare(QString* reason = nullptr);
    // Removes everything in it (links as links).
    bool clear();
    QString path() const { return m_path; }
    QString filePath(const QString& name) const { return m_path + u'/' + name; }

    // Whether the folder at path() is still the one prepare() checked (not replaced by a link since).
    bool unchanged() const;
    // A new file `name` with `bytes` (mode 0600); what was there is removed first.
    bool writeNew(const QString& name, const QByteArray& bytes, QString* reason = nullptr);
    // Up to maxBytes + 1 bytes of `name`, never through a link; false when it cannot be read.
    bool read(const QString& name, qint64 maxBytes, QByteArray& out) const;
    // Renames `name` over `target` (a link there is replaced, not followed).
    bool moveTo(const QString& name, const QString& target, QString* reason = nullptr);
    void remove(const QString& name);

private:
    QString m_path;
    int m_fd = -1; // the folder checked by prepare()
    quint64 m_device = 0;
    quint64 m_inode = 0;
};

} // namespace vd
