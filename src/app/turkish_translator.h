#pragma once

class QCoreApplication;
class QTranslator;

namespace vd {

// Qt's own Turkish texts for standard buttons and dialogs ("Evet", "Hayır", "İptal").
// Returns the installed translator (owned by the application), or nullptr when none was found.
QTranslator* installTurkishTranslator(QCoreApplication* app);

} // namespace vd
