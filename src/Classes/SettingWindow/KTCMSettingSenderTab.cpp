/*
 * Edits the senders in a working copy, m_tempSenders, through one form that shows a single sender
 * at a time. fieldSpecs() sets the fields and their order, and m_fields and fieldKeys() follow it,
 * so one index serves both. When the current row changes, the form is first written to the sender
 * it shows, m_shownRow, and then filled from the next. Labels and the default row live in the list
 * model instead, and store() brings the two together. The postal code look-ups work directly on
 * the fields and need m_zipDic.
 */
#include "Classes/SettingWindow/KTCMSettingSenderTab.h"

#include "Classes/JapaneseText/PostalLUDic.h"
#include "Classes/KTCMNameDic/KTCMNameDicPanelController.h"
#include "Classes/SettingWindow/KTCMSenderListModel.h"
#include "Classes/Util/KTCMPostCodeFormatter.h"
#include "Classes/Util/KTCMStringFormatter.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

namespace {

const QString sendersKey = QStringLiteral("KTSenders");
const QString defaultSenderKey = QStringLiteral("KTDefaultSender");
constexpr int labelLimit = 6;

// The key names the value in a sender's map and is also the object name of its line edit.
struct FieldSpec {
    QString key;
    QString label;
    int maxLength;
};

// Built on the first call and shared afterwards. The order decides the form's rows and the index
// of each field: four name fields, 15 for the joint names and three for the organization put
// "PostCode" at index 22.
const QList<FieldSpec> &fieldSpecs()
{
    static const QList<FieldSpec> specs = [] {
        QList<FieldSpec> s{
            {QStringLiteral("LastName"), QStringLiteral("姓"), 15},
            {QStringLiteral("FirstName"), QStringLiteral("名"), 15},
            {QStringLiteral("LastNamePronunciation"), QStringLiteral("姓（ふりがな）"), 15},
            {QStringLiteral("FirstNamePronunciation"), QStringLiteral("名（ふりがな）"), 15},
        };
        // Each pass adds three neighbouring fields; the first gives "JointName1",
        // "JointNamePronunciation1" and "Continuation1".
        for (int i = 1; i <= 5; ++i) {
            s << FieldSpec{QStringLiteral("JointName%1").arg(i), QStringLiteral("連名%1").arg(i), 15}
              << FieldSpec{QStringLiteral("JointNamePronunciation%1").arg(i), QStringLiteral("連名%1（ふりがな）").arg(i), 15}
              << FieldSpec{QStringLiteral("Continuation%1").arg(i), QStringLiteral("連名%1の続柄").arg(i), 6};
        }
        s << FieldSpec{QStringLiteral("CompanyName"), QStringLiteral("会社名"), 60}
          << FieldSpec{QStringLiteral("OfficeName"), QStringLiteral("部署名"), 60}
          << FieldSpec{QStringLiteral("JobTitle"), QStringLiteral("役職"), 60}
          << FieldSpec{QStringLiteral("PostCode"), QStringLiteral("郵便番号"), 13}
          << FieldSpec{QStringLiteral("Address1"), QStringLiteral("住所1"), 40}
          << FieldSpec{QStringLiteral("Address2"), QStringLiteral("住所2"), 40}
          << FieldSpec{QStringLiteral("Address3"), QStringLiteral("住所3"), 40};
        for (int i = 1; i <= 4; ++i)
            s << FieldSpec{QStringLiteral("ContactTitle%1").arg(i), QStringLiteral("連絡先%1の見出し").arg(i), 6}
              << FieldSpec{QStringLiteral("Contact%1").arg(i), QStringLiteral("連絡先%1").arg(i), 120};
        return s;
    }();
    return specs;
}

// Tells the fields that hold names from those that hold their readings: "JointName2" qualifies,
// "JointNamePronunciation2" does not.
bool isNameKey(const QString &key)
{
    return key == QLatin1String("LastName") || key == QLatin1String("FirstName")
        || (key.startsWith(QLatin1String("JointName")) && !key.contains(QLatin1String("Pronunciation")));
}

// The pick lists beside the organization fields, by field key.
const QList<QPair<QString, QString>> &pickLists()
{
    // Field key first, then the key of the list in the input lists. The two are named differently:
    // "OfficeName" takes its entries from "departmentLine1List".
    static const QList<QPair<QString, QString>> lists{
        {QStringLiteral("CompanyName"), QStringLiteral("organizationNameList")},
        {QStringLiteral("OfficeName"), QStringLiteral("departmentLine1List")},
        {QStringLiteral("JobTitle"), QStringLiteral("jobTitleList")},
    };
    return lists;
}

} // namespace

const QStringList &KTCMSettingSenderTab::fieldKeys()
{
    static const QStringList keys = [] {
        QStringList k;
        for (const FieldSpec &f : fieldSpecs())
            k << f.key;
        return k;
    }();
    return keys;
}

// "name" is the sender's label in the list, not a field of the form, and so is handled apart. An
// unknown key gives -1.
int KTCMSettingSenderTab::maxLengthForKey(const QString &key)
{
    for (const FieldSpec &f : fieldSpecs())
        if (f.key == key)
            return f.maxLength;
    return key == QLatin1String("name") ? labelLimit : -1;
}

QString KTCMSettingSenderTab::labelFromEdit(const QString &text)
{
    if (text.isEmpty())
        return QString();
    // The limit counts UTF-16 units, so a character outside the basic plane uses up two of the
    // six.
    if (text.size() <= labelLimit)
        return text;
    // Cut at the last character boundary within the limit, so that no
    // surrogate pair or combined character is split.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // Five letters and a surrogate pair make 7 units. Position 6 lies inside the pair, so the
    // finder steps back to 5 and the five letters remain. A first character longer than six units
    // leaves an empty text.
    finder.setPosition(labelLimit);
    if (!finder.isAtBoundary())
        finder.toPreviousBoundary();
    // The finder reports -1 when it has no boundary to go to, and left() would take a negative
    // length as the whole text.
    return text.left(qMax<qsizetype>(0, finder.position()));
}

KTCMSettingSenderTab::KTCMSettingSenderTab(QWidget *parent) : QObject(parent)
{
    const vp::UserDefaults &defaults = vp::UserDefaults::standard();
    // Edits go into this copy; the stored senders do not change before store().
    m_tempSenders = defaults.arrayForKey(sendersKey);
    QStringList names;
    for (const QVariant &s : std::as_const(m_tempSenders))
        names << s.toMap().value(QStringLiteral("name")).toString();
    m_listModel = new KTCMSenderListModel(&KTCMSettingSenderTab::labelFromEdit, this);
    m_listModel->setSenders(names, int(defaults.integerForKey(defaultSenderKey)));

    m_page = new QWidget(parent);
    m_page->setObjectName(QStringLiteral("sender"));
    auto *layout = new QHBoxLayout(m_page);
    auto *left = new QVBoxLayout;
    m_list = new QTableView(m_page);
    m_list->setObjectName(QStringLiteral("SenderListView"));
    m_list->setModel(m_listModel);
    m_list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->verticalHeader()->hide();
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the list for the sender's fields; the arrows choose a sender.
    m_list->setTabKeyNavigation(false);
    m_list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setMaximumWidth(200);
    left->addWidget(m_list, 1);
    m_defaultButton = new QPushButton(vp::localizedString(QStringLiteral("MakeDefaultSender")), m_page);
    m_defaultButton->setObjectName(QStringLiteral("DefaultSenderButton"));
    left->addWidget(m_defaultButton);
    layout->addLayout(left);

    m_senderView = new QScrollArea(m_page);
    m_senderView->setObjectName(QStringLiteral("SenderView"));
    m_senderView->setWidgetResizable(true);
    auto *form = new QWidget(m_senderView);
    buildForm(form);
    // A scroll area needs the widget's layout in place before it takes the widget, hence
    // buildForm() first.
    m_senderView->setWidget(form);
    layout->addWidget(m_senderView, 1);

    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previousIndex) {
        const int row = current.row();
        const int previous = previousIndex.row();
        // Selection set by showSenderAndSenderList() is skipped, as the form is filled there
        // already, and so is a return to the sender still shown.
        if (m_reloading || row == m_shownRow)
            return;
        // The form is saved only if it shows the row being left. Otherwise its text would be
        // written into another sender.
        if (previous >= 0 && previous == m_shownRow)
            saveTempSender();
        // If no row is current any more, the form keeps the sender it shows and m_shownRow stays
        // with it.
        if (row >= 0)
            showSender(row);
    });
    connect(m_list, &QWidget::customContextMenuRequested, this, &KTCMSettingSenderTab::showListContextMenu);
    connect(m_defaultButton, &QPushButton::clicked, this, [this] { clickDefaultSender(selectedSender()); });

    // Needs the pop-ups that buildForm() created.
    setupPopUpButtons();
    showSenderAndSenderList(defaultSender());
}

void KTCMSettingSenderTab::buildForm(QWidget *formParent)
{
    auto *form = new QFormLayout(formParent);
    for (const FieldSpec &f : fieldSpecs()) {
        auto *edit = new QLineEdit(formParent);
        edit->setObjectName(f.key);
        if (f.key == QLatin1String("PostCode"))
            KTCMPostCodeFormatter::setMaxLengthOnControl(f.maxLength, edit, true);
        else
            (new KTCMStringFormatter2(f.maxLength))->attachTo(edit);
        // Appended in the order of fieldSpecs(); field(), showSender() and saveTempSender() pair
        // the fields with the keys by index.
        m_fields << edit;
        auto *row = new QHBoxLayout;
        row->addWidget(edit, 1);
        QWidget *sub = nullptr;
        // "FirstName" gets no button of its own: eventFilter() shows the one beside "LastName" for
        // both fields.
        if (isNameKey(f.key) && f.key != QLatin1String("FirstName")) {
            auto *button = new QPushButton(vp::localizedString(QStringLiteral("NameDicButton")), formParent);
            // eventFilter() finds the button by this name, for example "JointName2DicButton", so
            // the two places must agree.
            button->setObjectName(f.key == QLatin1String("LastName") ? QStringLiteral("NameDicButton")
                                                                     : f.key + QStringLiteral("DicButton"));
            // Without focus of its own, the button can be clicked while the name field keeps the
            // focus that makes the button visible. The pick lists below follow the same rule.
            button->setFocusPolicy(Qt::NoFocus);
            connect(button, &QPushButton::clicked, this, [] {
                KTCMNameDicPanelController::nameDicPanelController()->show();
            });
            m_dicButtons << button;
            sub = button;
        }
        for (const auto &[fieldKey, listKey] : pickLists()) {
            if (fieldKey != f.key)
                continue;
            auto *popUp = new QComboBox(formParent);
            popUp->setObjectName(fieldKey + QStringLiteral("ListButton"));
            // The blank first entry is the resting state. setupPopUpButtons() keeps it when it
            // refills the list.
            popUp->addItem(QString());
            popUp->setFocusPolicy(Qt::NoFocus);
            connect(popUp, &QComboBox::activated, this, [this, popUp, edit](int index) {
                if (index <= 0)
                    return;
                edit->setFocus();
                edit->setText(popUp->itemText(index));
                // The field's formatter cuts the text to its limit.
                emit edit->editingFinished();
                // Back to blank, since the pop-up only offers texts and does not mirror the field.
                // Setting the index in code does not emit activated, so this slot is not entered
                // again.
                popUp->setCurrentIndex(0);
            });
            m_listPopUps << popUp;
            sub = popUp;
        }
        // One place beside the field is enough, because no name field has a pick list.
        if (sub)
            row->addWidget(sub);
        if (f.key == QLatin1String("PostCode")) {
            auto *button = new QPushButton(vp::localizedString(QStringLiteral("PostCodeToAddress")), formParent);
            button->setObjectName(QStringLiteral("PostCodeToAddress"));
            connect(button, &QPushButton::clicked, this, &KTCMSettingSenderTab::clickPostCodeToAddress);
            row->addWidget(button);
            connect(edit, &QLineEdit::editingFinished, this, &KTCMSettingSenderTab::postCodeTextFiledAction);
        } else if (f.key == QLatin1String("Address1")) {
            auto *button = new QPushButton(vp::localizedString(QStringLiteral("AddressToPostCode")), formParent);
            button->setObjectName(QStringLiteral("AddressToPostCodeButton"));
            connect(button, &QPushButton::clicked, this, &KTCMSettingSenderTab::clickAddressToPostCode);
            row->addWidget(button);
        }
        edit->installEventFilter(this);
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(edit, &QWidget::customContextMenuRequested, this,
                [this, edit](const QPoint &pos) { showFieldContextMenu(edit, pos); });
        form->addRow(f.label, row);
    }
}

QWidget *KTCMSettingSenderTab::firstField() const { return m_fields.value(0); }

// Gives null for a key that is not in fieldSpecs().
QLineEdit *KTCMSettingSenderTab::field(const QString &key) const
{
    const qsizetype i = fieldKeys().indexOf(key);
    return i >= 0 ? m_fields.value(i) : nullptr;
}

// Gives null for a field without a pick list; eventFilter() relies on this and asks for fields of
// every kind.
QComboBox *KTCMSettingSenderTab::listPopUp(const QString &key) const
{
    for (QComboBox *p : m_listPopUps)
        if (p->objectName() == key + QStringLiteral("ListButton"))
            return p;
    return nullptr;
}

// Without a current row this is the first sender, so the default button then acts on row 0.
int KTCMSettingSenderTab::selectedSender() const
{
    const int row = m_list->currentIndex().row();
    return row >= 0 ? row : 0;
}

int KTCMSettingSenderTab::defaultSender() const { return m_listModel->defaultRow(); }

void KTCMSettingSenderTab::showSenderAndSenderList(int index)
{
    if (m_tempSenders.isEmpty())
        return;
    // A pop-up without selection gives -1: show the default sender then, as
    // the design side prints it; a default outside the list shows the first.
    const int count = int(m_tempSenders.size());
    // With three senders and default 1, an index of -1 or 3 shows sender 1. With default 5 it
    // shows sender 0.
    if (index < 0 || index >= count)
        index = defaultSender() >= 0 && defaultSender() < count ? defaultSender() : 0;
    showSender(index);
    // The form is already filled and m_shownRow set. The flag keeps the row change from saving or
    // loading a second time.
    m_reloading = true;
    m_list->setCurrentIndex(m_listModel->index(index, KTCMSenderListModel::NameColumn));
    m_reloading = false;
}

void KTCMSettingSenderTab::showSender(int index)
{
    m_shownRow = index;
    const QVariantMap sender = m_tempSenders.value(index).toMap();
    // Every field is set, so a key the sender lacks clears what the previous sender left there.
    // setText() does not emit editingFinished, so filling the form starts no look-up.
    for (int i = 0; i < m_fields.size(); ++i)
        m_fields[i]->setText(sender.value(fieldKeys()[i]).toString());
    // The starting point for postCodeTextFiledAction(): as long as the code stays the same,
    // leaving the field looks nothing up.
    m_beforeEditPostCode = field(QStringLiteral("PostCode"))->text();
    hiddenDicButtons();
    m_senderView->verticalScrollBar()->setValue(0);
}

void KTCMSettingSenderTab::saveTempSender()
{
    const int row = m_shownRow >= 0 ? m_shownRow : 0;
    if (row >= m_tempSenders.size())
        return;
    // Starting from the existing map keeps values that have no field, such as "name".
    QVariantMap sender = m_tempSenders[row].toMap();
    for (int i = 0; i < m_fields.size(); ++i) {
        // A field being edited hands its text over through its formatter.
        const QString text = m_fields[i]->text();
        KTFormatter *f = KTFormatter::formatterOf(m_fields[i]);
        auto *formatted = dynamic_cast<KTCMFormattedStringProtocol *>(f);
        sender.insert(fieldKeys()[i], formatted ? formatted->formattedStringForObject(text) : text);
    }
    // The map above is a copy, so the changes count only once it is put back.
    m_tempSenders[row] = sender;
}

// A negative row counts as the first sender. It comes from the context menu when the click lies
// below the last row, where rowAt() gives -1.
void KTCMSettingSenderTab::clickDefaultSender(int row)
{
    // The marks change in place: the selected row stays selected.
    m_listModel->setDefaultRow(row < 0 ? 0 : row);
}

void KTCMSettingSenderTab::showListContextMenu(const QPoint &pos)
{
    const int clicked = m_list->rowAt(pos.y());
    QMenu menu(m_list);
    QAction *makeDefault = menu.addAction(vp::localizedString(QStringLiteral("MakeDefaultSender")));
    makeDefault->setObjectName(QStringLiteral("clickDefaultSender:"));
    connect(makeDefault, &QAction::triggered, this, [this, clicked] { clickDefaultSender(clicked); });
    // The position is in viewport coordinates, as rowAt() expects too, so the viewport does the
    // mapping. exec() returns after the choice, which lets the menu live on the stack.
    menu.exec(m_list->viewport()->mapToGlobal(pos));
}

void KTCMSettingSenderTab::showFieldContextMenu(QLineEdit *edit, const QPoint &pos)
{
    // The caller owns this menu, hence the delete after exec().
    QMenu *menu = edit->createStandardContextMenu();
    const QString key = edit->objectName();
    // The slot's type is left open so that both plain lambdas and member functions of this class
    // can be passed. The captured references are used only while this method runs.
    auto add = [&](const char *title, auto slot) {
        QAction *a = menu->addAction(QString::fromUtf8(title));
        connect(a, &QAction::triggered, this, slot);
    };
    if (isNameKey(key)) {
        menu->addSeparator();
        add("姓名辞書で氏名を引く...", [] { KTCMNameDicPanelController::nameDicPanelController()->show(); });
        QAction *gaiji = menu->addAction(QStringLiteral("人名外字入力..."));
        // The gaiji panel answers the card window's fields only.
        gaiji->setEnabled(false);
        gaiji->setToolTip(vp::localizedString(QStringLiteral("GaijiNotInSettingWindow")));
        menu->setToolTipsVisible(true);
    } else if (key == QLatin1String("PostCode")) {
        menu->addSeparator();
        add("郵便番号から住所を引く...", &KTCMSettingSenderTab::clickPostCodeToAddress);
    } else if (key == QLatin1String("Address1")) {
        menu->addSeparator();
        add("住所から郵便番号を引く...", &KTCMSettingSenderTab::clickAddressToPostCode);
    }
    menu->exec(edit->mapToGlobal(pos));
    delete menu;
}

void KTCMSettingSenderTab::setupPopUpButtons()
{
    // Reads the stored lists, so entries edited elsewhere in the window appear only after they
    // were stored and this method has run again.
    const QVariantMap lists = vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTInputLists"));
    for (const auto &[fieldKey, listKey] : pickLists()) {
        QComboBox *popUp = listPopUp(fieldKey);
        // Later entries move up as row 1 is removed, until only the blank one is left. Calling
        // this repeatedly therefore does not double the entries.
        while (popUp->count() > 1)
            popUp->removeItem(1);
        for (const QVariant &entry : lists.value(listKey).toList())
            popUp->addItem(entry.toString());
    }
}

// Hides both kinds together, so that eventFilter() can then show just the one that belongs to the
// focused field.
void KTCMSettingSenderTab::hiddenDicButtons()
{
    for (QPushButton *b : std::as_const(m_dicButtons))
        b->hide();
    for (QComboBox *p : std::as_const(m_listPopUps))
        p->hide();
}

bool KTCMSettingSenderTab::eventFilter(QObject *watched, QEvent *event)
{
    // A field's dictionary button or pick list shows while it has the focus.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        // An object that is no line edit gives an empty key, which matches neither a button nor a
        // pick list.
        const QString key = edit ? edit->objectName() : QString();
        QWidget *sub = nullptr;
        for (QPushButton *b : std::as_const(m_dicButtons))
            if (b->objectName() == key + QStringLiteral("DicButton")
                || (b->objectName() == QLatin1String("NameDicButton")
                    && (key == QLatin1String("LastName") || key == QLatin1String("FirstName"))))
                sub = b;
        if (!sub)
            sub = listPopUp(key);
        if (event->type() == QEvent::FocusIn) {
            hiddenDicButtons();
            if (sub)
                sub->show();
        } else if (sub && !sub->underMouse()) {
            // Reached only if the mouse is not over the button or list. When it is, the focus may
            // be leaving because of a click there, and hiding it now would lose that click.
            hiddenDicButtons();
        }
    }
    // The base class returns false, so the field still receives its focus event.
    return QObject::eventFilter(watched, event);
}

void KTCMSettingSenderTab::clickAddressToPostCode()
{
    QLineEdit *zip = field(QStringLiteral("PostCode"));
    // The three address lines are joined without a separator and looked up as one address.
    const QString address = field(QStringLiteral("Address1"))->text() + field(QStringLiteral("Address2"))->text()
        + field(QStringLiteral("Address3"))->text();
    if (address.isEmpty() || !m_zipDic)
        return;
    const QString office = field(QStringLiteral("CompanyName"))->text();
    QString selZip, subAddr;
    // A result of -1 or an empty code leaves the postal code field as it was.
    if (m_zipDic->lookupAddrOfficeZipSilentSelZipSubAddr(address, office, zip->text(), false, &selZip, &subAddr) != -1
        && !selZip.isEmpty()) {
        zip->setText(selZip);
        zip->setFocus();
        zip->end(false);
    }
    m_page->window()->raise();
    // Taking the code as the new starting point keeps a later leaving of the field from looking up
    // the address it came from.
    if (!zip->text().isEmpty())
        m_beforeEditPostCode = zip->text();
}

void KTCMSettingSenderTab::clickPostCodeToAddress()
{
    QLineEdit *zip = field(QStringLiteral("PostCode"));
    if (zip->text().isEmpty() || !m_zipDic)
        return;
    QString selZip, selAddr, selOffice;
    // Only a result of 0 fills the fields. The code is replaced by the one found, and the address
    // goes into "Address1" alone; the other two lines stay as they are.
    if (m_zipDic->lookupZipSilentDicSelZipSelAddrSelOffice(zip->text(), false, 0, &selZip, &selAddr, &selOffice) == 0) {
        QLineEdit *address = field(QStringLiteral("Address1"));
        zip->setText(selZip);
        address->setText(selAddr);
        // setFocus() can end the editing of the postal code field before it returns, so the
        // counter is raised just around that call.
        ++m_inputPostCodeCount;
        address->setFocus();
        --m_inputPostCodeCount;
        address->end(false);
        // A code without an office leaves the company name alone.
        if (!selOffice.isEmpty())
            field(QStringLiteral("CompanyName"))->setText(selOffice);
    }
    m_page->window()->raise();
}

void KTCMSettingSenderTab::postCodeTextFiledAction()
{
    const QString text = field(QStringLiteral("PostCode"))->text();
    // editingFinished also comes when the field is merely passed through or Return is pressed, so
    // an unchanged code ends here.
    if (text == m_beforeEditPostCode)
        return;
    // Read each time, so a change of the stored setting takes effect at the next edit.
    const QVariantMap helps = vp::UserDefaults::standard()
                                  .dictionaryForKey(QStringLiteral("KTInputSettings"))
                                  .value(QStringLiteral("SettingWindowSettings"))
                                  .toMap();
    // The look-up's own focus move ends the field's editing: the counter
    // keeps that from starting a second look-up.
    if (helps.value(QStringLiteral("AutoPostCode")).toBool() && !m_closeSenderView && m_inputPostCodeCount == 0) {
        // Set before the look-up, so that a nested call with the same text already returns at the
        // comparison above.
        m_beforeEditPostCode = text;
        clickPostCodeToAddress();
    }
    // The field is read again because the look-up can have replaced the code.
    m_beforeEditPostCode = field(QStringLiteral("PostCode"))->text();
}

void KTCMSettingSenderTab::store()
{
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    defaults.setInteger(defaultSender(), defaultSenderKey);
    defaults.synchronize();
    // The sender on display has its latest text only in the form, so it is fetched before the
    // array is stored.
    saveTempSender();
    defaults.setObject(m_tempSenders, sendersKey);
    defaults.synchronize();
    // The labels are edited in the list model and not in m_tempSenders, so they are added to the
    // stored senders in a second pass. Row i of the model must therefore stand for sender i; the
    // loop ends with the shorter of the two lists.
    QVariantList stored = defaults.arrayForKey(sendersKey);
    const QStringList names = m_listModel->names();
    for (int i = 0; i < names.size() && i < stored.size(); ++i) {
        QVariantMap sender = stored[i].toMap();
        sender.insert(QStringLiteral("name"), names[i]);
        stored[i] = sender;
    }
    defaults.setObject(stored, sendersKey);
    defaults.synchronize();
}
