// The "etc" tab of the settings window ("KTEtcSettings"): the backup of
// address books, what a double click in the contact list opens, the usual
// design file, and the snapping of design items with its haptic feedback.
// The controls hold the edited values; saveEtcSetting() stores them.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

class KTCMSettingEtcTab : public QObject {
    Q_OBJECT
public:
    explicit KTCMSettingEtcTab(QWidget *parent);

    // Choosers of a folder and of a design file; each answers the chosen
    // path or "" when the user cancelled. The defaults run file dialogs.
    using PathChooser = std::function<QString(QWidget *window, const QString &start)>;
    static void setFolderChooser(PathChooser chooser);
    static void setDesignFileChooser(PathChooser chooser);

    QWidget *page() const { return m_page; }
    QWidget *firstField() const;

    QCheckBox *doBackupContactFileButton() const { return m_doBackup; }
    QButtonGroup *backupLocationMatrix() const { return m_location; }
    QLineEdit *backupPathTextField() const { return m_backupPathField; }
    QPushButton *backupPathSelectButton() const { return m_backupPathButton; }
    QCheckBox *dontLimitBackupCountButton() const { return m_dontLimit; }
    QCheckBox *showCardWindowButton() const { return m_showCard; }
    QCheckBox *showDesignWindowButton() const { return m_showDesign; }
    QComboBox *howToShowCardWindowPopup() const { return m_cardAction; }
    QComboBox *howToShowDesignWindowPopup() const { return m_designAction; }
    QLineEdit *designPathTextField() const { return m_designPathField; }
    QPushButton *openDesignSelectButton() const { return m_designButton; }
    QCheckBox *snapModeButton() const { return m_snap; }
    QCheckBox *hapticButton() const { return m_haptic; }

    void initEtcSettingView();
    void prv_updateBackupControls();
    void clickSelectBackupLocationButton();
    // sender: the control that changed, or null.
    void updateDoubleClickControls(QObject *sender);
    void clickSelectDesignFileButton();
    void prv_setDesignFilePath(const QString &path);
    void clickSnapModeButton();
    void saveEtcSetting();

private:
    QWidget *m_page = nullptr;
    QCheckBox *m_doBackup = nullptr;
    QButtonGroup *m_location = nullptr;
    QLineEdit *m_backupPathField = nullptr;
    QPushButton *m_backupPathButton = nullptr;
    QCheckBox *m_dontLimit = nullptr;
    QCheckBox *m_showCard = nullptr;
    QCheckBox *m_showDesign = nullptr;
    QComboBox *m_cardAction = nullptr;
    QComboBox *m_designAction = nullptr;
    QLineEdit *m_designPathField = nullptr;
    QPushButton *m_designButton = nullptr;
    QCheckBox *m_snap = nullptr;
    QCheckBox *m_haptic = nullptr;
    QString m_backupPath;
    QString m_designFilePath;
};
