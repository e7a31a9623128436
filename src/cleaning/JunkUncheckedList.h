#pragma once

#include "cleaning/JunkIndexList.h"
#include <QtQml/qqmlregistration.h>

class JunkPage;

// The categories with places that could not be read, or whose scan was cancelled.
class JunkUncheckedList : public JunkIndexList
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the junk page")

public:
    static constexpr int pathCap = 100;
    enum Role {
        CategoryIdRole = Qt::UserRole + 1,
        TitleRole,
        SymbolRole,
        ColorRole,
        DetailRole,
        NeedsFDARole,
        HasPathsRole,
        PathsRole,
        ReasonRole,  // the category's reason
        ReasonsRole, // one per path of PathsRole: the path's own reason, else the category's
    };

    explicit JunkUncheckedList(JunkPage *page);
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};
