/*
 * Lists the daily backups in a table and, after a confirmation, has one put in the place of the
 * current database. reload() fills the table from DailyBackup and stores the file path and the
 * soundness flag in each row's first cell. The selection handler reads the flag back to enable the
 * restore button, and chosenFile() reads the path. The restore itself is done by Session; the
 * window asks beforehand, reports the result and emits restored() on success.
 */
#include "ui/control/backup_restore_window.h"
#include "ui/common/message_box.h"
#include "ui/common/window_place.h"

#include "session/session.h"
#include "store/daily_backup.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vd {

BackupRestoreWindow::BackupRestoreWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_session(session)
{
    setObjectName(QStringLiteral("BackupRestoreWindow"));
    setWindowTitle(Title);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("Günlük yedekler (%1). Geri yüklenen yedek, şimdiki ayarların ve ders "
                                            "programının yerini alır; şimdiki dosya yanında saklanır.")
                                 .arg(QDir::toNativeSeparators(session.folder().backupFolder())),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("BackupTable"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setColumnCount(4);
    m_table->setHorizontalHeaderLabels(
        { QStringLiteral("Tarih"), QStringLiteral("Saat"), QStringLiteral("Boyut"), QStringLiteral("Durum") });
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->setVisible(false);
    layout->addWidget(m_table, 1);
    m_empty = new QLabel(QStringLiteral("Henüz yedek yok."), this);
    m_empty->setObjectName(QStringLiteral("BackupEmpty"));
    layout->addWidget(m_empty);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_restore = new QPushButton(QStringLiteral("Geri Yükle"), this);
    m_restore->setObjectName(QStringLiteral("BackupRestore"));
    auto* close = new QPushButton(QStringLiteral("Kapat"), this);
    close->setObjectName(QStringLiteral("BackupClose"));
    buttons->addWidget(m_restore);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(m_restore, &QPushButton::clicked, this, &BackupRestoreWindow::restoreChosen);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Besides clicks, this also serves the row that reload() selects in a freshly built window.
    // The row test stands first because item(-1, 0) is null. restoreChosen() does not look at the
    // soundness flag itself, so this is the place that keeps a damaged copy from being chosen.
    connect(m_table, &QTableWidget::itemSelectionChanged, this, [this] {
        const int row = m_table->currentRow();
        m_restore->setEnabled(row >= 0 && m_table->item(row, 0)->data(Qt::UserRole + 1).toBool());
    });
    resize(640, 420);
    window_place::centreOnScreen(this);
    // Comes last: reload() uses the table, the label and the button, and its first selection has
    // to reach the handler connected above.
    reload();
}

// Rounds up to whole kilobytes, so a file that is not empty never shows as 0 KB: 1 byte and 1024
// bytes both give 1, 1025 bytes give 2.
QString BackupRestoreWindow::sizeText(qint64 bytes)
{
    return QStringLiteral("%1 KB").arg((bytes + 1023) / 1024);
}

void BackupRestoreWindow::reload()
{
    // Fixed to Turkish so that month and day names match the window's texts whatever the system
    // language is.
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    const QList<DailyBackup::Copy> copies = DailyBackup(m_session.folder()).copies();
    // The row count must be set before the cells are filled, since the table takes no item for a
    // row it does not have.
    m_table->setRowCount(int(copies.size()));
    for (int r = 0; r < copies.size(); ++r) {
        const DailyBackup::Copy& c = copies[r];
        const QStringList cells { turkish.toString(c.date, QStringLiteral("d MMMM yyyy dddd")),
            c.made.toString(QStringLiteral("HH:mm")), sizeText(c.size),
            c.sound ? QStringLiteral("sağlam") : c.problem };
        for (int col = 0; col < cells.size(); ++col) {
            // setItem() hands the item to the table, which deletes it together with any item it
            // replaces.
            auto* item = new QTableWidgetItem(cells[col]);
            if (!c.sound)
                item->setForeground(Qt::red);
            m_table->setItem(r, col, item);
        }
        // Only column 0 carries the path and the flag, so readers must ask for column 0 whichever
        // cell was clicked.
        m_table->item(r, 0)->setData(Qt::UserRole, c.file);
        m_table->item(r, 0)->setData(Qt::UserRole + 1, c.sound);
    }
    m_table->resizeColumnsToContents();
    m_empty->setVisible(copies.isEmpty());
    m_restore->setEnabled(false);
    if (!copies.isEmpty())
        m_table->selectRow(0);
}

QString BackupRestoreWindow::chosenFile() const
{
    const int row = m_table->currentRow();
    return row >= 0 ? m_table->item(row, 0)->data(Qt::UserRole).toString() : QString();
}

void BackupRestoreWindow::restoreChosen()
{
    const int row = m_table->currentRow();
    if (row < 0)
        return;
    // File and date are copied before any dialog opens, so the question, the restore and the
    // report all speak of the same row.
    const QString file = chosenFile();
    const QString when = m_table->item(row, 0)->text();
    QMessageBox ask(QMessageBox::Warning, QStringLiteral("Dikkat"),
        QStringLiteral("%1 tarihli yedek geri yüklensin mi?\n\nŞimdiki ayarlar ve ders programı yedektekilerle "
                       "değiştirilecek; şimdiki dosya %2 yanında saklanacak.")
            .arg(when, QFileInfo(m_session.folder().database()).fileName()),
        QMessageBox::Yes | QMessageBox::No, this);
    ask.setObjectName(QStringLiteral("RestoreQuestion"));
    ask.setDefaultButton(QMessageBox::No);
    // Any answer but Yes, closing the question included, leaves the database untouched.
    if (message_box::exec(ask) != QMessageBox::Yes)
        return;
    // Each outcome uses one of these: on success the report names the kept file, on failure the
    // error is the whole message.
    QString kept;
    QString error;
    const bool ok = m_session.restoreBackup(file, &kept, &error);
    QMessageBox told(ok ? QMessageBox::Information : QMessageBox::Critical, QStringLiteral("VenrokDorvanta"),
        ok ? QStringLiteral("Yedek geri yüklendi: %1\nŞimdiki dosya %2 adıyla saklandı.\nBugünün zilleri yedeğe göre "
                            "yeniden okundu.")
                 .arg(when, QFileInfo(kept).fileName())
           : error,
        QMessageBox::Ok, this);
    told.setObjectName(ok ? QStringLiteral("RestoreDone") : QStringLiteral("RestoreFailed"));
    message_box::exec(told);
    // Sent after the report and never after a failed restore, so listeners can take the new data
    // as being in place.
    if (ok)
        Q_EMIT restored();
}

void BackupRestoreWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace vd
