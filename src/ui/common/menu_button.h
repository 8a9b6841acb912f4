#pragma once

#include <QColor>
#include <QPushButton>

namespace vd {

// A big button of the control window's left column: a picture and a caption on the column's blue.
// It draws itself so that the theme can set its caption colour and font without a style sheet
// getting in the way; a toggle-style (checkable) one shows its pressed state with a lighter face
// and a bar on its left edge.
class MenuButton : public QPushButton {
    Q_OBJECT
public:
    MenuButton(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    QColor textColour() const { return m_text; }
    void setTextColour(const QColor& c);
    QColor faceColour() const { return m_face; }
    void setFaceColour(const QColor& c);
    // Where the caption is drawn: right of the picture, up to a small margin; it may take more than one line.
    QRect captionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_text = Qt::white;
    QColor m_face;
};

} // namespace vd
