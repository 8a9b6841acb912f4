#include "sound/ceremony.h"

#include "core/status_texts.h"
#include "store/fields.h"

#include "sound/media_player.h"
#include "sound/sound_log.h"
#include "sound/sound_state.h"
#include "store/settings_model.h"

#include <utility>

namespace vd {

namespace {
const QString ReplayField = SettingsModel::MusicRestartView; // Check10; Check3 has no rules
const QString PlayAllField = field::MUZIK_TUMCAL; // Check11
const QString ShuffleField = field::MUZIK_KARISIK; // Check12
const QString MusicVolumeField = SettingsModel::MusicVolumeView; // Text8
} // namespace

Ceremony::Ceremony(const DataFolder& folder, SettingsModel* settings, MediaPlayer* player, SoundState* sound,
    std::function<void()> stopScheduler, QObject* parent)
    : QObject(parent)
    , m_folder(folder)
    , m_settings(settings)
    , m_player(player)
    , m_sound(sound)
    , m_stopScheduler(std::move(stopScheduler))
    , m_random(std::random_device {}())
{
    // The rules follow the field, so they hold whichever of the controls bound to it was used.
    connect(m_settings, &SettingsModel::changed, this, &Ceremony::applyOptionRules);
}

Ceremony::RowInfo Ceremony::rowInfo(Row row)
{
    switch (row) {
    case Row::Anthem:
        return { field::MARS_ZIL, field::MARS_SES, SoundState::AnthemTag };
    case Row::Silence:
        return { field::SAYGI_ZIL, field::SAYGI_SES, SoundState::SilenceTag };
    case Row::Announcement:
        break;
    }
    return { field::ANONS_ZIL, field::ANONS_SES, SoundState::AnnouncementTag };
}

QString Ceremony::rowFolder(Row row) const
{
    return row == Row::Announcement ? m_folder.announcementFolder() : m_folder.ceremonyFolder();
}

void Ceremony::start(Row row)
{
    const RowInfo info = rowInfo(row);
    const QString melody = m_settings->text(info.melodyField);
    if (melody.trimmed().isEmpty())
        return;
    m_sound->nowPlaying = info.tag;
    if (m_log) {
        const BellLog::Kind kind = row == Row::Anthem ? BellLog::Kind::Anthem
            : row == Row::Silence                     ? BellLog::Kind::Silence
                                                      : BellLog::Kind::Announcement;
        m_log->started({ {}, {}, kind, 0, rowFolder(row) + melody, m_settings->number(info.volumeField),
            BellLog::Outcome::Rang, {} });
    }
    m_player->setAddress(rowFolder(row) + melody);
    cutOffBellText();
    m_player->setVolume(m_settings->number(info.volumeField));
    if (m_stopScheduler)
        m_stopScheduler();
}

void Ceremony::startMusic()
{
    if (!m_list)
        return;
    const int selected = m_list->selectedIndex();
    if (selected < 0 || m_list->entry(selected).trimmed().isEmpty()) {
        if (m_list->count() == 0)
            return;
        m_list->select(0);
    }
    m_sound->nowPlaying = SoundState::MusicTag;
    m_player->setVolume(m_settings->number(MusicVolumeField));
    m_player->setAddress(m_folder.musicFolder() + m_list->entry(m_list->selectedIndex()));
    cutOffBellText();
}

void Ceremony::cutOffBellText()
{
    // The bell that wrote the now-playing text has just been cut off.
    if (m_status && m_player->address() != m_sound->nowPlayingAddress)
        m_status->setText(StatusTexts::NowPlaying, QString());
}

int Ceremony::nextMusicIndex(int selected, int count, bool random, double r)
{
    if (count <= 0)
        return 0;
    if (!random)
        return selected + 1 > count - 1 ? 0 : qMax(0, selected + 1);
    const bool current = selected >= 0 && selected < count;
    const int others = current ? count - 1 : count;
    if (others == 0)
        return 0; // the only entry follows itself
    // One of the others, each equally likely: a pick at or past the current entry moves one further.
    const int pick = qBound(0, int(r * others), others - 1);
    return current && pick >= selected ? pick + 1 : pick;
}

double Ceremony::nextRandom()
{
    // 32 bits of the generator as a fraction in [0, 1); the same on every platform.
    return double(m_random() - std::mt19937::min()) / (double(std::mt19937::max() - std::mt19937::min()) + 1.0);
}

void Ceremony::playNextMusic()
{
    // An empty list has no next file; the folder itself is not a sound.
    if (!m_list || m_list->count() == 0)
        return;
    const bool random = m_settings->flag(ShuffleField);
    const int index = nextMusicIndex(m_list->selectedIndex(), m_list->count(), random, random ? nextRandom() : 0.0);
    m_list->select(index);
    m_player->setVolume(m_settings->number(MusicVolumeField));
    m_player->setAddress(m_folder.musicFolder() + m_list->entry(index));
}

void Ceremony::applyOptionRules(const QString& field)
{
    // Each rule reacts to its own box changing, also when another rule changed it: "Bitince Başlat" and
    // "Tümünü Çal" are never both ticked, and "Karışık Çal" only together with "Tümünü Çal". The music row's
    // "Bitince Başlat" shows the announcement row's box too; a click on that one runs no music rule.
    if (field == ReplayField && m_settings->isEcho())
        return;
    if (field == ReplayField) {
        if (m_settings->flag(ReplayField)) {
            m_settings->setFlag(PlayAllField, false);
            m_settings->setFlag(ShuffleField, false);
        }
    } else if (field == PlayAllField) {
        if (m_settings->flag(PlayAllField))
            m_settings->setFlag(ReplayField, false);
        else
            m_settings->setFlag(ShuffleField, false);
    } else if (field == ShuffleField) {
        if (m_settings->flag(ShuffleField) && !m_settings->flag(PlayAllField)) {
            Q_EMIT musicOptionRefused(MusicOptionMessage);
            m_settings->setFlag(ShuffleField, false);
        }
    }
}

} // namespace vd
