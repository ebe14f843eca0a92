/*
 * Splits one HTML help document into topics and builds their keyword index. load() records the
 * path and clears earlier results, then hands the UTF-8 text of a readable file to parse().
 * parse() takes the title tag's text as the document title and finds each h2 heading with a
 * numeric anchor. It cuts the document from that heading to the next one, or to the closing body
 * tag for the last. Titles and keywords pass through plainText(), which strips tags and decodes
 * numeric and a few named character references. index() merges titles and keywords into one list
 * sorted without regard to case.
 */
#include "platform/HelpFile.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace tenvara {

namespace {

// The text an HTML fragment shows: tags dropped, character references decoded.
QString plainText(QString html) {
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    static const QRegularExpression reference(
        QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|[a-zA-Z]+);"));
    // Tags go first, so a reference such as "&lt;" decodes to a literal "<" that is not then taken
    // for a tag.
    html.remove(tags);
    QString text;
    qsizetype from = 0;
    for (auto it = reference.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QString name = m.captured(1);
        QString decoded;
        if (name.startsWith(u'#')) {
            bool ok = false;
            const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
            const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            // Code 0, values past the Unicode range and numbers too large for uint stay undecoded
            // and are kept as written.
            if (ok && code > 0 && code <= 0x10FFFF)
                decoded = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        } else {
            static const QHash<QString, QString> named = {
                {"amp", "&"},   {"lt", "<"},   {"gt", ">"},
                {"quot", "\""}, {"apos", "'"}, {"nbsp", QString(QChar(0xA0))}};
            // Any other name, such as "copy", gives an empty string and so is left as written.
            decoded = named.value(name);
        }
        if (decoded.isEmpty()) continue;  // unknown: left as written
        // Copies the undecoded text between the previous reference and this one.
        text += QStringView(html).mid(from, m.capturedStart() - from);
        text += decoded;
        from = m.capturedEnd();
    }
    text += QStringView(html).mid(from);
    return text.trimmed();
}

}  // namespace

bool HelpFile::load(const QString& path) {
    path_ = path;
    loaded_ = false;
    topics_.clear();
    documentTitle_.clear();
    QFile file(path);
    // On failure the path stays recorded for messages, while loaded_ stays false and the topic
    // list stays empty.
    if (!file.open(QIODevice::ReadOnly)) return false;
    parse(QString::fromUtf8(file.readAll()));
    loaded_ = true;
    return true;
}

void HelpFile::parse(const QString& html) {
    topics_.clear();
    static const QRegularExpression titleTag(
        QStringLiteral("<title>(.*?)</title>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression heading(
        QStringLiteral(
            "<h2>\\s*<a\\s+name=\"(\\d+)\"(?:\\s+title=\"([^\"]*)\")?\\s*>\\s*</a>(.*?)</h2>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression bodyEnd(QStringLiteral("</body>"),
                                            QRegularExpression::CaseInsensitiveOption);

    if (const auto m = titleTag.match(html); m.hasMatch())
        documentTitle_ = plainText(m.captured(1));

    // The last topic ends before the closing body tag; without one, it runs to the end of the
    // text.
    qsizetype end = html.indexOf(bodyEnd);
    if (end < 0) end = html.size();

    QList<QRegularExpressionMatch> headings;
    // All headings are collected first, so each topic can end where the next heading starts.
    for (auto it = heading.globalMatch(html); it.hasNext();) headings << it.next();
    for (qsizetype i = 0; i < headings.size(); ++i) {
        const auto& m = headings[i];
        const qsizetype from = m.capturedStart();
        const qsizetype to = i + 1 < headings.size() ? headings[i + 1].capturedStart() : end;
        HelpTopic topic;
        // The pattern admits only digits, but a number too large for int gives 0.
        topic.context = m.captured(1).toInt();
        topic.title = plainText(m.captured(3));
        // Decoded before splitting: the ";" that ends "&amp;" does not part two keywords.
        for (const QString& word : plainText(m.captured(2)).split(u';', Qt::SkipEmptyParts))
            if (!word.trimmed().isEmpty()) topic.keywords << word.trimmed();
        // The topic's HTML includes its own heading.
        topic.html = html.mid(from, to - from);
        topics_ << topic;
    }
}

const HelpTopic* HelpFile::topic(int context) const {
    for (const HelpTopic& t : topics_)
        if (t.context == context) return &t;
    return nullptr;
}

QList<QPair<QString, int>> HelpFile::index() const {
    QList<QPair<QString, int>> entries;
    for (const HelpTopic& t : topics_) {
        entries << qMakePair(t.title, t.context);
        for (const QString& word : t.keywords) entries << qMakePair(word, t.context);
    }
    // A stable sort keeps equal keys in topic order, so "Rent" and "rent" keep the order of the
    // topics they come from.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    // Only adjacent pairs that are fully equal are merged: "rent" leading to 10100 twice becomes
    // one entry, while "Rent" and "rent", or one word leading to two topics, both stay.
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    return entries;
}

}  // namespace tenvara
