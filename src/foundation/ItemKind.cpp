#include "foundation/ItemKind.h"

#include "foundation/Lang.h"

namespace {

struct KindRow
{
    const char *raw;
    const char *en;
    const char *zh;
    const char *symbol;
    QRgb color; // the system's standard named colours (light appearance)
};

// Indexed by ItemKind::Value.
constexpr KindRow kRows[ItemKind::count] = {
    {"app", "Application", "应用程序", "app.dashed", 0xFF007AFF},                          // blue
    {"cache", "Caches", "缓存", "archivebox.fill", 0xFFFF9500},                            // orange
    {"appSupport", "Application Support", "应用支持文件", "folder.fill", 0xFF5856D6},      // indigo
    {"preferences", "Preferences", "偏好设置", "gearshape.fill", 0xFF8E8E93},              // gray
    {"container", "Containers", "沙盒容器", "shippingbox.fill", 0xFF30B0C7},               // teal
    {"groupContainer", "Group Containers", "共享容器", "square.stack.3d.up.fill", 0xFF32ADE6}, // cyan
    {"savedState", "Saved State", "窗口状态", "macwindow", 0xFF00C7BE},                    // mint
    {"logs", "Logs", "日志", "doc.text.fill", 0xFFA2845E},                                 // brown
    {"webData", "Web Data / Cookies", "网页数据 / Cookies", "globe", 0xFF34C759},          // green
    {"launchItem", "Launch Items", "启动项 / 后台服务", "bolt.fill", 0xFFFFCC00},          // yellow
    {"receipt", "Install Receipts", "安装收据", "receipt.fill", 0xFFAF52DE},               // purple
    {"temp", "Temporary Files", "临时文件", "clock.arrow.circlepath", 0xFFFF2D55},         // pink
    {"crash", "Crash Reports", "崩溃报告", "exclamationmark.triangle.fill", 0xFFFF3B30},   // red
    {"other", "Other", "其他", "doc.fill", 0x993C3C43},                                    // secondary label
};

const KindRow &row(ItemKind kind)
{
    return kRows[kind.value()];
}

} // namespace

QString ItemKind::rawValue() const
{
    return QString::fromLatin1(row(*this).raw);
}

std::optional<ItemKind> ItemKind::fromRawValue(const QString &raw)
{
    for (int i = 0; i < count; ++i) {
        if (raw == QLatin1String(kRows[i].raw))
            return ItemKind(static_cast<Value>(i));
    }
    return std::nullopt;
}

const std::array<ItemKind, ItemKind::count> &ItemKind::allCases()
{
    static const std::array<ItemKind, count> all = [] {
        std::array<ItemKind, count> a;
        for (int i = 0; i < count; ++i)
            a[i] = ItemKind(static_cast<Value>(i));
        return a;
    }();
    return all;
}

QString ItemKind::title() const
{
    return Lang::pick(row(*this).zh, row(*this).en);
}

QString ItemKind::symbol() const
{
    return QString::fromLatin1(row(*this).symbol);
}

QColor ItemKind::color() const
{
    return QColor::fromRgba(row(*this).color);
}
