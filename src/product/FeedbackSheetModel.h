#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

class FeedbackCenter;

// The editing state of one feedback sheet: its tab, the kind, the text and
// contact being written, and the outcome of the last send. A sheet is made
// afresh at each opening; the centre and its list outlive it. Replies shown
// on the My Feedback tab count as seen at once. Main thread.
class FeedbackSheetModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(int kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(QString content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(QString contact READ contact WRITE setContact NOTIFY contactChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY noticeChanged)
    Q_PROPERTY(QString error READ error NOTIFY noticeChanged)
    Q_PROPERTY(bool sent READ sent NOTIFY noticeChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY noticeChanged)
    Q_PROPERTY(QString counterText READ counterText NOTIFY contentChanged)
    // label, mark, title and placeholder of each kind, in the sheet's order.
    Q_PROPERTY(QVariantList kinds READ kinds CONSTANT)
    Q_PROPERTY(QString myFeedbackTitle READ myFeedbackTitle NOTIFY unreadChanged)

public:
    // On the program's feedback centre.
    explicit FeedbackSheetModel(QObject *parent = nullptr);
    FeedbackSheetModel(FeedbackCenter &center, QObject *parent);
    ~FeedbackSheetModel() override;

    int tab() const { return m_tab; }
    void setTab(int tab);
    int kind() const { return m_kind; }
    void setKind(int kind);
    QString content() const { return m_content; }
    // An edit: cut to 2,000 characters, and the last send's notice goes.
    void setContent(const QString &content);
    QString contact() const { return m_contact; }
    void setContact(const QString &contact);
    bool sending() const { return m_sending; }
    QString error() const { return m_error; }
    bool sent() const { return m_sent; }
    bool canSend() const;
    QString counterText() const;
    QVariantList kinds() const;
    QString myFeedbackTitle() const;

    // The sheet came on screen: unread replies open My Feedback, and a
    // refresh starts. True when the editor should take the keyboard.
    Q_INVOKABLE bool appeared();
    Q_INVOKABLE void send();

signals:
    void tabChanged();
    void kindChanged();
    void contentChanged();
    void contactChanged();
    void noticeChanged();
    void unreadChanged();

private:
    void seeReplies();

    QPointer<FeedbackCenter> m_center;
    int m_tab = 0;
    int m_kind = 0;
    QString m_content;
    QString m_contact;
    bool m_sending = false;
    QString m_error;
    bool m_sent = false;
};
