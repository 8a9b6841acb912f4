/*
 * Holds at most one text per key in a list that is sorted as it is built, so the readers only walk
 * it. set() adds, rewrites or removes an entry and emits changed() only when something differs. A
 * rewritten entry keeps its place, since rank() depends on the key alone.
 */
#include "core/warning_list.h"

#include <algorithm>

namespace vd {

WarningList::WarningList(QObject* parent)
    : QObject(parent)
{
}

int WarningList::rank(const QString& key)
{
    static const QStringList order { TimetableLoad, SoundOutput, BellFailed, SchedulerStopped, Melody, Volume, RowTime,
        VolumeText, InactiveRow, EmptyDay, SpecialDay, Relay, ClockSync };
    const int i = order.indexOf(key);
    // A key not listed gets 13, one past the last listed rank of 12.
    return i < 0 ? int(order.size()) : i;
}

void WarningList::set(const QString& key, const QString& text)
{
    auto it = std::find_if(m_items.begin(), m_items.end(), [&key](const Item& i) { return i.key == key; });
    if (text.isEmpty()) {
        if (it == m_items.end())
            return;
        m_items.erase(it);
        Q_EMIT changed();
        return;
    }
    if (it != m_items.end()) {
        if (it->text == text)
            return;
        it->text = text;
        Q_EMIT changed();
        return;
    }
    // Stable: among keys of one rank the older warning stays first.
    const int r = rank(key);
    // With ranks 0, 5, 5, 9 in the list, a new 5 goes before the 9.
    auto at = std::find_if(m_items.begin(), m_items.end(), [r](const Item& i) { return rank(i.key) > r; });
    m_items.insert(at, Item { key, text });
    Q_EMIT changed();
}

QString WarningList::text(const QString& key) const
{
    for (const Item& i : m_items)
        if (i.key == key)
            return i.text;
    return {};
}

QStringList WarningList::keys() const
{
    QStringList out;
    for (const Item& i : m_items)
        out << i.key;
    return out;
}

QStringList WarningList::lines() const
{
    QStringList out;
    for (const Item& i : m_items)
        out << i.text;
    return out;
}

} // namespace vd
