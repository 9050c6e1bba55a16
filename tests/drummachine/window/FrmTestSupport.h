#pragma once
// Shared by the drum window tests: prompts that record what they were asked
// and answer from a queue, so no test ever waits on a real message box or
// file dialog.

#include "drummachine/window/DrumStart.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <deque>
#include <vector>

namespace velorin::test {

struct AskedMessage {
    QMessageBox::Icon icon;
    QString caption;
    QString text;
    QMessageBox::StandardButtons buttons;
};

class DrumRecordingPrompts {
public:
    DrumRecordingPrompts()
    {
        DrumPrompts &p = drumPrompts();
        p.message = [this](QWidget *, QMessageBox::Icon icon, const QString &caption, const QString &text,
                           QMessageBox::StandardButtons buttons) {
            messages.push_back({icon, caption, text, buttons});
            if (answers.empty())
                return buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::Ok;
            const QMessageBox::StandardButton answer = answers.front();
            answers.pop_front();
            return answer;
        };
        p.chooseFile = [this](QWidget *, bool forSave) {
            dialogs.push_back(forSave);
            if (files.empty())
                return QString();
            const QString file = files.front();
            files.pop_front();
            return file;
        };
        p.beep = [this] { ++beeps; };
        p.endProgram = [this](int code) { endCodes.push_back(code); };
    }
    ~DrumRecordingPrompts() { resetDrumPrompts(); }

    std::vector<AskedMessage> messages;
    std::deque<QMessageBox::StandardButton> answers;  // for message boxes, in order
    std::deque<QString> files;                        // for file dialogs; empty = cancel
    std::vector<bool> dialogs;                        // true: a save dialog was shown
    std::vector<int> endCodes;
    int beeps = 0;
};

}  // namespace velorin::test
