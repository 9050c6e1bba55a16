// The main of every window test: a QApplication on the offscreen platform
// (also when the tests are only listed, which happens outside ctest's
// environment) with the suite and Qt's dialogs in Chinese (or English,
// below) and held keys told apart from
// their repeats, as the program has them, then GoogleTest.

#include "ui/KeyRepeat.h"
#include "ui/QtTranslations.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // VELORIN_TEST_LANGUAGE=en: the windows in English, as a player with an
    // English desktop sees them.
    if (qEnvironmentVariable("VELORIN_TEST_LANGUAGE") == QLatin1String("en"))
        velorin::installLanguage(velorin::Language::English);
    else
        velorin::loadQtTranslations();
    velorin::KeyRepeat::install();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
