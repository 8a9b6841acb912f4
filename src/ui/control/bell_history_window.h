#pragma once

#include <QWidget>

class QComboBox;
class QKeyEvent;
class QTableWidget;
class QLabel;

namespace vd {

class BellLog;

// "Zil Geçmişi": what rang on a chosen day, line by line as the bell log has it. Only the chosen day's file
// is read, so it opens at once on a year of logs.
class BellHistoryWindow : public QWidget {
    Q_OBJECT
public:
    BellHistoryWindow(const BellLog& log, QWidget* parent = nullptr);

    void reload(); // the list of days anew, the newest chosen
    void showDay(const QDate& date);
    QTableWidget* table() const { return m_table; }
    QComboBox* dayChoice() const { return m_days; }

    static inline const QString Title = QStringLiteral("Zil Geçmişi");

protected:
    void keyPressEvent(QKeyEvent* event) override; // Escape closes it, as its close box does

private:
    const BellLog& m_log;
    QComboBox* m_days;
    QTableWidget* m_table;
    QLabel* m_empty;
};

} // namespace vd
