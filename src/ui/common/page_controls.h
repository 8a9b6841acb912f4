#pragma once

#include <QRect>
#include <QString>

class QIcon;
class QLineEdit;
class QToolButton;
class QWidget;

namespace vd::page_controls {

// A picture-only button with its design name and an accessible name saying what it does, reachable by Tab.
// A null `rect` leaves the geometry to the caller's layout.
QToolButton* pictureButton(QWidget* parent, const QString& objectName, const QIcon& icon, const QString& accessible,
    const QRect& rect = QRect());
// A box for a number (a volume): its design name and accessible name, placed at `rect`.
QLineEdit* numberBox(QWidget* parent, const QString& objectName, const QString& accessible, const QRect& rect);
// A number box for a volume: it takes 0..100 in digits only (VolumeRule).
QLineEdit* volumeBox(QWidget* parent, const QString& objectName, const QString& accessible, const QRect& rect);

} // namespace vd::page_controls
