#pragma once

#include <QString>
#include <optional>

namespace vd {

// The program's entry in the all-users autostart folder. The entry is delivered in the data folder and
// only copied there or deleted from there, never written.
class Autostart {
public:
    Autostart(const QString& folder, const QString& deliveredEntry);

    static QString entryName(); // "VenrokDorvanta.desktop", compared exactly

    // Whether the folder holds the entry; nothing when the folder cannot be read.
    std::optional<bool> isPresent() const;

    // The check box was set to `wanted`: copy the entry in or delete it, only where the folder disagrees.
    // Stops at the first step that fails and returns false.
    bool apply(bool wanted) const;

    QString installedEntry() const; // the entry's path in the autostart folder

private:
    QString m_folder;
    QString m_delivered;
};

} // namespace vd
