"""A flattened device tree holding only /chosen/bootargs, for QEMU's Raspberry Pi 3
model: it hands the image its boot arguments only through a device tree (QEMU adds
/memory, and puts -append's text in /chosen/bootargs when -append is given).
`python3 scripts/boot_dtb.py OUT [BOOTARGS]` writes one to OUT."""
import struct
import sys


def device_tree(bootargs):
    def be32(*words):
        return b"".join(struct.pack(">I", w) for w in words)

    def pad(b):
        return b + b"\0" * (-len(b) % 4)
    strings = b"#address-cells\0#size-cells\0bootargs\0"
    arg = bootargs.encode() + b"\0"
    body = (be32(1) + pad(b"\0")
            + be32(3, 4, 0, 1) + be32(3, 4, 15, 1)
            + be32(1) + pad(b"chosen\0") + be32(3, len(arg), 27) + pad(arg) + be32(2)
            + be32(2, 9))
    rsv = b"\0" * 16
    off_rsv, off_struct = 40, 56
    off_strings = off_struct + len(body)
    total = off_strings + len(strings)
    header = be32(0xD00DFEED, total, off_struct, off_strings, off_rsv, 17, 16, 0, len(strings), len(body))
    return header + rsv + body + strings


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: boot_dtb.py OUT [BOOTARGS]")
    with open(sys.argv[1], "wb") as f:
        f.write(device_tree(sys.argv[2] if len(sys.argv) == 3 else ""))
