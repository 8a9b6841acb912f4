/*
 * Shows a bordered white frame with a caption label across its top; the label is a child placed by
 * hand, so each resize stretches it again.
 */
#include "ui/common/page_frame.h"

#include "ui/common/window_colours.h"

#include <QLabel>
#include <QResizeEvent>

namespace vd {

static constexpr int CaptionHeight = 22; // pixels

PageFrame::PageFrame(const QString& objectName, const QString& caption, QWidget* parent)
    : QFrame(parent)
    , m_caption(new QLabel(caption, this))
{
    setObjectName(objectName);
    setAccessibleName(caption.trimmed());
    setFrameShape(QFrame::Box);
    // Qt style sheets write the :: of a namespace as --; naming the class keeps this border off
    // the child controls.
    setStyleSheet(QStringLiteral("vd--PageFrame { border: 1px solid %1; background: #FFFFFF; }")
                      .arg(window_colours::css(window_colours::HeadingText)));
    m_caption->setObjectName(objectName + QStringLiteral("_caption"));
    m_caption->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: bold; padding-left: 4px;")
                                 .arg(window_colours::css(window_colours::ColumnBlue)));
}

QString PageFrame::caption() const
{
    return m_caption->text();
}

void PageFrame::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // One pixel is left for the border: a frame 300 wide gets a bar 298 wide, on rows 1 to 22.
    m_caption->setGeometry(1, 1, width() - 2, CaptionHeight);
}

} // namespace vd
