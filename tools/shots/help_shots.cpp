// Draws the help window's three pages (studio, introduction, tips) into PNG
// files in the folder given. Runs offscreen unless QT_QPA_PLATFORM says
// otherwise; QT_SCALE_FACTOR=2 gives the 2x art.

#include "ShotSupport.h"
#include "core/AppPaths.h"
#include "help/window/HELP.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

using namespace velorin;

namespace {

class SilentPrompts final : public Prompts {
public:
    Button message(Icon, const QString &, const QString &, Buttons, Button) override { return Ok; }
    QString chooseFile(const FileRequest &) override { return {}; }
    void beep() override {}
    bool openUrl(const QUrl &) override { return true; }
};

}  // namespace

int main(int argc, char **argv)
{
    const auto program = shots::start(argc, argv);
    if (!program)
        return 2;
    const QString folder = program->folder;

    SilentPrompts prompts;
    HELP window(prompts);
    window.show();
    QCoreApplication::processEvents();
    bool ok = window.grab().save(folder + QStringLiteral("/help-studio.png"));
    window.showPage(HelpPage::Introduction);
    QCoreApplication::processEvents();
    ok = window.grab().save(folder + QStringLiteral("/help-introduction.png")) && ok;
    window.showPage(HelpPage::Tips);
    QCoreApplication::processEvents();
    ok = window.grab().save(folder + QStringLiteral("/help-tips.png")) && ok;
    return ok ? 0 : 1;
}
