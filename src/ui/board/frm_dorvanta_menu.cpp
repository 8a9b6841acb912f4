#include "ui/board/frm_dorvanta_menu.h"

#include "board/list_table_model.h"
#include "core/twips.h"
#include "store/database.h"
#include "store/schema.h"
#include "ui/board/board_names.h"
#include "ui/common/cut_text_tip.h"
#include "ui/common/gradient_band.h"
#include "ui/common/keyboard_access.h"
#include "ui/common/message_box.h"
#include "ui/common/steady_scroll_bar.h"
#include "ui/common/window_colours.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>

namespace vd {

FrmDorvanta_Menu::FrmDorvanta_Menu(const QString& databaseFile, int listNumber, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_listNumber(listNumber)
{
    setObjectName(board_names::FrmDorvanta_Menu);
    setWindowTitle(Caption);
    setAttribute(Qt::WA_DeleteOnClose);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(8.25);
    setFont(f);
    setFixedSize(toPx(4695), toPx(6825));

    m_heading = new GradientBand(this);
    m_heading->setObjectName(board_names::dxBackground1);
    m_heading->setColours(window_colours::ColumnBlue, ColourNumber(0));
    m_heading->setGeometry(toPx(QRect(120, 0, 4455, 615)));
    m_headingText = new QLabel(QStringLiteral("Liste"), this);
    m_headingText->setObjectName(board_names::Label1);
    QFont headingFont(QStringLiteral("Verdana"));
    headingFont.setPointSizeF(9.75);
    m_headingText->setFont(headingFont);
    m_headingText->setAlignment(Qt::AlignCenter);
    m_headingText->setStyleSheet(QStringLiteral("color: #808080;"));
    m_headingText->setGeometry(toPx(QRect(360, 200, 3975, 375)));

    m_db = std::make_unique<Database>();
    m_db->open(databaseFile);
    m_model = new ListTableModel(tableName(), m_db->connection(), this);
    m_model->select();

    m_grid = new QTableView(this);
    m_grid->setObjectName(board_names::VS1);
    m_grid->setAccessibleName(QStringLiteral("Liste"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setGeometry(toPx(QRect(120, 720, 4455, 5415)));
    // One Tab stop: the arrows move between the rows, Tab goes on to the buttons.
    m_grid->setTabKeyNavigation(false);
    cut_text_tip::attach(m_grid);
    // A row stays one line: a long text widens its column (the grid scrolls sideways) instead of wrapping.
    m_grid->setWordWrap(false);
    m_grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel); // one wide column still scrolls
    m_grid->viewport()->installEventFilter(this);
    // Over a long list a wheel step moves the handle by less than a pixel: the bar is drawn only when it moves.
    m_grid->setVerticalScrollBar(new SteadyScrollBar(Qt::Vertical, m_grid));
    m_grid->setHorizontalScrollBar(new SteadyScrollBar(Qt::Horizontal, m_grid));
    fitColumns();
    // After each edit the columns fit their contents.
    connect(m_model, &QAbstractItemModel::dataChanged, m_grid, [this] { fitColumns(); });
    connect(m_model, &QAbstractItemModel::modelReset, m_grid, [this] { fitColumns(); });
    // Every store re-reads the list, which drops the grid's current row: the record that was current stays
    // current, so "Satır Sil" after an edit deletes the edited row.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& now) {
        if (!now.isValid())
            return;
        m_currentRecord = m_model->recordId(now.row());
        m_currentColumn = now.column();
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, &FrmDorvanta_Menu::showCurrentRecord);
    // Told after the grid has finished its edit (the box is not opened inside the model's store).
    connect(m_model, &ListTableModel::storeFailed, this, &FrmDorvanta_Menu::tellStoreFailed, Qt::QueuedConnection);

    auto button = [this](const QString& name, const QString& caption, const QRect& twips) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAccessibleName(caption);
        b->setStyleSheet(QStringLiteral("QPushButton { color: #C0C0C0; background: #232645; border: 1px solid #101020; "
                                        "font: 8.25pt 'Verdana'; } QPushButton:pressed { background: #34386A; }"));
        b->setGeometry(toPx(twips));
        return b;
    };
    m_add = button(board_names::ButtonOffice1, QStringLiteral("Satır Ekle"), QRect(120, 6240, 1455, 375));
    m_delete = button(board_names::ButtonOffice2, QStringLiteral("Satır Sil"), QRect(1680, 6240, 1455, 375));
    m_fromVenrok = button(board_names::ButtonOffice3, QStringLiteral("Venrok'den Al"), QRect(3240, 6240, 1335, 375));
    connect(m_add, &QPushButton::clicked, this, &FrmDorvanta_Menu::addRow);
    connect(m_delete, &QPushButton::clicked, this, &FrmDorvanta_Menu::deleteRow);

    keyboard::applyReadingOrder(this);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void FrmDorvanta_Menu::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

FrmDorvanta_Menu::~FrmDorvanta_Menu()
{
    delete m_grid;
    delete m_model; // before its connection closes
    m_grid = nullptr;
    m_model = nullptr;
}

QString FrmDorvanta_Menu::tableName() const
{
    return schema::listTableNames().value(m_listNumber - 1);
}

void FrmDorvanta_Menu::showCurrentRecord()
{
    const int row = m_model->rowOfRecord(m_currentRecord);
    if (row < 0) {
        m_currentRecord = -1; // deleted: no row is current until one is chosen
        m_grid->setCurrentIndex(QModelIndex());
        return;
    }
    m_grid->setCurrentIndex(m_model->index(row, qBound(0, m_currentColumn, m_model->columnCount() - 1)));
}

void FrmDorvanta_Menu::tellStoreFailed(const QString& reason)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("VenrokDorvanta"),
        StoreFailedMessage.arg(reason.trimmed().isEmpty() ? QStringLiteral("bilinmiyor") : reason.trimmed()),
        QMessageBox::Ok, this);
    box.setObjectName(board_names::ListStoreFailed);
    if (const int timeout = qEnvironmentVariableIntValue("VD_MESSAGE_TIMEOUT_MS"); timeout > 0)
        QTimer::singleShot(timeout, &box, &QMessageBox::accept);
    message_box::exec(box);
}

void FrmDorvanta_Menu::addRow()
{
    if (!m_model->appendEmptyRecord())
        return;
    // The new row becomes current, ready to be typed into or deleted again.
    m_currentRecord = m_model->lastAddedRecord();
    m_currentColumn = 0;
    showCurrentRecord();
}

void FrmDorvanta_Menu::deleteRow()
{
    const int row = m_grid->currentIndex().row();
    if (row < 0 || row >= m_model->rowCount())
        return; // nothing to delete in an empty list
    QMessageBox box(QMessageBox::Question, QStringLiteral("VenrokDorvanta"), DeleteQuestion,
        QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(board_names::DeleteQuestion);
    if (message_box::exec(box) != QMessageBox::Yes)
        return;
    m_model->removeRecord(row);
}

bool FrmDorvanta_Menu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    return QWidget::eventFilter(watched, event);
}

void FrmDorvanta_Menu::fitColumns()
{
    m_grid->resizeColumnsToContents();
    // Narrow contents leave no empty strip: the last column takes the rest of the grid's width.
    QHeaderView* header = m_grid->horizontalHeader();
    const int last = header->count() - 1;
    if (last < 0)
        return;
    const int room = m_grid->viewport()->width() - header->length();
    if (room > 0)
        header->resizeSection(last, header->sectionSize(last) + room);
}

} // namespace vd
