#include "sound/bell_player.h"

#include "core/status_texts.h"
#include "sound/media_player.h"
#include "sound/sound_state.h"
#include "store/fields.h"
#include "store/settings_model.h"

namespace vd {

BellPlayer::BellPlayer(
    const DataFolder& folder, SettingsModel* settings, MediaPlayer* player, SoundState* sound, StatusTexts* status)
    : m_folder(folder)
    , m_settings(settings)
    , m_player(player)
    , m_sound(sound)
    , m_status(status)
{
}

BellPlayer::Bell BellPlayer::bell(BellKind kind)
{
    switch (kind) {
    case BellKind::Student:
        return { field::OGRENCI_ZIL, field::OGRENCI_SES, SoundState::StudentBellTag,
            QStringLiteral("Öğrenci Zili Çalıyor .."), true };
    case BellKind::Teacher:
        return { field::OGRETMEN_ZIL, field::OGRETMEN_SES, SoundState::TeacherBellTag,
            QStringLiteral("Öğretmen Zili Çalıyor .."), false };
    case BellKind::Exit:
        break;
    }
    return { field::CIKIS_ZIL, field::CIKIS_SES, SoundState::ExitBellTag, QStringLiteral("Çıkış Zili Çalıyor .."),
        false };
}

QString BellPlayer::folderFor(BellKind kind) const
{
    switch (kind) {
    case BellKind::Student:
        return m_folder.studentFolder();
    case BellKind::Teacher:
        return m_folder.teacherFolder();
    case BellKind::Exit:
        break;
    }
    return m_folder.exitFolder();
}

namespace {
bool isWav(const QString& melody)
{
    return melody.trimmed().endsWith(QLatin1String(".wav"), Qt::CaseInsensitive);
}
} // namespace

QString BellPlayer::addressFor(BellKind kind) const
{
    const QString melody = m_settings->text(bell(kind).melodyField);
    if (melody.trimmed().isEmpty())
        return QString();
    return folderFor(kind) + melody;
}

int BellPlayer::startLeadMs(BellKind kind) const
{
    const QString address = addressFor(kind);
    if (address.isEmpty())
        return -1; // a bell without a melody rings nothing
    const int measured = m_player->startLeadMs(address);
    if (measured >= 0)
        return measured;
    if (isWav(m_settings->text(bell(kind).melodyField)))
        return WavLeadMs + (m_wavPlayed ? 0 : FirstWavExtraMs);
    return CompressedLeadMs + (m_compressedPlayed ? 0 : FirstCompressedExtraMs);
}

void BellPlayer::ring(BellKind kind)
{
    const Bell b = bell(kind);
    const QString melody = m_settings->text(b.melodyField);
    if (melody.trimmed().isEmpty())
        return;
    m_sound->nowPlaying = b.tag;
    const int volume = m_settings->number(b.volumeField);
    // The folder followed by the chooser's text as it stands, untrimmed.
    const QString address = folderFor(kind) + melody;
    m_sound->nowPlayingAddress = address;
    if (b.volumeFirst) {
        m_player->setVolume(volume);
        m_player->setAddress(address);
    } else {
        m_player->setAddress(address);
        m_player->setVolume(volume);
    }
    m_player->play();
    (isWav(melody) ? m_wavPlayed : m_compressedPlayed) = true;
    m_status->setText(StatusTexts::NowPlaying, b.nowPlayingText);
}

} // namespace vd
