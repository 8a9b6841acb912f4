#pragma once

#include <QObject>

class QAbstractButton;
class QWidget;

namespace vd {

class InstallationSettings;
class DataFolder;

// "Windows Açılışta Başlangıca Ekle" (Check28): mirrors whether the program's entry is in the
// autostart folder (the user's own unless the installation names another); a click writes the entry that
// starts this program or deletes it.
class AutostartBox : public QObject {
    Q_OBJECT
public:
    AutostartBox(QAbstractButton* box, const InstallationSettings& installation, const DataFolder& folder,
        QWidget* messageParent);

    // Start-up: the box shows what the folder holds; a folder that cannot be read leaves it unticked, silently.
    void detect();

    static inline const QString FailureMessage
        = QStringLiteral("VenrokDorvanta.Exe yi Yönetici Olarak Çalıştırmalısınız..");

private:
    void onClicked(bool ticked);

    QAbstractButton* m_box;
    QString m_folder;
    QString m_delivered;
    QByteArray m_entry;
    QWidget* m_messageParent;
};

} // namespace vd
