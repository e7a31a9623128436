#include "design/Motion.h"

Motion *Motion::instance()
{
    static Motion *motion = new Motion;
    return motion;
}

Motion *Motion::create(QQmlEngine *, QJSEngine *)
{
    Motion *motion = instance();
    QJSEngine::setObjectOwnership(motion, QJSEngine::CppOwnership);
    return motion;
}
