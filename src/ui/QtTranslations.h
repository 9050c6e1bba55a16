#pragma once
// Qt's own dialogs (file dialogs, message-box buttons) speak the program's
// language: Chinese, whatever the system's locale.

namespace velorin {

// Installs Qt's Chinese translation (from the Debian package
// qt6-translations-l10n) on the running application and makes Chinese the
// default locale; call once after the application object exists. False when the translation is not installed:
// Qt's dialogs then stay English.
bool loadQtTranslations();

}  // namespace velorin
