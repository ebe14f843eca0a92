#include "HelpFile.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace tenvara {

bool HelpFile::load(const QString& path) {
    path_ = path;
    loaded_ = false;
    topics_.clear();
    documentTitle_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    parse(QString::fromUtf8(file.readAll()));
    loaded_ = true;
    return true;
}

void HelpFile::parse(const QString& html) {
    topics_.clear();
    static const QRegularExpression titleTag(QStringLiteral("<title>(.*?)</title>"),
                                             QRegularExpression::CaseInsensitiveOption |
                                                 QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression heading(
        QStringLiteral("<h2>\\s*<a\\s+name=\"(\\d+)\"(?:\\s+title=\"([^\"]*)\")?\\s*>\\s*</a>(.*?)</h2>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression bodyEnd(QStringLiteral("</body>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));

    if (const auto m = titleTag.match(html); m.hasMatch())
        documentTitle_ = m.captured(1).trimmed();

    qsizetype end = html.indexOf(bodyEnd);
    if (end < 0)
        end = html.size();

    QList<QRegularExpressionMatch> headings;
    for (auto it = heading.globalMatch(html); it.hasNext();)
        headings << it.next();
    for (qsizetype i = 0; i < headings.size(); ++i) {
        const auto& m = headings[i];
        const qsizetype from = m.capturedStart();
        const qsizetype to = i + 1 < headings.size() ? headings[i + 1].capturedStart() : end;
        HelpTopic topic;
        topic.context = m.captured(1).toInt();
        topic.title = QString(m.captured(3)).remove(tags).trimmed();
        for (const QString& word : m.captured(2).split(u';', Qt::SkipEmptyParts))
            if (!word.trimmed().isEmpty())
                topic.keywords << word.trimmed();
        topic.html = html.mid(from, to - from);
        topics_ << topic;
    }
}

const HelpTopic* HelpFile::topic(int context) const {
    for (const HelpTopic& t : topics_)
        if (t.context == context)
            return &t;
    return nullptr;
}

QList<QPair<QString, int>> HelpFile::index() const {
    QList<QPair<QString, int>> entries;
    for (const HelpTopic& t : topics_) {
        entries << qMakePair(t.title, t.context);
        for (const QString& word : t.keywords)
            entries << qMakePair(word, t.context);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    return entries;
}

}  // namespace tenvara
