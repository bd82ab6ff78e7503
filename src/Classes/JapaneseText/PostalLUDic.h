// The postal-code look-up service: postal code to addresses (and large
// business offices), address or office name to postal code and sub-address.
// It runs the dictionary engine on the address and office dictionaries and,
// unless a look-up is silent, lets the user choose through the candidate
// chooser the window layer installs (its modal candidate panels).
// Two instances live for the whole run (interactive and background); each
// remembers the choices made in its panels until the program ends.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CLookDic98;
class PostalCandidateChooser;

// A candidate entry: the code as "123-4567", the prefecture, the address and,
// when the dictionary key held the separator space, the office or building
// part after it.
using LUCandidateList = QList<QStringList>;

class LUDic {
public:
    LUDic();
    ~LUDic();
    LUDic(const LUDic &) = delete;
    LUDic &operator=(const LUDic &) = delete;

    // Postal code to address. dic: 0 both dictionaries, 1 addresses only,
    // 2 offices only (silent look-ups; interactive ones always use both).
    // 0 when a candidate was chosen (written to the out-strings that are
    // given), -1 otherwise.
    int lookupZipSilentDicSelZipSelAddrSelOffice(const QString &zip, bool silent, int dic, QString *selZip,
                                                 QString *selAddr, QString *selOffice);
    // The candidates the silent look-up of zip in dictionaries dic chooses
    // from, in order (it chooses the first); empty when it finds none.
    LUCandidateList silentZipCandidates(const QString &zip, int dic);
    // Address (and office name) to postal code: -1 nothing chosen or no
    // candidates, 1 direct candidates with a sub-address, 2 direct candidates
    // without one or office candidates only, 3 a town-level candidate with the
    // rest of the address as sub-address, 4 town-level and second-pass
    // candidates without sub-address.
    int lookupAddrOfficeZipSilentSelZipSubAddr(const QString &addr, const QString &office, const QString &zip,
                                               bool silent, QString *selZip, QString *subAddr);

    LUCandidateList lookupZip(const QString &digits);
    LUCandidateList lookupMajorOfficeZip(const QString &digits);
    LUCandidateList lookupRevZipOutStatus(const QString &addr, int *status);
    LUCandidateList lookupMajorOfficeRevZipOutStatus(const QString &office, int *status);
    void flushSubAddr();
    QString subAddr() const { return m_subAddr; }

    // YES when a dictionary file is missing; unless silent, after telling the user.
    static bool dicError(bool silent);
    void addObjectFromCStringTo(const char *line, LUCandidateList &array) const;
    bool showBuilding(const char *line) const;
    bool isBestMatch(const CLookDic98 &engine) const;
    // Half-width digits and hyphens of a text; its ASCII digits only.
    static QString fomattedZip(const QString &text);
    static QString numOnlyZip(const QString &text);
    // The dictionaries' paths, found once per run and kept mapped from then on.
    static QString zipDicPath();
    static QString moDicPath();
    // Finds the dictionaries again at the next look-up (after new ones were
    // installed).
    static void forgetDictionaries();

    // Who lets the user choose in look-ups that are not silent, for every
    // instance (not owned; null: such look-ups take the first candidate).
    static void setCandidateChooser(PostalCandidateChooser *chooser);
    static PostalCandidateChooser *candidateChooser();

    int showFuken() const { return m_fuken; }
    void setShowFuken(int value) { m_fuken = value; }
    int showBuilding() const { return m_building; }
    void setShowBuilding(int value) { m_building = value; }
    int showMajorOffice() const { return m_majorOffice; }
    void setShowMajorOffice(int value) { m_majorOffice = value; }
    bool outMajorOffice() const { return m_zipSilentFlg ? true : m_outMajorOffice; }
    void setOutMajorOffice(bool value) { m_outMajorOffice = value; }
    bool officeOnlySearch() const { return m_revSilentFlg ? false : m_officeOnlySearch; }
    void setOfficeOnlySearch(bool value) { m_officeOnlySearch = value; }
    bool zipSilentFlg() const { return m_zipSilentFlg; }
    int dicFlg() const { return m_dicFlg; }

private:
    // The digits a look-up of zip searches for after the checks and settings
    // every such look-up starts with; null when it cannot run.
    QString beginZipLookup(const QString &zip, bool silent, int dic);

    int m_dicFlg = 0;
    int m_fuken = 0;
    int m_building = 0;
    int m_majorOffice = 0;
    bool m_outMajorOffice = false;
    bool m_zipSilentFlg = false;
    QString m_subAddr;
    bool m_officeOnlySearch = false;
    bool m_revSilentFlg = false;
};
