#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace vd {

enum class FieldType {
    Key, // integer key of the day tables, 1..20
    Text,
    YesNo, // INTEGER 0/1
    Number, // kept as typed; the program reads its numeric value
    Percent,
    TimeOfDay, // "hh:mm" or NULL
    Date,
    Colour,
};

struct FieldDef {
    QString name;
    FieldType type;
    QString initial; // the control's text before a record is loaded
};

struct TableDef {
    QString name;
    QVector<FieldDef> fields;
};

namespace schema {

QString sqlType(FieldType type);

const TableDef& genel();
const TableDef& dayTable(const QString& name); // PAZARTESI .. PAZAR share one shape
const TableDef& tema();
const TableDef& listTable(const QString& name); // TBLAMENU .. TBLEMENU

QStringList dayTableNames(); // Monday first
// The calendar's special days (exam days, a ceremony day): day tables of the same shape, created beside the
// fixed tables when missing, never required of a database.
QStringList specialDayTableNames(); // OZEL1 .. OZEL4
QStringList listTableNames(); // TBLAMENU .. TBLEMENU
QStringList allTableNames();
const TableDef* find(const QString& tableName); // nullptr when the program knows no such table
bool isYesNo(const QString& table, const QString& field);
// A stored yes/no value: any number but 0 is yes (-1 is the "yes" of older databases and other tools), as
// are the texts "true", "yes" and "evet"; 0, NULL, an empty or any other text is no.
bool yesNoValue(const QVariant& stored);

constexpr int SlotCount = 20;

} // namespace schema
} // namespace vd
