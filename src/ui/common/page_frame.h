#pragma once

#include <QFrame>

class QLabel;

namespace vd {

// A page of the control window: a captioned frame. The page's controls are children of the frame itself,
// placed in the frame's coordinates below the caption bar (twips converted at 15 per pixel).
class PageFrame : public QFrame {
    Q_OBJECT
public:
    PageFrame(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    QLabel* captionBar() const { return m_caption; }
    QString caption() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_caption;
};

} // namespace vd
