// Internal: whether a table definition read from a file's sqlite_master is
// one the SQLite store itself writes.
#pragma once

#include <QString>

namespace vp::sqliteschema {

// True when sql (the stored CREATE TABLE text of table `name`) has the form
// the store creates, compared token by token with whitespace, comments,
// identifier quoting and the case of keywords set aside:
//   _vpstore(key TEXT PRIMARY KEY, value)
//   _vpmetadata(key TEXT PRIMARY KEY, value BLOB)
//   _vpjoin_...(owner INTEGER NOT NULL, member INTEGER NOT NULL, position INTEGER NOT NULL)
//   any other table: (_pk INTEGER PRIMARY KEY, then columns "name" TEXT|INTEGER|REAL|BLOB)
// Columns added later by ALTER TABLE ... ADD COLUMN keep that form. Any
// constraint, default, generated column, collation, check or table option
// of the file's own makes it false: SQLite would run them on the store's writes.
bool isOwnTableDefinition(const QString &name, const QString &sql);

} // namespace vp::sqliteschema
