#pragma once

#include "ui/common/message_box.h"

#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

namespace vd::test {

// Answers the program's message boxes ahead of time: set up before the action, it takes each box the action
// brings in turn, notes what the box says and gives the next answer without showing it (the box is built in
// full by the program, through its one seam, message_box::exec). A box with no answer left is noted as well
// and gets its No, Cancel or OK, so no test can hang on one. While it lives it replaces any answerer made
// before it, which comes back when it goes.
class BoxAnswers {
public:
    struct Seen {
        QString name; // the box's objectName
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QMessageBox::StandardButton answer = QMessageBox::NoButton;
        bool expected = true; // an answer was waiting for it
    };

    BoxAnswers(std::initializer_list<QMessageBox::StandardButton> answers = {})
        : m_answers(answers)
        , m_previous(s_top)
    {
        s_top = this;
        message_box::setAnswerer([this](QMessageBox& box) { return take(box); });
    }
    ~BoxAnswers()
    {
        s_top = m_previous;
        if (m_previous)
            message_box::setAnswerer([p = m_previous](QMessageBox& box) { return p->take(box); });
        else
            message_box::setAnswerer({});
    }
    BoxAnswers(const BoxAnswers&) = delete;
    BoxAnswers& operator=(const BoxAnswers&) = delete;

    void answer(QMessageBox::StandardButton button) { m_answers << button; }
    // Every box once the answers set up one by one are used: `button` where the box has it, else its No,
    // Cancel or OK.
    void answerAll(QMessageBox::StandardButton button) { m_all = button; }

    // Runs when a box comes, before it is answered (e.g. to look at the window behind it).
    std::function<void(QMessageBox& box)> onBox;

    QList<Seen> seen;
    bool wasAsked() const { return !seen.isEmpty(); }
    // The latest box (an empty one before any).
    const Seen& last() const
    {
        static const Seen none;
        return seen.isEmpty() ? none : seen.last();
    }
    QStringList names() const
    {
        return collect([](const Seen& s) { return s.name; });
    }
    QStringList texts() const
    {
        return collect([](const Seen& s) { return s.text; });
    }
    QStringList titles() const
    {
        return collect([](const Seen& s) { return s.title; });
    }
    QList<QMessageBox::Icon> icons() const
    {
        QList<QMessageBox::Icon> l;
        for (const Seen& s : seen)
            l << s.icon;
        return l;
    }
    int unexpected() const
    {
        int n = 0;
        for (const Seen& s : seen)
            n += s.expected ? 0 : 1;
        return n;
    }

private:
    int take(QMessageBox& box)
    {
        Seen s { box.objectName(), box.windowTitle(), box.text(), box.icon(), box.standardButtons(),
            box.defaultButton() ? box.standardButton(box.defaultButton()) : QMessageBox::NoButton };
        if (onBox)
            onBox(box);
        if (!m_answers.isEmpty())
            s.answer = m_answers.takeFirst();
        else if (m_all != QMessageBox::NoButton)
            s.answer = m_all;
        else
            s.expected = false;
        if (!(s.buttons & s.answer)) {
            for (QMessageBox::StandardButton b : { QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok })
                if (s.buttons & b) {
                    s.answer = b;
                    break;
                }
        }
        seen << s;
        return s.answer;
    }

    QStringList collect(const std::function<QString(const Seen&)>& part) const
    {
        QStringList l;
        for (const Seen& s : seen)
            l << part(s);
        return l;
    }

    QList<QMessageBox::StandardButton> m_answers;
    QMessageBox::StandardButton m_all = QMessageBox::NoButton;
    BoxAnswers* m_previous;
    static inline BoxAnswers* s_top = nullptr;
};

} // namespace vd::test
