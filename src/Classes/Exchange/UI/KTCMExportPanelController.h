// The export panel of the address-book window: the file, its type (CSV, tab
// text, vCard 2.1, vCard 3.0 or the XML address format), text encoding (vCard 3.0 is always UTF-8), line ending and which contacts are written (all,
// or only those the list shows). The folder of the last run, confirmed or
// cancelled, is kept in the user default "EXPPANEL_CURDIR"; an existing file
// is replaced only when the user confirms it.
#pragma once

#include "Platform/Foundation/TextEncoding.h"

#include <QDialog>

class KTCMEncodingPopUpButton;
class QButtonGroup;
class QComboBox;
class QLineEdit;

class KTCMExportPanelController : public QDialog {
public:
    // Document type tags of the type pop-up.
    enum DocType { ContactXML = 3, CSV = 5, TabText = 6, VCard21 = 7, VCard30 = 8 };
    // The file extension of a document type.
    static QString extensionOfType(int type);
    // Line-ending numbers: 0 LF, 1 CR, 2 CR LF.
    enum LineEnd { LF = 0, CR = 1, CRLF = 2 };

    KTCMExportPanelController(const QString &proposedName, QWidget *parent = nullptr);

    // The launch set-up: "EXPPANEL_ENCTYPE" is the Shift_JIS entry's value,
    // "EXPPANEL_CURDIR" the documents folder and "EXPPANEL_TARGET" 0.
    static void setupCtrl(const QString &documentsFolder);

    int fileTypeIndex() const;
    vp::Encoding encoding() const;
    int lineEnd() const;
    QString lineEndText() const;
    // 1: only the listed contacts; 0: all.
    int exportTarget() const;
    QString filePath() const;

    void accept() override;
    void reject() override;

private:
    void storeFolder() const;
    bool confirmReplace(const QString &path);
    void chooseFile();
    void fitExtension();

    QComboBox *m_type;
    KTCMEncodingPopUpButton *m_encoding;
    QButtonGroup *m_lineEnd;
    QButtonGroup *m_target;
    QLineEdit *m_path;
};
