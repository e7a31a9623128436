#include "app/PaletteItem.h"

#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <QStringList>
#include <memory>

namespace {

icu::UnicodeString toIcu(const QString &text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

std::unique_ptr<icu::Transliterator> makeTransliterator(const char *id)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(
        icu::Transliterator::createInstance(icu::UnicodeString::fromUTF8(id), UTRANS_FORWARD, status));
    if (U_FAILURE(status))
        return nullptr;
    return t;
}

// Each transform is built once; the quick search builds its entries on the
// main thread only.
QString transform(const char *id, const QString &text)
{
    static const std::unique_ptr<icu::Transliterator> hanLatin = makeTransliterator("Han-Latin");
    static const std::unique_ptr<icu::Transliterator> stripMarks =
        makeTransliterator("NFD; [:Nonspacing Mark:] Remove; NFC");
    const icu::Transliterator *t = qstrcmp(id, "Han-Latin") == 0 ? hanLatin.get() : stripMarks.get();
    if (!t || text.isEmpty())
        return QString();
    icu::UnicodeString value = toIcu(text);
    t->transliterate(value);
    return fromIcu(value);
}

bool isHan(char32_t c)
{
    UErrorCode status = U_ZERO_ERROR;
    return uscript_getScript(UChar32(c), &status) == USCRIPT_HAN && U_SUCCESS(status);
}

// The title in Latin letters. Han characters go through the transform one at
// a time, so that every syllable stands as its own word (the transform joins
// some syllables of a phrase into one word), while runs of other text go
// through as they are.
QString mandarinToLatin(const QString &title)
{
    QString latin;
    QString run;
    const auto flush = [&] {
        latin += transform("Han-Latin", run);
        run.clear();
    };
    for (char32_t c : title.toUcs4()) {
        const QString ch = QString::fromUcs4(&c, 1);
        if (isHan(c)) {
            flush();
            latin += u' ' + transform("Han-Latin", ch) + u' ';
        } else {
            run += ch;
        }
    }
    flush();
    return latin;
}

} // namespace

PaletteItem::PaletteItem(QString id, QString title, QString subtitle, QString symbol, const QString &extraWords,
                         std::function<void()> run)
    : id(std::move(id))
    , title(std::move(title))
    , subtitle(std::move(subtitle))
    , symbol(std::move(symbol))
    , keywords(searchText(this->title, this->subtitle, extraWords))
    , run(std::move(run))
{
}

QString PaletteItem::searchText(const QString &title, const QString &subtitle, const QString &extraWords)
{
    const QString latin = mandarinToLatin(title);
    const QString plain = transform("strip", latin);
    const QStringList words = plain.split(u' ', Qt::SkipEmptyParts);
    QString initials;
    for (const QString &word : words)
        initials += word.front();
    QString compact = plain;
    compact.remove(u' ');
    return QStringList{title, subtitle, compact, initials, extraWords}.join(u' ').toLower();
}
