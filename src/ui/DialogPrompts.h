#pragma once
// The real prompts: Qt message boxes and file dialogs over the window that is
// active when they are asked for, the system beep, the desktop's browser.
// The launcher owns one and hands it to every window it opens.

#include "core/Prompts.h"

#include <QCoreApplication>

namespace velorin {

class DialogPrompts final : public Prompts {
    Q_DECLARE_TR_FUNCTIONS(DialogPrompts)

public:
    Button message(Icon icon, const QString &caption, const QString &text, Buttons buttons = Ok,
                   Button defaultButton = NoButton) override;
    // The details sit behind a "详细信息" button.
    Button messageWithDetails(Icon icon, const QString &caption, const QString &text, const QString &details,
                              Buttons buttons = Ok) override;
    QString chooseFile(const FileRequest &request) override;
    void beep() override;
    bool openUrl(const QUrl &url) override;
};

}  // namespace velorin
