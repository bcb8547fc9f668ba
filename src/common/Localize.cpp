/*
 * Keeps one process-wide table of translated texts per language and answers text requests from it,
 * falling back to the English text the caller passes in. SetTranslation replaces or removes a
 * language's whole table, and the accessors generated at the end read it through Lookup. Both
 * sides resolve an empty language through the same helper, so a table installed without a language
 * is found by lookups without one while the locale stays the same.
 */
#include "common/Localize.h"

#include <QLocale>

namespace Localize {
namespace {

// Language name ("de_DE", "de") -> key -> text. English needs no table.
QHash<QString, QHash<QString, QString>> &Translations()
{
    static QHash<QString, QHash<QString, QString>> translations;
    return translations;
}

QString ResolvedLanguage(const QString &language)
{
    return language.isEmpty() ? CurrentLanguage() : language;
}

} // namespace

QString CurrentLanguage()
{
    return QLocale().name();
}

void SetTranslation(const QHash<QString, QString> &texts, const QString &language)
{
    const QString name = ResolvedLanguage(language);
    if (texts.isEmpty())
        Translations().remove(name);
    else
        Translations().insert(name, texts);
}

QString Lookup(const QString &key, const QString &english, const QString &language)
{
    const QString name = ResolvedLanguage(language);
    // A table for the whole language ("de") serves its regional forms ("de_AT").
    const QString languageOnly = name.section(QLatin1Char('_'), 0, 0);
    // The fallback works key by key: for "de_AT", a key missing from the "de_AT" table is still
    // sought in "de" before English is returned.
    for (const QString &candidate : {name, languageOnly}) {
        const auto table = Translations().constFind(candidate);
        if (table == Translations().constEnd())
            continue;
        const auto text = table->constFind(key);
        if (text != table->constEnd())
            return *text;
    }
    return english;
}

#define KESTROVA_DEFINE_TEXT(name, english)                                              \
    QString name(const QString &language)                                                \
    {                                                                                    \
        return Lookup(QStringLiteral("Localize." #name), QString::fromUtf8(english),      \
                      language);                                                         \
    }
// The constant's spelling is part of its key (kPortC is looked up as "Localize.kPortC"), so
// renaming one cuts it off from installed translations.
KESTROVA_LOCALIZED_TEXTS(KESTROVA_DEFINE_TEXT)
#undef KESTROVA_DEFINE_TEXT

} // namespace Localize
