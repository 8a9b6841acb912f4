#include "ui/timetable/timetable_page.h"

#include "core/twips.h"
#include "export/day_copy.h"
#include "export/day_sheet.h"
#include "export/xls_writer.h"
#include "os/os_shell.h"
#include "schedule/day_table_model.h"
#include "schedule/time_entry.h"
#include "schedule/today_schedule.h"
#include "store/database.h"
#include "store/schema.h"
#include "store/store_health.h"
#include "ui/common/cut_text_tip.h"
#include "ui/common/message_box.h"
#include "ui/common/tall_rows.h"
#include "ui/control/control_names.h"
#include "ui/timetable/check_cell_delegate.h"
#include "ui/timetable/row_shade_delegate.h"
#include "ui/timetable/time_cell_delegate.h"
#include "ui/timetable/timetable_names.h"
#include "ui/timetable/wrapping_header.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionHeader>
#include <QTableView>

namespace vd {

namespace {
const QString DayButtonNames[] = { control_names::ButtonOffice2, control_names::ButtonOffice3,
    control_names::ButtonOffice4, control_names::ButtonOffice5, control_names::ButtonOffice6,
    control_names::ButtonOffice9, control_names::ButtonOffice10 };
// Seven buttons that fit the page at the design width (11890 twips).
constexpr int DayButtonLefts[] = { 240, 1900, 3560, 5220, 6880, 8540, 10200 };

// Grid column widths in twips: "#", the key, then the fields.
constexpr int ColumnTwips[] = { 630, 1140, 960, 1500, 1500, 1500, 1740, 1140, 1140, 1140 };
constexpr int GridColumns = DayTableModel::ColumnCount + 1;

// Draws "#" on the grid's corner, the caption of the row-number column.
// The columns keep their design widths, but the last one gives way where the grid (its scroll bar taken off)
// is narrower than their sum, so no column runs under the grid's edge; its header caption wraps.
class LastColumnFit : public QObject {
public:
    explicit LastColumnFit(QTableView* grid)
        : QObject(grid)
        , m_grid(grid)
    {
    }
    static void fit(QTableView* grid)
    {
        QHeaderView* header = grid->horizontalHeader();
        const int last = DayTableModel::ColumnCount - 1;
        if (header->count() <= last)
            return;
        int others = 0;
        for (int c = 0; c < last; ++c)
            if (!header->isSectionHidden(c))
                others += header->sectionSize(c);
        const int design = toPx(ColumnTwips[last + 1]);
        const int room = grid->viewport()->width() - others;
        const int width = std::max(header->minimumSectionSize(), std::min(design, room));
        if (header->sectionSize(last) != width)
            header->resizeSection(last, width);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            fit(m_grid);
        return false;
    }

private:
    QTableView* m_grid;
};

class CornerCaption : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto* w = static_cast<QWidget*>(watched);
        QPainter p(w);
        QStyleOptionHeader opt;
        opt.initFrom(w);
        // The corner takes no clicks, but its caption reads like the other captions.
        opt.state |= QStyle::State_Enabled;
        opt.palette.setCurrentColorGroup(QPalette::Active);
        opt.rect = w->rect();
        opt.position = QStyleOptionHeader::OnlyOneSection;
        opt.text = QStringLiteral("#");
        opt.textAlignment = Qt::AlignCenter;
        w->style()->drawControl(QStyle::CE_Header, &opt, &p, w);
        return true;
    }
};

// Enter on a cell that is not being edited: a box cell is ticked or unticked, any other cell opens its editor.
class EnterEditsCell : public QObject {
public:
    explicit EnterEditsCell(QTableView* grid)
        : QObject(grid)
        , m_grid(grid)
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Only on the grid itself: an open cell editor's Enter reaches the grid too, after committing.
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !m_grid->hasFocus())
            return false;
        const QModelIndex index = m_grid->currentIndex();
        if (!index.isValid() || !(index.flags() & Qt::ItemIsEditable))
            return false;
        if (index.flags() & Qt::ItemIsUserCheckable) {
            const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            m_grid->model()->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        } else {
            m_grid->edit(index);
        }
        return true;
    }

private:
    QTableView* m_grid;
};

QPushButton* pageButton(QWidget* parent, const QString& name, const QString& caption, const QRect& twips)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    b->setGeometry(toPx(twips));
    return b;
}
} // namespace

QStringList TimetablePage::dayCaptions()
{
    return { QStringLiteral("Pazartesi"), QStringLiteral("Salı"), QStringLiteral("Çarşamba"),
        QStringLiteral("Perşembe"), QStringLiteral("Cuma"), QStringLiteral("Cumartesi"), QStringLiteral("Pazar") };
}

TimetablePage::TimetablePage(QWidget* frame, const WindowContext& ctx, Actions actions)
    : QObject(frame)
    , m_frame(frame)
    , m_ctx(ctx)
    , m_actions(std::move(actions))
{
    // The days are kept apart from a QButtonGroup on purpose: in a group Tab stops at the pressed day only
    // (the others lose their Tab focus). showDay() keeps exactly one pressed.
    const QStringList captions = dayCaptions();
    for (int i = 0; i < 7; ++i) {
        QPushButton* b = pageButton(frame, DayButtonNames[i], captions[i], QRect(DayButtonLefts[i], 480, 1560, 375));
        b->setCheckable(true);
        m_days << b;
        connect(b, &QAbstractButton::clicked, this, [this, i] { showDay(i); });
    }

    m_copyMessage = new QLabel(frame);
    m_copyMessage->setObjectName(control_names::Label47);
    m_copyMessage->setStyleSheet(QStringLiteral("color: #008000; font-weight: bold;"));
    m_copyMessage->setGeometry(toPx(QRect(240, 960, 3300, 375)));

    // The calendar's special days have tables of their own, edited here like a weekday's.
    m_specialDays = new QComboBox(frame);
    tall_rows::apply(m_specialDays);
    m_specialDays->setObjectName(timetable_names::ComboOzelGun);
    m_specialDays->setAccessibleName(QStringLiteral("Özel gün çizelgesi"));
    m_specialDays->setPlaceholderText(QStringLiteral("Özel Günler"));
    m_specialDays->setGeometry(toPx(QRect(3600, 960, 1960, 375)));
    setSpecialDayNames({});
    connect(m_specialDays, &QComboBox::activated, this, [this](int i) { showDay(7 + i); });
    m_calendar
        = pageButton(frame, timetable_names::ButtonTakvim, QStringLiteral("Takvim"), QRect(5620, 960, 1200, 375));
    connect(m_calendar, &QAbstractButton::clicked, this, [this] {
        if (m_actions.openCalendar)
            m_actions.openCalendar();
    });

    m_export = pageButton(
        frame, control_names::ButtonOffice28, QStringLiteral("Excell'e Gönder"), QRect(6880, 960, 1560, 375));
    m_copy = pageButton(frame, control_names::ButtonOffice35, QStringLiteral("Kopyala"), QRect(8540, 960, 1560, 375));
    m_paste
        = pageButton(frame, control_names::ButtonOffice36, QStringLiteral("Yapıştır"), QRect(10200, 960, 1560, 375));
    m_paste->setVisible(false); // until the first copy of this run
    connect(m_export, &QAbstractButton::clicked, this, &TimetablePage::exportDay);
    connect(m_copy, &QAbstractButton::clicked, this, &TimetablePage::copyDay);
    connect(m_paste, &QAbstractButton::clicked, this, &TimetablePage::pasteDay);

    m_model = new DayTableModel(ctx.db->connection(), this);
    m_grid = new QTableView(frame);
    m_grid->setObjectName(control_names::VSFlexGrid1);
    m_grid->setAccessibleName(QStringLiteral("Zil çizelgesi"));
    m_grid->setGeometry(toPx(QRect(240, 1440, 11655, 5775)));
    m_grid->setHorizontalHeader(new WrappingHeader(m_grid));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // One Tab stop: the arrows move between the cells, Enter edits one, Tab goes on to the next control.
    m_grid->setTabKeyNavigation(false);
    m_grid->installEventFilter(new EnterEditsCell(m_grid));
    cut_text_tip::attach(m_grid);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(toPx(300));
    m_grid->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->verticalHeader()->setFixedWidth(toPx(ColumnTwips[0]));
    m_grid->setCornerButtonEnabled(false);
    m_grid->viewport()->installEventFilter(new LastColumnFit(m_grid));
    if (auto* corner = m_grid->findChild<QAbstractButton*>())
        corner->installEventFilter(new CornerCaption(m_grid));

    m_grid->setItemDelegate(new RowShadeDelegate(m_grid)); // the key and message columns
    auto* times = new TimeCellDelegate(m_grid);
    auto* checks = new CheckCellDelegate(m_grid);
    for (int c : { DayTableModel::Student, DayTableModel::Teacher, DayTableModel::Exit })
        m_grid->setItemDelegateForColumn(c, times);
    for (int c : { DayTableModel::Active, DayTableModel::Music })
        m_grid->setItemDelegateForColumn(c, checks);
    // The message box opens after the editor has closed, so the view is not left mid-edit.
    connect(
        times, &TimeCellDelegate::refused, this,
        [this](const QString& typed) { tell(timetable_names::TimeRefused, TimeEntry::refusedMessage(typed)); },
        Qt::QueuedConnection);
    connect(m_model, &DayTableModel::writeFailed, this, [this](const StoreError& error) {
        if (m_pasting)
            return; // the paste tells it as a whole
        if (m_ctx.storeHealth) {
            m_ctx.storeHealth->failed(StoreHealth::Target::Timetable, error);
            return;
        }
        // After the editor has closed, so the view is not left mid-edit.
        const QString message = StoreHealth::alertText(StoreHealth::Target::Timetable, error);
        QMetaObject::invokeMethod(
            this, [this, message] { tell(timetable_names::WriteFailed, message); }, Qt::QueuedConnection);
    });
    connect(m_model, &DayTableModel::written, this, [this] {
        if (m_ctx.storeHealth)
            m_ctx.storeHealth->succeeded(StoreHealth::Target::Timetable);
    });
    connect(m_model, &DayTableModel::cellEdited, this, &TimetablePage::onCellEdited);
}

QAbstractButton* TimetablePage::dayButton(int index) const
{
    return m_days.value(index);
}

void TimetablePage::selectDay(const QString& table)
{
    const int i = int(schema::dayTableNames().indexOf(table));
    if (i < 0) {
        // Today may be a special day (an exam day): its own table is shown, as its chooser would show it.
        selectSpecialDay(int(schema::specialDayTableNames().indexOf(table)) + 1);
        return;
    }
    m_days[i]->setChecked(true);
    showDay(i);
}

void TimetablePage::selectSpecialDay(int n)
{
    if (n < 1 || n > schema::specialDayTableNames().size())
        return;
    showDay(6 + n);
}

void TimetablePage::setSpecialDayNames(const QStringList& names)
{
    m_specialNames.clear();
    for (int n = 1; n <= schema::specialDayTableNames().size(); ++n)
        m_specialNames << (names.value(n - 1).isEmpty() ? QStringLiteral("Özel Gün %1").arg(n) : names.value(n - 1));
    const int current = m_specialDays->currentIndex();
    m_specialDays->clear();
    m_specialDays->addItems(m_specialNames);
    m_specialDays->setCurrentIndex(current);
}

void TimetablePage::showDay(int index)
{
    // One day button pressed; a special day presses none.
    for (int i = 0; i < 7; ++i)
        m_days[i]->setChecked(i == index);
    if (index < 7)
        m_specialDays->setCurrentIndex(-1);
    else
        m_specialDays->setCurrentIndex(index - 7);
    m_shownDay = index;
    m_model->showTable(index < 7 ? schema::dayTableNames().at(index) : schema::specialDayTableNames().at(index - 7));
    // Columns come anew with each table.
    for (int c = 0; c < DayTableModel::ColumnCount; ++c)
        m_grid->setColumnWidth(c, toPx(ColumnTwips[c + 1]));
    m_grid->setColumnHidden(DayTableModel::Key, true);
    LastColumnFit::fit(m_grid);
}

QString TimetablePage::shownTable() const
{
    return m_shownDay < 0 ? QString() : m_model->tableName();
}

QString TimetablePage::shownDayCaption() const
{
    if (m_shownDay < 0)
        return {};
    return m_shownDay < 7 ? dayCaptions().at(m_shownDay) : m_specialNames.value(m_shownDay - 7);
}

CellGrid TimetablePage::gridTexts() const
{
    if (m_shownDay < 0) {
        CellGrid none(1, GridColumns);
        const CellGrid captions = day_sheet::gridOf(*m_model);
        for (int c = 0; c < GridColumns; ++c)
            none.setText(0, c, captions.text(0, c));
        return none;
    }
    return day_sheet::gridOf(*m_model);
}

void TimetablePage::onCellEdited()
{
    reloadIfToday(true);
}

void TimetablePage::reloadIfToday(bool restart)
{
    if (shownTable().isEmpty() || shownTable() != m_ctx.today->table())
        return;
    if (!restart) {
        // Today's bells follow the new table; the scheduler stays as the operator left it.
        if (m_actions.reloadToday)
            m_actions.reloadToday();
        return;
    }
    // Today's bells follow the timetable at once; the scheduler runs afterwards in any case.
    if (m_actions.stop)
        m_actions.stop();
    if (m_actions.reloadToday)
        m_actions.reloadToday();
    if (m_actions.start)
        m_actions.start();
}

void TimetablePage::copyDay()
{
    if (m_shownDay < 0)
        return;
    const Result copied = day_sheet::copy(*m_model, m_ctx.folder.copyFile());
    if (!copied) {
        tell(timetable_names::CopyFailed, copied.message());
        return;
    }
    m_paste->setVisible(true);
    m_copyMessage->setText(DayCopy::copyMessage(shownDayCaption()));
}

void TimetablePage::pasteDay()
{
    if (m_shownDay < 0)
        return;
    const QString target = shownTable();
    QMessageBox ask(QMessageBox::Warning, PasteQuestionTitle, DayCopy::pasteQuestion(m_copyMessage->text(), target),
        QMessageBox::Yes | QMessageBox::No, m_frame->window());
    ask.setObjectName(timetable_names::PasteQuestion);
    ask.setDefaultButton(QMessageBox::No);
    if (message_box::exec(ask) != QMessageBox::Yes)
        return;

    // The cells the paste writes are the paste's: a refused one is told once, below, not as an edit.
    std::optional<StoreError> storeError;
    m_pasting = true;
    const Result pasted = day_sheet::paste(*m_model, *m_ctx.db, m_ctx.folder.copyFile(), target, &storeError);
    m_pasting = false;
    if (!pasted) {
        if (storeError && m_ctx.storeHealth)
            m_ctx.storeHealth->failed(StoreHealth::Target::Timetable, *storeError, true);
        tell(timetable_names::PasteFailed, pasted.message());
        return;
    }
    // A paste onto today's table reloads today's bells, so they ring the pasted times; unlike an edit by hand it
    // leaves a scheduler stopped for an exam or a holiday stopped.
    reloadIfToday(false);
}

void TimetablePage::exportDay()
{
    if (m_shownDay < 0)
        return;
    QList<int> widths;
    for (int twips : ColumnTwips)
        widths << toPx(twips);
    const QString file = m_ctx.folder.workbookFile();
    const Result written = day_sheet::exportTo(*m_model, shownDayCaption(), widths, file);
    if (!written) {
        tell(timetable_names::ExportFailed, written.message());
        return;
    }
    if (!m_ctx.shell->openUrl(file))
        tell(timetable_names::ExportOpenFailed,
            QStringLiteral(
                "Excel dosyası açılamadı:\n%1\nBu bilgisayarda .xls dosyalarını açan bir program bulunamadı.")
                .arg(file));
}

void TimetablePage::tell(const QString& objectName, const QString& message) const
{
    QMessageBox box(
        QMessageBox::Warning, QStringLiteral("VenrokDorvanta"), message, QMessageBox::Ok, m_frame->window());
    box.setObjectName(objectName);
    message_box::exec(box);
}

} // namespace vd
