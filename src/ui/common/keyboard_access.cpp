#include "keyboard_access.h"

#include "accessible_button.h"
#include "focus_mark.h"
#include "ui/common/accessible_combo.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>

namespace vd::keyboard {

namespace {

bool g_installed = false;

// Enter and Return press the focused button as Space does. Outside a dialog Qt's buttons take
// only Space, and a button with a menu keeps its own handling.
class EnterPressesButton : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || key->isAutoRepeat())
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !button->hasFocus() || !button->isEnabled())
            return false;
        if (auto* push = qobject_cast<QPushButton*>(button); push && push->menu())
            return false;
        button->click();
        return true;
    }
};

bool isControl(const QWidget* w)
{
    return !w->isWindow() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy();
}

bool holdsControl(const QWidget* w)
{
    const QList<QWidget*> below = w->findChildren<QWidget*>();
    return std::any_of(below.begin(), below.end(), [w](const QWidget* c) {
        // A control inside another control (a grid's editor, a spin box's line edit) is that control's own.
        if (c->isWindow() || !isControl(c))
            return false;
        for (const QWidget* p = c->parentWidget(); p && p != w; p = p->parentWidget())
            if (p->isWindow() || isControl(p))
                return false;
        return true;
    });
}

struct Item {
    QWidget* widget;
    QRect rect;
};

// Recursive XY cut: split the items into bands where a horizontal line crosses none of them, else
// into columns where a vertical line crosses none; items that overlap both ways go top-left first.
void cut(QList<Item> items, QList<QWidget*>& out, bool preferRows = true)
{
    if (items.isEmpty())
        return;
    if (items.size() == 1) {
        out << items.first().widget;
        return;
    }
    for (int pass = 0; pass < 2; ++pass) {
        const bool rows = (pass == 0) == preferRows;
        auto start = [rows](const Item& i) { return rows ? i.rect.top() : i.rect.left(); };
        auto end = [rows](const Item& i) { return rows ? i.rect.bottom() : i.rect.right(); };
        std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) { return start(a) < start(b); });
        QList<QList<Item>> groups { { items.first() } };
        int reach = end(items.first());
        for (int i = 1; i < items.size(); ++i) {
            if (start(items[i]) > reach)
                groups.append(QList<Item>());
            groups.last() << items[i];
            reach = std::max(reach, end(items[i]));
        }
        if (groups.size() > 1) {
            for (const QList<Item>& g : groups)
                cut(g, out, !rows);
            return;
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.rect.top() != b.rect.top() ? a.rect.top() < b.rect.top() : a.rect.left() < b.rect.left();
    });
    for (const Item& i : items)
        out << i.widget;
}

void collect(QWidget* container, QList<QWidget*>& out)
{
    QList<Item> items;
    for (QObject* o : container->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        if (isControl(w) || holdsControl(w))
            items << Item { w, w->geometry() };
    }
    QList<QWidget*> ordered;
    cut(items, ordered);
    for (QWidget* w : ordered) {
        if (isControl(w))
            out << w;
        else
            collect(w, out);
    }
}

// A window that closes takes the focus with it: its controls no longer tell a screen reader they have it.
class ClosedWindowDropsFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) {
            auto* window = qobject_cast<QWidget*>(watched);
            QWidget* focused = QApplication::focusWidget();
            if (window && window->isWindow() && focused && focused->window() == window)
                focused->clearFocus();
        }
        return false;
    }
};

} // namespace

void install(QApplication* app)
{
    if (g_installed || !app)
        return;
    g_installed = true;
    app->installEventFilter(new EnterPressesButton(app));
    app->installEventFilter(new ClosedWindowDropsFocus(app));
    installAccessibleButtons();
    installAccessibleCombos();
    FocusMark::track(app);
}

bool installed()
{
    return g_installed;
}

QList<QWidget*> readingOrder(QWidget* root)
{
    QList<QWidget*> out;
    if (root)
        collect(root, out);
    return out;
}

void applyReadingOrder(QWidget* root)
{
    const QList<QWidget*> order = readingOrder(root);
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

QList<QWidget*> tabStops(QWidget* window)
{
    QList<QWidget*> out;
    for (QWidget* w : readingOrder(window))
        if (w->isVisibleTo(window) && w->isEnabled())
            out << w;
    return out;
}

QWidget* controlOf(QWidget* focused)
{
    // The focus may sit inside a control (a grid's cell editor): the outermost control is the Tab stop.
    QWidget* control = focused;
    for (QWidget* p = focused ? focused->parentWidget() : nullptr; p && !p->isWindow(); p = p->parentWidget())
        if (isControl(p))
            control = p;
    return control;
}

} // namespace vd::keyboard
