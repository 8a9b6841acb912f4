#include "export/xls_writer.h"

#include "core/atomic_file.h"

#include <QHash>
#include <QStringList>
#include <QtEndian>
#include <cstring>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

namespace vd {

namespace {
// Record types used below.
enum : quint16 {
    rtEof = 0x000A,
    rtCalcCount = 0x000C,
    rtCalcMode = 0x000D,
    rtCalcRefMode = 0x000F,
    rtCalcDelta = 0x0010,
    rtCalcIter = 0x0011,
    rtPrintRowCol = 0x002A,
    rtPrintGrid = 0x002B,
    rtDefColWidth = 0x0055,
    rtCalcSaveRecalc = 0x005F,
    rtGuts = 0x0080,
    rtGridSet = 0x0082,
    rtHCenter = 0x0083,
    rtVCenter = 0x0084,
    rtPrecision = 0x000E,
    rtProtect = 0x0012,
    rtPassword = 0x0013,
    rtWindowProtect = 0x0019,
    rtDateMode = 0x0022,
    rtFont = 0x0031,
    rtContinue = 0x003C,
    rtWindow1 = 0x003D,
    rtBackup = 0x0040,
    rtCodePage = 0x0042,
    rtWriteAccess = 0x005C,
    rtColInfo = 0x007D,
    rtWsBool = 0x0081,
    rtBoundSheet = 0x0085,
    rtCountry = 0x008C,
    rtHideObj = 0x008D,
    rtMms = 0x00C1,
    rtBookBool = 0x00DA,
    rtXf = 0x00E0,
    rtInterfaceHdr = 0x00E1,
    rtInterfaceEnd = 0x00E2,
    rtSst = 0x00FC,
    rtLabelSst = 0x00FD,
    rtExtSst = 0x00FF,
    rtTabId = 0x013D,
    rtUsesElfs = 0x0160,
    rtDsf = 0x0161,
    rtDimensions = 0x0200,
    rtNumber = 0x0203,
    rtBoolErr = 0x0205,
    rtRow = 0x0208,
    rtDefaultRowHeight = 0x0225,
    rtWindow2 = 0x023E,
    rtStyle = 0x0293,
    rtBof = 0x0809,
};

constexpr int MaxRecordData = 8224; // BIFF8 limit of one record's data
constexpr quint16 CodePageUtf16 = 1200;
// Cell XFs after the 15 style XFs.
constexpr quint16 XfGeneral = 15;
constexpr quint16 XfHeader = 16;
constexpr quint16 XfCentred = 17;

class Bytes {
public:
    Bytes& u8(quint8 v)
    {
        m_data.append(char(v));
        return *this;
    }
    Bytes& u16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        m_data.append(b, 2);
        return *this;
    }
    Bytes& u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        m_data.append(b, 4);
        return *this;
    }
    Bytes& f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        char b[8];
        qToLittleEndian(bits, b);
        m_data.append(b, 8);
        return *this;
    }
    Bytes& utf16(const QString& s)
    {
        for (QChar ch : s)
            u16(ch.unicode());
        return *this;
    }
    // ShortXLUnicodeString: 8-bit length, always stored as UTF-16.
    Bytes& shortString(const QString& s) { return u8(quint8(s.size())).u8(0x01).utf16(s); }
    const QByteArray& data() const { return m_data; }
    int size() const { return int(m_data.size()); }
    void clear() { m_data.clear(); }

private:
    QByteArray m_data;
};

void record(QByteArray& stream, quint16 type, const Bytes& body = {})
{
    Bytes head;
    head.u16(type).u16(quint16(body.size()));
    stream += head.data();
    stream += body.data();
}

void font(QByteArray& stream, bool bold)
{
    Bytes b;
    b.u16(200) // 10 pt
        .u16(0)
        .u16(0x7FFF) // automatic colour
        .u16(bold ? 700 : 400)
        .u16(0) // no super- or subscript
        .u8(0) // no underline
        .u8(2) // swiss family
        .u8(0)
        .u8(0)
        .shortString(QStringLiteral("Arial"));
    record(stream, rtFont, b);
}

void xf(QByteArray& stream, quint16 fontIndex, bool style, quint8 alignment, quint8 usedAttributes)
{
    Bytes b;
    b.u16(fontIndex)
        .u16(0) // General number format
        .u16(style ? 0xFFF5 : 0x0001) // locked; a style XF has no parent (0xFFF)
        .u8(alignment)
        .u8(0)
        .u8(0)
        .u8(usedAttributes)
        .u32(0) // no borders
        .u32(0)
        .u16(0x20C0); // pattern colours: automatic
    record(stream, rtXf, b);
}

// The shared string table, split into CONTINUE records where it outgrows one record, and its
// EXTSST index. A string's header never splits; characters that run over continue after a flags byte.
void sharedStrings(QByteArray& stream, const QStringList& strings, quint32 references)
{
    struct Position {
        quint32 streamOffset;
        quint16 recordOffset;
    };
    QList<Position> positions;
    Bytes body;
    body.u32(references).u32(quint32(strings.size()));
    quint16 type = rtSst;
    auto flush = [&] {
        record(stream, type, body);
        body.clear();
        type = rtContinue;
    };
    for (const QString& s : strings) {
        const int header = 3;
        if (body.size() + header + (s.isEmpty() ? 0 : 2) > MaxRecordData)
            flush();
        positions << Position { quint32(stream.size() + 4 + body.size()), quint16(4 + body.size()) };
        body.u16(quint16(s.size())).u8(0x01);
        qsizetype done = 0;
        while (done < s.size()) {
            const qsizetype room = (MaxRecordData - body.size()) / 2;
            if (room == 0) {
                flush();
                body.u8(0x01); // the rest of the characters, UTF-16
                continue;
            }
            const qsizetype n = qMin(room, s.size() - done);
            body.utf16(s.mid(done, n));
            done += n;
        }
    }
    flush();

    const int perBucket = qMax(8, int((strings.size() + 1023) / 1024));
    Bytes ext;
    ext.u16(quint16(perBucket));
    for (qsizetype i = 0; i < positions.size(); i += perBucket)
        ext.u32(positions[i].streamOffset).u16(positions[i].recordOffset).u16(0);
    record(stream, rtExtSst, ext);
}

QString validSheetName(QString name)
{
    for (QChar& ch : name)
        if (QStringLiteral("[]:*?/\\").contains(ch))
            ch = u'_';
    name = name.left(31);
    return name.isEmpty() ? QStringLiteral("Sayfa1") : name;
}
} // namespace

void XlsWriter::setSheetName(const QString& name)
{
    m_sheetName = validSheetName(name);
}

void XlsWriter::setCell(int row, int column, const QVariant& value, Style style)
{
    // BIFF8 sheets hold 65536 rows and 256 columns.
    if (row < 0 || row > 0xFFFF || column < 0 || column > 0xFF)
        return;
    m_rows[row][column] = Cell { value, style };
}

void XlsWriter::setColumnWidth(int column, int pixels)
{
    if (column >= 0 && column <= 0xFF)
        m_widths[column] = qMax(0, pixels);
}

QByteArray XlsWriter::workbookStream() const
{
    // Shared strings in the order the cells use them.
    QStringList strings;
    QHash<QString, quint32> stringIndex;
    quint32 references = 0;
    int lastRow = -1;
    int lastColumn = -1;
    for (auto r = m_rows.cbegin(); r != m_rows.cend(); ++r) {
        for (auto c = r->cbegin(); c != r->cend(); ++c) {
            lastRow = qMax(lastRow, r.key());
            lastColumn = qMax(lastColumn, c.key());
            if (c->value.typeId() != QMetaType::QString)
                continue;
            // A cell holds at most 32767 characters.
            const QString s = c->value.toString().left(32767);
            if (s.isEmpty())
                continue;
            ++references;
            if (!stringIndex.contains(s)) {
                stringIndex.insert(s, quint32(strings.size()));
                strings << s;
            }
        }
    }

    QByteArray out;
    auto bof = [&out](quint16 kind) {
        Bytes b;
        b.u16(0x0600).u16(kind).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x06);
        record(out, rtBof, b);
    };
    auto u16Record = [&out](quint16 type, quint16 value) {
        Bytes b;
        b.u16(value);
        record(out, type, b);
    };

    // Workbook globals.
    bof(0x0005);
    u16Record(rtInterfaceHdr, CodePageUtf16);
    u16Record(rtMms, 0);
    record(out, rtInterfaceEnd);
    {
        Bytes b;
        const QByteArray user = QByteArrayLiteral("VenrokDorvanta");
        b.u16(quint16(user.size())).u8(0);
        for (char ch : user)
            b.u8(quint8(ch));
        while (b.size() < 112)
            b.u8(0x20);
        record(out, rtWriteAccess, b);
    }
    u16Record(rtCodePage, CodePageUtf16);
    u16Record(rtDsf, 0);
    u16Record(rtTabId, 1);
    u16Record(rtWindowProtect, 0);
    u16Record(rtProtect, 0);
    u16Record(rtPassword, 0);
    u16Record(rtBackup, 0);
    u16Record(rtHideObj, 0);
    {
        Bytes b;
        b.u16(0x0168).u16(0x001E).u16(0x3A5C).u16(0x2328).u16(0x0038).u16(0).u16(0).u16(1).u16(0x0258);
        record(out, rtWindow1, b);
    }
    u16Record(rtDateMode, 0);
    u16Record(rtPrecision, 1);
    u16Record(rtBookBool, 0);
    // Fonts 0..3 (index 4 does not exist in BIFF), then the bold one as index 5.
    for (int i = 0; i < 4; ++i)
        font(out, false);
    font(out, true);
    // 15 style XFs, then the cell XFs.
    xf(out, 0, true, 0x20, 0x00);
    for (int i = 1; i < 15; ++i)
        xf(out, i <= 2 ? 1 : i <= 4 ? 2 : 0, true, 0x20, 0xF4);
    xf(out, 0, false, 0x20, 0x00); // 15: general
    xf(out, 5, false, 0x22, 0x18); // 16: header, bold and centred
    xf(out, 0, false, 0x22, 0x10); // 17: centred
    {
        Bytes b;
        b.u16(0x8000).u8(0).u8(0xFF); // built-in "Normal" on XF 0
        record(out, rtStyle, b);
    }
    u16Record(rtUsesElfs, 0);
    const qsizetype sheetOffsetAt = out.size() + 4;
    {
        Bytes b;
        b.u32(0).u8(0).u8(0).shortString(m_sheetName);
        record(out, rtBoundSheet, b);
    }
    {
        Bytes b;
        b.u16(90).u16(90); // Turkey
        record(out, rtCountry, b);
    }
    sharedStrings(out, strings, references);
    record(out, rtEof);

    // The worksheet.
    qToLittleEndian(quint32(out.size()), out.data() + sheetOffsetAt);
    bof(0x0010);
    // The sheet's calculation and print settings as Excel writes them for a new sheet.
    u16Record(rtCalcMode, 1);
    u16Record(rtCalcCount, 100);
    u16Record(rtCalcRefMode, 1);
    u16Record(rtCalcIter, 0);
    {
        Bytes b;
        b.f64(0.001);
        record(out, rtCalcDelta, b);
    }
    u16Record(rtCalcSaveRecalc, 1);
    u16Record(rtPrintRowCol, 0);
    u16Record(rtPrintGrid, 0);
    u16Record(rtGridSet, 1);
    {
        Bytes b;
        b.u16(0).u16(0).u16(0).u16(0);
        record(out, rtGuts, b);
    }
    {
        Bytes b;
        b.u16(0).u16(0x00FF);
        record(out, rtDefaultRowHeight, b);
    }
    u16Record(rtWsBool, 0x04C1);
    u16Record(rtHCenter, 0);
    u16Record(rtVCenter, 0);
    u16Record(rtDefColWidth, 8);
    for (auto w = m_widths.cbegin(); w != m_widths.cend(); ++w) {
        Bytes b;
        // Width in 1/256 of the width of '0' (7 px in 10 pt Arial), with a little room for the margins.
        const int units = qBound(0, (w.value() + 5) * 256 / 7, 0xFFFF);
        b.u16(quint16(w.key())).u16(quint16(w.key())).u16(quint16(units)).u16(XfGeneral).u16(0).u16(0);
        record(out, rtColInfo, b);
    }
    {
        Bytes b;
        b.u32(0).u32(quint32(lastRow + 1)).u16(0).u16(quint16(lastColumn + 1)).u16(0);
        record(out, rtDimensions, b);
    }
    // Rows in blocks of 32: the block's ROW records, then its cells.
    QList<int> rowNumbers;
    for (auto r = m_rows.cbegin(); r != m_rows.cend(); ++r)
        if (!r->isEmpty())
            rowNumbers << r.key();
    for (qsizetype first = 0; first < rowNumbers.size(); first += 32) {
        const qsizetype last = qMin(first + 32, rowNumbers.size());
        for (qsizetype i = first; i < last; ++i) {
            const QMap<int, Cell>& row = m_rows[rowNumbers[i]];
            Bytes b;
            b.u16(quint16(rowNumbers[i]))
                .u16(quint16(row.firstKey()))
                .u16(quint16(row.lastKey() + 1))
                .u16(0x00FF)
                .u16(0)
                .u16(0)
                .u32(0x000F0100); // default height, XF 15
            record(out, rtRow, b);
        }
        for (qsizetype i = first; i < last; ++i) {
            const QMap<int, Cell>& row = m_rows[rowNumbers[i]];
            for (auto c = row.cbegin(); c != row.cend(); ++c) {
                const quint16 xfIndex = c->style == Style::Header ? XfHeader
                    : c->style == Style::Centred                  ? XfCentred
                                                                  : XfGeneral;
                Bytes b;
                b.u16(quint16(rowNumbers[i])).u16(quint16(c.key())).u16(xfIndex);
                switch (c->value.typeId()) {
                case QMetaType::QString: {
                    const QString s = c->value.toString().left(32767);
                    if (s.isEmpty())
                        continue;
                    b.u32(stringIndex.value(s));
                    record(out, rtLabelSst, b);
                    break;
                }
                case QMetaType::Bool:
                    b.u8(c->value.toBool() ? 1 : 0).u8(0);
                    record(out, rtBoolErr, b);
                    break;
                default: {
                    bool ok = false;
                    const double v = c->value.toDouble(&ok);
                    if (!ok)
                        continue;
                    b.f64(v);
                    record(out, rtNumber, b);
                }
                }
            }
        }
    }
    {
        Bytes b;
        b.u16(0x06B6).u16(0).u16(0).u16(0x40).u16(0).u16(0).u16(0).u16(0).u16(0);
        record(out, rtWindow2, b);
    }
    record(out, rtEof);
    return out;
}

QByteArray XlsWriter::compoundFile() const
{
    const QByteArray stream = workbookStream();
    static const bool initialised = [] {
        gsf_init();
        return true;
    }();
    Q_UNUSED(initialised)

    GsfOutput* memory = gsf_output_memory_new();
    GsfOutfile* ole = gsf_outfile_msole_new(memory);
    QByteArray file;
    bool ok = ole != nullptr;
    if (ok) {
        GsfOutput* workbook = gsf_outfile_new_child(ole, "Workbook", FALSE);
        ok = workbook
            && gsf_output_write(workbook, size_t(stream.size()), reinterpret_cast<const guint8*>(stream.constData()));
        if (workbook) {
            ok = gsf_output_close(workbook) && ok;
            g_object_unref(workbook);
        }
        ok = gsf_output_close(GSF_OUTPUT(ole)) && ok;
        g_object_unref(ole);
    }
    if (ok) {
        const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory));
        const gsf_off_t size = gsf_output_size(memory);
        if (bytes && size > 0)
            file = QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size));
    }
    // Closing the compound file has closed its sink already.
    if (!gsf_output_is_closed(memory))
        gsf_output_close(memory);
    g_object_unref(memory);
    return file;
}

bool XlsWriter::save(const QString& file, QString* error) const
{
    const QByteArray bytes = compoundFile();
    QString reason;
    if (!bytes.isEmpty() && writeFileAtomically(file, bytes, &reason))
        return true;
    if (error)
        *error = QStringLiteral("Excel dosyası yazılamadı:\n%1\nNeden: %2")
                     .arg(file, bytes.isEmpty() ? QStringLiteral("çalışma kitabı oluşturulamadı") : reason);
    return false;
}

} // namespace vd
