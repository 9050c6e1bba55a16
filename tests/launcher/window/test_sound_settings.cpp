// The sound settings window (opened from the launcher's gear) and the
// launcher's start-up sound check.

#include "CaptureMidi.h"
#include "FreshUser.h"
#include "LauncherNames.h"
#include "NoAudioMidi.h"
#include "RecordingPrompts.h"
#include "launcher/SoundSetup.h"
#include "launcher/window/SoundSettings.h"
#include "sound/BuiltinSynth.h"
#include "launcher/window/Start.h"
#include "ui/Art.h"
#include "ui/PictureButton.h"
#include "sound/RealtimePriority.h"
#include "sound/SoundNotice.h"
#include "ReadableText.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QAbstractItemView>
#include <thread>
#include <gtest/gtest.h>

using namespace velorin;
namespace names = velorin::test::launcher;
using velorin::test::MidiEvent;

namespace {

// The settings as the file on disk holds them.
QVariant stored(const char *key)
{
    // Pending values are written out before the file is opened by its path. A key that was not
    // stored, or was removed, comes back as an invalid QVariant, and the isValid() checks below
    // rely on that.
    QSettings().sync();
    return QSettings(QSettings().fileName(), QSettings::IniFormat).value(QString::fromLatin1(key));
}

// Gives each test a launcher with recorded prompts, a capturing MIDI system and a temporary user
// folder. TearDown() closes what a test left open, so a test may stop at a failed ASSERT with
// windows still showing.
class SoundSettingsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Comes before Start is built, so the launcher and the windows it opens find the temporary
        // user folder already in place.
        velorin::test::useFreshUser(m_dir.path());
        // Whether the notice was shown is kept for the whole process, so without this reset a
        // test's result would depend on the tests run before it.
        SoundNotice::resetForTests();
        m_launcher = std::make_unique<Start>(m_prompts);
        m_launcher->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_launcher.get()));
    }
    void TearDown() override
    {
        // If SetUp() failed early, m_launcher is still null; the comparison and the reset below
        // both cope with that.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != m_launcher.get() && w->isVisible())
                w->close();
        // No event loop runs here, so deletions queued by closing are carried out by hand, while
        // the launcher and the prompts still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_launcher.reset();
    }
    // Clicks the gear as a user would and looks for the visible window by its object name, so a
    // second call also tells whether the same window came back. Returns null when no such window
    // shows.
    SoundSettings *openFromGear()
    {
        auto *gear = m_launcher->findChild<PictureButton *>(QString::fromLatin1(names::SoundButton));
        // ASSERT_NE needs a function returning void, so the check is an EXPECT followed by an
        // explicit return.
        EXPECT_NE(gear, nullptr);
        if (!gear)
            return nullptr;
        EXPECT_EQ(gear->cursor().shape(), Art::handCursor().shape());
        QTest::mouseClick(gear, Qt::LeftButton, {}, QPoint(14, 14));
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(names::SoundWindow) && w->isVisible())
                return qobject_cast<SoundSettings *>(w);
        return nullptr;
    }
    // A missing child is recorded with its name before the null pointer is handed back, so the log
    // says which control was not found.
    template <class T>
    static T *child(QWidget *w, const char *name)
    {
        T *c = w->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    // The place in this list is both the row in the output box and the device number in captured
    // events: row 1 is Port A and appears as device 1. Device 0 stands for the built-in synth.
    test::CaptureMidi m_capture{{QStringLiteral("FluidSynth GM"), QStringLiteral("Port A"), QStringLiteral("Port B")}};
    // Takes m_capture, so it has to be declared after it: members are built in this order and
    // destroyed in reverse.
    test::ScopedCapture m_scoped{m_capture};
    QTemporaryDir m_dir;
    test::RecordingPrompts m_prompts;
    std::unique_ptr<Start> m_launcher;
};

}  // namespace

// Walks one window through its settings in a fixed order. Later steps need earlier ones: the
// second window reads back the stored buffer, and the last file request starts in the folder of
// the font chosen before.
TEST_F(SoundSettingsWindow, EachSettingIsWrittenToTheSettingsFile)
{
    SoundSettings *window = openFromGear();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "fixed size";
    EXPECT_EQ(openFromGear(), window) << "the gear brings the open window forward";

    // Default output: a port by name, the built-in synth as an empty name.
    auto *output = child<QComboBox>(window, names::DefaultOutput);
    ASSERT_EQ(output->count(), 3);
    EXPECT_EQ(output->itemText(0), QStringLiteral("FluidSynth GM")) << "each output by its own name, once";
    EXPECT_EQ(output->currentIndex(), 0);
    // The port is stored by name, not by row. For row 0, toString() gives an empty string for a
    // missing key too, so that check passes whether the name is stored empty or the key is
    // removed.
    output->setCurrentIndex(2);
    EXPECT_EQ(stored("Sound/DefaultPort").toString(), QStringLiteral("Port B"));
    output->setCurrentIndex(0);
    EXPECT_EQ(stored("Sound/DefaultPort").toString(), QString());

    // Soundfont through the file chooser; cancelling changes nothing.
    auto *choose = child<PictureButton>(window, names::ChooseSoundFont);
    // No file has been put in chosenFiles yet, so this click acts as a cancelled choice. isValid()
    // then proves that no key was created, not even an empty one.
    QTest::mouseClick(choose, Qt::LeftButton);
    EXPECT_FALSE(stored("Sound/SoundFont").isValid());
    // It starts where the soundfont in use lies: the system's, then the chosen one's.
    ASSERT_EQ(m_prompts.fileRequests.size(), 1u);
    const QDir system = QFileInfo(BuiltinSynth::resolveSoundFont(QString())).absoluteDir();
    // The home folder is expected when the soundfont's own folder does not exist, so the test does
    // not depend on one fixed install place.
    EXPECT_EQ(m_prompts.fileRequests[0].folder, system.exists() ? system.path() : QDir::homePath());
    // Only the folder is made, not the font file, so these checks cover the path that is stored
    // and shown, not the loading of a font.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("fonts")));
    const QString font = m_dir.filePath(QStringLiteral("fonts/Grand Piano.sf2"));
    m_prompts.chosenFiles = {font};
    QTest::mouseClick(choose, Qt::LeftButton);
    ASSERT_EQ(m_prompts.fileRequests.size(), 2u);
    EXPECT_EQ(m_prompts.fileRequests[1].filter, QStringLiteral("音色库 (*.sf2 *.sf3)"));
    EXPECT_FALSE(m_prompts.fileRequests[1].forSave);
    EXPECT_EQ(stored("Sound/SoundFont").toString(), font);
    EXPECT_EQ(child<QLabel>(window, names::SoundFontPath)->text(), QStringLiteral("Grand Piano.sf2"));

    // Buffer: unpinned at first, so it adapts and no size is claimed.
    auto *latency = child<QLabel>(window, names::Latency);
    auto *size = child<QComboBox>(window, names::PeriodSize);
    auto *periods = child<QComboBox>(window, names::Periods);
    EXPECT_EQ(size->currentText(), QStringLiteral("自动"));
    EXPECT_FALSE(periods->isEnabled());
    EXPECT_EQ(latency->text(), QStringLiteral("随负载调整"));
    // A size pins both halves; the latency shown follows.
    size->setCurrentIndex(size->findData(512));
    // Picking a size alone must also store a period count, and before the user has picked one it
    // is the synth's default.
    const QString defaultCount = QString::number(BuiltinSynth::DefaultBuffer.periods);
    EXPECT_EQ(stored("Sound/Periods").toString(), defaultCount);
    // findData() looks rows up by value, so the test does not depend on their order. A value that
    // is not offered gives -1, which would clear the selection.
    periods->setCurrentIndex(periods->findData(3));
    EXPECT_EQ(stored("Sound/PeriodSize").toInt(), 512);
    EXPECT_EQ(stored("Sound/Periods").toInt(), 3);
    // 3 periods of 512 frames make 1536 frames, and 1536 / 44100 is 34.83 ms, shown with one
    // decimal. Only the end is compared, so the words before the number may change.
    EXPECT_TRUE(latency->text().endsWith(QStringLiteral("34.8 ms"))) << latency->text().toStdString();
    // And 自动 unpins it again.
    size->setCurrentIndex(0);
    // Both keys must be gone rather than set to zero, since an unpinned buffer is expressed by
    // their absence.
    EXPECT_FALSE(stored("Sound/PeriodSize").isValid());
    EXPECT_FALSE(stored("Sound/Periods").isValid());
    EXPECT_FALSE(periods->isEnabled());
    size->setCurrentIndex(size->findData(512));
    EXPECT_TRUE(child<QLabel>(window, names::RestartNote)->text().contains(QStringLiteral("重新启动后生效")));

    // A second window reads back what the first one stored.
    SoundSettings again(m_prompts, m_capture);
    EXPECT_EQ(child<QComboBox>(&again, names::PeriodSize)->currentData().toInt(), 512);
    // 3 is the count picked before 自动 was chosen. Both keys were removed in between and only the
    // size was picked again, so the count must have been kept and stored along with it.
    EXPECT_EQ(child<QComboBox>(&again, names::Periods)->currentData().toInt(), 3);

    // An empty list makes this another cancelled choice. The request is recorded all the same, and
    // its folder is now that of the chosen font.
    m_prompts.chosenFiles.clear();
    QTest::mouseClick(choose, Qt::LeftButton);
    EXPECT_EQ(m_prompts.fileRequests.back().folder, m_dir.filePath(QStringLiteral("fonts")));

    QTest::mouseClick(child<PictureButton>(window, names::CloseSettings), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(m_prompts.messages.empty());
}

TEST_F(SoundSettingsWindow, TestNotePlaysMiddleCOnTheChosenOutputForAMoment)
{
    SoundSettings *window = openFromGear();
    ASSERT_NE(window, nullptr);
    child<QComboBox>(window, names::DefaultOutput)->setCurrentIndex(1);
    // Drops whatever was captured while the window opened, so the list compared below starts with
    // the click.
    m_capture.clear();
    QElapsedTimer sinceClick;
    // Started before the click, so the elapsed time is never shorter than the time the note has
    // been sounding.
    sinceClick.start();
    QTest::mouseClick(child<PictureButton>(window, names::TestNote), Qt::LeftButton);
    // The message is packed with the status in the lowest byte: 0x643C90 is note-on 0x90 on the
    // first channel, key 0x3C (60, middle C), velocity 0x64 (100). The note-off below is 0x3C80:
    // status 0x80, the same key, velocity 0.
    const std::vector<MidiEvent> started = {{MidiEvent::Open, 1, 0}, {MidiEvent::Short, 1, 0x643C90}};
    EXPECT_EQ(m_capture.events(), started);
    QTest::qWait(200);
    // A machine busy with a build can oversleep the note; only a wait that
    // really ended early can tell whether the note was cut short.
    if (sinceClick.elapsed() < SoundSetup::TestNoteMs - 50) {
        EXPECT_EQ(m_capture.events().size(), 2u) << "still sounding after 200 ms";
    }
    // Four events are the open, the note-on, the note-off and the close. The close must come last,
    // or the note-off would have no open device to go to.
    QTRY_COMPARE_WITH_TIMEOUT(m_capture.events().size(), size_t(4), 2000);
    EXPECT_EQ(m_capture.events()[2], (MidiEvent{MidiEvent::Short, 1, 0x3C80}));
    EXPECT_EQ(m_capture.events()[3], (MidiEvent{MidiEvent::Close, 1, 0}));

    // An output that refuses says so through the prompts.
    m_capture.failingOpen.insert(2);
    // Row 2 is the device just told to refuse. The message has to carry both the port's name and
    // the device layer's own error text, so the user learns which output failed and why.
    child<QComboBox>(window, names::DefaultOutput)->setCurrentIndex(2);
    QTest::mouseClick(child<PictureButton>(window, names::TestNote), Qt::LeftButton);
    ASSERT_EQ(m_prompts.messages.size(), 1u);
    EXPECT_TRUE(m_prompts.messages[0].text.contains(QStringLiteral("Port B")));
    EXPECT_TRUE(m_prompts.messages[0].text.contains(m_capture.errorText(MidiErrBadDeviceId)));
}

TEST_F(SoundSettingsWindow, ShowsTheSynthsStateAndWhyItCannotSound)
{
    SoundSettings *window = openFromGear();
    ASSERT_NE(window, nullptr);
    auto *state = child<QLabel>(window, names::SynthState);
    // The state may arrive after the window is shown, so the label is polled until it changes or
    // the wait times out.
    QTRY_COMPARE(state->text(), QStringLiteral("就绪"));
    window->close();

    // Declared before the scope and the window that use it, so it outlives both when the test
    // ends.
    test::NoAudioMidi silent;
    test::ScopedCapture scoped(silent);
    SoundSettings cannot(m_prompts, silent);
    auto *reason = child<QLabel>(&cannot, names::SynthState);
    QTRY_VERIFY(reason->text().startsWith(QStringLiteral("没有声音输出")));
    EXPECT_TRUE(reason->text().contains(QStringLiteral("PulseAudio connection")));
    // However long the drivers' reasons, the field shows whole lines and
    // ends in an ellipsis; the tool tip has all of it.
    const QRect box = reason->contentsRect();
    // Measures the text wrapped to the label's own width: a line too many would make the height
    // exceed the field.
    EXPECT_LE(reason->fontMetrics().boundingRect(box, Qt::TextWordWrap, reason->text()).height(), box.height());
    // The two must agree both ways: shortened text needs a tool tip, and text that fits must not
    // have one.
    EXPECT_EQ(reason->text().endsWith(QStringLiteral("…")), !reason->toolTip().isEmpty());
}

TEST_F(SoundSettingsWindow, NoSoundOutputAtStartIsExplainedOnce)
{
    test::NoAudioMidi silent;
    test::ScopedCapture scoped(silent);
    // The spy exists before the check starts. wait() counts only signals sent after it is called,
    // so the answer has to come from the event loop and not from inside checkSoundOutput().
    QSignalSpy checked(m_launcher.get(), &Start::soundChecked);
    m_launcher->checkSoundOutput();
    ASSERT_TRUE(checked.wait(5000));
    ASSERT_EQ(m_prompts.messages.size(), 1u);
    EXPECT_EQ(m_prompts.messages[0].caption, SoundNotice::caption());
    EXPECT_EQ(m_prompts.messages[0].icon, Prompts::Icon::Warning);
    for (const char *hint : {"声音服务", "外部 MIDI 端口", "--audio-file"})
        EXPECT_TRUE(m_prompts.messages[0].text.contains(QString::fromUtf8(hint))) << hint;
    EXPECT_EQ(m_prompts.messages[0].details, test::NoAudioMidi::driverErrors());

    // The drum machine then meets the same failure: its own message only.
    QTest::mouseClick(m_launcher->findChild<PictureButton *>(QString::fromLatin1(names::StartButton)), Qt::LeftButton,
                      {}, QPoint(20, 12));
    QTest::mouseClick(m_launcher->findChild<PictureButton *>(QString::fromLatin1(names::DrumEntry)), Qt::LeftButton,
                      {}, QPoint(20, 12));
    // Two messages, not three: the notice from the start-up check is not repeated when the drum
    // machine fails on the same missing output.
    ASSERT_EQ(m_prompts.messages.size(), 2u);
    EXPECT_EQ(m_prompts.messages[1].caption, QStringLiteral("鼓点编辑器 - 错误状态"));
    EXPECT_TRUE(m_launcher->isVisible());
}

TEST_F(SoundSettingsWindow, StartCheckWithSoundSaysNothing)
{
    QSignalSpy checked(m_launcher.get(), &Start::soundChecked);
    m_launcher->checkSoundOutput();
    ASSERT_TRUE(checked.wait(5000));
    EXPECT_TRUE(m_prompts.messages.empty());
    // Compared as a whole list, so a stray message between open and close, or an open without its
    // close, fails the test.
    const std::vector<MidiEvent> probe = {{MidiEvent::Open, 0, 0}, {MidiEvent::Close, 0, 0}};
    EXPECT_EQ(m_capture.events(), probe) << "the check opens and closes the built-in synth, sending nothing";
}

TEST_F(SoundSettingsWindow, TheOutputLineFitsItsFieldAtItsLongest)
{
    SoundSettings *window = openFromGear();
    ASSERT_NE(window, nullptr);
    auto *line = child<QLabel>(window, "OutputNow");
    using Status = BuiltinSynth::OutputStatus;
    // Texts are built from made-up statuses and measured in the label's own font, so a change of
    // wording, font or field size shows up here without a real output reaching such values.
    const Status longest[] = {
        {QStringLiteral("PulseAudio"), 199.9, 999, true, 8820, 60},
        {QStringLiteral("PulseAudio"), 0, -1, false, 0, 60, true},
    };
    for (const Status &status : longest) {
        const QString text = SoundSetup::outputNowText(status);
        const QRect box = line->contentsRect();
        // Flag 0 asks for no word wrap, so text that is too long shows as extra width instead of
        // moving to another line.
        EXPECT_LE(line->fontMetrics().boundingRect(box, 0, text).width(), box.width()) << text.toStdString();
        EXPECT_LE(line->fontMetrics().boundingRect(box, 0, text).height(), box.height()) << text.toStdString();
    }
}

// With --audio-file the output is the file: once the test note has played
// into it, the window names it instead of saying nothing has started.
TEST_F(SoundSettingsWindow, AnAudioFileRunNamesItsFileAsTheOutput)
{
    QTemporaryDir out;
    SoundOptions options;
    options.audioFile = out.filePath(QStringLiteral("take.wav"));
    std::unique_ptr<MidiSystem> real = createRealMidiSystem(options);
    {
        SoundSettings window(m_prompts, *real);
        window.show();
        auto *now = child<QLabel>(&window, "OutputNow");
        QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(&window, names::SynthState)->text(), QStringLiteral("就绪"), 10000);
        child<QComboBox>(&window, names::DefaultOutput)->setCurrentIndex(0);
        QTest::mouseClick(child<PictureButton>(&window, names::TestNote), Qt::LeftButton);
        EXPECT_TRUE(m_prompts.messages.empty());
        QTRY_VERIFY_WITH_TIMEOUT(now->text().startsWith(QStringLiteral("写入文件 take.wav")), 3000);
        EXPECT_TRUE(now->text().contains(QStringLiteral("当前延迟"))) << now->text().toStdString();
        QTRY_VERIFY_WITH_TIMEOUT(!window.setup().testNoteSounding(), 3000);
    }
    real.reset();
    EXPECT_GT(QFileInfo(options.audioFile).size(), 44) << "the note went into the file";
}

// Under 自动 the 段 list is off: it looks off, and a click on it says why.
TEST_F(SoundSettingsWindow, TheOffPeriodListLooksOffAndSaysWhyWhenClicked)
{
    SoundSettings *window = openFromGear();
    ASSERT_NE(window, nullptr);
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto *size = child<QComboBox>(window, names::PeriodSize);
    auto *periods = child<QComboBox>(window, names::Periods);
    // The brightest pixel of the field is its text.
    auto brightest = [periods] {
        const QImage image = periods->grab().toImage();
        QColor best(Qt::black);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const QColor c = image.pixelColor(x, y); c.lightnessF() > best.lightnessF())
                    best = c;
        return best;
    };
    size->setCurrentIndex(size->findData(256));
    ASSERT_TRUE(periods->isEnabled());
    const QColor on = brightest();
    size->setCurrentIndex(0);  // 自动
    ASSERT_FALSE(periods->isEnabled());
    const QColor off = brightest();
    EXPECT_GE(Art::contrast(on, off), 2.5) << on.name().toStdString() << " " << off.name().toStdString();

    QTest::mouseClick(periods, Qt::LeftButton);
    EXPECT_TRUE(QToolTip::isVisible()) << "still up after the button's release";
    EXPECT_EQ(QToolTip::text(), SoundSettings::periodsLockedText());
    EXPECT_FALSE(periods->view()->isVisible());
    EXPECT_EQ(periods->toolTip(), SoundSettings::periodsLockedText()) << "hovering says it too";

    // Esc closes the window.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST(SoundSetupText, RealtimeNoticeOnlyWhenTheAudioThreadWentWithout)
{
    EXPECT_TRUE(SoundSetup::realtimeNotice(std::nullopt).isEmpty()) << "not asked yet";
    for (auto kind : {RealtimeResult::Fifo, RealtimeResult::RealtimeKit})
        EXPECT_TRUE(SoundSetup::realtimeNotice(RealtimeResult{kind, 20, {}}).isEmpty()) << kind;
    const QString notice = SoundSetup::realtimeNotice(RealtimeResult{RealtimeResult::Normal, 0, {}});
    for (const char *says : {"实时优先级", "jackd2", "adduser $USER audio", "重新登录"})
        EXPECT_TRUE(notice.contains(QString::fromUtf8(says))) << says;
}

// An ordinary user without RealtimeKit: the window says so and how to get
// it, and grows to hold it with the test button below.
TEST_F(SoundSettingsWindow, NoRealtimePriorityIsSaidInTheWindow)
{
    RealtimeOptions nowhere;
    nowhere.tryFifo = false;
    nowhere.busAddress = QStringLiteral("unix:path=/nonexistent/bus");
    std::thread([&] { makeThreadRealtime(SynthAudioRole, 20, nowhere); }).join();
    ASSERT_EQ(realtimeResultOf(SynthAudioRole)->kind, RealtimeResult::Normal);

    SoundSettings *window = openFromGear();
    ASSERT_NE(window, nullptr);
    auto *notice = child<QLabel>(window, "RealtimeNotice");
    auto *state = child<QLabel>(window, "OutputNow");
    auto *test = child<PictureButton>(window, names::TestNote);
    ASSERT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), SoundSetup::realtimeNotice(realtimeResultOf(SynthAudioRole)));
    EXPECT_GE(notice->height(), notice->heightForWidth(notice->width())) << "every line shows";
    EXPECT_GE(notice->y(), state->geometry().bottom()) << "below the output's state";
    EXPECT_GT(test->y(), notice->geometry().bottom());
    EXPECT_LE(test->geometry().bottom(), window->height() - 12);
    EXPECT_TRUE(test::offScreen(window).isEmpty()) << test::offScreen(window).toStdString();
}
