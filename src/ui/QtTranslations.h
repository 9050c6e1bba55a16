#pragma once
// The language the suite speaks: Chinese (the texts in the code) or English
// (translations/velorin_en.ts, built into the program). Qt's own dialogs
// (file dialogs, message-box buttons) and the default locale follow it.

#include <QProcessEnvironment>

namespace velorin {

enum class Language { Chinese, English };

// The player's choice in the sound settings window; Automatic follows the
// desktop.
enum class LanguageChoice { Automatic, Chinese, English };

// The desktop's language as gettext picks a catalogue: the first entry of
// LANGUAGE that is Chinese or English, unless the locale is C/POSIX; else
// LC_ALL, LC_MESSAGES, LANG. Chinese for zh*, English for anything else.
Language desktopLanguage(const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

// The choice kept in the settings (Automatic when none or an unknown one).
LanguageChoice languageChoice();
void setLanguageChoice(LanguageChoice choice);

// The language a start uses: the choice, or the desktop's when Automatic.
Language startLanguage(const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

// Installs the suite's and Qt's translations of `language` on the running
// application, in place of those an earlier call installed, and sets the
// default locale to match; call after the application object exists. False
// when a translation the language needs is missing (the texts it lacks stay
// Chinese for the suite's, English for Qt's dialogs).
bool installLanguage(Language language);

// The language the last installLanguage() set (Chinese before any).
Language installedLanguage();

// installLanguage(Language::Chinese): the windows as the code writes them,
// with Qt's dialogs in Chinese (the Debian package qt6-translations-l10n).
bool loadQtTranslations();

}  // namespace velorin
