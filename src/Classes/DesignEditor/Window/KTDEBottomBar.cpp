// The bottom bar's widgets and their filling.
#include "Classes/DesignEditor/Window/KTDEBottomBar.h"

#include "Classes/DesignEditor/Window/KTDEEnabledColorTransformer.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/DocumentController.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>

#include <algorithm>

namespace {
// The keys are read as UTF-8 because one of them ends in the character "…".
QString text(const char *key) { return vp::localizedString(QString::fromUtf8(key)); }

// The counter's format: "%1$lu" and "%2$lu" by position, else "%lu" in order.
QString counterText(qulonglong count, qulonglong index)
{
    QString format = text("numberOfCards:%lu / %lu");
    // Numbered placeholders let a translation swap the two values: "%2$lu / %1$lu" with count 120
    // and index 5 gives "5 / 120".
    if (format.contains(QStringLiteral("$lu")))
        return format.replace(QStringLiteral("%1$lu"), QString::number(count))
            .replace(QStringLiteral("%2$lu"), QString::number(index));
    format.replace(format.indexOf(QStringLiteral("%lu")), 3, QString::number(count));
    // The first placeholder is already replaced by digits, so the same search now finds the
    // second: "%lu / %lu" becomes "120 / %lu", then "120 / 5". A format with one placeholder shows
    // the count alone.
    const int second = int(format.indexOf(QStringLiteral("%lu")));
    if (second >= 0)
        format.replace(second, 3, QString::number(index));
    return format;
}
} // namespace

KTDEBottomBarPopUp::KTDEBottomBarPopUp(QWidget *parent) : QComboBox(parent)
{
    // The minimum width depends on the current entry, so the layout has to ask for it again after
    // each change.
    connect(this, &QComboBox::currentIndexChanged, this, [this] { updateGeometry(); });
}

QSize KTDEBottomBarPopUp::minimumSizeHint() const
{
    // The minimum contents length counts average Latin letters; a Japanese
    // entry needs its own width: its text and icon, and what the style
    // draws around the text field (frame, arrow).
    const QSize base = QComboBox::minimumSizeHint();
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style is asked to lay out a box at least as wide as the base hint, so that a widget not
    // yet laid out still gives a usable text field.
    option.rect = QRect(QPoint(0, 0), QSize(std::max(width(), base.width()), base.height()));
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    int text = fontMetrics().horizontalAdvance(currentText());
    if (!itemIcon(currentIndex()).isNull())
        text += iconSize().width() + 4;
    // The box width less the field width is what the style needs for itself. With a box of 200, a
    // field of 170 and a text of 230, the result is 230 + 30 = 260.
    const int whole = text + (option.rect.width() - field.width());
    return QSize(std::max(base.width(), whole), base.height());
}

QSize KTDEBottomBarPopUp::sizeHint() const
{
    const QSize base = QComboBox::sizeHint();
    // Keeps the preferred width from falling below the minimum, which may have grown for a long
    // entry.
    return QSize(std::max(base.width(), minimumSizeHint().width()), base.height());
}

void KTDEBottomBarPopUp::showPopup()
{
    // The warning stays in the model so that the closed pop-up can show it, and only its row in
    // the list is hidden. Every row is set, shown or hidden, since the entries may have been
    // rebuilt since the last opening.
    if (auto *list = qobject_cast<QListView *>(view()))
        for (int i = 0; i < count(); ++i)
            list->setRowHidden(i, itemData(i, KTDEBottomBar::TagRole).toInt() == KTDEBottomBar::WarningTag);
    QComboBox::showPopup();
}

KTDEBottomBar::KTDEBottomBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KTDEBottomBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    m_printTargetLabel = new QLabel(text("KTDEBottomBarPrintTarget"), this);
    m_printTargetLabel->setObjectName(QStringLiteral("printTargetLabel"));
    layout->addWidget(m_printTargetLabel);
    m_books = new KTDEBottomBarPopUp(this);
    m_books->setObjectName(QStringLiteral("addressBookPopUp"));
    m_books->setMinimumContentsLength(16);
    layout->addWidget(m_books);
    // activated is sent for a user's choice only, so the setCurrentIndex calls made while filling
    // the pop-up do not come back as commands.
    connect(m_books, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { prv_selectPopUpItem(i); });
    layout->addStretch(1);
    const char *arrows[4] = {"⏮", "◀", "▶", "⏭"};
    // The button's index is the segment sent with moveRecord, so the order of the arrows has to
    // match the segments of KTDEContactListAccessor::moveRecord().
    for (int i = 0; i < 4; ++i) {
        m_move[i] = new QToolButton(this);
        m_move[i]->setText(QString::fromUtf8(arrows[i]));
        connect(m_move[i], &QToolButton::clicked, this, [this, i] { emit moveRecord(i); });
        layout->addWidget(m_move[i]);
        // Placed after the second button, the counter stands between the backward and the forward
        // arrows.
        if (i == 1) {
            m_counter = new QLabel(this);
            m_counter->setObjectName(QStringLiteral("counter"));
            layout->addWidget(m_counter);
        }
    }
    // Only notes the book; updatePopUp() leaves it out later. The sender has to pass a pointer
    // converted from KTDEContactListSource itself, since a cast back from void* does not adjust
    // the address of another base or derived type.
    m_exclusionObserver = vp::ScopedObserver(getExclusionNotificationName(), nullptr, [this](const vp::Notification &n) {
        m_exclusion = static_cast<KTDEContactListSource *>(const_cast<void *>(n.object));
    });
    // Starts in the unbound state, with counter and buttons hidden. It uses the label, the pop-up,
    // the counter and the buttons, so it comes after all of them are made.
    update(KTDEContactListAccessor());
    rebuildPopUp();
}

QStringList KTDEBottomBar::newRecentContactListData()
{
    QStringList out;
    for (const QString &path : vp::DocumentController::shared().recentDocumentPaths())
        if (QFileInfo(path).suffix().startsWith(QLatin1String("vrb")))
            out.append(path);
    return out;
}

void KTDEBottomBar::update(const KTDEContactListAccessor &bound)
{
    m_bound = bound;
    const bool on = bound.hasContactList();
    m_counter->setVisible(on);
    for (QToolButton *b : m_move)
        b->setVisible(on);
    const KTDEContactListAccessor::MoveButtonState state = bound.moveButtonState();
    // Both flags are needed: with nothing selected the accessor may leave segments true and clear
    // only enabled.
    for (int i = 0; i < 4; ++i)
        m_move[i]->setEnabled(state.enabled && state.segments[i]);
    m_counter->setText(on ? counterText(bound.arrangedObjects().size(), bound.displayingContactIndex()) : QString());
    // The label of the pop-up is black while a book is bound, grey otherwise.
    if (auto transformer = KTDEEnabledColorTransformer::valueTransformerForName(QStringLiteral("BlackOrGrayTransformer"))) {
        QPalette palette = m_printTargetLabel->palette();
        palette.setColor(QPalette::WindowText, transformer->transformedValue(on ? 1 : 0));
        m_printTargetLabel->setPalette(palette);
    }
    // The selection of the pop-up follows the binding.
    for (int i = 0; i < m_books->count(); ++i)
        if (m_books->itemData(i, TagRole).toInt() == OpenBookTag &&
            m_books->itemData(i).value<QObject *>() == bound.source()) {
            // Blocking keeps this change silent for listeners, but also stops the connection that
            // updates the geometry, hence the explicit call below. If the bound book has no entry,
            // the selection stays as it was.
            const QSignalBlocker block(m_books);
            m_books->setCurrentIndex(i);
            m_books->updateGeometry();
        }
}

void KTDEBottomBar::updatePopUp(QList<KTDEContactListSource *> sources)
{
    // Each list is a new one: the excluded book is left out of it once.
    if (!sources.isEmpty() && m_exclusion)
        sources.removeOne(m_exclusion.data());
    // The books are held through QPointer, so one that closes before the next list arrives turns
    // null and rebuildPopUp() skips it.
    m_sources.clear();
    for (KTDEContactListSource *s : sources)
        m_sources.append(s);
    // Forgotten even if the list was empty or did not contain the book, so it does not affect
    // later lists.
    m_exclusion = nullptr;
    rebuildPopUp();
}

void KTDEBottomBar::addLabelToPopUp(const QString &title)
{
    m_books->addItem(title);
    const int row = m_books->count() - 1;
    m_books->setItemData(row, LabelTag, TagRole);
    m_books->setItemData(row, QColor(Qt::gray), Qt::ForegroundRole);
    // Without flags the heading can be neither highlighted nor chosen in the list.
    if (auto *model = qobject_cast<QStandardItemModel *>(m_books->model()))
        model->item(row)->setFlags(Qt::NoItemFlags);
}

void KTDEBottomBar::addWarningToPopUp()
{
    m_books->addItem(style()->standardIcon(QStyle::SP_MessageBoxWarning), text("No Contacts"));
    const int row = m_books->count() - 1;
    m_books->setItemData(row, WarningTag, TagRole);
    m_books->setItemData(row, QColor(Qt::red), Qt::ForegroundRole);
    // Made current so that the closed pop-up shows the warning although showPopup() hides its row.
    m_books->setCurrentIndex(row);
}

// Builds all entries anew from m_sources, m_bound and the recent documents. Each entry gets a tag
// that tells prv_selectPopUpItem() how to read its data: an object pointer for an open book, a
// path for a recent file.
void KTDEBottomBar::rebuildPopUp()
{
    m_rebuilding = true;
    const QSignalBlocker block(m_books);
    m_books->clear();
    QList<KTDEContactListSource *> open;
    for (const auto &s : std::as_const(m_sources))
        if (s)
            open.append(s);
    QStringList openPaths;
    if (!open.isEmpty()) {
        addLabelToPopUp(text("Open Contacts"));
        // Starts at the row after the heading, the first book, which stays selected if the bound
        // one is not listed. With the heading in row 0 and the second book bound, it becomes 2.
        int selected = m_books->count();
        for (KTDEContactListSource *s : open) {
            m_books->addItem(s->displayName(), QVariant::fromValue(static_cast<QObject *>(s)));
            m_books->setItemData(m_books->count() - 1, OpenBookTag, TagRole);
            if (s == m_bound.source())
                selected = m_books->count() - 1;
            // Absolute paths on both sides let a file count as open even if one of the two names
            // it by a relative path.
            if (!s->filePath().isEmpty())
                openPaths.append(QFileInfo(s->filePath()).absoluteFilePath());
        }
        m_books->setCurrentIndex(selected);
    } else {
        addWarningToPopUp();
    }
    const QStringList recent = newRecentContactListData();
    if (!recent.isEmpty()) {
        addLabelToPopUp(text("Recent Contacts"));
        // The row is remembered before files are added, so the heading can be taken out again if
        // every recent file turns out to be open already.
        const int label = m_books->count() - 1;
        bool added = false;
        for (const QString &path : recent) {
            if (openPaths.contains(QFileInfo(path).absoluteFilePath()))
                continue;
            m_books->addItem(QFileInfo(path).fileName(), path);
            m_books->setItemData(m_books->count() - 1, RecentFileTag, TagRole);
            added = true;
        }
        if (!added)
            m_books->removeItem(label);
    }
    m_books->insertSeparator(m_books->count());
    m_books->addItem(text("Open Others Contacts…"));
    m_books->setItemData(m_books->count() - 1, OpenOthersTag, TagRole);
    m_rebuilding = false;
    // Signals were blocked: the pop-up's width follows its entry here.
    m_books->updateGeometry();
}

QList<int> KTDEBottomBar::popUpTags() const
{
    QList<int> tags;
    // An entry without a tag, such as the separator, reads as 0 and is left out; the tags in use
    // start at 1.
    for (int i = 0; i < m_books->count(); ++i)
        if (const int tag = m_books->itemData(i, TagRole).toInt())
            tags.append(tag);
    return tags;
}

void KTDEBottomBar::prv_selectPopUpItem(int index)
{
    const int tag = m_books->itemData(index, TagRole).toInt();
    switch (tag) {
    case OpenBookTag: {
        auto *source = qobject_cast<KTDEContactListSource *>(m_books->itemData(index).value<QObject *>());
        // Choosing the book that is already bound sends nothing.
        if (source && source != m_bound.source())
            emit addressBookChosen(source);
        break;
    }
    case RecentFileTag: emit recentFileChosen(m_books->itemData(index).toString()); break;
    case OpenOthersTag: emit openOthersChosen(); break;
    default: break;
    }
    // The pop-up keeps showing the bound address book, not the chosen command.
    rebuildPopUp();
}
