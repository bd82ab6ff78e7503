// vCard files read into new contacts of a book without holding the file or
// its cards whole: a first pass reads every card and counts them against the
// book's contact limit, so that a file that cannot be read or holds too many
// adds nothing; the second makes each card a contact as soon as it ends and
// tells the progress handler after every batch.
#pragma once

#include "KTCMCSVFiles.h"
#include "KTCSV.h"
#include "KTImportProgress.h"

#include "Platform/Foundation/TextEncoding.h"

#include <QString>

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

// The encoding settled for the file goes to *used, the version of its
// first card to *version. The result's error is set when nothing was added.
KTCSVImportResult importFile(vp::ManagedObjectContext *context, const QString &path, vp::Encoding encoding,
                             const Options &options = {}, vp::Encoding *used = nullptr, QString *version = nullptr);

} // namespace KTVCardImport
