#pragma once

#include <QList>
#include <QObject>

class QAbstractButton;
class QWidget;

namespace vd {

class InstallationSettings;
class OsShell;

// The maker's two web links (Label29, Label30) at the right end of the status band.
class WebLinkBar : public QObject {
    Q_OBJECT
public:
    WebLinkBar(const InstallationSettings& installation, OsShell* shell, QWidget* statusBand);

    QAbstractButton* link(int number) const { return m_links.value(number - 1); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QWidget* m_band;
    QList<QAbstractButton*> m_links;
};

} // namespace vd
