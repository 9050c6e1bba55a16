#pragma once
// The studio page's web links: nine hot areas on the picture, each opening
// one address. The addresses are settings (Help/ProductPage1..5, and the
// launcher's home page); without a usable setting a page shipped with the
// program is written to the data folder and opened from there, so nothing
// reaches the network unless the user asks for it.

#include <QRect>
#include <QString>
#include <QUrl>
#include <array>

namespace velorin {

enum class HelpLink { Product1, Product2, Product3, Product4, Product5, Home };

struct HotArea {
    const char *control;  // its name on the studio page
    QRect twips;          // relative to the studio picture
    HelpLink link;
};

namespace HelpLinks {

// Topmost first: where two areas overlap the earlier one takes the click.
const std::array<HotArea, 9> &hotAreas();
// The area under a twip position of the studio picture; nullptr outside all.
const HotArea *hotAreaAt(QPoint twips);

// "Help/ProductPage1".."5", or the launcher's home page key.
QString settingsKey(HelpLink link);
// What the page is about, as the studio picture names it.
QString title(HelpLink link);
// The address to open: a stored http(s) or file address, else the local page.
QUrl url(HelpLink link);
// Writes the shipped product page to the data folder (when missing or
// stale) and returns its file URL. The home page is the launcher's.
QUrl localPage(HelpLink link);

}  // namespace HelpLinks

}  // namespace velorin
