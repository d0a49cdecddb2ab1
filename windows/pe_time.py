#!/usr/bin/env python3
"""Gives stripped Windows executables and DLLs one time stamp, so that two builds of the same
sources give the same files: the linker and strip write the time they ran into the file header.

    pe_time.py SECONDS FILE...

Writes SECONDS (the source date) as the header's time stamp and the checksum anew where the file
had one.
"""
import sys

import pefile


def main():
    stamp = int(sys.argv[1])
    for path in sys.argv[2:]:
        pe = pefile.PE(path)
        pe.FILE_HEADER.TimeDateStamp = stamp
        if pe.OPTIONAL_HEADER.CheckSum:
            data = pe.write()
            pe.close()
            pe = pefile.PE(data=data)
            pe.OPTIONAL_HEADER.CheckSum = pe.generate_checksum()
        data = pe.write()
        pe.close()
        with open(path, "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
