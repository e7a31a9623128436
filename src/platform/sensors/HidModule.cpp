// hidapi, built as the module "vesk_hidapi": the lid sensor reads the
// hinge's reports through the table of calls it hands over.
#include "platform/sensors/HidLibrary.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT const platform::HidLibrary *vesk_hidapi_library()
{
    static const platform::HidLibrary library{&hid_init,      &hid_exit,  &hid_enumerate,         &hid_free_enumeration,
                                              &hid_open_path, &hid_close, &hid_get_feature_report};
    return &library;
}
