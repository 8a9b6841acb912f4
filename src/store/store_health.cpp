/*
 * Remembers for each target whether its latest reported store failed and why, and turns that into
 * texts for the operator. failed() and succeeded() change the target's slot and then call
 * update(), which rebuilds the warning and emits warningChanged() only when the text differs.
 * exitNote() reads the same slots when asked. A start problem affects the warning alone, and only
 * while no target is failing.
 */
#include "store/store_health.h"

namespace vd {

StoreHealth::StoreHealth(QObject* parent)
    : QObject(parent)
{
}

QString StoreHealth::failureTitle(Target target)
{
    return target == Target::Settings ? QStringLiteral("Ayarlar kaydedilemedi")
                                      : QStringLiteral("Zil çizelgesi kaydedilemedi");
}

QString StoreHealth::alertText(Target target, const StoreError& error)
{
    const QString after = target == Target::Settings
        ? QStringLiteral("Değişiklik ekranda duruyor; bir sonraki değişiklikte yeniden kaydedilmeye çalışılacak.")
        : QStringLiteral("Hücre kayıtlı değerini gösteriyor; değişikliği sorun giderilince yeniden girin.");
    return error.message(failureTitle(target)) + u'\n' + after;
}

void StoreHealth::failed(Target target, const StoreError& error, bool alreadyTold)
{
    // The enum value is the index into both arrays: Settings is 0, Timetable 1.
    const int i = int(target);
    // Read before the flag is set, so only the first failure of a run can alert. A first failure
    // with alreadyTold keeps the whole run silent: after a failed paste, a failing cell edit
    // raises no alert until a success ends the run.
    const bool first = !m_failing[i];
    m_failing[i] = true;
    m_errors[i] = error;
    update();
    if (first && !alreadyTold)
        Q_EMIT alert(alertText(target, error));
}

void StoreHealth::succeeded(Target target)
{
    // Emitted before the early return, so a success outside a run of failures is announced too.
    Q_EMIT kept(target);
    const int i = int(target);
    if (!m_failing[i])
        return;
    m_failing[i] = false;
    m_errors[i] = {};
    update();
}

void StoreHealth::setStartProblem(const QString& reason)
{
    m_startProblem = reason;
    update();
}

bool StoreHealth::isFailing(Target target) const
{
    return m_failing[int(target)];
}

QString StoreHealth::warning() const
{
    return m_warning;
}

QString StoreHealth::exitNote() const
{
    QStringList lines;
    for (Target t : { Target::Settings, Target::Timetable }) {
        if (!isFailing(t))
            continue;
        const QString what = t == Target::Settings ? QStringLiteral("Son ayar değişikliği")
                                                   : QStringLiteral("Son zil çizelgesi değişikliği");
        lines << QStringLiteral("%1 kaydedilmedi (%2).").arg(what, writeProblemText(m_errors[int(t)].problem));
    }
    if (lines.isEmpty())
        return {};
    return lines.join(u'\n') + QStringLiteral("\nÇıkarsanız bu değişiklik kaybolur.");
}

void StoreHealth::update()
{
    QString text;
    // Settings comes first: when both targets fail, the band shows only the Settings reason, and
    // the Timetable reason once Settings recovers.
    for (Target t : { Target::Settings, Target::Timetable }) {
        if (isFailing(t)) {
            text = QStringLiteral("Değişiklikler kaydedilemiyor: %1").arg(writeProblemText(m_errors[int(t)].problem));
            break;
        }
    }
    if (text.isEmpty() && !m_startProblem.isEmpty())
        text = QStringLiteral("Değişiklikler kaydedilemeyebilir: %1").arg(m_startProblem);
    if (text == m_warning)
        return;
    m_warning = text;
    Q_EMIT warningChanged(m_warning);
}

} // namespace vd
