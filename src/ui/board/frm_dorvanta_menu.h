#pragma once

#include <QWidget>
#include <memory>

class QTableView;
class QPushButton;
class QLabel;

namespace vd {

class Database;
class GradientBand;
class ListTableModel;

// The list editor ("Menü Tanımları"): the records of one board list table in an editable grid. An added
// or deleted row and every edited cell go to the database at once.
class FrmDorvanta_Menu : public QWidget {
    Q_OBJECT
public:
    // `listNumber` 1..5 picks TBLAMENU..TBLEMENU; it is kept for the life of the window.
    FrmDorvanta_Menu(const QString& databaseFile, int listNumber, QWidget* parent = nullptr);
    ~FrmDorvanta_Menu() override;

    int listNumber() const { return m_listNumber; }
    QString tableName() const;
    ListTableModel* model() const { return m_model; }
    QTableView* grid() const { return m_grid; }

    void addRow(); // "Satır Ekle"
    void deleteRow(); // "Satır Sil"

protected:
    // Escape closes the editor, as its close box does.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override; // the grid's resize fits its columns

public:
    static inline const QString Caption = QStringLiteral("Menü Tanımları");
    static inline const QString DeleteQuestion = QStringLiteral("Bu Satırı Silmek İstediğinizden Eminmisiniz ..");
    // An edit, a new row or a deletion the settings file refused; %1 is the reason.
    static inline const QString StoreFailedMessage
        = QStringLiteral("Liste kaydedilemedi, değişiklik yapılmadı.\nNeden: %1");

private:
    void fitColumns(); // every column to its contents, the last one at least to the grid's edge
    int m_listNumber;
    std::unique_ptr<Database> m_db;
    ListTableModel* m_model = nullptr;
    GradientBand* m_heading = nullptr; // dxBackground1
    QLabel* m_headingText = nullptr; // Label1
    QTableView* m_grid = nullptr; // VS1
    QPushButton* m_add = nullptr; // ButtonOffice1
    QPushButton* m_delete = nullptr; // ButtonOffice2
    QPushButton* m_fromVenrok = nullptr; // ButtonOffice3
    qint64 m_currentRecord = -1; // the record of the grid's current row, kept across re-reads of the list
    int m_currentColumn = 0;
    void showCurrentRecord();
    void tellStoreFailed(const QString& reason);
};

} // namespace vd
