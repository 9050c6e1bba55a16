#include "ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QSettings>
#include <QTranslator>

namespace velorin {

namespace {

constexpr auto LanguageKey = "language";

// Installed translators, removed again when the language changes.
QPointer<QTranslator> s_suite;
QPointer<QTranslator> s_qt;
Language s_installed = Language::Chinese;

bool isChinese(const QString &name)
{
    return name.startsWith(QLatin1String("zh"));
}

bool isPlainLocale(const QString &name)
{
    return name.isEmpty() || name == QLatin1String("C") || name.startsWith(QLatin1String("C.")) ||
           name == QLatin1String("POSIX");
}

void dropTranslator(QPointer<QTranslator> &translator)
{
    if (!translator)
        return;
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

// Null when the file is not there.
QTranslator *loaded(const QString &name, const QString &folder)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(name, folder) && QCoreApplication::installTranslator(translator))
        return translator;
    delete translator;
    return nullptr;
}

}  // namespace

Language desktopLanguage(const QProcessEnvironment &environment)
{
    QString locale;
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = environment.value(QString::fromLatin1(name));
        if (!locale.isEmpty())
            break;
    }
    // gettext reads LANGUAGE only when a locale other than C is set.
    if (!isPlainLocale(locale)) {
        const QStringList wanted = environment.value(QStringLiteral("LANGUAGE")).split(u':', Qt::SkipEmptyParts);
        for (const QString &entry : wanted) {
            if (isChinese(entry))
                return Language::Chinese;
            if (entry.startsWith(QLatin1String("en")))
                return Language::English;
        }
    }
    return isChinese(locale) ? Language::Chinese : Language::English;
}

LanguageChoice languageChoice()
{
    const QString stored = QSettings().value(QLatin1String(LanguageKey)).toString();
    if (stored == QLatin1String("zh"))
        return LanguageChoice::Chinese;
    if (stored == QLatin1String("en"))
        return LanguageChoice::English;
    return LanguageChoice::Automatic;
}

void setLanguageChoice(LanguageChoice choice)
{
    QSettings settings;
    switch (choice) {
    case LanguageChoice::Automatic:
        settings.remove(QLatin1String(LanguageKey));
        break;
    case LanguageChoice::Chinese:
        settings.setValue(QLatin1String(LanguageKey), QStringLiteral("zh"));
        break;
    case LanguageChoice::English:
        settings.setValue(QLatin1String(LanguageKey), QStringLiteral("en"));
        break;
    }
}

Language startLanguage(const QProcessEnvironment &environment)
{
    switch (languageChoice()) {
    case LanguageChoice::Chinese:
        return Language::Chinese;
    case LanguageChoice::English:
        return Language::English;
    case LanguageChoice::Automatic:
        break;
    }
    return desktopLanguage(environment);
}

bool installLanguage(Language language)
{
    dropTranslator(s_suite);
    dropTranslator(s_qt);
    s_installed = language;
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (language == Language::Chinese) {
        // Dates, sizes and file kinds in the file dialogs follow the locale.
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        s_qt = loaded(QStringLiteral("qtbase_zh_CN"), qtFolder);
        return s_qt != nullptr;
    }
    // English texts with the desktop's formats, unless those are Chinese.
    const QLocale system = QLocale::system();
    QLocale::setDefault(system.language() == QLocale::Chinese ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                              : system);
    s_suite = loaded(QStringLiteral("velorin_en"), QStringLiteral(":/i18n"));
    // Qt's dialogs are English without one; this one only adds plural forms.
    s_qt = loaded(QStringLiteral("qtbase_en"), qtFolder);
    return s_suite != nullptr;
}

Language installedLanguage()
{
    return s_installed;
}

bool loadQtTranslations()
{
    return installLanguage(Language::Chinese);
}

}  // namespace velorin
