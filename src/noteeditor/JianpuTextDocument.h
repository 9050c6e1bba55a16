#pragma once
// A typed jianpu tune (.jianpu) as a document: its text, what the text
// reads as (score, problems, where each note was typed), its path and
// whether it differs from its file, and New / Open / Save / Save As as one
// flow that asks the user through the prompts it was given. A save goes
// through a temporary file, so a failed one leaves the old file whole.

#include "core/Prompts.h"
#include "score/JianpuText.h"

#include <QCoreApplication>
#include <QString>

#include <functional>

namespace velorin {

class JianpuTextDocument {
    Q_DECLARE_TR_FUNCTIONS(JianpuTextDocument)
public:
    static inline const QString AppCaption = QStringLiteral("Velorin");
    static QString windowCaption() { return tr("简谱文本"); }
    static QString untitled() { return tr("新的简谱"); }
    static QString askSaveText() { return tr("是否保存对当前简谱的修改？"); }
    // What a new tune starts with: a title, the key, time and tempo lines.
    static QString starterText();

    explicit JianpuTextDocument(Prompts &prompts);

    const QString &text() const { return m_text; }
    // The text as typed: read again at once (a few hundred bars read in well
    // under a millisecond), so the sheet follows every keystroke.
    void setText(const QString &text);
    const JianpuReading &reading() const { return m_reading; }

    QString path() const { return m_path; }
    QString caption() const;  // "简谱文本 - 送别.jianpu", with "*" when unsaved
    bool isDirty() const { return m_text != m_savedText; }
    // Called after a file command changed the text, the path or the unsaved state.
    void setChangeListener(std::function<void()> listener) { m_changed = std::move(listener); }

    // Each returns whether it went through; with unsaved changes the user is
    // asked first (Save / Don't Save / Cancel).
    bool newDocument();
    bool open();
    bool openFile(const QString &path);
    bool save();
    bool saveAs();
    bool confirmDiscard();
    // Writes any score as jianpu text to a file the user chooses (the music
    // of a song, to go on editing it here); true when written.
    bool exportText(const Score &score, const QString &suggestedName);

    static Prompts::FileRequest fileRequest(bool forSave);
    // The chosen name with ".jianpu" added unless it already ends so.
    static QString withExtension(const QString &chosen);

    // The problem whose underline covers a text position, or nullptr.
    const JianpuIssue *issueAt(int offset) const;
    // The part and note typed at a text position (the note the cursor is in
    // or just after); {-1, -1} when none.
    std::pair<int, int> noteAt(int offset) const;

private:
    bool load(const QString &path);
    bool saveTo(const QString &path);
    void changed();

    Prompts &m_prompts;
    QString m_text;
    QString m_savedText;
    JianpuReading m_reading;
    QString m_path;
    std::function<void()> m_changed;
};

}  // namespace velorin
