// A transparent label that shows a little HTML with word wrap. Pressing any mouse button on a
// link whose address contains "://" or "mailto:" asks the desktop to open that address at once.
// Links show in blue, with no hint and no hover effect.
#pragma once

#include <QTextDocument>
#include <QWidget>

namespace tenvara {

class HtmlLabel : public QWidget {
    Q_OBJECT

public:
    explicit HtmlLabel(QWidget* parent = nullptr);

    QString html() const { return html_; }
    void setHtml(const QString& html);

    // The link address at a point of the label, or empty.
    QString anchorAt(const QPoint& point) const;

    const QTextDocument& document() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The text is laid out when first needed, so that a label on a page not yet shown costs
    // nothing at start-up.
    void layOut() const;

    QString html_;
    mutable QTextDocument document_;
    mutable bool laidOut_ = false;
};

}  // namespace tenvara
