#pragma once

#include "cleaning/ChatCleaner.h"
#include "foundation/Feedback.h"
#include "foundation/RemoveResult.h"
#include "foundation/Task.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QUuid>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

// The chat-files page's state, confined to the GUI thread: the selected chat
// application, its scanned files, the kinds and the age the user wants to
// clean, and the clean-up. Only the result of the scan of the application
// that is still selected is shown, so a clean always removes files of the
// application named in its title.
class ChatModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by CleaningPages")
    Q_PROPERTY(QVariantList apps READ presentAppsVariant NOTIFY presentAppsChanged)
    // The applications are a Linux home's own chat applications, not the
    // Mac's table, whose page texts name WeChat and QQ.
    Q_PROPERTY(bool hostApps READ hostApps NOTIFY presentAppsChanged)
    Q_PROPERTY(QString appId READ appId NOTIFY appChanged)
    Q_PROPERTY(QString appName READ appName NOTIFY appChanged)
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    Q_PROPERTY(QStringList types READ typesList NOTIFY typesChanged)
    Q_PROPERTY(int olderThanMonths READ olderThanMonths WRITE setOlderThanMonths NOTIFY olderThanMonthsChanged)
    // Derived views of the files, filter and language for the page.
    Q_PROPERTY(QVariantList kinds READ kindsVariant NOTIFY viewChanged)
    Q_PROPERTY(QVariantList rows READ rowsVariant NOTIFY viewChanged)
    Q_PROPERTY(int filteredCount READ filteredCount NOTIFY viewChanged)
    Q_PROPERTY(int moreCount READ moreCount NOTIFY viewChanged)
    Q_PROPERTY(QString moreText READ moreText NOTIFY viewChanged)
    Q_PROPERTY(QString actionInfo READ actionInfo NOTIFY viewChanged)
    Q_PROPERTY(QVariantMap emptyState READ emptyState NOTIFY viewChanged)

public:
    static constexpr int shownRows = 60;

    explicit ChatModel(QObject *parent = nullptr);
    ~ChatModel() override;

    // Published state.
    const std::optional<ChatCleaner::ChatApp> &app() const { return m_app; }
    QString appId() const { return m_app ? m_app->id : QString(); }
    QString appName() const { return m_app ? m_app->name : QString(); }
    const QList<ChatCleaner::ChatFile> &files() const { return m_files; }
    bool scanning() const { return m_scanning; }
    const QSet<ChatCleaner::FileType> &types() const { return m_types; }
    QStringList typesList() const;
    int olderThanMonths() const { return m_olderThanMonths; }
    void setOlderThanMonths(int months);
    void setTypes(const QSet<ChatCleaner::FileType> &types);
    Q_INVOKABLE void toggleType(const QString &raw);
    // All four kinds, or none.
    Q_INVOKABLE void setAllTypes(bool on);

    // Makes `app` current and scans it; an earlier scan still running is
    // stopped and its result dropped.
    void select(const ChatCleaner::ChatApp &app);
    // The app with this identifier (exact match); unknown ones do nothing.
    Q_INVOKABLE void selectId(const QString &id);

    // The moment `olderThanMonths` calendar months before now (now for 0).
    QDateTime cutoffDate() const;
    // Files of a chosen kind dated strictly before the cut-off, largest first.
    QList<ChatCleaner::ChatFile> filteredFiles() const;
    qint64 totalSize() const;
    qint64 sizeOfType(ChatCleaner::FileType type) const;
    int countOfType(ChatCleaner::FileType type) const;

    // The sum of `size` over any list of records that carry one.
    template<typename List>
    static qint64 totalItemSize(const List &items)
    {
        qint64 sum = 0;
        for (const auto &item : items)
            sum += item.size;
        return sum;
    }

    // Removes `filteredFiles` through the deletion engine (each with its
    // scan-time snapshot) under the clean-up title of the app, announces the
    // result and drops the removed files from the list.
    QFuture<void> clean();
    Q_INVOKABLE void startClean() { clean(); }
    static QString cleanTitle(const QString &appName);

    // The applications the page offers (installed, or with data on disk),
    // looked up on a worker.
    const QList<ChatCleaner::ChatApp> &presentApps() const { return m_presentApps; }
    Q_INVOKABLE void refreshPresentApps();
    QFuture<void> refreshPresentAppsFuture();

    // Tests may replace the walk (it still runs on a worker thread).
    using Scanner = std::function<QList<ChatCleaner::ChatFile>(const ChatCleaner::ChatApp &)>;
    void setScanner(Scanner scanner) { m_scanner = std::move(scanner); }
    // The scan started by the last `select`, finished once its result is
    // published or dropped.
    QFuture<void> lastScan() const { return m_lastScan; }

    // For the page.
    QVariantList presentAppsVariant() const;
    bool hostApps() const;
    QVariantList kindsVariant() const;
    QVariantList rowsVariant() const;
    int filteredCount() const { return int(m_filtered.size()); }
    int moreCount() const { return std::max(0, filteredCount() - shownRows); }
    // "n more smaller files will be cleaned too" under the rows (empty: none).
    QString moreText() const;
    QString actionInfo() const;
    QVariantMap emptyState() const;

signals:
    void presentAppsChanged();
    void appChanged();
    void scanningChanged();
    void typesChanged();
    void olderThanMonthsChanged();
    void filesChanged();
    // Anything the page derives from files, kinds, age or language changed.
    void viewChanged();
    // What the window shows for this page: clean-up reports, messages, page requests.
    void feedback(const Feedback &feedback);

private:
    void setScanning(bool scanning);
    void setFiles(const QList<ChatCleaner::ChatFile> &files);

    std::optional<ChatCleaner::ChatApp> m_app;
    QList<ChatCleaner::ChatFile> m_files;
    bool m_scanning = false;
    QSet<ChatCleaner::FileType> m_types{ChatCleaner::FileType::video, ChatCleaner::FileType::cache};
    int m_olderThanMonths = 3;
    QList<ChatCleaner::ChatApp> m_presentApps;
    QHash<QString, QString> m_appPaths; // bundle of each present app, by id
    // `filteredFiles` as of the last change of files, kinds or age.
    QList<ChatCleaner::ChatFile> m_filtered;
    QUuid m_scanGeneration;
    std::optional<Task::Token> m_scanTask;
    QFuture<void> m_lastScan;
    Scanner m_scanner;
};
