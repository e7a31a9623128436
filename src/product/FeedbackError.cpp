#include "product/FeedbackError.h"

#include "foundation/Lang.h"

QString FeedbackError::description(const QString &contactHandle) const
{
    if (kind == Kind::empty)
        return Lang::pick("先写点内容吧", "Please write something first");
    // A build that names no contact has no one to add.
    if (contactHandle.isEmpty())
        return Lang::pick("没发出去，稍后再试", "Couldn't send. Please try again later");
    return Lang::pick("没发出去，稍后再试；也可以加微信 ", "Couldn't send. Please try again later, or add WeChat ")
           + contactHandle;
}
