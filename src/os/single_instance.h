#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace vd {

// One instance per data folder, by a lock file in the data folder (so a second user of a shared folder is
// seen too). A lock left behind by a crash is taken over. When the lock file cannot be made there (a folder
// that is read-only or not this user's, a full disk), that is told apart from "already running": the lock
// then lives in the user's runtime folder, keyed by the data folder, so two starts on the same read-only
// folder still find each other, and the program runs.
class SingleInstance {
public:
    enum class Result {
        Acquired, // the lock in the data folder is held
        AlreadyRunning,
        AcquiredElsewhere, // the data folder refused the lock file; held in the runtime folder
    };

    SingleInstance(const QString& dataFolder, const QString& lockFile);
    ~SingleInstance();

    Result acquire();
    // Why the data folder refused the lock file, in Turkish words ("klasör salt okunur"); empty otherwise.
    QString problem() const { return m_problem; }
    QString fallbackLockFile() const;
    // "Kilit dosyası oluşturulamadı: <folder> ..." for AcquiredElsewhere.
    QString cannotLockMessage() const;

    static inline const QString AlreadyRunningMessage = QStringLiteral("Venrok Dorvanta Zaten Çalışıyor ...!");

private:
    QString m_folder;
    QString m_file;
    std::unique_ptr<QLockFile> m_lock;
    QString m_problem;
};

} // namespace vd
