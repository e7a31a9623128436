#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

class ClipboardHistory;

// The clipboard page's state: the switches and choices of the clipboard
// history as the page was made (enabled, auto-paste, limit) or as the user
// defaults hold them (mode, image budget, retention), what they do when
// changed, and the history's count and notice.
class ClipboardPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY changed)
    Q_PROPERTY(bool autoPaste READ autoPaste WRITE setAutoPaste NOTIFY changed)
    Q_PROPERTY(int limit READ limit WRITE setLimit NOTIFY changed)
    Q_PROPERTY(QString recordingMode READ recordingMode WRITE setRecordingMode NOTIFY changed)
    Q_PROPERTY(int imageBudget READ imageBudget WRITE setImageBudget NOTIFY changed)
    Q_PROPERTY(int retentionDays READ retentionDays WRITE setRetentionDays NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY historyChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY historyChanged)
    Q_PROPERTY(QString recordingNotice READ recordingNotice NOTIFY historyChanged)
    Q_PROPERTY(bool accessDenied READ accessDenied CONSTANT)
    Q_PROPERTY(bool canType READ canType CONSTANT)
    Q_PROPERTY(QString modeNote READ modeNote NOTIFY changed)
    Q_PROPERTY(QVariantList modeOptions READ modeOptions CONSTANT)
    Q_PROPERTY(QVariantList budgetOptions READ budgetOptions CONSTANT)
    Q_PROPERTY(QVariantList retentionOptions READ retentionOptions CONSTANT)
    Q_PROPERTY(QVariantList limitOptions READ limitOptions CONSTANT)
public:
    // The page of the program's history.
    explicit ClipboardPage(QObject *parent = nullptr);
    explicit ClipboardPage(ClipboardHistory &history, QObject *parent = nullptr);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    bool autoPaste() const { return m_autoPaste; }
    void setAutoPaste(bool on);
    int limit() const { return m_limit; }
    void setLimit(int limit);
    QString recordingMode() const;
    void setRecordingMode(const QString &raw);
    int imageBudget() const;
    void setImageBudget(int megabytes);
    int retentionDays() const;
    void setRetentionDays(int days);

    int count() const;
    QString countText() const;
    QString recordingNotice() const;
    bool accessDenied() const;
    bool canType() const;
    // How often each mode looks at the clipboard at the power level of now.
    QString modeNote() const;

    QVariantList modeOptions() const;
    QVariantList budgetOptions() const;
    QVariantList retentionOptions() const;
    QVariantList limitOptions() const;
    // {value: n, label: "n" + the unit of the current language}.
    static QVariantMap unitOptionLabel(int n, const QString &en, const QString &zh);

    Q_INVOKABLE void openPanel();
    // The confirmed Clear History: pinned entries stay.
    Q_INVOKABLE void clearHistory();

signals:
    void changed();
    void historyChanged();

private:
    ClipboardHistory &m_history;
    bool m_enabled;
    bool m_autoPaste;
    int m_limit;
};
