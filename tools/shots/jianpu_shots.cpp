// Draws jianpu sheets for a look, into the folder given: the note editor
// with its 简谱 window on a two-part tune (the second bar being played), the
// tune exported as PDF, SVG and PNG, a busy eight-track song as PDF, and
// the 简谱 window over a MusicXML score just imported.
// Render the PDFs with pdftoppm to see the printed pages.

#include "ShotSupport.h"
#include "BusySongs.h"
#include "core/AppPaths.h"
#include "noteeditor/DidFile.h"
#include "noteeditor/NoteSong.h"
#include "noteeditor/window/JianpuExport.h"
#include "noteeditor/window/JianpuWindow.h"
#include "noteeditor/window/mu1.h"
#include "score/MusicXmlScore.h"
#include "score/MusicXmlWriter.h"
#include "sound/ManualStepTimer.h"
#include "ui/DialogPrompts.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

using namespace velorin;

namespace {

// A tune with every kind of mark: quarters, halves, a whole, eighths and
// sixteenths, dotted notes, ties over a beat and a bar line, octave dots and
// accidentals; a bass under it.
void fillTune(NoteSong &song)
{
    struct N {
        int midi, length;
    };
    const N melody[] = {{60, 4}, {60, 4}, {67, 4}, {67, 4}, {69, 4}, {69, 4}, {67, 8},
                        {65, 2}, {65, 2}, {64, 1}, {64, 1}, {62, 2}, {62, 6}, {60, 2}, {60, 8}, {-1, 4},
                        {72, 3}, {74, 1}, {76, 4}, {79, 6}, {84, 2}, {86, 4}, {66, 2}, {68, 4}, {70, 2},
                        {71, 16}, {55, 4}, {48, 4}, {60, 20}};
    int c = 0;
    for (const N &n : melody) {
        if (n.midi >= 0)
            song.drawNote(0, 127 - n.midi, c, c + n.length - 1, 0);
        c += n.length;
    }
    for (int b = 0; b * 16 < c - 8; ++b)
        song.drawNote(1, 127 - (b % 2 ? 43 : 48), b * 16, b * 16 + 15, 32);
    song.setTempo(96);
}

}  // namespace

int main(int argc, char **argv)
{
    const auto program = shots::start(argc, argv);
    if (!program)
        return 2;
    const QString folder = program->folder;
    bool ok = true;
    {
        NoteSong song;
        fillTune(song);
        const QString path = folder + QStringLiteral("/小星星.did");
        ok = saveDid(song, path) && ok;
        shots::SilentMidi midi({QStringLiteral("内置合成器")});
        ManualStepTimer timer;
        DialogPrompts prompts;
        mu1 editor(midi, timer, prompts);
        editor.show();
        editor.openSong(path);
        editor.showJianpu();
        JianpuWindow *window = editor.jianpuWindow();
        QCoreApplication::processEvents();
        window->setPlayingColumn(20);
        ok = shots::save(*window, folder + QStringLiteral("/jianpu-window.png")) && ok;
        ok = shots::save(editor, folder + QStringLiteral("/jianpu-editor.png")) && ok;
        for (const QString &ext : sheetExportExtensions()) {
            QString error;
            if (!exportSheetFile(path, folder + QStringLiteral("/jianpu-tune.") + ext, &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                ok = false;
            }
        }
    }
    {
        NoteSong song;
        busy::parts(song, NoteColumnCount - 4);
        const QString path = folder + QStringLiteral("/八声部.did");
        ok = saveDid(song, path) && ok;
        ok = exportSheetFile(path, folder + QStringLiteral("/jianpu-busy.pdf")) && ok;
    }
    {
        // A score from another program's file: the feature score less its
        // drums (whose drum song would be offered in a dialog), imported.
        QFile fixture(QStringLiteral(VELORIN_SOURCE_DIR "/tests/score/fixtures/features.musicxml"));
        Score score;
        QString why;
        ok = fixture.open(QIODevice::ReadOnly) && readMusicXml(fixture.readAll(), &score, &why) && ok;
        std::erase_if(score.parts, [](const ScorePart &part) { return part.drums; });
        const QString path = folder + QStringLiteral("/features.musicxml");
        ok = writeMusicXmlFile(score, path, &why) && ok;
        shots::SilentMidi midi({QStringLiteral("内置合成器")});
        ManualStepTimer timer;
        DialogPrompts prompts;
        mu1 editor(midi, timer, prompts);
        editor.show();
        editor.openSong(path);
        editor.showJianpu();
        QCoreApplication::processEvents();
        editor.jianpuWindow()->setPlayingColumn(8);
        ok = shots::save(*editor.jianpuWindow(), folder + QStringLiteral("/jianpu-score-window.png")) && ok;
    }
    return ok ? 0 : 1;
}
