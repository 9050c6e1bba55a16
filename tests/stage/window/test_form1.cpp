#include "CaptureMidi.h"
#include "NoteMessages.h"
#include "RecordingPrompts.h"
#include "stage/window/Form1.h"
#include "stage/window/StageWidgets.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::test::CaptureMidi;
using velorin::test::MidiEvent;
using velorin::test::ScopedCapture;
using Messages = std::vector<std::uint32_t>;

namespace {


// Channel 0 at full volume, where the stage's keys play.
constexpr std::uint32_t on(int note) { return velorin::test::noteOn(0, note, 127); }
constexpr std::uint32_t off(int note) { return velorin::test::noteOff(0, note); }

class Stage : public testing::Test {
protected:
    explicit Stage(QStringList devices = {QStringLiteral("Test Synth")}) : capture(std::move(devices)) {}

    void open()
    {
        form = new Form1(prompts, sharedMidiOut());
        form->show();
        // Repeat ticks would make presses in these tests depend on timing.
        timer("Timer1")->stop();
    }
    void TearDown() override
    {
        if (form)
            form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(form.isNull());
    }
    template <class T = QWidget> T *child(const QString &name) { return form->findChild<T *>(name); }
    QTimer *timer(const char *name) { return form->findChild<QTimer *>(QString::fromLatin1(name)); }
    QStringList logLines() { return child<QPlainTextEdit>("Text1")->toPlainText().split('\n', Qt::SkipEmptyParts); }
    QColor legendColour(int i) { return child<QLabel>(QStringLiteral("Label6_%1").arg(i))->palette().color(QPalette::WindowText); }

    CaptureMidi capture;
    ScopedCapture scoped{capture};
    QStringList errors() const { return prompts.texts(); }

    velorin::test::RecordingPrompts prompts;
    QPointer<Form1> form;
};

class StageWithoutDevices : public Stage {
protected:
    StageWithoutDevices() : Stage(QStringList())
    {
        capture.noDefault = true;
    }
};

}  // namespace

TEST_F(Stage, LoadOpensTheFirstListedDeviceAndChoosesThePiano)
{
    open();
    ASSERT_EQ(form->deviceList().size(), 2u);
    EXPECT_EQ(capture.events(), (std::vector<MidiEvent>{{MidiEvent::Open, -1, 0},
                                                        {MidiEvent::Short, -1, 0x000000b0},
                                                        {MidiEvent::Short, -1, 0x000002c0}}));
    EXPECT_EQ(child<QLabel>("Label43")->text(), QStringLiteral("MIDI Mapper"));
    EXPECT_EQ(child<QLabel>("Label155")->text(), QStringLiteral("0"));
    EXPECT_TRUE(errors().isEmpty());
    EXPECT_EQ(form->size(), QSize(800, 570));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Velorin"));
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(child("Pic1")->size(), QSize(175, 111));
    EXPECT_EQ(child("MidName")->toolTip(), QStringLiteral(" 双击可进行编辑，回车后可继续键盘弹奏"));
    EXPECT_TRUE(timer("Timer4")->isActive());
    EXPECT_EQ(timer("Timer4")->interval(), 500);
    EXPECT_EQ(timer("Timer1")->interval(), 100);
    for (int i = 0; i < 65; ++i) {
        ASSERT_NE(child(QStringLiteral("Picture1_%1").arg(i)), nullptr) << i;
        ASSERT_NE(child(QStringLiteral("Label65_%1").arg(i)), nullptr) << i;
    }
    // black keys are shorter than white ones
    EXPECT_LT(child("Picture1_1")->height(), child("Picture1_0")->height());
}

TEST_F(Stage, KeysAndDragsPlayLightAndLog)
{
    open();
    capture.clear();
    QWidget *pic1 = child("Pic1");
    QTest::keyClick(pic1, Qt::Key_Q);
    QTest::keyClick(pic1, Qt::Key_Exclam, Qt::ShiftModifier);  // Shift+1 is key 1
    EXPECT_EQ(capture.messages(), (Messages{0x00002480, 0x007f3090, off(48), on(36)}));
    EXPECT_EQ(legendColour(0), QColor(255, 250, 250));
    EXPECT_EQ(legendColour(12), QColor(Qt::black));
    EXPECT_TRUE(form->findChild<KeyCap *>("Picture1_0")->isLit());
    EXPECT_FALSE(form->findChild<KeyCap *>("Picture1_12")->isLit());

    // Press on one key and drag across two more and onto a grid label. While
    // the button is held the pressed key keeps the mouse, so every move is
    // given to it in its own coordinates.
    capture.clear();
    QWidget *pressed = child("Picture1_24");
    auto at = [&](const char *name) {
        QWidget *w = child(QString::fromLatin1(name));
        return pressed->mapFrom(form, w->mapTo(form, QPoint(w->width() / 2, w->height() - 8)));
    };
    QTest::mousePress(pressed, Qt::LeftButton, {}, at("Picture1_24"));
    QTest::mouseMove(pressed, at("Picture1_26"));
    QTest::mouseMove(pressed, at("Picture1_28"));
    QTest::mouseMove(pressed, at("Picture1_28") + QPoint(1, -2));  // within the same key
    QTest::mouseMove(pressed, at("Text1"));                          // over nothing playable
    QTest::mouseMove(pressed, at("Label65_7"));
    QTest::mouseRelease(pressed, Qt::LeftButton, {}, at("Label65_7"));
    EXPECT_EQ(capture.messages(), (Messages{off(36), on(60), off(60), on(62), off(62), on(64), off(36), on(43)}));
    EXPECT_EQ(logLines(), (QStringList{"Q-C-1", "1-C-1", "A-C-1", "D-D-2", "G-E-3", "G-E-3", "8-G-5"}));
    EXPECT_EQ(child<QLabel>("Label155")->text(), QStringLiteral("7"));
    EXPECT_EQ(legendColour(7), QColor(255, 250, 250));
    EXPECT_EQ(legendColour(28), QColor(Qt::black));

    // Releasing sent nothing; the grave key silences channel 0 and logs nothing.
    capture.clear();
    QTest::keyClick(pic1, Qt::Key_QuoteLeft);
    EXPECT_EQ(capture.messages().size(), 65u);
    EXPECT_EQ(logLines().size(), 7);
}

TEST_F(Stage, HiddenGridLabelsCannotBePlayed)
{
    open();
    capture.clear();
    QWidget *sharp = child("Label65_1");
    sharp->hide();
    QWidget *pressed = child("Label65_0");
    QTest::mousePress(pressed, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(pressed, pressed->mapFrom(form, sharp->geometry().center()));
    QTest::mouseRelease(pressed, Qt::LeftButton);
    // key 0 was the grid's last key already, so only the press reports (and logs)
    EXPECT_TRUE(capture.messages().empty());
    EXPECT_EQ(logLines(), QStringList{"1-C-1"});
}

TEST_F(Stage, PointerOverTheSilencingAreasSilences)
{
    open();
    form->player().setBaseNote(40);
    for (const char *name : {"Picture17", "Label1"}) {
        capture.clear();
        // no button held: a hover move
        QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(child(QString::fromLatin1(name)), &move);
        const Messages m = capture.messages();
        ASSERT_GE(m.size(), 65u) << name;
        EXPECT_EQ(m.front(), off(40)) << name;
        EXPECT_EQ(m[64], off(104)) << name;
    }
}

TEST_F(Stage, FocusTimerStopsForTypingAndStartsAgain)
{
    open();
    QTimer *timer4 = timer("Timer4");
    auto *name = child<QLineEdit>("MidName");
    QTest::mouseClick(name, Qt::LeftButton);
    EXPECT_FALSE(timer4->isActive());
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(timer4->isActive());
    QTest::mouseDClick(name, Qt::LeftButton);
    EXPECT_FALSE(timer4->isActive());
    QTest::mouseClick(child("Picture61"), Qt::LeftButton);
    EXPECT_TRUE(timer4->isActive());
    QTest::mouseClick(child("Picture62"), Qt::LeftButton);
    EXPECT_FALSE(timer4->isActive());
    // typing into the name box plays nothing
    capture.clear();
    QTest::keyClicks(name, "qwe");
    EXPECT_TRUE(capture.messages().empty());
}

TEST_F(Stage, CloseButtonClosesTheDeviceThenSaysClosedOnce)
{
    open();
    QSignalSpy spy(form.data(), &Form1::closed);
    bool deviceClosedFirst = false;
    QObject::connect(form.data(), &Form1::closed, [&] {
        deviceClosedFirst = !capture.events().empty() && capture.events().back().kind == MidiEvent::Close;
    });
    QTest::mouseClick(child("Picture14"), Qt::LeftButton);
    form->close();  // a second close changes nothing
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(deviceClosedFirst);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(sharedMidiOut().DeviceHandle(), 0u);
}

TEST_F(StageWithoutDevices, SaysSoOnceAndKeysStillLightAndLog)
{
    open();
    EXPECT_TRUE(form->deviceList().empty());
    ASSERT_EQ(errors(), QStringList{capture.errorText(MidiErrNoDevice)});
    EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("Velorin"));
    EXPECT_EQ(prompts.messages[0].icon, Prompts::Icon::None);
    EXPECT_EQ(prompts.messages[0].buttons, Prompts::Buttons(Prompts::Ok));
    QWidget *pic1 = child("Pic1");
    QTest::keyClick(pic1, Qt::Key_Q);
    QTest::keyClick(pic1, Qt::Key_W);
    QTest::keyClick(pic1, Qt::Key_QuoteLeft);
    EXPECT_EQ(logLines(), (QStringList{"Q-C-1", "W-C#-1#"}));
    EXPECT_EQ(legendColour(13), QColor(255, 250, 250));
    EXPECT_EQ(errors().size(), 1);
    EXPECT_TRUE(capture.events().empty());
}

TEST_F(Stage, RendersTheLitKey)
{
    open();
    QWidget *key = child("Picture1_12");
    const QImage before = key->grab().toImage();
    QTest::keyClick(child("Pic1"), Qt::Key_Q);
    EXPECT_NE(key->grab().toImage(), before);
}
