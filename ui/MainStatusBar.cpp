// The status bar: the web panel that links to the maker's site, and the hint panel.
#include <QCursor>

#include "config/TenvaraConfig.h"
#include "platform/Application.h"
#include "ui/Main.h"

namespace {
// Panel indices: buildStatusBar adds the web panel first and the hint panel second, so changing
// that order breaks every lookup by these numbers.
constexpr int kWebPanel = 0;
constexpr int kHintPanel = 1;
// Near its right edge the web panel still prompts, but no longer with the hand.
constexpr int kHandMargin = 5;
}  // namespace

// Builds the two panels, then wires the bar's mouse-move, click and resize signals to this
// window's handlers. The panels are added before the handlers are connected because every handler
// reads them by index.
void TfrmMain::buildStatusBar() {
    QFont font("Arial");
    font.setPixelSize(11);

    PanelStatusBar::Panel web;
    web.name = "WebPanel";
    web.width = 94;
    web.text = tenvara::config::MakerSiteName;
    web.font = font;
    web.font.setUnderline(true);
    web.color = Qt::blue;
    web.alignment = Qt::AlignHCenter;
    web.bevel = PanelStatusBar::Bevel::None;
    statusBar->addPanel(web);

    PanelStatusBar::Panel hint;
    hint.name = "HintPanel";
    hint.width = 482;
    hint.text = tenvara::config::MakerTagline;
    hint.font = font;
    statusBar->addPanel(hint);

    using tenvara::Application;
    Application::connectHandler(statusBar, &PanelStatusBar::mouseMoved, this,
                                [this](Qt::KeyboardModifiers shift, int x, int y) {
                                    statusBarMouseMove(statusBar, shift, x, y);
                                });
    Application::connectHandler(statusBar, &PanelStatusBar::panelClicked, this,
                                [this](const PanelStatusBar::Panel& panel, Qt::MouseButton button,
                                       Qt::KeyboardModifiers shift, QPoint position) {
                                    statusBarPanelClick(panel, button, shift, position);
                                });
    Application::connectHandler(statusBar, &PanelStatusBar::resized, this,
                                [this] { statusBarResize(statusBar); });
}

void TfrmMain::statusBarMouseMove(QObject* /*sender*/, Qt::KeyboardModifiers /*shift*/, int x,
                                  int /*y*/) {
    // Example with the 94-pixel web panel: x from 0 to 88 shows the hand, 89 to 94 shows the arrow
    // but still the visit prompt, and 95 or more brings back the tagline.
    const int w = statusBar->panel(kWebPanel).width;
    statusBar->setCursor(x < w - kHandMargin ? Qt::PointingHandCursor : Qt::ArrowCursor);
    statusBar->setPanelText(kHintPanel,
                            x <= w ? QString("Click to visit ") + tenvara::config::MakerSiteName
                                   : QString(tenvara::config::MakerTagline));
}

void TfrmMain::statusBarPanelClick(const PanelStatusBar::Panel& panel, Qt::MouseButton /*button*/,
                                   Qt::KeyboardModifiers /*shift*/, QPoint /*position*/) {
    // Clicks are matched by the name given in buildStatusBar, so renaming "WebPanel" there stops
    // the link from opening.
    if (panel.name != "WebPanel") return;
    // A link that fails from the status bar goes unreported.
    try {
        GoOnline(statusBar);
    } catch (...) {
    }
}

void TfrmMain::statusBarResize(QObject* /*sender*/) {
    // The hint panel takes the rest of the bar: on a 700-pixel bar it gets 700 - (94 + 2) = 604
    // pixels.
    statusBar->setPanelWidth(kHintPanel,
                             statusBar->width() - (statusBar->panel(kWebPanel).width + 2));
}

void TfrmMain::AppOnHint(QObject* /*sender*/) {
    // Puts the long part of the application's current hint into the hint panel, replacing the
    // tagline or visit prompt until the mouse next moves over the bar.
    statusBar->setPanelText(
        kHintPanel, tenvara::Application::longHint(tenvara::Application::instance().hint()));
}
