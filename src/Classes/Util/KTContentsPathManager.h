// Where the program's content files lie. Every content item has three
// locations: the application's read-only copy inside the application contents
// folder ("SharedSupport/VARNO29" of the resources), the user's copy at the
// same relative path inside the user's contents folder (the application-support
// folder followed by the text of "KTContentsDirectory", "/TESSARO/VARNO29/"),
// and "the user's copy when it exists, else the application's".
//
// An item is named by the operation that gives its application path
// ("defJapaneseFont", "blankTemplate", …); its relative path is the string
// table's text under the item's string key. The manager computes paths and
// creates nothing; only location 2 (and the copy helpers below) look at the
// file system.
#pragma once

#include <QString>
#include <QVariantMap>

class KTContentsPathManager {
public:
    static KTContentsPathManager *sharedContentsPathManager();

    // The name of this release's contents folder, fixed text.
    static QString contentsFolderName() { return QStringLiteral("VARNO29"); }

    // The application contents folder (no trailing "/"). The resources may lie
    // in several folders (a build tree ahead of the source tree): this is the
    // first one that holds the contents folder.
    static QString contentsDirectory();
    // The user's contents folder, ending in "/".
    static QString sandboxContentsDirectory();

    // Application paths of the items.
    QString contentsCollectionOfSentences() const;
    QString blankTemplate() const;
    QString hagakiDesignKit() const;
    QString postOfficePrintService() const;
    QString defFilter() const;
    QString defNengo() const;
    QString defJapaneseFont() const;
    QString defFontMenuItemInfo() const;
    QString defFontStyleMenuItemInfo() const;
    QString defName() const;
    QString defLocalRelease() const;
    // The address dictionaries: the old-address conversion dictionary and
    // the postal code panel's city list and two dictionary files. Their
    // downloaded updates go to the user's copies (location 1).
    QString dicPMcomv() const;
    QString zipcodeDicCityPlistName() const;
    QString zipcodeDicCityMODicName() const;
    QString zipcodeDicCityZipDicName() const;
    // The item whose string key is a postal dictionary's name key of the
    // postal string table ("zipcode dic ZipDicName", …); empty for another key.
    static QString postalDictionaryItem(const QString &nameKey);

    // Items with a downloaded variant: false gives the plain string key, true
    // the key with "AWS" appended. Not reachable through pathForKey().
    QString contentsDesignFrontSide(bool downloaded) const;
    QString contentsDesignBackSide(bool downloaded) const;
    QString contentsDesignLabel(bool downloaded) const;
    QString contentsPreviewFrontSide(bool downloaded) const;
    QString contentsPreviewBackSide(bool downloaded) const;
    QString contentsPreviewLabel(bool downloaded) const;
    QString contentsImage(bool downloaded) const;

    // "<contents>/Def/<fileName>" for a filter's preference file; a null text
    // unless fileName is a plain file name (no folder, not "." or ".."): the
    // name comes from a definitions file.
    QString defFilterPref(const QString &fileName) const;

    enum Location { ResourceLocation = 0, UserLocation = 1, UserElseResourceLocation = 2 };
    // For an item name: the application's copy (0), the user's copy (1), the
    // user's copy when a file or folder is there, else the application's (2);
    // a null string for another location or a name that is no item.
    // "KTDefFilter" is also taken for "defFilter".
    QString pathForKey(const QString &key, int location) const;
    // The same for an application path an operation above returned
    // (defFilterPref(), a flag item): location 1 swaps the application
    // contents folder for the user's.
    QString pathForApplicationPath(const QString &applicationPath, int location) const;

    // Copies the application copy of the item into the user's contents folder
    // when the user has no copy yet, parent folders included; true when the
    // user's copy exists afterwards.
    bool copyFileInAppBundleToSandboxIfNeededWithKey(const QString &key) const;
    // The items the user's folder keeps a copy of, in the order they are
    // copied at launch.
    static QStringList sandboxCopiedKeys();

    // The keyed property-list dictionary: the user's copy (copied from the
    // application first when missing), else the application copy with
    // `failure` logged; empty when neither can be read as a dictionary.
    QVariantMap readDictionaryForKey(const QString &key, const QString &failure) const;
    // Writes the user's copy atomically; a failure is logged.
    bool writeDictionaryForKey(const QString &key, const QVariantMap &dictionary) const;

private:
    // The application path of a relative path below the contents folder.
    static QString contentsPath(const QString &relative);
    static QString stringKeyPath(const QString &stringKey);
    static QString flagPath(const char *stringKey, bool downloaded);
    static QString relativePathOf(const QString &applicationPath);
    QString applicationPathForKey(const QString &key) const;
};
