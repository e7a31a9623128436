#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <atomic>
#include <exception>
#include <memory>
#include <optional>

// The five operations of the file workbench, in the picker's order.
enum class WorkbenchOperation { images, mergePDF, splitPDF, rename, zip };

QString rawValue(WorkbenchOperation operation);
std::optional<WorkbenchOperation> workbenchOperation(const QString &raw);
QList<WorkbenchOperation> allWorkbenchOperations();

// A failure of the workbench, its text already in the user's language.
class WorkbenchFailure : public std::exception
{
public:
    explicit WorkbenchFailure(QString message)
        : m_message(std::move(message))
        , m_bytes(m_message.toUtf8())
    {
    }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_bytes.constData(); }

private:
    QString m_message;
    QByteArray m_bytes;
};

// Thrown where a pending cancellation is honoured.
struct WorkbenchCancelled
{};

// The flag a generation polls between items; none for work that cannot be
// cancelled (an export).
using WorkbenchCancel = std::shared_ptr<const std::atomic_bool>;

// Throws WorkbenchCancelled when `cancel` is set.
void honourCancel(const WorkbenchCancel &cancel);

// The operation and its parameters; compared field by field.
struct WorkbenchOptions
{
    WorkbenchOperation operation = WorkbenchOperation::images;
    QString format = QStringLiteral("jpeg");
    double quality = 0.75;
    int maxEdge = 1920;
    QString pages;
    bool eachPage = true;
    QString prefix = QStringLiteral("Pemmo");
    int start = 1;

    bool operator==(const WorkbenchOptions &) const = default;

    // The trimmed rename prefix, or a WorkbenchFailure.
    static QString validateName(const QString &text);
    // The 0-based pages `text` names in a document of `pageCount` pages, in
    // order of first mention without repeats, or a WorkbenchFailure.
    static QList<int> parsePages(const QString &text, int pageCount);
};

// One produced file of a preview.
struct WorkbenchOutput
{
    QUrl url;
    QString detail;
    qint64 bytes = 0;
};

// A generated preview: its private folder, what it holds, and the size of
// the inputs it was made from.
struct WorkbenchPreview
{
    QUrl directory;
    QList<WorkbenchOutput> outputs;
    qint64 inputBytes = 0;
};
