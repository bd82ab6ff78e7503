// The back-side design step.
#include "KTNetPrint/KTNetPrintDesignSelectViewController.h"

#include "KTNetPrint/KTNetPrintStrings.h"

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

#include <climits>

namespace {
constexpr int TagRole = Qt::UserRole + 1;
constexpr int EntryRole = Qt::UserRole + 2;
constexpr int SerialRole = Qt::UserRole + 3;
} // namespace

KTNetPrintDesignSelectViewController::KTNetPrintDesignSelectViewController(QWidget *parent) : KTNPStepView(parent)
{
    setObjectName(QStringLiteral("KTNetPrintDesignSelectViewController"));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(KTNetPrintText("KTDesignSelectDescription"), this);
    title->setWordWrap(true);
    layout->addWidget(title);
    m_popup = new QComboBox(this);
    m_popup->setObjectName(QStringLiteral("designSelectPopupButton"));
    m_model = new QStandardItemModel(m_popup);
    m_popup->setModel(m_model);
    layout->addWidget(m_popup);
    m_quickLook = new QLabel(this);
    m_quickLook->setObjectName(QStringLiteral("quickLookImage"));
    m_quickLook->setAlignment(Qt::AlignCenter);
    m_quickLook->setMinimumSize(240, 160);
    layout->addWidget(m_quickLook, 1);
    m_progressIndicator = new QProgressBar(this);
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    m_progressIndicator->setRange(0, 0);
    m_progressIndicator->hide();
    layout->addWidget(m_progressIndicator);
    addButtonRow(true);
    connect(m_popup, &QComboBox::activated, this, [this] { didSelectPopUpMenu(); });
    // When the view loads.
    m_lastTimeSelectItemTag = NoSelect;
    m_isFirstSetUp = false;
}

void KTNetPrintDesignSelectViewController::showEvent(QShowEvent *event)
{
    KTNPStepView::showEvent(event);
    // A step shown again keeps its state.
    if (m_isFirstSetUp)
        return;
    nextButton()->setEnabled(false);
    fetchLists();
    setupDesignPopUp();
    m_isFirstSetUp = true;
}

void KTNetPrintDesignSelectViewController::fetchLists()
{
    m_openDesingData = datasource ? datasource->openingDesigns() : QList<KTNetPrintDesignSelectPopupData>();
    m_recentDesignData = datasource ? datasource->recentOpenDesigns() : QList<KTNetPrintDesignSelectPopupData>();
}

void KTNetPrintDesignSelectViewController::addItem(const QString &title, int tag, int entry)
{
    auto *item = new QStandardItem(title);
    item->setData(tag, TagRole);
    item->setData(entry, EntryRole);
    item->setData(QVariant::fromValue(m_nextSerial++), SerialRole);
    m_model->appendRow(item);
}

void KTNetPrintDesignSelectViewController::addSectionLabel(const QString &title)
{
    addItem(title, SectionLabel);
    QStandardItem *label = m_model->item(m_model->rowCount() - 1);
    label->setFlags(label->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
}

void KTNetPrintDesignSelectViewController::addSeparator()
{
    m_popup->insertSeparator(m_popup->count());
}

int KTNetPrintDesignSelectViewController::tagAt(int row) const
{
    const QVariant tag = m_model->index(row, 0).data(TagRole);
    return tag.isValid() ? tag.toInt() : -1;
}

quint64 KTNetPrintDesignSelectViewController::serialAt(int row) const
{
    return m_model->index(row, 0).data(SerialRole).toULongLong();
}

const KTNetPrintDesignSelectPopupData *KTNetPrintDesignSelectViewController::entryAt(int row) const
{
    const QVariant entry = m_model->index(row, 0).data(EntryRole);
    const int i = entry.isValid() ? entry.toInt() : -1;
    return i >= 0 && i < m_entries.size() ? &m_entries.at(i) : nullptr;
}

void KTNetPrintDesignSelectViewController::setupDesignPopUp()
{
    m_model->clear();
    m_entries.clear();
    // The hidden no-selection item is always first.
    addItem(KTNetPrintText("KTDesignPopUpNoSelectDesign"), NoSelect);
    if (auto *list = qobject_cast<QListView *>(m_popup->view()))
        list->setRowHidden(0, true);
    m_popup->setCurrentIndex(0);

    // Open designs; the frontmost one is chosen (the earlier on a tie).
    addSectionLabel(KTNetPrintText("KTDesignPopUpOpenDesign"));
    int front = INT_MAX;
    for (const KTNetPrintDesignSelectPopupData &data : std::as_const(m_openDesingData)) {
        m_entries.append(data);
        addItem(data.dispName, OpenDesign, int(m_entries.size() - 1));
        if (data.windowOrderIndex < front) {
            front = data.windowOrderIndex;
            m_popup->setCurrentIndex(m_model->rowCount() - 1);
        }
    }
    // Without open designs nothing is chosen here, so a rebuild keeps the
    // settled choice (do not print the back stays chosen).
    if (m_openDesingData.isEmpty())
        m_model->removeRow(m_model->rowCount() - 1);
    else
        didSelectPopUpMenu();

    // Recent files not already listed.
    addSectionLabel(KTNetPrintText("KTDesignPopUpRecentDesign"));
    bool addedRecent = false;
    for (const KTNetPrintDesignSelectPopupData &data : std::as_const(m_recentDesignData)) {
        if (checkContainMenuItemWithData(data))
            continue;
        m_entries.append(data);
        addItem(data.dispName, RecentDesign, int(m_entries.size() - 1));
        addedRecent = true;
    }
    if (!addedRecent)
        m_model->removeRow(m_model->rowCount() - 1);

    addSeparator();
    addItem(KTNetPrintText("KTDesignPopUpOtherDesign"), OtherDesign);
    addSeparator();
    addItem(KTNetPrintText("KTDesignPopUpNotPrintBack"), NotPrintBack);
}

bool KTNetPrintDesignSelectViewController::checkContainMenuItemWithData(const KTNetPrintDesignSelectPopupData &data) const
{
    if (data.designPath.isEmpty())
        return false;
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (const KTNetPrintDesignSelectPopupData *e = entryAt(row); e && e->designPath == data.designPath)
            return true;
    return false;
}

void KTNetPrintDesignSelectViewController::didSelectPopUpMenu()
{
    const int row = m_popup->currentIndex();
    const quint64 serial = serialAt(row);
    if (serial != 0 && serial == m_lastTimeSelectPopupItem)
        return;
    m_quickLook->clear();
    m_lastTimeSelectPopupItem = serial;
    switch (tagAt(row)) {
    case OpenDesign:
        if (const KTNetPrintDesignSelectPopupData *e = entryAt(row)) {
            const KTNetPrintDesignSelectPopupData data = *e;
            selectedOpenDesign(data);
            m_lastSelectOpenData = data;
            m_lastTimeSelectItemTag = OpenDesign;
        }
        break;
    case RecentDesign:
        if (const KTNetPrintDesignSelectPopupData *e = entryAt(row); e && delegate)
            delegate->selectedRecentDesignType(e->designPath);
        break;
    case OtherDesign:
        if (delegate)
            delegate->selectedOtherDesignType();
        break;
    case NoSelect:
        nextButton()->setEnabled(false);
        m_lastTimeSelectItemTag = NoSelect;
        break;
    case NotPrintBack:
        nextButton()->setEnabled(true);
        m_lastTimeSelectItemTag = NotPrintBack;
        break;
    default:
        break;
    }
}

void KTNetPrintDesignSelectViewController::selectedOpenDesign(const KTNetPrintDesignSelectPopupData &data)
{
    nextButton()->setEnabled(true);
    if (m_designWindowController != data.windowController)
        m_designWindowController = data.windowController;
    startProgress();
    // The spinner shows first; a picture that comes after the user moved
    // on to another design is dropped.
    QPointer<QObject> wanted = data.windowController;
    QPointer<KTNetPrintDesignSelectViewController> self(this);
    QTimer::singleShot(0, this, [self, wanted] {
        if (!self)
            return;
        if (wanted && self->m_designWindowController == wanted && self->delegate) {
            const QImage image = self->delegate->designWindowQuickLook(wanted);
            if (self && self->m_designWindowController == wanted && !image.isNull())
                self->m_quickLook->setPixmap(QPixmap::fromImage(image.scaled(
                    self->m_quickLook->size().expandedTo(QSize(1, 1)), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        }
        if (self)
            self->stopProgress();
    });
}

void KTNetPrintDesignSelectViewController::startProgress() { m_progressIndicator->show(); }

void KTNetPrintDesignSelectViewController::stopProgress() { m_progressIndicator->hide(); }

void KTNetPrintDesignSelectViewController::openDesignFileProc(const std::optional<KTNetPrintDesignSelectPopupData> &data)
{
    fetchLists();
    setupDesignPopUp();
    if (data && selectDataItem(*data, OpenDesign)) {
        // The rebuilt item carries the window controller the lists gave.
        const KTNetPrintDesignSelectPopupData *e = entryAt(m_popup->currentIndex());
        const KTNetPrintDesignSelectPopupData chosen = e ? *e : *data;
        m_lastSelectOpenData = chosen;
        selectedOpenDesign(chosen);
        m_lastTimeSelectItemTag = OpenDesign;
    } else {
        selectLastTimeItem();
    }
    m_lastTimeSelectPopupItem = serialAt(m_popup->currentIndex());
}

void KTNetPrintDesignSelectViewController::errorOpenDesign()
{
    selectLastTimeItem();
    m_lastTimeSelectPopupItem = serialAt(m_popup->currentIndex());
}

void KTNetPrintDesignSelectViewController::selectLastTimeItem()
{
    switch (m_lastTimeSelectItemTag) {
    case NotPrintBack:
        m_popup->setCurrentIndex(m_popup->count() - 1);
        nextButton()->setEnabled(true);
        break;
    case NoSelect:
        m_popup->setCurrentIndex(0);
        nextButton()->setEnabled(false);
        break;
    case OpenDesign:
        if (m_lastSelectOpenData && selectDataItem(*m_lastSelectOpenData, OpenDesign))
            selectedOpenDesign(*m_lastSelectOpenData);
        break;
    default:
        break;
    }
}

bool KTNetPrintDesignSelectViewController::selectDataItem(const KTNetPrintDesignSelectPopupData &data, int tag)
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const KTNetPrintDesignSelectPopupData *e = entryAt(row);
        if (!e)
            continue;
        const bool same = !e->designPath.isEmpty()
                              ? e->designPath == data.designPath && tagAt(row) == tag
                              : e->windowController == data.windowController && e->dispName == data.dispName
                                    && tagAt(row) == tag;
        if (same) {
            m_popup->setCurrentIndex(row);
            return true;
        }
    }
    return false;
}

QObject *KTNetPrintDesignSelectViewController::selectDesignWindoContoller() const
{
    const int row = m_popup->currentIndex();
    if (tagAt(row) != OpenDesign)
        return nullptr;
    const KTNetPrintDesignSelectPopupData *e = entryAt(row);
    return e ? e->windowController.data() : nullptr;
}
