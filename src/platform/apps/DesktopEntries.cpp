/*
 * Reads desktop entries into a list and finds the entry that belongs to a running program. The
 * constructor walks the folders in the given order, read parses each file, and programOf reduces
 * its Exec line to a program path. entryOfProgram then compares an executable with those stored
 * paths. Folder order is precedence: the first entry read under an id shuts out later ones.
 */
#include "platform/apps/DesktopEntries.h"

#include "platform/system/SystemLocations.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

namespace platform {

namespace {

// "/opt/app/run" gives "/opt/app". A name without a slash comes back whole, as left(-1) returns
// the full string.
QString folderOf(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}

// The words of an Exec= line. A word in double quotes may hold blanks (a
// program in "My Apps/…"); inside quotes a backslash keeps the next
// character as it is (\", \\, \$, \`).
QStringList execWords(const QString &exec)
{
    QStringList words;
    QString word;
    // Kept apart from the word's text so that an empty pair of quotes still counts as a word.
    // Quotes may also open inside a word: a"b c"d is the single word "ab cd".
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size())
                word += exec.at(++i);
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                word += c;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            inWord = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no blank after it; one with an unclosed quote is kept as well.
    if (inWord)
        words.append(word);
    return words;
}

// The locale names a localized key (Name[xx]) is looked up under, best
// first, for the session's message language: LC_ALL, LC_MESSAGES or LANG,
// with the LANGUAGE list before it when the locale is not C. Each name
// "lang_COUNTRY.ENCODING@MODIFIER" is tried as lang_COUNTRY@MODIFIER,
// lang_COUNTRY, lang@MODIFIER and lang, as the desktop's menus do.
QStringList nameLocales()
{
    QString locale;
    // The first variable that is not empty decides, even when it says C: LC_ALL=C wins over
    // LANG=de_DE.UTF-8 and leaves the names untranslated.
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = qEnvironmentVariable(variable);
        if (!locale.isEmpty())
            break;
    }
    const auto isPlain = [](const QString &name) {
        return name.isEmpty() || name == QLatin1String("C") || name.startsWith(QLatin1String("C."))
               || name == QLatin1String("POSIX");
    };
    if (isPlain(locale))
        return {};
    QStringList wanted = qEnvironmentVariable("LANGUAGE").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    wanted.append(locale);
    QStringList keys;
    for (const QString &name : std::as_const(wanted)) {
        if (isPlain(name))
            continue;
        QString rest = name;
        QString modifier;
        // The modifier is cut off before the encoding, since cutting at the dot first would lose
        // it. "de_DE.UTF-8@euro" becomes "de_DE" and "@euro" and yields de_DE@euro, de_DE,
        // de@euro, de.
        if (const qsizetype at = rest.indexOf(QLatin1Char('@')); at >= 0) {
            modifier = rest.mid(at);
            rest.truncate(at);
        }
        if (const qsizetype dot = rest.indexOf(QLatin1Char('.')); dot >= 0)
            rest.truncate(dot);
        const qsizetype underscore = rest.indexOf(QLatin1Char('_'));
        const QString language = underscore >= 0 ? rest.left(underscore) : rest;
        QStringList variants;
        if (underscore >= 0 && !modifier.isEmpty())
            variants << rest + modifier;
        if (underscore >= 0)
            variants << rest;
        if (!modifier.isEmpty())
            variants << language + modifier;
        variants << language;
        for (const QString &variant : std::as_const(variants)) {
            // A repeat keeps its earlier, better place: LANGUAGE=fr:de with LANG=de_DE.UTF-8 gives
            // fr, de, de_DE.
            if (!variant.isEmpty() && !keys.contains(variant))
                keys << variant;
        }
    }
    return keys;
}

// Folders where unrelated programs lie side by side, so sharing one says nothing about belonging
// together. Only the exact folder counts: "/usr/lib/app" is not shared.
bool isSharedProgramFolder(const QString &folder)
{
    static const QSet<QString> shared{QStringLiteral("/usr/bin"),       QStringLiteral("/bin"),
                                      QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/sbin"),
                                      QStringLiteral("/sbin"),          QStringLiteral("/usr/games"),
                                      QStringLiteral("/usr/libexec"),   QStringLiteral("/usr/lib")};
    return shared.contains(folder);
}

} // namespace

QString DesktopEntries::nameOfApplication(const QString &id, const QStringList &folders)
{
    // The id becomes part of a file path, so a slash or a leading dot, which could lead out of the
    // folder or to a hidden file, is refused.
    if (id.isEmpty() || id.contains(QLatin1Char('/')) || id.startsWith(QLatin1Char('.')))
        return {};
    for (const QString &folder : folders) {
        const QString file = QDir(systemLocation(folder)).filePath(id + QStringLiteral(".desktop"));
        if (!QFileInfo(file).isFile())
            continue;
        // A file that cannot be read does not end the search; the next folder gets its turn.
        if (const std::optional<DesktopEntry> entry = read(file))
            return entry->name;
    }
    return {};
}

std::optional<DesktopEntry> DesktopEntries::read(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The whole entry in one read, split here: reading it line by line costs
    // a line-sized buffer per line, and the start-up reads hundreds of them.
    // No desktop entry comes near the bound; what lies beyond it is not read.
    constexpr qint64 maxEntryBytes = 8 * 1024 * 1024;
    const QByteArray bytes = f.size() <= maxEntryBytes ? f.readAll() : f.read(maxEntryBytes);
    DesktopEntry entry;
    entry.file = file;
    // Cuts only the last suffix: "org.example.app.desktop" gives "org.example.app". The
    // constructor replaces this id with one that includes subfolders.
    entry.id = QFileInfo(file).completeBaseName();
    bool inMain = false;
    const QStringList locales = nameLocales();
    qsizetype bestName = locales.size(); // the rank of the Name read so far; Name= itself ranks last
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        const QString line = QString::fromUtf8(QByteArrayView(bytes).sliced(start, end - start)).trimmed();
        // For a last line without a newline this lies one past the end, which stops the loop.
        start = end + 1;
        if (line.startsWith(QLatin1Char('['))) {
            inMain = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMain || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("Name")) {
            entry.untranslatedName = value;
            // Name= counts only while no localized name has been taken, so the order of the lines
            // in the file does not matter.
            if (bestName == locales.size())
                entry.name = value;
        } else if (key.startsWith(QLatin1String("Name[")) && key.endsWith(QLatin1Char(']'))) {
            // Takes what is between the brackets: "Name[de]" has 8 characters, so 2 are read from
            // position 5.
            const qsizetype rank = locales.indexOf(key.mid(5, key.size() - 6));
            // A lower rank is better. With the locales fr, de, de_DE, Name[de] (1) is taken,
            // Name[fr] (0) replaces it and a later Name[de_DE] (2) is passed over.
            if (rank >= 0 && rank < bestName && !value.isEmpty()) {
                bestName = rank;
                entry.name = value;
            }
        } else if (key == QLatin1String("Exec"))
            entry.exec = value;
        else if (key == QLatin1String("Type"))
            entry.type = value;
        else if (key == QLatin1String("Hidden"))
            entry.hidden = value == QLatin1String("true");
        else if (key == QLatin1String("NoDisplay"))
            entry.noDisplay = value == QLatin1String("true");
        else if (key == QLatin1String("X-GNOME-Autostart-enabled"))
            entry.autostartEnabled = value != QLatin1String("false");
        else if (key == QLatin1String("Icon"))
            entry.icon = value;
        else if (key == QLatin1String("X-Flatpak"))
            entry.flatpakId = value;
    }
    if (entry.untranslatedName.isEmpty())
        entry.untranslatedName = entry.id;
    // Runs after the untranslated name has got its own fallback, so an entry without any name is
    // shown under its id.
    if (entry.name.isEmpty())
        entry.name = entry.untranslatedName;
    entry.program = programOf(entry.exec);
    return entry;
}

QString DesktopEntries::programOf(const QString &exec)
{
    QStringList words = execWords(exec);
    if (!words.isEmpty() && QFileInfo(words.first()).fileName() == QLatin1String("env")) {
        words.removeFirst();
        // Drops the assignments after env: "env LANG=C /usr/bin/app %U" leaves "/usr/bin/app" as
        // the first word.
        while (!words.isEmpty() && words.first().contains(QLatin1Char('=')))
            words.removeFirst();
    }
    if (words.isEmpty())
        return QString();
    QString program = words.first();
    if (!program.startsWith(QLatin1Char('/'))) {
        const QString found = QStandardPaths::findExecutable(program);
        if (found.isEmpty())
            return program; // a bare name: matched by name
        program = found;
    }
    // Links are resolved, so entryOfProgram needs the executable's resolved path for an exact
    // match. A file that does not exist has no canonical path and keeps the path as written.
    const QString canonical = QFileInfo(program).canonicalFilePath();
    return canonical.isEmpty() ? program : canonical;
}

DesktopEntries::DesktopEntries(const QStringList &folders)
{
    QSet<QString> seen;
    for (const QString &folder : folders) {
        const QDir dir(systemLocation(folder));
        // Entries in subfolders count too (Wine puts its programs' entries
        // in "wine/Programs/…"): their id is the path below the folder with
        // "-" for "/", as the desktop's menus name them.
        QStringList names;
        QDirIterator it(dir.path(), {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            names.append(dir.relativeFilePath(it.next()));
        // Makes the winner of an id clash within one folder predictable: "a-b.desktop" sorts
        // before "a/b.desktop", and both have the id "a-b".
        names.sort();
        for (const QString &name : std::as_const(names)) {
            std::optional<DesktopEntry> entry = read(dir.filePath(name));
            // The 8 characters are ".desktop": "wine/Programs/App.desktop" becomes
            // "wine-Programs-App".
            if (entry)
                entry->id = name.chopped(8).replace(QLatin1Char('/'), QLatin1Char('-'));
            if (!entry || seen.contains(entry->id))
                continue;
            // Hidden entries take their id too, so a hidden entry in an earlier folder also covers
            // the visible one of the same id in a later folder.
            seen.insert(entry->id);
            m_entries.append(*entry);
        }
    }
}

// The pointer leads into m_entries and is valid only as long as this object and its list stay
// unchanged.
const DesktopEntry *DesktopEntries::entryOfProgram(const QString &executable) const
{
    if (executable.isEmpty())
        return nullptr;
    const QString name = executable.mid(executable.lastIndexOf(QLatin1Char('/')) + 1);
    const QString folder = folderOf(executable);
    const DesktopEntry *sameFolder = nullptr;
    for (const DesktopEntry &entry : m_entries) {
        if (entry.hidden || entry.program.isEmpty() || entry.type == QLatin1String("Link"))
            continue;
        if (entry.program == executable)
            return &entry;
        // programOf leaves a bare name when the program was not found on the search path; such an
        // entry matches by file name alone.
        if (!entry.program.contains(QLatin1Char('/')) && entry.program == name)
            return &entry;
        // A fallback for helpers: "/opt/app/helper" finds the entry of "/opt/app/main". The first
        // such entry is remembered while the loop goes on, because a later one may still match by
        // path or name.
        if (!sameFolder && entry.program.startsWith(QLatin1Char('/')) && folderOf(entry.program) == folder
            && !isSharedProgramFolder(folder))
            sameFolder = &entry;
    }
    return sameFolder;
}

} // namespace platform
