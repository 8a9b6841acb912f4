/*
 * Rings a bell through the shared player and works down a chain of substitutes when a sound cannot
 * play. ring() records the bell's kind, chosen file and stage, then starts that file or, if its
 * check fails, hands over to startStage(). When the player reports a failure later,
 * takeOverFailure() uses the recorded state to start the next stage, so it has an effect only
 * after ring(). addressFor() makes the same checks without playing anything, which lets
 * startLeadMs() judge the file that is likely to sound.
 */
#include "sound/bell_player.h"

#include "core/logging.h"
#include "core/status_texts.h"
#include "sound/generated_tone.h"
#include "sound/media_player.h"
#include "sound/melody_check.h"
#include "sound/sound_log.h"
#include "sound/sound_state.h"
#include "store/fields.h"
#include "store/settings_model.h"

namespace vd {

// The pointers are stored as given and used without a null check, so the objects must outlive this
// one. Only the log, set separately, may stay null.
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
    const BellKindInfo& b = bellKindInfo(kind);
    return { b.melodyField, b.volumeField, b.tag, b.nowPlaying, b.volumeFirst };
}

QString BellPlayer::folderFor(BellKind kind) const
{
    return m_folder.path(bellKindInfo(kind).folder);
}

QString BellPlayer::defaultMelody(BellKind kind)
{
    return bellKindInfo(kind).defaultMelody;
}

QString BellPlayer::nowPlayingText(BellKind kind, Stage stage)
{
    const QString text = bell(kind).nowPlayingText;
    switch (stage) {
    case Stage::Chosen:
        break;
    case Stage::DefaultTone:
        return text + QStringLiteral(" (varsayılan zil)");
    case Stage::GeneratedTone:
        return text + QStringLiteral(" (yedek ton)");
    }
    return text;
}

namespace {
// Judges by the ending alone, ignoring case and outer spaces; the file is not opened.
bool isWav(const QString& melody)
{
    return melody.trimmed().endsWith(QLatin1String(".wav"), Qt::CaseInsensitive);
}

} // namespace

// Follows the order of ring() and startStage(), and must change with them, or the lead time would
// be worked out for another file than the one played. The checks run anew on each call, so a file
// replaced in the meantime is noticed.
QString BellPlayer::addressFor(BellKind kind) const
{
    const QString melody = m_settings->text(bell(kind).melodyField);
    if (melody.trimmed().isEmpty())
        return QString();
    // What will ring, as far as can be told now: the chosen melody, else the default tone, else the made one.
    const QString chosen = folderFor(kind) + melody;
    if (MelodyCheck::check(chosen) == MelodyCheck::Problem::None)
        return chosen;
    const QString fallback = folderFor(kind) + defaultMelody(kind);
    if (MelodyCheck::check(fallback) == MelodyCheck::Problem::None)
        return fallback;
    return GeneratedTone::Address;
}

int BellPlayer::startLeadMs(BellKind kind) const
{
    const QString address = addressFor(kind);
    if (address.isEmpty())
        return -1; // a bell without a melody rings nothing
    // A negative value means the player has no measurement for this file, and the fixed numbers
    // apply: the first WAV gets 180 + 35 = 215 ms and later ones 180, the first compressed file
    // 185 + 140 = 325 ms and later ones 185.
    const int measured = m_player->startLeadMs(address);
    if (measured >= 0)
        return measured;
    if (isWav(address) || GeneratedTone::isAddress(address))
        return WavLeadMs + (m_wavPlayed ? 0 : FirstWavExtraMs);
    return CompressedLeadMs + (m_compressedPlayed ? 0 : FirstCompressedExtraMs);
}

// Takes the volume from the settings of the bell in m_kind, which must be set before. It is read
// at each stage, so a substitute tone plays at the bell's own volume as it is set at that time.
void BellPlayer::play(const QString& address)
{
    const Bell b = bell(m_kind);
    const int volume = m_settings->number(b.volumeField);
    m_sound->nowPlayingAddress = address;
    if (b.volumeFirst) {
        m_player->setVolume(volume);
        m_player->setAddress(address);
    } else {
        m_player->setAddress(address);
        m_player->setVolume(volume);
    }
    // The assignment after this picks one of the two flags and sets it, which ends the first-sound
    // extra in startLeadMs() for that kind of file. It is set once playing was requested, whether
    // or not the sound succeeds.
    m_player->play();
    // The generated tone is a WAV too.
    (isWav(address) || GeneratedTone::isAddress(address) ? m_wavPlayed : m_compressedPlayed) = true;
}

// A blank chooser returns before any state is touched, so the record of the previous bell stays as
// it was.
void BellPlayer::ring(BellKind kind, const QDateTime& second, int lesson)
{
    const Bell b = bell(kind);
    const QString melody = m_settings->text(b.melodyField);
    if (melody.trimmed().isEmpty())
        return;
    m_kind = kind;
    m_sound->nowPlaying = b.tag;
    // The folder followed by the chooser's text as it stands, untrimmed.
    m_chosenAddress = folderFor(kind) + melody;
    m_stage = Stage::Chosen;
    // Until a new address is set, takeOverFailure() ignores failures, so one left from the
    // previous sound cannot move this bell on.
    m_playing.clear();
    const MelodyCheck::Problem problem = MelodyCheck::check(m_chosenAddress);
    if (problem != MelodyCheck::Problem::None) {
        // Known not to play: straight to the default tone, so the bell is heard on its second.
        if (m_log)
            m_log->started({ second, {}, BellLog::bellKind(kind), lesson, m_chosenAddress,
                m_settings->number(b.volumeField), BellLog::Outcome::Rang, {} });
        startStage(Stage::DefaultTone, MelodyCheck::text(problem));
        return;
    }
    // Logged with the outcome Rang before anything plays; if a substitute is needed, startStage()
    // reports it with replaced().
    if (m_log)
        m_log->started({ second, {}, BellLog::bellKind(kind), lesson, m_chosenAddress,
            m_settings->number(b.volumeField), BellLog::Outcome::Rang, {} });
    // Set before play(), so that a failure raised during that call is already recognised as this
    // bell's.
    m_playing = m_chosenAddress;
    play(m_chosenAddress);
    m_status->setText(StatusTexts::NowPlaying, nowPlayingText(kind, Stage::Chosen));
}

// Expects DefaultTone or GeneratedTone; for Chosen the address would stay empty. A default tone
// that cannot be used leads to one nested call for the generated tone, which is not checked, so
// the result is true in each case.
bool BellPlayer::startStage(Stage stage, const QString& reason)
{
    QString address;
    if (stage == Stage::DefaultTone) {
        address = folderFor(m_kind) + defaultMelody(m_kind);
        const MelodyCheck::Problem problem = MelodyCheck::check(address);
        // When the chosen melody is the default tone itself, it has already failed and is not
        // tried again. The reason then stays as it came; otherwise the default tone's problem is
        // added after " / ".
        if (address == m_chosenAddress || problem != MelodyCheck::Problem::None) {
            QString why = reason;
            if (address != m_chosenAddress)
                why += (why.isEmpty() ? QString() : QStringLiteral(" / ")) + QStringLiteral("varsayılan zil: ")
                    + MelodyCheck::text(problem);
            return startStage(Stage::GeneratedTone, why);
        }
    } else if (stage == Stage::GeneratedTone) {
        address = GeneratedTone::Address;
    }
    m_stage = stage;
    m_playing = address;
    qCInfo(lcSound).noquote() << bellKindInfo(m_kind).name << "falls back to" << address << reason;
    if (m_log)
        m_log->replaced(address,
            stage == Stage::DefaultTone ? BellLog::Outcome::FallbackDefault : BellLog::Outcome::GeneratedTone, reason);
    play(address);
    m_status->setText(StatusTexts::NowPlaying, nowPlayingText(m_kind, stage));
    return true;
}

// The player is shared, so its address must still be the one this bell gave it; a failure of
// another sound returns false. Each call moves one stage down, and a failed generated tone ends
// the chain, so a bell cannot loop.
bool BellPlayer::takeOverFailure()
{
    if (m_playing.isEmpty() || m_player->address() != m_playing || m_stage == Stage::GeneratedTone)
        return false;
    // The player's own words are in the log already; the next sound adds nothing of its own.
    return startStage(m_stage == Stage::Chosen ? Stage::DefaultTone : Stage::GeneratedTone, QString());
}

} // namespace vd
