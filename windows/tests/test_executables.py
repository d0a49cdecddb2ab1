#!/usr/bin/env python3
"""What Windows shows of the four built programs, read from the .exe files themselves.

    test_executables.py BIN_DIR
"""
import os
import re
import sys
import unittest

import pefile

IMAGE_SUBSYSTEM_WINDOWS_GUI = 2
RT_GROUP_ICON = 14
RT_MANIFEST = 24
# Each program's file and the name Explorer and Task Manager show for it.
PROGRAMS = {
    "logoswap.exe": "Startovka",
    "deskclock.exe": "Zorivka",
    "fakefault.exe": "korbel",
    "Tikot.exe": "Tikot",
}
# The identifiers of Windows Vista, 7, 8, 8.1 and 10 (and 11) in a manifest's compatibility list.
SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
}


def load(name):
    return pefile.PE(os.path.join(BIN_DIR, name))


def version_strings(pe):
    strings = {}
    for info in getattr(pe, "FileInfo", [[]])[0]:
        if info.Key == b"StringFileInfo":
            for table in info.StringTable:
                strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    return strings


def manifests(pe):
    """The texts of the executable's RT_MANIFEST resources, by resource id."""
    found = {}
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id != RT_MANIFEST:
            continue
        for resource in kind.directory.entries:
            for language in resource.directory.entries:
                data = language.data.struct
                found[resource.id] = pe.get_data(data.OffsetToData, data.Size).decode("utf-8")
    return found


class Executables(unittest.TestCase):
    def test_gui_programs_with_icons(self):
        for name in PROGRAMS:
            with self.subTest(program=name):
                pe = load(name)
                # A GUI program opens no console window when started from Explorer.
                self.assertEqual(pe.OPTIONAL_HEADER.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI)
                kinds = [entry.id for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries]
                self.assertIn(RT_GROUP_ICON, kinds)

    def test_manifests(self):
        # Resource 1 is the manifest Windows reads when it starts the program. Startovka can do
        # nothing without writing C:\logo.sys, so it asks for an administrator's rights; the
        # others run with the rights of whoever starts them.
        for name, level in (("logoswap.exe", "requireAdministrator"), ("deskclock.exe", "asInvoker"),
                            ("fakefault.exe", "asInvoker"), ("Tikot.exe", "asInvoker")):
            with self.subTest(program=name):
                manifest = manifests(load(name)).get(1)
                self.assertIsNotNone(manifest, "no application manifest")
                self.assertRegex(manifest, r'<requestedExecutionLevel level="%s" uiAccess="false"/>' % level)
                self.assertEqual(set(re.findall(r'<supportedOS Id="([^"]+)"/>', manifest)), SUPPORTED_OS)
                # The awareness Qt's windows platform sets at start, so that the manifest and
                # the program agree: per-monitor version 2, else per monitor.
                self.assertRegex(manifest, r">PerMonitorV2, PerMonitor</dpiAwareness>")
                self.assertRegex(manifest, r">true/pm</dpiAware>")
                self.assertNotIn("Microsoft.Windows.Common-Controls", manifest)

    def test_version_resources(self):
        for name, description in PROGRAMS.items():
            with self.subTest(program=name):
                strings = version_strings(load(name))
                self.assertEqual(strings.get("FileDescription"), description)
                self.assertEqual(strings.get("CompanyName"), "czdesk")
                self.assertEqual(strings.get("LegalCopyright"), "Copyright (C) 2026 The czdesk authors")
                self.assertEqual(strings.get("OriginalFilename"), name)

    def test_tikot_version_resource(self):
        pe = load("Tikot.exe")
        fixed = pe.VS_FIXEDFILEINFO[0]
        self.assertEqual((fixed.FileVersionMS, fixed.FileVersionLS), (0x00010000, 0))
        self.assertEqual((fixed.ProductVersionMS, fixed.ProductVersionLS), (0x00010000, 0))
        strings = version_strings(pe)
        self.assertEqual(strings.get("FileVersion"), "1.00")
        self.assertEqual(strings.get("ProductVersion"), "1.00")
        self.assertEqual(strings.get("ProductName"), "Tikot")
        self.assertEqual(strings.get("InternalName"), "Tikot")


if __name__ == "__main__":
    BIN_DIR = sys.argv.pop(1)
    unittest.main(verbosity=2)
