// The help file: one HTML document whose topics each begin with a heading that carries the
// topic's context number as its anchor name and its index keywords as the anchor's title:
//   <h2><a name="10100" title="rent;current rent"></a>Current Rent</h2>
// A topic runs up to the next such heading.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace tenvara {

struct HelpTopic {
    int context = 0;
    QString title;
    QStringList keywords;
    QString html;  // the topic's part of the document
};

class HelpFile {
public:
    // Reads and splits the file; false (and no topics) when it cannot be read.
    bool load(const QString& path);

    QString path() const { return path_; }
    bool isLoaded() const { return loaded_; }
    QString documentTitle() const { return documentTitle_; }

    const QList<HelpTopic>& topics() const { return topics_; }
    const HelpTopic* topic(int context) const;

    // Every keyword with the topic it leads to, sorted without regard to case.
    QList<QPair<QString, int>> index() const;

    // Splits a document already in memory.
    void parse(const QString& html);

private:
    QString path_;
    bool loaded_ = false;
    QString documentTitle_;
    QList<HelpTopic> topics_;
};

}  // namespace tenvara
