// Draws a practice run on the stage into PNG files: practice_shots OUTPUT_FOLDER.
// A short song in wait mode over a silent MIDI system and a manual step
// timer: practice.png is the practice window above the stage after a few
// keys (right ones, a wrong one), the next key lit on the stage;
// practice_key_d.png the same run after the stage's key went to D.
// practice_piano.png is a chord lit on the piano's scale window, and
// practice_piano_switched.png the run carried over to the piano window.

#include "ShotSupport.h"
#include "core/Prompts.h"
#include "practice/window/PracticeWindow.h"
#include "sound/ManualStepTimer.h"
#include "sound/MidiOut.h"
#include "sound/MidiSystem.h"
#include "piano/window/frmPiano.h"
#include "piano/window/quanynFRM.h"
#include "stage/window/Form1.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <cstdio>

namespace {

class SilentMidi final : public velorin::MidiSystem {
public:
    int deviceCount() override { return 1; }
    int deviceName(int id, QString *name) override
    {
        *name = id == velorin::MidiDefaultDevice ? QStringLiteral("MIDI Mapper") : QStringLiteral("Silent Synth");
        return id <= 0 ? velorin::MidiOk : velorin::MidiErrBadDeviceId;
    }
    int open(int id, velorin::MidiHandle *handle) override
    {
        if (id < velorin::MidiDefaultDevice || id > 0)
            return velorin::MidiErrBadDeviceId;
        *handle = 1;
        return velorin::MidiOk;
    }
    int sendShort(velorin::MidiHandle, std::uint32_t) override { return velorin::MidiOk; }
    int reset(velorin::MidiHandle) override { return velorin::MidiOk; }
    int close(velorin::MidiHandle) override { return velorin::MidiOk; }
    QString errorText(int) override { return QStringLiteral("silent"); }
};

class PrintedPrompts final : public velorin::Prompts {
public:
    Button message(Icon, const QString &caption, const QString &text, Buttons, Button) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
        return Ok;
    }
    QString chooseFile(const FileRequest &) override { return {}; }
    void beep() override {}
    bool openUrl(const QUrl &) override { return false; }
};

velorin::Score twinkle()
{
    using velorin::Beats;
    velorin::Score score;
    score.title = QStringLiteral("小星星");
    score.tempos = {{Beats(), 100}};
    score.keys = {{Beats(), 0, false}};
    velorin::ScorePart melody;
    melody.name = QStringLiteral("旋律");
    velorin::ScoreVoice voice;
    const int tune[] = {60, 60, 67, 67, 69, 69, 67, -2, 65, 65, 64, 64, 62, 62, 60, -2,
                        67, 67, 65, 65, 64, 64, 62, -2, 67, 67, 65, 65, 64, 64, 62, -2};
    for (int i = 0; i < 32; ++i) {
        if (tune[i] < 0)
            continue;
        const bool held = i + 1 < 32 && tune[i + 1] == -2;
        voice.notes.push_back({Beats(i), Beats(held ? 2 : 1), tune[i]});
    }
    melody.voices.push_back(voice);
    velorin::ScorePart bass;
    bass.name = QStringLiteral("低音");
    bass.program = 32;
    velorin::ScoreVoice low;
    const int roots[] = {48, 53, 48, 43, 48, 43, 48, 43};
    for (int b = 0; b < 8; ++b)
        low.notes.push_back({Beats(b * 4), Beats(4), roots[b]});
    bass.voices.push_back(low);
    score.parts = {melody, bass};
    score.normalise();
    return score;
}

void key(QWidget *stage, Qt::Key k, const char *text)
{
    QWidget *pic = stage->findChild<QWidget *>(QStringLiteral("Pic1"));
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, QString::fromLatin1(text));
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, QString::fromLatin1(text));
    QApplication::sendEvent(pic, &press);
    QApplication::sendEvent(pic, &release);
}

// The practice window above its keyboard, in one picture.
bool saveStacked(QWidget *practice, QWidget *keyboard, const QString &folder, const char *name)
{
    const QPixmap top = practice->grab();
    const QPixmap bottom = keyboard->grab();
    const qreal dpr = bottom.devicePixelRatio();
    QPixmap both(QSize(std::max(top.width(), bottom.width()), top.height() + bottom.height() + int(8 * dpr)));
    both.setDevicePixelRatio(dpr);
    both.fill(QColor(0x10, 0x12, 0x20));
    {
        QPainter p(&both);
        p.drawPixmap(QPointF(0, 0), top);
        p.drawPixmap(QPointF(0, top.height() / dpr + 8), bottom);
    }
    const QString path = QDir(folder).filePath(QString::fromLatin1(name));
    std::printf("%s\n", qPrintable(path));
    return both.save(path);
}

void clickButton(QWidget *window, const char *name)
{
    QMetaObject::invokeMethod(window->findChild<QObject *>(QString::fromLatin1(name)), "clicked");
}

}  // namespace

int main(int argc, char *argv[])
{
    const auto program = velorin::shots::start(argc, argv);
    if (!program)
        return 2;
    SilentMidi midi;
    velorin::setMidiSystem(&midi);
    velorin::ManualStepTimer steps;
    velorin::setStepTimer(&steps);
    PrintedPrompts prompts;

    auto *form = new velorin::Form1(prompts, velorin::sharedMidiOut());
    form->show();
    form->findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
    QTimer *slide = form->findChild<QTimer *>(QStringLiteral("Timer3"));
    for (int i = 0; i < 40; ++i)
        QMetaObject::invokeMethod(slide, "timeout");

    velorin::PracticeWindow *practice = form->openPractice();
    practice->setKeyClock([&] { return velorin::MidiClock::time_point(std::chrono::milliseconds(steps.nowMs())); });
    practice->openScore(twinkle());
    practice->setMode(velorin::PracticeMode::Wait);
    practice->startStop();
    auto tick = [&] {
        steps.advance(velorin::PracticePlayer::TickMs);
        practice->frame();
    };
    tick();
    // C C G G A (A, K and ; on the stage), a wrong key among them (J plays
    // F#); then the second A is lit, G after it, and a wrong key flashes.
    QTimer *repeat = form->findChild<QTimer *>(QStringLiteral("Timer1"));
    for (auto [k, text] : std::initializer_list<std::pair<Qt::Key, const char *>>{
             {Qt::Key_A, "a"}, {Qt::Key_A, "a"}, {Qt::Key_K, "k"}, {Qt::Key_J, "j"}, {Qt::Key_K, "k"},
             {Qt::Key_Semicolon, ";"}}) {
        QMetaObject::invokeMethod(repeat, "timeout");  // the stage lets a key sound again
        key(form, k, text);
        tick();
        steps.advance(600);
        tick();
    }
    QMetaObject::invokeMethod(repeat, "timeout");
    key(form, Qt::Key_S, "s");  // a wrong key, still flashing
    tick();

    bool ok = saveStacked(practice, form, program->folder, "practice.png");
    // The player picks D on the stage: the same keys light, the song a tone up.
    steps.advance(400);
    clickButton(form, "Label14");
    tick();
    ok = saveStacked(practice, form, program->folder, "practice_key_d.png") && ok;
    practice->startStop();
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The scale window of the rhythm piano, the chord C E G lit (Q E T),
    // after its C and G were played.
    auto *piano = new velorin::quanynFRM(velorin::PianoWindow::shared(prompts));
    piano->show();
    practice = piano->openPractice();
    practice->setKeyClock([&] { return velorin::MidiClock::time_point(std::chrono::milliseconds(steps.nowMs())); });
    velorin::Score chords = twinkle();
    for (velorin::ScoreNote &n : chords.parts[0].voices[0].notes)
        n.pitch -= 12;
    for (int pitch : {52, 55})
        chords.parts[0].voices[0].notes.push_back({velorin::Beats(0), velorin::Beats(1), pitch});
    chords.normalise();
    practice->openScore(chords);
    practice->startStop();
    tick();
    for (Qt::Key k : {Qt::Key_Q, Qt::Key_T}) {
        QKeyEvent down(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(piano, &down);
        tick();
    }
    bool pianoOk = saveStacked(practice, piano, program->folder, "practice_piano.png");
    // The chord completed, then over to the piano window: the run goes on there.
    QKeyEvent e(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier);
    QApplication::sendEvent(piano, &e);
    tick();
    clickButton(piano, "Picture14");
    velorin::PianoWindow *other = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<velorin::frmPiano *>(w); p && p->isVisible())
            other = p;
    if (other && other->practiceWindow()) {
        steps.advance(velorin::PracticeKeyLights::FlashMs);  // past the chord's green: the next key lit
        tick();
        pianoOk = saveStacked(other->practiceWindow(), other, program->folder, "practice_piano_switched.png") && pianoOk;
        other->close();
    } else {
        std::fprintf(stderr, "the practice window did not go over to the piano window\n");
        pianoOk = false;
    }
    piano->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    velorin::setStepTimer(nullptr);
    velorin::setMidiSystem(nullptr);
    return ok && pianoOk ? 0 : 1;
}
