/*
 * Keeps the list of text encodings the user has enabled, fills pop-up menus from it and runs the
 * panel in which it is edited. The list is read from the user defaults when first asked for, with
 * m_loaded marking that this is done. Edits in the panel change m_encodings first and then pass
 * through noteEncodingListChange, which stores the list, renews the check marks and notifies
 * others as its three flags say. While the code itself changes the check marks, m_updating is set
 * so that they are not taken for edits by the user.
 */
#include "EncodingManager.h"

#include "Classes/Exchange/KTExchangeEncodings.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Each encoding's lower-level identifier and the script (most compatible Mac
// encoding) that orders the list; 0x0100 is Unicode.
struct Script {
    // The number is what is stored and converted to an encoding; the other two fields serve only
    // to sort the list.
    quint64 number;
    quint32 identifier;
    quint32 script;
};

// The order of the rows does not matter, since they are sorted before use. A row whose encoding is
// unsupported or has no localized name does not appear in the list.
const Script kScripts[] = {
    {4, 0x08000100, 0x0100},          {10, 0x0100, 0x0100},          {0x90000100, 0x10000100, 0x0100},
    {0x94000100, 0x14000100, 0x0100}, {0x8c000100, 0x0c000100, 0x0100}, {0x98000100, 0x18000100, 0x0100},
    {0x9c000100, 0x1c000100, 0x0100}, {30, 0x0000, 0},               {5, 0x0201, 0},
    {12, 0x0500, 0},                  {1, 0x0600, 0},                {2, 0x0B01, 0},
    {7, 0x0BFF, 0},                   {0x80000001, 0x0001, 1},       {8, 0x0421, 1},
    {0x80000628, 0x0628, 1},          {21, 0x0820, 1},               {3, 0x0920, 1},
    {0x80000A01, 0x0A01, 1},          {13, 0x0503, 6},               {11, 0x0502, 7},
    {9, 0x0202, 29},                  {15, 0x0501, 29},              {14, 0x0504, 35},
};

[[maybe_unused]] const Script *scriptOf(vp::Encoding e)
{
    for (const Script &s : kScripts)
        if (s.number == vp::TextEncoding::number(e))
            return &s;
    return nullptr;
}

// Keys are UTF-8: one of them ends in an ellipsis.
QString loc(const char *key) { return vp::localizedString(QString::fromUtf8(key)); }

} // namespace

EncodingManager &EncodingManager::sharedInstance()
{
    static EncodingManager manager;
    return manager;
}

const QList<vp::Encoding> &EncodingManager::allAvailableStringEncodings()
{
    // Built on the first call and kept, so the returned reference stays valid and later calls do
    // not sort again.
    static const QList<vp::Encoding> all = [] {
        QList<const Script *> scripts;
        for (const Script &s : kScripts)
            scripts << &s;
        std::sort(scripts.begin(), scripts.end(), [](const Script *a, const Script *b) {
            const bool ua = a->script == 0x0100, ub = b->script == 0x0100;
            // Unicode rows come before all others and are ordered among themselves by identifier:
            // 0x0100 stands before 0x08000100. The rest go by script and then identifier, so
            // script 0 with 0x0201 precedes script 1 with 0x0001.
            if (ua || ub)
                return ua && ub ? a->identifier < b->identifier : ua;
            return a->script != b->script ? a->script < b->script : a->identifier < b->identifier;
        });
        QList<vp::Encoding> out;
        for (const Script *s : std::as_const(scripts)) {
            const vp::Encoding e = KTExchangeEncodings::fromNumber(s->number);
            if (KTExchangeEncodings::isSupported(e) && !KTExchangeEncodings::localizedName(e).isEmpty())
                out << e;
        }
        return out;
    }();
    return all;
}

QList<vp::Encoding> EncodingManager::defaultEncodings()
{
    // The platform's default C-string encoding here is UTF-8, first already.
    return {vp::Encoding::UTF8,        vp::Encoding::Unicode,             KTExchangeEncodings::MacJapanese,
            vp::Encoding::ShiftJIS_IANA, KTExchangeEncodings::ShiftJISX0213, vp::Encoding::JapaneseEUC};
}

const QList<vp::Encoding> &EncodingManager::enabledEncodings()
{
    if (!m_loaded) {
        m_loaded = true;
        vp::UserDefaults &defaults = vp::UserDefaults::standard();
        const QString key = QString::fromLatin1(EncodingsDefaultsKey);
        m_encodings.clear();
        // The test is for a stored value, not for a filled one: an empty list left by clearAll is
        // valid and stays empty, while a missing key brings the defaults.
        if (defaults.objectForKey(key).isValid()) {
            // Stored numbers this program cannot convert are kept out of the
            // pop-ups but stay in the stored list until the user changes it.
            for (const QVariant &v : defaults.arrayForKey(key))
                if (const vp::Encoding e = KTExchangeEncodings::fromNumber(v.toULongLong());
                    KTExchangeEncodings::isSupported(e) && !m_encodings.contains(e))
                    m_encodings << e;
        } else {
            m_encodings = defaultEncodings();
        }
    }
    return m_encodings;
}

void EncodingManager::setupPopUp(QComboBox *popUp, vp::Encoding selected, bool withDefaultEntry)
{
    // A copy, so that an encoding added below for this one pop-up does not enter the enabled list.
    QList<vp::Encoding> list = enabledEncodings();
    // Clearing and refilling would otherwise signal index changes to the pop-up's owner as if the
    // user had chosen something.
    const QSignalBlocker block(popUp);
    popUp->clear();
    // The automatic entry and the customize entry share this tag, so the item data alone does not
    // tell them apart.
    const QVariant noTag = QVariant::fromValue<quint64>(NoEncodingTag);
    if (withDefaultEntry) {
        popUp->addItem(loc("Automatic"), noTag);
        popUp->insertSeparator(popUp->count());
    } else if (selected != vp::Encoding::Automatic && !list.contains(selected) &&
               KTExchangeEncodings::isSupported(selected)) {
        list << selected;
    }
    // If the selection is not found the first entry is chosen: the automatic one when it is
    // present, or the customize entry when the list is empty.
    int position = 0;
    for (vp::Encoding e : std::as_const(list)) {
        // The count before adding is the index the item will get; with the automatic entry and its
        // separator in front, the first encoding is at 2.
        if (e == selected)
            position = popUp->count();
        popUp->addItem(KTExchangeEncodings::localizedName(e), QVariant::fromValue<quint64>(vp::TextEncoding::number(e)));
    }
    if (popUp->count() > 0)
        popUp->insertSeparator(popUp->count());
    popUp->addItem(loc("Customize Encodings List\u2026"), noTag);
    popUp->setCurrentIndex(position);
}

// The list is stored and the marks renewed before the notification goes out, so observers that
// read either find the new state.
void EncodingManager::noteEncodingListChange(bool write, bool update, bool post)
{
    if (write) {
        QVariantList numbers;
        for (vp::Encoding e : std::as_const(m_encodings))
            numbers << QVariant::fromValue<quint64>(vp::TextEncoding::number(e));
        vp::UserDefaults::standard().setObject(numbers, QString::fromLatin1(EncodingsDefaultsKey));
    }
    if (update && m_encodingMatrix) {
        // setCheckState raises itemChanged, and without the flag encodingListChanged would rebuild
        // m_encodings from half-renewed marks in the middle of this loop.
        m_updating = true;
        for (int i = 0; i < m_encodingMatrix->count(); ++i) {
            QListWidgetItem *cell = m_encodingMatrix->item(i);
            const vp::Encoding e = KTExchangeEncodings::fromNumber(cell->data(Qt::UserRole).toULongLong());
            cell->setCheckState(m_encodings.contains(e) ? Qt::Checked : Qt::Unchecked);
        }
        m_updating = false;
    }
    if (post)
        vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(EncodingsListChangedNotification));
}

void EncodingManager::showPanel()
{
    // The panel is built on first use and shown again afterwards, so its connections are made once
    // per panel.
    if (!m_panel) {
        auto *panel = new QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
        panel->setObjectName(QStringLiteral("SelectEncodingsPanel"));
        panel->setWindowTitle(loc("Customize Encodings List\u2026").remove(u'\u2026'));
        // Its buttons work while an import or export panel is modal.
        panel->setWindowModality(Qt::NonModal);
        auto *layout = new QVBoxLayout(panel);
        m_encodingMatrix = new QListWidget(panel);
        m_encodingMatrix->setObjectName(QStringLiteral("encodingMatrix"));
        layout->addWidget(m_encodingMatrix);
        auto *buttons = new QDialogButtonBox(panel);
        auto *clear = buttons->addButton(QStringLiteral("すべて解除"), QDialogButtonBox::ActionRole);
        clear->setObjectName(QStringLiteral("clearAll"));
        auto *all = buttons->addButton(QStringLiteral("すべて選択"), QDialogButtonBox::ActionRole);
        all->setObjectName(QStringLiteral("selectAll"));
        auto *revert = buttons->addButton(QStringLiteral("デフォルトに戻す"), QDialogButtonBox::ResetRole);
        revert->setObjectName(QStringLiteral("revertToDefault"));
        layout->addWidget(buttons);
        QObject::connect(clear, &QPushButton::clicked, panel, [this] { clearAll(); });
        QObject::connect(all, &QPushButton::clicked, panel, [this] { selectAll(); });
        QObject::connect(revert, &QPushButton::clicked, panel, [this] { revertToDefault(); });
        QObject::connect(m_encodingMatrix, &QListWidget::itemChanged, panel, [this] {
            if (!m_updating)
                encodingListChanged();
        });
        // The list widget is a child of the panel and is destroyed with it. The loops that walk it
        // test the pointer for null, so it must not be left dangling.
        QObject::connect(panel, &QObject::destroyed, [this] { m_encodingMatrix = nullptr; });
        m_panel = panel;
        setupEncodingsList();
    }
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
}

void EncodingManager::setupEncodingsList()
{
    // Creating and filling the items can raise itemChanged, which would overwrite the enabled list
    // with the still unchecked rows.
    m_updating = true;
    m_encodingMatrix->clear();
    for (vp::Encoding e : allAvailableStringEncodings()) {
        auto *cell = new QListWidgetItem(KTExchangeEncodings::localizedName(e), m_encodingMatrix);
        cell->setData(Qt::UserRole, QVariant::fromValue<quint64>(vp::TextEncoding::number(e)));
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    }
    m_updating = false;
    // Called for its effect: it loads m_encodings, from which the next line sets the marks.
    // Nothing has been edited, so nothing is stored or posted.
    enabledEncodings();
    noteEncodingListChange(false, true, false);
}

void EncodingManager::encodingListChanged()
{
    // Rebuilt from the marks, so the enabled encodings take the order of the panel, and stored
    // numbers that could not be converted drop out when the list is written. The marks are already
    // right and need no renewal.
    m_encodings.clear();
    for (int i = 0; m_encodingMatrix && i < m_encodingMatrix->count(); ++i) {
        QListWidgetItem *cell = m_encodingMatrix->item(i);
        const quint64 tag = cell->data(Qt::UserRole).toULongLong();
        if (tag != NoEncodingTag && cell->checkState() == Qt::Checked)
            m_encodings << KTExchangeEncodings::fromNumber(tag);
    }
    m_loaded = true;
    noteEncodingListChange(true, false, true);
}

void EncodingManager::clearAll()
{
    m_encodings.clear();
    // Marks the list as current even if it was never read; otherwise the next enabledEncodings
    // call would replace it with the stored one.
    m_loaded = true;
    noteEncodingListChange(true, true, true);
}

void EncodingManager::selectAll()
{
    m_encodings = allAvailableStringEncodings();
    m_loaded = true;
    noteEncodingListChange(true, true, true);
}

void EncodingManager::revertToDefault()
{
    // The key is removed before the reload, so that enabledEncodings finds no stored list and
    // takes the defaults. The list is then not written back, which leaves the key absent.
    vp::UserDefaults::standard().removeObjectForKey(QString::fromLatin1(EncodingsDefaultsKey));
    m_loaded = false;
    enabledEncodings();
    noteEncodingListChange(false, true, true);
}
