// The in-memory stream a page is received into. It refuses to grow past its limit, which ends
// the request as failed instead of letting a huge page fill the memory.
#pragma once

#include <QBuffer>

namespace tenvara {

class TPageBuffer : public QBuffer {
public:
    explicit TPageBuffer(qint64 limit, QObject* parent = nullptr);

protected:
    qint64 writeData(const char* data, qint64 len) override;

private:
    qint64 limit_;
};

}  // namespace tenvara
