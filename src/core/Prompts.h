#pragma once
// How an activity asks the user: a message box with fixed texts, a file to
// open or save, a beep, a web page. Windows and documents are given one when
// they are made; the launcher owns the real one (DialogPrompts, shown as Qt
// dialogs) and tests give a recording one. It lives beside the models and
// uses QtCore types only, so a document model can ask without linking any
// widget code.

#include <QFlags>
#include <QString>
#include <QUrl>

namespace velorin {

class Prompts {
public:
    // The values are Qt's message box values, so the real prompts convert by a cast.
    enum class Icon { None = 0, Information = 1, Warning = 2, Critical = 3, Question = 4 };
    enum Button {
        NoButton = 0x00000000,
        Ok = 0x00000400,
        Save = 0x00000800,
        Yes = 0x00004000,
        No = 0x00010000,
        Discard = 0x00800000,
        Cancel = 0x00400000,
    };
    Q_DECLARE_FLAGS(Buttons, Button)

    struct FileRequest {
        bool forSave = false;
        QString caption;
        QString filter;         // e.g. "鼓点编辑器 文件 (*.bcf)"
        QString folder;         // where the dialog starts; a save may name a file there to suggest
        QString defaultSuffix;  // added to a typed name without one
    };

    virtual ~Prompts() = default;

    // A modal message box; returns the button chosen, or the escape button
    // (Cancel, else No, else Ok) when the box is closed.
    virtual Button message(Icon icon, const QString &caption, const QString &text, Buttons buttons = Ok,
                           Button defaultButton = NoButton) = 0;
    // A message box with a details section that the user can unfold (the
    // raw text behind a message in plain words). Prompts that cannot fold
    // text away show it below the message.
    virtual Button messageWithDetails(Icon icon, const QString &caption, const QString &text,
                                      const QString &details, Buttons buttons = Ok)
    {
        return message(icon, caption, details.isEmpty() ? text : text + QStringLiteral("\n\n") + details, buttons);
    }
    // The open or save dialog; the chosen path, empty when cancelled.
    virtual QString chooseFile(const FileRequest &request) = 0;
    virtual void beep() = 0;
    // Shows a web page in the desktop's browser; false when nothing answered.
    virtual bool openUrl(const QUrl &url) = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Prompts::Buttons)

// The question before unsaved changes are lost: Save (then only when the
// save went through), Discard, or Cancel. True when the caller may go on.
template <typename SaveFn>
bool askToSaveChanges(Prompts &prompts, const QString &caption, const QString &question, SaveFn save)
{
    switch (prompts.message(Prompts::Icon::Question, caption, question,
                            Prompts::Save | Prompts::Discard | Prompts::Cancel, Prompts::Save)) {
    case Prompts::Save:
        return save();
    case Prompts::Discard:
        return true;
    default:
        return false;
    }
}

}  // namespace velorin
