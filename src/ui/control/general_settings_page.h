#pragma once

#include "core/data_folder.h"

#include <QList>
#include <QObject>

class QAbstractButton;
class QCheckBox;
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

    // GosterimAyar: shows the display screen's font and colours on the font-name box Text9.
    void applyDisplayPreview();

    // "Anlık Bilgi ": the display screen's information line shows the current status (ticked)
    // or the message text.
    bool instantInfo() const;

    // Default caption of list n's check box (1..5): "Menü-n Görünsün".
    static QString defaultListCaption(int n);
    // The caption for a list title: the trimmed title and " Görünsün", or the default when blank.
    static QString listCaption(int n, const QString& title);

    QLineEdit* fontNameBox() const { return m_fontName; } // Text9

Q_SIGNALS:
    // The font picker has written a font; the window runs GosterimAyar.
    void fontPicked();

private:
    QLineEdit* lineEdit(const QString& name, const QRect& twips, const QString& field);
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
};

} // namespace vd
