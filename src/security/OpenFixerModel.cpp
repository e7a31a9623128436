/*
 * Diagnoses one dropped item and, on request, applies the one fix found for it. inspect() clears
 * the shown state, reads the files on a worker and gets back a Look, which show() copies into the
 * members on the model's own thread. confirmFix() then acts on the path and fix held at that
 * moment, again on a worker. Both jobs carry the value m_generation had when they began, and a
 * result is shown only if that value is still current.
 */
#include "security/OpenFixerModel.h"

#include "foundation/Lang.h"
#include "platform/apps/CodeSignature.h"
#include "platform/files/Quarantine.h"
#include "security/ArchiveRepair.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent>

// What the worker hands back: plain values with the wording already picked, so it fills this in
// without touching the model's members.
struct OpenFixerModel::Look
{
    QString path;
    QString phase;
    QList<std::pair<QString, QString>> reasons;
    QStringList names;
    Fix fix = Fix::none;
    QString message;
};

namespace {

const QString kInfo = QStringLiteral("info");
const QString kWarning = QStringLiteral("warning");

} // namespace

OpenFixerModel::OpenFixerModel(QObject *parent)
    : QObject(parent)
{
}

QString OpenFixerModel::itemName() const
{
    // cleanPath drops a trailing slash, which would otherwise leave the name empty: "/a/Foo.app/"
    // gives "Foo.app".
    return QFileInfo(QDir::cleanPath(m_path)).fileName();
}

QVariantList OpenFixerModel::reasons() const
{
    QVariantList rows;
    for (const auto &[text, level] : m_reasons)
        rows.append(QVariantMap{{QStringLiteral("text"), text}, {QStringLiteral("level"), level}});
    return rows;
}

QString OpenFixerModel::fixTitle() const
{
    switch (m_fix) {
    case Fix::quarantine:
        return Lang::pick("去掉隔离标记", "Remove Quarantine Mark");
    case Fix::gbkZip:
        return Lang::pick("按正确文件名解压", "Extract with Correct Names");
    case Fix::none:
        break;
    }
    return {};
}

bool OpenFixerModel::loadDroppedURL(const QList<QUrl> &urls)
{
    if (urls.isEmpty())
        return false;
    const QUrl &first = urls.first();
    // True only means that something was dropped. A first URL that is not a local file leaves the
    // shown state as it was, and further URLs are ignored.
    if (first.isLocalFile())
        inspect(first.toLocalFile());
    return true;
}

void OpenFixerModel::inspect(const QString &path)
{
    // Marks any look or fix still under way as outdated. With A dropped at generation 1 and B at
    // 2, A's late answer carries 1 and is discarded.
    const quint64 generation = ++m_generation;
    m_phase = QStringLiteral("looking");
    m_path = path;
    m_reasons.clear();
    m_names.clear();
    m_fix = Fix::none;
    m_message.clear();
    emit changed();
    QPointer<OpenFixerModel> self(this);
    QtConcurrent::run([path] {
        Look look;
        look.path = path;
        const QFileInfo info(path);
        // An application is a folder, so a plain file named "x.app" goes on to the archive check.
        // The suffix comparison is case-sensitive.
        if (info.isDir() && info.suffix() == QLatin1String("app")) {
            look.phase = QStringLiteral("app");
            const bool marked = platform::Quarantine::isMarked(path);
            if (marked) {
                look.reasons.append({Lang::pick("它带着下载隔离标记：系统没认出开发者，就拦下了",
                                                "It carries the download quarantine mark: the system didn't "
                                                "recognize the developer and stopped it"),
                                     kWarning});
                look.fix = Fix::quarantine;
            }
            // Checked whether or not the mark was found. It only informs: a signature that fails
            // to verify adds a reason but offers no fix.
            if (!platform::inspect(path).valid)
                look.reasons.append({Lang::pick("它的签名无法验证", "Its signature can't be verified"), kInfo});
            if (!marked)
                look.message = Lang::pick("没有找到隔离标记；如果还是打不开，它可能真的坏了，重新下载试试",
                                          "No quarantine mark found. If it still won't open it may really be "
                                          "damaged: download it again");
            return look;
        }
        // The first matching branch decides for a zip: unreadable, then unsafe, then garbled. An
        // archive that is both unsafe and garbled therefore gets no fix and can't be extracted
        // from here.
        switch (ArchiveRepair::kindOf(path)) {
        case ArchiveRepair::Kind::zip: {
            look.phase = QStringLiteral("zip");
            const ArchiveRepair::ZipLook zip = ArchiveRepair::look(path);
            look.names = zip.names;
            if (!zip.readable) {
                look.message = Lang::pick("这个压缩包读不出来，可能没下载完整",
                                          "This archive can't be read; it may be incomplete");
            } else if (zip.unsafe) {
                look.message = Lang::pick("压缩包里有指向外面的路径，为安全起见不解压",
                                          "It has names that point outside its folder, so it is not extracted");
            } else if (zip.garbled) {
                look.reasons.append({Lang::pick("文件名是用 Windows 的中文编码（GBK）写的，直接解压会乱码",
                                                "Its names were written in the Chinese Windows encoding (GBK), so "
                                                "they come out garbled"),
                                     kWarning});
                look.fix = Fix::gbkZip;
            } else {
                look.message = Lang::pick("文件名没有乱码，直接打开即可", "Its names read fine; open it as usual");
            }
            return look;
        }
        case ArchiveRepair::Kind::rar:
        case ArchiveRepair::Kind::sevenZip:
            look.phase = QStringLiteral("notice");
            look.message = Lang::pick("RAR 和 7z 压缩包这里解不开，请用解压软件打开",
                                      "RAR and 7z archives can't be extracted here; open them with an extractor app");
            return look;
        case ArchiveRepair::Kind::other:
            break;
        }
        look.phase = QStringLiteral("notice");
        look.message = Lang::pick("这里能修的是 App 和 zip 压缩包", "This fixes apps and zip archives");
        return look;
    }).then(this, [self, generation](const Look &look) {
        if (self && generation == self->m_generation)
            self->show(look);
    });
}

void OpenFixerModel::show(const Look &look)
{
    m_phase = look.phase;
    m_reasons = look.reasons;
    m_names = look.names;
    m_fix = look.fix;
    m_message = look.message;
    emit changed();
}

void OpenFixerModel::confirmFix()
{
    // m_working stays set when another item is inspected, so a second fix can't start before the
    // first has ended, even for a different item.
    if (m_fix == Fix::none || m_working)
        return;
    const Fix fix = m_fix;
    const QString path = m_path;
    // Taken along with the fix and path, so that a new drop during the work changes neither what
    // is fixed nor which item the result belongs to.
    const quint64 generation = m_generation;
    m_working = true;
    emit changed();
    QPointer<OpenFixerModel> self(this);
    QtConcurrent::run([fix, path]() -> std::pair<bool, QString> {
        if (fix == Fix::quarantine) {
            QString error;
            if (!platform::Quarantine::removeMark(path, &error))
                return {false, Lang::pick(QStringLiteral("没能去掉隔离标记：%1"),
                                          QStringLiteral("The quarantine mark could not be removed: %1"))
                                   .arg(error)};
            return {true,
                    Lang::pick("隔离标记已去掉，现在再打开试试", "The quarantine mark is gone; try opening it now")};
        }
        const ArchiveRepair::Outcome outcome = ArchiveRepair::extractAsGbk(path);
        if (!outcome.ok)
            return {false, outcome.error};
        return {true, Lang::pick(QStringLiteral("已解压到「%1」，原压缩包保留"),
                                 QStringLiteral("Extracted to “%1”; the archive is kept"))
                          .arg(QFileInfo(outcome.folder).fileName())};
    }).then(this, [self, generation](const std::pair<bool, QString> &result) {
        if (!self)
            return;
        // Cleared before the generation is compared: a fix whose item has since been replaced must
        // still release the flag, or no later fix could start.
        self->m_working = false;
        if (generation == self->m_generation) {
            if (result.first)
                self->m_phase = QStringLiteral("done");
            // A failure keeps both the phase and the fix, so the user reads the error and can
            // confirm again. Success withdraws the fix.
            self->m_fix = result.first ? Fix::none : self->m_fix;
            self->m_message = result.second;
        }
        emit self->changed();
    });
}

void OpenFixerModel::reset()
{
    // Keeps a pending look or fix from writing its result into the cleared state. A fix already
    // running is not stopped, and m_working stays set until it ends.
    ++m_generation;
    m_phase = QStringLiteral("idle");
    m_path.clear();
    m_reasons.clear();
    m_names.clear();
    m_fix = Fix::none;
    m_message.clear();
    emit changed();
}

#include "moc_OpenFixerModel.cpp"
