#pragma once

#include <QWidget>

class QKeyEvent;
class QLabel;
class QPushButton;
class QTableWidget;

namespace vd {

class Session;

// "Yedekten Geri Yükle": the daily copies of Settings.mdb with their date, the time they were made, their size
// and whether each passes the integrity check; "Geri Yükle" asks, keeps the current file beside it and puts the
// chosen copy in its place while the bells keep running (today's bells are read again from it at once).
class BackupRestoreWindow : public QWidget {
    Q_OBJECT
public:
    BackupRestoreWindow(Session& session, QWidget* parent = nullptr);

    void reload(); // the list anew, the newest chosen
    QTableWidget* table() const { return m_table; }
    QPushButton* restoreButton() const { return m_restore; }
    QString chosenFile() const;

    static inline const QString Title = QStringLiteral("Yedekten Geri Yükle");
    static QString sizeText(qint64 bytes); // "24 KB"

Q_SIGNALS:
    void restored(); // the chosen copy is in place

protected:
    void keyPressEvent(QKeyEvent* event) override; // Escape closes it, as its close box does

private:
    void restoreChosen();

    Session& m_session;
    QTableWidget* m_table;
    QPushButton* m_restore;
    QLabel* m_empty;
};

} // namespace vd
