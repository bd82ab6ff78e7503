// The contact list's postal look-ups: a postal code's address, an
// address's postal code, written into the row and editing going on there.
#include "KTCMContactListPostalLookUp.h"

#include "KTCMContactListCellValues.h"
#include "KTCMContactListColumns.h"
#include "KTCMContactListHost.h"
#include "KTCMListTableView.h"
#include "KTCMContactListSelectionSync.h"
#include "KTCMContactListCellEditing.h"
#include "KTCMContactListModel.h"
#include "KTCMTableView.h"

#include "Classes/JapaneseText/PostalLUDic.h"
#include "Classes/JapaneseText/UI/PostalCandidatePanels.h"
#include "Classes/SearchCore/KTCMContactSearchKeys.h"
#include "Classes/Util/KTBeep.h"
#include "ContactXMLItem.h"
#include "KTCMTextUtil.h"

#include <QHeaderView>

#include <optional>

// Fills in an address from a postal code or a postal code from an address, for one contact row.
// lookUpPostalCode serves a cell of the list and lookUpTypedPostalCode a code just typed; both go
// through lookUp, which searches the dictionary, writes the result in one undo step and asks for
// editing in the partner column. Its Found result tells the two callers whether something was
// written, and lookUpPostalCode uses it to choose where editing goes after a failure.
KTCMContactListPostalLookUp::KTCMContactListPostalLookUp(KTCMListTableView &list) : KTCMContactListPart(list) {}

// Works in both directions, so homePostCode gives homeAddressLine1 and the reverse; any other
// column gives an empty string.
QString KTCMContactListPostalLookUp::partnerColumnOf(const QString &identifier)
{
    // "postCode" <-> "addressLine1", "homePostCode" <-> "homeAddressLine1", ...
    static const QList<QPair<QString, QString>> pairs = {
        {u"postCode"_qs, u"addressLine1"_qs},
        {u"homePostCode"_qs, u"homeAddressLine1"_qs},
        {u"officePostCode"_qs, u"officeAddressLine1"_qs},
        {u"etcPostCode"_qs, u"etcAddressLine1"_qs},
    };
    for (const auto &[code, address] : pairs) {
        if (identifier == code)
            return address;
        if (identifier == address)
            return code;
    }
    return {};
}

// The partner column must be present and visible, because a successful look-up continues editing
// there.
bool KTCMContactListPostalLookUp::hasLookUpPartnerColumn(const QString &identifier) const
{
    const QString partner = partnerColumnOf(identifier);
    const int column = int(m_model->columns().indexOf(partner));
    return !partner.isEmpty() && column >= 0 && !m_outline->header()->isSectionHidden(column);
}

bool KTCMContactListPostalLookUp::looksUpWhenLeaving(const QString &identifier, const QString &typed) const
{
    // The length test is on the raw text, so "12" is left alone and "123" is looked up. lookUp
    // tests again after normalizing, which can shorten the text.
    return m_autoPostCode && KTCMContactListColumns::columnInfo(identifier).kind == KTCMCellKind::PostCode
        && hasLookUpPartnerColumn(identifier) && typed.size() > 2;
}

bool KTCMContactListPostalLookUp::lookUpTypedPostalCode(ContactXMLItem *contact, const QString &identifier,
                                                        const QString &typed)
{
    if (!contact || !looksUpWhenLeaving(identifier, typed))
        return false;
    const Found found = lookUp(contact, identifier, false, typed);
    // Unchanged counts as success here because lookUp has already asked for editing in the address
    // cell; lookUpPostalCode answers true only when values were written.
    return found == Found::Written || found == Found::Unchanged;
}

bool KTCMContactListPostalLookUp::lookUpPostalCode(const QModelIndex &index, bool silent, const QString &typed)
{
    KTCMListNode *n = m_model->nodeForIndex(index);
    if (!index.isValid() || !n || n->kind != KTCMListNode::Contact)
        return false;
    ContactXMLItem *c = n->contact;
    const QString id = m_model->columns().value(index.column());
    switch (lookUp(c, id, silent, typed)) {
    case Found::Written:
        return true;
    case Found::Unchanged:
    case Found::NotLookedUp:
        return false;
    case Found::TooShort:
        // Two characters or fewer are too few to look up: back to the cell.
        m_editing->requestEdit(c, id, false);
        return false;
    case Found::NotFound:
        break;
    }
    // A failed postal look-up goes on to the next cell, an address one stays.
    const bool byCode = KTCMContactListColumns::columnInfo(id).kind == KTCMCellKind::PostCode;
    // Columns can be moved, so the search for the next cell starts from the visual position, not
    // the model's column number. Without a next cell, editing returns to the one it came from.
    const QModelIndex next =
        byCode ? m_editing->nextEditableCell(index, m_outline->header()->visualIndex(index.column())) : QModelIndex();
    m_editing->requestEdit(c, next.isValid() ? m_model->columns().value(next.column()) : id, false);
    return false;
}

KTCMContactListPostalLookUp::Found KTCMContactListPostalLookUp::lookUp(ContactXMLItem *c, const QString &id, bool silent,
                                                                       const QString &typed)
{
    const QString resolved = KTCMContactListCellValues::resolvedIdentifier(c, id, m_model->cellContext());
    // Kind and partner come from the column's own identifier, while values are read and written
    // under the key resolved for this contact.
    const KTCMCellKind kind = KTCMContactListColumns::columnInfo(id).kind;
    if (resolved.isEmpty() || (kind != KTCMCellKind::PostCode && kind != KTCMCellKind::AddressLine1)
        || !hasLookUpPartnerColumn(id))
        return Found::NotLookedUp;
    const bool byCode = kind == KTCMCellKind::PostCode;
    // The resolved key homePostCode gives the prefix home, and with it homePostCode and
    // homeAddressLine1 to homeAddressLine3. The search is case-sensitive, so the resolved key must
    // contain the capitalized word.
    const QString prefix = resolved.left(resolved.indexOf(byCode ? u"PostCode"_qs : u"AddressLine1"_qs));
    const QString codeKey = prefix + u"PostCode"_qs;
    const QString lineKeys[3] = {prefix + u"AddressLine1"_qs, prefix + u"AddressLine2"_qs, prefix + u"AddressLine3"_qs};
    const QString partner = partnerColumnOf(id);
    m_selection->selectContacts({c});
    PostalCandidatePanels::install();
    LUDic dic;
    QString zip, address, office, sub;
    bool found = false;
    if (byCode) {
        // A null string means nothing was typed and the stored code is used; an empty but non-null
        // one counts as typed and ends as too short.
        const QString code = KTCMContactListCellValues::normalizedPostCodeInput(
            typed.isNull() ? c->valueForKey(codeKey).toString() : typed);
        if (code.size() <= 2)
            return Found::TooShort;
        // The two dictionary calls report differently: this one succeeds with 0 and must also
        // deliver an address, the address search below fails with -1.
        found = dic.lookupZipSilentDicSelZipSelAddrSelOffice(code, silent, 0, &zip, &address, &office) == 0
            && !address.isEmpty();
    } else {
        // The whole address and the organization narrow the candidates.
        QString text;
        for (const QString &key : lineKeys)
            text += c->valueForKey(key).toString();
        found = !text.isEmpty()
            && dic.lookupAddrOfficeZipSilentSelZipSubAddr(text, c->valueForKey(u"organizationName"_qs).toString(),
                                                          c->valueForKey(codeKey).toString(), silent, &zip, &sub)
                != -1;
    }
    if (!found)
        return Found::NotFound;
    bool changed = false;
    // Held in an optional so that the undo step can be ended before the views refresh, instead of
    // at the return.
    std::optional<KTCMContactListCellEditing::UndoStep> step(std::in_place, m_host->undoManager());
    // Equal values are skipped, so a look-up that only confirms the row leaves changed false and
    // makes no refresh. A code look-up replaces the first address line alone; the second and third
    // keep their text.
    const auto set = [&](const QString &value, const QString &key) {
        if (c->valueForKey(key).toString() != value) {
            c->setValueForKey(value, key);
            changed = true;
        }
    };
    // The address first, then the code (the order the card writes them in).
    if (byCode && !address.isEmpty())
        set(address, lineKeys[0]);
    // The code is normalized before it is cut to 13 characters, so the limit applies to the form
    // that is stored.
    if (!zip.isEmpty())
        set(KTCMContactListCellValues::normalizedPostCodeInput(zip).left(13), codeKey);
    if (byCode && !office.isEmpty()) {
        // An office's name becomes the organization, cut to 60 characters.
        QString name = office;
        if (KTCMTextUtil::numOfChars(name) > 60) {
            name = KTCMTextUtil::substringWithNumOfChars(name, 60);
            KTBeep();
        }
        set(name, u"organizationName"_qs);
    }
    if (changed) {
        // The filter field is updated after all values are written, and the return to the cell is
        // registered while the undo step is still open.
        KTCMContactSearchKeys::updateFilterFieldValue(c);
        m_editing->registerReturnToCell(c, id);
    }
    step.reset();
    if (changed) {
        m_model->refreshValues();
        m_host->synchronizeViews();
    }
    // Editing goes on in the filled-in cell, the caret at its end.
    m_editing->requestEdit(c, partner, true);
    return changed ? Found::Written : Found::Unchanged;
}
