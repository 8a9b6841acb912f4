#include "board/slide_show.h"

#include <QDir>
#include <QtMath>

namespace vd {

namespace {
// Moves of a loop "for x from `from` to `to` in steps of `step`" (either direction).
int moveCount(double from, double to, double step)
{
    const double distance = from > to ? from - to : to - from;
    if (step <= 0)
        return 0;
    return int(qFloor(distance / step)) + 1;
}
} // namespace

SlideEffectPath slideEffectPath(int effect, const QRectF& r, double s)
{
    const double L0 = r.left(), T0 = r.top(), W0 = r.width(), H0 = r.height();
    SlideEffectPath p;
    p.end = QPointF(L0, T0);
    p.start = p.end;
    switch (effect) {
    case 1: // in from the right: x from W0 down to L0, left = x
        if (W0 >= L0) {
            p.start.setX(W0);
            p.moves = moveCount(W0, L0, s);
        }
        break;
    case 2: // in from the left: x from L0 up to W0, left = L0 - W0 + x
        if (W0 >= L0) {
            p.start.setX(L0 - W0 + L0);
            p.moves = moveCount(L0, W0, s);
        }
        break;
    case 3: // in from below: x from H0 down to T0, top = x
        if (H0 >= T0) {
            p.start.setY(H0);
            p.moves = moveCount(H0, T0, s);
        }
        break;
    case 4: // in from above: x from T0 up to H0, top = T0 - H0 + x
        if (H0 >= T0) {
            p.start.setY(T0 - H0 + T0);
            p.moves = moveCount(T0, H0, s);
        }
        break;
    case 5: // diagonal: x from H0 down to T0, top = x, left = x - |T0 - L0|
        if (H0 >= T0) {
            p.start = QPointF(H0 - qAbs(T0 - L0), H0);
            p.moves = moveCount(H0, T0, s);
        }
        break;
    default:
        break;
    }
    return p;
}

bool SlideShow::isFolderMode(const QString& text)
{
    return !text.isEmpty() && text == text.trimmed() && (text.endsWith(u'\\') || text.endsWith(u'/'));
}

QString SlideShow::folderPath(const QString& text)
{
    QString folder = text;
    if (folder.endsWith(u'\\'))
        folder.chop(1);
    else if (folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

void SlideShow::reset()
{
    m_index = -1;
    m_effect = 0;
}

bool SlideShow::readFolder(const QString& folderText)
{
    const QDir dir(folderPath(folderText.trimmed()));
    if (!dir.exists() || !dir.isReadable())
        return false;
    m_names = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    return true;
}

SlideShow::Step SlideShow::tick(const QString& locationText, double effectStep)
{
    Step step;
    if (!isFolderMode(locationText)) {
        step.kind = Step::Single;
        step.path = locationText;
        return step;
    }
    ++m_index;
    if (m_index > m_names.size() - 1)
        m_index = 0;
    if (m_index >= m_names.size())
        return step; // empty list
    step.kind = Step::Slide;
    step.path = folderPath(locationText) + m_names.at(m_index);
    if (effectStep <= 0)
        return step;
    ++m_effect;
    if (m_effect > 5)
        m_effect = 1;
    step.effect = m_effect;
    return step;
}

} // namespace vd
