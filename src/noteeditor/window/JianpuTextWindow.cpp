#include "noteeditor/window/JianpuTextWindow.h"

#include "noteeditor/ScoreSheet.h"
#include "core/FileTypes.h"
#include "noteeditor/DidFile.h"
#include "noteeditor/ScoreImport.h"
#include "score/MusicXmlWriter.h"
#include "score/ScoreTimeline.h"
#include "sound/InstrumentCatalogue.h"
#include "noteeditor/window/JianpuSheetView.h"
#include "noteeditor/window/NoteArt.h"
#include "noteeditor/window/SheetDialogs.h"
#include "ui/Art.h"
#include "ui/CloseKeys.h"
#include "ui/ExportDialogs.h"
#include "ui/Skin.h"
#include "ui/WindowMover.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QSpinBox>
#include <QTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>

#include <algorithm>

namespace velorin {

namespace {

constexpr int kBarHeight = 44;
constexpr int kProblemHeight = 40;

}  // namespace

JianpuTextWindow::JianpuTextWindow(MidiSystem &midi, StepTimerService &timer, Prompts &prompts, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_prompts(prompts), m_document(prompts), m_player(midi, timer)
{
    setObjectName(QStringLiteral("JianpuTextWindow"));
    setWindowIcon(QIcon(QStringLiteral(":/assets/icon-editor.svg")));
    setStyleSheet(NoteArt::styleSheet(objectName()));
    setFont(Art::font(9));
    setMinimumSize(640, 420);
    QRect room(0, 0, 1600, 1200);
    if (QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        room = screen->availableGeometry();
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, WantedSize.boundedTo(room.size() - QSize(20, 20)), room));
    WindowMover::attach(this, [](const QPoint &pos) { return pos.y() < kBarHeight; });
    CloseKeys::attach(this, {QKeySequence(Qt::CTRL | Qt::Key_W)});

    auto button = [this](const QString &text, const char *name, const QString &tip, auto slot) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        connect(b, &QPushButton::clicked, this, slot);
        m_buttons.push_back(b);
        return b;
    };
    button(tr("新建"), "JianpuTextNew", tr("新的简谱（Ctrl+N）"), [this] { m_document.newDocument(); });
    button(tr("打开…"), "JianpuTextOpen", tr("打开简谱文件（Ctrl+O）"), [this] { m_document.open(); });
    button(tr("保存"), "JianpuTextSave", tr("保存简谱文件（Ctrl+S）"), [this] { m_document.save(); });
    button(tr("另存为…"), "JianpuTextSaveAs", tr("用新的名字保存"), [this] { m_document.saveAs(); });
    // One button for every format: the sheet, and the music as it is heard.
    QPushButton *exportButton = button(tr("导出…"), "JianpuTextExport", tr("导出简谱、MIDI、音频或 MusicXML 文件"), [] {});
    m_exportMenu = new QMenu(this);
    m_exportMenu->setObjectName(QStringLiteral("JianpuTextExportMenu"));
    m_exportMenu->setStyleSheet(Skin::menu(Skin::night()));
    auto entry = [this](const QString &text, const char *name, auto slot) {
        QAction *action = m_exportMenu->addAction(text, this, slot);
        action->setObjectName(QString::fromLatin1(name));
    };
    entry(tr("简谱（PDF、SVG、PNG）…"), "JianpuTextExportSheet", [this] { exportSheet(); });
    entry(tr("MIDI 文件…"), "JianpuTextExportMidi", [this] { exportMusic(Music::Midi); });
    entry(tr("音频文件…"), "JianpuTextExportAudio", [this] { exportMusic(Music::Audio); });
    entry(tr("MusicXML 文件…"), "JianpuTextExportMusicXml", [this] { exportMusic(Music::MusicXml); });
    entry(tr("曲目文件（.did）…"), "JianpuTextExportSong", [this] { exportMusic(Music::Song); });
    connect(exportButton, &QPushButton::clicked, this, [this, exportButton] {
        m_exportMenu->popup(exportButton->mapToGlobal(QPoint(0, exportButton->height())));
    });
    button(tr("打印…"), "JianpuTextPrint", tr("打印简谱"), [this] { print(); });
    m_play = button(tr("播放"), "JianpuTextPlay", tr("播放这首简谱（F5）"), [this] {
        if (m_player.isPlaying())
            stopPlaying();
        else
            play();
    });
    m_instrument = new QComboBox(this);
    m_instrument->setObjectName(QStringLiteral("JianpuTextInstrument"));
    m_instrument->setToolTip(tr("播放用的乐器"));
    m_instrument->addItems(InstrumentCatalogue::melodicNames());
    Skin::boundPopup(m_instrument, Skin::night(), 16);
    m_tempo = new QSpinBox(this);
    m_tempo->setObjectName(QStringLiteral("JianpuTextTempo"));
    m_tempo->setToolTip(tr("播放的速度（每分钟拍数）"));
    m_tempo->setRange(19, 300);  // the lowest shows "按谱": the tune's own tempo
    m_tempo->setSpecialValueText(tr("按谱"));
    m_tempo->setValue(19);
    auto *playKey = new QAction(this);
    playKey->setShortcut(QKeySequence(Qt::Key_F5));
    playKey->setShortcutContext(Qt::WindowShortcut);
    connect(playKey, &QAction::triggered, m_play, &QPushButton::click);
    addAction(playKey);
    m_follow = new QTimer(this);
    m_follow->setInterval(30);
    connect(m_follow, &QTimer::timeout, this, &JianpuTextWindow::followPlayback);
    for (const auto &[key, index] : {std::pair{Qt::Key_N, 0}, std::pair{Qt::Key_O, 1}, std::pair{Qt::Key_S, 2}}) {
        auto *action = new QAction(this);
        action->setShortcut(QKeySequence(Qt::CTRL | key));
        action->setShortcutContext(Qt::WindowShortcut);
        QPushButton *target = m_buttons[std::size_t(index)];
        connect(action, &QAction::triggered, target, &QPushButton::click);
        addAction(action);
    }
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("JianpuTextClose"));
    m_close->setToolTip(tr("关闭（Esc）"));
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setIcon(NoteArt::icon(NoteArt::Glyph::Close, Art::Ivory));
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("JianpuTextEdit"));
    m_text->setFont(Art::font(12));
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setTabChangesFocus(true);
    m_text->setStyleSheet(QStringLiteral("QPlainTextEdit#JianpuTextEdit { background: %1; color: %2; "
                                         "selection-background-color: %3; border: 1px solid %4; }")
                              .arg(Art::Paper.name(), Art::Ink.name(), Art::AmberLight.name(), Art::Periwinkle.name()) +
                          Skin::scrollBars(Skin::night()));
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("JianpuTextProblem"));
    m_problem->setWordWrap(true);
    m_problem->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_problem->setStyleSheet(QStringLiteral("QLabel#JianpuTextProblem { color: %1; background: transparent; }")
                                 .arg(Art::AmberLight.name()));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("JianpuTextScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setStyleSheet(Skin::scrollBars(Skin::night()));
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_view = new JianpuSheetView;
    m_scroll->setWidget(m_view);
    m_scroll->viewport()->installEventFilter(this);
    connect(m_view, &JianpuSheetView::columnClicked, this, &JianpuTextWindow::sheetClicked);

    connect(m_text, &QPlainTextEdit::textChanged, this, &JianpuTextWindow::textEdited);
    connect(m_text, &QPlainTextEdit::cursorPositionChanged, this, &JianpuTextWindow::cursorMoved);
    m_document.setChangeListener([this] { documentChanged(); });
    documentChanged();
}

bool JianpuTextWindow::openFile(const QString &path)
{
    return m_document.openFile(path);
}

bool JianpuTextWindow::confirmProgramExit()
{
    stopPlaying();
    return m_document.confirmDiscard();
}

void JianpuTextWindow::documentChanged()
{
    if (m_text->toPlainText() != m_document.text()) {
        m_loading = true;
        m_text->setPlainText(m_document.text());
        m_loading = false;
    }
    rebuildSheet();
    underline();
    cursorMoved();
    setWindowTitle(m_document.caption());
    update();
}

void JianpuTextWindow::textEdited()
{
    if (m_loading)
        return;
    m_document.setText(m_text->toPlainText());
    rebuildSheet();
    underline();
    cursorMoved();
    setWindowTitle(m_document.caption());
    update();
}

void JianpuTextWindow::rebuildSheet()
{
    JianpuSheet sheet;
    QString why;
    const Score &score = m_document.reading().score;
    // A text with no notes yet (or only a header) shows the empty page with
    // its title, key and meter.
    if (!buildScoreSheet(score, {}, &sheet, &why))
        sheet = JianpuSheet();
    if (sheet.title.isEmpty())
        sheet.title = score.title.isEmpty() ? JianpuTextDocument::untitled() : score.title;
    const int bar = m_view->cursorBar();
    m_view->setSheet(std::move(sheet));
    m_view->setCursorBar(bar < m_view->sheet().barCount ? bar : -1);
}

void JianpuTextWindow::underline()
{
    QList<QTextEdit::ExtraSelection> marks;
    for (const JianpuIssue &issue : m_document.reading().issues) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(m_text->document());
        const int from = std::clamp(issue.spot.offset, 0, int(m_document.text().size()));
        const int length = std::max(issue.spot.length, 1);
        mark.cursor.setPosition(from);
        mark.cursor.setPosition(std::min(from + length, int(m_document.text().size())), QTextCursor::KeepAnchor);
        const bool error = issue.kind == JianpuIssue::Kind::Error;
        mark.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        mark.format.setUnderlineColor(error ? QColor(0xd0, 0x20, 0x20) : Art::AmberDeep);
        mark.format.setToolTip(issue.message);
        marks << mark;
    }
    // The word being played, lit while the text is still the one playing.
    const auto [part, index] = m_playingNote;
    const JianpuReading &reading = m_document.reading();
    if (part >= 0 && std::size_t(part) < reading.noteSpots.size() && std::size_t(index) < reading.noteSpots[std::size_t(part)].size()) {
        const JianpuSpot &spot = reading.noteSpots[std::size_t(part)][std::size_t(index)];
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(m_text->document());
        mark.cursor.setPosition(std::min(spot.offset, int(m_document.text().size())));
        mark.cursor.setPosition(std::min(spot.offset + spot.length, int(m_document.text().size())), QTextCursor::KeepAnchor);
        mark.format.setBackground(Art::AmberLight);
        marks << mark;
    }
    m_text->setExtraSelections(marks);
}

QString JianpuTextWindow::problemText() const
{
    return m_problem->text();
}

void JianpuTextWindow::cursorMoved()
{
    const int at = m_text->textCursor().position();
    const JianpuReading &reading = m_document.reading();
    if (const JianpuIssue *issue = m_document.issueAt(at)) {
        m_problem->setText(issue->message);
    } else if (!reading.issues.empty()) {
        const JianpuIssue &first = reading.issues.front();
        m_problem->setText(tr("共 %1 处问题，第一处在第%2行第%3列：%4")
                               .arg(reading.issues.size())
                               .arg(first.spot.line)
                               .arg(first.spot.column)
                               .arg(first.message));
    } else {
        m_problem->setText(tr("%1 个音符").arg(reading.score.noteCount()));
    }
    // The cursor's note lights its bar on the sheet.
    const auto [part, note] = m_document.noteAt(at);
    if (part < 0 || std::size_t(part) >= reading.score.parts.size() || reading.score.parts[std::size_t(part)].voices.empty())
        return;
    const std::vector<ScoreNote> &notes = reading.score.parts[std::size_t(part)].voices[0].notes;
    if (std::size_t(note) >= notes.size())
        return;
    const int column = int((notes[std::size_t(note)].onset * Beats(ScoreSheetBeatColumns)).floor());
    const int bar = m_view->sheet().barOf(column);
    if (bar != m_view->cursorBar()) {
        m_view->setCursorBar(bar);
        const QRect r = m_view->barShowRect(bar);
        if (!r.isEmpty())
            m_scroll->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 12, r.height() / 2 + 12);
    }
}

void JianpuTextWindow::sheetClicked(int column)
{
    // The note of the first part that sounds at that column.
    const JianpuReading &reading = m_document.reading();
    if (reading.score.parts.empty() || reading.score.parts[0].voices.empty() || reading.noteSpots.empty())
        return;
    const std::vector<ScoreNote> &notes = reading.score.parts[0].voices[0].notes;
    const Beats at(column, ScoreSheetBeatColumns);
    std::size_t found = notes.size();
    for (std::size_t i = 0; i < notes.size() && i < reading.noteSpots[0].size(); ++i)
        if (notes[i].onset <= at)
            found = i;
    if (found == notes.size())
        return;
    const JianpuSpot &spot = reading.noteSpots[0][found];
    QTextCursor cursor(m_text->document());
    cursor.setPosition(spot.offset);
    cursor.setPosition(spot.offset + spot.length, QTextCursor::KeepAnchor);
    m_text->setTextCursor(cursor);
    m_text->setFocus();
}

Score JianpuTextWindow::heardScore() const
{
    Score score = m_document.reading().score;
    for (ScorePart &part : score.parts)
        if (!part.drums) {
            part.program = m_instrument->currentIndex();
            part.programChanges.clear();
        }
    // A chosen tempo scales the tune's own tempo changes with it.
    if (m_tempo->value() > m_tempo->minimum() && !score.tempos.empty()) {
        const double factor = m_tempo->value() / score.tempos.front().bpm;
        for (ScoreTempo &tempo : score.tempos)
            tempo.bpm = std::clamp(tempo.bpm * factor, 1.0, 1000.0);
    }
    return score;
}

void JianpuTextWindow::exportMusic(Music kind)
{
    const Score score = heardScore();
    if (score.noteCount() == 0) {
        m_prompts.message(Prompts::Icon::Information, JianpuTextDocument::AppCaption, tr("还没有可以导出的音符。"));
        return;
    }
    // Beside the tune's file, or named after its title.
    const QString tune = m_document.path().isEmpty() ? m_view->sheet().title : m_document.path();
    if (kind == Music::Midi) {
        exportMidiWithDialog(this, m_prompts, scoreTimeline(score), tune);
        return;
    }
    if (kind == Music::Audio) {
        exportAudioWithDialog(this, m_prompts, scoreTimeline(score), tune);
        return;
    }
    auto failed = [this](const QString &why) {
        m_prompts.message(Prompts::Icon::Critical, JianpuTextDocument::AppCaption, why);
    };
    if (kind == Music::MusicXml) {
        const QString path = m_prompts.chooseFile(exportFileRequest(
            tr("导出 MusicXML 文件"), tr("MusicXML 文件 (*.musicxml)"), QStringLiteral("musicxml"), tune));
        if (!path.isEmpty())
            runExport(
                this, m_prompts, path, QStringLiteral("MusicXML"),
                [score](const QString &to, QString *why) { return writeMusicXmlFile(score, to, why); }, failed);
        return;
    }
    // A song for the note editor, made as its import makes one.
    auto song = std::make_shared<NoteSong>();
    const MidiImportResult made = importScore(score, *song);
    if (!made.ok) {
        failed(made.error);
        return;
    }
    const QString path = m_prompts.chooseFile(exportFileRequest(
        tr("导出为曲目文件"), fileTypeFor(FileContent::NoteSong).dialogFilter(), QStringLiteral("did"), tune));
    if (path.isEmpty())
        return;
    if (!made.dropped.isEmpty())
        m_prompts.message(Prompts::Icon::Information, JianpuTextDocument::AppCaption, made.dropped);
    runExport(
        this, m_prompts, path, tr("曲目"), [song](const QString &to, QString *why) { return saveDid(*song, to, why); },
        failed);
}

bool JianpuTextWindow::play()
{
    stopPlaying();
    const Score score = heardScore();
    if (score.noteCount() == 0) {
        m_prompts.message(Prompts::Icon::Information, JianpuTextDocument::AppCaption, tr("还没有可以播放的音符。"));
        return false;
    }
    if (!m_player.isDeviceOpen()) {
        const int code = m_player.openDevice(MidiDefaultDevice);
        if (code != MidiOk) {
            m_prompts.message(Prompts::Icon::Warning, JianpuTextDocument::AppCaption,
                              tr("无法打开 MIDI 设备：\n%1").arg(m_player.errorText(code)));
            return false;
        }
    }
    m_playingWritten = score;
    m_playing = score.unrolled();
    if (!m_player.start(scoreTimeline(score)))
        return false;
    m_play->setText(tr("停止"));
    m_follow->start();
    followPlayback();
    return true;
}

void JianpuTextWindow::stopPlaying()
{
    m_player.stop();
    m_follow->stop();
    m_play->setText(tr("播放"));
    m_playingNote = {-1, -1};
    underline();
}

void JianpuTextWindow::followPlayback()
{
    const std::int64_t ms = m_player.positionMs();
    if (ms < 0) {
        stopPlaying();
        return;
    }
    // Where the music as played is, as a place in the music as written.
    const double played = m_playing.beatsAtMs(double(ms));
    Beats at(std::int64_t(played * 4800), 4800);
    Beats passed;
    for (const ScoreSpan &span : m_playingWritten.playOrder) {
        if (at < passed + (span.to - span.from)) {
            at = span.from + (at - passed);
            break;
        }
        passed += span.to - span.from;
    }
    std::pair<int, int> note{-1, -1};
    if (!m_playingWritten.parts.empty() && !m_playingWritten.parts[0].voices.empty()) {
        const std::vector<ScoreNote> &notes = m_playingWritten.parts[0].voices[0].notes;
        for (std::size_t i = 0; i < notes.size() && notes[i].onset <= at; ++i)
            note = {0, int(i)};
    }
    if (note == m_playingNote)
        return;
    m_playingNote = note;
    if (note.first >= 0) {
        const std::vector<ScoreNote> &notes = m_playingWritten.parts[0].voices[0].notes;
        const int column = int((notes[std::size_t(note.second)].onset * Beats(ScoreSheetBeatColumns)).floor());
        const int bar = m_view->sheet().barOf(column);
        if (bar != m_view->cursorBar()) {
            m_view->setCursorBar(bar);
            const QRect r = m_view->barShowRect(bar);
            if (!r.isEmpty())
                m_scroll->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 12, r.height() / 2 + 12);
        }
    }
    underline();
}

void JianpuTextWindow::exportSheet()
{
    exportSheetWithDialog(this, m_prompts, m_view->sheet(), m_document.path(), JianpuTextDocument::AppCaption);
}

void JianpuTextWindow::print()
{
    printSheetWithDialog(this, m_view->sheet());
}

void JianpuTextWindow::closeEvent(QCloseEvent *event)
{
    if (m_document.confirmDiscard()) {
        stopPlaying();
        event->accept();
    }
    else {
        event->ignore();
    }
}

void JianpuTextWindow::resizeEvent(QResizeEvent *)
{
    int x = 12;
    for (QPushButton *b : m_buttons) {
        const int w = std::max(56, b->sizeHint().width());
        b->setGeometry(x, 10, w, 24);
        x += w + 8;
    }
    // The instrument gives way first where the row is short, clear of the ×.
    const int room = width() - 44 - (x + 4) - 8 - 72;
    const int instrumentWidth = std::clamp(room, 90, 150);
    m_instrument->setGeometry(x + 4, 10, instrumentWidth, 24);
    m_tempo->setGeometry(x + 4 + instrumentWidth + 8, 10, 72, 24);
    m_close->setGeometry(width() - 36, 10, 26, 24);
    const int textWidth = std::clamp(width() * 2 / 5, 300, 560);
    m_text->setGeometry(10, kBarHeight, textWidth, height() - kBarHeight - kProblemHeight - 6);
    m_problem->setGeometry(14, height() - kProblemHeight - 4, textWidth - 8, kProblemHeight);
    m_scroll->setGeometry(textWidth + 20, kBarHeight, width() - textWidth - 21, height() - kBarHeight - 1);
}

bool JianpuTextWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        m_view->setViewWidth(m_scroll->viewport()->width());
    return QWidget::eventFilter(watched, event);
}

void JianpuTextWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Art::paintToolWindow(p, rect(), kBarHeight);
    p.setPen(Art::Ivory);
    p.setFont(Art::font(10, QFont::Bold));
    const int left = m_tempo->geometry().right() + 20;
    // Where the row is short the caption shortens, and goes where there is no room for it.
    const int room = width() - left - 48;
    if (room >= 60)
        p.drawText(QRect(left, 0, room, kBarHeight), Qt::AlignVCenter | Qt::AlignLeft,
                   p.fontMetrics().elidedText(windowTitle(), Qt::ElideRight, room));
    p.setPen(Art::withAlpha(Art::Periwinkle, 160));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace velorin
