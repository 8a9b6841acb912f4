#pragma once

#include <QLabel>
#include <functional>

namespace vd {

class SchoolDayView;
class StatusTexts;

// The alarm that sounds, in white on red across its window ("DEPREM ALARMI 10:42:05"), shown above everything
// else of the window while the status texts name an alarm and hidden once it has ended. Its place follows the
// window's size through `place`; its text is drawn as large as the place allows.
class AlarmBanner : public QLabel {
    Q_OBJECT
public:
    AlarmBanner(StatusTexts* status, QWidget* parent, std::function<QRect(const QSize& parentSize)> place);
    // The same, for a window that reads the school day's view (the display screen).
    AlarmBanner(const SchoolDayView* day, QWidget* parent, std::function<QRect(const QSize& parentSize)> place);

    // A second, smaller line under the alarm's name (the band's "Ses çıkışı yok: alarm duyulmuyor").
    void setNote(const QString& note);
    QString alarmText() const { return m_alarm; }

    static inline const QString Red = QStringLiteral("#c8102e");

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AlarmBanner(QWidget* parent, std::function<QRect(const QSize&)> place);
    void showAlarm(const QString& text);
    void refresh();

    std::function<QRect(const QSize&)> m_place;
    QString m_alarm;
    QString m_note;
};

} // namespace vd
