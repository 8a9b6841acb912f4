#pragma once

#include "store/store_error.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

namespace vd {

class Database;

// The one settings record (table GENEL). Controls are bound to its fields two-way; every other part of
// the program reads the values here, so an edit counts at once, saved or not. Edits are written back
// shortly after they are made (and at once when an edit is finished), each store one transaction.
class SettingsModel : public QObject {
    Q_OBJECT
public:
    explicit SettingsModel(QObject* parent = nullptr);

    bool load(Database& db); // reads the record; keeps the connection for storing
    bool store(); // writes every field now; false when the file refused it
    void scheduleStore(); // store soon (coalesces a burst of keystrokes)
    bool hasPendingStore() const { return m_storeTimer.isActive(); }
    QString lastError() const { return m_error; }
    // An edit that is not in the file yet: made since the last successful store, or refused by the file
    // (the next change, or the end of the program, tries again).
    bool hasUnsavedChanges() const { return m_unsaved; }
    StoreError lastStoreError() const { return m_storeError; }

    // The music row's volume box (Text8) and "Bitince Başlat" (Check10) are second views of ANONS_SES and
    // ANONS_BASLAT: one setting each, shown in two boxes. An edit in either is the field's value at once, is
    // stored, and is told to the other box (changed() of the twin). The views keep names of their own so that
    // the music row's option rules can tell a click on the music row's box from an echo of the other row's.
    static inline const QString MusicVolumeView = QStringLiteral("ANONS_SES/Text8");
    static inline const QString MusicRestartView = QStringLiteral("ANONS_BASLAT/Check10");
    // True while changed() tells the second box of an edit made in the first one.
    bool isEcho() const { return m_echo; }

    QStringList fields() const; // the stored fields
    bool hasField(const QString& field) const { return m_values.contains(field); }

    QString text(const QString& field) const;
    bool flag(const QString& field) const;
    int number(const QString& field) const; // numeric value, whole number, halves to even
    double real(const QString& field) const; // numeric value

    void setText(const QString& field, const QString& value);
    void setFlag(const QString& field, bool value);

Q_SIGNALS:
    void changed(const QString& field);
    void stored();
    void storeFailed(const vd::StoreError& error);

private:
    static QString twinOf(const QString& field); // the other box's name of a field shown twice, else empty
    QHash<QString, QString> m_values; // yes/no fields hold "1" or "0"
    QHash<QString, bool> m_isFlag;
    Database* m_db = nullptr;
    QTimer m_storeTimer;
    QString m_error;
    StoreError m_storeError;
    bool m_unsaved = false;
    bool m_echo = false;
};

} // namespace vd
