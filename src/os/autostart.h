#pragma once

#include <QString>
#include <optional>

namespace vd {

// The program's entry in an autostart folder: the user's own by default, the all-users one where the
// installation names it. The entry is copied there from the data folder, or written from the text given by
// setEntryText(), and deleted from there.
class Autostart {
public:
    Autostart(const QString& folder, const QString& deliveredEntry);

    // $XDG_CONFIG_HOME/autostart, else ~/.config/autostart.
    static QString userFolder();

    // The entry that starts `programPath` (its real path) on `dataRoot`, with --data-dir unless that is
    // the default folder; named, commented and drawn like the menu entry.
    static QByteArray entryText(const QString& programPath, const QString& dataRoot);
    // One argument of an Exec line, quoted and escaped by the freedesktop.org desktop-entry rules.
    static QString execArgument(const QString& argument);
    static inline const QString EntryName = QStringLiteral("Venrok Dorvanta");
    static inline const QString EntryComment = QStringLiteral("Okul zillerini ders saatlerine göre çalar");
    static inline const QString EntryIcon = QStringLiteral("venrokdorvanta");

    // Write this text as the entry instead of copying the delivered one.
    void setEntryText(const QByteArray& text) { m_text = text; }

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
    QByteArray m_text;
};

} // namespace vd
