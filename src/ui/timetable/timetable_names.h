#pragma once

#include <QString>

// The calendar window's and the timetable page's controls by their design names (the objectName each one carries), one
// constant each: the windows name their controls with these, and the tests find them by them.
namespace vd::timetable_names {

inline const QString FrmDorvanta_Takvim = QStringLiteral("FrmDorvanta_Takvim");
inline const QString TakvimListesi = QStringLiteral("TakvimListesi");
inline const QString TakvimBaslangic = QStringLiteral("TakvimBaslangic");
inline const QString TakvimBitis = QStringLiteral("TakvimBitis");
inline const QString TakvimAd = QStringLiteral("TakvimAd");
inline const QString TakvimTur = QStringLiteral("TakvimTur");
inline const QString TakvimOzelGun = QStringLiteral("TakvimOzelGun");
inline const QString TakvimEkle = QStringLiteral("TakvimEkle");
inline const QString TakvimDegistir = QStringLiteral("TakvimDegistir");
inline const QString TakvimSil = QStringLiteral("TakvimSil");
inline const QString ResmiTatiller = QStringLiteral("ResmiTatiller");
inline const QString TakvimKapat = QStringLiteral("TakvimKapat");
inline const QString TakvimSilSorusu = QStringLiteral("TakvimSilSorusu");
inline const QString TakvimHatasi = QStringLiteral("TakvimHatasi");
inline const QString ComboOzelGun = QStringLiteral("ComboOzelGun");
inline const QString ButtonTakvim = QStringLiteral("ButtonTakvim");
inline const QString TimeRefused = QStringLiteral("TimeRefused");
inline const QString WriteFailed = QStringLiteral("WriteFailed");
inline const QString CopyFailed = QStringLiteral("CopyFailed");
inline const QString PasteQuestion = QStringLiteral("PasteQuestion");
inline const QString PasteFailed = QStringLiteral("PasteFailed");
inline const QString ExportFailed = QStringLiteral("ExportFailed");
inline const QString ExportOpenFailed = QStringLiteral("ExportOpenFailed");

// Stems of the names built from a number or a field (the stem followed by it).
inline const QString OzelGunAdiStem = QStringLiteral("OzelGunAdi");
inline const QString OzelGunDuzenleStem = QStringLiteral("OzelGunDuzenle");

} // namespace vd::timetable_names
