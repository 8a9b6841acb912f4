#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

class QLabel;
class QWidget;

namespace vd {

class Session;

// The right end of the status band: the next bell whatever day it falls on ("Sonraki zil: Pazartesi 4 Ocak
// 08:30 Öğrenci Zili", "Ziller durduruldu"), and for a few seconds after each stored edit "Kaydedildi 10:42:05"
// under it. Left of the web links when they are shown.
class WeekLine : public QObject {
    Q_OBJECT
public:
    WeekLine(Session& session, QWidget* statusBand);

    QLabel* nextBellLabel() const { return m_next; }
    QLabel* savedLabel() const { return m_saved; }
    // The band's left part ends here (the warnings stop short of it).
    int left() const;

    static constexpr int SavedShownMs = 4000;
    static QString savedText(const QDateTime& at); // "Kaydedildi 10:42:05"

Q_SIGNALS:
    void placed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showLine(const QString& line);
    void showSaved(const QDateTime& at);
    void place();

    QWidget* m_band;
    QLabel* m_next;
    QLabel* m_saved;
    QTimer m_savedTimer;
};

} // namespace vd
