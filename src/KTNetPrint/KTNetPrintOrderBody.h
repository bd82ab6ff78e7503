// The order body files: one multipart body per order, written before the
// upload so a large image set is streamed from disk, never held in memory.
// The files hold the certificate key: they live in a private folder (0700)
// as files only the user can read (0600), and go with the folder.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class KTNetPrintOrderBodyFolder {
public:
    KTNetPrintOrderBodyFolder();
    ~KTNetPrintOrderBodyFolder(); // removes the folder and every body in it

    bool isValid() const;
    QString path() const;

    struct Fields {
        QString certKey;
        int printType = 0;
        QString version;
        QString appId;
    };
    // certkey, one "file" part per image in order, printtype, ver, appid and
    // the closing line. An empty image list, an unreadable image or a
    // short write is refused (null path, *error says why) and leaves no file.
    // *posixError gets the system's error number of a failed write (28: the
    // disk is full), 0 for a refusal of another kind.
    QString writeOrderBody(const QStringList &imagePaths, const Fields &fields, QString *error = nullptr,
                           int *posixError = nullptr);
    // Removes one body once its upload is done.
    static void removeBody(const QString &bodyPath);

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    int m_count = 0;
};
