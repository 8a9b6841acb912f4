#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace vd::theme_editor {

// Captions of the ten row buttons, in the order of theme::names().
QStringList buttonCaptions();

// What the editor shows for a theme name besides the font and band-1 groups and the band-1 sample.
struct Visibility {
    bool band2 = true; // band-2 group and sample
    bool buttonColour = true; // button-colour group and button sample
};
Visibility visibilityFor(const QString& name);

// What the band-1 sample's text is taken from, as the control window has it now.
struct SampleSources {
    QString institutionName; // KURUMADI as typed
    QString scrollingMessage; // MESAJ_METNI as typed
    QDateTime now;
    std::function<QString(int)> listCaption; // captions of the list boxes 1..4
};
QString band1SampleText(const QString& name, const SampleSources& sources);

// A font dialog's point size as the SIZE box takes it: a single-precision number, "9.75".
QString sizeText(double pointSize);

// The colour of the control window's menu buttons, the same in every theme.
constexpr int MenuButtonBackground = 4531747; // 0x00452623

} // namespace vd::theme_editor
