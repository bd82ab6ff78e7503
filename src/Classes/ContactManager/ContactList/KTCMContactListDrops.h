// What the contact list takes from drags and drops: rows of this list
// dropped between the rows of a list without sections move there in the
// manual order; contacts of another list are pasted; vCard files and vCard
// text become new contacts of the book.
#pragma once

#include "KTCMContactListPart.h"

#include <QList>
#include <QString>
#include <QStringList>

class ContactXMLItem;
class KTCMListTableView;
class QByteArray;
class QMimeData;
class QModelIndex;

class KTCMContactListDrops : public KTCMContactListPart {
public:
    explicit KTCMContactListDrops(KTCMListTableView &list);

    // The operations of the same names of KTCMListTableView.
    bool acceptDrop(const QMimeData *data, int row = -1);
    bool validateDrop(const QMimeData *data, int row, const QModelIndex &parent) const;
    bool dragMoveContacts(const QList<ContactXMLItem *> &moved, int insertIndex);
    bool importVCardBytes(const QByteArray &bytes, const QString &name);
    bool importVCardText(const QString &text, const QString &name);

private:
    bool isDragFromThisList(const QMimeData *data) const;
    bool canMoveRowsHere(int row) const;
    bool acceptsVCardFiles() const;
    // Imports the files one after the other, each beside the window.
    void importVCardFiles(QStringList paths);

};
