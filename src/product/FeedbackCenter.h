#pragma once

#include "product/FeedbackError.h"
#include "product/FeedbackItem.h"
#include "product/FeedbackKind.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>
#include <variant>

class QNetworkAccessManager;

// The feedback channel: sends a piece of feedback to the hosted back end,
// remembers the identifiers of what this installation sent (the only link
// to its records: there are no accounts), fetches those records again with
// the developers' replies, keeps the last list for offline display and
// tracks which replies the user has seen. The back end's address (https
// only), its publishable key and the maker's contact handle are deployment
// settings, empty unless the build sets them; with no address nothing is
// sent and a send reports the failure. The key is never logged. Main thread.
class FeedbackCenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool showSheet READ showSheet WRITE setShowSheet NOTIFY showSheetChanged)
    // The items as the list shows them: id, badge, date, content, hasReply,
    // reply, replyDate.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY itemsChanged)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY itemsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY loadFailedChanged)
    Q_PROPERTY(int unreadReplies READ unreadReplies NOTIFY unreadRepliesChanged)
    Q_PROPERTY(QString deviceLine READ deviceLine CONSTANT)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)

public:
    struct Settings
    {
        // The back end's base address, to which "/rest/v1/rpc/<function>" is
        // appended; only "https" is used.
        QString address;
        QByteArray key;
        QString contactHandle;
        // The root the machine's facts are read under ("/" on the host).
        QString machineRoot = QStringLiteral("/");
    };
    using Answer = std::variant<QByteArray, FeedbackError>;

    // The product's deployment settings, as the build set them.
    static Settings productSettings();

    explicit FeedbackCenter(Settings settings, QObject *parent = nullptr);
    ~FeedbackCenter() override;
    // The program's feedback centre, or the one a test installed.
    static FeedbackCenter &shared();
    // Takes no ownership; nullptr returns to the program's own centre.
    static void install(FeedbackCenter *center);
    static FeedbackCenter *create(QQmlEngine *, QJSEngine *);

    bool showSheet() const { return m_showSheet; }
    void setShowSheet(bool show);
    const QList<FeedbackItem> &items() const { return m_items; }
    QVariantList rows() const;
    int itemCount() const { return int(m_items.size()); }
    bool loading() const { return m_loading; }
    bool loadFailed() const { return m_loadFailed; }
    const QSet<QString> &seen() const { return m_seen; }
    int unreadReplies() const;
    // "Pemmo 2.4.0 (240); Debian GNU/Linux 12.0.0; <model> <processor>":
    // no user or host name, path or serial.
    QString deviceLine() const;
    QString versionText() const;
    const QString &contactHandle() const { return m_settings.contactHandle; }

    // Shows the sheet and records its opening.
    Q_INVOKABLE void openSheet();
    // Fetches this installation's records with their replies. Without force
    // nothing is asked while the network features are off. A refresh asked
    // for while one runs is dropped; `done` runs when this one ends.
    Q_INVOKABLE void refresh(bool force);
    void refresh(bool force, std::function<void()> done);
    // Sends one piece of feedback: content cut to 2,000 and contact to 200
    // user-perceived characters, both trimmed. `done` gets nothing once the
    // record is kept here and the refresh after it has ended, or the error.
    void submit(FeedbackKind kind, const QString &content, const QString &contact,
                std::function<void(std::optional<FeedbackError>)> done);
    // Every current reply counts as seen.
    Q_INVOKABLE void markRepliesSeen();

    // The identifiers of what this installation sent, newest first.
    static QStringList storedIDs();
    void saveCache();
    // One remote function of the back end, posted with its JSON body.
    void callRPC(const QString &function, const QJsonObject &body, std::function<void(Answer)> done);

    // The first `count` user-perceived characters of `text`, and how many it has.
    static QString firstCharacters(const QString &text, int count);
    static int characterCount(const QString &text);

    static constexpr int maxIDs = 20;
    static constexpr int maxContent = 2000;
    static constexpr int maxContact = 200;

signals:
    void showSheetChanged();
    void itemsChanged();
    void loadingChanged();
    void loadFailedChanged();
    void unreadRepliesChanged();

private:
    // Not for QML: its singleton is the shared centre (Qt 6.4 would make one
    // with a public default constructor).
    explicit FeedbackCenter(QObject *parent = nullptr);
    void setItems(QList<FeedbackItem> items);
    void setLoading(bool loading);
    void setLoadFailed(bool failed);
    void merge(const QStringList &ids, const QList<FeedbackItem> &fetched);
    void finishSubmit(FeedbackKind kind, const QString &content, const QByteArray &answer,
                      std::function<void(std::optional<FeedbackError>)> done);
    QNetworkAccessManager &network();

    Settings m_settings;
    bool m_showSheet = false;
    QList<FeedbackItem> m_items;
    bool m_loading = false;
    bool m_loadFailed = false;
    QSet<QString> m_seen;
    mutable QString m_deviceLine;
    QNetworkAccessManager *m_network = nullptr;
};
