// The help pages' texts and the studio page's links: which hot area takes a
// click, and which address it opens.

#include "FreshUser.h"
#include "core/AppPaths.h"
#include "help/HelpLinks.h"
#include "help/HelpPages.h"
#include "core/HomePage.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velorin;

TEST(HelpPages, EveryParagraphStartsWithFourSpacesAndEndsWithCrLf)
{
    for (HelpPage page : {HelpPage::Introduction, HelpPage::Tips}) {
        const QStringList paragraphs = HelpPages::paragraphs(page);
        QString expected;
        for (const QString &p : paragraphs) {
            EXPECT_TRUE(p.startsWith(QStringLiteral("    "))) << p.toStdString();
            EXPECT_NE(p.at(4), u' ');
            expected += p + QStringLiteral("\r\n");
        }
        EXPECT_EQ(HelpPages::text(page), expected);
    }
    const QStringList intro = HelpPages::paragraphs(HelpPage::Introduction);
    ASSERT_EQ(intro.size(), 9);
    EXPECT_TRUE(intro[5].startsWith(QStringLiteral("    3、鼓点编制器，满足喜爱打击乐的音乐爱好者。")));
    EXPECT_EQ(intro[8], QStringLiteral("    整个软件精美而华丽，必将成为音乐爱好者们喜爱的软件。"));
    const QStringList tips = HelpPages::paragraphs(HelpPage::Tips);
    ASSERT_EQ(tips.size(), 2);
    EXPECT_TRUE(tips[0].startsWith(QStringLiteral("    录音基本操作：1、点击“录制”按钮式软件进入乐曲录制状态。")));
    // The systems named are the ones the program runs on.
    EXPECT_FALSE(tips[1].contains(QStringLiteral("WIN")));
    EXPECT_TRUE(tips[1].contains(QStringLiteral("Linux")));
}

TEST(HelpLinks, HotAreaUnderAPoint)
{
    const struct {
        QPoint at;
        const char *control;
    } cases[] = {
        {{1200, 1320}, "Label16"}, {{2894, 2174}, "Label16"}, {{2895, 1500}, nullptr},  // the gap before Label17
        {{3000, 1320}, "Label17"}, {{5000, 1250}, "Label18"}, {{1000, 2500}, "Label2"},
        {{3100, 2500}, "Label4"},  {{5000, 3300}, "Label5"},  {{700, 4900}, "Label6"},
        // Label7 covers Label1: only the strip from 7095 reaches Label1.
        {{3100, 3700}, "Label7"},  {{7094, 4000}, "Label7"},  {{7095, 4000}, "Label1"},
        {{7334, 4694}, "Label1"},  {{7335, 4000}, nullptr},   {{100, 100}, nullptr},
    };
    for (const auto &c : cases) {
        const HotArea *area = HelpLinks::hotAreaAt(c.at);
        if (!c.control) {
            EXPECT_EQ(area, nullptr) << c.at.x() << "," << c.at.y();
            continue;
        }
        ASSERT_NE(area, nullptr) << c.control;
        EXPECT_STREQ(area->control, c.control) << c.at.x() << "," << c.at.y();
    }
    EXPECT_EQ(HelpLinks::hotAreaAt({7200, 4000})->link, HelpLink::Product2);
}

class HelpAddresses : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        test::useFreshUser(m_dir.path());
    }
    QTemporaryDir m_dir;
};

TEST_F(HelpAddresses, LocalPagesUnlessAUsableAddressIsSet)
{
    const QUrl local = HelpLinks::url(HelpLink::Product3);
    EXPECT_EQ(local, QUrl::fromLocalFile(dataFolder() + QStringLiteral("/product3.html")));
    QFile page(local.toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains(HelpLinks::title(HelpLink::Product3)));
    page.close();

    // A stale page is rewritten.
    ASSERT_TRUE(page.open(QIODevice::WriteOnly | QIODevice::Truncate));
    page.write("old");
    page.close();
    HelpLinks::url(HelpLink::Product3);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_NE(page.readAll(), QByteArray("old"));

    EXPECT_EQ(HelpLinks::settingsKey(HelpLink::Product3), QStringLiteral("Help/ProductPage3"));
    const std::pair<const char *, bool> stored[] = {
        {"https://velorin.example/drums", true}, {"http://velorin.example/", true},
        {"file:///tmp/drums.html", true},        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},               {"https://", false},
        {"smb://host/share", false},
    };
    for (auto [text, used] : stored) {
        QSettings().setValue(QStringLiteral("Help/ProductPage3"), QString::fromLatin1(text));
        EXPECT_EQ(HelpLinks::url(HelpLink::Product3), used ? QUrl(QString::fromLatin1(text)) : local) << text;
    }
}

TEST_F(HelpAddresses, TheHomeAreasOpenTheLaunchersHomePage)
{
    EXPECT_EQ(HelpLinks::settingsKey(HelpLink::Home), HomePage::settingsKey());
    EXPECT_EQ(HelpLinks::url(HelpLink::Home), HomePage::url());
    QSettings().setValue(HomePage::settingsKey(), QStringLiteral("https://velorin.example/"));
    EXPECT_EQ(HelpLinks::url(HelpLink::Home), QUrl(QStringLiteral("https://velorin.example/")));
}
