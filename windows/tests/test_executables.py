#!/usr/bin/env python3
"""What Windows shows of the four built programs, read from the .exe files themselves.

    test_executables.py BIN_DIR
"""
import os
import sys
import unittest

import pefile

IMAGE_SUBSYSTEM_WINDOWS_GUI = 2
RT_GROUP_ICON = 14
PROGRAMS = ("logoswap.exe", "deskclock.exe", "fakefault.exe", "Tikot.exe")


def load(name):
    return pefile.PE(os.path.join(BIN_DIR, name))


def version_strings(pe):
    strings = {}
    for info in pe.FileInfo[0]:
        if info.Key == b"StringFileInfo":
            for table in info.StringTable:
                strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    return strings


class Executables(unittest.TestCase):
    def test_gui_programs_with_icons(self):
        for name in PROGRAMS:
            with self.subTest(program=name):
                pe = load(name)
                # A GUI program opens no console window when started from Explorer.
                self.assertEqual(pe.OPTIONAL_HEADER.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI)
                kinds = [entry.id for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries]
                self.assertIn(RT_GROUP_ICON, kinds)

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
