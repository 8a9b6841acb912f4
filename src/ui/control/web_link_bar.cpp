/*
 * Puts flat, link-like buttons at the right end of the status band, with captions and addresses
 * taken from the installation's settings. The constructor makes one button for each link number,
 * and a click opens its address through the shell. place() lines the buttons up from the right, at
 * first and after each resize of the band.
 */
#include "ui/control/web_link_bar.h"

#include "core/twips.h"
#include "os/os_shell.h"
#include "os/web_links.h"
#include "ui/control/control_names.h"

#include <QEvent>
#include <QPushButton>

namespace vd {

WebLinkBar::WebLinkBar(const InstallationSettings& installation, OsShell* shell, QWidget* statusBand)
    : QObject(statusBand)
    , m_band(statusBand)
{
    const WebLinks links(installation);
    for (int n = 1; n <= WebLinks::Count; ++n) {
        const WebLinks::Link l = links.link(n);
        auto* b = new QPushButton(l.caption, statusBand);
        b->setObjectName(n == 1 ? control_names::Label29 : control_names::Label30);
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setAccessibleName(l.caption);
        b->setToolTip(l.address);
        b->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: #9FC3FF; }"));
        QFont f(QStringLiteral("Verdana"));
        f.setPointSizeF(8);
        f.setItalic(true);
        f.setUnderline(true);
        b->setFont(f);
        // An empty link is hidden but still added to the list, so link(number) keeps finding
        // button n at index n - 1.
        b->setVisible(!l.isEmpty());
        // The address is copied for the click handler because the link is local to this pass of
        // the loop. The shell is held as a plain pointer and must outlive the buttons.
        const QString address = l.address;
        connect(b, &QAbstractButton::clicked, this, [shell, address] {
            if (shell)
                WebLinks::open(*shell, address);
        });
        m_links << b;
    }
    m_band->installEventFilter(this);
    place();
}

bool WebLinkBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_band && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

void WebLinkBar::place()
{
    // Right-aligned, second link outermost, each as wide as its caption.
    int right = m_band->width() - toPx(300);
    // The last link is placed first. With the right edge at 900 pixels and a width of 100 it
    // covers 800 to 900, and the link before it ends one gap left of 800. A hidden link is skipped
    // before the edge moves, so it leaves no hole.
    for (int i = m_links.size() - 1; i >= 0; --i) {
        QAbstractButton* b = m_links[i];
        if (!b->isVisibleTo(m_band))
            continue;
        const int w = b->sizeHint().width();
        b->setGeometry(right - w, toPx(150), w, toPx(300));
        b->raise(); // above the band's gradient background
        right -= w + toPx(240);
    }
}

} // namespace vd
