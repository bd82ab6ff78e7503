// The file types an open panel allows, as the desktop's open panels name
// them: file extensions ("vrb29") and classic four-character type codes in
// single quotes ("'vRDA'"). Files here carry no type codes, so the caller
// says how a file's code is found from what the file holds: files of such a
// type are shown whatever their names, without an extension too.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QFileDialog;

namespace vp::OpenPanelTypes {

// The classic type code of the file at path ("'vRDA'"), or empty for none.
using TypeCodeOfFile = std::function<QString(const QString &path)>;

// Whether a type of the list is a classic type code rather than an extension.
bool isTypeCode(const QString &type);

// Filters the panel to the types: files with one of the extensions (in any
// letter case) and files whose type code typeCodeOf gives is one of the list;
// folders always show. An empty list shows every file. The panel's first
// name filter is the allowed types, under the title when one is given;
// moreFilters follow it unchanged (such as "すべて (*)"), and while one of
// them is chosen the types filter nothing.
void setAllowedFileTypes(QFileDialog &panel, const QStringList &types, const TypeCodeOfFile &typeCodeOf = {},
                         const QString &title = {}, const QStringList &moreFilters = {});

} // namespace vp::OpenPanelTypes
