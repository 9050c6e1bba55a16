#include "practice/window/PracticeWindow.h"

#include "noteeditor/ScoreSheet.h"
#include "noteeditor/window/JianpuSheetView.h"
#include "scorefiles/ActivityScores.h"
#include "sound/RealMidiSystem.h"
#include "ui/Art.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace velorin {

namespace {

// How a step went, the worst of its keys; painted over its note.
enum StepMark : std::uint8_t { Unplayed, Right, Off, Bad };

StepMark markOf(NoteJudgement j)
{
    switch (j) {
    case NoteJudgement::Right:
        return Right;
    case NoteJudgement::Early:
    case NoteJudgement::Late:
        return Off;
    case NoteJudgement::Wrong:
    case NoteJudgement::Missed:
        return Bad;
    }
    return Unplayed;
}

const QColor RightColour(0x2e, 0xb8, 0x5c);
const QColor OffColour(0xf0, 0xa2, 0x1c);
const QColor BadColour(0xe5, 0x48, 0x48);
const QColor CursorColour(0x2f, 0x7c, 0xf6);

double latencyOfSound(MidiSystem &midi)
{
    // Sequenced notes sound this long after they are due; a key played with
    // them is judged against what the ear hears.
    if (auto *real = dynamic_cast<RealMidiSystem *>(&midi))
        return std::chrono::duration<double, std::milli>(real->synth().latency()).count();
    return 0;
}

}  // namespace

// Over the sheet: a cursor on the step expected and each played step's
// colour. Draws only; the marks come from the window.
class PracticeSheetMarks : public QWidget {
public:
    PracticeSheetMarks(JianpuSheetView *sheet, const PracticeSong &song, const std::vector<std::uint8_t> &marks)
        : QWidget(sheet), m_sheet(sheet), m_song(song), m_marks(marks)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setCursorStep(int step)
    {
        m_cursor = step;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double z = JianpuSheetView::Zoom;
        const auto &steps = m_song.steps();
        auto boxOf = [&](int step) {
            const int column = int(std::lround(steps[std::size_t(step)].onset.toDouble() * ScoreSheetBeatColumns));
            const QPoint at = m_sheet->columnPoint(column);
            return QRectF(at.x() - 3 * z, at.y() - 13 * z, 13 * z, 24 * z);
        };
        for (std::size_t s = 0; s < steps.size() && s < m_marks.size(); ++s) {
            if (m_marks[s] == Unplayed)
                continue;
            const QColor c = m_marks[s] == Right ? RightColour : m_marks[s] == Off ? OffColour : BadColour;
            const QRectF box = boxOf(int(s));
            p.setPen(Qt::NoPen);
            p.setBrush(Art::withAlpha(c, 70));
            p.drawRoundedRect(box, 4, 4);
            p.fillRect(QRectF(box.left() + 2, box.bottom() - 3, box.width() - 4, 2.5), c);
        }
        if (m_cursor >= 0 && std::size_t(m_cursor) < steps.size()) {
            const QRectF box = boxOf(m_cursor).adjusted(-2, -2, 2, 2);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(CursorColour, 2.5));
            p.drawRoundedRect(box, 5, 5);
        }
    }

private:
    JianpuSheetView *m_sheet;
    const PracticeSong &m_song;
    const std::vector<std::uint8_t> &m_marks;
    int m_cursor = -1;
};

PracticeWindow::PracticeWindow(PracticeKeyboard &keyboard, QWidget *parent, MidiSystem *midi, StepTimerService *timer)
    : QWidget(parent, Qt::Tool),
      m_keyboard(&keyboard),
      m_player(midi ? *midi : midiSystem(), timer ? *timer : stepTimer())
{
    setObjectName(QStringLiteral("PracticeWindow"));
    setWindowTitle(tr("练习"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(660, 400);
    setFont(Art::font(9));
    buildControls();
    if (!m_records.load(&m_recordsProblem))
        m_best->setText(m_recordsProblem);
    m_frame = new QTimer(this);
    m_frame->setTimerType(Qt::PreciseTimer);
    m_frame->setInterval(16);
    connect(m_frame, &QTimer::timeout, this, &PracticeWindow::frame);
    m_latencyMs = latencyOfSound(midi ? *midi : midiSystem());
}

PracticeWindow::~PracticeWindow()
{
    // The keyboard may be going too: only a close puts its lights out.
    m_player.stop();
}

void PracticeWindow::buildControls()
{
    auto *top = new QVBoxLayout(this);
    top->setContentsMargins(12, 10, 12, 10);
    top->setSpacing(6);

    auto *row1 = new QHBoxLayout;
    m_open = new QPushButton(tr("打开乐曲…"), this);
    m_open->setObjectName(QStringLiteral("PracticeOpen"));
    connect(m_open, &QPushButton::clicked, this, &PracticeWindow::chooseFile);
    m_title = new QLabel(tr("还没有乐曲"), this);
    m_title->setObjectName(QStringLiteral("PracticeTitle"));
    m_title->setFont(Art::font(10.5, QFont::Bold));
    m_part = new QComboBox(this);
    m_part->setObjectName(QStringLiteral("PracticePart"));
    connect(m_part, &QComboBox::currentIndexChanged, this, [this] {
        if (m_score && !m_player.isRunning())
            prepareSong();
    });
    row1->addWidget(m_open);
    row1->addWidget(m_title, 1);
    row1->addWidget(new QLabel(tr("声部"), this));
    row1->addWidget(m_part);
    top->addLayout(row1);

    auto *row2 = new QHBoxLayout;
    m_mode = new QComboBox(this);
    m_mode->setObjectName(QStringLiteral("PracticeMode"));
    m_mode->addItem(tr("等我（按对才往下走）"), int(PracticeMode::Wait));
    m_mode->addItem(tr("跟着弹"), int(PracticeMode::PlayAlong));
    m_mode->addItem(tr("听一遍"), int(PracticeMode::Listen));
    m_speed = new QSpinBox(this);
    m_speed->setObjectName(QStringLiteral("PracticeSpeed"));
    m_speed->setRange(PracticeRun::LeastSpeed, PracticeRun::GreatestSpeed);
    m_speed->setSingleStep(10);
    m_speed->setValue(100);
    m_speed->setSuffix(QStringLiteral(" %"));
    connect(m_speed, &QSpinBox::valueChanged, this, [this](int v) { m_player.setSpeed(v); });
    m_firstBar = new QSpinBox(this);
    m_firstBar->setObjectName(QStringLiteral("PracticeFirstBar"));
    m_lastBar = new QSpinBox(this);
    m_lastBar->setObjectName(QStringLiteral("PracticeLastBar"));
    for (QSpinBox *b : {m_firstBar, m_lastBar})
        b->setRange(1, 1);
    m_loop = new QCheckBox(tr("循环"), this);
    m_loop->setObjectName(QStringLiteral("PracticeLoop"));
    m_start = new QPushButton(tr("开始"), this);
    m_start->setObjectName(QStringLiteral("PracticeStart"));
    m_start->setEnabled(false);
    connect(m_start, &QPushButton::clicked, this, &PracticeWindow::startStop);
    row2->addWidget(new QLabel(tr("方式"), this));
    row2->addWidget(m_mode);
    row2->addSpacing(8);
    row2->addWidget(new QLabel(tr("速度"), this));
    row2->addWidget(m_speed);
    row2->addSpacing(8);
    row2->addWidget(new QLabel(tr("小节"), this));
    row2->addWidget(m_firstBar);
    row2->addWidget(new QLabel(QStringLiteral("–"), this));
    row2->addWidget(m_lastBar);
    row2->addWidget(m_loop);
    row2->addStretch(1);
    row2->addWidget(m_start);
    top->addLayout(row2);

    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("PracticeNotice"));
    m_notice->setFont(Art::font(10, QFont::Bold));
    top->addWidget(m_notice);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("PracticeScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sheet = new JianpuSheetView;
    m_scroll->setWidget(m_sheet);
    m_marks = new PracticeSheetMarks(m_sheet, m_song, m_stepMarks);
    top->addWidget(m_scroll, 1);

    auto *row3 = new QHBoxLayout;
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("PracticeResult"));
    m_best = new QLabel(this);
    m_best->setObjectName(QStringLiteral("PracticeBest"));
    for (QLabel *l : {m_result, m_best}) {
        l->setWordWrap(true);
        l->setTextFormat(Qt::PlainText);
    }
    row3->addWidget(m_result, 1);
    row3->addWidget(m_best, 1);
    top->addLayout(row3);

    setStyleSheet(QStringLiteral("#PracticeWindow { background: #1d223a; } "
                                 "#PracticeWindow QLabel { color: #e9edf9; } "
                                 "#PracticeWindow QCheckBox { color: #e9edf9; } "
                                 "#PracticeNotice { color: #ffd28a; } "
                                 "#PracticeWindow QComboBox, #PracticeWindow QSpinBox { color: #e9edf9; background: #2c366b; "
                                 "border: 1px solid #5a74d8; border-radius: 4px; padding: 2px 6px; } "
                                 "#PracticeWindow QComboBox:disabled, #PracticeWindow QSpinBox:disabled { color: #9aa6cf; "
                                 "border-color: #3c4680; } "
                                 "#PracticeWindow QPushButton { color: #1d223a; background: #ffb347; border: none; "
                                 "border-radius: 5px; padding: 4px 14px; font-weight: bold; } "
                                 "#PracticeWindow QPushButton:hover { background: #ffd28a; } "
                                 "#PracticeWindow QPushButton:disabled { color: #6d7398; background: #3c4680; } "
                                 "#PracticeScroll, #PracticeScroll > QWidget { background: #2c366b; }"));
}

void PracticeWindow::chooseFile()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("打开要练习的乐曲"), QString(),
                                                      tr("乐曲 (*.did *.mid *.midi *.musicxml *.xml *.mxl *.jianpu *.tnr);;"
                                                         "所有文件 (*)"));
    if (path.isEmpty())
        return;
    Score score;
    QString why;
    if (!readScoreFile(path, &score, &why)) {
        m_notice->setText(why);
        return;
    }
    if (score.title.isEmpty())
        score.title = QFileInfo(path).completeBaseName();
    openScore(score);
}

bool PracticeWindow::openScore(const Score &score)
{
    if (PracticeSong::defaultPart(score) < 0) {
        m_notice->setText(tr("这首乐曲里没有可以弹的音"));
        return false;
    }
    m_player.stop();
    m_score = score;
    const QSignalBlocker block(m_part);
    m_part->clear();
    for (const PracticeSong::PartChoice &c : PracticeSong::playableParts(score))
        m_part->addItem(c.name.isEmpty() ? tr("声部 %1").arg(c.part + 1) : c.name, c.part);
    m_part->setCurrentIndex(m_part->findData(PracticeSong::defaultPart(score)));
    prepareSong();
    return true;
}

void PracticeWindow::prepareSong()
{
    const int part = m_part->currentData().toInt();
    const int tonic = scoreSheetKey(*m_score);
    int lowest = 0;
    {
        const QScopedValueRollback taking(m_takingKey, true);
        lowest = m_keyboard->takeKey(tonic);
    }
    const KeyboardFit fit = fitToKeyboard(PracticeSong(*m_score, part), lowest, m_keyboard->keyCount());
    m_song = PracticeSong(*m_score, part, fit.transpose);
    m_shift = 0;
    m_unreachable = fit.unreachable;
    m_lights = PracticeKeyLights(lowest, m_keyboard->keyCount());
    m_stepMarks.assign(m_song.steps().size(), Unplayed);
    m_title->setText(m_song.title());

    showSheet();
    m_marks->setCursorStep(-1);

    for (QSpinBox *b : {m_firstBar, m_lastBar})
        b->setRange(1, std::max(1, m_song.barCount()));
    m_firstBar->setValue(1);
    m_lastBar->setValue(m_song.barCount());
    m_start->setEnabled(m_song.isPlayable());
    m_result->clear();
    showBest();
    showStepHint();
    m_shownStep = -2;
}

void PracticeWindow::showSheet()
{
    // The sheet of the player's part: its index among the parts a sheet has.
    const int part = m_song.playerPart();
    int sheetPart = 0;
    for (int p = 0; p < part; ++p)
        if (!m_score->parts[std::size_t(p)].drums)
            ++sheetPart;
    ScoreSheetOptions options;
    options.part = sheetPart;
    // Moved into another key the song is written in that key: the same
    // degrees and dots, its 1= the key it sounds in.
    const int moved = ((m_song.transpose() + m_shift) % 12 + 12) % 12;
    Score written = *m_score;
    if (moved != 0) {
        const int by = moved > 6 ? moved - 12 : moved;
        for (ScorePart &p : written.parts)
            if (!p.drums)
                for (ScoreVoice &voice : p.voices)
                    for (ScoreNote &note : voice.notes)
                        if (!note.isRest())
                            note.pitch = std::clamp(note.pitch + by, 0, 127);
        options.key = (scoreSheetKey(*m_score) + moved) % 12;
    }
    m_sheetKey = moved;
    JianpuSheet sheet;
    QString why;
    if (buildScoreSheet(written, options, &sheet, &why))
        m_sheet->setSheet(sheet);
    m_sheet->setViewWidth(m_scroll->viewport()->width());
    m_marks->resize(m_sheet->size());
}

void PracticeWindow::setMode(PracticeMode mode)
{
    m_mode->setCurrentIndex(m_mode->findData(int(mode)));
}

void PracticeWindow::setSpeed(int percent)
{
    m_speed->setValue(percent);
}

void PracticeWindow::setBars(int first, int last, bool loop)
{
    m_firstBar->setValue(first);
    m_lastBar->setValue(last);
    m_loop->setChecked(loop);
}

void PracticeWindow::startStop()
{
    if (m_player.isRunning()) {
        m_player.stop();
        frame();
        return;
    }
    if (!m_song.isPlayable())
        return;
    if (!m_player.isDeviceOpen()) {
        const int code = m_player.openDevice(MidiDefaultDevice);
        if (code != MidiOk) {
            m_notice->setText(m_player.errorText(code));
            return;
        }
    }
    PracticeSettings s;
    s.mode = PracticeMode(m_mode->currentData().toInt());
    s.speedPercent = m_speed->value();
    s.firstBar = std::min(m_firstBar->value(), m_lastBar->value()) - 1;
    s.lastBar = std::max(m_firstBar->value(), m_lastBar->value()) - 1;
    s.loop = m_loop->isChecked();
    s.outputLatencyMs = m_latencyMs;
    if (m_shift != 0) {
        // The key changed since the song was made: this run starts in the new one.
        m_song = PracticeSong(*m_score, m_song.playerPart(), m_song.transpose() + m_shift);
        m_shift = 0;
    }
    m_stepMarks.assign(m_song.steps().size(), Unplayed);
    m_lights.clear();
    m_result->clear();
    if (!m_player.start(m_song, s)) {
        m_notice->setText(tr("这段里没有要弹的音"));
        return;
    }
    m_runSettings = s;
    m_start->setText(tr("停止"));
    for (QWidget *w : std::initializer_list<QWidget *>{m_open, m_part, m_mode, m_firstBar, m_lastBar, m_loop})
        w->setEnabled(false);
    m_shownStep = -2;
    frame();
    // The keys are played on the keyboard's window, not typed into this one.
    if (QWidget *keyboard = parentWidget())
        keyboard->activateWindow();
}

void PracticeWindow::keyPlayed(int pitch)
{
    if (m_player.isRunning())
        m_player.press(pitch, m_keyClock());
}

void PracticeWindow::keyboardKeyChanged()
{
    if (m_takingKey || !m_score || !m_song.isPlayable())
        return;
    followKey(m_keyboard->lowestPitch());
}

void PracticeWindow::followKey(int lowest)
{
    const int keys = m_keyboard->keyCount();
    if (lowest == m_lights.lowestPitch() && keys == m_lights.keyCount())
        return;
    // As far as the keyboard's key moved, so every key keeps its degree;
    // then by octaves to where most of the song can be played.
    const int moved = m_shift + lowest - m_lights.lowestPitch();
    const KeyboardFit fit = fitToKeyboard(m_song, lowest - moved, keys);
    m_shift = moved + fit.transpose;
    m_unreachable = fit.unreachable;
    m_lights = PracticeKeyLights(lowest, keys);
    if (m_player.isRunning())
        m_player.setShift(m_shift);
    if (((m_song.transpose() + m_shift) % 12 + 12) % 12 != m_sheetKey)
        showSheet();
    showStepHint();
    m_shownStep = -2;
    frame();
}

void PracticeWindow::moveToKeyboard(PracticeKeyboard &keyboard, QWidget *parent)
{
    m_keyboard->showPracticeLights(std::vector<KeyLight>(std::size_t(m_keyboard->keyCount()), KeyLight::None));
    m_keyboard = &keyboard;
    const QRect place = geometry();
    const bool shown = isVisible();
    setParent(parent, windowFlags());
    setGeometry(place);
    if (m_score && m_song.isPlayable()) {
        // The keyboards' first key plays their key's tonic: the new one takes
        // the key the song sounds in now, so nothing moves under the player.
        int lowest = 0;
        {
            const QScopedValueRollback taking(m_takingKey, true);
            lowest = keyboard.takeKey((m_lights.lowestPitch() % 12 + 12) % 12);
        }
        followKey(lowest);
    }
    if (shown)
        show();
    m_shownStep = -2;
    frame();
}

void PracticeWindow::frame()
{
    const double now = nowMs();
    bool marksChanged = false;
    for (const PracticeEvent &e : m_player.takeEvents()) {
        switch (e.kind) {
        case PracticeEvent::Judged: {
            m_lights.judged(e.result, now);
            const std::size_t s = std::size_t(e.result.step);
            if (s < m_stepMarks.size()) {
                m_stepMarks[s] = std::max(m_stepMarks[s], std::uint8_t(markOf(e.result.judgement)));
                marksChanged = true;
            }
            break;
        }
        case PracticeEvent::PassEnded:
            showResult(e.summary);
            // Each pass of a loop starts its colours afresh.
            if (m_runSettings.loop)
                std::fill(m_stepMarks.begin(), m_stepMarks.end(), Unplayed);
            break;
        case PracticeEvent::Ended:
        case PracticeEvent::StepChanged:
            break;
        }
    }
    const bool running = m_player.isRunning();
    const int current = running ? m_player.currentStep() : -1;
    m_lights.showSteps(m_song, current, running ? m_player.nextStep() : -1, m_shift);
    m_keyboard->showPracticeLights(m_lights.lights(now));
    if (current != m_shownStep) {
        m_shownStep = current;
        m_marks->setCursorStep(current);
        if (current >= 0) {
            const int column = int(std::lround(m_song.steps()[std::size_t(current)].onset.toDouble() * ScoreSheetBeatColumns));
            const QPoint at = m_sheet->columnPoint(column);
            m_scroll->ensureVisible(at.x(), at.y(), 40, 60);
            m_sheet->setCursorBar(m_song.steps()[std::size_t(current)].bar);
        }
        showStepHint();
    } else if (marksChanged) {
        m_marks->update();
    }
    if (!running && m_start->text() != tr("开始")) {
        m_start->setText(tr("开始"));
        for (QWidget *w : std::initializer_list<QWidget *>{m_open, m_part, m_mode, m_firstBar, m_lastBar, m_loop})
            w->setEnabled(true);
        m_sheet->setCursorBar(-1);
    }
}

void PracticeWindow::showStepHint()
{
    QString text;
    const int step = m_player.isRunning() ? m_player.currentStep() : -1;
    if (step >= 0 && std::size_t(step) < m_song.steps().size()) {
        QStringList keys;
        for (int pitch : m_song.steps()[std::size_t(step)].pitches) {
            const QString key = m_keyboard->computerKey(pitch + m_shift - m_lights.lowestPitch());
            keys << (key.isEmpty() ? tr("键盘外") : key);
        }
        text = tr("请按：%1").arg(keys.join(QStringLiteral(" + ")));
    }
    if (m_unreachable > 0) {
        if (!text.isEmpty())
            text += QStringLiteral("    ");
        text += tr("有 %1 个音不在键盘上，弹不到").arg(m_unreachable);
    }
    m_notice->setText(text);
}

QString PracticeWindow::summaryText(const RunSummary &s) const
{
    QString text = tr("准确率 %1%（对 %2，早 %3，晚 %4，错 %5，漏 %6），最长连对 %7")
                       .arg(std::lround(s.accuracy))
                       .arg(s.right)
                       .arg(s.early)
                       .arg(s.late)
                       .arg(s.wrong)
                       .arg(s.missed)
                       .arg(s.longestRightRun);
    if (s.timed)
        text += tr("，时间误差平均 %1 毫秒、波动 %2 毫秒").arg(std::lround(s.meanErrorMs)).arg(std::lround(s.spreadErrorMs));
    return text;
}

void PracticeWindow::showResult(const RunSummary &summary)
{
    m_result->setText(tr("这一遍：%1").arg(summaryText(summary)));
    if (m_runSettings.mode == PracticeMode::Listen)
        return;
    PracticeRecord record;
    record.when = QDateTime::currentDateTime();
    record.mode = m_runSettings.mode;
    record.speedPercent = m_speed->value();
    record.firstBar = m_runSettings.firstBar;
    record.lastBar = m_runSettings.lastBar;
    record.summary = summary;
    // The best shown is the one before this run.
    showBest();
    QString why;
    if (!m_records.add(m_song, record, &why))
        m_best->setText(m_best->text() + QLatin1Char('\n') + why);
}

void PracticeWindow::showBest()
{
    const auto best = m_records.best(m_song.identity(), PracticeMode(m_mode->currentData().toInt()));
    if (best)
        m_best->setText(tr("以前最好：%1（速度 %2%）").arg(summaryText(best->summary)).arg(best->speedPercent));
    else
        m_best->setText(m_recordsProblem.isEmpty() ? tr("以前最好：还没有") : m_recordsProblem);
}

QString PracticeWindow::noticeText() const
{
    return m_notice->text();
}

QString PracticeWindow::resultText() const
{
    return m_result->text();
}

void PracticeWindow::closeEvent(QCloseEvent *event)
{
    m_player.stop();
    frame();
    m_lights.clear();
    m_keyboard->showPracticeLights(std::vector<KeyLight>(std::size_t(m_keyboard->keyCount()), KeyLight::None));
    m_frame->stop();
    event->accept();
}

void PracticeWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_frame->start();
}

void PracticeWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Art::Ink);
}

void PracticeWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_sheet) {
        m_sheet->setViewWidth(m_scroll->viewport()->width());
        m_marks->resize(m_sheet->size());
    }
}

}  // namespace velorin
