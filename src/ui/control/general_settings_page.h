#pragma once

#include "core/data_folder.h"

#include <QList>
#include <QObject>

class QAbstractButton;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vd {

class PageFrame;
class SettingsModel;

// The general settings page "Genel Ayarlar" (FrameXp5): institution name, the display screen's look,
// the shutdown time and the board's settings, each control bound to its GENEL field. "Anlık Bilgi "
// (Check14) and "Windows Açılışta Başlangıca Ekle" (Check28) are not stored.
class GeneralSettingsPage : public QObject {
    Q_OBJECT
public:
    GeneralSettingsPage(PageFrame* frame, SettingsModel* settings, const DataFolder& folder);

    // How long a scrolling message may be typed or pasted ("Kayan Yazı Mesaj Metni"); a longer stored one
    // is kept whole.
    static constexpr int MaxMessageLength = 30000;

    // Shows the display screen's font and colours on the font-name box Text9.
    void applyDisplayPreview();

    // "Anlık Bilgi ": the display screen's information line shows the current status (ticked)
    // or the message text.
    bool instantInfo() const;

    // Default caption of list n's check box (1..5): "Menü-n Görünsün".
    static QString defaultListCaption(int n);
    // The caption for a list title: the trimmed title and " Görünsün", or the default when blank.
    static QString listCaption(int n, const QString& title);

    QLineEdit* fontNameBox() const { return m_fontName; } // Text9
    QLineEdit* institutionBox() const { return m_institution; } // Text7
    QLineEdit* shutdownTimeBox() const { return m_shutdownTime; } // Text25
    QCheckBox* instantInfoBox() const { return m_instantInfo; } // Check14
    QCheckBox* autostartBox() const { return m_autostart; } // Check28
    // The check boxes and "..." buttons of lists 1..5 (Check18, 15, 16, 19, 20; ButtonOffice45..49).
    QList<QCheckBox*> listCheckBoxes() const { return m_listChecks; }
    QList<QAbstractButton*> listEditButtons() const { return m_listEditButtons; }
    QFrame* displayBox() const { return m_displayBox; } // Shape4
    QLabel* displayHeader() const { return m_displayHeader; } // Label22
    QFrame* boardBox() const { return m_boardBox; } // Shape5
    QLabel* boardHeader() const { return m_boardHeader; } // Label40
    QFrame* boardRule() const { return m_line2; } // Line2
    QPushButton* restoreButton() const { return m_restoreButton; } // "Yedekten Geri Yükle..."

Q_SIGNALS:
    // The font picker has written a font; the window previews the display screen.
    void fontPicked();
    // "Yedekten Geri Yükle...": the window lists the daily copies.
    void restoreRequested();
    // "Anlık Bilgi " was ticked or unticked.
    void instantInfoChanged(bool on);

private:
    QLineEdit* lineEdit(const QString& name, const QRect& twips, const QString& field);
    static void showFromStart(QLineEdit* box); // a text wider than its box shows its beginning
    QCheckBox* checkBox(const QString& name, const QString& caption, const QRect& twips, const QString& field);
    QPushButton* pickerButton(const QString& name, const QRect& twips);
    void caption(const QString& text, const QRect& twips, const QString& name = {});
    void pickFont();
    void pickColour(const QString& field);
    void pickFile(const QString& field, const QString& title, const QString& filter);

    PageFrame* m_frame;
    SettingsModel* m_settings;
    DataFolder m_folder;
    QLineEdit* m_fontName = nullptr;
    QCheckBox* m_instantInfo = nullptr;
    QLineEdit* m_institution = nullptr;
    QLineEdit* m_shutdownTime = nullptr;
    QCheckBox* m_autostart = nullptr;
    QList<QCheckBox*> m_listChecks;
    QList<QAbstractButton*> m_listEditButtons;
    QFrame* m_displayBox = nullptr;
    QLabel* m_displayHeader = nullptr;
    QFrame* m_boardBox = nullptr;
    QLabel* m_boardHeader = nullptr;
    QFrame* m_line2 = nullptr;
    QPushButton* m_restoreButton = nullptr;
};

} // namespace vd
