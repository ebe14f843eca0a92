/*
 * A QBuffer, opened for reading and writing as it is made, whose writes fail once they would pass
 * limit_ bytes.
 */
#include "update/PageBuffer.h"

namespace tenvara {

TPageBuffer::TPageBuffer(qint64 limit, QObject* parent) : QBuffer(parent), limit_(limit) {
    open(QIODevice::ReadWrite);
}

qint64 TPageBuffer::writeData(const char* data, qint64 len) {
    // Example: limit 10, pos 8, len 3: nothing is written.
    if (pos() + len > limit_) {
        setErrorString(QStringLiteral("Page larger than %1 bytes").arg(limit_));
        return -1;
    }
    return QBuffer::writeData(data, len);
}

}  // namespace tenvara
