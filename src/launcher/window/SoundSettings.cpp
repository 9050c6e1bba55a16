#include "launcher/window/SoundSettings.h"

#include "ui/Art.h"
#include "ui/CloseKeys.h"
#include "ui/PictureButton.h"
#include "ui/QtTranslations.h"
#include "ui/Skin.h"
#include "sound/BuiltinSynth.h"
#include "sound/MidiInput.h"
#include "sound/RealtimePriority.h"
#include "ui/WindowMover.h"
#include "ui/WindowPlacement.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTextLayout>
#include <QThread>
#include <QTimer>
#include <QToolTip>

namespace velorin {

namespace {

constexpr QSize kSize(460, 480);
constexpr int kLabelX = 32;
constexpr int kFieldX = 132;
constexpr int kFieldRight = 428;

// Text of a control that is off: about 3:1 on the window, far from the
// 12:1 of one that is on.
QColor dimInk()
{
    return QColor(0x7c, 0x84, 0xa8);
}

// Child selectors ('>'): the window's own fields and labels, not those of a
// dialog opened over it.
QString fieldStyle()
{
    return QStringLiteral(
               "#SoundSettings > QComboBox { color: %1; background: %2; border: 1px solid %3; border-radius: 6px;"
               " padding: 2px 8px; }"
               "#SoundSettings > QComboBox:hover { border-color: %4; }"
               "#SoundSettings > QComboBox::drop-down { border: none; width: 18px; }"
               // Disabled reads as such: dim text on the window's own ground, a dashed rim.
               "#SoundSettings > QComboBox:disabled { color: %6; background: transparent; border: 1px dashed %3; }"
               "#SoundSettings > QLabel { color: %5; }")
        .arg(Art::Ivory.name(), Art::NightDeep.name(), Art::NightLight.name(), Art::Amber.name(), Art::Mist.name(),
             dimInk().name());
}

// The parent owns the label, so a caller that never changes it, as for the row captions, can drop
// the pointer.
QLabel *label(QWidget *parent, const QString &text, const QRect &place, const QString &name = QString())
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(place);
    l->setFont(Art::font(10));
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

// A list field in the suite's colours; its arrow is a glyph over the field,
// since the style sheet leaves the drop-down part blank.
QComboBox *listField(QWidget *parent, const char *name, const QRect &place)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(place);
    box->setFont(Art::font(10));
    box->setCursor(Art::handCursor());
    Skin::boundPopup(box, Skin::night());
    auto *arrow = new QLabel(QStringLiteral("▾"), box);
    arrow->setGeometry(place.width() - 20, 0, 16, place.height());
    arrow->setAlignment(Qt::AlignCenter);
    arrow->setStyleSheet(QStringLiteral("QLabel { color: %1; } QLabel:disabled { color: %2; }")
                             .arg(Art::Amber.name(), dimInk().name()));
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    return box;
}

// The text laid out in lines of the box's width, as many as its height
// holds; when some is left over, the last line kept ends with an ellipsis.
QString fitLines(QString text, const QFont &font, const QSize &box)
{
    // QTextLayout breaks lines at the line separator and not at '\n'. One character replaces one,
    // so positions in the text stay the same.
    text.replace(u'\n', QChar::LineSeparator);
    const QFontMetricsF metrics(font);
    // At least one line is allowed even in a box lower than a line, so the cut below is always
    // reached for long text. A height of 42 with a line spacing of 16 gives 2 lines.
    const int most = std::max(1, int(box.height() / metrics.lineSpacing()));
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the line's length is read, since this is what decides
        // where it wraps.
        line.setLineWidth(box.width());
        // Everything from this line's start goes onto it, with breaks turned into spaces by
        // simplified(). A rest that fits comes back whole, so the ellipsis appears only when text
        // is lost.
        if (lines.size() == most - 1) {
            // The rest of the text on the last line there is room for.
            lines << metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, box.width());
            break;
        }
        // Trimming takes off the space or separator at which the line was broken; the join at the
        // end puts in a plain line break instead.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines.join(u'\n');
}

}  // namespace

SoundSettings::SoundSettings(Prompts &prompts, MidiSystem &midi, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_prompts(prompts), m_midi(midi), m_setup(midi)
{
    setObjectName(QStringLiteral("SoundSettings"));
    setWindowTitle(tr("声音设置"));
    setFixedSize(kSize);
    WindowMover::attach(this);
    CloseKeys::attach(this);
    setStyleSheet(fieldStyle());

    auto *close = new PictureButton(QStringLiteral("CloseSettings"), this);
    close->setGeometry(kSize.width() - 46, 18, 26, 26);
    close->setPainter([](QPainter &p, const QRectF &r, PictureButton::State s) {
        Art::paintButton(p, r, QStringLiteral("×"), s, Art::ButtonStyle::Quiet, 11);
    });
    connect(close, &PictureButton::clicked, this, &QWidget::close);

    int y = 70;
    label(this, tr("默认输出"), QRect(kLabelX, y, 90, 28));
    m_output = listField(this, "DefaultOutput", QRect(kFieldX, y, kFieldRight - kFieldX, 28));
    const QStringList outputs = m_setup.outputs();
    for (int i = 0; i < outputs.size(); ++i)
        m_output->addItem(outputs[i]);
    m_output->setCurrentIndex(m_setup.defaultOutput());
    connect(m_output, &QComboBox::currentIndexChanged, this, [this](int index) { m_setup.setDefaultOutput(index); });

    y += 44;
    label(this, tr("默认输入"), QRect(kLabelX, y, 90, 28));
    m_input = listField(this, "DefaultInput", QRect(kFieldX, y, kFieldRight - kFieldX, 28));
    m_input->setToolTip(tr("MIDI 键盘等输入的音符由打开的活动演奏"));
    showInputs();
    connect(m_input, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_inputChoices.size())
            midiInput().choose(m_inputChoices[index].source);
    });
    connect(&midiInput(), &MidiInput::stateChanged, this, &SoundSettings::showInputs);
    // A keyboard plugged in while the window is open shows up by itself.
    auto *inputPoll = new QTimer(this);
    connect(inputPoll, &QTimer::timeout, this, &SoundSettings::showInputs);
    inputPoll->start(MidiInput::PollMs);

    y += 44;
    label(this, tr("音色库"), QRect(kLabelX, y, 90, 28));
    m_soundFont = label(this, QString(), QRect(kFieldX, y, 206, 28), QStringLiteral("SoundFontPath"));
    auto *choose = new PictureButton(QStringLiteral("ChooseSoundFont"), this);
    choose->setGeometry(kFieldRight - 82, y, 82, 28);
    choose->setPainter([](QPainter &p, const QRectF &r, PictureButton::State s) {
        Art::paintButton(p, r, tr("选择…"), s, Art::ButtonStyle::Cool, 10);
    });
    connect(choose, &PictureButton::clicked, this, &SoundSettings::chooseSoundFont);
    showSoundFont();

    y += 44;
    label(this, tr("输出缓冲"), QRect(kLabelX, y, 90, 28));
    m_periodSize = listField(this, "PeriodSize", QRect(kFieldX, y, 104, 28));
    m_periodSize->addItem(tr("自动"), 0);
    for (int frames : SoundSetup::PeriodSizes)
        m_periodSize->addItem(tr("%1 帧").arg(frames), frames);
    m_periodSize->setCurrentIndex(m_setup.bufferAdapts() ? 0 : m_periodSize->findData(m_setup.periodSize()));
    label(this, QStringLiteral("×"), QRect(kFieldX + 110, y, 14, 28))->setAlignment(Qt::AlignCenter);
    m_periods = listField(this, "Periods", QRect(kFieldX + 130, y, 74, 28));
    for (int n = SoundSetup::LeastPeriods; n <= SoundSetup::MostPeriods; ++n)
        m_periods->addItem(tr("%1 段").arg(n), n);
    m_periods->setCurrentIndex(m_periods->findData(m_setup.periods()));
    m_latency = label(this, QString(), QRect(kFieldX + 210, y, kFieldRight - kFieldX - 210, 28),
                      QStringLiteral("Latency"));
    m_latency->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(m_periodSize, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (const int frames = m_periodSize->itemData(index).toInt(); frames == 0) {
            m_setup.setBufferAdapts();
        } else {
            // A size pins the whole buffer, the count shown with it too.
            m_setup.setPeriodSize(frames);
            m_setup.setPeriods(m_periods->currentData().toInt());
        }
        showLatency();
    });
    // A disabled list takes no clicks: say why instead of nothing.
    m_periods->installEventFilter(this);
    connect(m_periods, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_setup.setPeriods(m_periods->itemData(index).toInt());
        showLatency();
    });
    showLatency();

    y += 44;
    // Each language names itself, so a player who cannot read the other finds it.
    label(this, tr("语言"), QRect(kLabelX, y, 90, 28));
    auto *language = listField(this, "Language", QRect(kFieldX, y, 140, 28));
    language->addItem(tr("自动"), int(LanguageChoice::Automatic));
    language->addItem(QStringLiteral("中文"), int(LanguageChoice::Chinese));  // untranslated: names itself
    language->addItem(QStringLiteral("English"), int(LanguageChoice::English));
    language->setCurrentIndex(language->findData(int(languageChoice())));
    connect(language, &QComboBox::currentIndexChanged, this, [language](int index) {
        setLanguageChoice(LanguageChoice(language->itemData(index).toInt()));
    });

    y += 34;
    QLabel *later = label(this, tr("音色库、输出缓冲和语言的更改重新启动后生效。"),
                          QRect(kFieldX, y, kFieldRight - kFieldX, 22), QStringLiteral("RestartNote"));
    later->setFont(Art::font(9));
    later->setStyleSheet(QStringLiteral("color: %1;").arg(Art::AmberLight.name()));

    y += 38;
    label(this, tr("合成器状态"), QRect(kLabelX, y, 96, 28));
    m_state = label(this, QString(), QRect(kFieldX, y + 4, kFieldRight - kFieldX, 42), QStringLiteral("SynthState"));
    m_state->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_state->setWordWrap(true);
    showStatus({});
    // What the running output does now: its latency and this run's under-runs.
    m_outputNow = label(this, QString(), QRect(kFieldX, y + 46, kFieldRight - kFieldX, 40), QStringLiteral("OutputNow"));
    m_outputNow->setFont(Art::font(9));
    m_outputNow->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *refresh = new QTimer(this);
    connect(refresh, &QTimer::timeout, this, &SoundSettings::showOutputNow);
    refresh->start(500);
    showOutputNow();

    // Shown, and the window grown for it, once the audio thread went without
    // realtime priority.
    m_realtime = label(this, QString(), QRect(kLabelX, y + 90, kFieldRight - kLabelX, 0), QStringLiteral("RealtimeNotice"));
    m_realtime->setFont(Art::font(9));
    m_realtime->setWordWrap(true);
    m_realtime->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_realtime->setTextInteractionFlags(Qt::TextSelectableByMouse);  // the commands can be copied
    m_realtime->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(Art::AmberLight.name()));
    m_realtime->hide();

    m_test = new PictureButton(QStringLiteral("TestNote"), this);
    m_test->setGeometry((kSize.width() - 132) / 2, kSize.height() - 62, 132, 36);
    m_test->setPainter([](QPainter &p, const QRectF &r, PictureButton::State s) {
        Art::paintButton(p, r, tr("试听中央 C"), s, Art::ButtonStyle::Warm, 10.5);
    });
    connect(m_test, &PictureButton::clicked, this, &SoundSettings::playTestNote);
    showRealtime();

    centreOnScreen(this);
    probeSynth();
}

SoundSettings::~SoundSettings()
{
    // The probe holds the device layer; it finishes before the window goes.
    if (m_probe)
        m_probe->wait();
}

void SoundSettings::chooseSoundFont()
{
    Prompts::FileRequest request;
    request.caption = tr("选择音色库");
    request.filter = tr("音色库 (*.sf2 *.sf3)");
    // Where the soundfont in use lies (the chosen one, else the system's).
    const QDir folder = QFileInfo(BuiltinSynth::resolveSoundFont(m_setup.soundFont())).absoluteDir();
    request.folder = folder.exists() ? folder.path() : QDir::homePath();
    const QString path = m_prompts.chooseFile(request);
    if (path.isEmpty())
        return;
    m_setup.setSoundFont(path);
    showSoundFont();
}

void SoundSettings::playTestNote()
{
    if (m_setup.testNoteSounding())
        return;
    QString error;
    const int code = m_setup.startTestNote(m_output->currentIndex(), &error);
    if (code != MidiOk) {
        m_prompts.message(Prompts::Icon::Warning, tr("声音设置"),
                          tr("无法打开“%1”：\n%2").arg(m_output->currentText(), error));
        return;
    }
    QTimer::singleShot(SoundSetup::TestNoteMs, this, [this] { m_setup.stopTestNote(); });
}

void SoundSettings::showInputs()
{
    // Never under the user's hand: the list stays while it is open.
    if (m_input->view()->isVisible())
        return;
    MidiInput &input = midiInput();
    const QString chosen = input.chosen();
    const QList<SoundSetup::InputChoice> choices = SoundSetup::inputChoices(input.sources(), chosen);
    // This runs on every poll, so an unchanged list is left alone. The choices hold at least the
    // "none" entry, so the first call, with m_inputChoices still empty, does fill the list.
    if (choices == m_inputChoices && m_input->count() == choices.size())
        return;
    m_inputChoices = choices;
    // Clearing and refilling would otherwise announce an index change at several steps; signals
    // are back when the function returns.
    const QSignalBlocker quiet(m_input);
    m_input->clear();
    // Stays on "none" when nothing is chosen. A chosen source that is away is still found, by the
    // marked entry inputChoices() adds for it.
    int current = 0;
    for (int i = 0; i < choices.size(); ++i) {
        m_input->addItem(choices[i].text);
        if (!chosen.isEmpty() && MidiInput::sameSource(choices[i].source, chosen))
            current = i;
    }
    m_input->setCurrentIndex(current);
}

void SoundSettings::showSoundFont()
{
    const QString path = m_setup.soundFont();
    const QString shown = path.isEmpty() ? tr("默认（FluidR3 GM）") : QFileInfo(path).fileName();
    m_soundFont->setText(m_soundFont->fontMetrics().elidedText(shown, Qt::ElideMiddle, m_soundFont->width()));
    m_soundFont->setToolTip(path);
}

void SoundSettings::showLatency()
{
    const bool adapts = m_setup.bufferAdapts();
    m_periods->setEnabled(!adapts);
    m_periods->setToolTip(adapts ? periodsLockedText() : QString());
    m_periods->setCursor(adapts ? Qt::ArrowCursor : Art::handCursor());
    m_latency->setText(adapts ? tr("随负载调整")
                              : tr("延迟 ") + SoundSetup::latencyText(m_setup.periodSize(), m_setup.periods()));
}

void SoundSettings::showOutputNow()
{
    // A long file name is cut in its middle, each line within the field.
    QStringList lines = SoundSetup::outputNowText(BuiltinSynth::activeOutputStatus()).split(u'\n');
    for (QString &line : lines)
        line = m_outputNow->fontMetrics().elidedText(line, Qt::ElideMiddle, m_outputNow->width());
    m_outputNow->setText(lines.join(u'\n'));
    showRealtime();
}

void SoundSettings::showRealtime()
{
    if (!m_test)
        return;  // still being built
    const QString notice = SoundSetup::realtimeNotice(realtimeResultOf(SynthAudioRole));
    if (notice == m_realtime->text() && m_realtime->isHidden() == notice.isEmpty())
        return;
    m_realtime->setText(notice);
    const int height = notice.isEmpty() ? 0 : m_realtime->heightForWidth(m_realtime->width()) + 2;
    m_realtime->resize(m_realtime->width(), height);
    m_realtime->setVisible(!notice.isEmpty());
    // The window grows below the notice; the test button stays at its foot.
    const int grown = kSize.height() + (notice.isEmpty() ? 0 : height + 10);
    setFixedSize(kSize.width(), grown);
    m_test->move(m_test->x(), grown - 62);
    update();
}

bool SoundSettings::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_periods && !m_periods->isEnabled() &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)) {
        // On the release: a tip shown on the press would go with the release.
        if (type == QEvent::MouseButtonRelease)
            QToolTip::showText(m_periods->mapToGlobal(QPoint(0, m_periods->height())), periodsLockedText(), m_periods);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QString SoundSettings::periodsLockedText()
{
    return tr("自动缓冲时段数随负载调整。要固定段数，请先在左边选一个帧数。");
}

void SoundSettings::showStatus(const SoundSetup::SynthStatus &status)
{
    // A driver's reason can be long: as many whole lines as the field holds,
    // the last one cut with an ellipsis, all of it in the tool tip.
    const QString text = SoundSetup::statusText(status);
    m_state->setText(fitLines(text, m_state->font(), m_state->size()));
    // The ellipsis is what shows that text was cut. The loading text ends with one itself and so
    // gets a tool tip as well.
    m_state->setToolTip(m_state->text().endsWith(QChar(0x2026)) ? text : QString());
    const bool ok = status.state == SoundSetup::SynthState::Ready;
    const bool waiting = status.state == SoundSetup::SynthState::Loading;
    // Ivory when ready, Mist while loading, and Coral for both a missing output and any other
    // failure.
    m_state->setStyleSheet(QStringLiteral("color: %1;")
                               .arg((ok ? Art::Ivory : waiting ? Art::Mist : Art::Coral).name()));
}

void SoundSettings::probeSynth()
{
    // Opening the synth waits for its soundfont and output: off the window
    // thread, the answer comes back queued.
    // The destructor waits for the probe, so the window outlives it; a
    // queued answer to a window being deleted is dropped with it.
    MidiSystem &midi = m_midi;
    m_probe = QThread::create([this, &midi] {
        const SoundSetup::SynthStatus status = SoundSetup::probeSynth(midi);
        // The status is captured by value, because the worker's own copy is gone by the time the
        // window thread runs this.
        QMetaObject::invokeMethod(this, [this, status] { showStatus(status); }, Qt::QueuedConnection);
    });
    // Gives the thread an owner, which QThread::create() does not. The window deletes it as a
    // child only after the destructor has waited, since destroying a QThread that still runs ends
    // the program.
    m_probe->setParent(this);
    m_probe->start();
}

void SoundSettings::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    Art::paintBackdrop(p, r);
    Art::paintPanel(p, r.adjusted(12, 12, -12, -12), tr("声音设置"));
}

}  // namespace velorin
