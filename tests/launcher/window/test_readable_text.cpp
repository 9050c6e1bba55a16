// Every window of the suite, and every box and popup it opens over itself
// (message boxes and file dialogs through the real prompts, list popups,
// menus), read as a user sees them: no text below 4.5:1 contrast with what
// is behind it, no label cut short, no blurred picture, nothing off the
// screen. ctest runs it on a 1600x1200 screen at 1x and at 2x.

#include "CaptureMidi.h"
#include "FreshUser.h"
#include "ReadableText.h"
#include "drummachine/DrumMachine.h"
#include "drummachine/window/FrmBeatCell.h"
#include "launcher/window/SoundSettings.h"
#include "launcher/window/Start.h"
#include "core/ManualTickSource.h"
#include "minigame/RandomSource.h"
#include "minigame/window/sztcs.h"
#include "noteeditor/window/JianpuWindow.h"
#include "noteeditor/window/mu1.h"
#include "piano/window/quanynFRM.h"
#include "sound/ManualStepTimer.h"
#include "sound/MidiOut.h"
#include "stage/window/Form1.h"
#include "ui/DialogPrompts.h"
#include "ui/ExportDialogs.h"
#include "sound/SoundNotice.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace velorin;

namespace {

struct Tools {
    DialogPrompts &prompts;
    test::CaptureMidi &midi;
    ManualStepTimer &timer;
    QString songs;  // a folder with a few files for the file dialogs
};

using MakeWindow = std::function<QWidget *(Tools &)>;
using Open = std::function<void(QWidget *window, Tools &)>;

struct Case {
    const char *name;
    MakeWindow make;
    Open open;  // shows a box or popup over the window; none: the window itself
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

template <class T>
T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

void ask(QWidget *, Tools &t)
{
    t.prompts.message(Prompts::Icon::Question, QStringLiteral("提问"), QStringLiteral("是否保存对当前乐曲的修改？"),
                      Prompts::Buttons(Prompts::Yes | Prompts::No | Prompts::Cancel));
}
void warn(QWidget *, Tools &t)
{
    t.prompts.messageWithDetails(Prompts::Icon::Warning, SoundNotice::caption(), SoundNotice::text(),
                                 QStringLiteral("pulseaudio: Connection refused"));
}
void refuse(QWidget *, Tools &t)
{
    t.prompts.message(Prompts::Icon::Critical, QStringLiteral("错误"), QStringLiteral("文件已损坏，无法打开。"));
}
void chooseFile(QWidget *, Tools &t)
{
    Prompts::FileRequest request;
    request.caption = QStringLiteral("打开");
    request.filter = QStringLiteral("音乐文件 (*.did)");
    request.folder = t.songs;
    t.prompts.chooseFile(request);
}
void popUp(QMenu *menu, QWidget *over)
{
    menu->popup(over->mapToGlobal(QPoint(20, 20)));
}
Open comboPopup(const char *name)
{
    return [name](QWidget *w, Tools &) { child<QComboBox>(w, name)->showPopup(); };
}

QWidget *noteEditor(Tools &t) { return new mu1(t.midi, t.timer, t.prompts); }
// The 简谱 window over an editor holding a few notes; closing the editor
// closes it.
QWidget *jianpu(Tools &t)
{
    auto *editor = new mu1(t.midi, t.timer, t.prompts);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    for (int c = 0; c < 64; c += 4)
        editor->editor().song().drawNote(0, 60 + c % 12, c, c + 2 + c % 5, 0);
    editor->show();
    editor->showJianpu();
    return editor->jianpuWindow();
}
QWidget *soundSettings(Tools &t) { return new SoundSettings(t.prompts, t.midi); }
QWidget *piano(Tools &t)
{
    return new quanynFRM(PianoWindow::Devices{t.prompts, t.midi, t.timer, t.songs + QStringLiteral("/config.dat")});
}
// The tiles dealt the same way every run: the game may deal one digit onto
// another (several tiles can share a cell), which would read as text painted
// over text now and then.
QWidget *game(Tools &t)
{
    static ManualTickSource ticks;  // nothing moves: the window is only looked at
    static struct SameCells final : RandomSource {
        std::mt19937 engine;
        int below(int count) override { return std::uniform_int_distribution<int>(0, count - 1)(engine); }
    } cells;
    cells.engine.seed(7);
    return new sztcs(t.prompts, sharedMidiOut(), ticks, cells);
}
QWidget *stage(Tools &t) { return new Form1(t.prompts, sharedMidiOut()); }
QWidget *drums(Tools &t) { return new FrmBeatCell(std::make_unique<DrumMachine>(t.midi, t.timer), t.prompts); }
QWidget *launcher(Tools &t) { return new Start(t.prompts); }

const Case kCases[] = {
    {"NoteEditor", noteEditor, nullptr},
    {"NoteEditorQuestion", noteEditor, ask},
    {"NoteEditorRefusal", noteEditor, refuse},
    {"NoteEditorFileDialog", noteEditor, chooseFile},
    {"NoteEditorInstruments", noteEditor, comboPopup("Combo1")},
    {"NoteEditorFileMenu", noteEditor, [](QWidget *w, Tools &) { popUp(child<QMenu>(w, "FileMenu"), w); }},
    {"NoteEditorDeviceMenu", noteEditor, [](QWidget *w, Tools &) { popUp(child<QMenu>(w, "DeviceMenu"), w); }},
    {"Jianpu", jianpu, nullptr},
    {"JianpuKeys", jianpu, comboPopup("JianpuKey")},
    {"JianpuExportDialog", jianpu, [](QWidget *w, Tools &) { qobject_cast<JianpuWindow *>(w)->exportSheet(); }},
    {"JianpuPrintDialog", jianpu, [](QWidget *w, Tools &) { qobject_cast<JianpuWindow *>(w)->print(); }},
    {"SoundSettings", soundSettings, nullptr},
    {"SoundSettingsSoundFontDialog", soundSettings,
     [](QWidget *w, Tools &) { static_cast<SoundSettings *>(w)->chooseSoundFont(); }},
    {"SoundSettingsRefusal", soundSettings, refuse},
    {"SoundSettingsOutputs", soundSettings, comboPopup("DefaultOutput")},
    {"SoundSettingsBuffer", soundSettings, comboPopup("PeriodSize")},
    {"SoundSettingsLanguages", soundSettings, comboPopup("Language")},
    {"PianoQuestion", piano, ask},
    {"PianoInstrumentMenu", piano,
     [](QWidget *w, Tools &) { popUp(static_cast<PianoWindow *>(w)->instrumentMenu(), w); }},
    {"PianoInstrumentFamily", piano,
     [](QWidget *w, Tools &) {
         QMenu *menu = static_cast<PianoWindow *>(w)->instrumentMenu();
         popUp(menu, w);
         QMenu *family = menu->actions().value(15)->menu();
         family->popup(menu->mapToGlobal(menu->actionGeometry(menu->actions().value(15)).topRight()));
     }},
    {"Game", game, nullptr},
    {"GameRefusal", game, refuse},
    {"Stage", stage, nullptr},
    {"StageQuestion", stage, ask},
    {"StageExportDone", stage,
     [](QWidget *w, Tools &t) {
         sayExported(w, t.prompts, QStringLiteral("MIDI 文件"), t.songs + QStringLiteral("/一段很长的演奏名字.mid"));
     }},
    {"Drums", drums, nullptr},
    {"DrumsFileDialog", drums, chooseFile},
    {"DrumsMenu", drums, [](QWidget *w, Tools &) { popUp(child<QMenu>(w, "DrumPopup"), w); }},
    {"Launcher", launcher, nullptr},
    {"LauncherNotice", launcher, warn},
};

class ReadableText : public testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        test::useFreshUser(m_home.path());
        setStepTimer(&m_timer);
        for (const char *name : {"夜曲.did", "Groove 1.did", "练习 8 拍.did"}) {
            QFile f(m_home.filePath(QString::fromUtf8(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setStepTimer(nullptr);
    }

    // The checks of one top-level (window, dialog or popup); gtest failures name the case.
    void inspect(QWidget *top, QWidget *window)
    {
        const std::vector<test::TextFault> faults = test::unreadableText(top);
        EXPECT_TRUE(faults.empty()) << test::describe(faults).toStdString();
        const QString off = test::offScreen(top);
        EXPECT_TRUE(off.isEmpty()) << off.toStdString();
        if (top == window)
            return;
        if (qobject_cast<QDialog *>(top)) {
            EXPECT_EQ(top->parentWidget() ? top->parentWidget()->window() : nullptr, window)
                << "a box opens over the window that asks";
        }
        // A list popup shows at most the rows its box allows, with a scroll bar for the rest.
        if (auto *box = qobject_cast<QComboBox *>(top->parentWidget()); box && box->view()->sizeHintForRow(0) > 0) {
            EXPECT_LE(box->view()->height() / box->view()->sizeHintForRow(0), box->maxVisibleItems());
        }
    }

    QTemporaryDir m_home;
    test::CaptureMidi m_midi{{QStringLiteral("内置合成器 (GM)"), QStringLiteral("USB MIDI Out")}};
    test::ScopedCapture m_scoped{m_midi};
    ManualStepTimer m_timer;
    DialogPrompts m_prompts;
};

TEST_P(ReadableText, OverItsRealParent)
{
    const Case &c = GetParam();
    Tools tools{m_prompts, m_midi, m_timer, m_home.path()};
    QPointer<QWidget> window = c.make(tools);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    if (!c.open) {
        inspect(window, window);
        return;
    }
    // A box is modal and waits inside open(): it is looked at from a timer,
    // once its layout and (for a file dialog) its file list have settled.
    bool seen = false;
    QTimer look;
    look.setInterval(30);
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget *top = QApplication::activeModalWidget();
        if (!top || top == window)
            top = QApplication::activePopupWidget();
        if (seen || !top || top == window)
            return;
        seen = true;
        look.stop();
        QTest::qWait(400);
        inspect(top, window);
        if (auto *dialog = qobject_cast<QDialog *>(top))
            dialog->done(0);
        else
            top->close();
    });
    look.start();
    c.open(window, tools);
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen; }, 5000)) << "nothing opened over the window";
    // A sub-menu leaves its menu open.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, ReadableText, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

}  // namespace
