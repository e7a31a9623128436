/*
 * Hands QML the one Motion object, kept under C++ ownership so no engine deletes it.
 */
#include "design/Motion.h"

Motion *Motion::shared()
{
    static Motion *motion = new Motion;
    return motion;
}

Motion *Motion::create(QQmlEngine *, QJSEngine *)
{
    Motion *motion = shared();
    QJSEngine::setObjectOwnership(motion, QJSEngine::CppOwnership);
    return motion;
}

#include "moc_Motion.cpp"
