// How the notebook's pages with boxes lay them out: the calculator page's measures, its captions,
// headers and box colours, shared so the pages look alike.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace tenvara::page {

constexpr int kRightLabelRight = 531;
constexpr int kRightBoxLeft = 538;
constexpr int kBoxWidth = 103;
constexpr int kBoxHeight = 23;

// A caption right-aligned so that it ends at rightEdge. A buddy box takes its name for screen
// readers from the caption, which then reads "&" as an access key: a written one is doubled.
QLabel* addLabel(QWidget* page, const QString& text, int rightEdge, int top,
                 const QString& hint = {}, QWidget* buddy = nullptr);
// Sizes a box and colours it: white for an input, yellow for a result.
void placeBox(QWidget* box, int left, int top, bool isResult);
// A bold caption above a column, ending at rightEdge.
QLabel* addHeader(QWidget* page, const QString& text, int rightEdge);

}  // namespace tenvara::page
