#pragma once

#include <QObject>
#include <QTranslator>

// Qt's own texts (the buttons of its file dialogs, "OK", "Cancel" and the
// like) in the user's language: Qt's Chinese catalogue is installed while the
// language is Chinese and taken out again for English.
class QtTexts : public QObject
{
public:
    explicit QtTexts(QObject *parent = nullptr);
    ~QtTexts() override;

private:
    void apply();

    QTranslator m_chinese;
    bool m_installed = false;
};
