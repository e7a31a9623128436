'''A UDisks2 that knows four drives and what SMART says of the ATA ones:
sda reads well, sdb is failing, sdc has SMART off and nvme0n1 is not ATA.'''

import dbus

from dbusmock import mockobject

BUS_NAME = 'org.freedesktop.UDisks2'
MAIN_OBJ = '/org/freedesktop/UDisks2/Manager'
MAIN_IFACE = 'org.freedesktop.UDisks2.Manager'
SYSTEM_BUS = False

ATA = 'org.freedesktop.UDisks2.Drive.Ata'


def add_drive(mock, device, drive, ata):
    drive_path = '/org/freedesktop/UDisks2/drives/' + drive
    mock.AddObject('/org/freedesktop/UDisks2/block_devices/' + device, 'org.freedesktop.UDisks2.Block',
                   {'Drive': dbus.ObjectPath(drive_path)}, [])
    mock.AddObject(drive_path, 'org.freedesktop.UDisks2.Drive', {'Model': drive}, [])
    if ata is not None:
        mockobject.objects[drive_path].AddProperties(ATA, {
            'SmartSupported': dbus.Boolean(ata[0]),
            'SmartEnabled': dbus.Boolean(ata[1]),
            'SmartUpdated': dbus.UInt64(ata[2]),
            'SmartFailing': dbus.Boolean(ata[3]),
        })


def load(mock, parameters):
    mock.AddMethod(MAIN_IFACE, 'GetBlockDevices', 'a{sv}', 'ao', 'ret = []')
    add_drive(mock, 'sda', 'Good_SSD', (True, True, 1700000000, False))
    add_drive(mock, 'sdb', 'Old_HDD', (True, True, 1700000000, True))
    add_drive(mock, 'sdc', 'Quiet_HDD', (True, False, 0, False))
    add_drive(mock, 'nvme0n1', 'Fast_NVMe', None)
    # A device-mapper layer has no drive.
    mock.AddObject('/org/freedesktop/UDisks2/block_devices/dm_2d0', 'org.freedesktop.UDisks2.Block',
                   {'Drive': dbus.ObjectPath('/')}, [])
