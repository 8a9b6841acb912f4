/*
 * Builds the ceremony page: three rows for anthem, silence and announcement, and a music box with
 * its list and options. Play buttons call Ceremony directly, while values go through bindings to
 * the settings model. Ceremony reads and moves the music selection through ListAdapter, which the
 * page owns and detaches in its destructor. Load and delete buttons work on the melody folders
 * through melody_chooser, with a refill callback that brings the affected lists up to date. When
 * Ceremony refuses a music option, its signal ends in a message box here.
 */
#include "ui/control/ceremony_page.h"

#include "core/data_folder.h"
#include "core/twips.h"
#include "sound/ceremony.h"
#include "sound/melody_library.h"
#include "store/fields.h"
#include "store/settings_model.h"
#include "ui/common/melody_chooser.h"
#include "ui/common/message_box.h"
#include "ui/common/page_controls.h"
#include "ui/common/settings_binding.h"
#include "ui/common/tall_rows.h"
#include "ui/common/window_colours.h"
#include "ui/control/control_names.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace vd {

// The music list as Ceremony sees it: the list widget's entries and its selected one.
class CeremonyPage::ListAdapter : public Ceremony::MusicList {
public:
    // The adapter borrows the list widget, which belongs to the frame, and keeps no state of its
    // own; each call asks the widget afresh.
    explicit ListAdapter(QListWidget* list)
        : m_list(list)
    {
    }
    int count() const override { return m_list->count(); }
    // A list widget can have a current item that is not selected, for instance after the selection
    // is cleared. Both are tested, so -1 means that nothing is highlighted for the operator.
    int selectedIndex() const override
    {
        const QListWidgetItem* item = m_list->currentItem();
        return item && item->isSelected() ? m_list->row(item) : -1;
    }
    // item() is null for an index outside the list, which gives an empty name here instead of a
    // crash.
    QString entry(int index) const override
    {
        const QListWidgetItem* item = m_list->item(index);
        return item ? item->text() : QString();
    }
    // Makes the entry both current and selected, the two conditions selectedIndex() tests, so
    // reading back gives the same index. An index outside the list leaves no current item, and the
    // null test skips the rest.
    void select(int index) override
    {
        m_list->setCurrentRow(index);
        if (QListWidgetItem* item = m_list->item(index)) {
            item->setSelected(true);
            m_list->scrollToItem(item);
        }
    }

private:
    QListWidget* m_list;
};

namespace {

const QString CaptionStyle = window_colours::rowCaptionStyle();

// The play picture in green, so the caption-less play buttons read as such.
QIcon playIcon(const QWidget* w)
{
    QPixmap pm = w->style()->standardIcon(QStyle::SP_MediaPlay).pixmap(32, 32);
    QPainter p(&pm);
    // SourceIn keeps the picture's own transparency and replaces its colour: a clear pixel stays
    // clear, a half transparent edge becomes half transparent green. With the default mode the
    // fill would cover the whole square.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(pm.rect(), QColor(0x2E, 0x7D, 0x32));
    // The painter has to let go of the pixmap before the icon takes its copy.
    p.end();
    return QIcon(pm);
}

QLabel* label(QWidget* parent, const QString& text, const QRect& rect)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(rect);
    return l;
}

// The caption doubles as the accessible name. Where a caption occurs in several rows, the caller
// replaces that name with one that includes the row.
QCheckBox* checkBox(QWidget* parent, const QString& objectName, const QString& caption, const QRect& rect)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(objectName);
    c->setAccessibleName(caption);
    c->setGeometry(rect);
    return c;
}

// Returns the box it was given, so a name can be set inside the argument list of a bind() call.
QCheckBox* named(QCheckBox* box, const QString& accessibleName)
{
    box->setAccessibleName(accessibleName);
    return box;
}

} // namespace

CeremonyPage::CeremonyPage(
    QWidget* frame, Ceremony* ceremony, SettingsModel* settings, const DataFolder& folder, Refills refills)
    : QObject(frame)
    , m_frame(frame)
    , m_ceremony(ceremony)
    , m_settings(settings)
    , m_folder(folder)
    , m_refills(std::move(refills))
{
    setObjectName(QStringLiteral("CeremonyPage"));
    for (int i = 0; i < 3; ++i)
        buildRow(i);
    buildMusicBox();
    // Connected after the controls exist, so a refusal finds a finished page behind its message.
    connect(m_ceremony, &Ceremony::musicOptionRefused, this, &CeremonyPage::showOptionMessage);
}

// Ceremony holds a bare pointer to the adapter, which dies with this page. It is cleared only if
// it is still ours, so a list that someone else has set in the meantime stays in place.
CeremonyPage::~CeremonyPage()
{
    if (m_ceremony && m_ceremony->musicList() == m_adapter.get())
        m_ceremony->setMusicList(nullptr);
}

void CeremonyPage::buildRow(int index)
{
    struct RowDesign {
        const char* caption;
        Ceremony::Row row;
        QString play;
        QString chooser;
        QString chooserField;
        QString load;
        QString remove;
        QString volume;
        QString volumeField;
        QString replay;
        QString replayField;
        QString bell;
        QString bellField;
    };
    // The order is a contract with wireLibrary(): its titles use the same index, and it takes
    // index 2 for the announcement row.
    static const RowDesign rows[] = {
        { "Marş", Ceremony::Row::Anthem, control_names::ButtonOffice32, control_names::Combo4, field::MARS_ZIL,
            control_names::ButtonOffice20, control_names::ButtonOffice23, control_names::Text12, field::MARS_SES,
            control_names::Check1, field::MARS_BASLAT, control_names::Check4, field::MARS_CAL },
        { "Saygı Duruşu", Ceremony::Row::Silence, control_names::ButtonOffice33, control_names::Combo5,
            field::SAYGI_ZIL, control_names::ButtonOffice21, control_names::ButtonOffice24, control_names::Text11,
            field::SAYGI_SES, control_names::Check2, field::SAYGI_BASLAT, control_names::Check5, field::SAYGI_CAL },
        { "Anons", Ceremony::Row::Announcement, control_names::ButtonOffice34, control_names::Combo6, field::ANONS_ZIL,
            control_names::ButtonOffice22, control_names::ButtonOffice25, control_names::Text10, field::ANONS_SES,
            control_names::Check3, field::ANONS_BASLAT, control_names::Check6, field::ANONS_CAL },
    };
    const RowDesign& d = rows[index];
    // Captions are stored as narrow UTF-8 literals, so they need fromUtf8() for their Turkish
    // letters. The accessible names below are built from this one string.
    const QString caption = QString::fromUtf8(d.caption);
    // Rows are 1380 units apart and start at 480, 1860 and 3240. Each holds a caption, a line with
    // the chooser and, from top + 900, a line with volume and options.
    const int top = 480 + index * 1380;

    auto* header = label(m_frame, caption, toPx(120, top, 6000, 300));
    header->setObjectName(QStringLiteral("CeremonyCaption%1").arg(index + 1));
    header->setStyleSheet(CaptionStyle);

    auto* play = page_controls::pictureButton(m_frame, d.play, playIcon(m_frame), caption + QStringLiteral(" Çal"));
    play->setGeometry(toPx(120, top + 390, 540, 420));
    play->setIconSize(QSize(toPx(300), toPx(300)));
    const Ceremony::Row row = d.row;
    // With Ceremony as the context object, the connection ends when Ceremony is destroyed, so a
    // later click cannot reach it.
    connect(play, &QAbstractButton::clicked, m_ceremony, [this, row] { m_ceremony->start(row); });

    auto* chooser = new QComboBox(m_frame);
    tall_rows::apply(chooser);
    chooser->setObjectName(d.chooser);
    chooser->setAccessibleName(caption + QStringLiteral(" melodisi"));
    chooser->setGeometry(toPx(780, top + 435, 3660, 330));
    binding::bind(m_settings, chooser, d.chooserField);
    m_choosers[index] = chooser;

    auto* load = page_controls::pictureButton(m_frame, d.load,
        m_frame->style()->standardIcon(QStyle::SP_DialogOpenButton), caption + QStringLiteral(" Melodisi Yükle"));
    load->setToolTip(QStringLiteral("Yükle"));
    load->setGeometry(toPx(4500, top + 435, 360, 330));
    auto* remove = page_controls::pictureButton(m_frame, d.remove, m_frame->style()->standardIcon(QStyle::SP_TrashIcon),
        caption + QStringLiteral(" Melodisini Sil"));
    remove->setGeometry(toPx(4890, top + 435, 360, 330));
    // Needs the finished chooser, because the delete handler reads its text and may empty it.
    wireLibrary(index, load, remove, chooser);

    label(m_frame, QStringLiteral("Ses %"), toPx(780, top + 915, 540, 300));
    binding::bind(m_settings,
        page_controls::numberBox(
            m_frame, d.volume, caption + QStringLiteral(" Ses %"), toPx(1380, top + 900, 600, 330)),
        d.volumeField);
    // Each row's boxes carry the row's name: "Marş: Bitince Başlat".
    QCheckBox* replay = checkBox(m_frame, d.replay, QStringLiteral("Bitince Başlat"), toPx(2160, top + 915, 1800, 300));
    replay->setAccessibleName(caption + QStringLiteral(": Bitince Başlat"));
    binding::bind(m_settings, replay, d.replayField);
    QCheckBox* bell = checkBox(m_frame, d.bell, QStringLiteral("Bitince Zil Çal"), toPx(4020, top + 915, 2040, 300));
    bell->setAccessibleName(caption + QStringLiteral(": Bitince Zil Çal"));
    binding::bind(m_settings, bell, d.bellField);
}

void CeremonyPage::buildMusicBox()
{
    // Created first so the list and the buttons lie above it.
    m_musicBox = new QFrame(m_frame);
    m_musicBox->setObjectName(control_names::Shape3);
    m_musicBox->setFrameShape(QFrame::Box);
    // The selector has to match the object name set above, otherwise the border is lost. Naming
    // the object also keeps the rule from applying to other frames.
    m_musicBox->setStyleSheet(QStringLiteral("#Shape3 { border: 1px solid #8A90B5; background: transparent; }"));
    m_musicBox->setGeometry(toPx(6240, 480, 5400, 6890));

    m_musicHeader = label(m_frame, QStringLiteral("  Müzikler"), toPx(6290, 530, 5300, 330));
    m_musicHeader->setObjectName(control_names::Label38);
    m_musicHeader->setStyleSheet(CaptionStyle);

    m_musicList = new QListWidget(m_frame);
    m_musicList->setObjectName(control_names::File2);
    m_musicList->setAccessibleName(QStringLiteral("Müzikler"));
    m_musicList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_musicList->setGeometry(toPx(6360, 960, 5160, 6210));
    // The page owns the adapter and Ceremony only points to it. The list must exist before this
    // line, and the destructor undoes the registration.
    m_adapter = std::make_unique<ListAdapter>(m_musicList);
    m_ceremony->setMusicList(m_adapter.get());
    // The double click has already selected the clicked entry.
    connect(m_musicList, &QListWidget::itemDoubleClicked, m_ceremony, [this] { m_ceremony->startMusic(); });

    label(m_frame, QStringLiteral("Ses %"), toPx(2520, 4815, 540, 300));
    // A second view of the announcement volume ANONS_SES: one setting, shown and edited in both rows.
    binding::bind(m_settings,
        page_controls::numberBox(
            m_frame, control_names::Text8, QStringLiteral("Müzik Ses %"), toPx(3120, 4800, 600, 330)),
        SettingsModel::MusicVolumeView);
    auto* load = page_controls::pictureButton(m_frame, control_names::ButtonOffice19,
        m_frame->style()->standardIcon(QStyle::SP_DialogOpenButton), QStringLiteral("Müzik Dosyası Yükle"));
    load->setToolTip(QStringLiteral("Yükle"));
    load->setGeometry(toPx(3900, 4800, 360, 330));
    auto* remove = page_controls::pictureButton(m_frame, control_names::ButtonOffice26,
        m_frame->style()->standardIcon(QStyle::SP_TrashIcon), QStringLiteral("Müzik Dosyasını Sil"));
    remove->setGeometry(toPx(4290, 4800, 360, 330));
    // Both handlers work on m_musicList, which was created above. The list itself is still empty
    // after this method; refreshMusicList() fills it.
    wireMusicLibrary(load, remove);

    // The music row's "Bitince Başlat" is a second view of the announcement's ANONS_BASLAT, likewise; the music
    // row's option rules run on this box only.
    binding::bind(m_settings,
        named(checkBox(m_frame, control_names::Check10, QStringLiteral("Bitince Başlat"), toPx(2520, 5280, 1860, 300)),
            QStringLiteral("Müzik: Bitince Başlat")),
        SettingsModel::MusicRestartView);
    binding::bind(m_settings,
        checkBox(m_frame, control_names::Check11, QStringLiteral("Tümünü Çal"), toPx(2520, 5700, 1860, 300)),
        field::MUZIK_TUMCAL);
    binding::bind(m_settings,
        checkBox(m_frame, control_names::Check12, QStringLiteral("Karışık Çal"), toPx(2520, 6120, 1860, 300)),
        field::MUZIK_KARISIK);

    // Its top is worked out from the list: 960 + 6210 puts the list's lower edge at 7170, and
    // taking off the button's height of 480 gives 6690. A change to the list's geometry has to be
    // repeated in that sum.
    auto* play = new QPushButton(QStringLiteral("Müzik Çal"), m_frame);
    play->setObjectName(control_names::ButtonOffice27);
    play->setAccessibleName(QStringLiteral("Müzik Çal"));
    play->setIcon(playIcon(m_frame));
    // Bottom aligned with the music list.
    play->setGeometry(toPx(4440, 960 + 6210 - 480, 1600, 480));
    m_playMusic = play;
    connect(play, &QAbstractButton::clicked, m_ceremony, [this] { m_ceremony->startMusic(); });
}

// Looks up the music folder at each call and fills the list from it. The add and delete handlers
// pass this method on as their refill step.
void CeremonyPage::refreshMusicList()
{
    melody_chooser::refill(MelodyLibrary(m_folder.musicFolder()), m_musicList);
}

// Gives one row its load and delete handlers. Folder, title and refill are worked out once, here,
// and copied into the handlers, because these locals are gone by the time of a click. A folder
// path that changed later would not reach them.
void CeremonyPage::wireLibrary(int row, QAbstractButton* load, QAbstractButton* remove, QComboBox* chooser)
{
    static const char* const titles[]
        = { "Marş Melodisi için Seç", "Saygı Duruşu için Melodi Seç", "Anonslar İçin Melodi Seç" };
    // Index 2 is the announcement row, which has a folder and a refill of its own; rows 0 and 1
    // use the ceremony folder and its refill.
    const bool announcement = row == 2;
    const QString folder = announcement ? m_folder.announcementFolder() : m_folder.ceremonyFolder();
    const std::function<void()> refill = announcement ? m_refills.announcement : m_refills.ceremony;
    const QString title = QString::fromUtf8(titles[row]);
    // The parent window is looked up at the click and not while the page is being built, when the
    // frame may not yet sit in its final window.
    connect(load, &QAbstractButton::clicked, this, [this, folder, title, refill] {
        melody_chooser::add(m_frame->window(), MelodyLibrary(folder), title, refill);
    });
    // The anthem and the moment of silence share their folder: both are refilled, only this one is emptied.
    connect(remove, &QAbstractButton::clicked, this, [this, folder, refill, chooser] {
        // The chooser is emptied only when remove() returns true; otherwise the operator's text
        // stays as it was.
        if (melody_chooser::remove(m_frame->window(), MelodyLibrary(folder), chooser->currentText(), refill))
            chooser->setEditText(QString());
    });
}

// Unlike wireLibrary(), this asks for the folder at each click and refills through the page's own
// refreshMusicList(), not through a callback from outside.
void CeremonyPage::wireMusicLibrary(QAbstractButton* load, QAbstractButton* remove)
{
    connect(load, &QAbstractButton::clicked, this, [this] {
        melody_chooser::add(m_frame->window(), MelodyLibrary(m_folder.musicFolder()),
            QStringLiteral("Müzikler için Seç"), [this] { refreshMusicList(); });
    });
    connect(remove, &QAbstractButton::clicked, this, [this] {
        const QListWidgetItem* item = m_musicList->currentItem();
        // Uses the same test as ListAdapter::selectedIndex(): a current but unselected entry
        // counts as no choice, and the name passed on is then empty. The result of remove() is not
        // needed, as there is no edit text to clear.
        const QString name = item && item->isSelected() ? item->text() : QString();
        melody_chooser::remove(
            m_frame->window(), MelodyLibrary(m_folder.musicFolder()), name, [this] { refreshMusicList(); });
    });
}

void CeremonyPage::showOptionMessage(const QString& message)
{
    QMessageBox box(
        QMessageBox::Critical, QStringLiteral("VenrokDorvanta"), message, QMessageBox::Ok, m_frame->window());
    box.setObjectName(QStringLiteral("MusicOptionMessage"));
    // Unattended runs close the box by themselves.
    if (const int timeout = qEnvironmentVariableIntValue("VD_MESSAGE_TIMEOUT_MS"); timeout > 0)
        QTimer::singleShot(timeout, &box, &QMessageBox::accept);
    // The timer is started before this call so that it can fire while the box is open. A value of
    // 500 accepts the box after half a second; a variable that is unset, not a number, zero or
    // negative starts no timer. The box is the timer's context, so closing it earlier by hand
    // leaves no late call on a destroyed object.
    message_box::exec(box);
}

} // namespace vd
