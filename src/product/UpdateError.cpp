/*
 * Builds the updater's errors, each pairing a kind with a text picked in Chinese or English at
 * that moment. Transport and file errors put a prefix before the caller's description.
 */
#include "product/UpdateError.h"

#include "foundation/Lang.h"

UpdateError UpdateError::message(const char *zh, const char *en)
{
    return {Kind::message, Lang::pick(zh, en)};
}

UpdateError UpdateError::decoding()
{
    return {Kind::decoding, Lang::pick("更新信息格式不对", "Invalid update info")};
}

UpdateError UpdateError::transport(const QString &description)
{
    return {Kind::transport, Lang::pick("网络连接失败：", "Network error: ") + description};
}

UpdateError UpdateError::timedOut()
{
    // Goes through transport(), so the English text reads "Network error: The request timed out".
    return transport(Lang::pick("请求超时", "The request timed out"));
}

// File errors name themselves as such, not as a network failure.
UpdateError UpdateError::file(const QString &description)
{
    return {Kind::file, Lang::pick("更新失败：", "Update failed: ") + description};
}

namespace UpdateErrors {

QString failureText(const UpdateError &error)
{
    // Empty for a cancellation, which carries no text.
    return error.text;
}

UpdateError serverUnavailable()
{
    return UpdateError::message("更新服务器暂时连不上", "Update server unavailable");
}

UpdateError implausible()
{
    return UpdateError::message("更新信息中的大小或校验值无效", "Invalid update size or checksum");
}

} // namespace UpdateErrors
