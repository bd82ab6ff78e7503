// An export file written piece by piece: the text is encoded and written as
// it comes, so that a large book is never held whole as text or bytes, and
// the file is put in place atomically at the end (a failed or abandoned
// export leaves no half file and keeps the old one).
#pragma once

#include "Platform/Foundation/TextEncoding.h"

#include <QString>

#include <functional>
#include <memory>

namespace vp::FileIO {
class OutputFile;
}

// What an exporter hands its text to, piece by piece; false stops it.
using KTExportTextWriter = std::function<bool(const QString &piece)>;

class KTExportFile {
public:
    KTExportFile(const QString &path, vp::Encoding encoding);
    ~KTExportFile(); // without commit() the target is left as it was
    KTExportFile(const KTExportFile &) = delete;
    KTExportFile &operator=(const KTExportFile &) = delete;

    // Adds text; false with message() once a character cannot be written in
    // the encoding or the file cannot be written.
    bool write(const QString &piece);
    // The writer for an exporter: write() of this file.
    KTExportTextWriter writer();
    // Writes what is left and puts the file in place.
    bool commit();
    const QString &message() const { return m_message; }

private:
    // last: the text ends here (a stateful encoding shifts back).
    bool flush(bool last);
    bool fail(const QString &message);
    QString cannotWrite(const QString &problem) const;

    QString m_path;
    vp::Encoding m_encoding;
    std::unique_ptr<vp::TextEncoder> m_encoder; // null: encoded piece by piece
    std::unique_ptr<vp::FileIO::OutputFile> m_file;
    QString m_pending;
    bool m_wroteAny = false;
    bool m_failed = false;
    QString m_message;
};
