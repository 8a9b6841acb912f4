#pragma once

class QComboBox;

namespace vd::tall_rows {

// The open list of a drop-down box gets rows as tall as the text they carry, Turkish accents above and
// below included (the style's own rows can be a pixel or two lower, which cuts the dots of "İ" and the
// hooks of "Ç" and "ş"). The style still draws each row; only its height changes.
void apply(QComboBox* combo);

} // namespace vd::tall_rows
