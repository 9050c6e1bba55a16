#pragma once
// The stage window opened offscreen over a capture device, with a private
// data folder per test. Window timers never fire on their own here (nothing
// spins the event loop); a test fires them with tick(), so every run is the same.

#include "CaptureMidi.h"
#include "stage/Form1.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace velorin::test {

class QtApp : public testing::Environment {
public:
    void SetUp() override { m_app = new QApplication(m_argc, m_argv); }
    void TearDown() override { delete m_app; }

private:
    int m_argc = 1;
    char m_name[16] = "test_form1";
    char *m_argv[2] = {m_name, nullptr};
    QApplication *m_app = nullptr;
};

inline std::uint32_t noteOn(int channel, int note, int velocity)
{
    return 0x90u + channel + (std::uint32_t(note) << 8) + (std::uint32_t(velocity) << 16);
}
inline std::uint32_t noteOff(int channel, int note) { return 0x80u + channel + (std::uint32_t(note) << 8); }
// A program change goes out as bank select 0, then the program.
inline std::vector<std::uint32_t> programChange(int channel, int program)
{
    return {0xb0u + channel, 0xc0u + channel + (std::uint32_t(program) << 8)};
}

class StageWindow : public testing::Test {
protected:
    explicit StageWindow(QStringList devices = {QStringLiteral("Test Synth")}) : capture(std::move(devices)) {}

    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("VELORIN_HOME", home.path().toUtf8());
    }
    void open()
    {
        form = new Form1(nullptr, [this](const QString &text) { messages << text; });
        form->show();
        timer("Timer1")->stop();  // repeat ticks would make presses depend on timing
        capture.clear();
    }
    void TearDown() override
    {
        if (form)
            form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <class T = QWidget> T *child(const QString &name)
    {
        T *w = form->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QTimer *timer(const char *name) { return child<QTimer>(QString::fromLatin1(name)); }
    QString text(const char *label) { return child<QLabel>(QString::fromLatin1(label))->text(); }
    void click(const QString &name) { QTest::mouseClick(child(name), Qt::LeftButton); }
    void click(const char *name) { click(QString::fromLatin1(name)); }
    void key(Qt::Key k) { QTest::keyClick(child("Pic1"), k); }
    // One timeout of a window timer, as if its interval had passed.
    static void tick(QTimer *t, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QMetaObject::invokeMethod(t, "timeout");
    }
    void clickItem(const char *list, int row, bool twice = false)
    {
        auto *w = child<QListWidget>(QString::fromLatin1(list));
        w->scrollToItem(w->item(row));
        const QPoint at = w->visualItemRect(w->item(row)).center();
        if (twice) {
            QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(w->viewport(), Qt::LeftButton, {}, at);
        } else {
            QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, at);
        }
    }

    QTemporaryDir home;
    CaptureMidi capture;
    ScopedCapture scoped{capture};
    QStringList messages;
    QPointer<Form1> form;
};

}  // namespace velorin::test
