#pragma once

#include <QString>
#include <QStringList>

namespace vd {

// --install-data: lays out a data folder that rings out of the box. Never overwrites a file that exists.
class InstallData {
public:
    // `programPath` is written into the start-up entry. Returns false with a Turkish reason in error().
    bool run(const QString& folder, const QString& programPath);
    QString error() const { return m_error; }
    QStringList created() const { return m_created; }

    static QStringList defaultSounds(); // paths below the data folder

private:
    bool copyResource(const QString& resource, const QString& target);
    QString m_error;
    QStringList m_created;
};

} // namespace vd
