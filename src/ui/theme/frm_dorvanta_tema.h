#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vd {

class Database;
class GradientBand;
class RecordSource;
class SettingsModel;
class StatusTexts;

// What the theme editor reads from and calls on the control window.
struct ThemeEditorLinks {
    QString databaseFile; // the editor opens its own connection
    SettingsModel* settings = nullptr; // institution name and scrolling message as typed
    StatusTexts* status = nullptr; // the date label's caption
    std::function<QDateTime()> now;
    std::function<QString(int)> listCaption; // captions of the list boxes 1..4
    std::function<void()> applyGeneralTheme; // the control window's applyGeneralTheme
};

// The theme editor "Temalar": pick one of the ten TEMA rows, edit it in bound boxes, preview it on three
// samples and, for the control window's own theme, apply it at once. Opening selects "Genel Tema".
class FrmDorvanta_Tema : public QWidget {
    Q_OBJECT
public:
    explicit FrmDorvanta_Tema(ThemeEditorLinks links, QWidget* parent = nullptr);
    ~FrmDorvanta_Tema() override;

    QString selectedName() const { return m_selected; }

    // Shows the selected row, creating it with the new-row values when it is missing.
    void showSelectedTheme();
    // A row button's click: the button pressed alone, its name selected.
    void selectTheme(const QString& name);
    // "Test Et ve Uygula".
    void testAndApply();

    static inline const QString SaveFailedMessage
        = QStringLiteral("\"%1\" teması kaydedilemedi, değişiklikler ekranda duruyor.\nNeden: %2");
    static inline const QString UnknownReason = QStringLiteral("bilinmiyor");

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape closes the editor, as its close button does (the pending edits are saved).
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct ColourRow {
        QString field;
        QLineEdit* box = nullptr;
        QLabel* swatch = nullptr;
    };

    void buildWindow();
    QLineEdit* addBox(QWidget* group, const QString& field, const QString& caption, int top, int width);
    void addColourRow(QWidget* group, const QString& field, const QString& caption, int top);
    QFont sampleFont() const;
    void loadBoxes(); // the current record into the boxes
    bool writeBack(
        bool tellFailure = true); // edited boxes into the current record; false (and told) when the store refused them
    void tellSaveFailed(const QString& reason);
    bool refreshSource(); // write back, then read the row again
    void pickColour(QLineEdit* box);
    void pickFont();

    ThemeEditorLinks m_links;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<RecordSource> m_source;
    QString m_selected;
    QHash<QString, QString> m_loaded; // field -> text as read, to write back only what was edited

    QList<QPushButton*> m_rowButtons;
    QPushButton* m_testButton = nullptr;
    QGroupBox* m_fontGroup = nullptr;
    QGroupBox* m_band1Group = nullptr;
    QGroupBox* m_buttonGroup = nullptr;
    QGroupBox* m_band2Group = nullptr;
    QLineEdit* m_font = nullptr;
    QLineEdit* m_size = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_italic = nullptr;
    QLabel* m_textSwatch = nullptr; // "Yazı"
    QHash<QString, ColourRow> m_colours;
    QGroupBox* m_band1Sample = nullptr;
    QGroupBox* m_band2Sample = nullptr;
    QGroupBox* m_buttonSample = nullptr;
    GradientBand* m_band1 = nullptr;
    GradientBand* m_band2 = nullptr;
    QLabel* m_band1Text = nullptr;
    QLabel* m_band2Text = nullptr;
    QPushButton* m_sampleButton = nullptr;
};

} // namespace vd
