#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QLabel;
class QLineEdit;

namespace vd {

// A volume box takes what the player can use and nothing else: a whole number 0..100 in digits. A key or a
// paste that would make anything else is refused at the box, with a short tip under it for a few seconds,
// and the box keeps its text; an emptied box is not stored and shows the stored value again when it is left.
class VolumeRule : public QObject {
    Q_OBJECT
public:
    static VolumeRule* install(QLineEdit* edit);
    static bool accepts(const QString& text); // "0" .. "100", digits only

    QLabel* tip() const { return m_tip; } // shown after a refusal; null before the first

    static inline const QString RefusedTip = QStringLiteral("Ses 0 ile 100 arasında bir sayı olmalı");
    static constexpr int TipShownMs = 3000;

Q_SIGNALS:
    void refused();

private:
    explicit VolumeRule(QLineEdit* edit);
    ~VolumeRule() override;
    void showTip();

    QLineEdit* m_edit;
    QLabel* m_tip = nullptr;
    QTimer m_tipTimer;
};

} // namespace vd
