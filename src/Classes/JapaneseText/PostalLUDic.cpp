// The postal-code look-up service: builds candidate lists from the engine's
// result lines and hands look-ups that ask the user to the candidate chooser.
#include "Classes/JapaneseText/PostalLUDic.h"

#include "Classes/JapaneseText/PostalCLookDic98.h"
#include "Classes/JapaneseText/PostalCandidateChooser.h"
#include "Classes/JapaneseText/PostalDictionaryFile.h"
#include "Classes/JapaneseText/PostalReverseCache.h"
#include "Classes/JapaneseText/PostalReverseSearch.h"
#include "Classes/JapaneseText/PostalShiftJIS.h"
#include "Classes/JapaneseText/PostalSupport.h"
#include "Classes/JapaneseText/PostalZipSearch.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"

#include <QFileInfo>

#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>

namespace {

// Fields of a decoded result line, each without white space at its start.
QStringList lineFields(const QString &line)
{
    QStringList fields = line.split(QLatin1Char('\t'));
    for (QString &f : fields) {
        qsizetype i = 0;
        while (i < f.size() && f.at(i).isSpace())
            ++i;
        f.remove(0, i);
    }
    return fields;
}

// The first n tab-separated fields of a decoded line, as lineFields gives
// them; how many the line has, up to n.
template <size_t n>
size_t leadingFields(const QString &line, QStringView (&out)[n])
{
    // The views point into line, which must outlive them. Text after the n-th field is left out
    // rather than joined to it: with n = 4, a line of five fields gives the first four and returns
    // 4. An empty line still counts as one empty field.
    const QStringView all(line);
    size_t count = 0;
    qsizetype start = 0;
    while (count < n) {
        const qsizetype tab = all.indexOf(QLatin1Char('\t'), start);
        QStringView f = all.mid(start, tab < 0 ? all.size() - start : tab - start);
        qsizetype i = 0;
        while (i < f.size() && f.at(i).isSpace())
            ++i;
        out[count++] = f.mid(i);
        if (tab < 0)
            break;
        start = tab + 1;
    }
    return count;
}

// Splits after the third digit: "1234567" becomes "123-4567".
QString hyphenated(QStringView code)
{
    QString out;
    out.reserve(code.size() + 1);
    out.append(code.left(3)).append(QLatin1Char('-')).append(code.mid(3));
    return out;
}

// Atomic because it is one slot for the whole process. It holds a plain pointer and owns nothing,
// so the chooser must outlive its time in the slot.
std::atomic<PostalCandidateChooser *> &chooserSlot()
{
    static std::atomic<PostalCandidateChooser *> chooser {nullptr};
    return chooser;
}

} // namespace

LUDic::LUDic() = default;

LUDic::~LUDic() = default;

void LUDic::setCandidateChooser(PostalCandidateChooser *chooser)
{
    chooserSlot().store(chooser);
}

PostalCandidateChooser *LUDic::candidateChooser()
{
    return chooserSlot().load();
}

// Clears the out-strings that are given, prepares the digits, then lets either the chooser or a
// plain LUZipSearch pick. Each out pointer may be null. Returns -1 without searching when a
// dictionary is missing or there are too few digits.
int LUDic::lookupZipSilentDicSelZipSelAddrSelOffice(const QString &zip, bool silent, int dic, QString *selZip,
                                                    QString *selAddr, QString *selOffice)
{
    for (QString *out : {selZip, selAddr, selOffice})
        if (out)
            *out = QString(QLatin1String(""));
    // A null string means refused; beginZipLookup() has by then also set the flags that the search
    // reads through this object.
    const QString digits = beginZipLookup(zip, silent, dic);
    if (digits.isNull())
        return -1;
    PostalCandidateChooser *chooser = silent ? nullptr : candidateChooser();
    int result = -1;
    if (chooser) {
        result = chooser->chooseZipCandidate(*this, digits, selZip, selAddr, selOffice);
    } else {
        LUZipSearch search;
        search.setZipDic(digits, this);
        result = search.statusWithZipAddrOffice(selZip, selAddr, selOffice);
    }
    // Applied after the choice, so it holds for the chooser's result as well as for the plain
    // search.
    if (!outMajorOffice() && selOffice)
        *selOffice = QString(QLatin1String(""));
    // The digits beyond the seventh go back on the chosen code; with nothing
    // chosen there is no code to extend.
    if (digits.size() > 7 && selZip && !selZip->isEmpty())
        *selZip = *selZip + QLatin1Char('-') + digits.mid(7);
    return result;
}

// Shared start of the code look-ups: checks the dictionaries, reduces the text to digits and
// stores m_dicFlg, which lookupZip() and lookupMajorOfficeZip() consult later. It must therefore
// run before a search on this object.
QString LUDic::beginZipLookup(const QString &zip, bool silent, int dic)
{
    if (dicError(silent))
        return {};
    m_zipSilentFlg = silent;
    // Full-width digits become ASCII first, then the hyphens go, so that the size tests below
    // count digits alone.
    QString digits = numOnlyZip(fomattedZip(zip));
    if (silent) {
        m_dicFlg = dic;
        // A silent look-up takes no partial codes: fewer than seven digits are refused.
        if (digits.size() < 7)
            return {};
    } else {
        // An asking look-up searches both dictionaries whatever dic says. Partial codes are cut to
        // a length of five or three: six digits become five and four become three. Seven or more
        // pass uncut, because the caller still needs the digits after the seventh.
        m_dicFlg = 0;
        if (digits.size() == 5 || digits.size() == 6) {
            digits.truncate(5);
        } else if (digits.size() == 3 || digits.size() == 4) {
            digits.truncate(3);
        } else if (digits.size() < 3) {
            return {};
        }
    }
    // Seven digits or more were checked above, fewer were cut: never null.
    return digits;
}

// Follows the silent rules, so it needs seven digits and does not involve the chooser; it returns
// the whole list instead of one picked candidate. A refused input gives an empty list.
LUCandidateList LUDic::silentZipCandidates(const QString &zip, int dic)
{
    const QString digits = beginZipLookup(zip, true, dic);
    if (digits.isNull())
        return {};
    LUZipSearch search;
    search.setZipDic(digits, this);
    return search.candidates();
}

// Finds the code for an address, an office name or both. The search leaves the unmatched rest of
// the address in m_subAddr through lookupRevZipOutStatus(), and this method hands it out as
// subAddr. Returns -1 when a dictionary is missing; otherwise the status comes from the chooser or
// the search.
int LUDic::lookupAddrOfficeZipSilentSelZipSubAddr(const QString &addr, const QString &office, const QString &zip,
                                                  bool silent, QString *selZip, QString *subAddr)
{
    for (QString *out : {selZip, subAddr})
        if (out)
            *out = QString(QLatin1String(""));
    if (dicError(silent))
        return -1;
    m_revSilentFlg = silent;
    // lookupRevZipOutStatus() writes m_subAddr only when an answer has a rest, so a value left
    // from an earlier look-up would otherwise be returned as this one's.
    flushSubAddr();
    // The given code does not narrow the search; it only supplies the digits beyond the seventh
    // that are put back below.
    const QString digits = numOnlyZip(fomattedZip(zip));
    PostalCandidateChooser *chooser = silent ? nullptr : candidateChooser();
    int rc = -1;
    if (chooser) {
        rc = chooser->chooseReverseCandidate(*this, addr, office, selZip);
    } else {
        LUReverseSearch search;
        search.setAddrOfficeDic(addr, office, this);
        search.lookupReverseOffice(addr, office);
        rc = search.statusWithZip(selZip);
    }
    // The caller gets an empty string, not a null one, both when nothing was chosen and when the
    // match left no rest.
    if (subAddr)
        *subAddr = rc == -1 ? QString(QLatin1String("")) : (m_subAddr.isNull() ? QString(QLatin1String("")) : m_subAddr);
    // As in the code look-up, "123456789" given with "123-4567" chosen yields "123-4567-89".
    if (digits.size() > 7 && selZip && !selZip->isEmpty())
        *selZip = *selZip + QLatin1Char('-') + digits.mid(7);
    flushSubAddr();
    return rc;
}

LUCandidateList LUDic::lookupZip(const QString &digits)
{
    LUCandidateList result;
    // m_dicFlg 2 leaves out the address dictionary and 1 the office dictionary; 0 searches both.
    if (m_dicFlg == 2)
        return result;
    CLookDic98 engine(false);
    const QByteArray path = zipDicPath().toUtf8();
    const QByteArray d = digits.toUtf8();
    if (engine.OpenZip(path.constData(), d.constData())) {
        char line[CLookDic98::kLineSize];
        // The first line is fetched before the test because an empty line is the engine's end
        // mark, so a search without matches adds nothing.
        for (engine.NextZip(line); line[0]; engine.NextZip(line))
            if (showBuilding(line))
                addObjectFromCStringTo(line, result);
    }
    engine.Close();
    return result;
}

// The office counterpart of lookupZip(). Its lines are not passed through showBuilding(), so the
// building setting has no effect on offices.
LUCandidateList LUDic::lookupMajorOfficeZip(const QString &digits)
{
    LUCandidateList result;
    if (m_dicFlg == 1)
        return result;
    CLookDic98 engine(true);
    const QByteArray path = moDicPath().toUtf8();
    const QByteArray d = digits.toUtf8();
    if (engine.OpenZip(path.constData(), d.constData())) {
        char line[CLookDic98::kLineSize];
        for (engine.NextZip(line); line[0]; engine.NextZip(line))
            addObjectFromCStringTo(line, result);
    }
    engine.Close();
    return result;
}

namespace {

// The reverse look-up of an address (Shift_JIS text after clean-up) in the
// address dictionary at path, as the engine answers it.
postal::ReverseAnswer reverseAddressAnswer(const LUDic &dic, const QByteArray &path, const QByteArray &text)
{
    // The status tells how well the address matched: 1 when at least one matching line left text
    // over, 2 when none did, 3 when only a partial match with a rest was found, 4 when there was
    // neither. A dictionary that cannot be opened returns the answer as it was constructed.
    postal::ReverseAnswer answer;
    int &st = answer.status;
    std::optional<QString> &subAddr = answer.subAddr;
    LUCandidateList &result = answer.candidates;
    CLookDic98 engine(false);
    engine.setSecondPass(false);
    if (!engine.OpenAddr(path.constData(), text.constData())) {
        engine.Close();
        return answer;
    }
    int count = 0;
    char line[CLookDic98::kLineSize];
    for (engine.NextAddr(line); line[0]; engine.NextAddr(line)) {
        // The offset marks where the key's match stopped in the searched text. Any byte but NUL
        // there means that something such as a house number was left unmatched.
        const int end = engine.matchEndOffset();
        if (end >= 0 && engine.searchAddr()[end] != 0) {
            const QString rest = postal::fromShiftJIS(engine.searchAddr() + end);
            // count > 0: the sub-address was set by an earlier line.
            if (count == 0 || rest.size() < subAddr->size())
                subAddr = rest;
            ++count;
        }
        if (!postal::fromShiftJIS(line).isNull())
            dic.addObjectFromCStringTo(line, result);
    }
    if (!result.isEmpty()) {
        // Reorders only when as many lines left a rest as there are candidates. The scan goes from
        // the end and stops at its first hit: for address lengths 4, 7, 6, 4 the entry of length 6
        // moves to the front, not the longest one.
        if (count >= 2 && count == result.size()) {
            const qsizetype firstLength = result.first().value(2).size();
            for (qsizetype i = result.size() - 1; i > 0; --i) {
                if (result.at(i).value(2).size() > firstLength) {
                    result.move(i, 0);
                    break;
                }
            }
        }
        st = count > 0 ? 1 : 2;
    } else {
        // No full match: offer the partial match first, then whatever a second, looser walk of the
        // dictionary finds.
        st = 4;
        char formatted[CLookDic98::kLineSize] = {};
        bool partialAdded = false;
        if (dic.isBestMatch(engine)) {
            postal::AddressMatcher::FormatLine(formatted, sizeof formatted, engine.partialLine());
            dic.addObjectFromCStringTo(formatted, result);
            partialAdded = true;
            // The offset and the searched text must be read before the search is reopened below,
            // because opening clears the state of the last search.
            const int rest = engine.restPosOffset();
            if (rest >= 0) {
                const QString tail = postal::fromShiftJIS(engine.searchAddr() + rest);
                if (!tail.isEmpty()) {
                    subAddr = tail;
                    st = 3;
                }
            }
        }
        engine.Close();
        // A search runs through its chain once, so the second pass needs a fresh open. Its lines
        // extend the list but leave the status at 3 or 4, which lets the caller tell them from
        // real matches.
        if (engine.OpenAddr(path.constData(), text.constData())) {
            engine.setSecondPass(true);
            for (engine.NextAddr(line); line[0]; engine.NextAddr(line)) {
                if (postal::fromShiftJIS(line).isNull())
                    continue;
                // The partial match already stands first in the list and the second pass can meet
                // the same record again; comparing the formatted lines keeps it from appearing
                // twice.
                if (partialAdded && std::strcmp(line, formatted) == 0)
                    continue;
                dic.addObjectFromCStringTo(line, result);
            }
        }
    }
    engine.Close();
    return answer;
}

// The reverse look-up of an office name in the office dictionary at path.
postal::ReverseAnswer reverseOfficeAnswer(const LUDic &dic, const QByteArray &path, const QByteArray &text)
{
    // Offices have no sub-address and no second pass: a line handed out gives status 2, otherwise
    // the status stays as constructed.
    postal::ReverseAnswer answer;
    CLookDic98 engine(true);
    if (engine.OpenAddr(path.constData(), text.constData())) {
        char line[CLookDic98::kLineSize];
        for (engine.NextAddr(line); line[0]; engine.NextAddr(line)) {
            dic.addObjectFromCStringTo(line, answer.candidates);
            answer.status = 2;
        }
    }
    engine.Close();
    return answer;
}

} // namespace

namespace {

// The reverse answer for searched in the dictionary at path, walked by walk
// the first time; text that is empty or that Shift_JIS cannot hold matches no
// key. kind keeps address and office searches of one file apart.
postal::ReverseAnswer rememberedAnswer(const QString &searched, const QString &path, char kind,
                                       postal::ReverseAnswer (*walk)(const LUDic &, const QByteArray &,
                                                                     const QByteArray &),
                                       const LUDic &dic)
{
    if (searched.isEmpty())
        return {};
    // A null result means that the text has no Shift_JIS form, so no dictionary key could equal it
    // and the walk is skipped.
    const QByteArray text = postal::toShiftJIS(searched);
    if (text.isNull())
        return {};
    const QByteArray p = path.toUtf8();
    // The kind letter goes in front of the text, so the same words searched as an address ('A')
    // and as an office ('O') get different cache keys even if both paths were equal.
    return postal::reverseCache().answer(p, kind + text, [&] { return walk(dic, p, text); });
}

} // namespace

LUCandidateList LUDic::lookupRevZipOutStatus(const QString &addr, int *status)
{
    const postal::ReverseAnswer answer = rememberedAnswer(addr, zipDicPath(), 'A', reverseAddressAnswer, *this);
    // The walk returns the sub-address inside the answer instead of setting the member itself, so
    // a remembered answer restores it just as a fresh walk does.
    if (answer.subAddr)
        m_subAddr = *answer.subAddr;
    if (status)
        *status = answer.status;
    return answer.candidates;
}

// Leaves m_subAddr alone, so an office search run after the address search does not lose the rest
// of the address.
LUCandidateList LUDic::lookupMajorOfficeRevZipOutStatus(const QString &office, int *status)
{
    const postal::ReverseAnswer answer = rememberedAnswer(office, moDicPath(), 'O', reverseOfficeAnswer, *this);
    if (status)
        *status = answer.status;
    return answer.candidates;
}

void LUDic::flushSubAddr()
{
    // Null, not merely empty, stands for "no sub-address found".
    m_subAddr = QString();
}

namespace {

// The dictionaries' paths, found once and then kept mapped; forgotten when a
// download installs new ones or the resources are set up anew (tests).
struct Dictionaries {
    // Guards the fields below. It is not recursive, so code that holds it must not call
    // dictionaries(), zipDicPath() or moDicPath().
    std::mutex mutex;
    const vp::Bundle *bundle = nullptr;   // the main bundle they were found for
    QString address;
    QString office;
    bool present = false;
};

// The cache, emptied first when the main bundle is not the one it was made for.
Dictionaries &dictionaries()
{
    // The lock taken here is released on return, so callers lock again before they touch the
    // fields. The observer is registered once, on the first call.
    static Dictionaries d;
    // A download may put a user copy where the shipped one was found.
    [[maybe_unused]] static const vp::ObserverToken downloads = vp::NotificationCenter::defaultCenter().addObserver(
        vp::Paths::userDictionariesDidChangeNotification(), nullptr,
        [](const vp::Notification &) { LUDic::forgetDictionaries(); });
    const vp::Bundle *now = &vp::Bundle::mainBundle();
    std::lock_guard lock(d.mutex);
    // The bundle's address serves purely as an identity mark and is not dereferenced.
    if (d.bundle != now) {
        d.bundle = now;
        d.address.clear();
        d.office.clear();
        d.present = false;
    }
    return d;
}

// The member pointer selects which of the two paths is cached. An empty path counts as not found
// yet, so a failed look-up is repeated on the next call.
QString dictionaryPath(QString Dictionaries::*which, const char *nameKey)
{
    Dictionaries &d = dictionaries();
    {
        std::lock_guard lock(d.mutex);
        if (!(d.*which).isEmpty())
            return d.*which;
    }
    // Done without the lock. Two threads may both get here, which is harmless: keep() ignores a
    // path it already has, and the later store wins.
    const QString path = postal::resourcePath(nameKey);
    // Must come before an engine opens the path, since DictionaryFile::open() shares only the
    // mappings of kept paths.
    postal::DictionaryFile::keep(path.toStdString());
    std::lock_guard lock(d.mutex);
    d.*which = path;
    return path;
}

} // namespace

// Forgets the paths and the presence check but not the mappings: a kept file that changed on disk
// is noticed by DictionaryFile::open() itself.
void LUDic::forgetDictionaries()
{
    Dictionaries &d = dictionaries();
    std::lock_guard lock(d.mutex);
    d.address.clear();
    d.office.clear();
    d.present = false;
}

// True when either dictionary is missing, even if the look-up at hand would need just the other
// one. Success is remembered, so the disk is checked until both files are found and then not again
// until the cache is cleared.
bool LUDic::dicError(bool silent)
{
    Dictionaries &d = dictionaries();
    {
        std::lock_guard lock(d.mutex);
        if (d.present)
            return false;
    }
    // The lock has to be free here, because both path functions take it themselves.
    const QFileInfo address(zipDicPath()), office(moDicPath());
    if (address.isFile() && office.isFile()) {
        std::lock_guard lock(d.mutex);
        d.present = true;
        return false;
    }
    // Paths found before the files were there may change with them.
    forgetDictionaries();
    if (!silent)
        if (PostalCandidateChooser *chooser = candidateChooser())
            chooser->reportMissingDictionary();
    return true;
}

// Turns an engine line into a candidate of hyphenated code, prefecture and address, plus a fourth
// entry when the address holds a full-width space. A line of code 1234567, old code 123,
// prefecture P and key K becomes "123-4567", "P", "K". Lines that do not decode, have fewer than
// four fields or have no code are dropped without notice.
void LUDic::addObjectFromCStringTo(const char *line, LUCandidateList &array) const
{
    if (!line)
        return;
    const QString decoded = postal::fromShiftJIS(line);
    if (decoded.isEmpty())
        return;
    // Only the code, the prefecture and the key are used: read in place
    // rather than split into a list per line.
    QStringView fields[4];
    if (leadingFields(decoded, fields) < 4 || fields[0].isEmpty())
        return;
    QStringList entry;
    entry.reserve(4);
    entry << hyphenated(fields[0]) << fields[2].toString();
    QString address = fields[3].toString();
    const QString omit = postal::text("zipcode dic OmitString");
    // Everything from the marker on is replaced, including any full-width space after it, so this
    // has to precede the split below. The empty test matters because every string contains the
    // empty string and the whole address would be cut.
    if (!omit.isEmpty() && address.contains(omit))
        address = address.left(address.indexOf(omit)) + postal::text("zipcode dic OmitReplaceString");
    const QString space = postal::text("zipcode dic ZenkakuSpace");
    // An empty separator would be found at position 0 and split off an empty address, hence the
    // -1. The split is at the first space; later ones stay in the fourth entry.
    const qsizetype at = space.isEmpty() ? -1 : address.indexOf(space);
    if (at >= 0)
        entry << address.left(at) << address.mid(at + space.size());
    else
        entry << address;
    array.append(entry);
}

// Filters lines only while m_building is 1. Then a line that cannot be decoded is hidden, and so
// is one whose key contains the marker; with no marker text, decoded lines are shown.
bool LUDic::showBuilding(const char *line) const
{
    if (m_building != 1)
        return true;
    const QString decoded = line ? postal::fromShiftJIS(line) : QString();
    if (decoded.isEmpty())
        return false;
    const QString marker = postal::text("zipcode dic BuildingOmit");
    return marker.isEmpty() || !lineFields(decoded).value(3).contains(marker);
}

// Decides whether the engine's partial line is worth offering as a candidate: it must decode, have
// at least the four fields that addObjectFromCStringTo() needs, and have a key without the omit
// marker.
bool LUDic::isBestMatch(const CLookDic98 &engine) const
{
    const char *partial = engine.partialLine();
    if (!partial || !partial[0])
        return false;
    const QString decoded = postal::fromShiftJIS(partial);
    if (decoded.isNull())
        return false;
    const QStringList fields = lineFields(decoded);
    if (fields.size() < 4)
        return false;
    const QString omit = postal::text("zipcode dic OmitString");
    return omit.isEmpty() || !fields.at(3).contains(omit);
}

QString LUDic::fomattedZip(const QString &text)
{
    QString out;
    for (QChar c : text) {
        char16_t u = c.unicode();
        // Full-width forms lie 0xFEE0 above their ASCII counterparts: U+FF11 becomes 0x31, the
        // digit 1, and U+FF0D becomes the hyphen. Characters other than digits and hyphens are
        // then dropped.
        if (u >= 0xFF01 && u <= 0xFF5E)
            u = char16_t(u - 0xFEE0);
        if ((u >= u'0' && u <= u'9') || u == u'-')
            out.append(QChar(u));
    }
    return out;
}

// Tests for ASCII digits alone, so full-width ones survive only if fomattedZip() has converted
// them first.
QString LUDic::numOnlyZip(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            out.append(c);
    return out;
}

QString LUDic::zipDicPath()
{
    return dictionaryPath(&Dictionaries::address, "zipcode dic ZipDicName");
}

QString LUDic::moDicPath()
{
    return dictionaryPath(&Dictionaries::office, "zipcode dic MODicName");
}
