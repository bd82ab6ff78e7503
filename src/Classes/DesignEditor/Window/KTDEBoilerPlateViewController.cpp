/*
 * Fills a category menu, a file table and a read-only text pane from one root folder, each feeding
 * the next: choosing a category reloads the table and selects its first row, and that selection
 * loads the file into the pane. The input button hands the pane's text to the delegate, so what is
 * shown is what is submitted. The folder listing is read from disk at each lookup, while the file
 * names of the current category are kept so that table rows can be traced back to files. The index
 * of the last category is shared by all pickers. setupWithContentsDirectoryURL must run before the
 * lists have content.
 */
#include "Classes/DesignEditor/Window/KTDEBoilerPlateViewController.h"

#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/Util/KTContentsPathManager.h"
#include "KTCommon/KTConvertUtil.h"
#include "KTOperation/KTOperationAPIConstants.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Paths.h"

#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Returns a reference, so selectCategory can assign through the call.
int &lastCategory()
{
    static int index = 0; // kept for the run, not saved
    return index;
}

QString text(const char *key) { return vp::localizedString(QString::fromLatin1(key)); }

// UTF-16 in the byte order of its byte-order mark (big-endian without one).
QString readUtf16(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = f.readAll();
    QStringConverter::Encoding encoding = QStringConverter::Utf16BE;
    if (bytes.startsWith("\xFF\xFE"))
        encoding = QStringConverter::Utf16LE;
    QStringDecoder decode(encoding);
    QString out = decode(bytes);
    // Malformed text gives a null string instead of a partly decoded one.
    if (decode.hasError())
        return QString();
    // A mark left in the text would reach the delegate as an invisible first character.
    if (out.startsWith(QChar(0xFEFF)))
        out.remove(0, 1);
    return out;
}

} // namespace

KTDEBoilerPlateViewController::KTDEBoilerPlateViewController(QWidget *parent)
    : QWidget(parent), m_categoryPopUpButton(new QComboBox(this)), m_fileNameTableView(new QTableWidget(this)),
      m_fileContentsTextField(new QPlainTextEdit(this)),
      m_inputButton(new QPushButton(text("KTDEBoilerPlateInputButton"), this)),
      m_cancelButton(new QPushButton(text("Cancel"), this))
{
    setObjectName(QStringLiteral("KTDEBoilerPlateView"));
    m_fileNameTableView->setColumnCount(1);
    m_fileNameTableView->horizontalHeader()->hide();
    m_fileNameTableView->horizontalHeader()->setStretchLastSection(true);
    m_fileNameTableView->verticalHeader()->hide();
    m_fileNameTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_fileNameTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_fileNameTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_fileContentsTextField->setReadOnly(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_inputButton);
    auto *lists = new QHBoxLayout;
    lists->addWidget(m_fileNameTableView, 1);
    lists->addWidget(m_fileContentsTextField, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_categoryPopUpButton);
    layout->addLayout(lists);
    layout->addLayout(buttons);
    resize(520, 320);
    // activated is emitted for the user's choices only, not for setCurrentIndex, which is why
    // setSelectedCategory and the set-up call selectCategory themselves.
    connect(m_categoryPopUpButton, &QComboBox::activated, this, [this] { selectCategory(); });
    connect(m_fileNameTableView, &QTableWidget::itemSelectionChanged, this, [this] { tableViewSelectionDidChange(); });
    connect(m_inputButton, &QPushButton::clicked, this, [this] { clickInputButton(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { clickCancelButton(); });
}

KTDEBoilerPlateViewController::~KTDEBoilerPlateViewController()
{
    m_url.clear();
    m_delegate = nullptr;
}

QString KTDEBoilerPlateViewController::contentsCollectionOfSentences()
{
    return KTContentsPathManager::sharedContentsPathManager()->contentsCollectionOfSentences();
}

int KTDEBoilerPlateViewController::lastSelectedCategory() { return lastCategory(); }

KTDEBoilerPlateViewController *KTDEBoilerPlateViewController::showTemplatePopover(QWidget *view,
                                                                                   KTDEBoilerPlateDelegate *controller,
                                                                                   QPointer<QWidget> &popover)
{
    // A transient popup: it closes when the user clicks elsewhere.
    auto *frame = new QWidget(view ? view->window() : nullptr, Qt::Popup);
    // Closing the popup deletes the frame and the picker inside it, so the returned pointer is
    // good only until then; the QPointer in popover turns null by itself.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    auto *picker = new KTDEBoilerPlateViewController(frame);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(picker);
    const int last = lastCategory(); // the set-up below chooses the first category
    picker->setupWithContentsDirectoryURL(contentsCollectionOfSentences());
    // The set-up has just stored 0 as the last category; this selects the remembered one and
    // stores it again.
    picker->setSelectedCategory(last);
    picker->setDelegate(controller);
    popover = frame;
    frame->adjustSize();
    if (view)
        frame->move(view->mapToGlobal(QPoint(0, view->height()))); // below the view
    frame->show();
    picker->fileNameTableView()->setFocus();
    return picker;
}

void KTDEBoilerPlateViewController::setupWithContentsDirectoryURL(const QString &folder)
{
    // Must be set first, since categories() reads it. Adding items to the emptied menu makes the
    // first one current.
    m_url = folder;
    m_categoryPopUpButton->clear();
    m_categoryPopUpButton->addItems(categories());
    selectCategory();
}

void KTDEBoilerPlateViewController::setSelectedCategory(int index)
{
    m_categoryPopUpButton->setCurrentIndex(index);
    selectCategory();
}

void KTDEBoilerPlateViewController::selectCategory()
{
    // Without this, row 0 could stay selected across the reload; selectRow(0) would then signal no
    // change and the pane would keep the previous category's text.
    m_fileNameTableView->clearSelection();
    reloadTable();
    // An empty table sends no selection change of its own, so the pane is emptied by a direct
    // call.
    if (m_fileNameTableView->rowCount() > 0)
        m_fileNameTableView->selectRow(0);
    else
        tableViewSelectionDidChange();
    // With no current item the index is -1, which is stored as 0.
    lastCategory() = std::max(0, m_categoryPopUpButton->currentIndex());
}

QString KTDEBoilerPlateViewController::selectedCategory() const { return m_categoryPopUpButton->currentText(); }

QStringList KTDEBoilerPlateViewController::categoryFolders() const
{
    // QDir takes an empty path as the current directory, whose entries would otherwise show up as
    // categories.
    if (m_url.isEmpty())
        return {};
    QStringList names = QDir(m_url).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    names.erase(std::remove_if(names.begin(), names.end(), [](const QString &n) { return n.startsWith(QLatin1Char('.')); }),
                names.end());
    // Character by character, so "10" sorts before "9"; prefixes of equal length keep the intended
    // order.
    std::sort(names.begin(), names.end()); // plain comparison of the names
    return names;
}

QStringList KTDEBoilerPlateViewController::categories() const
{
    const QStringList folders = categoryFolders();
    // The menu then holds the single entry "0". With no folders to search, its table stays empty.
    if (folders.isEmpty())
        return {QStringLiteral("0")};
    QStringList titles;
    for (const QString &folder : folders) {
        const QString value = KTConvertUtil::convertFileNameByPlist(folder);
        // A value of "01_Greetings" gives "Greetings". Values of three characters or fewer are
        // left out, so a menu index need not equal a folder index; folders are therefore found by
        // key, not by position.
        if (value.size() > 3) // a three-character ordering prefix, then the title
            titles.append(value.mid(3));
    }
    return titles;
}

QString KTDEBoilerPlateViewController::categoryKey() const
{
    // The menu title goes through the conversion table as well, and the result is searched for in
    // the unconverted folder names.
    return KTConvertUtil::convertFileNameByPlist(selectedCategory());
}

QStringList KTDEBoilerPlateViewController::fileNamesWithCategory(const QString &categoryKey) const
{
    if (categoryKey.isEmpty())
        return {};
    for (const QString &folder : categoryFolders()) {
        // A substring test, since the folder name carries more than the key. The first match in
        // name order wins, even if it has no text files. contentsOfFileName must keep the same
        // test and order, or the listed names would be looked up in another folder.
        if (!folder.contains(categoryKey))
            continue;
        QStringList files;
        const QDir dir(QDir(m_url).filePath(folder));
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
            if (name.endsWith(QStringLiteral("txt"), Qt::CaseInsensitive))
                files.append(name);
        // The file manager's order: by the user's language, numbers by value.
        QCollator collator(QLocale(QLocale::Japanese, QLocale::Japan));
        // Puts "2.txt" before "10.txt".
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::sort(files.begin(), files.end(), collator);
        return files;
    }
    return {};
}

QString KTDEBoilerPlateViewController::contentsOfFileName(const QString &fileName, const QString &categoryKey) const
{
    // Only a name directly inside the category folder is accepted, not a path.
    if (categoryKey.isEmpty() || fileName.contains(QLatin1Char('/')))
        return QString();
    for (const QString &folder : categoryFolders())
        if (folder.contains(categoryKey))
            return readUtf16(QDir(QDir(m_url).filePath(folder)).filePath(fileName));
    return QString();
}

QString KTDEBoilerPlateViewController::fileNameFromConversionTable(int row) const
{
    if (row < 0 || row >= m_fileNames.size())
        return QString();
    const QString value = KTConvertUtil::convertFileNameByPlist(m_fileNames.at(row));
    const qsizetype dot = value.lastIndexOf(QLatin1Char('.'));
    // Cuts at the last dot only: "Thanks.v2.txt" becomes "Thanks.v2". A value without a dot, or
    // with its only dot in front, stays whole.
    return dot > 0 ? value.left(dot) : value;
}

void KTDEBoilerPlateViewController::reloadTable()
{
    // Row i of the table shows entry i of m_fileNames. The cells hold converted names, so the file
    // itself can be found only through this list; both must change together.
    m_fileNames = fileNamesWithCategory(categoryKey());
    m_fileNameTableView->setRowCount(int(m_fileNames.size()));
    for (int row = 0; row < m_fileNames.size(); ++row)
        m_fileNameTableView->setItem(row, 0, new QTableWidgetItem(fileNameFromConversionTable(row)));
}

void KTDEBoilerPlateViewController::tableViewSelectionDidChange()
{
    const QList<QTableWidgetItem *> chosen = m_fileNameTableView->selectedItems();
    // value() gives an empty name for a row outside the list, where at() would assert.
    m_fileContentsTextField->setPlainText(
        chosen.isEmpty() ? QString() : contentsOfFileName(m_fileNames.value(chosen.first()->row()), categoryKey()));
}

void KTDEBoilerPlateViewController::clickInputButton()
{
    const QList<QTableWidgetItem *> chosen = m_fileNameTableView->selectedItems();
    // The report carries the shown name of the text, not its contents, and goes out even with no
    // delegate or no row selected.
    KTDEUsageReport::send(kDesignWindowTextTemplateSelectFunctionNo, QString::fromLatin1(KTDEUsageReport::kClickActionID),
                          chosen.isEmpty() ? QString() : fileNameFromConversionTable(chosen.first()->row()), QString());
    // With no row selected the delegate receives an empty string. The popup is not closed here.
    if (m_delegate)
        m_delegate->didSubmitString(m_fileContentsTextField->toPlainText());
}

void KTDEBoilerPlateViewController::clickCancelButton()
{
    // Passes no text and leaves the popup as it is.
    if (m_delegate)
        m_delegate->didCancel();
}
