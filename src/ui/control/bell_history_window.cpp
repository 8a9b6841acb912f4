/*
 * Shows the bell log of one day in a read-only table. reload() fills the day chooser from the log
 * and shows its first entry; a later choice goes through the chooser's signal to showDay().
 * showDay() reads that day's rows, merges in the rows of the remote log and fills the table, or
 * shows a label when there are none.
 */
#include "ui/control/bell_history_window.h"
#include "ui/common/tall_rows.h"
#include "ui/common/window_place.h"
#include "ui/control/control_names.h"

#include "remote/remote_log.h"
#include "sound/bell_log.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace vd {

// The log is held by reference and read again at each choice of day, so it must outlive the
// window.
BellHistoryWindow::BellHistoryWindow(const BellLog& log, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_log(log)
{
    setObjectName(control_names::BellHistoryWindow);
    setWindowTitle(Title);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Gün:"), this);
    m_days = new QComboBox(this);
    tall_rows::apply(m_days);
    m_days->setObjectName(control_names::BellHistoryDay);
    m_days->setAccessibleName(QStringLiteral("Gün"));
    caption->setBuddy(m_days);
    top->addWidget(caption);
    top->addWidget(m_days, 1);
    layout->addLayout(top);
    m_table = new QTableWidget(this);
    m_table->setObjectName(control_names::BellHistoryTable);
    m_table->setAccessibleName(QStringLiteral("Zil geçmişi"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setColumnCount(int(BellLog::header().size()));
    m_table->setHorizontalHeaderLabels(BellLog::header());
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->setVisible(false);
    layout->addWidget(m_table, 1);
    m_empty = new QLabel(QStringLiteral("Bu gün için kayıt yok."), this);
    m_empty->setObjectName(QStringLiteral("BellHistoryEmpty"));
    layout->addWidget(m_empty);
    // An index of -1 means the chooser has no current entry, so there is no date to show.
    connect(m_days, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            showDay(m_days->itemData(index).toDate());
    });
    resize(900, 480);
    window_place::centreOnScreen(this);
    reload();
}

void BellHistoryWindow::reload()
{
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    // Adding the first entry to an empty combo box makes it current and signals it. Blocked, the
    // day's log is read once, by the explicit showDay() below, and not twice.
    const QSignalBlocker block(m_days);
    m_days->clear();
    for (const QDate& d : m_log.days())
        m_days->addItem(turkish.toString(d, QStringLiteral("dd MMMM yyyy dddd")), d);
    if (m_days->count() > 0) {
        m_days->setCurrentIndex(0);
        showDay(m_days->itemData(0).toDate());
    } else {
        // An invalid date empties the table and brings up the label for a day without records.
        showDay(QDate());
    }
}

// Changes the table only: the day chooser keeps its entry when this is called from outside with
// another date.
void BellHistoryWindow::showDay(const QDate& date)
{
    QList<QStringList> rows = date.isValid() ? m_log.readDay(date) : QList<QStringList> {};
    // What was done from the web view, among the bells it caused, by the time each started.
    const QList<QStringList> remote
        = date.isValid() ? RemoteLog(m_log.folder()).bellLogRows(date) : QList<QStringList> {};
    if (!remote.isEmpty()) {
        rows += remote;
        // Column 1 is compared as text, which follows the clock as long as hours have two digits:
        // bells at 08:30 and 10:00 and a remote row at 09:15 come out as 08:30, 09:15, 10:00. The
        // stable sort keeps a bell ahead of a remote row with the same time, because the remote
        // rows were appended after the bells.
        std::stable_sort(rows.begin(), rows.end(),
            [](const QStringList& a, const QStringList& b) { return a.value(1) < b.value(1); });
    }
    m_table->setRowCount(int(rows.size()));
    // value(c) gives empty text where a row has fewer fields than the header, so short lines still
    // fill all columns.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < m_table->columnCount(); ++c)
            m_table->setItem(r, c, new QTableWidgetItem(rows[r].value(c)));
    m_table->resizeColumnsToContents();
    m_empty->setVisible(rows.isEmpty());
}

void BellHistoryWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace vd
