/*
 * Parses a property list with libplist into a node tree, then copies that tree recursively into Qt
 * values and frees it. Reading a file goes through the same path as reading bytes. The nodes
 * belong to the root and are released with it, while strings, data bytes, keys and the dictionary
 * iterator are handed out as separate allocations that this code must free.
 */
#include "foundation/PropertyList.h"

#include "foundation/CleanRecord.h"

#include <QFile>
#include <QVariantList>
#include <QVariantMap>
#include <cstdlib>
#include <limits>

#include <plist/plist.h>

namespace {

// Property lists may nest; a hostile file should not exhaust the stack.
constexpr int kMaxDepth = 256;

// Takes ownership of a string allocated by libplist: copies it, then frees it. Null gives a null
// QString, and free accepts null.
QString takeString(char *text)
{
    const QString s = text ? QString::fromUtf8(text) : QString();
    std::free(text);
    return s;
}

QVariant convert(plist_t node, int depth)
{
    // The root has depth 0, so values down to depth 256 are converted. A deeper one becomes an
    // invalid QVariant in its container, and the rest of the tree is kept.
    if (!node || depth > kMaxDepth)
        return QVariant();
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return QVariant(b != 0);
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        return QVariant(qint64(v)); // negative integers are stored two's complement
    }
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        return QVariant(v);
    }
    case PLIST_STRING: {
        char *text = nullptr;
        plist_get_string_val(node, &text);
        return QVariant(takeString(text));
    }
    case PLIST_DATA: {
        char *bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        const QByteArray data(bytes, qsizetype(length));
        std::free(bytes);
        return QVariant(data);
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        return QVariant(ReferenceDate::fromSecondsSince2001(double(sec) + double(usec) / 1e6));
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t n = plist_array_get_size(node);
        for (uint32_t i = 0; i < n; ++i)
            list.append(convert(plist_array_get_item(node, i), depth + 1));
        return list;
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        while (it) {
            char *key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            // The iterator pointer itself does not change in this loop, so the null key after the
            // last entry is what ends it.
            if (!key)
                break;
            map.insert(takeString(key), convert(value, depth + 1));
        }
        std::free(it);
        return map;
    }
    default:
        return QVariant();
    }
}

} // namespace

namespace PropertyList {

QVariant fromData(const QByteArray &data)
{
    // The size is narrowed to 32 bits for libplist below; a larger buffer would be cut to a wrong
    // length.
    if (data.isEmpty() || data.size() > qsizetype(std::numeric_limits<uint32_t>::max()))
        return QVariant();
    plist_t root = nullptr;
    plist_from_memory(data.constData(), uint32_t(data.size()), &root);
    if (!root)
        return QVariant();
    // Conversion copies everything out of the nodes, so the result outlives the tree freed next.
    const QVariant value = convert(root, 0);
    plist_free(root);
    return value;
}

QVariant readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QVariant();
    return fromData(file.readAll());
}

} // namespace PropertyList
