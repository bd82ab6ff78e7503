// The item keys of delimited-text exchange: each names one exported column or
// one import target, with the fixed Japanese title that both the export's
// title record and the import's column matching use.
#pragma once

#include <QString>
#include <QStringList>

namespace KTCSVItemKeys {

// The 61 keys in the order the export panel offers them.
const QStringList &all();
// The fixed title of a key ("lastName" -> "姓"); empty for an unknown key.
QString title(const QString &key);
// The key whose title is the text (surrounding blanks ignored); empty when none.
QString keyForTitle(const QString &title);
// The key of a title other programs and people commonly give the item
// ("せい", "郵便番号", "電話番号", "メールアドレス"), compared without width,
// case, kana kind, blanks and brackets; empty when none. The titles of an
// address in parts ("都道府県", "番地", "建物名") give its address lines.
QString keyForCommonTitle(const QString &title);
// Whether the key is an address line, which may take several columns:
// their texts are joined in column order.
bool isAddressLine(const QString &key);

} // namespace KTCSVItemKeys
