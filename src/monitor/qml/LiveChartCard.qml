import QtQuick
import Vesk.Design

// A live figure: its title, the value as a whole percent with a caption, and
// an area chart of the recent history (0 … 100 %), drawn without animation.
// `chart` holds { text, detail, series, xMax }.
GlassCard {
    id: card
    property string title
    property var chart: ({})
    property color lineColor: Theme.palette.accent
    padding: 18
    radius: 16

    onChartChanged: plot.requestPaint()

    Column {
        width: parent.width
        spacing: 4
        Text {
            textFormat: Text.PlainText
            text: card.title
            font: Fonts.system(13, Font.DemiBold)
            color: Colors.secondary
        }
        Row {
            width: parent.width
            // A caption on two lines reaches below the figure.
            height: Math.max(value.height, detail.y + detail.height)
            spacing: 8
            Text {
                id: value
                textFormat: Text.PlainText
                objectName: card.objectName + "Value"
                text: card.chart.text || "0%"
                font: Fonts.system(32, Font.DemiBold)
                color: Colors.primary
            }
            // The caption keeps to the card in a narrow window, going on to
            // another line rather than being cut.
            Text {
                id: detail
                textFormat: Text.PlainText
                objectName: card.objectName + "Detail"
                anchors.baseline: value.baseline
                width: parent.width - value.width - parent.spacing
                text: card.chart.detail || ""
                font: Fonts.system(12, Font.Medium)
                color: Colors.secondary
                wrapMode: Text.Wrap
            }
        }
        Canvas {
            id: plot
            objectName: card.objectName + "Plot"
            width: parent.width
            height: 96
            onWidthChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                const series = card.chart.series || []
                if (series.length === 0)
                    return
                const xMax = Math.max(1, card.chart.xMax || 1)
                const px = i => i / xMax * width
                const py = v => height - Math.max(0, Math.min(1, v)) * (height - 2) - 1
                ctx.beginPath()
                ctx.moveTo(px(0), py(series[0]))
                for (let i = 1; i < series.length; ++i)
                    ctx.lineTo(px(i), py(series[i]))
                ctx.lineWidth = 2.2
                ctx.lineJoin = "round"
                ctx.lineCap = "round"
                ctx.strokeStyle = card.lineColor
                ctx.stroke()
                ctx.lineTo(px(series.length - 1), height)
                ctx.lineTo(px(0), height)
                ctx.closePath()
                const fill = ctx.createLinearGradient(0, 0, 0, height)
                fill.addColorStop(0, Qt.rgba(card.lineColor.r, card.lineColor.g, card.lineColor.b, 0.3))
                fill.addColorStop(1, Qt.rgba(card.lineColor.r, card.lineColor.g, card.lineColor.b, 0))
                ctx.fillStyle = fill
                ctx.fill()
            }
        }
    }
}
