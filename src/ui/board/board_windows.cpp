/*
 * Opens the board and the list editor from the control window's buttons and keeps at most one of
 * each. The QPointers turn null when a window is destroyed, and the next opening then makes a new
 * one. The context is held by reference and must outlive this object.
 */
#include "ui/board/board_windows.h"

#include "ui/board/frm_dorvanta_menu.h"
#include "ui/board/frm_dorvanta_pano.h"
#include "ui/common/window_context.h"

#include <QAbstractButton>
#include <QWidget>

namespace vd {

BoardWindows::BoardWindows(const WindowContext& ctx, QObject* parent)
    : QObject(parent)
    , m_ctx(ctx)
{
}

FrmDorvanta_Pano* BoardWindows::board() const
{
    return m_board.data();
}

FrmDorvanta_Menu* BoardWindows::listEditor() const
{
    return m_editor.data();
}

void BoardWindows::connectButtons(QAbstractButton* boardButton, const QList<QAbstractButton*>& listButtons)
{
    if (boardButton)
        connect(boardButton, &QAbstractButton::clicked, this, &BoardWindows::openBoard);
    // The number is captured by value: the button at position 0 opens list 1.
    for (int i = 0; i < listButtons.size(); ++i)
        connect(listButtons[i], &QAbstractButton::clicked, this, [this, n = i + 1] { openListEditor(n); });
}

void BoardWindows::openBoard()
{
    if (!m_board) {
        m_board = new FrmDorvanta_Pano(m_ctx);
        // Given only at creation: a day set later reaches the next board, not an open one.
        m_board->setSchoolDay(m_day);
        Q_EMIT windowCreated(m_board);
    }
    m_board->open();
}

void BoardWindows::openListEditor(int listNumber)
{
    if (listNumber < 1 || listNumber > 5)
        return;
    // An open editor keeps the list it was made with; it only comes to the front.
    if (!m_editor) {
        m_editor = new FrmDorvanta_Menu(m_ctx.folder.database(), listNumber);
        Q_EMIT windowCreated(m_editor);
    }
    m_editor->show();
    m_editor->raise();
    m_editor->activateWindow();
}

} // namespace vd
