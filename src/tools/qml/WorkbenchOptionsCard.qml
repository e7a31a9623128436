pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Tools

// The workbench's options: the operation picker with the chosen operation's
// description, then that operation's own controls. Every control writes one
// field of the model's options; a changed value discards the preview.
GlassCard {
    id: card
    readonly property string operation: FileWorkbench.operation
    objectName: "workbenchOptions"
    padding: 20
    radius: 16
    enabled: !FileWorkbench.busy
    opacity: enabled ? 1 : 0.6

    readonly property var operations: [
        { value: "images", label: Lang.pick("图片处理", "Images"),
          about: Lang.pick("支持单帧图片，每张≤64MB/4000万像素。保持比例，不放大；移除原始拍摄元数据。JPEG/HEIC透明区域填白，PNG保留透明度。PNG为无损编码，输出不保证更小。",
                           "Single-frame images up to 64 MB/40 MP. Keep aspect ratio without upscaling; remove original camera metadata. JPEG/HEIC flatten transparency to white; PNG preserves alpha. PNG output may be larger.") },
        { value: "mergePDF", label: Lang.pick("合并 PDF", "Merge PDF"),
          about: Lang.pick("每批最多1000页。加密、交互表单及签名控件PDF暂不支持；合并结果不保留原文档书签与数字签名有效性。",
                           "Up to 1,000 pages. Encrypted PDFs, forms and signature widgets are unsupported. Original document bookmarks and signature validity are not retained.") },
        { value: "splitPDF", label: Lang.pick("拆分 PDF", "Split PDF"),
          about: Lang.pick("一次拆分一个PDF，最多1000页；每页独立导出时最多200页。取消勾选可把指定页面提取成一个PDF。",
                           "One PDF, up to 1,000 pages or 200 individual output files. Disable one-file-per-page to extract the selected pages into a single PDF.") },
        { value: "rename", label: Lang.pick("批量重命名", "Rename Copies"),
          about: Lang.pick("保留扩展名，按列表顺序编号；原文件和原文件夹名称保持不变。",
                           "Preserve extensions and number in list order. Original file and folder names stay unchanged.") },
        { value: "zip", label: Lang.pick("ZIP 打包", "ZIP Archive"),
          about: Lang.pick("每批最多2GB、20000项；不处理符号链接和特殊文件。ZIP不加密，请勿将其视为保密保护。",
                           "Up to 2 GB and 20,000 entries per batch. Links and special files are unsupported. ZIP archives are not encrypted.") }
    ]
    readonly property string about: {
        for (const entry of operations) {
            if (entry.value === operation)
                return entry.about
        }
        return ""
    }
    readonly property var edges: [
        { value: 0, label: Lang.pick("原尺寸", "Original") },
        { value: 640, label: "640 px" },
        { value: 1280, label: "1280 px" },
        { value: 1920, label: "1920 px" },
        { value: 2560, label: "2560 px" },
        { value: 3840, label: "3840 px" }
    ]

    Column {
        width: card.width - 40
        spacing: 14

        Row {
            spacing: 10
            SegmentedPicker {
                objectName: "operationPicker"
                width: Math.min(560, card.width - 64)
                segmentName: "operation_"
                accessibleName: Lang.pick("处理方式", "Operation")
                options: card.operations
                value: card.operation
                onPicked: v => FileWorkbench.setOption("operation", v)
            }
            Symbol {
                id: info
                objectName: "operationInfo"
                anchors.verticalCenter: parent.verticalCenter
                name: "info.circle"
                size: 14
                color: Colors.secondary
                Accessible.name: card.about
                HoverHandler { id: infoHover }
                ToolTip.visible: infoHover.hovered
                ToolTip.text: card.about
            }
        }

        // The format, the longest edge and the quality, on as many lines as
        // the card's width takes at the current text size.
        Flow {
            objectName: "imageOptions"
            visible: card.operation === "images"
            width: parent.width
            spacing: 18
            SegmentedPicker {
                objectName: "formatPicker"
                width: 160
                segmentName: "format_"
                accessibleName: Lang.pick("格式", "Format")
                options: [{ value: "jpeg", label: "JPEG" }, { value: "png", label: "PNG" }, { value: "heic", label: "HEIC" }]
                value: FileWorkbench.format
                onPicked: v => FileWorkbench.setOption("format", v)
            }
            Row {
                height: Math.max(implicitHeight, 28)
                spacing: 6
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.pick("最长边", "Max Edge")
                    font: Fonts.scaledSystem12
                    color: Colors.secondary
                }
                PickerBox {
                    id: edgePicker
                    objectName: "maxEdgePicker"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 200 - 60
                    height: 26
                    font: Fonts.scaledSystem12
                    model: card.edges
                    textRole: "label"
                    valueRole: "value"
                    currentIndex: card.edges.findIndex(e => e.value === FileWorkbench.maxEdge)
                    onActivated: FileWorkbench.setOption("maxEdge", currentValue)
                    Accessible.name: Lang.pick("最长边", "Max Edge")
                    background: Rectangle {
                        radius: 6
                        color: Theme.palette.surface
                        border.width: 1
                        border.color: Colors.alpha(Colors.base, 0.18)
                    }
                }
            }
            Row {
                objectName: "qualityRow"
                height: Math.max(implicitHeight, 28)
                visible: FileWorkbench.format !== "png"
                spacing: 6
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.pick("质量", "Quality")
                    font: Fonts.scaledSystem12
                    color: Colors.secondary
                }
                WorkbenchSlider {
                    objectName: "qualitySlider"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(80, Math.min(170, card.width - 560))
                    from: 0.1
                    to: 1.0
                    stepSize: 0.05
                    snapMode: Slider.SnapAlways
                    value: FileWorkbench.quality
                    onMoved: FileWorkbench.setOption("quality", Math.round(value * 20) / 20)
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "qualityValue"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 42
                    text: Math.floor(FileWorkbench.quality * 100 + 1e-9) + "%"
                    font: Fonts.digits(12)
                    color: Colors.primary
                }
            }
        }

        WorkbenchNote {
            visible: card.operation === "mergePDF"
            symbol: "arrow.up.arrow.down"
            text: Lang.pick("按下方列表顺序合并，使用上下箭头调整顺序", "Merge in list order; use arrows to reorder")
        }

        Row {
            objectName: "splitOptions"
            visible: card.operation === "splitPDF"
            spacing: 14
            WorkbenchField {
                objectName: "pagesField"
                width: Math.min(320, card.width - 240)
                placeholderText: Lang.pick("页码，如 1-3,5；留空为全部", "Pages, e.g. 1-3,5; blank means all")
                text: FileWorkbench.pages
                onTextEdited: FileWorkbench.setOption("pages", text)
            }
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                CheckBox {
                    objectName: "eachPageToggle"
                    anchors.verticalCenter: parent.verticalCenter
                    checked: FileWorkbench.eachPage
                    onToggled: FileWorkbench.setOption("eachPage", checked)
                    Accessible.name: eachPageLabel.text
                }
                Text {
                    id: eachPageLabel
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.pick("每页独立文件", "One file per page")
                    font: Fonts.scaledSystem12
                    color: Colors.primary
                }
            }
        }

        Column {
            objectName: "renameOptions"
            visible: card.operation === "rename"
            spacing: 8
            Row {
                spacing: 14
                WorkbenchField {
                    objectName: "prefixField"
                    width: Math.min(300, card.width - 260)
                    placeholderText: Lang.pick("名称前缀", "Name Prefix")
                    text: FileWorkbench.prefix
                    onTextEdited: FileWorkbench.setOption("prefix", text)
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.pick("起始编号 ", "Start at ") + FileWorkbench.start
                    font: Fonts.scaledSystem12
                    color: Colors.primary
                }
                SpinBox {
                    objectName: "startStepper"
                    anchors.verticalCenter: parent.verticalCenter
                    height: 26
                    from: 0
                    to: 999999
                    stepSize: 1
                    editable: true
                    font: Fonts.scaledSystem12
                    value: FileWorkbench.start
                    onValueModified: FileWorkbench.setOption("start", value)
                    Accessible.name: Lang.pick("起始编号", "Start at")
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "renameExample"
                text: Lang.pick("示例：", "Example: ") + FileWorkbench.prefix + "-"
                      + String(FileWorkbench.start).padStart(3, "0") + Lang.pick(".pdf；仅给副本改名", ".pdf; copies only")
                font: Fonts.scaledSystem10_5
                color: Colors.secondary
            }
        }

        WorkbenchNote {
            visible: card.operation === "zip"
            symbol: "archivebox"
            text: Lang.pick("保留文件夹结构；同名入口会自动区分名称",
                            "Preserve folder structure; distinguish duplicate names automatically")
        }
    }
}
