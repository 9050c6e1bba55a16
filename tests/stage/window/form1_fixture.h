#pragma once
// The stage window opened offscreen over a capture device, with a private
// data folder per test. Window timers never fire on their own here (nothing
// spins the event loop); a test fires them with tick(), so every run is the
// same. The chord and beat step on a manual step timer the test advances.

#include "CaptureMidi.h"
#include "NoteMessages.h"
#include "RecordingPrompts.h"
#include "sound/ManualStepTimer.h"
#include "stage/window/Form1.h"
#include "stage_names.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace velorin::test {

class StageWindow : public testing::Test {
protected:
    explicit StageWindow(QStringList devices = {QStringLiteral("Test Synth")}) : capture(std::move(devices)) {}

    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("VELORIN_HOME", home.path().toUtf8());
        setStepTimer(&steps);
    }
    void open()
    {
        form = new Form1(prompts, sharedMidiOut());
        form->show();
        timer(StageNames::RepeatTimer)->stop();  // repeat ticks would make presses depend on timing
        capture.clear();
    }
    void TearDown() override
    {
        if (form)
            form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setStepTimer(nullptr);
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
    ManualStepTimer steps;
    CaptureMidi capture;
    ScopedCapture scoped{capture};
    // The texts of the message boxes shown so far.
    QStringList messages() const { return prompts.texts(); }

    RecordingPrompts prompts;
    QPointer<Form1> form;
};

}  // namespace velorin::test
