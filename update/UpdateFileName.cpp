/*
 * Adds the filter's extension to a save path unless a dot follows its last separator.
 */
#include "update/UpdateFileName.h"

namespace tenvara {

namespace {

qsizetype LastSeparator(const QString& path) {
#ifdef Q_OS_WIN
    return qMax(qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')), path.lastIndexOf(u':'));
#else
    return path.lastIndexOf(u'/');
#endif
}

}  // namespace

QString WithUpdateExtension(const QString& path, int filterIndex) {
    // "dl.v2/setup" with index 2 gives "dl.v2/setup.ZIP", while "setup.v2" with index 1 stays as
    // it is.
    if (path.lastIndexOf(u'.') > LastSeparator(path)) return path;
    switch (filterIndex) {
        case 1:
            return path + QStringLiteral(".EXE");
        case 2:
            return path + QStringLiteral(".ZIP");
        default:
            return path;
    }
}

}  // namespace tenvara
