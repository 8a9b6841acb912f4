/*
 * Hands a box to the stored answerer when there is one, otherwise runs the box's own modal loop.
 */
#include "ui/common/message_box.h"

#include <QMessageBox>

namespace vd::message_box {

namespace {
Answerer& answerer()
{
    static Answerer a;
    return a;
}
} // namespace

int exec(QMessageBox& box)
{
    if (const Answerer& a = answerer())
        return a(box);
    return box.exec();
}

void setAnswerer(Answerer a)
{
    answerer() = std::move(a);
}

} // namespace vd::message_box
