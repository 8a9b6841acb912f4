#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QWidget;

namespace vd {

struct WindowContext;
class FrmDorvanta_Pano;
class FrmDorvanta_Menu;
class SchoolDayView;

// The board and the list editor as the control window opens them: each is made on first use, shown
// without blocking, and made anew only after it has been closed.
class BoardWindows : public QObject {
    Q_OBJECT
public:
    BoardWindows(const WindowContext& ctx, QObject* parent = nullptr);

    // Wires "Lcd Pano Göster" (ButtonOffice43) and the "..." buttons of lists 1..5 (ButtonOffice45..49).
    void connectButtons(QAbstractButton* boardButton, const QList<QAbstractButton*>& listButtons);

    // The school day the board's bell box shows (given to each board made).
    void setSchoolDay(const SchoolDayView* day) { m_day = day; }

    FrmDorvanta_Pano* board() const;
    FrmDorvanta_Menu* listEditor() const;

public Q_SLOTS:
    void openBoard(); // "Lcd Pano Göster"
    void openListEditor(int listNumber); // the "..." buttons of lists 1..5

Q_SIGNALS:
    void windowCreated(QWidget* window); // the control window closes it with itself

private:
    const WindowContext& m_ctx;
    const SchoolDayView* m_day = nullptr;
    QPointer<FrmDorvanta_Pano> m_board;
    QPointer<FrmDorvanta_Menu> m_editor;
};

} // namespace vd
