import QtQuick
import Vesk.Capture

// The capture page as the window loads it, over the program's one studio.
CaptureStudioView {
    studio: CapturePages.studio
}
