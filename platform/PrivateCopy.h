// A downloaded program taken over for starting. The download is opened once, never through a
// symbolic link, and read once: what is read is hashed and written into a new folder that only
// this user may enter. The copy is what gets checked and started, so nothing written to the
// download's folder in between can change what runs.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tenvara {

class PrivateCopy {
public:
    // Copies `source`, at most `maxSize` bytes of it, into a new folder (mode 0700) made in
    // `parentFolder`; the copy keeps the source's name and may be run by its owner only. On
    // failure nothing is left behind and error() says why.
    PrivateCopy(const QString& source, qint64 maxSize, const QString& parentFolder);

    bool isValid() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    QString path() const { return path_; }
    QByteArray sha256() const { return sha256_; }  // of the bytes copied
    qint64 size() const { return size_; }

    // Removes the copy and its folder, for a copy that is not to be started after all.
    void discard();

    // The first of `folders` on a file system that lets programs be started from it: hardened
    // systems often mount the temporary folder "noexec". The first folder when none does.
    static QString runnableFolder(const QStringList& folders);

private:
    void fail(const QString& reason);

    QString folder_;
    QString path_;
    QByteArray sha256_;
    qint64 size_ = 0;
    QString error_;
};

}  // namespace tenvara
