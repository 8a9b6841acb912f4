/*
 * Applies colours to widgets and, where a system colour is named, applies them again when the
 * application palette changes. applyColourNumber keeps one follower per role as a child of the
 * widget; the follower holds the colour and callback and listens to a shared PaletteWatch, which
 * filters the application's events.
 */
#include "ui/common/system_colour.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace vd {

namespace {

// Tells its followers when the application's colours change (the desktop's colour scheme, a new palette).
class PaletteWatch : public QObject {
    Q_OBJECT
public:
    static PaletteWatch* instance()
    {
        // The watch belongs to the application and the QPointer turns null when it dies, so a
        // later application gets a new one. Without an application the result is null.
        static QPointer<PaletteWatch> watch;
        if (!watch && qApp) {
            watch = new PaletteWatch(qApp);
            qApp->installEventFilter(watch);
        }
        return watch;
    }

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter on the application sees events for other objects too; this check announces only
        // the application's own palette event.
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
            Q_EMIT changed();
        return false;
    }

private:
    using QObject::QObject;
};

// One coloured role of one widget that names a system colour.
class ColourFollower : public QObject {
    Q_OBJECT
public:
    ColourFollower(QWidget* widget, const QString& role)
        : QObject(widget)
        , m_role(role)
    {
        setObjectName(QStringLiteral("vd-colour-") + role);
    }
    const QString& role() const { return m_role; }
    void follow(ColourNumber colour, const std::function<void(const QColor&)>& apply)
    {
        m_colour = colour;
        m_apply = apply;
        // Connected once, or each further follow() would add another reapply per change.
        if (!m_connected && PaletteWatch::instance()) {
            connect(PaletteWatch::instance(), &PaletteWatch::changed, this, [this] { reapply(); });
            m_connected = true;
        }
        reapply();
    }

private:
    void reapply()
    {
        if (m_apply)
            m_apply(currentColour(m_colour));
    }

    QString m_role;
    ColourNumber m_colour;
    std::function<void(const QColor&)> m_apply;
    bool m_connected = false;
};

} // namespace

void whenSystemColoursChange(QObject* receiver, const std::function<void()>& changed)
{
    if (PaletteWatch* watch = PaletteWatch::instance())
        QObject::connect(watch, &PaletteWatch::changed, receiver, changed);
}

QColor currentColour(ColourNumber colour)
{
    return colour.resolve(QGuiApplication::palette());
}

void applyColourNumber(
    QWidget* widget, const char* role, ColourNumber colour, const std::function<void(const QColor&)>& apply)
{
    if (!widget)
        return;
    const QString roleName = QLatin1String(role);
    ColourFollower* follower = nullptr;
    // Direct children only, so a nested widget's follower for the same role is not taken.
    for (ColourFollower* f : widget->findChildren<ColourFollower*>(Qt::FindDirectChildrenOnly))
        if (f->role() == roleName)
            follower = f;
    // A follower left in place would put its old system colour over the plain one at the next
    // palette change.
    if (!colour.isSystemColour()) {
        delete follower; // a plain colour stays as it is
        apply(currentColour(colour));
        return;
    }
    if (!follower)
        follower = new ColourFollower(widget, roleName);
    follower->follow(colour, apply);
}

} // namespace vd

#include "system_colour.moc"
