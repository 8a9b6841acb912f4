/*
 * Builds small page controls as children of the given parent, which owns them; a volume box is a
 * number box with the volume rule installed on it.
 */
#include "ui/common/page_controls.h"
#include "ui/common/volume_box.h"

#include <QIcon>
#include <QLineEdit>
#include <QToolButton>

namespace vd::page_controls {

QToolButton* pictureButton(
    QWidget* parent, const QString& objectName, const QIcon& icon, const QString& accessible, const QRect& rect)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setIcon(icon);
    b->setAccessibleName(accessible);
    // Takes the focus by click as well as by Tab.
    b->setFocusPolicy(Qt::StrongFocus);
    // A rect of zero width and height is null wherever it stands, so it sets no position either.
    if (!rect.isNull())
        b->setGeometry(rect);
    return b;
}

QLineEdit* numberBox(QWidget* parent, const QString& objectName, const QString& accessible, const QRect& rect)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(objectName);
    e->setAccessibleName(accessible);
    e->setGeometry(rect);
    return e;
}

QLineEdit* volumeBox(QWidget* parent, const QString& objectName, const QString& accessible, const QRect& rect)
{
    QLineEdit* e = numberBox(parent, objectName, accessible, rect);
    VolumeRule::install(e);
    return e;
}

} // namespace vd::page_controls
