// The translation reaches the windows: with the English translation
// installed, named controls of each activity's window read English; with
// none they read the Chinese the code holds. A text whose context at run
// time is not the one lupdate filed it under stays Chinese in English.

#include "CaptureMidi.h"
#include "FreshUser.h"
#include "drummachine/DrumMachine.h"
#include "drummachine/window/FrmBeatCell.h"
#include "help/window/HELP.h"
#include "launcher/window/SoundSettings.h"
#include "launcher/window/Start.h"
#include "minigame/window/sztcs.h"
#include "noteeditor/window/mu1.h"
#include "piano/window/quanynFRM.h"
#include "sound/ManualStepTimer.h"
#include "sound/MidiOut.h"
#include "stage/window/Form1.h"
#include "ui/DialogPrompts.h"
#include "ui/QtTranslations.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace velorin;

namespace {

struct Devices {
    DialogPrompts &prompts;
    test::CaptureMidi &midi;
    ManualStepTimer &timer;
    QString folder;
};

struct Shown {
    const char *window;
    std::function<QWidget *(Devices &)> make;
    std::function<QString(QWidget *)> text;  // what a named control shows
    QString chinese;
    QString english;
};

template <class T> T *named(QWidget *w, const char *name)
{
    return w->findChild<T *>(QString::fromLatin1(name));
}
QString toolTipOf(QWidget *w, const char *name)
{
    auto *c = named<QWidget>(w, name);
    return c ? c->toolTip() : QStringLiteral("(no %1)").arg(QLatin1String(name));
}

const std::vector<Shown> &shown()
{
    static const std::vector<Shown> cases{
        {"launcher", [](Devices &d) { return new Start(d.prompts); },
         [](QWidget *w) { return toolTipOf(w, "SoundSettingsButton"); }, QStringLiteral("声音设置"),
         QStringLiteral("Sound Settings")},
        {"sound settings", [](Devices &d) { return new SoundSettings(d.prompts, d.midi); },
         [](QWidget *w) { return named<QLabel>(w, "RestartNote")->text(); },
         QStringLiteral("音色库、输出缓冲和语言的更改重新启动后生效。"),
         QStringLiteral("Soundfont, buffer and language apply at restart.")},
        {"stage", [](Devices &d) { return new Form1(d.prompts, sharedMidiOut()); },
         [](QWidget *w) { return toolTipOf(w, "Picture59"); }, QStringLiteral("窗口总在最前"),
         QStringLiteral("Keep the window on top")},
        {"drum machine",
         [](Devices &d) { return new FrmBeatCell(std::make_unique<DrumMachine>(d.midi, d.timer), d.prompts); },
         [](QWidget *w) { return w->windowTitle(); }, QStringLiteral("鼓点编辑器 - 新的鼓曲"),
         QStringLiteral("Drum Machine - New Drum Song")},
        {"note editor", [](Devices &d) { return new mu1(d.midi, d.timer, d.prompts); },
         [](QWidget *w) { return named<QMenu>(w, "FileMenu")->title() + u'|' + w->windowTitle(); },
         QStringLiteral("文件操作菜单|Velorin多声道乐曲编辑器"), QStringLiteral("File|Velorin Note Editor")},
        {"piano",
         [](Devices &d) {
             return new quanynFRM(
                 PianoWindow::Devices{d.prompts, d.midi, d.timer, d.folder + QStringLiteral("/config.dat")});
         },
         [](QWidget *w) { return named<QMenu>(w, "mnuPiano")->actions().value(0)->text(); }, QString(), QString()},
        {"game", [](Devices &d) { return new sztcs(d.prompts, sharedMidiOut()); },
         [](QWidget *w) { return w->windowTitle() + u'|' + toolTipOf(w, "List1"); },
         QStringLiteral("趣味音乐小游戏|点击后可锁定"), QStringLiteral("Music Snake|Click to lock")},
        {"help", [](Devices &d) { return new HELP(d.prompts); }, [](QWidget *w) { return w->windowTitle(); },
         QStringLiteral("Velorin 使用帮助"), QStringLiteral("Velorin Help")},
    };
    return cases;
}

bool hasChinese(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x3400 && c.unicode() <= 0x9fff)
            return true;
    return false;
}

class Language : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        test::useFreshUser(m_home.path());
        setStepTimer(&m_timer);
    }
    void TearDown() override
    {
        installLanguage(velorin::Language::Chinese);  // as the other window tests expect
        setStepTimer(nullptr);
    }
    // What each window shows, opened afresh in the language installed now.
    std::vector<QString> read()
    {
        Devices devices{m_prompts, m_midi, m_timer, m_home.path()};
        std::vector<QString> texts;
        for (const Shown &c : shown()) {
            std::unique_ptr<QWidget> window(c.make(devices));
            texts.push_back(c.text(window.get()));
        }
        return texts;
    }

    QTemporaryDir m_home;
    test::CaptureMidi m_midi{{QStringLiteral("内置合成器 (GM)")}};
    test::ScopedCapture m_scoped{m_midi};
    ManualStepTimer m_timer;
    DialogPrompts m_prompts;
};

TEST_F(Language, WindowsReadEnglishWithTheTranslationAndChineseWithout)
{
    ASSERT_TRUE(installLanguage(velorin::Language::English)) << ":/i18n/velorin_en.qm is built into the program";
    EXPECT_EQ(installedLanguage(), velorin::Language::English);
    const std::vector<QString> english = read();
    ASSERT_TRUE(installLanguage(velorin::Language::Chinese));
    const std::vector<QString> chinese = read();
    for (size_t i = 0; i < shown().size(); ++i) {
        const Shown &c = shown()[i];
        if (c.english.isEmpty()) {
            // A list built from a table: English has no Chinese left in it.
            EXPECT_FALSE(hasChinese(english[i])) << c.window << ": " << english[i].toStdString();
            EXPECT_TRUE(hasChinese(chinese[i])) << c.window << ": " << chinese[i].toStdString();
            continue;
        }
        EXPECT_EQ(english[i], c.english) << c.window;
        EXPECT_EQ(chinese[i], c.chinese) << c.window;
    }
}

// Qt's own dialogs go with the suite's language: their buttons too.
TEST_F(Language, QtsOwnTextsFollowTheLanguage)
{
    const char *context = "QPlatformTheme";
    ASSERT_TRUE(installLanguage(velorin::Language::English));
    EXPECT_EQ(QCoreApplication::translate(context, "Cancel"), QStringLiteral("Cancel"));
    EXPECT_EQ(QLocale().language(), QLocale::system().language() == QLocale::Chinese ? QLocale::English
                                                                                       : QLocale::system().language());
    ASSERT_TRUE(installLanguage(velorin::Language::Chinese));
    EXPECT_EQ(QCoreApplication::translate(context, "Cancel"), QStringLiteral("取消"));
    EXPECT_EQ(QLocale(), QLocale(QLocale::Chinese, QLocale::China));
}

struct Desktop {
    const char *language;
    const char *lcAll;
    const char *lcMessages;
    const char *lang;
    velorin::Language expected;
};

TEST(DesktopLanguage, FollowsTheVariablesAsGettextReadsThem)
{
    using velorin::Language;
    const Desktop cases[] = {
        {"", "", "", "zh_CN.UTF-8", Language::Chinese},
        {"", "", "", "zh_TW.UTF-8", Language::Chinese},
        {"", "", "", "en_GB.UTF-8", Language::English},
        {"", "", "", "de_DE.UTF-8", Language::English},
        {"", "", "", "", Language::English},
        {"", "", "", "C.UTF-8", Language::English},
        {"en_US:en", "", "", "zh_CN.UTF-8", Language::English},   // LANGUAGE first
        {"zh_CN", "", "", "en_US.UTF-8", Language::Chinese},
        {"fr:zh_CN:en", "", "", "fr_FR.UTF-8", Language::Chinese},  // the first it has a catalogue for
        {"fr", "", "", "zh_CN.UTF-8", Language::Chinese},         // none in LANGUAGE: the locale
        {"zh_CN", "", "", "C", Language::English},                // the C locale ignores LANGUAGE
        {"", "zh_CN.UTF-8", "", "en_US.UTF-8", Language::Chinese},  // LC_ALL over LANG
        {"", "", "zh_CN.UTF-8", "en_US.UTF-8", Language::Chinese},  // LC_MESSAGES over LANG
        {"", "en_US.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", Language::English},
    };
    for (const Desktop &c : cases) {
        QProcessEnvironment environment;
        const std::pair<const char *, const char *> values[] = {
            {"LANGUAGE", c.language}, {"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}};
        for (const auto &[name, value] : values)
            if (*value)
                environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
        EXPECT_EQ(desktopLanguage(environment), c.expected)
            << "LANGUAGE=" << c.language << " LC_ALL=" << c.lcAll << " LC_MESSAGES=" << c.lcMessages
            << " LANG=" << c.lang;
    }
}

TEST(LanguageChoice, KeptInTheSettingsAndOverTheDesktop)
{
    QTemporaryDir home;
    test::useFreshUser(home.path());
    QProcessEnvironment chineseDesktop;
    chineseDesktop.insert(QStringLiteral("LANG"), QStringLiteral("zh_CN.UTF-8"));
    EXPECT_EQ(languageChoice(), velorin::LanguageChoice::Automatic);
    EXPECT_EQ(startLanguage(chineseDesktop), velorin::Language::Chinese);
    setLanguageChoice(velorin::LanguageChoice::English);
    EXPECT_EQ(languageChoice(), velorin::LanguageChoice::English);
    EXPECT_EQ(startLanguage(chineseDesktop), velorin::Language::English);
    setLanguageChoice(velorin::LanguageChoice::Chinese);
    EXPECT_EQ(startLanguage(QProcessEnvironment()), velorin::Language::Chinese);
    setLanguageChoice(velorin::LanguageChoice::Automatic);
    EXPECT_EQ(startLanguage(QProcessEnvironment()), velorin::Language::English);
    // A value the program never writes counts as no choice.
    QSettings().setValue(QStringLiteral("language"), QStringLiteral("fr"));
    EXPECT_EQ(languageChoice(), velorin::LanguageChoice::Automatic);
}

// The window's list sets the choice; the change waits for the next start.
TEST_F(Language, TheSoundSettingsListKeepsTheChoice)
{
    SoundSettings window(m_prompts, m_midi);
    auto *list = named<QComboBox>(&window, "Language");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentIndex(), 0);
    list->setCurrentIndex(list->findText(QStringLiteral("English")));
    EXPECT_EQ(languageChoice(), velorin::LanguageChoice::English);
    EXPECT_EQ(installedLanguage(), velorin::Language::Chinese);
    SoundSettings again(m_prompts, m_midi);
    EXPECT_EQ(named<QComboBox>(&again, "Language")->currentText(), QStringLiteral("English"));
    list->setCurrentIndex(0);
    EXPECT_EQ(languageChoice(), velorin::LanguageChoice::Automatic);
}

}  // namespace
