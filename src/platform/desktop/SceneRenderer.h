#pragma once

#include <QString>

namespace platform {

// Whether the window should be drawn by Qt Quick's software renderer rather
// than through OpenGL. Without a graphics processor (no render node under
// `deviceFolder`, as in a virtual machine or a remote session) OpenGL is
// emulated on the processor: compiling its shaders and rasterising every frame
// costs several times the processor time and a hundred megabytes more than
// painting the same scene directly. A renderer the user chose
// (QT_QUICK_BACKEND, QSG_RHI_BACKEND) is left alone; LIBGL_ALWAYS_SOFTWARE
// says the same as a missing render node.
bool prefersSoftwareRenderer(const QString &deviceFolder = QStringLiteral("/dev/dri"));

} // namespace platform
