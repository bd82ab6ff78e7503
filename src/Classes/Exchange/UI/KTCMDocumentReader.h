// Readers of the files that open as a new address book from another format:
// comma- and tab-separated text (through the CSV import panel), vCard files,
// the XML address format and the binary address books of earlier releases. Each runs a pre-read (an empty book, the text encoding settled from
// the file when it was left to the program), its own main read, and a
// post-read (the report of cut fields; the book opens unsaved, without
// undo history, under the file's name). The first read of a book that
// shows a window (KTCMAddressBook::loadsContactsLater) leaves the main read
// of comma and tab text, vCard and XML files to that window: the window
// shows the empty book and runs the format's reader beside it
// (KTCMOpenImport), and the post-read follows there.
#pragma once

#include "Classes/Exchange/KTCSV.h"
#include "Classes/Exchange/KTImportProgress.h"
#include "Classes/Exchange/KTImportReader.h"
#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/TextEncoding.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class ContactXMLItem;
class KTCMAddressBook;
class QWidget;

// The main read a file opened as a new book left to the book's window.
struct KTCMOpenImport {
    QString path;
    std::unique_ptr<KTImportReader> reader;
    // After the last contact of a read that ended well, on the book's
    // thread: the post-read, first over each new contact (greeting history,
    // creation dates; the window runs it in turns), then its reports shown
    // on the window (the over-long fields were cut by the import:
    // lengthReport lists them).
    std::function<void(ContactXMLItem *contact)> finishContact;
    std::function<void(const KTCSVImportResult &result, const QString &lengthReport, QWidget *window)> report;
    // What a read that failed says (it opens nothing).
    std::function<QString(const KTCSVImportResult &result)> failure;
};

class KTCMImportDocumentReader {
public:
    virtual ~KTCMImportDocumentReader() = default;

    // The reader of a document type name, or none for the native book.
    static std::unique_ptr<KTCMImportDocumentReader> readerForType(const QString &typeName);
    // Makes the address book read imported types through these readers;
    // chosenEncoding gives the encoding picked in the open panel (automatic
    // when none was picked).
    static void registerImportReaders(std::function<vp::Encoding()> chosenEncoding = {});
    // Gives each read through the registered readers a progress handler
    // (the window layer's progress panel); none by default.
    static void setProgressFactory(std::function<KTImportProgressHandler()> factory);

    // The main read the book's first read left to its window, taken once;
    // none when the file was read whole.
    static std::unique_ptr<KTCMOpenImport> takeOpenImport(const KTCMAddressBook &book);

    vp::Encoding encoding() const { return m_encoding; }
    void setEncoding(vp::Encoding encoding) { m_encoding = encoding; }
    // Where the panels and reports of the read are shown.
    void setWindow(QWidget *window) { m_window = window; }
    // Told how far the main read got; answering false stops it and opens nothing.
    void setProgressHandler(KTImportProgressHandler handler) { m_progress = std::move(handler); }

    // The three steps in order; a step that fails stops the chain.
    bool readFromFile(KTCMAddressBook &book, const QString &path, vp::Error *error);
    // The pre-read, then the main read and post-read left to the window
    // (takeOpenImport); false when the format cannot leave them or the
    // user cancelled what the read asks first.
    static bool leaveToWindow(std::unique_ptr<KTCMImportDocumentReader> reader, KTCMAddressBook &book,
                              const QString &path, vp::Error *error);

protected:
    // The format's reader of the main read, made after whatever the read
    // asks first (the column panel); none when the format reads here only
    // or the user cancelled.
    virtual std::unique_ptr<KTImportReader> mainReader(KTCMAddressBook &, const QString &) { return nullptr; }
    virtual bool readsBesideWindow() const { return false; }
    // What a main read that failed says.
    virtual QString failureMessage(const QString &path, const QString &reason) const;
    // Reports of a main read that ended well (records cut short).
    virtual void reportRead(QWidget *, const KTCSVImportResult &) {}
    // The post-read's part over a new contact: greeting history and
    // creation date (now when it has no last update either).
    static void finishContact(ContactXMLItem *contact, int year, const QDateTime &now);

    virtual bool preRead(KTCMAddressBook &book, const QString &path, vp::Error *error);
    virtual bool readMain(KTCMAddressBook &book, const QString &path, vp::Error *error) = 0;
    virtual bool postRead(KTCMAddressBook &book, const QString &path, vp::Error *error);

    QWidget *m_window = nullptr;
    KTImportProgressHandler m_progress;

private:
    vp::Encoding m_encoding = vp::Encoding::Automatic;
};

// Comma- or tab-separated text: the CSV import panel assigns the columns.
class KTCMCSVDocumentReader : public KTCMImportDocumentReader {
public:
    bool isCSV() const { return m_isCSV; }
    void setIsCSV(bool csv) { m_isCSV = csv; }

protected:
    bool readMain(KTCMAddressBook &book, const QString &path, vp::Error *error) override;
    bool readsBesideWindow() const override { return true; }
    std::unique_ptr<KTImportReader> mainReader(KTCMAddressBook &book, const QString &path) override;
    void reportRead(QWidget *window, const KTCSVImportResult &result) override;

private:
    bool m_isCSV = true;
};

// The XML address format 1.1.
class KTCMContactXMLDocumentReader : public KTCMImportDocumentReader {
protected:
    bool readMain(KTCMAddressBook &book, const QString &path, vp::Error *error) override;
    bool readsBesideWindow() const override { return true; }
    std::unique_ptr<KTImportReader> mainReader(KTCMAddressBook &book, const QString &path) override;
    QString failureMessage(const QString &path, const QString &reason) const override;
};

// vCard 2.1 and 3.0 files.
class KTCMVCardDocumentReader : public KTCMImportDocumentReader {
public:
    // The version the file said ("2.1", "3.0").
    const QString &vcardVersion() const { return m_vcardVersion; }

protected:
    bool readMain(KTCMAddressBook &book, const QString &path, vp::Error *error) override;
    bool readsBesideWindow() const override { return true; }
    std::unique_ptr<KTImportReader> mainReader(KTCMAddressBook &book, const QString &path) override;

private:
    QString m_vcardVersion;
};

// The binary address books of earlier releases: default groups first, then
// the records, the legacy greeting columns made greeting items, and the tags
// sorted the default way.
class KTCMVarnoOldDocumentReader : public KTCMImportDocumentReader {
public:
    // True when the file starts with the signature of such a book.
    static bool isOldBinaryFile(const QString &path);

protected:
    bool preRead(KTCMAddressBook &book, const QString &path, vp::Error *error) override;
    bool readMain(KTCMAddressBook &book, const QString &path, vp::Error *error) override;
    bool postRead(KTCMAddressBook &book, const QString &path, vp::Error *error) override;
};
