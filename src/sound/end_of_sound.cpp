#include "sound/end_of_sound.h"

#include "core/status_texts.h"
#include "sound/ceremony.h"
#include "sound/media_player.h"
#include "sound/sound_log.h"
#include "sound/sound_state.h"
#include "store/fields.h"
#include "store/settings_model.h"

#include <utility>

namespace vd {

EndOfSound::EndOfSound(const DataFolder& folder, SettingsModel* settings, MediaPlayer* player, SoundState* sound,
    StatusTexts* status, Ceremony* music, Actions actions, QObject* parent)
    : QObject(parent)
    , m_folder(folder)
    , m_settings(settings)
    , m_player(player)
    , m_sound(sound)
    , m_status(status)
    , m_music(music)
    , m_actions(std::move(actions))
{
}

void EndOfSound::onStatusChanged()
{
    const QString s = m_player->statusText().trimmed();
    // The now-playing text goes with the bell that wrote it: when it has ended, was stopped, or was cut off by
    // another sound given to the player.
    if (s == MediaPlayer::Finished || s == MediaPlayer::Stopped || m_player->address() != m_sound->nowPlayingAddress)
        m_status->setText(StatusTexts::NowPlaying, QString());
    // The decision works on the status just left: with "Bitti" then "Durduruldu" it runs as the
    // finished sound stops. The design text ".." keeps the very first change from deciding anything.
    QString old = m_status->text(StatusTexts::PlayerStatus);
    m_status->setText(StatusTexts::PlayerStatus, s);
    if (s != old && old != NoStatus)
        DurumaBak(old);
}

bool EndOfSound::addressIs(const QString& path) const
{
    return m_player->address() == path;
}

void EndOfSound::playFixedAnnouncement(const QString& file)
{
    // Every fixed announcement plays at the student bell's volume; the tag stays the bell's.
    const int volume = m_settings->number(field::OGRENCI_SES);
    if (m_log)
        m_log->started({ {}, {}, BellLog::Kind::BellAnnouncement, 0, m_folder.fixedFolder() + file, volume,
            BellLog::Outcome::Rang, {} });
    m_player->setVolume(volume);
    m_player->setAddress(m_folder.fixedFolder() + file);
}

void EndOfSound::DurumaBak(QString& status)
{
    const QString& tag = m_sound->nowPlaying;
    if (status == MediaPlayer::Failed) {
        if (m_actions.takeOverFailure && m_actions.takeOverFailure()) {
            status = NoStatus;
            return;
        }
        if (tag == SoundState::MusicTag) {
            // "Tümünü Çal" skips a file that cannot play, but a list where none plays is not gone round for ever.
            const int count = m_music && m_music->musicList() ? m_music->musicList()->count() : 0;
            if (++m_musicFailures >= qMax(1, count)) {
                m_musicFailures = 0;
                return;
            }
        }
        status = MediaPlayer::Finished; // an error end is an end
    } else if (status == MediaPlayer::Finished && tag == SoundState::MusicTag) {
        m_musicFailures = 0;
    }
    auto applies = [&status, &tag](const QString& t) { return status == MediaPlayer::Finished && tag == t; };
    auto ticked = [this](const QString& name) { return m_settings->flag(name); };
    auto start = [this] {
        if (m_actions.startScheduler)
            m_actions.startScheduler();
    };
    auto studentBell = [this, &status] {
        if (m_actions.ringStudentBell)
            m_actions.ringStudentBell();
        status = NoStatus;
    };
    // A ceremony sound that is itself the student bell's file rings no bell after it.
    const bool studentBellPlayed = addressIs(m_folder.studentFolder() + m_settings->text(field::OGRENCI_ZIL));
    const QString exitAnnouncement = bellKindInfo(BellKind::Exit).announcement;

    // 1-3: restart the scheduler after a ceremony sound.
    if (applies(SoundState::AnthemTag) && ticked(field::MARS_BASLAT))
        start();
    if (applies(SoundState::SilenceTag) && ticked(field::SAYGI_BASLAT))
        start();
    if (applies(SoundState::AnnouncementTag) && ticked(field::ANONS_BASLAT))
        start();
    // 4-6: the student bell after a ceremony sound.
    if (applies(SoundState::AnthemTag) && ticked(field::MARS_CAL) && !studentBellPlayed)
        studentBell();
    if (applies(SoundState::SilenceTag) && ticked(field::SAYGI_CAL) && !studentBellPlayed)
        studentBell();
    if (applies(SoundState::AnnouncementTag) && ticked(field::ANONS_CAL) && !studentBellPlayed)
        studentBell();
    // The fixed announcement after a bell whose "Anons" is ticked, unless it was the announcement that ended.
    for (const BellKindInfo& b : bellKinds()) {
        if (applies(b.tag) && ticked(b.announceField) && !addressIs(m_folder.fixedFolder() + b.announcement)) {
            playFixedAnnouncement(b.announcement);
            status = NoStatus;
        }
    }
    // 10-11: after a music file, restart the scheduler or play the next file.
    if (applies(SoundState::MusicTag) && m_settings->flag(SettingsModel::MusicRestartView)
        && !ticked(field::MUZIK_TUMCAL))
        start();
    if (applies(SoundState::MusicTag) && ticked(field::MUZIK_TUMCAL)) {
        if (m_music)
            m_music->playNextMusic();
        status = NoStatus;
    }
    // 12: break music after the exit bell of a slot that has it (not after the exit announcement).
    if (applies(SoundState::ExitBellTag) && m_sound->breakMusic
        && !addressIs(m_folder.fixedFolder() + exitAnnouncement)) {
        m_sound->breakMusic = false;
        if (m_music)
            m_music->startMusic();
        status = NoStatus;
    }
}

} // namespace vd
