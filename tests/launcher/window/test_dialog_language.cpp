// The real prompts speak Chinese: Qt's own dialogs through Qt's translation
// (loaded by the shared test main as by the program), the details toggle in
// the program's own words.

#include "ui/DialogPrompts.h"
#include "ui/QtTranslations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velorin;

namespace {

// Runs `inspect` on the dialog once it is up, then dismisses it.
template <class Dialog, class Inspect> void whenShown(Inspect inspect)
{
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [attempt, inspect] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(20, *attempt);
            return;
        }
        inspect(dialog);
        dialog->reject();
        *attempt = nullptr;  // breaks the self-reference
    };
    QTimer::singleShot(0, *attempt);
}

QStringList buttonTexts(QWidget *dialog)
{
    QStringList texts;
    for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
        if (b->isVisible() && !b->text().isEmpty())
            texts << b->text();
    texts.sort();
    return texts;
}

}  // namespace

TEST(DialogLanguage, QtTranslationIsInstalled)
{
    EXPECT_TRUE(loadQtTranslations()) << "Debian package qt6-translations-l10n (tools/setup.sh installs it)";
}

TEST(DialogLanguage, MessageBoxButtonsReadChinese)
{
    DialogPrompts prompts;
    QStringList texts;
    whenShown<QMessageBox>([&](QMessageBox *box) { texts = buttonTexts(box); });
    prompts.message(Prompts::Icon::Question, QStringLiteral("标题"), QStringLiteral("问题"),
                    Prompts::Buttons(Prompts::Yes | Prompts::No | Prompts::Cancel));
    QStringList want{QStringLiteral("是(&Y)"), QStringLiteral("否(&N)"), QStringLiteral("取消")};
    want.sort();
    EXPECT_EQ(texts, want);
}

TEST(DialogLanguage, DetailsToggleKeepsTheNameTheProgramsTextsUse)
{
    DialogPrompts prompts;
    QStringList texts;
    whenShown<QMessageBox>([&](QMessageBox *box) { texts = buttonTexts(box); });
    prompts.messageWithDetails(Prompts::Icon::Warning, QStringLiteral("声音"), QStringLiteral("没有声音输出"),
                               QStringLiteral("pulse: connection refused"));
    QStringList want{QStringLiteral("确定"), QStringLiteral("详细信息…")};
    want.sort();
    EXPECT_EQ(texts, want);
}

TEST(DialogLanguage, FileDialogReadsChinese)
{
    QTemporaryDir dir;
    DialogPrompts prompts;
    for (const bool forSave : {false, true}) {
        QString lookIn, fileName, fileType;
        QStringList buttons;
        whenShown<QFileDialog>([&](QFileDialog *dialog) {
            lookIn = dialog->findChild<QLabel *>(QStringLiteral("lookInLabel"))->text();
            fileName = dialog->findChild<QLabel *>(QStringLiteral("fileNameLabel"))->text();
            fileType = dialog->findChild<QLabel *>(QStringLiteral("fileTypeLabel"))->text();
            buttons = buttonTexts(dialog->findChild<QDialogButtonBox *>());
        });
        Prompts::FileRequest request;
        request.caption = QStringLiteral("打开鼓曲");
        request.filter = QStringLiteral("鼓曲 (*.bcf)");
        request.folder = dir.path();
        request.forSave = forSave;
        EXPECT_TRUE(prompts.chooseFile(request).isEmpty());
        EXPECT_EQ(lookIn, QStringLiteral("查找范围："));
        EXPECT_EQ(fileName, QStringLiteral("文件名称(&N)："));
        EXPECT_EQ(fileType, QStringLiteral("文件类型："));
        QStringList want{forSave ? QStringLiteral("保存(&S)") : QStringLiteral("打开(&O)"), QStringLiteral("取消")};
        want.sort();
        EXPECT_EQ(buttons, want);
    }
}
