#include "ui/common/colour_sample.h"

#include "theme/colour_number.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>

namespace vd::colour_sample {

namespace {
constexpr int SampleWidth = 10; // pixels at the right end of the box, kept free of text

// The sample: a small framed square of the colour inside the box's right end. It takes no focus and
// no clicks, and the box keeps its width free of text, so a long number is not pushed out of sight.
class Sample : public QWidget {
public:
    explicit Sample(QLineEdit* box)
        : QWidget(box)
        , m_box(box)
    {
        setObjectName(QString::fromLatin1(ActionName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        const QMargins m = box->textMargins();
        box->setTextMargins(m.left(), m.top(), m.right() + SampleWidth + 2, m.bottom());
        box->installEventFilter(this);
        QObject::connect(box, &QLineEdit::textChanged, this, [this] { refresh(); });
        place();
        refresh();
    }
    QColor colour() const { return m_colour; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            place();
        else if (event->type() == QEvent::PaletteChange)
            refresh(); // a system colour follows the desktop
        return false;
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_colour);
        p.setPen(QColor(0x60, 0x60, 0x60));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    void place()
    {
        const int h = std::min(SampleWidth + 2, m_box->height() - 8);
        setGeometry(m_box->width() - SampleWidth - 5, (m_box->height() - h) / 2, SampleWidth, h);
    }
    void refresh()
    {
        m_colour = ColourNumber::fromText(m_box->text()).resolve(m_box->palette());
        setToolTip(QStringLiteral("Renk örneği: %1").arg(m_colour.name().toUpper()));
        update();
    }

    QLineEdit* m_box;
    QColor m_colour;
};

Sample* sampleOf(const QLineEdit* box)
{
    // A box has at most one sample: found by its type.
    return box->findChild<Sample*>(QString(), Qt::FindDirectChildrenOnly);
}
} // namespace

void attach(QLineEdit* box)
{
    if (box && !sampleOf(box))
        new Sample(box);
}

QColor shownColour(const QLineEdit* box)
{
    const Sample* sample = box ? sampleOf(box) : nullptr;
    return sample ? sample->colour() : QColor();
}

} // namespace vd::colour_sample
