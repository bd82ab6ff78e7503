// The boilerplate picker: example sentences (greetings and the like) kept as
// UTF-16 text files in category folders under one root, offered by category
// in a transient popup; the chosen text goes to the delegate.
//
// On disk: every entry of the root not starting with "." is a category
// folder, ordered by name. Folder and file names are shown through the file-
// name conversion table (KTConvertUtil::convertFileNameByPlist): a folder's
// title is its table value without the three-character ordering prefix; a
// text's shown name is its file name's value without the extension.
#pragma once

#include "Classes/DesignEditor/Inspector/KTDEBoilerPlateDelegate.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class KTDEBoilerPlateViewController : public QWidget {
    Q_OBJECT
public:
    explicit KTDEBoilerPlateViewController(QWidget *parent = nullptr);
    ~KTDEBoilerPlateViewController() override;

    // The collection's root folder: the "Sentences" folder of the
    // application contents folder.
    static QString contentsCollectionOfSentences();
    // Shows a new picker over the collection in a transient popup below the
    // view, at the category chosen last in this run; the popup (deleted when
    // it closes) is stored in popover.
    static KTDEBoilerPlateViewController *showTemplatePopover(QWidget *view, KTDEBoilerPlateDelegate *controller,
                                                              QPointer<QWidget> &popover);

    void setupWithContentsDirectoryURL(const QString &folder);
    void setSelectedCategory(int index);
    void selectCategory();
    QString selectedCategory() const;
    QStringList categories() const;
    // The text files of the folder of a category key, in order.
    QStringList fileNamesWithCategory(const QString &categoryKey) const;
    QString contentsOfFileName(const QString &fileName, const QString &categoryKey) const;
    QString fileNameFromConversionTable(int row) const;
    void clickInputButton();
    void clickCancelButton();

    QString url() const { return m_url; }
    void setUrl(const QString &folder) { m_url = folder; }
    KTDEBoilerPlateDelegate *delegate() const { return m_delegate; }
    void setDelegate(KTDEBoilerPlateDelegate *delegate) { m_delegate = delegate; }
    QComboBox *categoryPopUpButton() const { return m_categoryPopUpButton; }
    QPlainTextEdit *fileContentsTextField() const { return m_fileContentsTextField; }
    QTableWidget *fileNameTableView() const { return m_fileNameTableView; }

    // The category chosen last by any picker of this run.
    static int lastSelectedCategory();

private:
    QStringList categoryFolders() const;
    QString categoryKey() const;
    void reloadTable();
    void tableViewSelectionDidChange();

    QString m_url;
    KTDEBoilerPlateDelegate *m_delegate = nullptr;
    QComboBox *m_categoryPopUpButton;
    QTableWidget *m_fileNameTableView;
    QPlainTextEdit *m_fileContentsTextField;
    QPushButton *m_inputButton;
    QPushButton *m_cancelButton;
    QStringList m_fileNames; // of the chosen category
};
