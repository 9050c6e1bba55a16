#pragma once
// The launcher as a fresh user sees it, playing into a capture device. Every
// window a test opened is closed after it, the launcher last.

#include "CaptureMidi.h"
#include "FreshUser.h"
#include "RecordingPrompts.h"
#include "launcher/window/Start.h"
#include "ui/PictureButton.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace velorin::test {

class LauncherFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        useFreshUser(m_dir.path());
        m_launcher = std::make_unique<Start>(m_prompts);
        m_launcher->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_launcher.get()));
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != m_launcher.get() && w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_launcher.reset();
    }
    template <class T = PictureButton>
    T *control(const char *name) const
    {
        auto *c = m_launcher->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    CaptureMidi m_capture;
    ScopedCapture m_scoped{m_capture};
    QTemporaryDir m_dir;
    RecordingPrompts m_prompts;
    std::unique_ptr<Start> m_launcher;
};

}  // namespace velorin::test
