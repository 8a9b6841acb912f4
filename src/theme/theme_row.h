#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vd {

class Database;
class RecordSource;

// One row of the TEMA table: a named look. The fields stay the texts the row holds (a colour or a
// size is read through its numeric value where it is used); an empty text is a NULL field.
struct ThemeRow {
    QString name; // TEMA_ADI
    QString font; // FONT, blanks around it are dropped where it is used
    QString size; // SIZE, points
    bool bold = false; // KALIN
    bool italic = false; // ITALIK
    QString textColour; // YAZI_RENK
    QString bandStart1; // BAS_RENK_1
    QString bandEnd1; // BIT_RENK_1
    QString bandStart2; // BAS_RENK_2
    QString bandEnd2; // BIT_RENK_2
    QString buttonColour; // BUTON_RENK

    // The values a new row gets (KALIN and ITALIK left to the table's default).
    static ThemeRow defaults(const QString& name);
};

namespace theme {
inline const QString GeneralTheme = QStringLiteral("Genel Tema");
// The ten theme names, in the order of the theme editor's buttons.
QStringList names();
} // namespace theme

// The row named `name` (bound as a parameter), or nullopt when there is none or the table cannot be read.
std::optional<ThemeRow> readThemeRow(Database& db, const QString& name);
// Reads the current record of a source pointed at TEMA.
ThemeRow themeRowFrom(const RecordSource& source);
// Adds a row named `name` with the default values through `source`, which must be pointed at that
// name with RecordSource::setThemeQuery(). Returns false when the row could not be stored.
bool addDefaultThemeRow(RecordSource& source);

} // namespace vd
