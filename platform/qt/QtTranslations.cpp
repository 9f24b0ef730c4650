/*
 * Maps a language code to a QLocale and keeps at most one of its own translators installed in the
 * application. InstallQtTranslations drops the previous translator, loads the qtbase file of the
 * new language and gives the translator to the application object; the pointer behind Installed
 * lets a later call find it again. That pointer has no lock, so calls must not overlap between
 * threads.
 */
#include "platform/qt/QtTranslations.h"

#include <array>
#include <memory>

#include <QtCore/QCoreApplication>
#include <QtCore/QLibraryInfo>
#include <QtCore/QPointer>
#include <QtCore/QTranslator>

namespace karvelon::platform {

namespace {

// The Windows abbreviations of language names the language files use, where they differ from
// ISO 639 codes.
constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kCodesWindows{{
    {"BGR", "bg"}, {"CSY", "cs"}, {"DEA", "de"}, {"DES", "de"}, {"ENA", "en"}, {"ENC", "en"},
    {"ENG", "en"}, {"ENU", "en"}, {"ESN", "es"}, {"ESP", "es"}, {"FRB", "fr"}, {"FRC", "fr"},
    {"FRS", "fr"}, {"LTH", "lt"}, {"LVI", "lv"}, {"NLB", "nl"}, {"PLK", "pl"}, {"PTB", "pt_BR"},
    {"PTG", "pt"}, {"SKY", "sk"}, {"SVE", "sv"}, {"TRK", "tr"},
}};

// Owned by the application object; forgotten when the application goes first.
QPointer<QTranslator>& Installed() {
    static QPointer<QTranslator> installed;
    return installed;
}

}  // namespace

QLocale QtLocaleOf(std::string_view code) {
    QString nom = QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size())).trimmed();
    // Codes missing from the table, such as "FRA" or "DEU", pass through unchanged, being ISO 639
    // codes already.
    for (const auto& [windows, iso] : kCodesWindows)
        if (nom.compare(QString::fromUtf8(windows.data(), static_cast<qsizetype>(windows.size())),
                        Qt::CaseInsensitive) == 0)
            nom = QString::fromUtf8(iso.data(), static_cast<qsizetype>(iso.size()));
    // "PTB" has become "pt_BR" by now and splits into language "pt" and territory "BR"; "nl" has
    // no separator and leaves the territory to Qt.
    const qsizetype separateur = nom.indexOf(QLatin1Char('_'));
    const QLocale::Language langue = QLocale::codeToLanguage(separateur < 0 ? nom.toLower() : nom.left(separateur).toLower());
    if (langue == QLocale::AnyLanguage || langue == QLocale::C)
        return QLocale::c();
    const QLocale::Territory territoire =
        separateur < 0 ? QLocale::AnyTerritory : QLocale::codeToTerritory(nom.mid(separateur + 1));
    return QLocale(langue, territoire);
}

bool InstallQtTranslations(std::string_view code) {
    // Done before any check, so a failed installation ends in English rather than in the previous
    // language.
    RemoveQtTranslations();
    const QLocale locale = QtLocaleOf(code);
    auto* application = QCoreApplication::instance();
    if (application == nullptr || locale == QLocale::c())
        return false;
    auto traduction = std::make_unique<QTranslator>();
    if (!traduction->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    traduction->setParent(application);
    // The application now owns the translator; until here a failed load deletes it through the
    // unique_ptr.
    Installed() = traduction.release();
    return QCoreApplication::installTranslator(Installed());
}

void RemoveQtTranslations() {
    // Deleting the translator takes it out of the application.
    std::unique_ptr<QTranslator> ancienne(Installed().data());
    Installed().clear();
}

}  // namespace karvelon::platform
