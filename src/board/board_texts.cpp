#include "board/board_texts.h"

namespace vd {

QString boardMessage(const QString& storedText)
{
    QString text = storedText;
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

QString rotateMessage(const QString& text)
{
    if (text.isEmpty())
        return text;
    return text.mid(1) + text.at(0);
}

QString bellStatusCaption(const QString& nextBellText)
{
    const QString kind = nextBellText.trimmed();
    if (kind == QStringLiteral("Öğrenci Zili"))
        return QStringLiteral("Derse Giriş Ziline Kalan Süre");
    if (kind == QStringLiteral("Öğretmen Zili"))
        return QStringLiteral("Öğretmen Ziline Kalan Süre");
    if (kind == QStringLiteral("Çıkış Zili"))
        return QStringLiteral("Dersten Çıkış Ziline Kalan Süre");
    return kind;
}

} // namespace vd
