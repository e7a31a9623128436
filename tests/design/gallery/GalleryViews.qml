import QtQuick
import QtQuick.Window
import Vesk.Design

// Stock views: start, result and scanning views, sub-tabs, toasts, feedback,
// file rows, the action bar and the ring gauge.
Window {
    width: 1200
    height: 960
    visible: true
    color: Theme.palette.background

    SpaceBackground { anchors.fill: parent; stars: true }

    SubTabs {
        id: tabs
        x: 0
        y: 8
        width: parent.width
        selection: "junk"
        tabs: [
            { id: "junk", title: Lang.pick("系统垃圾", "System Junk"), symbol: "trash", unreadCount: 0 },
            { id: "large", title: Lang.pick("大文件", "Large Files"), symbol: "doc.fill", unreadCount: 12 },
            { id: "photos", title: Lang.pick("相似照片", "Similar Photos"), symbol: "photo.stack", unreadCount: 0 },
            { id: "chat", title: Lang.pick("聊天文件", "Chat Files"), symbol: "bubble.left.and.bubble.right.fill", unreadCount: 1 }
        ]
    }

    Row {
        id: heroes
        x: 28
        y: tabs.y + tabs.height + 12
        spacing: 16
        GlassCard {
            width: 370; height: 330; padding: 0
            StartView {
                width: 370; height: 330
                symbol: "sparkles"
                color: Theme.palette.clean
                title: Lang.pick("清理系统垃圾", "Clean System Junk")
                detail: Lang.pick("扫描缓存、日志和临时文件，清理前会先让你确认。", "Scans caches, logs and temporary files; nothing is removed before you confirm.")
                button: Lang.pick("开始扫描", "Start Scan")
            }
        }
        GlassCard {
            width: 370; height: 330; padding: 0
            ScanningView {
                width: 370; height: 330
                title: Lang.pick("正在扫描缓存…", "Scanning caches…")
                detail: Lang.pick("已找到 1,204 项", "1,204 items found")
                color: Theme.palette.space
                path: "~/Library/Caches/com.example.browser/Cache_Data/very/long/path/that/is/cut/in/the/middle/f_000123"
            }
        }
        GlassCard {
            width: 370; height: 330; padding: 0
            ResultSummaryView {
                width: 370; height: 330
                title: Lang.pick("已清理 2.4 GB", "Cleaned 2.4 GB")
                lines: [Lang.pick("移到废纸篓 1,204 项", "1,204 items moved to the Trash"), Lang.pick("3 项被跳过", "3 items skipped")]
                actionTitle: Lang.pick("再次扫描", "Scan Again")
            }
        }
    }

    Column {
        x: 28
        y: heroes.y + heroes.height + 18
        width: parent.width - 56
        spacing: 12

        Row {
            spacing: 18
            SectionTitle { text: Lang.pick("反馈", "Feedback") }
            CleanupPulse {
                feedbackId: "f1"
                CleanupFeedbackBadge {
                    feedback: ({ id: "f1", title: Lang.pick("已释放 512 MB", "512 MB freed"), detail: "", symbol: "checkmark.circle.fill" })
                }
            }
            CleanupFeedbackBadge {
                feedback: ({ id: "f2", title: Lang.pick("2 项未能清理", "2 items could not be cleaned"), detail: "", symbol: "exclamationmark.triangle.fill" })
            }
            RingGauge {
                width: 56; height: 56; lineWidth: 8
                segments: [{ value: 0.25, color: Theme.palette.clean }, { value: 0.5, color: Theme.palette.space }, { value: 0.1, color: Theme.palette.apps }]
            }
            RingGauge { width: 56; height: 56; lineWidth: 8; segments: [] }
            Thumbnail { size: 56; url: "file:///nonexistent/file.xyz"; fallback: "photo" }
        }

        Row {
            spacing: 0
            x: -16
            ToastView {
                toast: ({ id: "t1", title: Lang.pick("已清理 1.2 GB", "Cleaned 1.2 GB"), detail: Lang.pick("已移到废纸篓，可以撤销", "Moved to the Trash; you can undo"), symbol: "checkmark.circle.fill", recordID: "r1", inTrash: true })
            }
            ToastView {
                toast: ({ id: "t2", title: Lang.pick("有 2 项需要管理员权限", "2 items need administrator rights"), detail: "", symbol: "exclamationmark.triangle.fill", recordID: "", inTrash: false })
            }
        }

        GlassCard {
            width: parent.width
            padding: 12
            Column {
                width: parent.width
                FileRow {
                    width: parent.width
                    item: ({ url: "file:///home/user/Library/Caches/com.example.app/data.bin", size: 734003200, note: Lang.pick("30 天未用", "Unused for 30 days"), selected: true })
                }
                FileRow {
                    width: parent.width
                    item: ({ url: "file:///opt/downloads/Installer-with-a-very-long-name-that-needs-cutting-in-the-middle-v2.4.1.dmg", size: 1200000, selected: false })
                }
            }
        }

        ActionBar {
            width: parent.width
            info: Lang.pick("已选 2 项，共 735.2 MB", "2 items selected, 735.2 MB")
            buttonTitle: Lang.pick("清理", "Clean")
            symbol: "trash"
            selectAll: ({ allSelected: false, title: "", help: "", set: function (v) {} })
        }
        ActionBar {
            width: parent.width
            info: Lang.pick("正在移到废纸篓…", "Moving to the Trash…")
            buttonTitle: Lang.pick("删除", "Delete")
            symbol: "trash"
            tint: Colors.red
            busy: true
            selectAll: ({ allSelected: true, title: "", help: "", set: function (v) {} })
        }
    }
}
