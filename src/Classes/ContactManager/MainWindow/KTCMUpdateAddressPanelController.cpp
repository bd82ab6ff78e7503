// The start panel of the old-address update.
#include "KTCMUpdateAddressPanelController.h"
#include "Platform/Foundation/ErrorTexts.h"

#include "KTCMSharedPanels.h"

#include <memory>

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMDictionaryDownloader.h"
#include "Classes/Util/KTSettingUtil.h"

#include "Platform/Foundation/Bundle.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Runs a modal dialog that asks whether converted addresses should begin with the prefecture, and
// can fetch newer address dictionaries before the user decides. runForDisplayName sets the
// caption, blocks in exec() and turns m_state and the radio choice into its result. m_state, not
// the dialog's result code, says whether the user confirmed, so it has to be 0 before a run
// starts. A dictionary update works through callbacks while the panel stays open, with its
// controls disabled until the finish step enables them again.
KTCMUpdateAddressPanelController::KTCMUpdateAddressPanelController(QWidget *parent)
    : QDialog(parent), m_caption(new QLabel(this)), m_withPrefecture(new QRadioButton(QStringLiteral("都道府県名から書く"), this)),
      m_withoutPrefecture(new QRadioButton(QStringLiteral("都道府県名を省く"), this)),
      m_execute(new QPushButton(QStringLiteral("実行"), this)),
      m_cancel(new QPushButton(vp::localizedString(QStringLiteral("Cancel")), this)),
      m_updateData(new QPushButton(QStringLiteral("住所辞書を更新…"), this)), m_progress(new QProgressBar(this))
{
    setObjectName(QStringLiteral("UpdateAddressPanelController"));
    setWindowTitle(QStringLiteral("旧住所の更新"));
    setModal(true);
    m_caption->setObjectName(QStringLiteral("Caption"));
    m_caption->setWordWrap(true);
    m_withPrefecture->setObjectName(QStringLiteral("PrefectureAbbreviation0"));
    m_withoutPrefecture->setObjectName(QStringLiteral("PrefectureAbbreviation1"));
    m_execute->setObjectName(QStringLiteral("ExecuteButton"));
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_updateData->setObjectName(QStringLiteral("UpdateDataButton"));
    auto *choice = new QButtonGroup(this);
    choice->addButton(m_withPrefecture, 0);
    choice->addButton(m_withoutPrefecture, 1);
    m_withPrefecture->setChecked(true);
    m_progress->setRange(0, 0);   // a spinning indicator while dictionaries load
    m_progress->setMaximumWidth(80);
    m_progress->hide();

    auto *column = new QVBoxLayout(this);
    column->addWidget(m_caption);
    column->addWidget(m_withPrefecture);
    column->addWidget(m_withoutPrefecture);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_updateData);
    buttons->addWidget(m_progress);
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_execute);
    column->addLayout(buttons);
    m_execute->setDefault(true);
    connect(m_execute, &QPushButton::clicked, this, &KTCMUpdateAddressPanelController::ClickExecute);
    connect(m_cancel, &QPushButton::clicked, this, &KTCMUpdateAddressPanelController::ClickCancel);
    connect(m_updateData, &QPushButton::clicked, this, &KTCMUpdateAddressPanelController::ClickDicUpate);
}

void KTCMUpdateAddressPanelController::setDisplayName(const QString &name)
{
    m_caption->setText(KTCMAddressBook::formatted(vp::localizedString(QStringLiteral("pmconv caption")), name));
}

bool KTCMUpdateAddressPanelController::isAddPrefecture() const
{
    // The constructor checks the first button and the two exclude each other, so false means the
    // second choice is on.
    return m_withPrefecture->isChecked();
}

void KTCMUpdateAddressPanelController::ClickExecute()
{
    // accept() ends the exec() in runForDisplayName, which then reads this value to tell a
    // confirmed run from a cancelled one.
    m_state = 1;
    accept();
}

void KTCMUpdateAddressPanelController::ClickCancel()
{
    m_state = 0;
    reject();
}

// The offline setting is read at each show, because a panel kept by the application is reused and
// the setting may have changed since the last run.
void KTCMUpdateAddressPanelController::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Dictionaries come from the content server: not while offline.
    m_updateData->setEnabled(!KTSettingUtil::isOfflineMode());
}

void KTCMUpdateAddressPanelController::updateUIWithFlag(bool busy)
{
    m_progress->setVisible(busy);
    for (QWidget *w : {static_cast<QWidget *>(m_withPrefecture), static_cast<QWidget *>(m_withoutPrefecture),
                       static_cast<QWidget *>(m_execute), static_cast<QWidget *>(m_cancel),
                       static_cast<QWidget *>(m_updateData)})
        w->setEnabled(!busy);
    // The loop has just enabled all five controls, so the offline rule is applied again: when
    // offline, the update button ends up disabled and the other four enabled.
    if (!busy)
        m_updateData->setEnabled(!KTSettingUtil::isOfflineMode());
}

// Fetches the list, compares it with the installed release date and downloads what is newer. An
// error, nothing to fetch and a completed download all end in finish, because the controls stay
// disabled until updateUIWithFlag(false) runs.
void KTCMUpdateAddressPanelController::ClickDicUpate()
{
    updateUIWithFlag(true);
    // The callbacks hold this guarded pointer instead of a plain this: a panel made for one run is
    // destroyed when runForDisplayName returns, and a reply that comes later must then do nothing.
    QPointer<KTCMUpdateAddressPanelController> self(this);
    auto finish = [self](const QString &message, const QString &informative, bool failed) {
        if (!self)
            return;
        self->updateUIWithFlag(false);
        QMessageBox box(failed ? QMessageBox::Warning : QMessageBox::Information, QString(), message,
                        QMessageBox::Ok, self);
        box.setInformativeText(informative);
        box.exec();
    };
    KTCMDictionaryDownloader::fetchList([finish](const QVariantMap &list, const vp::Error &error) {
        if (!error.isNull()) {
            finish(vp::presentableDescription(error), QString(), true);
            return;
        }
        // No keys to update means the installed dictionaries are current, so the user gets an
        // information message and no download starts.
        if (KTCMDictionaryDownloader::fileKeysToBeUpdated(list, KTCMDictionaryDownloader::installedReleaseDate())
                .isEmpty()) {
            finish(vp::localizedString(QStringLiteral("LatestDictionaryMessage")),
                   vp::localizedString(QStringLiteral("LatestDictionaryInformativeText")), false);
            return;
        }
        KTCMDictionaryDownloader::downloadNewDictionaries(list, [finish](const QStringList &, const vp::Error &e) {
            if (!e.isNull())
                finish(vp::presentableDescription(e), QString(), true);
            else
                finish(vp::localizedString(QStringLiteral("Update Contents Download Message Completed")),
                       vp::localizedString(QStringLiteral("KTCMUpdateDicDownloadDialogInformativeTextCompleted")),
                       false);
        });
    });
}

std::optional<bool> KTCMUpdateAddressPanelController::runForDisplayName(QWidget *parent, const QString &displayName)
{
    // The panel the application keeps, else one for this run.
    std::unique_ptr<KTCMUpdateAddressPanelController> own;
    // A kept panel is used as it is and ignores the parent argument; it also still has the
    // prefecture choice of its previous run.
    KTCMUpdateAddressPanelController *panel = KTCMSharedPanels::updateAddressPanelController();
    if (!panel) {
        own = std::make_unique<KTCMUpdateAddressPanelController>(parent);
        panel = own.get();
    } else {
        panel->setWindowModality(Qt::ApplicationModal);
        // Closing the dialog with Escape does not pass through ClickCancel, so a 1 left from an
        // earlier run would be taken for a confirmation.
        panel->m_state = 0;
    }
    // Only the last extension is dropped: "friends.2020.book" gives "friends.2020". A name such as
    // ".book" has an empty base name and is shown whole.
    panel->setDisplayName(QFileInfo(displayName).completeBaseName().isEmpty() ? displayName
                                                                              : QFileInfo(displayName).completeBaseName());
    panel->exec();
    if (panel->state() != 1)
        return std::nullopt;
    return panel->isAddPrefecture();
}
