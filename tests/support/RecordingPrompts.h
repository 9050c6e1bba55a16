#pragma once
// Prompts for tests: records every question and answers from a queue the
// test fills (the escape button when the queue is empty).

#include "core/Prompts.h"

#include <QStringList>
#include <deque>
#include <vector>

namespace velorin::test {

class RecordingPrompts final : public Prompts {
public:
    struct Message {
        Icon icon;
        QString caption;
        QString text;
        Buttons buttons;
        QString details = {};  // messageWithDetails only
    };

    std::vector<Message> messages;
    std::deque<Button> answers;         // next answers to message()
    std::vector<FileRequest> fileRequests;
    std::deque<QString> chosenFiles;    // next answers to chooseFile(); empty: cancelled
    int beeps = 0;
    std::vector<QUrl> openedUrls;
    bool urlOpens = true;

    Button message(Icon icon, const QString &caption, const QString &text, Buttons buttons = Ok,
                   Button = NoButton) override
    {
        messages.push_back({icon, caption, text, buttons});
        if (!answers.empty()) {
            const Button answer = answers.front();
            answers.pop_front();
            return answer;
        }
        for (Button escape : {Cancel, No, Ok})
            if (buttons.testFlag(escape))
                return escape;
        return NoButton;
    }
    Button messageWithDetails(Icon icon, const QString &caption, const QString &text, const QString &details,
                              Buttons buttons = Ok) override
    {
        const Button answer = message(icon, caption, text, buttons);
        messages.back().details = details;
        return answer;
    }
    QString chooseFile(const FileRequest &request) override
    {
        fileRequests.push_back(request);
        if (chosenFiles.empty())
            return {};
        const QString path = chosenFiles.front();
        chosenFiles.pop_front();
        return path;
    }
    void beep() override { ++beeps; }
    bool openUrl(const QUrl &url) override
    {
        openedUrls.push_back(url);
        return urlOpens;
    }

    QStringList texts() const
    {
        QStringList out;
        for (const Message &m : messages)
            out << m.text;
        return out;
    }
};

}  // namespace velorin::test
