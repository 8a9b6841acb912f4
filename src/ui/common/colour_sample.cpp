#include "colour_sample.h"

#include "theme/colour_number.h"

#include <QAction>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

namespace vd::colour_sample {

namespace {
QAction* sampleOf(const QLineEdit* box)
{
    return box->findChild<QAction*>(QString::fromLatin1(ActionName), Qt::FindDirectChildrenOnly);
}

QIcon swatch(const QColor& colour)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.fillRect(QRect(1, 1, 14, 14), colour);
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.drawRect(QRect(1, 1, 13, 13));
    return QIcon(pm);
}

void refresh(QLineEdit* box)
{
    QAction* action = sampleOf(box);
    if (!action)
        return;
    const QColor c = ColourNumber::fromText(box->text()).resolve(box->palette());
    action->setIcon(swatch(c));
    action->setData(c);
    action->setToolTip(QStringLiteral("Renk örneği: %1").arg(c.name().toUpper()));
}
} // namespace

void attach(QLineEdit* box)
{
    if (!box || sampleOf(box))
        return;
    auto* action = new QAction(box);
    action->setObjectName(QString::fromLatin1(ActionName));
    box->addAction(action, QLineEdit::TrailingPosition);
    QObject::connect(box, &QLineEdit::textChanged, box, [box] { refresh(box); });
    refresh(box);
}

QColor shownColour(const QLineEdit* box)
{
    const QAction* action = box ? sampleOf(box) : nullptr;
    return action ? action->data().value<QColor>() : QColor();
}

} // namespace vd::colour_sample
