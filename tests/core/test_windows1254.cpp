// The Turkish code page, checked byte for byte against Python's cp1254 codec.

#include "core/windows1254.h"

#include <QProcess>
#include <QtTest>

using namespace vd;

// Decoding is compared with an independent codec for all 256 byte values, encoding with bytes
// written out by hand.
class TestWindows1254 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decodesLikePython();
    void encodesBack_data();
    void encodesBack();
};

void TestWindows1254::decodesLikePython()
{
    // The bytes are in rising order, so an index into the decoded text is also the byte value.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    QProcess py;
    // With 'replace', a byte the codec does not define becomes U+FFFD instead of raising an error,
    // so every byte yields a character. The utf-16-le codec writes no byte order mark.
    py.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import sys; sys.stdout.buffer.write(sys.stdin.buffer.read().decode('cp1254', "
                           "'replace').encode('utf-16-le'))") });
    QVERIFY(py.waitForStarted(5000));
    py.write(all);
    // Python reads until end of input, so without this it would keep waiting and waitForFinished
    // would time out.
    py.closeWriteChannel();
    QVERIFY(py.waitForFinished(10000));
    const QByteArray utf16 = py.readAllStandardOutput();
    // One two-byte unit for each of the 256 bytes. The check also guards the fixed length used in
    // the next statement.
    QCOMPARE(utf16.size(), 512);
    const QString expected = QString::fromUtf16(reinterpret_cast<const char16_t*>(utf16.constData()), 256);
    const QString decoded = Windows1254::decode(all);
    for (int b = 0; b < 256; ++b)
        QVERIFY2(decoded[b] == expected[b],
            qPrintable(QStringLiteral("byte %1: U+%2, Python U+%3")
                           .arg(b, 2, 16)
                           .arg(decoded[b].unicode(), 4, 16)
                           .arg(expected[b].unicode(), 4, 16)));
}

void TestWindows1254::encodesBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::newRow("Turkish letters") << QStringLiteral("ĞÜŞİÖÇğüşıöç")
                                     << QByteArray("\xD0\xDC\xDE\xDD\xD6\xC7\xF0\xFC\xFE\xFD\xF6\xE7") << true;
    QTest::newRow("path") << QStringLiteral("C:\\VenrokDorvanta\\Y_VenrokDorvanta.exe\r\n")
                          << QByteArray("C:\\VenrokDorvanta\\Y_VenrokDorvanta.exe\r\n") << true;
    QTest::newRow("euro and quotes") << QStringLiteral("€“”") << QByteArray("\x80\x93\x94") << true;
    // The Cyrillic letter becomes a question mark and the flag turns false, while the letters
    // around it are kept.
    QTest::newRow("not in the code page") << QStringLiteral("aЖb") << QByteArray("a?b") << false;
}

void TestWindows1254::encodesBack()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    // Starts as the opposite of the expected flag, so an encode that never sets it fails.
    bool encoded = !ok;
    QCOMPARE(Windows1254::encode(text, &encoded), bytes);
    QCOMPARE(encoded, ok);
    // Only lossless rows can be decoded back; a question mark does not return to the letter it
    // replaced.
    if (ok)
        QCOMPARE(Windows1254::decode(bytes), text);
}

QTEST_GUILESS_MAIN(TestWindows1254)
#include "test_windows1254.moc"
