// A small file system of a test's own: a tmpfs of the given size mounted on
// a new folder, optionally filled to the last block, for what a full disk
// gives. Mounting needs root; isMounted() says whether it worked. Unmounted
// when it goes.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sys/mount.h>

class SmallFileSystem {
public:
    explicit SmallFileSystem(const QString &folder, const char *size = "size=64k") : m_folder(folder)
    {
        m_mounted = QDir().mkpath(folder)
                    && ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, size) == 0;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount(QFile::encodeName(m_folder).constData());
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool isMounted() const { return m_mounted; }
    const QString &path() const { return m_folder; }
    // Writes a file until no block is left.
    void fill() const
    {
        QFile filler(m_folder + QStringLiteral("/filler"));
        if (filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            while (filler.write(QByteArray(4096, 'x')) == 4096) {
            }
    }
    // What the folder holds, hidden files included.
    QStringList entries() const
    {
        return QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private:
    QString m_folder;
    bool m_mounted = false;
};
