/*
 * Shows the calendar of holidays and special days and lets the user change it. Edits go to
 * m_editor, which answers with a Result: on failure refuse() shows its message, on success
 * changed() is emitted. What is displayed is read from m_calendar, and refresh() rebuilds the
 * table, the fixed holidays and the special-day names from it. While refresh() runs, m_filling
 * keeps the handlers from taking its changes for the user's. Rows are tied to calendar entries by
 * the id stored under Qt::UserRole, not by position.
 */
#include "ui/timetable/frm_dorvanta_takvim.h"

#include "schedule/calendar.h"
#include "schedule/calendar_editor.h"
#include "ui/common/message_box.h"
#include "ui/common/tall_rows.h"
#include "ui/common/whole_date_typing.h"
#include "ui/common/window_place.h"
#include "ui/timetable/timetable_names.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vd {

namespace {
const QString DateShown = QStringLiteral("dd.MM.yyyy");

QPushButton* button(const QString& objectName, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAccessibleName(caption);
    return b;
}

QDateEdit* dateEdit(const QString& objectName, const QString& accessibleName, QWidget* parent)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(objectName);
    d->setAccessibleName(accessibleName);
    d->setCalendarPopup(true);
    d->setDisplayFormat(DateShown);
    d->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    WholeDateTyping::attach(d);
    return d;
}
} // namespace

FrmDorvanta_Takvim::FrmDorvanta_Takvim(CalendarEditor& editor, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_editor(editor)
    , m_calendar(editor.calendar())
    , m_today(QDate::currentDate())
{
    setObjectName(timetable_names::FrmDorvanta_Takvim);
    setWindowTitle(Title);
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(1000, 580);

    auto* entriesBox = new QGroupBox(QStringLiteral("Tatiller ve Özel Günler"), this);
    m_entries = new QTableWidget(0, 4, entriesBox);
    m_entries->setObjectName(timetable_names::TakvimListesi);
    m_entries->setAccessibleName(QStringLiteral("Yaklaşan tatiller ve özel günler"));
    m_entries->setHorizontalHeaderLabels(
        { QStringLiteral("Başlangıç"), QStringLiteral("Bitiş"), QStringLiteral("Ad"), QStringLiteral("Ne Olur") });
    m_entries->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_entries->setSelectionMode(QAbstractItemView::SingleSelection);
    m_entries->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_entries->verticalHeader()->hide();
    m_entries->horizontalHeader()->setStretchLastSection(true);
    // Tab leaves the table for the next control instead of walking through the cells.
    m_entries->setTabKeyNavigation(false);

    m_start = dateEdit(timetable_names::TakvimBaslangic, QStringLiteral("Başlangıç tarihi"), entriesBox);
    m_end = dateEdit(timetable_names::TakvimBitis, QStringLiteral("Bitiş tarihi"), entriesBox);
    m_name = new QLineEdit(entriesBox);
    m_name->setObjectName(timetable_names::TakvimAd);
    m_name->setAccessibleName(QStringLiteral("Ad"));
    m_name->setPlaceholderText(QStringLiteral("Örneğin: Kurban Bayramı"));
    m_kind = new QComboBox(entriesBox);
    tall_rows::apply(m_kind);
    m_kind->setObjectName(timetable_names::TakvimTur);
    m_kind->setAccessibleName(QStringLiteral("Ne olur"));
    // The order matters: index 0 is NoBells and index 1 SpecialProgram. entryFromForm() and the
    // handler that enables m_special test for index 1, and showSelected() uses int(e.kind) as the
    // index, so the enum values must match.
    m_kind->addItems(
        { Calendar::kindText(CalendarEntry::Kind::NoBells), Calendar::kindText(CalendarEntry::Kind::SpecialProgram) });
    m_special = new QComboBox(entriesBox);
    tall_rows::apply(m_special);
    m_special->setObjectName(timetable_names::TakvimOzelGun);
    m_special->setAccessibleName(QStringLiteral("Özel gün"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Başlangıç:"), m_start);
    form->addRow(QStringLiteral("Bitiş:"), m_end);
    form->addRow(QStringLiteral("Ad:"), m_name);
    form->addRow(QStringLiteral("Ne Olur:"), m_kind);
    form->addRow(QStringLiteral("Özel Gün:"), m_special);

    m_add = button(timetable_names::TakvimEkle, QStringLiteral("Ekle"), entriesBox);
    m_change = button(timetable_names::TakvimDegistir, QStringLiteral("Değiştir"), entriesBox);
    m_delete = button(timetable_names::TakvimSil, QStringLiteral("Sil"), entriesBox);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_change);
    buttons->addWidget(m_delete);
    buttons->addStretch();

    auto* entriesLayout = new QVBoxLayout(entriesBox);
    entriesLayout->addWidget(m_entries, 1);
    entriesLayout->addLayout(form);
    entriesLayout->addLayout(buttons);

    auto* fixedBox = new QGroupBox(QStringLiteral("Resmi Tatiller (her yıl)"), this);
    m_fixed = new QListWidget(fixedBox);
    m_fixed->setObjectName(timetable_names::ResmiTatiller);
    m_fixed->setAccessibleName(QStringLiteral("Resmi tatiller; işaretli olanlarda zil çalmaz"));
    auto* fixedLayout = new QVBoxLayout(fixedBox);
    fixedLayout->addWidget(m_fixed);

    auto* specialBox = new QGroupBox(QStringLiteral("Özel Günler"), this);
    auto* specialLayout = new QFormLayout(specialBox);
    // Special days are numbered from 1 in the object names, the editor call and the signal, while
    // the list of names counts from 0; hence value(n - 1) for day n.
    for (int n = 1; n <= Calendar::SpecialDayCount; ++n) {
        auto* name = new QLineEdit(specialBox);
        name->setObjectName(timetable_names::OzelGunAdiStem + QString::number(n));
        name->setAccessibleName(QStringLiteral("%1. özel günün adı").arg(n));
        auto* edit = button(timetable_names::OzelGunDuzenleStem + QString::number(n),
            QStringLiteral("Çizelgesini Düzenle"), specialBox);
        edit->setAccessibleName(QStringLiteral("%1. özel günün çizelgesini düzenle").arg(n));
        auto* row = new QHBoxLayout;
        row->addWidget(name, 1);
        row->addWidget(edit);
        specialLayout->addRow(QStringLiteral("%1.").arg(n), row);
        m_specialNames << name;
        // editingFinished comes on Enter and on leaving the box, also without a change. The
        // comparison with the stored name keeps those from saving; surrounding blanks alone do not
        // count as a change.
        connect(name, &QLineEdit::editingFinished, this, [this, n, name] {
            if (m_filling || name->text().trimmed() == m_calendar.specialDayNames().value(n - 1))
                return;
            const Result renamed = m_editor.renameSpecialDay(n, name->text());
            if (!renamed) {
                // Put back before the message opens: the message box takes the focus, which can
                // emit editingFinished again, and with the stored name in place that call returns
                // at once.
                name->setText(m_calendar.specialDayNames().value(n - 1));
                refuse(renamed.message());
                return;
            }
            refresh();
            Q_EMIT changed();
        });
        // The window just announces the day; opening its timetable is left to whoever is
        // connected.
        connect(edit, &QPushButton::clicked, this, [this, n] { Q_EMIT editSpecialDay(n); });
    }

    auto* close = button(timetable_names::TakvimKapat, QStringLiteral("Kapat"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* right = new QVBoxLayout;
    right->addWidget(fixedBox, 1);
    right->addWidget(specialBox);
    auto* columns = new QHBoxLayout;
    columns->addWidget(entriesBox, 3);
    columns->addLayout(right, 2);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(columns, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    outer->addLayout(bottom);

    connect(m_kind, &QComboBox::currentIndexChanged, this, [this](int i) { m_special->setEnabled(i == 1); });
    // An end date earlier than the new start is moved along: with the end on the 5th, choosing the
    // 10th as start sets both to the 10th. A later end stays.
    connect(m_start, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (m_end->date() < d)
            m_end->setDate(d);
    });
    connect(m_entries, &QTableWidget::itemSelectionChanged, this, &FrmDorvanta_Takvim::showSelected);
    connect(m_add, &QPushButton::clicked, this, [this] { store(true); });
    connect(m_change, &QPushButton::clicked, this, [this] { store(false); });
    connect(m_delete, &QPushButton::clicked, this, &FrmDorvanta_Takvim::removeSelected);
    // itemChanged also comes while refresh() builds the items, hence the m_filling test. After a
    // refusal refresh() puts the stored tick back; it deletes the items, so item must not be used
    // after that call.
    connect(m_fixed, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (m_filling)
            return;
        const bool on = item->checkState() == Qt::Checked;
        const Result stored = m_editor.setFixedHolidayActive(item->data(Qt::UserRole).toInt(), on);
        if (!stored) {
            refuse(stored.message());
            refresh();
            return;
        }
        Q_EMIT changed();
    });

    m_start->setDate(m_today);
    m_end->setDate(m_today);
    // m_kind was filled before its handler was connected, so no signal has set this yet; it is
    // disabled by hand to match index 0.
    m_special->setEnabled(false);
    refresh();

    window_place::centreOnScreen(this);
}

void FrmDorvanta_Takvim::setToday(const QDate& today)
{
    m_today = today;
    refresh();
}

// Rebuilds the lists from m_calendar and keeps the selected entry. The form's dates, name and kind
// are left alone, so what was typed there survives. An early return added between the two
// m_filling assignments would leave the handlers mute.
void FrmDorvanta_Takvim::refresh()
{
    m_filling = true;
    // The id is remembered instead of the row number, as the entry may stand in another row
    // afterwards. 0 stands for no current row.
    const int keepId = m_entries->currentRow() >= 0 && m_entries->item(m_entries->currentRow(), 0)
        ? m_entries->item(m_entries->currentRow(), 0)->data(Qt::UserRole).toInt()
        : 0;
    const QStringList names = m_calendar.specialDayNames();
    const int special = m_special->currentIndex();
    m_special->clear();
    m_special->addItems(names);
    m_special->setCurrentIndex(qMax(0, special));
    for (int n = 0; n < m_specialNames.size(); ++n)
        m_specialNames[n]->setText(names.value(n));

    const QList<CalendarEntry> coming = m_calendar.upcoming(m_today);
    m_entries->setRowCount(int(coming.size()));
    int select = -1;
    for (int r = 0; r < coming.size(); ++r) {
        const CalendarEntry& e = coming[r];
        // specialDay counts from 1, so day 2 takes the name at index 1; value() gives an empty
        // text when there is no such name.
        const QString what = e.kind == CalendarEntry::Kind::SpecialProgram
            ? QStringLiteral("%1: %2").arg(Calendar::kindText(e.kind), names.value(e.specialDay - 1))
            : Calendar::kindText(e.kind);
        const QStringList cells { e.start.toString(DateShown), e.end.toString(DateShown), e.name, what };
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // The whole row carries the id, so the other methods can read it from column 0.
            item->setData(Qt::UserRole, e.id);
            item->setToolTip(cells[c]);
            m_entries->setItem(r, c, item);
        }
        if (e.id == keepId)
            select = r;
    }
    m_entries->resizeColumnsToContents();
    // m_filling is still true here, so showSelected() returns before it loads the entry over the
    // form.
    if (select >= 0)
        m_entries->selectRow(select);

    m_fixed->clear();
    for (const FixedHoliday& h : m_calendar.fixedHolidays()) {
        auto* item = new QListWidgetItem(h.name, m_fixed);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(h.active ? Qt::Checked : Qt::Unchecked);
        item->setData(Qt::UserRole, h.id);
        item->setToolTip(h.name);
    }
    m_change->setEnabled(m_entries->currentRow() >= 0);
    m_delete->setEnabled(m_entries->currentRow() >= 0);
    m_filling = false;
}

// Loads the selected entry into the form. The buttons are set before the m_filling test, so they
// follow the selection during refresh() too.
void FrmDorvanta_Takvim::showSelected()
{
    const int r = m_entries->currentRow();
    m_change->setEnabled(r >= 0);
    m_delete->setEnabled(r >= 0);
    if (m_filling || r < 0 || !m_entries->item(r, 0))
        return;
    const int id = m_entries->item(r, 0)->data(Qt::UserRole).toInt();
    for (const CalendarEntry& e : m_calendar.entries()) {
        if (e.id != id)
            continue;
        m_start->setDate(e.start);
        m_end->setDate(e.end);
        m_name->setText(e.name);
        m_kind->setCurrentIndex(int(e.kind));
        // For an entry without a special day the box keeps its last choice. Day 3 selects index 2.
        if (e.specialDay >= 1)
            m_special->setCurrentIndex(e.specialDay - 1);
    }
}

// Builds an entry from the form without setting its id; store() adds that when an existing entry
// is changed. Index 2 in m_special becomes specialDay 3, and for NoBells the number is 0 whatever
// m_special shows.
CalendarEntry FrmDorvanta_Takvim::entryFromForm() const
{
    CalendarEntry e;
    e.start = m_start->date();
    e.end = m_end->date();
    e.name = m_name->text().trimmed();
    e.kind = m_kind->currentIndex() == 1 ? CalendarEntry::Kind::SpecialProgram : CalendarEntry::Kind::NoBells;
    e.specialDay = e.kind == CalendarEntry::Kind::SpecialProgram ? m_special->currentIndex() + 1 : 0;
    return e;
}

// Saves the form as a new entry or over the selected one. After a refusal the form is untouched,
// so the input can be corrected and sent again.
void FrmDorvanta_Takvim::store(bool asNew)
{
    CalendarEntry e = entryFromForm();
    if (!asNew) {
        const int r = m_entries->currentRow();
        if (r < 0 || !m_entries->item(r, 0))
            return;
        e.id = m_entries->item(r, 0)->data(Qt::UserRole).toInt();
    }
    const Result saved = m_editor.save(e);
    if (!saved) {
        refuse(saved.message());
        return;
    }
    refresh();
    // refresh() has kept the former selection; now the saved entry's row is selected by e.id, read
    // after save(). If the entry is not among those listed, the selection stays as it is.
    for (int r = 0; r < m_entries->rowCount(); ++r)
        if (m_entries->item(r, 0)->data(Qt::UserRole).toInt() == e.id)
            m_entries->selectRow(r);
    Q_EMIT changed();
}

void FrmDorvanta_Takvim::removeSelected()
{
    const int r = m_entries->currentRow();
    if (r < 0 || !m_entries->item(r, 0))
        return;
    // Taken before the question opens, so the answer applies to this entry even if the table is
    // refilled meanwhile.
    const int id = m_entries->item(r, 0)->data(Qt::UserRole).toInt();
    QMessageBox ask(QMessageBox::Warning, QStringLiteral("Dikkat"),
        QStringLiteral("\"%1\" takvimden silinsin mi?").arg(m_entries->item(r, 2)->text()),
        QMessageBox::Yes | QMessageBox::No, this);
    ask.setObjectName(timetable_names::TakvimSilSorusu);
    // Pressing Enter straight away therefore does not delete.
    ask.setDefaultButton(QMessageBox::No);
    if (message_box::exec(ask) != QMessageBox::Yes)
        return;
    const Result removed = m_editor.remove(id);
    if (!removed) {
        refuse(removed.message());
        return;
    }
    // Without this a current row could remain after refresh(), and the change and delete buttons
    // would stay enabled for an entry the user did not choose.
    m_entries->clearSelection();
    m_entries->setCurrentCell(-1, -1);
    refresh();
    Q_EMIT changed();
}

void FrmDorvanta_Takvim::refuse(const QString& message)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("VenrokDorvanta"), message, QMessageBox::Ok, this);
    box.setObjectName(timetable_names::TakvimHatasi);
    message_box::exec(box);
}

void FrmDorvanta_Takvim::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace vd
