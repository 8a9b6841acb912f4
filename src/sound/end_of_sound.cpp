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
        carryOut(decideAfter(old));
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

EndOfSound::FollowUp EndOfSound::decideAfter(const QString& endedStatus)
{
    using Sound = FollowUp::Sound;
    FollowUp next;
    const QString& tag = m_sound->nowPlaying;
    bool ended = endedStatus == MediaPlayer::Finished;
    if (endedStatus == MediaPlayer::Failed) {
        if (m_actions.takeOverFailure && m_actions.takeOverFailure())
            return next;
        if (tag == SoundState::MusicTag) {
            // "Tümünü Çal" skips a file that cannot play, but a list where none plays is not gone round for ever.
            const int count = m_music && m_music->musicList() ? m_music->musicList()->count() : 0;
            if (++m_musicFailures >= qMax(1, count)) {
                m_musicFailures = 0;
                return next;
            }
        }
        ended = true; // an error end is an end
    } else if (ended && tag == SoundState::MusicTag) {
        m_musicFailures = 0;
    }
    if (!ended)
        return next;
    // Once a rule has chosen a sound, the later rules do not act.
    auto applies = [&next, &tag](const QString& t) { return next.sound == Sound::None && tag == t; };
    auto ticked = [this](const QString& name) { return m_settings->flag(name); };
    // A ceremony sound that is itself the student bell's file rings no bell after it.
    const bool studentBellPlayed = addressIs(m_folder.studentFolder() + m_settings->text(field::OGRENCI_ZIL));
    const QString exitAnnouncement = bellKindInfo(BellKind::Exit).announcement;

    // The scheduler starts again after a ceremony sound whose row asks for it.
    if (applies(SoundState::AnthemTag) && ticked(field::MARS_BASLAT))
        next.restartScheduler = true;
    if (applies(SoundState::SilenceTag) && ticked(field::SAYGI_BASLAT))
        next.restartScheduler = true;
    if (applies(SoundState::AnnouncementTag) && ticked(field::ANONS_BASLAT))
        next.restartScheduler = true;
    // The student bell after a ceremony sound whose row asks for it.
    if (applies(SoundState::AnthemTag) && ticked(field::MARS_CAL) && !studentBellPlayed)
        next.sound = Sound::StudentBell;
    if (applies(SoundState::SilenceTag) && ticked(field::SAYGI_CAL) && !studentBellPlayed)
        next.sound = Sound::StudentBell;
    if (applies(SoundState::AnnouncementTag) && ticked(field::ANONS_CAL) && !studentBellPlayed)
        next.sound = Sound::StudentBell;
    // The fixed announcement after a bell whose "Anons" is ticked, unless it was the announcement that ended.
    for (const BellKindInfo& b : bellKinds()) {
        if (applies(b.tag) && ticked(b.announceField) && !addressIs(m_folder.fixedFolder() + b.announcement)) {
            next.sound = Sound::FixedAnnouncement;
            next.announcement = b.announcement;
        }
    }
    // After a music file: the scheduler starts again, or the next file plays.
    if (applies(SoundState::MusicTag) && m_settings->flag(SettingsModel::MusicRestartView)
        && !ticked(field::MUZIK_TUMCAL))
        next.restartScheduler = true;
    if (applies(SoundState::MusicTag) && ticked(field::MUZIK_TUMCAL))
        next.sound = Sound::NextMusic;
    // Break music after the exit bell of a slot that has it (not after the exit announcement).
    if (applies(SoundState::ExitBellTag) && m_sound->breakMusic
        && !addressIs(m_folder.fixedFolder() + exitAnnouncement))
        next.sound = Sound::BreakMusic;
    return next;
}

void EndOfSound::carryOut(const FollowUp& next)
{
    using Sound = FollowUp::Sound;
    if (next.restartScheduler && m_actions.startScheduler)
        m_actions.startScheduler();
    switch (next.sound) {
    case Sound::None:
        break;
    case Sound::StudentBell:
        if (m_actions.ringStudentBell)
            m_actions.ringStudentBell();
        break;
    case Sound::FixedAnnouncement:
        playFixedAnnouncement(next.announcement);
        break;
    case Sound::NextMusic:
        if (m_music)
            m_music->playNextMusic();
        break;
    case Sound::BreakMusic:
        // The slot's break music is used up once it starts.
        m_sound->breakMusic = false;
        if (m_music)
            m_music->startMusic();
        break;
    }
}

} // namespace vd
