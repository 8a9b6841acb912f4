#pragma once

#include <QObject>
#include <QString>

class QDateEdit;

namespace vd {

// A whole date typed into a date box ("25.01.2027", "5.2.2027") gives that date, whichever section a click
// put the cursor in. The box's own section-by-section typing still runs (to change just the year, click it
// and type "2028"); once the keys typed since the last click or focus make a whole date, that date is set.
class WholeDateTyping : public QObject {
    Q_OBJECT
public:
    static void attach(QDateEdit* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WholeDateTyping(QDateEdit* box);
    QDateEdit* m_box;
    QString m_typed;
};

} // namespace vd
