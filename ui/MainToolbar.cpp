// The toolbar: five picture buttons on the raised panel at the top of the window.
#include <QFrame>

#include "platform/Application.h"
#include "ui/Main.h"
#include "ui/Pictures.h"
#include "widgets/LinkControl.h"
#include "widgets/PictureButton.h"

namespace {
constexpr int kButtonSize = 26;
constexpr int kButtonTop = 3;
}  // namespace

void TfrmMain::buildToolbar() {
    using tenvara::pictures::Glyph;
    // Makes one button on Panel2, kButtonSize square at kButtonTop and the given left edge, and
    // routes its click to handler with the button as sender. A hint without '|' becomes the
    // accessible name whole, so " Help ..." gives "Help".
    auto button = [this](const QString& name, int left, const QString& hint, Glyph glyph,
                         void (TfrmMain::*handler)(QObject*)) {
        auto* b = new PictureButton(Panel2);
        b->setObjectName(name);
        b->setGeometry(left, kButtonTop, kButtonSize, kButtonSize);
        b->setIcon(tenvara::pictures::icon(glyph));
        b->setHint(hint);
        // Screen readers name the button by the short part of its hint: "Reset", "About".
        b->setAccessibleName(hint.section('|', 0, 0).remove("...").trimmed());
        tenvara::Application::connectHandler(b, &PictureButton::clicked, this,
                                             [this, b, handler] { (this->*handler)(b); });
        return b;
    };
    // Left edges step by 26, the button size, so the first four buttons sit side by side at 3, 29,
    // 55 and 81; Exit stands alone at 628.
    btnReset = button("btnReset", 3, "Reset| Reset Default Values ...", Glyph::Reset,
                      &TfrmMain::btnResetClick);
    btnUpdate =
        button("btnUpdate", 29, " Check for New Version ...", Glyph::Update, &TfrmMain::ShowUpdate);
    btnHelp = button("btnHelp", 55, " Help ...", Glyph::Help, &TfrmMain::mnuHelpContentsClick);
    btnAbout = button("btnAbout", 81, " About ...", Glyph::About, &TfrmMain::MnuHelpAboutClick);
    btnExit = button("btnExit", 628, "Exit", Glyph::Exit, &TfrmMain::btnExitClick);

    // The link control only gets a parent and a name here; no geometry or handler is set.
    UrlOnline = new LinkControl(Panel2);
    UrlOnline->setObjectName("UrlOnline");
}
