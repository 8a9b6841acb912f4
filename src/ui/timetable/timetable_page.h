#pragma once

#include "export/cell_grid.h"
#include "store/store_error.h"
#include "ui/common/window_context.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QAbstractButton;
class QComboBox;
class QLabel;
class QTableView;
class QWidget;

namespace vd {

class DayTableModel;

// The timetable page ("Saatler"): seven day buttons above the grid VSFlexGrid1 bound to the day
// table being shown, "Kopyala" / "Yapıştır" of a whole day through the copy file CPY.VS, and
// "Excell'e Gönder" to a workbook. The window's actions are handed in as callbacks.
class TimetablePage : public QObject {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> stop; // the stop action
        std::function<void()> reloadToday;
        std::function<void()> start; // the start action
        std::function<void()> openCalendar; // "Takvim"
    };

    TimetablePage(QWidget* frame, const WindowContext& ctx, Actions actions);

    // The day button of a day table, as if clicked: pressed, and the grid shows that table. A special day's
    // table (OZEL1 ..) is shown as selectSpecialDay() shows it; any other name changes nothing.
    void selectDay(const QString& table);
    // A special day's table (1..), with its name: shown in the grid like a weekday, no day button pressed.
    void selectSpecialDay(int n);
    void setSpecialDayNames(const QStringList& names);
    QString shownTable() const; // the editor's source text; empty before the first selection
    QString shownDayCaption() const; // "Pazartesi" .. "Pazar" of the pressed button

    // Every cell text of the grid: row 0 the captions, column 0 the row numbers, column 1 the key.
    CellGrid gridTexts() const;

    void copyDay(); // "Kopyala"
    void pasteDay(); // "Yapıştır"
    void exportDay(); // "Excell'e Gönder"

    QTableView* grid() const { return m_grid; }
    DayTableModel* model() const { return m_model; }
    QAbstractButton* dayButton(int index) const; // 0 Monday .. 6 Sunday
    QComboBox* specialDayChooser() const { return m_specialDays; }
    QAbstractButton* calendarButton() const { return m_calendar; }

    static QStringList dayCaptions(); // Monday first
    static inline const QString PasteQuestionTitle = QStringLiteral("Dikkat");

private:
    void showDay(int index);
    void onCellEdited();
    void reloadIfToday(bool restart); // restart: stop, reload and start, as an edit does
    void tell(const QString& objectName, const QString& message) const;

    QWidget* m_frame;
    const WindowContext& m_ctx;
    Actions m_actions;
    DayTableModel* m_model = nullptr;
    QTableView* m_grid = nullptr; // VSFlexGrid1
    QList<QAbstractButton*> m_days; // ButtonOffice2..6, 9, 10
    QLabel* m_copyMessage = nullptr; // Label47
    QAbstractButton* m_export = nullptr; // ButtonOffice28
    QAbstractButton* m_copy = nullptr; // ButtonOffice35
    QAbstractButton* m_paste = nullptr; // ButtonOffice36
    QComboBox* m_specialDays = nullptr; // the special days' tables
    QAbstractButton* m_calendar = nullptr; // "Takvim"
    QStringList m_specialNames;
    int m_shownDay = -1; // 0..6 the weekdays, 7.. the special days
    bool m_pasting = false;
};

} // namespace vd
