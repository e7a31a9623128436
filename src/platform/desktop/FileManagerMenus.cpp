/*
 * Writes, removes and reads back one set of menu entries in the formats of four file managers.
 * install first calls remove and then each manager's writer, with command lines built by
 * runArguments, commandLine and quoted. read goes the other way: it finds our files or list items
 * by marker, name or id and splits their commands with splitArguments; isInstalled compares the
 * start of those commands with what install would write. A change to quoting, escaping or
 * arguments therefore has to be made on both sides. No state is kept between calls: the files are
 * the only record.
 */
#include "platform/desktop/FileManagerMenus.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSaveFile>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace platform::FileManagerMenus {

namespace {

// What marks our own entries among the file managers' other ones.
const QString ownPrefix = QStringLiteral("vesk-finder");
// Written into the second line of each Nautilus script and searched for by isOwnScript. If this
// text changes, scripts that carry the old one are no longer found or removed.
const QByteArray scriptMarker = "# vesk-finder menu entry";

QString nautilusFolder(const Places &places)
{
    return places.dataHome + QStringLiteral("/nautilus/scripts");
}

QString nemoFolder(const Places &places)
{
    return places.dataHome + QStringLiteral("/nemo/actions");
}

QString dolphinFolder(const Places &places)
{
    return places.dataHome + QStringLiteral("/kio/servicemenus");
}

QString thunarList(const Places &places)
{
    return places.configHome + QStringLiteral("/Thunar/uca.xml");
}

// Creates missing parent folders, then writes through QSaveFile, which fills a temporary file and
// puts it in place on commit. A failure before that leaves the old file as it was.
bool writeFile(const QString &path, const QByteArray &content, bool executable)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The result of write needs no check here: QSaveFile remembers a write error, and commit then
    // returns false.
    file.write(content);
    if (!file.commit())
        return false;
    if (executable) {
        // Mode 0755, set once the file lies under its final name. A failure here returns false
        // although the content is already in place.
        return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                               | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                               | QFileDevice::ExeOther);
    }
    return true;
}

// The arguments every entry starts the program with, before the selection.
QStringList runArguments(const QString &program, int tag)
{
    // isInstalled compares these four leading words with the ones read back, so an entry written
    // for another program path or tag does not match.
    return {program, QStringLiteral("run"), QStringLiteral("--tag"), QString::number(tag)};
}

// Quotes each argument but appends the tail as it stands, since the tail holds field codes or
// shell variables that still have to be expanded. For tag 3 and the tail "-- %F" the result is:
// /opt/vesk-finder run --tag 3 -- %F
QString commandLine(const QStringList &arguments, const QString &tail)
{
    QStringList words;
    for (const QString &argument : arguments)
        words.append(quoted(argument));
    return words.join(QLatin1Char(' ')) + QLatin1Char(' ') + tail;
}

// Desktop-entry string values escape the backslash once more.
QString escapedValue(const QString &value)
{
    QString text = value;
    // The backslash goes first: after the newline step it would double the backslash which that
    // step had just added. A quoted argument "a\$b" is stored as "a\\$b".
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return text;
}

// Undoes escapedValue in one pass from left to right, because separate replacements could split a
// pair wrongly: a stored \\n is an escaped backslash and a plain n, not a newline. \s gives a
// space, a backslash before another character is dropped, and a lone one at the end stays.
QString unescapedValue(const QString &value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[++i];
            text += next == QLatin1Char('n') ? QChar(u'\n') : next == QLatin1Char('s') ? QChar(u' ') : next;
        } else {
            text += value[i];
        }
    }
    return text;
}

// The groups of a key file ("[group]" and "key=value" lines).
QList<std::pair<QString, QHash<QString, QString>>> keyFileGroups(const QString &path)
{
    // A list rather than a hash, so that the groups come out in file order; readDolphin relies on
    // that. A file that cannot be opened gives no groups.
    QList<std::pair<QString, QHash<QString, QString>>> groups;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return groups;
    for (const QString &raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            groups.append({line.mid(1, line.size() - 2), {}});
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines without a key before the "=" and lines ahead of the first group are dropped; a key
        // that comes twice in a group keeps its later value. The value is trimmed before it is
        // unescaped, so a space written as \s survives.
        if (eq > 0 && !groups.isEmpty())
            groups.last().second.insert(line.left(eq).trimmed(), unescapedValue(line.mid(eq + 1).trimmed()));
    }
    return groups;
}

// --- Nautilus: one executable script per entry, a folder per submenu.

QString scriptName(const QString &title)
{
    // A file name cannot hold "/": the division slash looks the same.
    QString name = title;
    name.replace(QLatin1Char('/'), QChar(0x2215));
    return name;
}

// The path comes from submenu and title alone, so of two entries with the same pair the later one
// would replace the earlier. For tag 3 the last line of the script reads: exec /opt/vesk-finder
// run --tag 3 --folder "$NAUTILUS_SCRIPT_CURRENT_URI" -- "$@"
bool installNautilus(const Places &places, const QString &program, const QList<Entry> &entries)
{
    bool ok = true;
    for (const Entry &entry : entries) {
        QString path = nautilusFolder(places);
        if (!entry.submenu.isEmpty())
            path += QLatin1Char('/') + scriptName(entry.submenu);
        path += QLatin1Char('/') + scriptName(entry.title);
        const QString exec = QStringLiteral("exec ")
                             + commandLine(runArguments(program, entry.tag) << QStringLiteral("--folder"),
                                           QStringLiteral("\"$NAUTILUS_SCRIPT_CURRENT_URI\" -- \"$@\""));
        const QByteArray script =
            "#!/bin/sh\n" + scriptMarker + ", tag " + QByteArray::number(entry.tag) + "\n" + exec.toUtf8() + "\n";
        // writeFile stands to the left of && so that it runs even after an earlier failure; the
        // other way round, one failed entry would keep the rest from being written. The other
        // writers and removers use the same order.
        ok = writeFile(path, script, true) && ok;
    }
    return ok;
}

bool isOwnScript(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The marker is in the second line of our scripts, so the first 4096 bytes are enough and a
    // large foreign file is not read whole.
    return file.read(4096).contains(scriptMarker);
}

QStringList nautilusScripts(const Places &places)
{
    QStringList scripts;
    // Subfolders are searched too, since an entry with a submenu lies one folder deeper. A missing
    // scripts folder gives an empty list, not an error.
    QDirIterator it(nautilusFolder(places), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (isOwnScript(path))
            scripts.append(path);
    }
    return scripts;
}

QList<WrittenEntry> readNautilus(const Places &places)
{
    QList<WrittenEntry> written;
    const QString root = nautilusFolder(places);
    for (const QString &path : nautilusScripts(places)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        WrittenEntry entry;
        entry.manager = Manager::nautilus;
        entry.file = path;
        // The title is the file name, so a "/" in the entry's title comes back as the division
        // slash.
        entry.title = QFileInfo(path).fileName();
        const QString folder = QFileInfo(path).path();
        if (folder != root)
            entry.submenu = QFileInfo(folder).fileName();
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("exec "))) {
                // mid(5) drops "exec " and leaves the command. Nothing is expanded: "$@" comes
                // back as the argument $@ without its quotes.
                entry.arguments = splitArguments(line.mid(5));
                break;
            }
        }
        written.append(entry);
    }
    return written;
}

bool removeNautilus(const Places &places)
{
    bool ok = true;
    QStringList folders;
    for (const QString &path : nautilusScripts(places)) {
        ok = QFile::remove(path) && ok;
        const QString folder = QFileInfo(path).path();
        // The scripts folder itself is kept off this list, so it stays even when empty. rmdir
        // deletes only empty folders, which keeps a submenu folder that still holds the user's
        // scripts.
        if (folder != nautilusFolder(places) && !folders.contains(folder))
            folders.append(folder);
    }
    // The submenu folders go when nothing else is left in them.
    for (const QString &folder : folders)
        QDir().rmdir(folder);
    return ok;
}

// --- Nemo: one action file per entry (its menus have no submenus here).

bool installNemo(const Places &places, const QString &program, const QList<Entry> &entries)
{
    bool ok = true;
    for (const Entry &entry : entries) {
        const QString exec =
            commandLine(runArguments(program, entry.tag) << QStringLiteral("--folder"), QStringLiteral("%P -- %F"));
        QByteArray text = "[Nemo Action]\n";
        text += "Name=" + escapedValue(entry.title).toUtf8() + "\n";
        // The submenu survives only as comment text here, so readNemo has no submenu to give back.
        text += "Comment=" + escapedValue(entry.submenu.isEmpty() ? entry.title : entry.submenu).toUtf8() + "\n";
        text += "Exec=" + escapedValue(exec).toUtf8() + "\n";
        text += "Selection=any\nExtensions=any;\nQuote=double\n";
        // The tag is padded to two digits: 3 gives vesk-finder-03.nemo_action and 12 gives
        // vesk-finder-12.nemo_action. Entries with the same tag would overwrite each other.
        const QString name = ownPrefix + QStringLiteral("-%1.nemo_action").arg(entry.tag, 2, 10, QLatin1Char('0'));
        ok = writeFile(nemoFolder(places) + QLatin1Char('/') + name, text, false) && ok;
    }
    return ok;
}

// Goes by the name alone and does not look inside: a file in the folder that starts with ownPrefix
// and ends with the suffix counts as ours, and remove deletes it.
QStringList ownFiles(const QString &folder, const QString &suffix)
{
    QStringList files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({ownPrefix + QLatin1Char('*') + suffix}, QDir::Files | QDir::Hidden))
        files.append(dir.filePath(name));
    return files;
}

QList<WrittenEntry> readNemo(const Places &places)
{
    QList<WrittenEntry> written;
    for (const QString &path : ownFiles(nemoFolder(places), QStringLiteral(".nemo_action"))) {
        for (const auto &[group, keys] : keyFileGroups(path)) {
            if (group != QLatin1String("Nemo Action"))
                continue;
            written.append({Manager::nemo, path, keys.value(QStringLiteral("Name")), QString(),
                            splitArguments(keys.value(QStringLiteral("Exec")))});
        }
    }
    return written;
}

// --- Dolphin: a service menu per submenu, one action per entry.

bool installDolphin(const Places &places, const QString &program, const QList<Entry> &entries)
{
    // Submenus are collected in order of first appearance, because a service menu file has one
    // X-KDE-Submenu for all its actions. Entries in A, the top level and A again give two files:
    // vesk-finder-1.desktop with two actions for A, and vesk-finder-2.desktop with one for the top
    // level.
    QStringList submenus;
    for (const Entry &entry : entries) {
        if (!submenus.contains(entry.submenu))
            submenus.append(entry.submenu);
    }
    bool ok = true;
    for (qsizetype n = 0; n < submenus.size(); ++n) {
        const QString &submenu = submenus[n];
        QStringList actions;
        QByteArray body;
        for (const Entry &entry : entries) {
            if (entry.submenu != submenu)
                continue;
            // The id ties the Actions list to the action's group, so both must use the same one:
            // tag 3 gives "tag3;" in the list and [Desktop Action tag3] below it.
            const QString id = QStringLiteral("tag%1").arg(entry.tag);
            actions.append(id);
            body += "\n[Desktop Action " + id.toUtf8() + "]\n";
            body += "Name=" + escapedValue(entry.title).toUtf8() + "\n";
            body +=
                "Exec=" + escapedValue(commandLine(runArguments(program, entry.tag), QStringLiteral("-- %F"))).toUtf8()
                + "\n";
        }
        // The header has to name all actions of the file, so it is put together after the loop and
        // the collected groups are appended to it.
        QByteArray text = "[Desktop Entry]\nType=Service\nX-KDE-ServiceTypes=KonqPopupMenu/Plugin\nMimeType=all/all;\n";
        text += "Actions=" + actions.join(QLatin1Char(';')).toUtf8() + ";\n";
        if (!submenu.isEmpty())
            text += "X-KDE-Submenu=" + escapedValue(submenu).toUtf8() + "\n";
        text += body;
        const QString name = ownPrefix + QStringLiteral("-%1.desktop").arg(n + 1);
        // Dolphin runs only service menus that are executable.
        ok = writeFile(dolphinFolder(places) + QLatin1Char('/') + name, text, true) && ok;
    }
    return ok;
}

QList<WrittenEntry> readDolphin(const Places &places)
{
    QList<WrittenEntry> written;
    for (const QString &path : ownFiles(dolphinFolder(places), QStringLiteral(".desktop"))) {
        QString submenu;
        for (const auto &[group, keys] : keyFileGroups(path)) {
            // The submenu has to be known before the first action is reached. That holds because
            // installDolphin writes the [Desktop Entry] group at the top.
            if (group == QLatin1String("Desktop Entry"))
                submenu = keys.value(QStringLiteral("X-KDE-Submenu"));
            else if (group.startsWith(QLatin1String("Desktop Action ")))
                written.append({Manager::dolphin, path, keys.value(QStringLiteral("Name")), submenu,
                                splitArguments(keys.value(QStringLiteral("Exec")))});
        }
    }
    return written;
}

// An empty list counts as success, so removing a menu that was not written is no failure.
bool removeFiles(const QStringList &files)
{
    bool ok = true;
    for (const QString &path : files)
        ok = QFile::remove(path) && ok;
    return ok;
}

// --- Thunar: custom actions in one list shared with the user's own.

bool isOwnId(const QString &id)
{
    // The hyphen is part of the test: vesk-finder-7 is ours, while vesk-finder7 or a bare
    // vesk-finder is treated as the user's.
    return id.startsWith(ownPrefix + QLatin1Char('-'));
}

// Adds to the list that rewrittenThunarList is copying. The writer does the XML escaping, so
// titles go in as they are; the command needs only the quoting from commandLine.
void writeThunarActions(QXmlStreamWriter &writer, const QString &program, const QList<Entry> &entries)
{
    for (const Entry &entry : entries) {
        writer.writeStartElement(QStringLiteral("action"));
        writer.writeTextElement(QStringLiteral("icon"), QString());
        writer.writeTextElement(QStringLiteral("name"), entry.title);
        if (!entry.submenu.isEmpty())
            writer.writeTextElement(QStringLiteral("submenu"), entry.submenu);
        writer.writeTextElement(QStringLiteral("unique-id"), ownPrefix + QLatin1Char('-') + QString::number(entry.tag));
        writer.writeTextElement(QStringLiteral("command"),
                                commandLine(runArguments(program, entry.tag), QStringLiteral("-- %F")));
        writer.writeTextElement(QStringLiteral("description"), entry.title);
        writer.writeTextElement(QStringLiteral("patterns"), QStringLiteral("*"));
        // Thunar offers an action only for the kinds of file named by these empty elements, so all
        // six are written to cover folders and files alike.
        for (const char *kind :
             {"directories", "audio-files", "image-files", "other-files", "text-files", "video-files"})
            writer.writeEmptyElement(QString::fromLatin1(kind));
        writer.writeEndElement();
    }
}

// Which actions of the list are ours, in order; none when it is not a list
// of actions that can be read (it is then left alone).
std::optional<QList<bool>> ownActions(const QString &text)
{
    // This needs a pass of its own: unique-id is a child of its action and may follow other
    // children, while rewrittenThunarList must decide at the action's start tag whether to copy
    // it.
    QXmlStreamReader reader(text);
    QList<bool> own;
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // Depth 1 is the root, 2 an action and 3 a child of an action.
            ++depth;
            if (depth == 1 && reader.name() != QLatin1String("actions"))
                return std::nullopt;
            if (depth == 2 && reader.name() == QLatin1String("action"))
                own.append(false);
            if (depth == 3 && reader.name() == QLatin1String("unique-id") && !own.isEmpty()) {
                own.last() = isOwnId(reader.readElementText());
                // readElementText reads past the end tag of unique-id, so the loop does not see
                // that EndElement and the depth is taken back here.
                --depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    if (reader.hasError())
        return std::nullopt;
    return own;
}

// The list with our actions replaced by those of `entries` (none to remove
// them); the user's own actions stay. None when the list cannot be read.
std::optional<QString> rewrittenThunarList(const QString &text, const QString &program, const QList<Entry> &entries)
{
    const std::optional<QList<bool>> own = ownActions(text);
    if (!own)
        return std::nullopt;
    QString out;
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(-1); // a tab, as Thunar writes it
    // The second pass copies the list token by token and leaves out the actions flagged in own.
    // With a user's action followed by one of ours, the first is copied, the second skipped, the
    // new entries are written, and then the root's end tag is copied.
    QXmlStreamReader reader(text);
    int depth = 0;
    qsizetype action = -1;
    int skipDepth = 0; // inside one of our actions: the depth it began at
    bool wroteRoot = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            // ++action runs only for an action at depth 2, the same condition under which
            // ownActions appends a flag, so index and flags stay in step. If one condition
            // changes, the other has to follow, or the wrong action is dropped.
            if (depth == 2 && reader.name() == QLatin1String("action") && own->value(++action))
                skipDepth = depth;
        } else if (token == QXmlStreamReader::EndElement) {
            // The root's end tag has been read but not yet copied, so the new entries land inside
            // the root, after the user's actions.
            if (depth == 1)
                writeThunarActions(writer, program, entries);
            --depth;
            // depth is already lowered here. The end of a skipped action that began at 2 leaves 1
            // and stops the skipping, while the end of one of its children leaves 2 and does not.
            // The continue keeps the action's own end tag out of the copy.
            if (skipDepth != 0 && depth < skipDepth) {
                skipDepth = 0;
                continue;
            }
        } else if (token == QXmlStreamReader::Characters && reader.isWhitespace()) {
            continue; // the writer lays the list out again
        }
        if (skipDepth != 0)
            continue;
        if (token == QXmlStreamReader::StartElement && depth == 1)
            wroteRoot = true;
        writer.writeCurrentToken(reader);
    }
    if (reader.hasError() || !wroteRoot)
        return std::nullopt;
    return out;
}

QString emptyThunarList()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n</actions>\n");
}

bool rewriteThunar(const Places &places, const QString &program, const QList<Entry> &entries)
{
    QFile file(thunarList(places));
    QString text;
    if (!file.exists()) {
        // Without a list there is nothing to remove, and no empty one is created.
        if (entries.isEmpty())
            return true;
        text = emptyThunarList();
    } else {
        if (!file.open(QIODevice::ReadOnly))
            return false;
        text = QString::fromUtf8(file.readAll());
        file.close();
    }
    const std::optional<QString> list = rewrittenThunarList(text, program, entries);
    if (!list)
        return false;
    return writeFile(thunarList(places), list->toUtf8(), false);
}

bool installThunar(const Places &places, const QString &program, const QList<Entry> &entries)
{
    return rewriteThunar(places, program, entries);
}

bool removeThunar(const Places &places)
{
    // With no entries to write, the program goes unused and the rewrite only takes our actions
    // out.
    return rewriteThunar(places, QString(), {});
}

QList<WrittenEntry> readThunar(const Places &places)
{
    QList<WrittenEntry> written;
    QFile file(thunarList(places));
    if (!file.open(QIODevice::ReadOnly))
        return written;
    QXmlStreamReader reader(&file);
    WrittenEntry entry;
    QString id;
    bool inAction = false;
    // A parse error ends this loop too; the actions completed up to then are still returned.
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const auto name = reader.name();
            if (name == QLatin1String("action")) {
                inAction = true;
                entry = WrittenEntry{Manager::thunar, file.fileName(), {}, {}, {}};
                // Without this, an action that has no unique-id would be judged by the id of the
                // one before it.
                id.clear();
            } else if (inAction && name == QLatin1String("unique-id")) {
                id = reader.readElementText();
            } else if (inAction && name == QLatin1String("name")) {
                entry.title = reader.readElementText();
            } else if (inAction && name == QLatin1String("submenu")) {
                entry.submenu = reader.readElementText();
            } else if (inAction && name == QLatin1String("command")) {
                entry.arguments = splitArguments(reader.readElementText());
            }
        } else if (token == QXmlStreamReader::EndElement && reader.name() == QLatin1String("action")) {
            // An action is judged at its end tag, because its unique-id may come after the name
            // and the command.
            if (isOwnId(id))
                written.append(entry);
            inAction = false;
        }
    }
    return written;
}

} // namespace

// Writes for all four file managers, whether or not they are present, and goes on after a failure,
// so false can also mean that some of the menus are in place.
bool install(const Places &places, const QString &program, const QList<Entry> &entries)
{
    // What an earlier program or an older table wrote goes first.
    bool ok = remove(places);
    ok = installNautilus(places, program, entries) && ok;
    ok = installNemo(places, program, entries) && ok;
    ok = installDolphin(places, program, entries) && ok;
    ok = installThunar(places, program, entries) && ok;
    return ok;
}

bool remove(const Places &places)
{
    bool ok = removeNautilus(places);
    ok = removeFiles(ownFiles(nemoFolder(places), QStringLiteral(".nemo_action"))) && ok;
    ok = removeFiles(ownFiles(dolphinFolder(places), QStringLiteral(".desktop"))) && ok;
    ok = removeThunar(places) && ok;
    return ok;
}

QList<WrittenEntry> read(const Places &places)
{
    return readNautilus(places) + readNemo(places) + readDolphin(places) + readThunar(places);
}

// Wants each entry in each of the four managers. Only the words from runArguments are compared, so
// a changed title or submenu, or further entries on disk, do not make it false. An empty list of
// entries gives true.
bool isInstalled(const Places &places, const QString &program, const QList<Entry> &entries)
{
    const QList<WrittenEntry> written = read(places);
    for (const Manager manager : {Manager::nautilus, Manager::nemo, Manager::dolphin, Manager::thunar}) {
        for (const Entry &entry : entries) {
            const QStringList wanted = runArguments(program, entry.tag);
            const bool found = std::any_of(written.cbegin(), written.cend(), [&](const WrittenEntry &w) {
                // mid cuts a longer command to the four wanted words; a command with fewer words
                // stays short and does not match.
                return w.manager == manager && w.arguments.mid(0, wanted.size()) == wanted;
            });
            if (!found)
                return false;
        }
    }
    return true;
}

std::optional<QString> folderArgument(const QString &argument)
{
    if (argument.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(argument);
    const QUrl url(argument, QUrl::StrictMode);
    // A URI with a host name is refused, as it need not name a folder on this machine. toLocalFile
    // decodes the percent codes and cleanPath drops a trailing slash: the URI path /home/a%20b/
    // becomes /home/a b.
    if (url.isValid() && url.isLocalFile() && url.host().isEmpty())
        return QDir::cleanPath(url.toLocalFile());
    return std::nullopt;
}

QString quoted(const QString &argument)
{
    static const QString plain = QStringLiteral("/._-+,:@=%");
    // An empty argument is quoted as well, since it would otherwise vanish between the spaces.
    // Letters beyond ASCII also lead to quotes. So a b$c becomes "a b\$c", while /opt/x-1 stays as
    // it is.
    const bool needsQuotes = argument.isEmpty() || std::any_of(argument.cbegin(), argument.cend(), [](QChar c) {
                                 return !(c.isLetterOrNumber() && c.unicode() < 128) && !plain.contains(c);
                             });
    if (!needsQuotes)
        return argument;
    QString text = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            text += QLatin1Char('\\');
        text += c;
    }
    return text + QLatin1Char('"');
}

QStringList splitArguments(const QString &commandLine)
{
    QStringList arguments;
    QString current;
    // Tells an empty quoted argument from no argument at all: run "" x gives three words, while
    // extra spaces add none.
    bool inWord = false;
    for (qsizetype i = 0; i < commandLine.size(); ++i) {
        const QChar c = commandLine[i];
        if (c == QLatin1Char('"')) {
            inWord = true;
            // Stops at the closing quote, which the outer loop then steps over; if there is none,
            // the rest of the line joins the word. Text that touches the quotes belongs to the
            // same word: a"b c"d gives ab cd.
            for (++i; i < commandLine.size() && commandLine[i] != QLatin1Char('"'); ++i) {
                // Inside double quotes a backslash is dropped only before the four characters that
                // quoted escapes: "a\$b" gives a$b, but "a\tb" keeps its backslash.
                if (commandLine[i] == QLatin1Char('\\') && i + 1 < commandLine.size()
                    && QStringLiteral("\"`$\\").contains(commandLine[i + 1]))
                    ++i;
                current += commandLine[i];
            }
        } else if (c == QLatin1Char('\'')) {
            inWord = true;
            // Single quotes take everything literally, backslashes included.
            for (++i; i < commandLine.size() && commandLine[i] != QLatin1Char('\''); ++i)
                current += commandLine[i];
        } else if (c == QLatin1Char('\\') && i + 1 < commandLine.size()) {
            inWord = true;
            current += commandLine[++i];
        } else if (c.isSpace()) {
            if (inWord)
                arguments.append(current);
            current.clear();
            inWord = false;
        } else {
            inWord = true;
            current += c;
        }
    }
    // The last word usually has no space after it to close it, so it is added here.
    if (inWord)
        arguments.append(current);
    return arguments;
}

} // namespace platform::FileManagerMenus
