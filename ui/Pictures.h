// The program's pictures, painted from vector shapes at whatever size and pixel density they
// are shown: the 16x16 pictures of the menus and buttons (with their normal, disabled and
// pointer-over looks as the icon's Normal, Disabled and Active modes), the About logo and the
// advertised product's screenshot.
#pragma once

#include <QIcon>
#include <QPixmap>

class QPainter;

namespace tenvara::pictures {

enum class Glyph {
    Reset,
    PrintSetup,
    Print,
    Exit,
    Online,
    Web,
    ProductPage,
    Home,
    Freeware,
    Suggest,
    PartnerCalculators,
    PartnerPromotion,
    Blog,
    Mail,
    MailSuggest,
    MailSupport,
    Download,
    TryLindqvar,
    TryOstrel,
    TryPemberlin,
    TrySorvik,
    TryKestrum,
    TryQuillmark,
    Update,
    Help,
    Contents,
    Search,
    HowToUseHelp,
    About,
    Disclaimer,
    Ok,
};

// A 16x16 picture, sharp at any device pixel ratio.
QIcon icon(Glyph glyph);
// Paints a glyph into the square `side` units wide at the painter's origin.
void paint(QPainter& painter, Glyph glyph, QIcon::Mode mode, qreal side = 16);

inline constexpr QSize kLogoSize{277, 43};
inline constexpr QSize kScreenshotSize{250, 181};

// The maker's logo for the About dialog.
QPixmap logo(qreal devicePixelRatio);
// A picture of the advertised product's window.
QPixmap screenshot(qreal devicePixelRatio);

}  // namespace tenvara::pictures
