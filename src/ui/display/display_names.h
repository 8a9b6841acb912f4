#pragma once

#include <QString>

// The display screen's controls by their design names (the objectName each one carries), one constant each: the windows
// name their controls with these, and the tests find them by them.
namespace vd::display_names {

inline const QString FrmDorvanta_TamEkran = QStringLiteral("FrmDorvanta_TamEkran");
inline const QString Label1 = QStringLiteral("Label1");
inline const QString Label2 = QStringLiteral("Label2");
inline const QString Label3 = QStringLiteral("Label3");
inline const QString ButtonOffice1 = QStringLiteral("ButtonOffice1");

} // namespace vd::display_names
