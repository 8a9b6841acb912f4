#pragma once

class QAbstractItemView;
class QLabel;
class QLineEdit;
class QPoint;
class QString;

namespace vd::cut_text_tip {

// A text that does not fit its box or cell shows in full as the tool tip (and so is read whole by a
// screen reader as the control's description); a text that fits adds none.

// A label or edit box: its tool tip follows its text and width from then on.
void attach(QLabel* label);
void attach(QLineEdit* edit);
// The cells of a grid or list: a cell whose text is cut shows it as the tool tip when hovered.
void attach(QAbstractItemView* view);

// True when `label` or `edit` cannot show its whole text on one line at its present width.
bool isCut(const QLabel* label);
bool isCut(const QLineEdit* edit);
// The text a hovered cell at `viewportPos` would show as its tool tip (empty when its text fits).
QString cellTip(const QAbstractItemView* view, const QPoint& viewportPos);

} // namespace vd::cut_text_tip
