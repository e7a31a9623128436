#pragma once

#include "cleaning/JunkIndexList.h"
#include "cleaning/JunkSelection.h"

#include <QHash>
#include <QtQml/qqmlregistration.h>

class JunkPage;

// One section's category cards (Recommended or Needs Review). Rows are
// category indices of the junk model; a change of selection or expansion
// updates the rows in place, a change of which categories show resets them.
class JunkCategoryList : public JunkIndexList
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the junk page")

public:
    enum Role {
        CategoryIndexRole = Qt::UserRole + 1,
        CategoryIdRole,
        TitleRole,
        SubtitleRole,
        SymbolRole,
        ColorRole,
        SizeTextRole,
        SelectionLineRole,
        SelectedCountRole,
        TriStateRole, // 0 on, 1 mixed, 2 off
        TriDisabledRole,
        TriLabelRole,
        ExpandedRole,
        WarningRole,
        WarningHelpRole,
        ReviewRole,
        AccessibleLabelRole,
    };
    Q_ENUM(Role)

    JunkCategoryList(JunkPage *page, bool review);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    // A category's counts, worked out once per update for all its roles.
    JunkSelection::Tally tally(int category) const;
    void forget() override { m_tallies.clear(); }

    bool m_review;
    mutable QHash<int, JunkSelection::Tally> m_tallies;
};
