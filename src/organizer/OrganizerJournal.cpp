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

OrganizerJournal OrganizerJournal::standard()
{
    return OrganizerJournal(OwnPlaces::dataFolder() + QStringLiteral("/Organizer/history.json"));
}

std::optional<QList<OrganizeBatch>> OrganizerJournal::load(QString &error) const
{
    struct stat st
    {};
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
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder)) {
            error = Lang::pick("无法创建文件夹：", "Could not create the folder: ") + folder;
            return false;
        }
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
    QJsonArray list;
    for (const OrganizeBatch &batch : history)
        list.append(batch.toJson());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    file.write(QJsonDocument(list).toJson(QJsonDocument::Compact));
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}
