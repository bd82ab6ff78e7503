/*
 * Builds the export dialog in code and answers what the user picked: path, type, encoding, line
 * ending and target. The getters read the widgets directly, so there is no second copy of the
 * choices to keep in step. A change of type goes through fitExtension, which rewrites the path's
 * ending and locks the encoding pop-up where the type fixes it. accept checks the path and closes
 * the dialog only when every check passes; both ways of closing store the folder.
 */
#include "Classes/Exchange/UI/KTCMExportPanelController.h"

#include "Classes/Exchange/UI/KTCMEncodingPopUpButton.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kCurDirKey = QStringLiteral("EXPPANEL_CURDIR");
// The encoding the panel offers first: the Shift_JIS entry of its pop-up.
constexpr vp::Encoding kDefaultEncoding = vp::Encoding::ShiftJIS_IANA;

QButtonGroup *radioRow(QWidget *parent, QHBoxLayout *row, const QList<QPair<QString, int>> &items, int checked)
{
    // Radio buttons under one parent exclude each other unless they are grouped. The line-ending
    // and target rows share the dialog as parent, so without a group for each row a choice in one
    // would clear the other.
    auto *group = new QButtonGroup(parent);
    for (const auto &[title, id] : items) {
        auto *b = new QRadioButton(title, parent);
        group->addButton(b, id);
        row->addWidget(b);
        b->setChecked(id == checked);
    }
    return group;
}

} // namespace

KTCMExportPanelController::KTCMExportPanelController(const QString &proposedName, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("KTCMExportPanel"));
    setWindowTitle(QStringLiteral("書き出す"));
    auto *form = new QFormLayout(this);

    // A stored folder that has since gone, or is now a plain file, gives way to the documents
    // folder.
    QString folder = vp::UserDefaults::standard().objectForKey(kCurDirKey).toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = vp::Paths::documentsDirectory();
    auto *pathRow = new QHBoxLayout;
    // The .csv ending matches the first entry of the type pop-up, since fitExtension runs only
    // once the type changes.
    m_path = new QLineEdit(QDir(folder).filePath(proposedName + QStringLiteral(".csv")), this);
    m_path->setObjectName(QStringLiteral("exportPath"));
    auto *choose = new QPushButton(QStringLiteral("選択…"), this);
    connect(choose, &QPushButton::clicked, this, &KTCMExportPanelController::chooseFile);
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(choose);
    form->addRow(QStringLiteral("ファイル:"), pathRow);

    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("docTypeList"));
    m_type->addItem(QStringLiteral("カンマ区切り形式"), int(CSV));
    m_type->addItem(QStringLiteral("タブ区切り形式"), int(TabText));
    m_type->addItem(QStringLiteral("vCard Ver2.1形式"), int(VCard21));
    m_type->addItem(QStringLiteral("vCard Ver3.0形式"), int(VCard30));
    m_type->addItem(QStringLiteral("ContactXML1.1形式"), int(ContactXML));
    // Connected after the entries are in: the first addItem moves the index from -1 to 0, and
    // fitExtension would then use m_encoding, which is not created yet.
    connect(m_type, &QComboBox::currentIndexChanged, this, &KTCMExportPanelController::fitExtension);
    form->addRow(QStringLiteral("フォーマット:"), m_type);

    m_encoding = new KTCMEncodingPopUpButton(this);
    m_encoding->setObjectName(QStringLiteral("encodeList"));
    m_encoding->setEncoding(kDefaultEncoding, false);
    form->addRow(QStringLiteral("テキストエンコーディング:"), m_encoding);

    auto *lineRow = new QHBoxLayout;
    m_lineEnd = radioRow(this, lineRow, {{QStringLiteral("LF"), LF}, {QStringLiteral("CR"), CR}, {QStringLiteral("CR+LF"), CRLF}},
                         CRLF);
    form->addRow(QStringLiteral("改行コード:"), lineRow);

    auto *targetRow = new QHBoxLayout;
    m_target = radioRow(this, targetRow,
                        {{QStringLiteral("すべての連絡先"), 0}, {QStringLiteral("リストに表示している連絡先"), 1}}, 0);
    form->addRow(QStringLiteral("書き出す連絡先:"), targetRow);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("書き出す…"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

void KTCMExportPanelController::setupCtrl(const QString &documentsFolder)
{
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    defaults.setInteger(qint64(kDefaultEncoding), QStringLiteral("EXPPANEL_ENCTYPE"));
    defaults.setObject(documentsFolder, kCurDirKey);
    defaults.setInteger(0, QStringLiteral("EXPPANEL_TARGET"));
}

QString KTCMExportPanelController::extensionOfType(int type)
{
    // The default branch serves tab text as well as any number that is no document type.
    switch (type) {
    case CSV: return QStringLiteral("csv");
    case ContactXML: return QStringLiteral("xml");
    case VCard21:
    case VCard30: return QStringLiteral("vcf");
    default: return QStringLiteral("txt");
    }
}

int KTCMExportPanelController::fileTypeIndex() const
{
    // The item's data is the DocType tag, not its position: the first entry gives 5 (CSV), not 0.
    // Entries can therefore be reordered without changing what callers get.
    return m_type->currentData().toInt();
}

vp::Encoding KTCMExportPanelController::encoding() const
{
    // The pop-up's own selection is left alone for vCard 3.0, so it counts again as soon as
    // another type is chosen.
    return fileTypeIndex() == VCard30 ? vp::Encoding::UTF8 : m_encoding->encoding();
}

int KTCMExportPanelController::lineEnd() const
{
    return m_lineEnd->checkedId();
}

QString KTCMExportPanelController::lineEndText() const
{
    switch (lineEnd()) {
    case LF:
        return QStringLiteral("\n");
    case CR:
        return QStringLiteral("\r");
    default:
        return QStringLiteral("\r\n");
    }
}

int KTCMExportPanelController::exportTarget() const
{
    return m_target->checkedId();
}

QString KTCMExportPanelController::filePath() const
{
    return m_path->text().trimmed();
}

void KTCMExportPanelController::fitExtension()
{
    QFileInfo info(filePath());
    // Whatever follows the last dot is replaced: with vCard chosen, "list.old.csv" becomes
    // "list.old.vcf", and "list" becomes "list.vcf".
    m_path->setText(info.dir().filePath(info.completeBaseName() + u'.' + extensionOfType(fileTypeIndex())));
    // vCard 3.0 is always written in UTF-8.
    m_encoding->setEnabled(fileTypeIndex() != VCard30);
}

void KTCMExportPanelController::chooseFile()
{
    const QString ext = extensionOfType(fileTypeIndex());
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("書き出す"), filePath(),
                                                      QStringLiteral("*.%1").arg(ext), nullptr,
                                                      QFileDialog::DontConfirmOverwrite); // asked on 書き出す
    // A cancelled file dialog returns an empty path, and the field then keeps its text.
    if (!path.isEmpty())
        m_path->setText(path);
}

void KTCMExportPanelController::storeFolder() const
{
    // For "/a/b/list.csv" the stored folder is "/a/b". An empty path or a missing folder leaves
    // the earlier value, so the next panel does not start from a place that does not exist.
    const QFileInfo info(filePath());
    if (!filePath().isEmpty() && info.dir().exists())
        vp::UserDefaults::standard().setObject(info.absolutePath(), kCurDirKey);
}

bool KTCMExportPanelController::confirmReplace(const QString &path)
{
    QMessageBox ask(QMessageBox::Warning, windowTitle(),
                    QStringLiteral("“%1”はすでに存在します。置き換えますか？").arg(QFileInfo(path).fileName()),
                    QMessageBox::NoButton, this);
    ask.setObjectName(QStringLiteral("KTCMExportReplaceAlert"));
    ask.setInformativeText(QStringLiteral("置き換えると、現在の内容は上書きされます。"));
    QPushButton *replace = ask.addButton(QStringLiteral("置き換える"), QMessageBox::AcceptRole);
    QPushButton *cancel = ask.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    // Return and Escape both land on cancel, so a stray key press does not replace a file.
    ask.setDefaultButton(cancel);
    ask.setEscapeButton(cancel);
    ask.exec();
    return ask.clickedButton() == replace;
}

void KTCMExportPanelController::accept()
{
    const QFileInfo info(filePath());
    // The empty path needs its own test: its directory is the current one, which exists, so the
    // folder test alone would let it pass.
    if (filePath().isEmpty() || !info.dir().exists()) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("書き出す先のフォルダがありません。"));
        return;
    }
    // This has to come before the replace question, because a folder exists too and the user would
    // be asked to replace it.
    if (info.isDir()) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("書き出すファイルの名前を入力してください。"));
        return;
    }
    // An existing file is replaced only when the user says so; the panel
    // stays open for another name otherwise.
    if (info.exists() && !confirmReplace(info.absoluteFilePath()))
        return;
    storeFolder();
    QDialog::accept();
}

void KTCMExportPanelController::reject()
{
    // A cancelled panel still remembers the folder it showed.
    storeFolder();
    QDialog::reject();
}
