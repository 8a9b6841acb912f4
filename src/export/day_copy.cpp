/*
 * Stores a grid of cell texts as a line-based text file, reads it back, and words the messages
 * around copying a day. save() encodes the grid and hands the bytes to writeFileAtomically();
 * load() reads a limited amount and passes it to decode(). Escaping keeps each cell on one line,
 * so decode() can check the number of lines against the two counts before it builds a grid.
 * Decoding gives a whole grid or nothing.
 */
#include "export/day_copy.h"

#include "core/atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringDecoder>

namespace vd {

namespace {
// A grid larger than this is no timetable: the file is taken as broken rather than allocated.
constexpr int MaxRows = 1000;
constexpr int MaxColumns = 100;

// Works byte by byte on the UTF-8 form. This cannot split a letter, because the three escaped
// characters are ASCII and ASCII bytes never occur inside a multi-byte sequence.
QByteArray escaped(const QString& text)
{
    QByteArray out;
    const QByteArray utf8 = text.toUtf8();
    out.reserve(utf8.size());
    for (char ch : utf8) {
        switch (ch) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

std::optional<QByteArray> unescaped(const QByteArray& line)
{
    QByteArray out;
    out.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        if (ch == '\r')
            return std::nullopt; // a raw carriage return never comes from encode()
        if (ch != '\\') {
            out += ch;
            continue;
        }
        // Steps on to the character after the backslash. A backslash that ends the line has none,
        // so the line is refused.
        if (++i >= line.size())
            return std::nullopt;
        switch (line[i]) {
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

// Reads a line such as "rows 12" and accepts 1 to max. Turning the number back into text and
// comparing refuses spellings that toInt() takes but encode() does not write, such as "012" or
// "+12".
std::optional<int> count(const QByteArray& line, const QByteArray& key, int max)
{
    if (!line.startsWith(key + ' '))
        return std::nullopt;
    const QByteArray digits = line.mid(key.size() + 1);
    bool ok = false;
    const int n = digits.toInt(&ok);
    if (!ok || n < 1 || n > max || QByteArray::number(n) != digits)
        return std::nullopt;
    return n;
}
} // namespace

QByteArray DayCopy::encode(const CellGrid& grid)
{
    QByteArray out = Signature + '\n';
    out += "rows " + QByteArray::number(grid.rowCount()) + '\n';
    out += "columns " + QByteArray::number(grid.columnCount()) + '\n';
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.columnCount(); ++c)
            out += escaped(grid.text(r, c)) + '\n';
    out += "end\n";
    return out;
}

std::optional<CellGrid> DayCopy::decode(const QByteArray& bytes)
{
    // The decoded text itself is not used. Qt converts only when the result becomes a QString, so
    // the assignment has to come before hasError() is asked. Stateless makes an incomplete
    // sequence at the end count as an error.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString checked = utf8.decode(bytes);
    Q_UNUSED(checked)
    if (utf8.hasError())
        return std::nullopt;
    if (!bytes.endsWith('\n'))
        return std::nullopt; // cut short
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast(); // after the final line feed
    // The smallest valid file has five lines: the signature, two counts, one cell and "end".
    if (lines.size() < 5 || lines[0] != Signature)
        return std::nullopt;
    const auto rows = count(lines[1], "rows", MaxRows);
    const auto columns = count(lines[2], "columns", MaxColumns);
    if (!rows || !columns)
        return std::nullopt;
    // For 2 rows and 3 columns there are 6 cells and 10 lines. Cell i = 4 is then lines[7] and
    // goes to row 1, column 1.
    const qsizetype cells = qsizetype(*rows) * *columns;
    if (lines.size() != 3 + cells + 1 || lines.last() != "end")
        return std::nullopt;
    CellGrid grid(*rows, *columns);
    for (qsizetype i = 0; i < cells; ++i) {
        const auto text = unescaped(lines[3 + i]);
        if (!text)
            return std::nullopt;
        grid.setText(int(i / *columns), int(i % *columns), QString::fromUtf8(*text));
    }
    return grid;
}

bool DayCopy::save(const QString& file, const CellGrid& grid, QString* error)
{
    QString reason;
    if (writeFileAtomically(file, encode(grid), &reason))
        return true;
    // One arg() call with both texts fills the two places together, so a "%2" in the file name is
    // left as it is.
    if (error)
        *error = QStringLiteral("Kopya dosyası yazılamadı:\n%1\nNeden: %2").arg(file, reason);
    return false;
}

std::optional<CellGrid> DayCopy::load(const QString& file, QString* error)
{
    auto fail = [&](const QString& message) -> std::optional<CellGrid> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    if (!QFileInfo::exists(file))
        return fail(QStringLiteral("Kopya dosyası bulunamadı:\n%1\nÖnce bir günü kopyalayın.").arg(file));
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Kopya dosyası okunamadı:\n%1\n%2").arg(file, in.errorString()));
    // A copy is a few kilobytes; a huge file is not ours.
    const QByteArray bytes = in.read(4 * 1024 * 1024 + 1);
    if (in.error() != QFileDevice::NoError)
        return fail(QStringLiteral("Kopya dosyası okunamadı:\n%1\n%2").arg(file, in.errorString()));
    // The read above asks for one byte more than 4 MB, so a result over the limit shows that the
    // file is too large without reading the rest.
    auto grid = bytes.size() > 4 * 1024 * 1024 ? std::nullopt : decode(bytes);
    if (!grid)
        return fail(QStringLiteral("Kopya dosyası bozuk ya da bir gün kopyası değil:\n%1").arg(file));
    return grid;
}

QString DayCopy::copyMessage(const QString& dayCaption)
{
    return dayCaption + QStringLiteral(" Günü Kopyalandı ..");
}

QString DayCopy::sourceName(const QString& copyMessage)
{
    const qsizetype blank = copyMessage.indexOf(u' ');
    if (blank < 0)
        return {};
    return copyMessage.left(blank).remove(u' ');
}

QString DayCopy::pasteQuestion(const QString& copyMessage, const QString& targetTable)
{
    return sourceName(copyMessage) + QStringLiteral(" Gününe ait Zil Proğramını ") + targetTable
        + QStringLiteral(" Gününe Yapıştırmak İstediğinizden Eminmisiniz ?");
}

} // namespace vd
