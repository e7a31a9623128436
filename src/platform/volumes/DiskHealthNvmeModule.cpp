// The NVMe health log (libnvme), built as the module "vesk_nvme" that a
// disk's health report loads when first asked: libnvme and the libraries it
// links (libcrypto, json-c) are not loaded at start.
#include <QtGlobal>
#include <libnvme.h>

// Reads the controller's SMART / health log (all namespaces) open at `fd`
// into the 512 bytes at `page`: 1 on success.
extern "C" Q_DECL_EXPORT int vesk_nvme_smart_log(int fd, void *page)
{
    static_assert(sizeof(nvme_smart_log) == 512);
    return nvme_get_log_smart(fd, NVME_NSID_ALL, false, static_cast<nvme_smart_log *>(page)) == 0 ? 1 : 0;
}
