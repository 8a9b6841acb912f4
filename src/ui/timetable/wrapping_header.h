#pragma once

#include <QHeaderView>

namespace vd {

// A column header whose captions wrap onto a second line, so a long caption in a narrow column
// ("Öğretmen Mesajı" in 76 pixels) stays readable instead of being cut at both ends.
class WrappingHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit WrappingHeader(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
};

} // namespace vd
