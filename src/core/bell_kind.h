#pragma once

#include <QString>

#include <array>

namespace vd {

// The bells of a timetable row, in the order they ring and in which every list of kinds is kept.
enum class BellKind { Student, Teacher, Exit };
inline constexpr int BellKindCount = 3;
inline constexpr std::array<BellKind, BellKindCount> AllBellKinds { BellKind::Student, BellKind::Teacher,
    BellKind::Exit };

// Everything that differs between the bell kinds, as data: a per-kind rule reads the kind's descriptor
// instead of switching on the kind, so a new kind is one more descriptor (and its fields in the schema).
struct BellKindInfo {
    BellKind kind;
    QString name; // "Öğrenci Zili": the next-bell label
    QString logName; // "Öğrenci zili": the bell log and the warnings
    QString columnName; // "Öğrenci": the timetable column and the bells page's row
    // The settings record's fields of the kind and its timetable column.
    QString timeField; // OGRENCI (of each day table)
    QString melodyField; // OGRENCI_ZIL
    QString volumeField; // OGRENCI_SES
    QString durationField; // OGRENCI_SURE
    QString announceField; // OGRENCI_ANONS: the fixed announcement after the bell
    QString folder; // "Ogrenci/": the melodies, below the data folder
    QString defaultMelody; // "Ogrenci_Zili.wav": the installed default tone in that folder
    QString announcement; // "Ogrenci.mp3": the fixed announcement, in "Sabitler/"
    QString tag; // "ZİL-1": what the main player plays (SoundState::nowPlaying)
    QString nowPlaying; // "Öğrenci Zili Çalıyor .."
    bool volumeFirst; // the volume is set before the file (the student bell's order)
    QString displayHeading; // "Derse Giriş Ziline\rKalan Süre:" on the display screen
    QString boardCaption; // "Derse Giriş Ziline Kalan Süre" on the board's bell box
    QString periodBefore; // ".Ders": the period while it is the next bell ("3.Ders")
};

// The descriptor of a kind, and all of them in AllBellKinds' order.
const BellKindInfo& bellKindInfo(BellKind kind);
const std::array<BellKindInfo, BellKindCount>& bellKinds();

} // namespace vd
