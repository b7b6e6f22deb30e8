/*
 * Keeps at most one translator for Qt's own texts installed. The language name is matched against
 * QLocale's English names, and the matching catalogue is loaded from Qt's translations directory.
 * The translator stays in a static so that the next call can remove it.
 */
#include "platform/ui/QtTranslations.h"

#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <optional>

namespace platform::ui {

namespace {

std::unique_ptr<QTranslator>& installed()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

std::optional<QLocale::Language> languageNamed(const QString& name)
{
    // Starting after C skips the enumerators that stand for no particular language.
    for (int i = QLocale::C + 1; i <= QLocale::LastLanguage; ++i) {
        const auto language = static_cast<QLocale::Language>(i);
        if (QLocale::languageToString(language).compare(name, Qt::CaseInsensitive) == 0)
            return language;
    }
    return std::nullopt;
}

} // namespace

bool UseQtTranslations(const std::string& language)
{
    ensureApplication();
    // Dropped before the new name is looked at, so a failed call after "german" leaves Qt speaking
    // English.
    if (installed()) {
        QCoreApplication::removeTranslator(installed().get());
        installed().reset();
    }
    const std::optional<QLocale::Language> named = languageNamed(QString::fromStdString(language));
    if (!named || *named == QLocale::English)
        return false;
    auto translator = std::make_unique<QTranslator>();
    // "qt" is the catalogue that gathers the translations of Qt's modules.
    if (!translator->load(QLocale(*named), QStringLiteral("qt"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // Qt keeps only the pointer, so the static below must own the translator while it is
    // installed.
    QCoreApplication::installTranslator(translator.get());
    installed() = std::move(translator);
    return true;
}

} // namespace platform::ui
