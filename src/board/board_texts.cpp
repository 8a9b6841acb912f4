/*
 * Small text rules for the board: cleaning and rotating the scrolling message, and choosing the
 * bell caption.
 */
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
    // at(0) needs at least one character.
    if (text.isEmpty())
        return text;
    // "abc" becomes "bca".
    return text.mid(1) + text.at(0);
}

QString bellStatusCaption(const std::optional<BellKind>& next)
{
    return next ? bellKindInfo(*next).boardCaption : QString();
}

} // namespace vd
