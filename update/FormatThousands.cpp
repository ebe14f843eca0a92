#include "update/FormatThousands.h"

namespace tenvara {

QString FormatThousands(qint64 N) {
    // The magnitude as unsigned, so the smallest qint64 has one too.
    const quint64 magnitude = N < 0 ? 0 - static_cast<quint64>(N) : static_cast<quint64>(N);
    const QString digits = QString::number(magnitude);
    QString text;
    text.reserve(digits.size() + digits.size() / 3 + 1);
    if (N < 0) text += u'-';
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += u',';
        text += digits.at(i);
    }
    return text;
}

}  // namespace tenvara
