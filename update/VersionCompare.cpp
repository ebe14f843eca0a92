#include "update/VersionCompare.h"

#include <QStringView>

namespace tenvara {

namespace {

// A segment's value kept as sign and digits without leading zeros, so that numbers past any
// integer type still compare by value.
struct SegmentValue {
    bool negative = false;
    QStringView digits;  // empty for 0
};

SegmentValue ReadSegment(QStringView segment) {
    qsizetype i = 0;
    while (i < segment.size() && segment.at(i) == u' ') ++i;
    bool negative = false;
    if (i < segment.size() && (segment.at(i) == u'+' || segment.at(i) == u'-'))
        negative = segment.at(i++) == u'-';
    const qsizetype first = i;
    for (; i < segment.size(); ++i)
        if (segment.at(i) < u'0' || segment.at(i) > u'9') return {};  // not a number: 0
    if (first == segment.size()) return {};
    qsizetype significant = first;
    while (significant < segment.size() && segment.at(significant) == u'0') ++significant;
    SegmentValue value{negative, segment.mid(significant)};
    if (value.digits.isEmpty()) value.negative = false;  // -0 is 0
    return value;
}

int Compare(const SegmentValue& a, const SegmentValue& b) {
    if (a.negative != b.negative) return a.negative ? -1 : 1;
    int magnitude = 0;
    if (a.digits.size() != b.digits.size())
        magnitude = a.digits.size() < b.digits.size() ? -1 : 1;
    else
        magnitude = a.digits.compare(b.digits);  // same length: digit order is numeric order
    magnitude = magnitude < 0 ? -1 : (magnitude > 0 ? 1 : 0);
    return a.negative ? -magnitude : magnitude;
}

// Splits off the leading segment; `rest` loses it and its ".". Returns whether a "." was there.
bool TakeSegment(QStringView& rest, QStringView& segment) {
    const qsizetype dot = rest.indexOf(u'.');
    if (dot < 0) {
        segment = rest;
        rest = {};
        return false;
    }
    segment = rest.left(dot);
    rest = rest.mid(dot + 1);
    return true;
}

}  // namespace

bool IsNewerBuildNumber(const QString& current, const QString& product) {
    QStringView a(current);
    QStringView b(product);
    for (;;) {
        QStringView segmentA;
        QStringView segmentB;
        const bool aHadDot = TakeSegment(a, segmentA);
        TakeSegment(b, segmentB);
        const int order = Compare(ReadSegment(segmentA), ReadSegment(segmentB));
        if (order != 0) return order < 0;
        if (!aHadDot) return false;
    }
}

bool IsNewerSimpleString(const QString& current, const QString& product) {
    return QString::compare(product, current, Qt::CaseSensitive) > 0;
}

}  // namespace tenvara
