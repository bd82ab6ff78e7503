// The name keys of a wrapped person (see KTABPerson.h).
#include "KTABPerson.h"

#include "Classes/JapaneseText/KTStringUtil.h"
#include "Classes/JapaneseText/KTTextConversion.h"

// All five cached keys derive from m_person, so they are dropped together. A further cached key
// must be reset here too, or it would go on answering for the previous person.
void KTABPerson::setPerson(vp::contacts::Person person)
{
    m_person = std::move(person);
    m_compNameNonSpace.reset();
    m_compNameExcludeSpace.reset();
    m_organizationNameExcludeSpace.reset();
    m_compNameSearchString.reset();
    m_organizationNameSearchString.reset();
}

QString KTABPerson::organizationName() const
{
    // Turns an empty organization into a null string, so that the methods built on this one need
    // only test isNull().
    return m_person.organization.isEmpty() ? QString() : m_person.organization;
}

QString KTABPerson::searchKeyOf(const QString &text)
{
    using C = KTTextConversion;
    // Read from the inside out: decomposed, full width, large kana, katakana, unvoiced. Keys are
    // comparable only when they went through the same steps in the same order.
    return C::ktSeionValue(C::ktHiraganaToKatakana(C::ktOogakiValue(C::ktZenkakuValue(C::ktDecomposedValue(text)))));
}

QString KTABPerson::compNameNonSpace() const
{
    if (!m_compNameNonSpace) {
        const QString first = m_person.firstName.trimmed();
        const QString last = m_person.lastName.trimmed();
        // Only the ends are trimmed: last name "A B " and first name " C" give "A BC", and
        // compNameExcludeSpace makes that "ABC".
        m_compNameNonSpace = last + first;
    }
    return *m_compNameNonSpace;
}

QString KTABPerson::compNameExcludeSpace() const
{
    if (!m_compNameExcludeSpace)
        m_compNameExcludeSpace = KTStringUtil::excludeAllWhiteSpaces(compNameNonSpace());
    return *m_compNameExcludeSpace;
}

QString KTABPerson::organizationNameExcludeSpace() const
{
    if (!m_organizationNameExcludeSpace) {
        const QString o = organizationName();
        // Returns without filling the cache, so the empty optional is never dereferenced; a person
        // without an organization is simply looked at again on the next call.
        if (o.isNull())
            return {};
        m_organizationNameExcludeSpace = KTStringUtil::excludeAllWhiteSpaces(o);
    }
    return *m_organizationNameExcludeSpace;
}

QString KTABPerson::compNameSearchString() const
{
    // Builds on the cached name without spaces, so the first request fills the whole chain of name
    // keys and later ones only read it.
    if (!m_compNameSearchString)
        m_compNameSearchString = searchKeyOf(compNameExcludeSpace());
    return *m_compNameSearchString;
}

QString KTABPerson::organizationNameSearchString() const
{
    if (!m_organizationNameSearchString) {
        const QString o = organizationNameExcludeSpace();
        if (o.isNull())
            return {};
        m_organizationNameSearchString = searchKeyOf(o);
    }
    return *m_organizationNameSearchString;
}

QVariant KTABPerson::valueForKey(const QString &key) const
{
    // A missing organization becomes an invalid QVariant, that is no value at all, rather than a
    // valid one holding a null string. An unknown key gives the same.
    auto text = [](const QString &s) { return s.isNull() ? QVariant() : QVariant(s); };
    if (key == u"firstName")
        return m_person.firstName;
    if (key == u"lastName")
        return m_person.lastName;
    if (key == u"organizationName")
        return text(organizationName());
    if (key == u"modificationDate")
        return m_person.modificationDate;
    if (key == u"uniqueId")
        return m_person.uniqueId;
    if (key == u"compNameNonSpace")
        return compNameNonSpace();
    if (key == u"compNameExcludeSpace")
        return compNameExcludeSpace();
    if (key == u"organizationNameExcludeSpace")
        return text(organizationNameExcludeSpace());
    if (key == u"compNameSearchString")
        return compNameSearchString();
    if (key == u"organizationNameSearchString")
        return text(organizationNameSearchString());
    if (key == u"compNameSearchStringLength")
        return compNameSearchStringLength();
    if (key == u"organizationNameSearchStringLength")
        return organizationNameSearchStringLength();
    return {};
}
