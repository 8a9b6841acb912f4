/*
 * readWorkbook() runs a script that prints the workbook as JSON and returns the parsed object,
 * from whose sheets cellOf() picks single cells. The error text is written only on failure, so
 * callers pass in an empty string and check it afterwards.
 */
#pragma once

// Reads a workbook back with a real reader: Debian's python3-xlrd through /usr/bin/python3.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace vd::test {

inline QJsonObject readWorkbook(const QString& file, QString* error)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), { QStringLiteral(VD_SOURCE_DIR "/tests/export/read_xls.py"), file });
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QString::fromUtf8(p.readAllStandardError());
        // A process that never started has written nothing to its error output.
        if (error->isEmpty())
            *error = p.errorString();
        return {};
    }
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput(), &pe);
    if (pe.error != QJsonParseError::NoError)
        *error = pe.errorString();
    return doc.object();
}

// xlrd cell types
enum XlrdType { XlEmpty = 0, XlText = 1, XlNumber = 2, XlDate = 3, XlBoolean = 4 };

// An index out of range gives an empty object, whose type reads as 0, the same as XlEmpty.
inline QJsonObject cellOf(const QJsonObject& sheet, int row, int column)
{
    return sheet[QStringLiteral("cells")].toArray().at(row).toArray().at(column).toObject();
}

} // namespace vd::test
