// Whether a shared library file holds every byte its ELF headers name: the
// program headers and the segments they describe, the section table and
// the sections with contents. A library cut short after its loaded segments
// still loads (the dynamic loader reads only those) but is not the file
// that was built; the plugin loader refuses it.
#pragma once

#include <QString>

namespace vp {

enum class ElfImageCheck {
    Whole,           // every range the headers name lies in the file
    NotElf,          // no ELF identification, or a class or byte order not known
    NotSharedObject, // an ELF file, but no shared object (ET_DYN)
    BadHeaders,      // header sizes or counts that make no sense
    Truncated,       // a header, segment or section reaches past the file's end
};

// Checks the whole file's bytes (data may be null when size is 0).
ElfImageCheck checkElfImage(const unsigned char *data, qint64 size);

// Maps the file at path and checks it; NotElf when it cannot be read.
ElfImageCheck checkElfFile(const QString &path);

} // namespace vp
