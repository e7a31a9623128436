/*
 * Reads the run history from a JSON array on disk and replaces that file as a whole on each save.
 * Both ways of saving, the plain save and RunWriter, hand their bytes as an ordered list of views
 * to the same private write, which makes the folder and commits. RunWriter builds its list from
 * cached text, so saving again after one move has changed encodes that move alone. The views point
 * into buffers of the caller, which must live until write returns. Failures come back through the
 * error string; a successful call leaves that string as it was.
 */
#include "organizer/OrganizerJournal.h"

#include "foundation/Lang.h"
#include "foundation/OwnPlaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <vector>

OrganizerJournal OrganizerJournal::standard()
{
    return OrganizerJournal(OwnPlaces::dataFolder() + QStringLiteral("/Organizer/history.json"));
}

std::optional<QList<OrganizeBatch>> OrganizerJournal::load(QString &error) const
{
    struct stat st
    {};
    // lstat doesn't follow links, so a dangling symbolic link counts as present and fails at the
    // open below instead of reading as an empty history. Any lstat failure other than ENOENT goes
    // on to the open as well, which supplies the error text.
    if (::lstat(QFile::encodeName(m_path).constData(), &st) != 0 && errno == ENOENT)
        return QList<OrganizeBatch>{};
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError || !document.isArray()) {
        error = parse.error != QJsonParseError::NoError
                    ? parse.errorString()
                    : Lang::pick("记录格式不正确", "The data isn't in the correct format.");
        return std::nullopt;
    }
    QList<OrganizeBatch> history;
    // One bad record fails the whole load: a partial list, once saved back, would erase the other
    // runs from the file.
    for (const QJsonValue &value : document.array()) {
        const std::optional<OrganizeBatch> batch =
            value.isObject() ? OrganizeBatch::fromJson(value.toObject()) : std::nullopt;
        if (!batch) {
            error = Lang::pick("记录格式不正确", "The data isn't in the correct format.");
            return std::nullopt;
        }
        history << *batch;
    }
    return history;
}

bool OrganizerJournal::save(const QList<OrganizeBatch> &history, QString &error) const
{
    QJsonArray list;
    for (const OrganizeBatch &batch : history)
        list.append(batch.toJson());
    // The compact form puts no spacing between elements, which lets RunWriter join separately
    // encoded texts into the same bytes.
    const QByteArray bytes = QJsonDocument(list).toJson(QJsonDocument::Compact);
    const QByteArrayView whole(bytes);
    return write({&whole, 1}, error);
}

bool OrganizerJournal::write(std::span<const QByteArrayView> pieces, QString &error) const
{
    const QString folder = QFileInfo(m_path).absolutePath();
    // mkpath may create several levels, but the mode set after it reaches only the last one. A
    // folder that already exists keeps its permissions.
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder)) {
            error = Lang::pick("无法创建文件夹：", "Could not create the folder: ") + folder;
            return false;
        }
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
    // Until the commit the bytes go to a temporary file, so a failure on the way leaves the old
    // history in place.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    for (const QByteArrayView piece : pieces) {
        if (file.write(piece.data(), piece.size()) != piece.size())
            break; // the commit below fails and says why
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

namespace {

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Decides whether a cached text still holds. A field written by moveToJson has to be compared
// here, or a change to it alone would keep the stale text.
bool sameMove(const OrganizeMove &a, const OrganizeMove &b)
{
    return a.id == b.id && a.source == b.source && a.destination == b.destination && a.fingerprint == b.fingerprint
           && a.category == b.category && a.oldInstaller == b.oldInstaller && a.selected == b.selected
           && a.status == b.status && a.issue == b.issue;
}

} // namespace

OrganizerJournal::RunWriter::RunWriter(OrganizerJournal journal, const QList<OrganizeBatch> &history, qsizetype running)
    : m_journal(std::move(journal))
{
    // A compact array is its members' compact texts between "[" and "]",
    // separated by ",".
    m_before = "[";
    // With runs A, B, C and running 1, m_before becomes "[A," and m_after ",C]". With running
    // equal to the size, every run lands in m_before and the batch is written at the end.
    for (qsizetype i = 0; i < running && i < history.size(); ++i)
        m_before += compact(history[i].toJson()) + ',';
    for (qsizetype i = running + 1; i < history.size(); ++i)
        m_after += ',' + compact(history[i].toJson());
    m_after += ']';
}

bool OrganizerJournal::RunWriter::save(const OrganizeBatch &batch, QString &error)
{
    if (!m_fields || m_fields->id != batch.id || m_fields->date != batch.date || m_fields->root != batch.root) {
        // The run's own text with an empty move list marks where the moves go:
        // no other value of it can hold those characters (the root is an
        // encoded URL, which has no quotes).
        OrganizeBatch fields = batch;
        fields.moves.clear();
        const QByteArray text = compact(fields.toJson());
        static const QByteArray marker = QByteArrayLiteral("\"moves\":[]");
        const qsizetype at = text.indexOf(marker);
        // The marker has to occur exactly once, or the place for the moves would be ambiguous.
        if (at < 0 || text.indexOf(marker, at + 1) >= 0) {
            error = Lang::pick("记录格式不正确", "The data isn't in the correct format.");
            return false;
        }
        // The cut falls between the brackets: the marker has 10 characters, so the head ends 9
        // past its start, with "[", and the tail begins with "]".
        m_head = text.left(at + marker.size() - 1);
        m_tail = text.mid(at + marker.size() - 1);
        m_fields = std::move(fields);
    }
    // Entries that remain keep their cached text by position, and new ones start with an empty
    // text, which marks them as not yet encoded.
    m_moves.resize(batch.moves.size());
    m_encoded.resize(batch.moves.size());
    // The file's pieces in order, none copied: a compact array is its
    // members' texts separated by ",".
    static const QByteArray comma = QByteArrayLiteral(",");
    std::vector<QByteArrayView> pieces;
    // Each move needs its text and, after the first, a comma, plus four outer pieces: three moves
    // make 9, within the 10 reserved.
    pieces.reserve(size_t(2 * batch.moves.size() + 4));
    pieces.insert(pieces.end(), {m_before, m_head});
    for (qsizetype i = 0; i < batch.moves.size(); ++i) {
        const OrganizeMove &move = batch.moves[i];
        if (m_encoded[i].isEmpty() || !sameMove(m_moves[i], move)) {
            m_moves[i] = move;
            m_encoded[i] = compact(OrganizeBatch::moveToJson(move));
        }
        if (i > 0)
            pieces.push_back(comma);
        pieces.push_back(m_encoded[i]);
    }
    pieces.insert(pieces.end(), {m_tail, m_after});
    return m_journal.write(pieces, error);
}
