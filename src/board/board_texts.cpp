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

QString bellStatusCaption(const std::optional<BellKind>& next)
{
    if (!next)
        return {};
    switch (*next) {
    case BellKind::Student:
        return QStringLiteral("Derse Giriş Ziline Kalan Süre");
    case BellKind::Teacher:
        return QStringLiteral("Öğretmen Ziline Kalan Süre");
    case BellKind::Exit:
        return QStringLiteral("Dersten Çıkış Ziline Kalan Süre");
    }
    return {};
}

} // namespace vd
