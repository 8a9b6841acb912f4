/*
 * Loads Qt's Turkish base texts from Qt's translations folder and installs them for the
 * application.
 */
#include "app/turkish_translator.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vd {

QTranslator* installTurkishTranslator(QCoreApplication* app)
{
    auto* translator = new QTranslator(app);
    if (!translator->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // The application would otherwise keep the unused translator as its child until it ends.
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace vd
