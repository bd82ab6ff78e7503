/*
 * Builds the settings window on first need and keeps it for later openings, so closing stores the
 * tabs but does not rebuild them. The opening calls load the window, switch the page, set the
 * focus and then bring the window forward. A tool-bar click takes the same path through
 * selectTool(), without that last step. Table order links the tool-bar items to the stacked pages,
 * and the identifiers link them to the remembered tab. Closing runs back through
 * windowWillClose(), which collects the pending edit before the tabs write to the shared user
 * defaults.
 */
#include "Classes/SettingWindow/KTCMSettingWindowController.h"

#include "Classes/SettingWindow/KTCMSettingAccountTab.h"
#include "Classes/SettingWindow/KTCMSettingDefaults.h"
#include "Classes/SettingWindow/KTCMSettingEtcTab.h"
#include "Classes/SettingWindow/KTCMSettingInputListTab.h"
#include "Classes/SettingWindow/KTCMSettingInputTab.h"
#include "Classes/SettingWindow/KTCMSettingSenderTab.h"
#include "Classes/SettingWindow/KTCMSettingWindow.h"
#include "Classes/Util/KTFontUtil.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/KeyboardReturn.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Holds an identifier from toolSpecs, not a page number, so reordering the tabs does not change
// which one is remembered.
const QString initialTabKey = QStringLiteral("KTInitialSettingTab");

// The identifier is at once the key of the localized title, the action's object name, the argument
// of selectTool() and the stored tab value. Renaming one also means changing the literals compared
// in this file, and an old stored value then falls back to "sender".
struct ToolSpec {
    const char *identifier;
    // Base name only; loadWindow() looks it up as images/<name>.svg.
    const char *image;
};
// The order must match the list of pages added to m_tabView in loadWindow(), because a position
// here is used directly as the page index.
const ToolSpec toolSpecs[] = {
    {"sender", "env_tbSenderTemplate"},
    {"inputSetting", "env_tb040Template"},
    {"inputList", "env_tb050Template"},
    {"Account", "env_tbAccountTemplate"},
    {"etc", "env_tb090Template"},
};

} // namespace

const QStringList &KTCMSettingWindowController::tabIdentifiers()
{
    static const QStringList ids = [] {
        QStringList l;
        for (const ToolSpec &t : toolSpecs)
            l << QString::fromLatin1(t.identifier);
        return l;
    }();
    return ids;
}

const QStringList &KTCMSettingWindowController::editedKeys() { return KTCMSettingSenderTab::fieldKeys(); }

KTCMSettingWindowController::KTCMSettingWindowController(QObject *parent) : QObject(parent) {}

KTCMSettingWindowController::~KTCMSettingWindowController() { delete m_window; }

QWidget *KTCMSettingWindowController::window()
{
    loadWindow();
    return m_window;
}

// Does nothing once m_window is set, so callers may use it freely before touching a tab.
void KTCMSettingWindowController::loadWindow()
{
    if (m_window)
        return;
    // Must come before the tabs are made: the sender tab reads the defaults in its constructor and
    // needs the roots to be present.
    defaultSetting();
    auto *w = new KTCMSettingWindow;
    w->setWindowTitle(vp::localizedString(QStringLiteral("SettingWindowTitle")));
    auto *layout = new QVBoxLayout(w);

    m_toolbar = new QToolBar(w);
    m_toolbar->setObjectName(QStringLiteral("ToolbarForCardPanel"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto *group = new QActionGroup(m_toolbar);
    for (const ToolSpec &t : toolSpecs) {
        const QString id = QString::fromLatin1(t.identifier);
        QAction *item = m_toolbar->addAction(vp::localizedString(id));
        item->setObjectName(id);
        item->setCheckable(true);
        item->setProperty("imageName", QString::fromLatin1(t.image));
        // The pictures are the program's own drawings among the resources.
        const QString picture = vp::Paths::findResource(QStringLiteral("images/%1.svg").arg(QLatin1String(t.image)));
        // Without a picture the item still works and shows its text alone.
        if (!picture.isEmpty())
            item->setIcon(QIcon(picture));
        group->addAction(item);
        // The identifier is captured by value, since the loop variable is gone when the click
        // arrives.
        connect(item, &QAction::triggered, this, [this, id] { selectTool(id); });
    }
    layout->addWidget(m_toolbar);

    m_guideView = new QWidget(w);
    m_guideView->setObjectName(QStringLiteral("guideView"));
    auto *guide = new QHBoxLayout(m_guideView);
    guide->addWidget(new QLabel(QStringLiteral("はがきや封筒に印刷する差出人（ご自分の住所と名前）を入力してください。"), m_guideView), 1);
    m_guideNext = new QPushButton(QStringLiteral("次へ"), m_guideView);
    m_guideNext->setObjectName(QStringLiteral("guideToNextButton"));
    guide->addWidget(m_guideNext);
    m_guideView->hide();
    layout->addWidget(m_guideView);

    m_tabView = new QStackedWidget(w);
    m_tabView->setObjectName(QStringLiteral("SettingTabView"));
    layout->addWidget(m_tabView, 1);
    // Set up in this order; the account tab starts its check at once.
    m_input = new KTCMSettingInputTab(m_tabView);
    m_sender = new KTCMSettingSenderTab(m_tabView);
    m_sender->setZipDic(m_zipDic);
    m_inputList = new KTCMSettingInputListTab(m_tabView);
    m_account = new KTCMSettingAccountTab(m_tabView);
    m_etc = new KTCMSettingEtcTab(m_tabView);
    // Pages go in by tool-bar order, which differs from the order of construction above.
    for (QWidget *page : {m_sender->page(), m_input->page(), m_inputList->page(), m_account->page(), m_etc->page()})
        m_tabView->addWidget(page);
    // The first page is already current here; the call is needed to check its tool-bar item as
    // well.
    ShowTabWithItentifier(QStringLiteral("sender"));
    // Marks the window as loaded. Anything run before this point must not call loadWindow(), or it
    // would build a second window; ShowTabWithItentifier() does not, selectTool() does.
    m_window = w;
    applyListFont();
    w->resize(640, 620);
    // Centres by the size just set: on an available area of 1920 x 1040 at the origin, (959, 519)
    // minus (319, 309) puts the corner at (640, 210).
    if (QScreen *screen = w->screen())
        w->move(screen->availableGeometry().center() - w->rect().center());
    connect(w, &KTCMSettingWindow::windowWillClose, this, &KTCMSettingWindowController::windowWillClose);
}

void KTCMSettingWindowController::defaultSetting()
{
    KTCMSettingDefaults::fillMissingRoots(vp::UserDefaults::standard());
}

// Only the family of the looked-up font is used, so the 13 does not affect the fields. Needs
// m_input and every page in m_tabView, as it searches the whole stack for line edits.
void KTCMSettingWindowController::applyListFont()
{
    // The editable fields show the list font, at their own size; number
    // fields keep theirs.
    const QString fontName = KTFontUtil::fontFromLocalizedFontNameSize(m_input->selectedFontName(), 13).face().family;
    if (fontName.isEmpty())
        return;
    for (QLineEdit *edit : m_tabView->findChildren<QLineEdit *>()) {
        // The inner line edit of a spin box has the spin box as its parent, which is how number
        // fields are recognised.
        if (edit->isReadOnly() || qobject_cast<QAbstractSpinBox *>(edit->parentWidget()))
            continue;
        QFont font = edit->font();
        if (font.family() == fontName)
            continue;
        font.setFamily(fontName);
        edit->setFont(font);
    }
}

void KTCMSettingWindowController::showWindow()
{
    loadWindow();
    QString tab = vp::UserDefaults::standard().stringForKey(initialTabKey);
    // The match is exact and case-sensitive, so a missing or unknown stored value, such as
    // "Sender", opens the sender tab.
    if (!tabIdentifiers().contains(tab))
        tab = QStringLiteral("sender");
    ShowTabWithItentifier(tab);
    // The window may still be hidden here; Qt remembers the focus widget and gives it the keyboard
    // on activation.
    setupTabFocus();
    bringWindowForward();
}

void KTCMSettingWindowController::showSenderSettingView()
{
    loadWindow();
    ShowTabWithItentifier(QStringLiteral("sender"));
    setupTabFocus();
    bringWindowForward();
}

void KTCMSettingWindowController::bringWindowForward()
{
    // Once closed, the window that was in front gets the keyboard back, so
    // that its shortcuts answer at once.
    vp::returnKeyboardWhenHidden(m_window);
    m_window->show();
    // show() alone does not lift a window that is already visible behind others.
    m_window->raise();
    m_window->activateWindow();
}

void KTCMSettingWindowController::showPreferencesSenderTab(int senderIndex)
{
    showSenderSettingView();
    m_sender->showSenderAndSenderList(senderIndex);
}

void KTCMSettingWindowController::selectTool(const QString &identifier)
{
    loadWindow();
    // Refilled at each tool selection, so the pop-ups follow the stored input lists.
    m_sender->setupPopUpButtons();
    // Set before the page changes, because hiding the old page can take the focus from a field and
    // end its editing.
    m_sender->setCloseSenderView(identifier != QLatin1String("sender"));
    ShowTabWithItentifier(identifier);
    setupTabFocus();
}

// Expects a loaded window. An unknown identifier leaves the page and the checked item as they are;
// "inputList" gives index 2, the third page.
void KTCMSettingWindowController::ShowTabWithItentifier(const QString &identifier)
{
    const qsizetype i = tabIdentifiers().indexOf(identifier);
    if (i < 0)
        return;
    m_tabView->setCurrentIndex(int(i));
    // setChecked() does not emit triggered(), so this does not lead back into selectTool(). The
    // action group unchecks the previous item.
    if (QAction *item = m_toolbar->findChild<QAction *>(identifier))
        item->setChecked(true);
}

QString KTCMSettingWindowController::currentTab() const
{
    return m_tabView ? tabIdentifiers().value(m_tabView->currentIndex()) : QStringLiteral("sender");
}

void KTCMSettingWindowController::setupTabFocus()
{
    QWidget *first = nullptr;
    const QString tab = currentTab();
    if (tab == QLatin1String("sender"))
        first = m_sender->firstField();
    else if (tab == QLatin1String("inputSetting"))
        first = m_input->firstField();
    else if (tab == QLatin1String("inputList"))
        first = m_inputList->firstField();
    else if (tab == QLatin1String("Account"))
        first = m_account->firstField();
    else
        first = m_etc->firstField();
    if (first)
        first->setFocus(Qt::OtherFocusReason);
}

void KTCMSettingWindowController::setToolbarVisible(bool visible)
{
    loadWindow();
    m_toolbar->setVisible(visible);
    // With the tool bar gone the user could not leave another tab. Showing it again keeps the
    // current tab.
    if (!visible)
        ShowTabWithItentifier(QStringLiteral("sender"));
}

// Works before or after loading: the pointer is kept for loadWindow() and passed on at once if the
// tab exists. The controller does not delete it.
void KTCMSettingWindowController::setZipDic(LUDic *dic)
{
    m_zipDic = dic;
    if (m_sender)
        m_sender->setZipDic(dic);
}

// Answers 0 while the window is not loaded, and does not load it.
int KTCMSettingWindowController::selectedSender() const { return m_sender ? m_sender->selectedSender() : 0; }

void KTCMSettingWindowController::selectSender(int index)
{
    loadWindow();
    QAbstractItemModel *senders = m_sender->senderList()->model();
    // An index outside the list is ignored here, unlike in showPreferencesSenderTab(), which then
    // shows the default sender. With three senders, 2 selects the last row and 3 changes nothing.
    if (index >= 0 && index < senders->rowCount())
        m_sender->senderList()->setCurrentIndex(senders->index(index, 1));
}

QLineEdit *KTCMSettingWindowController::field(const QString &key) const
{
    return m_sender ? m_sender->field(key) : nullptr;
}

// This and the next three accessors need a loaded window, since m_input is null until then;
// field() answers null in that case instead.
FontPopUpButton *KTCMSettingWindowController::listFontPopUp() const { return m_input->listFontPopUp(); }
FontStylePopUpButton *KTCMSettingWindowController::listFontStylePopUp() const { return m_input->listFontStylePopUp(); }
QDoubleSpinBox *KTCMSettingWindowController::listFontSizeField() const { return m_input->listFontSizeField(); }
QCheckBox *KTCMSettingWindowController::onlyJpFontCheckBox() const { return m_input->onlyJpFontCheckBox(); }

void KTCMSettingWindowController::windowWillClose()
{
    // Storing, the notification or an observer may cause another close; the flag makes that nested
    // call return at once.
    if (m_closing || !m_window)
        return;
    m_closing = true;
    m_sender->setCloseSenderView(true);
    // The field being edited hands its value over first.
    if (QWidget *focus = m_window->focusWidget())
        if (auto *edit = qobject_cast<QLineEdit *>(focus))
            emit edit->editingFinished();
    // Follows the editingFinished() above, so that a value still being typed has reached its
    // handlers before the tabs are written.
    m_sender->store();
    m_input->saveInputSetting();
    m_inputList->saveInputList();
    m_etc->saveEtcSetting();
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    defaults.setString(currentTab(), initialTabKey);
    defaults.synchronize();
    // Posted after all tabs and the tab key are written, so observers read the new values.
    vp::NotificationCenter::defaultCenter().postNotification(QStringLiteral("KTCMSettingDidChange"), this);
    m_closing = false;
    // Runs last, with m_closing already cleared, and is optional.
    if (m_closed)
        m_closed();
}
