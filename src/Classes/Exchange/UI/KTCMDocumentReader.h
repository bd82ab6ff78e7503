// Readers of the files that open as a new address book from another format:
// comma- and tab-separated text (through the CSV import panel), vCard files,
// the XML address format and the binary address books of earlier releases. Each runs a pre-read (an empty book, the text encoding settled from
// the file when it was left to the program), its own main read, and a
// post-read (the report of cut fields; the book opens unsaved, without
// undo history, under the file's name).
#pragma once

#include "Classes/Exchange/KTImportProgress.h"
#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/TextEncoding.h"

#include <QString>

#include <functional>
#include <memory>

class KTCMAddressBook;
class QWidget;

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

    vp::Encoding encoding() const { return m_encoding; }
    void setEncoding(vp::Encoding encoding) { m_encoding = encoding; }
    // Where the panels and reports of the read are shown.
    void setWindow(QWidget *window) { m_window = window; }
    // Told how far the main read got; answering false stops it and opens nothing.
    void setProgressHandler(KTImportProgressHandler handler) { m_progress = std::move(handler); }

    // The three steps in order; a step that fails stops the chain.
    bool readFromFile(KTCMAddressBook &book, const QString &path, vp::Error *error);

protected:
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

private:
    bool m_isCSV = true;
};

// The XML address format 1.1.
class KTCMContactXMLDocumentReader : public KTCMImportDocumentReader {
protected:
    bool readMain(KTCMAddressBook &book, const QString &path, vp::Error *error) override;
};

// vCard 2.1 and 3.0 files.
class KTCMVCardDocumentReader : public KTCMImportDocumentReader {
public:
    // The version the file said ("2.1", "3.0").
    const QString &vcardVersion() const { return m_vcardVersion; }

protected:
    bool readMain(KTCMAddressBook &book, const QString &path, vp::Error *error) override;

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
