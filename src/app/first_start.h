#pragma once

#include "core/data_folder.h"

#include <QString>

namespace vd {

// A start without a data folder, typically the first one from the menu, with no terminal to run
// --install-data in: the program offers to set the folder up where it looks for it. A folder that exists
// is never handled here, so a damaged one is reported as before and nothing in it is overwritten.
class FirstStart {
public:
    enum class Outcome {
        Ready, // the operator said Yes and the folder is installed
        Declined, // No (or no answer in an unattended run): nothing was created
        Failed, // Yes, but the installation failed; see error
    };

    static QString question(const DataFolder& folder);
    static inline const QString QuestionName = QStringLiteral("FirstStartQuestion"); // the box's objectName

    // Asks (Yes/No, question icon, the program's name as title) and on Yes installs the folder as
    // --install-data does. VD_MESSAGE_TIMEOUT_MS answers No by itself after that many milliseconds.
    Outcome offer(const DataFolder& folder, const QString& programPath);
    QString error() const { return m_error; }

private:
    QString m_error;
};

} // namespace vd
