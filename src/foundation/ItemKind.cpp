/*
 * Looks up the title, symbol and colour of a removable item's kind in one constant table, indexed
 * directly by the case's number. A compile-time check ties the table's order to the enumeration,
 * since the lookup itself checks nothing. Raw text takes another path, through the names of the
 * cases, so a new case needs a table row and a higher count but no raw text of its own.
 */
#include "foundation/ItemKind.h"

#include "foundation/EnumKeys.h"
#include "foundation/Lang.h"
#include "foundation/NamedColor.h"

namespace {

struct KindRow
{
    ItemKind::Value kind;
    const char *en;
    const char *zh;
    const char *symbol;
    // Alpha is the top byte: 0x99 in the last row is 153 of 255, or 60% opaque.
    QRgb color;
};

// Indexed by ItemKind::Value; the raw text is the case name.
constexpr KindRow kRows[ItemKind::count] = {
    {ItemKind::app, "Application", "应用程序", "app.dashed", NamedColor::rgb::blue},
    {ItemKind::cache, "Caches", "缓存", "archivebox.fill", NamedColor::rgb::orange},
    {ItemKind::appSupport, "Application Support", "应用支持文件", "folder.fill", NamedColor::rgb::indigo},
    {ItemKind::preferences, "Preferences", "偏好设置", "gearshape.fill", NamedColor::rgb::gray},
    {ItemKind::container, "Containers", "沙盒容器", "shippingbox.fill", NamedColor::rgb::teal},
    {ItemKind::groupContainer, "Group Containers", "共享容器", "square.stack.3d.up.fill", NamedColor::rgb::cyan},
    {ItemKind::savedState, "Saved State", "窗口状态", "macwindow", NamedColor::rgb::mint},
    {ItemKind::logs, "Logs", "日志", "doc.text.fill", NamedColor::rgb::brown},
    {ItemKind::webData, "Web Data / Cookies", "网页数据 / Cookies", "globe", NamedColor::rgb::green},
    {ItemKind::launchItem, "Launch Items", "启动项 / 后台服务", "bolt.fill", NamedColor::rgb::yellow},
    {ItemKind::receipt, "Install Receipts", "安装收据", "receipt.fill", NamedColor::rgb::purple},
    {ItemKind::temp, "Temporary Files", "临时文件", "clock.arrow.circlepath", NamedColor::rgb::pink},
    {ItemKind::crash, "Crash Reports", "崩溃报告", "exclamationmark.triangle.fill", NamedColor::rgb::red},
    {ItemKind::other, "Other", "其他", "doc.fill", 0x993C3C43}, // the secondary label colour
};

constexpr bool rowsInDeclarationOrder()
{
    // Rows left out at the end are zero-filled and read as app (0), so they fail here as swapped
    // rows do.
    for (int i = 0; i < ItemKind::count; ++i) {
        if (kRows[i].kind != i)
            return false;
    }
    return true;
}
static_assert(rowsInDeclarationOrder(), "kRows is indexed by ItemKind::Value");

const KindRow &row(ItemKind kind)
{
    return kRows[kind.value()];
}

} // namespace

QString ItemKind::rawValue() const
{
    return EnumKeys::name(m_value);
}

std::optional<ItemKind> ItemKind::fromRawValue(const QString &raw)
{
    if (const std::optional<Value> value = EnumKeys::fromName<Value>(raw))
        return ItemKind(*value);
    return std::nullopt;
}

const std::array<ItemKind, ItemKind::count> &ItemKind::allCases()
{
    static const std::array<ItemKind, count> all = [] {
        std::array<ItemKind, count> a;
        // The cast relies on the cases running from 0 without gaps.
        for (int i = 0; i < count; ++i)
            a[i] = ItemKind(static_cast<Value>(i));
        return a;
    }();
    return all;
}

QString ItemKind::title() const
{
    // The Chinese text goes first here, though the row holds English first.
    return Lang::pick(row(*this).zh, row(*this).en);
}

QString ItemKind::symbol() const
{
    return QString::fromLatin1(row(*this).symbol);
}

QColor ItemKind::color() const
{
    // fromRgba keeps the alpha; fromRgb would make the translucent colour of other opaque.
    return QColor::fromRgba(row(*this).color);
}

#include "moc_ItemKind.cpp"
