// Finds the resources the text layer reads (conversion tables, dictionaries,
// glyph images) in the application's resource folders.
#pragma once

#include <QString>

class KTTextResources {
public:
    // The path of the resource "<name>.<type>" in the first resource folder
    // (vp::Paths::resourceDirectories) that holds it; image types are also
    // looked for in each folder's "images" sub-folder. An empty text when
    // none does, and for names that are not plain file names.
    static QString pathForResource(const QString &name, const QString &type);
};
