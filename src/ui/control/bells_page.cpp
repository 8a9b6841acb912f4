/*
 * Builds the rows of bell settings on a frame, one for each bell kind. Each row joins two sources:
 * a local table gives the control names, while bellKinds() gives the caption and the settings
 * fields. Choosers, number boxes and check boxes are bound to the settings model and need no
 * further code here. The ring, load and delete buttons pass the row's kind to the callbacks in
 * Actions.
 */
#include "ui/control/bells_page.h"

#include "core/twips.h"
#include "store/settings_model.h"
#include "ui/common/page_controls.h"
#include "ui/common/settings_binding.h"
#include "ui/common/tall_rows.h"
#include "ui/common/window_colours.h"
#include "ui/control/control_names.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace vd {

namespace {

// Initialised with the file's other statics, typically before main() runs, so rowCaptionStyle()
// must not depend on a running application object.
const QString CaptionStyle = window_colours::rowCaptionStyle();
} // namespace

// The page and its controls are children of the frame and are deleted with it. The settings model
// is used through a plain pointer.
BellsPage::BellsPage(QWidget* frame, SettingsModel* settings, Actions actions)
    : QObject(frame)
    , m_frame(frame)
    , m_settings(settings)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("BellsPage"));
    for (int i = 0; i < BellKindCount; ++i)
        buildRow(i);
}

// The arrays are filled by position in bellKinds() but read here by enum value. Both must agree:
// the kinds have to be numbered from 0 in the order of that table, or a caller gets another bell's
// control.
QComboBox* BellsPage::chooser(BellKind kind) const
{
    return m_choosers[int(kind)];
}

QAbstractButton* BellsPage::ringButton(BellKind kind) const
{
    return m_ringButtons[int(kind)];
}

void BellsPage::buildRow(int index)
{
    // The design's control names of each kind's row; what the row shows and stores is the kind's.
    struct RowDesign {
        QString ring;
        QString chooser;
        QString load;
        QString remove;
        QString volume;
        QString duration;
        QString announce;
    };
    // The order must follow bellKinds(), since one index picks from both tables. If BellKindCount
    // grew without a new entry here, the added row would be built with empty control names.
    static const RowDesign rows[BellKindCount] = {
        { control_names::ButtonOffice29, control_names::Combo1, control_names::ButtonOffice11,
            control_names::ButtonOffice14, control_names::Text1, control_names::Text4, control_names::Check7 },
        { control_names::ButtonOffice30, control_names::Combo2, control_names::ButtonOffice12,
            control_names::ButtonOffice15, control_names::Text2, control_names::Text5, control_names::Check8 },
        { control_names::ButtonOffice31, control_names::Combo3, control_names::ButtonOffice13,
            control_names::ButtonOffice16, control_names::Text3, control_names::Text6, control_names::Check9 },
    };
    const RowDesign& d = rows[index];
    const BellKindInfo& info = bellKinds()[index];
    const QString caption = info.columnName;
    // Rows are 960 units apart, so indexes 0, 1 and 2 start at 480, 1440 and 2400. The row's other
    // positions are offsets from this value, and toPx() converts them to pixels.
    const int top = 480 + index * 960;
    const BellKind kind = info.kind;

    auto* header = new QLabel(caption, m_frame); // the row captions of the settings table
    header->setObjectName(QStringLiteral("BellCaption%1").arg(index + 1));
    header->setGeometry(toPx(240, top, 11400, 300));
    header->setStyleSheet(CaptionStyle);

    auto* ring = page_controls::pictureButton(m_frame, d.ring, m_frame->style()->standardIcon(QStyle::SP_MediaPlay),
        caption + QStringLiteral(" Zilini Çal"), toPx(240, top + 360, 540, 420));
    ring->setIconSize(QSize(toPx(300), toPx(300)));
    ring->setToolTip(caption + QStringLiteral(" Zilini Çal"));
    m_ringButtons[index] = ring;
    // The kind is captured by value because it is a local of this call. A callback left unset
    // makes the click do nothing instead of throwing std::bad_function_call.
    connect(ring, &QAbstractButton::clicked, this, [this, kind] {
        if (m_actions.ring)
            m_actions.ring(kind);
    });

    auto* chooser = new QComboBox(m_frame);
    tall_rows::apply(chooser);
    chooser->setObjectName(d.chooser);
    chooser->setAccessibleName(caption + QStringLiteral(" zili melodisi")); // "Öğrenci zili melodisi"
    chooser->setGeometry(toPx(900, top + 405, 4500, 330));
    // The field comes from the kind's info and not from the design table, so renaming a control
    // does not change where its value is stored.
    binding::bind(m_settings, chooser, info.melodyField);
    m_choosers[index] = chooser;

    auto* load
        = page_controls::pictureButton(m_frame, d.load, m_frame->style()->standardIcon(QStyle::SP_DialogOpenButton),
            caption + QStringLiteral(" Zili Melodisi Yükle"), toPx(5460, top + 405, 360, 330));
    load->setToolTip(QStringLiteral("Yükle"));
    connect(load, &QAbstractButton::clicked, this, [this, kind] {
        if (m_actions.addMelody)
            m_actions.addMelody(kind);
    });
    auto* remove = page_controls::pictureButton(m_frame, d.remove, m_frame->style()->standardIcon(QStyle::SP_TrashIcon),
        caption + QStringLiteral(" Zili Melodisini Sil"), toPx(5850, top + 405, 360, 330));
    connect(remove, &QAbstractButton::clicked, this, [this, kind] {
        if (m_actions.deleteMelody)
            m_actions.deleteMelody(kind);
    });

    auto* volumeCaption = new QLabel(QStringLiteral("Ses %"), m_frame);
    volumeCaption->setGeometry(toPx(6420, top + 405, 600, 330));
    // The number box goes straight from its maker into the binding. The page keeps no pointer to
    // it, because after this the settings model is where its value is read and changed.
    binding::bind(m_settings,
        page_controls::numberBox(
            m_frame, d.volume, caption + QStringLiteral(" Zili Ses %"), toPx(7020, top + 405, 660, 330)),
        info.volumeField);
    auto* durationCaption = new QLabel(QStringLiteral("Süre (Sn)"), m_frame);
    durationCaption->setGeometry(toPx(7860, top + 405, 960, 330));
    binding::bind(m_settings,
        page_controls::numberBox(
            m_frame, d.duration, caption + QStringLiteral(" Zili Süre (Sn)"), toPx(8820, top + 405, 660, 330)),
        info.durationField);
    // The visible caption is the same in all rows; the accessible name adds the bell's caption to
    // tell them apart.
    auto* announce = new QCheckBox(QStringLiteral("Anons"), m_frame);
    announce->setObjectName(d.announce);
    announce->setAccessibleName(caption + QStringLiteral(" Zili Anons"));
    announce->setGeometry(toPx(9780, top + 420, 2100, 300));
    binding::bind(m_settings, announce, info.announceField);
}

} // namespace vd
