'''A UDisks2 that knows one USB stick, mounted where the parameter "mount"
says. Its unmount is refused as busy until SetBusy(false) is called.'''

import dbus

from dbusmock import mockobject

BUS_NAME = 'org.freedesktop.UDisks2'
MAIN_OBJ = '/org/freedesktop/UDisks2/Manager'
MAIN_IFACE = 'org.freedesktop.UDisks2.Manager'
SYSTEM_BUS = False

DISK = '/org/freedesktop/UDisks2/block_devices/sdb'
BLOCK = '/org/freedesktop/UDisks2/block_devices/sdb1'
DRIVE = '/org/freedesktop/UDisks2/drives/Flash_Disk'


def load(mock, parameters):
    mount = parameters.get('mount', '/media/tester/Stick')
    mock.AddMethod(MAIN_IFACE, 'GetBlockDevices', 'a{sv}', 'ao',
                   f'ret = [dbus.ObjectPath("{DISK}"), dbus.ObjectPath("{BLOCK}")]')
    # The whole disk has no file system.
    mock.AddObject(DISK, 'org.freedesktop.UDisks2.Block', {'Drive': dbus.ObjectPath(DRIVE)}, [])
    mock.AddObject(BLOCK, 'org.freedesktop.UDisks2.Filesystem',
                   {'MountPoints': dbus.Array([dbus.ByteArray(mount.encode() + b'\0')], signature='ay')},
                   [('Unmount', 'a{sv}', '',
                     'if getattr(self, "busy", True):\n'
                     '    raise dbus.exceptions.DBusException("Error unmounting: target is busy",'
                     ' name="org.freedesktop.UDisks2.Error.DeviceBusy")'),
                    ('SetBusy', 'b', '', 'self.busy = bool(args[0])')])
    mockobject.objects[BLOCK].AddProperties('org.freedesktop.UDisks2.Block', {'Drive': dbus.ObjectPath(DRIVE)})
    mock.AddObject(DRIVE, 'org.freedesktop.UDisks2.Drive', {}, [('PowerOff', 'a{sv}', '', '')])
