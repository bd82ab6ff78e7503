// vCard files read into new contacts of a book without holding the file or
// its cards whole: a first pass reads every card and counts them against the
// book's contact limit, so that a file that cannot be read or holds too many
// adds nothing; the second hands each card over as soon as it ends, to be
// made a contact (KTVCardConverter) and the progress handler told after
// every batch.
#pragma once

#include "KTCMCSVFiles.h"
#include "KTCSV.h"
#include "KTImportProgress.h"
#include "KTImportReader.h"

#include "Platform/Foundation/TextEncoding.h"

#include <QString>

#include <memory>

namespace vp {
class ManagedObjectContext;
}

namespace KTVCardImport {

struct Options {
    // Told after each batch of new contacts; answering false stops the import
    // (the result is cancelled and holds what was made, for the caller to take back).
    KTImportProgressHandler progress;
    qint64 pieceBytes = KTCMCSVFiles::DefaultPieceBytes;
};

// The reader of a vCard file (its halves: KTImportReader). Once its read
// ended well, used() is the encoding settled for the file and version()
// that of its first card.
class FileReader : public KTImportReader {
public:
    FileReader(const QString &path, vp::Encoding encoding, qint64 pieceBytes = KTCMCSVFiles::DefaultPieceBytes);
    Read read(const Sink &sink) override;
    void fill(ContactXMLItem *contact, Record &record) override;

    vp::Encoding used() const { return m_used; }
    const QString &version() const { return m_version; }

private:
    void readInto(const Sink &sink, Read &out);

    QString m_path;
    vp::Encoding m_encoding;
    qint64 m_pieceBytes;
    vp::Encoding m_used;
    QString m_version;
};

std::unique_ptr<KTImportReader> fileReader(const QString &path, vp::Encoding encoding);

// The same read on the calling thread. The encoding settled for the file
// goes to *used, the version of its first card to *version. The result's
// error is set when nothing was added.
KTCSVImportResult importFile(vp::ManagedObjectContext *context, const QString &path, vp::Encoding encoding,
                             const Options &options = {}, vp::Encoding *used = nullptr, QString *version = nullptr);

} // namespace KTVCardImport
