#pragma once

#include "core/data_folder.h"
#include "sound/ceremony.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QAbstractButton;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QWidget;

namespace vd {

class SettingsModel;

// The controls of the ceremony and music page ("Tören"): the anthem, moment-of-silence and announcement
// rows, and the music box with its list, volume, options and "Müzik Çal". Every setting is bound to the
// settings record; the actions are Ceremony's.
class CeremonyPage : public QObject {
    Q_OBJECT
public:
    // The window's refill methods of the two ceremony libraries (refillCeremonyMelodies, refillAnnouncementMelodies).
    struct Refills {
        std::function<void()> ceremony; // Combo4 and Combo5
        std::function<void()> announcement; // Combo6
    };
    CeremonyPage(
        QWidget* frame, Ceremony* ceremony, SettingsModel* settings, const DataFolder& folder, Refills refills);
    ~CeremonyPage() override;

    // Re-reads the music folder into the music list, keeping the selected name where it still exists.
    void refreshMusicList();

    QComboBox* chooser(Ceremony::Row row) const { return m_choosers[int(row)]; } // Combo4, Combo5, Combo6
    QListWidget* musicList() const { return m_musicList; } // File2
    QFrame* musicBox() const { return m_musicBox; } // Shape3
    QLabel* musicHeader() const { return m_musicHeader; } // Label38
    QAbstractButton* playMusicButton() const { return m_playMusic; } // ButtonOffice27

private:
    void buildRow(int index);
    void buildMusicBox();
    void showOptionMessage(const QString& message);
    void wireLibrary(int row, QAbstractButton* load, QAbstractButton* remove, QComboBox* chooser);
    void wireMusicLibrary(QAbstractButton* load, QAbstractButton* remove);

    class ListAdapter;
    QWidget* m_frame;
    QPointer<Ceremony> m_ceremony; // the window's; may go before the page
    SettingsModel* m_settings;
    DataFolder m_folder;
    Refills m_refills;
    QComboBox* m_choosers[3] {};
    QListWidget* m_musicList = nullptr;
    QFrame* m_musicBox = nullptr;
    QLabel* m_musicHeader = nullptr;
    QAbstractButton* m_playMusic = nullptr;
    std::unique_ptr<ListAdapter> m_adapter;
};

} // namespace vd
