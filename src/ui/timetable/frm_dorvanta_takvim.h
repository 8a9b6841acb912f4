#pragma once

#include <QDate>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace vd {

class Calendar;
class CalendarEditor;
struct CalendarEntry;

// "Takvim": the school's holidays and special days. Lists the coming entries with add, change and delete,
// the national holidays of fixed date (each can be unticked) and the names of the special days. Every change
// is stored at once; bad input is refused with a Turkish message and nothing is stored.
class FrmDorvanta_Takvim : public QWidget {
    Q_OBJECT
public:
    explicit FrmDorvanta_Takvim(CalendarEditor& editor, QWidget* parent = nullptr);

    // The entries shown start at this date (today, in the program).
    void setToday(const QDate& today);

    QTableWidget* entryTable() const { return m_entries; }
    QDateEdit* startEdit() const { return m_start; }
    QDateEdit* endEdit() const { return m_end; }
    QLineEdit* nameEdit() const { return m_name; }
    QComboBox* kindChooser() const { return m_kind; }
    QComboBox* specialDayChooser() const { return m_special; }
    QListWidget* fixedHolidayList() const { return m_fixed; }
    QLineEdit* specialDayName(int n) const { return m_specialNames.value(n - 1); }
    QPushButton* addButton() const { return m_add; }
    QPushButton* changeButton() const { return m_change; }
    QPushButton* deleteButton() const { return m_delete; }

    static inline const QString Title = QStringLiteral("Takvim");

Q_SIGNALS:
    void changed(); // something was stored: today's plan may differ
    void editSpecialDay(int n); // "Çizelgesini Düzenle" of special day n (1..)

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void showSelected();
    CalendarEntry entryFromForm() const;
    void store(bool asNew);
    void removeSelected();
    void refuse(const QString& message);

    CalendarEditor& m_editor;
    const Calendar& m_calendar;
    QDate m_today;
    QTableWidget* m_entries = nullptr;
    QDateEdit* m_start = nullptr;
    QDateEdit* m_end = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_kind = nullptr;
    QComboBox* m_special = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_change = nullptr;
    QPushButton* m_delete = nullptr;
    QListWidget* m_fixed = nullptr;
    QList<QLineEdit*> m_specialNames;
    bool m_filling = false;
};

} // namespace vd
