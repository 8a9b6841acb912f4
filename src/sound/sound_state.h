#pragma once

#include <QString>

namespace vd {

// What the sound logic shares: the tag of the sound given last to the main player (NowPlaying:
// "ZİL-1".."ZİL-3", "TÖREN-1".."TÖREN-3", "MÜZİK", empty before the first) and the BreakMusic flag the
// tick sets when the coming exit bell's slot has break music.
struct SoundState {
    QString nowPlaying;
    bool breakMusic = false;
    QString nowPlayingAddress; // the bell file whose now-playing text is shown; another address cuts it off

    static inline const QString StudentBellTag = QStringLiteral("ZİL-1");
    static inline const QString TeacherBellTag = QStringLiteral("ZİL-2");
    static inline const QString ExitBellTag = QStringLiteral("ZİL-3");
    static inline const QString AnthemTag = QStringLiteral("TÖREN-1");
    static inline const QString SilenceTag = QStringLiteral("TÖREN-2");
    static inline const QString AnnouncementTag = QStringLiteral("TÖREN-3");
    static inline const QString MusicTag = QStringLiteral("MÜZİK");
};

} // namespace vd
