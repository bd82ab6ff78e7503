/*
 * Builds the controls of the page, fills them from the stored settings and writes them back when
 * asked. Between initEtcSettingView and saveEtcSetting the edited values live only in the controls
 * and in the two path members, so dropping the tab without a save leaves the store as it was. Most
 * of the code in between keeps dependent controls in step: what is enabled, and which double click
 * belongs to the card panel and which to the design. The path choosers are static functions shared
 * by all tabs, and they can be replaced.
 */
#include "Classes/SettingWindow/KTCMSettingEtcTab.h"

#include "Classes/Util/KTCMUserDefaultsUtil.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString etcKey = QStringLiteral("KTEtcSettings");

// Returned by reference so that setFolderChooser can assign to it. The default runs a modal dialog
// limited to folders and gives an empty string when it is cancelled or nothing is selected, which
// the caller takes as "keep the old path".
KTCMSettingEtcTab::PathChooser &folderChooser()
{
    static KTCMSettingEtcTab::PathChooser chooser = [](QWidget *window, const QString &start) {
        QFileDialog dialog(window, QString(), start);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                       : QString();
    };
    return chooser;
}

KTCMSettingEtcTab::PathChooser &designFileChooser()
{
    static KTCMSettingEtcTab::PathChooser chooser = [](QWidget *window, const QString &start) {
        return QFileDialog::getOpenFileName(window, QString(), start);
    };
    return chooser;
}

// The item data, 0 or 1, is the tag that goes into the settings. Reading and saving use the tag
// and not the row, so the items could be reordered without changing what stored values mean.
QComboBox *actionPopUp(const char *name, QWidget *parent)
{
    auto *popUp = new QComboBox(parent);
    popUp->setObjectName(QString::fromLatin1(name));
    popUp->addItem(QStringLiteral("ダブルクリック"), 0);
    // The modifier tested with the double click is this keyboard's Alt key.
    popUp->addItem(QStringLiteral("Altキー＋ダブルクリック"), 1);
    return popUp;
}

void selectTag(QComboBox *popUp, qint64 tag)
{
    // A tag without an item, such as 5, gives -1 and leaves the selection as it is. Setting the
    // index from code does not emit activated, so updateDoubleClickControls can call this without
    // being called again in turn.
    const int i = popUp->findData(int(tag));
    if (i >= 0)
        popUp->setCurrentIndex(i);
}

int tagOf(const QComboBox *popUp) { return popUp->currentData().toInt(); }

// A stored flag, or the given value when the key is absent.
bool flag(const QVariantMap &root, const char *key, bool absent)
{
    // The value counts as absent only when the key is not in the map; a stored false is returned
    // as false, whatever the fallback is.
    const QVariant v = root.value(QString::fromLatin1(key));
    return v.isValid() ? v.toBool() : absent;
}

// Same rule as flag(). A stored value that cannot be read as a number gives 0, not the fallback.
qint64 number(const QVariantMap &root, const char *key, qint64 absent)
{
    const QVariant v = root.value(QString::fromLatin1(key));
    return v.isValid() ? v.toLongLong() : absent;
}

} // namespace

void KTCMSettingEtcTab::setFolderChooser(PathChooser chooser) { folderChooser() = std::move(chooser); }
void KTCMSettingEtcTab::setDesignFileChooser(PathChooser chooser) { designFileChooser() = std::move(chooser); }

KTCMSettingEtcTab::KTCMSettingEtcTab(QWidget *parent) : QObject(parent)
{
    m_page = new QWidget(parent);
    m_page->setObjectName(QStringLiteral("etc"));
    auto *layout = new QVBoxLayout(m_page);

    auto *backup = new QGroupBox(QStringLiteral("バックアップ"), m_page);
    auto *bl = new QGridLayout(backup);
    m_doBackup = new QCheckBox(QStringLiteral("住所録を保存するときにバックアップを作る"), backup);
    m_doBackup->setObjectName(QStringLiteral("doBackupContactFileButton"));
    bl->addWidget(m_doBackup, 0, 0, 1, 3);
    m_location = new QButtonGroup(this);
    m_location->setObjectName(QStringLiteral("backupLocationMatrix"));
    auto *cloud = new QRadioButton(QStringLiteral("書類フォルダ"), backup);
    auto *folder = new QRadioButton(QStringLiteral("指定したフォルダ"), backup);
    // The ids 0 and 1 are the values stored as backupLocation, and prv_updateBackupControls
    // compares with 1. Changing them would change the meaning of saved settings.
    m_location->addButton(cloud, 0);
    m_location->addButton(folder, 1);
    bl->addWidget(cloud, 1, 0, 1, 3);
    bl->addWidget(folder, 2, 0);
    m_backupPathField = new QLineEdit(backup);
    m_backupPathField->setObjectName(QStringLiteral("backupPathTextField"));
    m_backupPathField->setReadOnly(true);
    bl->addWidget(m_backupPathField, 2, 1);
    m_backupPathButton = new QPushButton(QStringLiteral("選択..."), backup);
    m_backupPathButton->setObjectName(QStringLiteral("backupPathSelectButton"));
    bl->addWidget(m_backupPathButton, 2, 2);
    m_dontLimit = new QCheckBox(QStringLiteral("保存するたびに日時つきのバックアップを残す"), backup);
    m_dontLimit->setObjectName(QStringLiteral("dontLimitBackupCountButton"));
    bl->addWidget(m_dontLimit, 3, 0, 1, 3);
    layout->addWidget(backup);

    auto *clicks = new QGroupBox(QStringLiteral("連絡先のダブルクリック"), m_page);
    auto *cl = new QGridLayout(clicks);
    m_showCard = new QCheckBox(QStringLiteral("カードパネルを開く"), clicks);
    m_showCard->setObjectName(QStringLiteral("showCardWindowButton"));
    m_cardAction = actionPopUp("howToShowCardWindowPopup", clicks);
    cl->addWidget(m_showCard, 0, 0);
    cl->addWidget(m_cardAction, 0, 1, 1, 2);
    m_showDesign = new QCheckBox(QStringLiteral("デザインを開く"), clicks);
    m_showDesign->setObjectName(QStringLiteral("showDesignWindowButton"));
    m_designAction = actionPopUp("howToShowDesignWindowPopup", clicks);
    cl->addWidget(m_showDesign, 1, 0);
    cl->addWidget(m_designAction, 1, 1, 1, 2);
    m_designPathField = new QLineEdit(clicks);
    m_designPathField->setObjectName(QStringLiteral("designPathTextField"));
    m_designPathField->setReadOnly(true);
    cl->addWidget(m_designPathField, 2, 0, 1, 2);
    m_designButton = new QPushButton(QStringLiteral("選択..."), clicks);
    m_designButton->setObjectName(QStringLiteral("openDesignSelectButton"));
    cl->addWidget(m_designButton, 2, 2);
    layout->addWidget(clicks);

    auto *snapping = new QGroupBox(QStringLiteral("デザイン"), m_page);
    auto *sl = new QVBoxLayout(snapping);
    m_snap = new QCheckBox(QStringLiteral("アイテムをスナップする"), snapping);
    m_snap->setObjectName(QStringLiteral("snapModeButton"));
    m_haptic = new QCheckBox(QStringLiteral("スナップしたときに触覚フィードバックを返す"), snapping);
    m_haptic->setObjectName(QStringLiteral("hapticButton"));
    sl->addWidget(m_snap);
    sl->addWidget(m_haptic);
    // This desktop gives no haptic feedback: the setting is kept (and still
    // follows snapping) but not offered.
    m_haptic->hide();
    layout->addWidget(snapping);
    layout->addStretch(1);

    // toggled also fires when code changes the box, while idClicked fires only for the user. That
    // is why initEtcSettingView calls the update itself after selecting a radio button.
    connect(m_doBackup, &QCheckBox::toggled, this, &KTCMSettingEtcTab::prv_updateBackupControls);
    connect(m_location, &QButtonGroup::idClicked, this, &KTCMSettingEtcTab::prv_updateBackupControls);
    connect(m_backupPathButton, &QPushButton::clicked, this, &KTCMSettingEtcTab::clickSelectBackupLocationButton);
    // clicked and activated come from the user alone, so loading the stored values does not make
    // one pop-up overwrite the other. The lambda passes on the control, since the update depends
    // on which side was touched.
    for (QCheckBox *box : {m_showCard, m_showDesign})
        connect(box, &QCheckBox::clicked, this, [this, box] { updateDoubleClickControls(box); });
    for (QComboBox *popUp : {m_cardAction, m_designAction})
        connect(popUp, &QComboBox::activated, this, [this, popUp] { updateDoubleClickControls(popUp); });
    connect(m_designButton, &QPushButton::clicked, this, &KTCMSettingEtcTab::clickSelectDesignFileButton);
    connect(m_snap, &QCheckBox::clicked, this, &KTCMSettingEtcTab::clickSnapModeButton);
    // Comes after all controls are built and connected, because loading sets them and may already
    // trigger the toggled handler.
    initEtcSettingView();
}

QWidget *KTCMSettingEtcTab::firstField() const { return m_doBackup; }

// Loads the stored values into the controls. The fallbacks apply only to missing keys and are not
// all equal to the factory values: a missing "backup" reads as off, while the factory root turns
// it on.
void KTCMSettingEtcTab::initEtcSettingView()
{
    const QVariantMap etc = vp::UserDefaults::standard().dictionaryForKey(etcKey);
    m_doBackup->setChecked(flag(etc, "backup", false));
    // button() gives null for an id that is not in the group. With a stored 7, a new tab has no
    // location selected, and saveEtcSetting then writes 0.
    if (QAbstractButton *row = m_location->button(int(number(etc, "backupLocation", 0))))
        row->setChecked(true);
    const QString path = etc.value(QStringLiteral("backupPath")).toString();
    // An empty path leaves the member and the field untouched. The member keeps the path as
    // stored; only the field shows native separators.
    if (!path.isEmpty()) {
        m_backupPath = path;
        m_backupPathField->setText(QDir::toNativeSeparators(path));
    }
    // The box asks the opposite of the stored key: backupLimit true leaves it unchecked.
    // saveEtcSetting inverts it again, and the two must stay in step.
    m_dontLimit->setChecked(!flag(etc, "backupLimit", false));
    prv_updateBackupControls();

    m_showCard->setChecked(flag(etc, "showCardPanel", true));
    selectTag(m_cardAction, number(etc, "showCardPanelAction", 1));
    m_showDesign->setChecked(flag(etc, "showDesignDocument", true));
    selectTag(m_designAction, number(etc, "showDesignDocumentAction", 0));
    // With null only the enabled states are refreshed, and the two actions stay as loaded.
    updateDoubleClickControls(nullptr);
    if (etc.contains(QStringLiteral("usuallyUsedDesignFileAtPath")))
        prv_setDesignFilePath(etc.value(QStringLiteral("usuallyUsedDesignFileAtPath")).toString());

    m_snap->setChecked(KTCMUserDefaultsUtil::loadEtcSettingsUseSnapMode());
    m_haptic->setChecked(KTCMUserDefaultsUtil::loadEtcSettingsUseHapticFeedback());
    // Done by hand, because setChecked does not emit clicked and so clickSnapModeButton has not
    // run.
    m_haptic->setEnabled(m_snap->isChecked());
}

void KTCMSettingEtcTab::prv_updateBackupControls()
{
    const bool on = m_doBackup->isChecked();
    for (QAbstractButton *b : m_location->buttons())
        b->setEnabled(on);
    m_dontLimit->setEnabled(on);
    // The folder controls need both conditions: the backup is on and id 1 is selected. With the
    // backup off they are disabled, but the selected location and the path are kept.
    const bool folder = on && m_location->checkedId() == 1;
    m_backupPathButton->setEnabled(folder);
    // The path reads as disabled unless the chosen folder is in use.
    m_backupPathField->setEnabled(folder);
}

void KTCMSettingEtcTab::clickSelectBackupLocationButton()
{
    // The current path is where the chooser starts. A cancelled choice returns before anything
    // changes, and a new path is not stored until saveEtcSetting.
    const QString chosen = folderChooser()(m_page->window(), m_backupPath);
    if (chosen.isEmpty())
        return;
    m_backupPath = chosen;
    m_backupPathField->setText(QDir::toNativeSeparators(chosen));
}

// Enables the controls that belong to each checked box, then gives the other pop-up the opposite
// action. The side the user touched last wins: choosing 0 for the card panel sets the design to 1,
// and choosing 1 sets it to 0. A click on a check box counts as touching its side, and the other
// pop-up is changed even while it is disabled.
void KTCMSettingEtcTab::updateDoubleClickControls(QObject *sender)
{
    const bool design = m_showDesign->isChecked();
    m_designAction->setEnabled(design);
    m_designPathField->setEnabled(design);
    m_designButton->setEnabled(design);
    m_cardAction->setEnabled(m_showCard->isChecked());
    if (!sender)
        return;
    // The card panel and the design always answer different double clicks.
    if (sender == m_showCard || sender == m_cardAction)
        selectTag(m_designAction, tagOf(m_cardAction) == 0 ? 1 : 0);
    else if (sender == m_showDesign || sender == m_designAction)
        selectTag(m_cardAction, tagOf(m_designAction) == 0 ? 1 : 0);
}

void KTCMSettingEtcTab::clickSelectDesignFileButton()
{
    const QString chosen = designFileChooser()(m_page->window(), m_designFilePath);
    if (!chosen.isEmpty())
        prv_setDesignFilePath(chosen);
}

void KTCMSettingEtcTab::prv_setDesignFilePath(const QString &path)
{
    QString expanded = path;
    // Replaces only the tilde: "~/a/b" becomes the home path followed by "/a/b". A name such as
    // "~x/b" is left alone, since there the tilde does not stand for the current user's home. The
    // expanded path is the one that gets saved.
    if (expanded == QLatin1String("~") || expanded.startsWith(QLatin1String("~/")))
        expanded.replace(0, 1, QDir::homePath());
    m_designFilePath = expanded;
    m_designPathField->setText(QDir::toNativeSeparators(expanded));
}

// Only the enabled state follows snapping; the haptic check mark keeps its value and is saved even
// while disabled.
void KTCMSettingEtcTab::clickSnapModeButton() { m_haptic->setEnabled(m_snap->isChecked()); }

void KTCMSettingEtcTab::saveEtcSetting()
{
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    // Starts from the stored dictionary, so keys this tab does not edit, such as statupWindow,
    // survive when the whole root is written back.
    QVariantMap etc = defaults.dictionaryForKey(etcKey);
    etc.insert(QStringLiteral("backup"), m_doBackup->isChecked());
    // checkedId() is -1 when no radio button is selected; qMax turns that into 0.
    etc.insert(QStringLiteral("backupLocation"), qint64(qMax(0, m_location->checkedId())));
    // An empty path is not written, so a path already in the store stays there. The design file
    // below follows the same rule.
    if (!m_backupPath.isEmpty())
        etc.insert(QStringLiteral("backupPath"), m_backupPath);
    etc.insert(QStringLiteral("backupLimit"), !m_dontLimit->isChecked());
    etc.insert(QStringLiteral("showCardPanel"), m_showCard->isChecked());
    etc.insert(QStringLiteral("showDesignDocument"), m_showDesign->isChecked());
    etc.insert(QStringLiteral("showCardPanelAction"), qint64(tagOf(m_cardAction)));
    etc.insert(QStringLiteral("showDesignDocumentAction"), qint64(tagOf(m_designAction)));
    if (!m_designFilePath.isEmpty())
        etc.insert(QStringLiteral("usuallyUsedDesignFileAtPath"), m_designFilePath);
    // Written before the snap and haptic settings are saved, since this map may still carry the
    // values that were read for them above.
    defaults.setObject(etc, etcKey);
    defaults.synchronize();
    KTCMUserDefaultsUtil::saveEtcSettingsUseSnapMode(m_snap->isChecked());
    KTCMUserDefaultsUtil::saveEtcSettingsUseHapticFeedback(m_haptic->isChecked());
    defaults.synchronize();
}
