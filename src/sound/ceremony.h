#pragma once

#include "core/data_folder.h"

#include <QObject>
#include <QString>
#include <functional>
#include <random>

namespace vd {

class SettingsModel;
class MediaPlayer;
class StatusTexts;
class SoundLog;
struct SoundState;

// The ceremony sounds (anthem, moment of silence, announcement) and the music of the ceremony page, on
// the main player, and the option rules of the music row. A ceremony sound stops the scheduler; music
// does not. What follows the end of a sound is EndOfSound's.
class Ceremony : public QObject {
    Q_OBJECT
public:
    enum class Row { Anthem, Silence, Announcement };

    // The music list as the page shows it (entries counted from 0, -1 when none is selected).
    class MusicList {
    public:
        virtual ~MusicList() = default;
        virtual int count() const = 0;
        virtual int selectedIndex() const = 0;
        virtual QString entry(int index) const = 0;
        virtual void select(int index) = 0;
    };

    Ceremony(const DataFolder& folder, SettingsModel* settings, MediaPlayer* player, SoundState* sound,
        std::function<void()> stopScheduler, QObject* parent = nullptr);

    void setMusicList(MusicList* list) { m_list = list; }
    // Where a bell's now-playing text is shown; a ceremony sound or music that cuts the bell off clears it.
    void setStatusTexts(StatusTexts* status) { m_status = status; }
    // Ceremony sounds are written to the bell log from here on.
    void setSoundLog(SoundLog* log) { m_log = log; }
    MusicList* musicList() const { return m_list; }
    // While this says so (an alarm sounds) no ceremony sound or music starts.
    void setHeldBack(std::function<bool()> heldBack) { m_heldBack = std::move(heldBack); }

    // Nothing when the row's chooser is blank; otherwise tag, file, volume, then the scheduler stops.
    void start(Row row);
    // "Müzik Çal": the selected entry, or the first when none is; nothing with an empty list.
    void startMusic();
    // After a music file with "Tümünü Çal": the next entry in order, or at random with "Karışık Çal".
    void playNextMusic();

    // The index that follows `selected` in a list of `count` entries. In order: the next one, the first
    // after the last. At random, `r` in [0, 1) picks one of the other entries, each as likely as the
    // next; the one just played only when it is the list's only entry.
    static int nextMusicIndex(int selected, int count, bool random, double r);
    // The next fraction in [0, 1) of this run's random sequence.
    double nextRandom();

    struct RowInfo {
        QString melodyField; // MARS_ZIL ...
        QString volumeField; // MARS_SES ...
        QString tag; // TÖREN-1 ...
    };
    static RowInfo rowInfo(Row row);
    QString rowFolder(Row row) const;

    static inline const QString MusicOptionMessage = QStringLiteral("Tümünü Çal Seçeneği Seçili Olmalıdır..!");

Q_SIGNALS:
    // "Karışık Çal" was ticked without "Tümünü Çal"; the page shows the message box.
    void musicOptionRefused(const QString& message);

private:
    void applyOptionRules(const QString& field);
    void cutOffBellText();

    DataFolder m_folder;
    SettingsModel* m_settings;
    MediaPlayer* m_player;
    SoundState* m_sound;
    std::function<void()> m_stopScheduler;
    std::function<bool()> m_heldBack;
    MusicList* m_list = nullptr;
    StatusTexts* m_status = nullptr;
    SoundLog* m_log = nullptr;
    std::mt19937 m_random; // seeded once per start, so each day's shuffle differs
};

} // namespace vd
