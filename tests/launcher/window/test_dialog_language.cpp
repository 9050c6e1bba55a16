// The real prompts speak Chinese: Qt's own dialogs through Qt's translation
// (loaded by the shared test main as by the program), the file dialog's sizes,
// kinds and dates whatever the system's locale and the name a save suggests,
// the details toggle in the program's own words.

#include "ui/DialogPrompts.h"
#include "ui/QtTranslations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace velorin;

namespace {

// Runs `inspect` on the dialog once it is up, then dismisses it.
template <class Dialog, class Inspect> void whenShown(Inspect inspect)
{
    // The function sits in a shared pointer because it has to reschedule itself after whenShown
    // has returned. Each timer gets its own copy, and that copy keeps the pointer alive, so
    // clearing the original at the end does not destroy the closure that is still running.
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [attempt, inspect] {
        // A modal widget of another type casts to null and counts as not shown yet, so the poll
        // goes on until a Dialog is the active one.
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(20, *attempt);
            return;
        }
        inspect(dialog);
        // Rejecting ends the dialog's own event loop, which lets the blocking prompt call in the
        // test return as if the user had cancelled. Whatever inspect read must be stored before
        // this.
        dialog->reject();
        *attempt = nullptr;  // breaks the self-reference
    };
    // Call whenShown before the prompt: the prompt blocks, and this timer first fires inside the
    // dialog's event loop.
    QTimer::singleShot(0, *attempt);
}

QStringList buttonTexts(QWidget *dialog)
{
    QStringList texts;
    // Hidden buttons and those that show only an icon are left out, so the result holds just the
    // words a user can read.
    for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
        if (b->isVisible() && !b->text().isEmpty())
            texts << b->text();
    // Button order depends on the platform's style, so the texts are sorted here and each expected
    // list is sorted the same way before comparing.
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
    // The comparison is exact, mnemonics included: Yes and No carry one in the translation, Cancel
    // does not.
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

// Both of the toggle's names fit it whole, before and after it is clicked
// (Qt sizes the button for its own, shorter names).
TEST(DialogLanguage, DetailsToggleFitsBothOfItsNames)
{
    DialogPrompts prompts;
    QStringList shown;
    QList<int> spare;
    whenShown<QMessageBox>([&](QMessageBox *box) {
        QAbstractButton *toggle = nullptr;
        for (QAbstractButton *b : box->buttons())
            if (box->buttonRole(b) == QMessageBox::ActionRole)
                toggle = b;
        ASSERT_NE(toggle, nullptr);
        for (int click = 0; click < 3; ++click) {
            if (click > 0) {
                toggle->click();
                QCoreApplication::processEvents();
            }
            shown << toggle->text();
            // Room for the text inside the dialogs' button border (1 px) and padding (14 px).
            spare << toggle->width() - toggle->fontMetrics().horizontalAdvance(toggle->text()) - 2 * (14 + 1);
        }
    });
    prompts.messageWithDetails(Prompts::Icon::Warning, QStringLiteral("声音"), QStringLiteral("没有声音输出"),
                               QStringLiteral("pulse: connection refused"));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("详细信息…"), QStringLiteral("隐藏详细信息"), QStringLiteral("详细信息…")}));
    for (int room : spare)
        EXPECT_GE(room, 0) << shown.join(u' ').toStdString();
}

TEST(DialogLanguage, FileDialogReadsChinese)
{
    QTemporaryDir dir;
    DialogPrompts prompts;
    for (const bool forSave : {false, true}) {
        // Declared inside the loop so that the save round cannot pass on texts left over from the
        // open round.
        QString lookIn, fileName, fileType;
        QStringList buttons;
        whenShown<QFileDialog>([&](QFileDialog *dialog) {
            // These object names belong to the dialog Qt draws itself; a native file dialog would
            // not have these labels.
            lookIn = dialog->findChild<QLabel *>(QStringLiteral("lookInLabel"))->text();
            fileName = dialog->findChild<QLabel *>(QStringLiteral("fileNameLabel"))->text();
            fileType = dialog->findChild<QLabel *>(QStringLiteral("fileTypeLabel"))->text();
            // Only the button box is read, since the dialog has further buttons outside it, such
            // as those for navigation.
            buttons = buttonTexts(dialog->findChild<QDialogButtonBox *>());
        });
        Prompts::FileRequest request;
        request.caption = QStringLiteral("打开鼓曲");
        request.filter = QStringLiteral("鼓曲 (*.bcf)");
        request.folder = dir.path();
        request.forSave = forSave;
        // A rejected dialog yields an empty choice.
        EXPECT_TRUE(prompts.chooseFile(request).isEmpty());
        EXPECT_EQ(lookIn, QStringLiteral("查找范围："));
        EXPECT_EQ(fileName, QStringLiteral("文件名称(&N)："));
        EXPECT_EQ(fileType, QStringLiteral("文件类型："));
        QStringList want{forSave ? QStringLiteral("保存(&S)") : QStringLiteral("打开(&O)"), QStringLiteral("取消")};
        want.sort();
        EXPECT_EQ(buttons, want);
    }
}

TEST(DialogLanguage, FileDialogWritesSizesKindsAndDatesInChinese)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("夜曲.did"));
    {
        // The inner scope closes the file, so all 810 bytes are on disk before the dialog lists
        // it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(810, 'x'));  // "810 字节", not "810 bytes"
    }
    // The name filter applies to files only, so this folder is listed beside the song and makes up
    // the second of the two rows awaited below.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("练习")));
    QMap<QString, QStringList> rows;  // name: size, kind, date
    whenShown<QFileDialog>([&](QFileDialog *dialog) {
        auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        // A failed ASSERT here leaves only the lambda: whenShown still rejects the dialog, and the
        // size checks after chooseFile then stop the test.
        ASSERT_NE(view, nullptr);
        // The folder is read in the background.
        ASSERT_TRUE(QTest::qWaitFor([view] { return view->model()->rowCount(view->rootIndex()) == 2; }));
        for (int row = 0; row < 2; ++row) {
            const QModelIndex name = view->model()->index(row, 0, view->rootIndex());
            // Column 0 is the name used as the key; 1, 2 and 3 are appended in that order, so
            // index 0 of a row's list is the size, 1 the kind and 2 the date.
            for (int column : {1, 2, 3})
                rows[name.data().toString()] << name.siblingAtColumn(column).data().toString();
        }
    });
    DialogPrompts prompts;
    Prompts::FileRequest request;
    request.caption = QStringLiteral("打开音乐");
    request.filter = QStringLiteral("音乐 (*.did)");
    request.folder = dir.path();
    prompts.chooseFile(request);
    // The expected texts come from an explicit Chinese locale, so they stay the same whatever
    // locale the machine runs under.
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const QStringList song = rows.value(QStringLiteral("夜曲.did"));
    // value() gives an empty list for a name that was never listed, so the count is checked before
    // indexing.
    ASSERT_EQ(song.size(), 3);
    EXPECT_EQ(song[0], chinese.formattedDataSize(810));
    EXPECT_EQ(song[2], chinese.toString(QFileInfo(path).lastModified(), QLocale::ShortFormat));
    const QStringList folder = rows.value(QStringLiteral("练习"));
    ASSERT_EQ(folder.size(), 3);
    EXPECT_EQ(folder[1], QStringLiteral("文件夹"));
}

// A save that names a file in its folder opens on the folder with the name
// filled in, ready to be kept or changed.
TEST(DialogLanguage, ASaveDialogSuggestsTheNameItIsGiven)
{
    QTemporaryDir dir;
    QString shownFolder, shownName;
    whenShown<QFileDialog>([&](QFileDialog *dialog) {
        shownFolder = dialog->directory().path();
        shownName = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
    });
    DialogPrompts prompts;
    Prompts::FileRequest request;
    request.forSave = true;
    request.caption = QStringLiteral("导出 MIDI 文件");
    request.filter = QStringLiteral("MIDI 文件 (*.mid *.midi)");
    // The folder field carries a full file path here. The file does not exist; the dialog has to
    // split the path into the directory and the suggested name.
    request.folder = dir.filePath(QStringLiteral("长曲.mid"));
    prompts.chooseFile(request);
    EXPECT_EQ(shownFolder, dir.path());
    EXPECT_EQ(shownName, QStringLiteral("长曲.mid"));
}
