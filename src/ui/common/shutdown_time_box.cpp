#include "ui/common/shutdown_time_box.h"

#include "schedule/scheduler_tick.h"

#include <QLineEdit>

namespace vd {

void attachShutdownTimeRule(QLineEdit* box)
{
    if (!box)
        return;
    auto apply = [box] {
        const QString ruled = shutdownTimeInput(box->text());
        if (ruled != box->text()) {
            box->setText(ruled); // runs the rule again, which then changes nothing
            box->setCursorPosition(ruled.size());
        }
    };
    QObject::connect(box, &QLineEdit::textChanged, box, apply);
    apply();
}

} // namespace vd
