#include "help/HelpLinks.h"

#include "core/HomePage.h"

#include <QCoreApplication>


namespace velorin::HelpLinks {

namespace {

constexpr QRect twips(int x, int y, int w, int h)
{
    return QRect(x, y, w, h);
}

// The order of the entries decides who wins an overlap. At (7200, 4000) Label7 misses, since its
// last column is 2880 + 4215 - 1 = 7094, and Label1 answers; at (7000, 4000) both match and Label7
// is found first.
const std::array<HotArea, 9> kAreas = {{
    {"Label16", twips(1200, 1320, 1695, 855), HelpLink::Product1},
    {"Label17", twips(3000, 1320, 1695, 855), HelpLink::Home},
    {"Label18", twips(4920, 1200, 1695, 975), HelpLink::Product2},
    {"Label2", twips(960, 2400, 1815, 855), HelpLink::Product3},
    {"Label4", twips(3000, 2400, 1815, 975), HelpLink::Product4},
    {"Label5", twips(4920, 2400, 1815, 975), HelpLink::Home},
    {"Label6", twips(600, 3480, 2055, 1455), HelpLink::Product5},
    {"Label7", twips(2880, 3480, 4215, 1575), HelpLink::Product2},
    // Under Label7: only its strip right of Label7 takes clicks.
    {"Label1", twips(3000, 3600, 4335, 1095), HelpLink::Product2},
}};

struct PageText {
    const char *title;
    const char *lead;
    const char *body;
};

// The shipped pages: what each product is, in the home page's look.
PageText pageText(HelpLink link)
{
    switch (link) {
    case HelpLink::Product1:
        return {QT_TRANSLATE_NOOP("HelpLinks", "动作与弹奏"), QT_TRANSLATE_NOOP("HelpLinks", "舞者随着您的每一个音翩翩起舞"),
                QT_TRANSLATE_NOOP("HelpLinks", "用电脑键盘或鼠标弹奏 65 个琴键，简谱格随键提示；选乐器、调和音量，配上和弦伴奏与鼓点，"
                                  "录下您的演奏，存进曲库，随时回放。")};
    case HelpLink::Product2:
        return {QT_TRANSLATE_NOOP("HelpLinks", "多声道曲目编辑器"), QT_TRANSLATE_NOOP("HelpLinks", "不懂乐理也能编出自己的乐曲"),
                QT_TRANSLATE_NOOP("HelpLinks", "八条音轨的卷帘式谱格，每条音轨一种乐器，逐格点出旋律；选中、复制、粘贴、移调，"
                                  "按您定的速度一轨一轨同时播放，随时存盘。")};
    case HelpLink::Product3:
        return {QT_TRANSLATE_NOOP("HelpLinks", "专用鼓点编辑器"), QT_TRANSLATE_NOOP("HelpLinks", "为喜爱打击乐的您准备"),
                QT_TRANSLATE_NOOP("HelpLinks", "100 个节奏型，每个 16 轨 × 16 步，每一轨任选一种打击乐器；循环播放，"
                                  "用歌曲模式把节奏型串成一首完整的鼓曲。")};
    case HelpLink::Product4:
        return {QT_TRANSLATE_NOOP("HelpLinks", "多声道电子琴"), QT_TRANSLATE_NOOP("HelpLinks", "八个键同时按下，八个音同时响起"),
                QT_TRANSLATE_NOOP("HelpLinks", "两种键盘布局随时切换，四组乐器一键换音色，三种自动伴奏风格带前奏、加花、停顿与尾声。")};
    case HelpLink::Product5:
    case HelpLink::Home:
        break;
    }
    return {QT_TRANSLATE_NOOP("HelpLinks", "趣味音乐小游戏"), QT_TRANSLATE_NOOP("HelpLinks", "一边玩，一边唱出旋律"),
            QT_TRANSLATE_NOOP("HelpLinks", "用方向键指挥小蛇吃掉写着简谱 1 到 7 的音符方块，每吃一个就唱出一个音；"
                              "蛇尾记下您吃出的旋律。八套方块色彩、五个八度、128 种乐器任您挑选。")};
}

QByteArray pageHtml(HelpLink link)
{
    const PageText t = pageText(link);
    const QString title = QCoreApplication::translate("HelpLinks", t.title);
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1 · Velorin</title>\n"
        "<style>\n"
        "  body { margin: 0; font-family: \"Noto Sans CJK SC\", \"Noto Sans SC\", sans-serif;\n"
        "         background: linear-gradient(#222b5c, #141a33); color: #fff6e6; min-height: 100vh; }\n"
        "  main { max-width: 760px; margin: 0 auto; padding: 48px 24px; }\n"
        "  h1 { font-size: 40px; margin: 0; color: #ffb347; letter-spacing: 2px; }\n"
        "  .sub { color: #c9d3f2; font-size: 18px; margin: 6px 0 32px; }\n"
        "  .card { background: rgba(51, 63, 124, .55); border: 1px solid rgba(255,255,255,.12);\n"
        "          border-radius: 14px; padding: 16px 20px; box-shadow: 0 4px 14px rgba(0,0,0,.3); }\n"
        "  .card p { margin: 0; line-height: 1.7; color: #fbf3e4; }\n"
        "  footer { margin-top: 36px; color: #c9d3f2; font-size: 14px; }\n"
        "</style>\n</head>\n<body>\n<main>\n"
        "  <h1>%1</h1>\n  <p class=\"sub\">%2</p>\n  <div class=\"card\"><p>%3</p></div>\n"
        "  <footer>%4</footer>\n"
        "</main>\n</body>\n</html>\n");
    return html
        .arg(title, QCoreApplication::translate("HelpLinks", t.lead), QCoreApplication::translate("HelpLinks", t.body),
             QCoreApplication::translate("HelpLinks", "Velorin 音乐工坊。这一页保存在您的电脑上，无需联网。"))
        .toUtf8();
}

int pageNumber(HelpLink link)
{
    // Product1 has value 0 and becomes 1, Product5 becomes 5. Reordering the enum would attach
    // stored settings to other products.
    return int(link) + 1;
}

}  // namespace

const std::array<HotArea, 9> &hotAreas()
{
    return kAreas;
}

const HotArea *hotAreaAt(QPoint point)
{
    for (const HotArea &area : kAreas)
        if (area.twips.contains(point))
            return &area;
    return nullptr;
}

QString settingsKey(HelpLink link)
{
    if (link == HelpLink::Home)
        return HomePage::settingsKey();
    return QStringLiteral("Help/ProductPage%1").arg(pageNumber(link));
}

QString title(HelpLink link)
{
    if (link == HelpLink::Home)
        return QCoreApplication::translate("HelpLinks", "Velorin 主页");
    return QCoreApplication::translate("HelpLinks", pageText(link).title);
}

QUrl localPage(HelpLink link)
{
    if (link == HelpLink::Home)
        return HomePage::localPage();
    return HomePage::writeLocalPage(QStringLiteral("product%1.html").arg(pageNumber(link)), pageHtml(link));
}

QUrl url(HelpLink link)
{
    if (link == HelpLink::Home)
        return HomePage::url();
    // The local page is written only when no stored address comes back, so a configured product
    // leaves the data folder alone.
    const QUrl stored = HomePage::storedPage(settingsKey(link));
    return stored.isEmpty() ? localPage(link) : stored;
}

}  // namespace velorin::HelpLinks
