#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

Each seed is small and made by hand here: a valid file of each format with
entries that exercise its code tables, and the edge cases around its checks.
Run it again after changing it; the seeds are kept in the repository.
"""
import os
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")


def text(s, width):
    """A text field: the bytes, then NULs; a text as wide as its field has none."""
    b = s.encode("latin-1") if isinstance(s, str) else s
    assert len(b) <= width
    return b + b"\0" * (width - len(b))


# ---- Procomm: 150-byte header, 100 slots of 60 bytes

def procomm_slot(name, phone, baud=b"2400", parity=b"N", data=b"8", stop=b"1", echo=b"N", script=""):
    slot = text(name, 25) + text(phone, 15) + text(baud, 5) + b"\0" + parity + data + stop + echo
    slot += text(script, 9) + b"\0"
    assert len(slot) == 60
    return slot


PROCOMM_FILLER = procomm_slot(" " * 24, b" " * 15, b"1200", b"N", b"8", b"1", b"N", " " * 8)


def procomm_file(slots):
    body = b"".join(slots) + PROCOMM_FILLER * (100 - len(slots))
    return text("", 25) * 6 + body


# ---- Procomm Plus: 250-byte header, 200 slots of 74 bytes

def pcplus_slot(name, phone, baud=2400, parity=0, data=8, stop=1, echo=0, script="", date=b"00/00/00",
                calls=0, protocol=4, terminal=2):
    slot = text(name, 25) + text(phone, 21) + struct.pack("<H", baud) + bytes([parity, data, stop, echo])
    slot += text(script, 9) + text(date, 9) + struct.pack("<H", calls) + bytes([protocol, terminal])
    assert len(slot) == 74
    return slot


PCPLUS_FILLER = pcplus_slot(" " * 24, " " * 20, 1200, 0, 8, 1, 0, " " * 8, b"00/00/00", 0, 4, 2)


def pcplus_file(slots):
    body = b"".join(slots) + PCPLUS_FILLER * (200 - len(slots))
    return text("", 25) * 10 + body


# ---- Telix: 64-byte header, entries of 86 bytes

def telix_header(count, signature=b"\x1a\x29\x2b\x2e", version=1):
    return signature + struct.pack("<Hh", version, count) + b"\0" * 56


def telix_entry(name, phone, baud=2, parity=0, data=8, stop=1, script="", date=b"      ", calls=0,
                terminal=1, protocol=b"Z", options=0, prefix=1, password=""):
    e = text(name, 25) + text(phone, 17) + bytes([baud, parity, data, stop]) + text(script, 12)
    e += date + struct.pack("<H", calls) + bytes([terminal]) + protocol + bytes([options]) + b"\0\0"
    e += bytes([prefix]) + text(password, 14)
    assert len(e) == 86
    return e


_cleared = set()


def write(target, name, data):
    """Replaces the target's seeds on its first write; the corpora of targets
    this script does not write (their seeds were kept by hand) stay as they are."""
    folder = os.path.join(CORPUS, target)
    if target not in _cleared:
        shutil.rmtree(folder, ignore_errors=True)
        _cleared.add(target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def procomm_seeds():
    t = "procomm_fuzz"
    slots = [
        procomm_slot("Channel 1 BBS", b"555-1212", b" 300", b"E", b"7", b"2", b"Y", "CHAN1"),
        PROCOMM_FILLER,
        procomm_slot("A" * 25, b"1" * 15, b"9600", b"O", b"8", b"1", b"N", "LONGNAME"),
        procomm_slot("", b"", b"4800", b"M", b"7", b"1", b"Y", ""),
        procomm_slot("lower parity", b"555-0000", b"1200", b"e", b"x", b"x", b"y", "ABCDEFGHI"),
        procomm_slot(" " * 24 + "X", b"555", b"19200", b"S", b"8", b"2", b"N", "S"),
        procomm_slot("no baud space", b"555", b"300", b"N", b"8", b"1", b"N", "S"),
    ]
    valid = procomm_file(slots)
    write(t, "valid", valid)
    write(t, "all-blank", procomm_file([]))
    write(t, "full", procomm_file([procomm_slot("E%d" % i, b"%d" % i) for i in range(100)]))
    write(t, "one-short", valid[:-1])
    write(t, "one-long", valid + b"\0")
    write(t, "empty", b"")


def pcplus_seeds():
    t = "procommplus_fuzz"
    slots = [
        pcplus_slot("Exec-PC", "1-414-789-4210", 19200, 1, 7, 2, 0xFF, "EXEC", b"03/15/94", 65535, 0, 0),
        PCPLUS_FILLER,
        pcplus_slot("B" * 25, "2" * 20, 300, 2, 8, 1, 1, "ABCDEFGHI", b"12/31/99", 1, 16, 15),
        pcplus_slot("", "", 1234, 9, 6, 3, 0, "", b"        ", 7, 17, 16),
        pcplus_slot("Dates", "555", 4800, 3, 8, 1, 0, "D", b"\0\0/00/00", 0, 2, 14),
        pcplus_slot("Ymodem", "555", 9600, 4, 8, 1, 0, "Y", b"01/02/03", 2, 2, 5),
    ]
    valid = pcplus_file(slots)
    write(t, "valid", valid)
    write(t, "all-blank", pcplus_file([]))
    write(t, "full", pcplus_file([pcplus_slot("E%d" % i, str(i), protocol=i % 20, terminal=i % 18)
                                  for i in range(200)]))
    write(t, "one-short", valid[:-1])
    write(t, "procomm-size", procomm_file([]))


def telix_seeds():
    t = "telix_fuzz"
    entries = [
        telix_entry("Telix Support", "1-416-555-1212", 8, 0, 8, 1, "TELIX.SLT", b"031594", 65535, 5, b"Z",
                    0x1B, 3, "secret"),
        telix_entry("C" * 25, "9" * 17, 0, 7, 7, 2, "A" * 12, b"      ", 0, 0, b"X", 0x04, 1, "P" * 14),
        telix_entry("", "", 9, 1, 6, 3, "", b"\0\0\0\0\0\0", 1, 6, b"x", 0xFF, 0, ""),
        telix_entry("Letters", "5", 4, 2, 8, 1, "L", b"123199", 2, 2, b"E", 0x00, 2, "p"),
    ]
    write(t, "valid", telix_header(len(entries)) + b"".join(entries))
    write(t, "one-entry", telix_header(1) + entries[0])
    write(t, "trailing-bytes", telix_header(1) + entries[0] + b"after the last entry")
    write(t, "damaged", telix_header(3) + entries[0] + entries[1][:40])
    write(t, "count-zero", telix_header(0))
    write(t, "count-negative", telix_header(-32768) + entries[0])
    write(t, "bad-signature", telix_header(1, b"TLX!") + entries[0])
    write(t, "version-7", telix_header(1, version=7) + entries[0])
    write(t, "short-header", telix_header(1)[:63])
    write(t, "empty", b"")


def textimport_seeds():
    t = "textimport_fuzz"

    def answer(accept, name=(0, 0), phone=(0, 0), baud=(0, 0)):
        return bytes([1 if accept else 0]) + struct.pack("<6H", *name, *phone, *baud)

    bbs = (b"Exec-PC BBS          1-414-789-4210  2400 bps\r\n"
           b"Channel 1            1-617-354-3230  14400\r\n"
           b"Short line\r\n"
           b"Software Creations   1-508-368-7036    9600\r\n"
           b"\r\n")
    fields = answer(True, (0, 20), (21, 16), (37, 8))
    write(t, "bbs-list", fields + bbs)
    write(t, "no-fields", answer(True) + bbs)
    write(t, "cancel", answer(False, (0, 20)) + bbs)
    write(t, "lf-only", fields + bbs.replace(b"\r\n", b"\n"))
    write(t, "bare-cr", fields + b"ab\rXcd\r\nef\r")
    write(t, "long-fields", answer(True, (0, 30), (0, 20), (0, 300)) + b"x" * 40 + b"\r\n" + b" -300\r\n")
    write(t, "no-final-break", fields + b"Last BBS             555-1212          115200")
    write(t, "nul-in-line", fields + b"Name\0hidden         555-1212\0         1200\r\n")
    write(t, "empty-file", fields)


def paste_seeds():
    t = "paste_fuzz"
    record = bytearray(128)
    record[0:9] = b"Pasted A\0"
    record[26:34] = b"555-1212"
    record[72] = 6
    other = bytearray(128)
    other[0:9] = b"Pasted B\0"
    records = bytes(record) + bytes(other) + b"\0\0\0\0"

    def seed(flags, table, selection, count_block, records_block):
        return bytes([flags, table]) + selection + bytes([len(count_block)]) + count_block + records_block

    both = 1 | 2 | 4
    write(t, "two-after-selection", seed(both, 7, b"\x08", struct.pack("<i", 2), records))
    write(t, "append", seed(both, 3, b"\x00", struct.pack("<i", 2), records))
    write(t, "into-empty-program", seed(2 | 4, 0, b"", struct.pack("<i", 2), records))
    write(t, "count-beyond-block", seed(both, 2, b"\x01", struct.pack("<i", 5), records))
    write(t, "negative-count", seed(both, 2, b"\x03", struct.pack("<i", -1), records))
    write(t, "huge-count", seed(both, 2, b"\x00", struct.pack("<i", 0x7FFFFFFF), records))
    write(t, "short-count-block", seed(both, 2, b"\x00", b"\x02", records))
    write(t, "no-count-block", seed(1 | 4, 2, b"\x02", b"", records))
    write(t, "no-records-block", seed(1 | 2, 2, b"\x02", struct.pack("<i", 2), b""))
    write(t, "clipboard-held", seed(both | 8, 2, b"\x00", struct.pack("<i", 2), records))
    write(t, "odd-block-size", seed(both, 1, b"\x01", struct.pack("<i", 1), records[:200]))
    unterminated = b"\xff" * 128
    for fmt in range(3):
        write(t, "write-%d" % fmt, seed(both | 16 | fmt << 5, 2, b"\x01", struct.pack("<i", 2), records))
        write(t, "write-unterminated-%d" % fmt,
              seed(both | 16 | fmt << 5, 0, b"", struct.pack("<i", 1), unterminated))
    blank = bytearray(128)
    blank[0:25] = b" " * 24 + b"\0"
    write(t, "write-blank-name", seed(both | 16, 1, b"\x00", struct.pack("<i", 1), bytes(blank)))


# ---- Today's lists: the hand-made fixtures of the native tests, plus the
# traps of each format in a few lines.

FIXTURES = os.path.join(HERE, "..", "tests", "fixtures", "lists")


def fixture(name):
    with open(os.path.join(FIXTURES, name), "rb") as f:
        return f.read()


def list_seeds():
    t = "syncterm_fuzz"
    write(t, "every-key", fixture("every_key.lst"))
    write(t, "traps", b"\xef\xbb\xbfPort=23\n[A]\n\tAddress=a\n[a]\n\tAddress=dup\n[B] ; x\n"
                      b"\tComment:\"  \\t\\x41\\101 \"\n\tPort=-10313\n\tConnectionType=tel\n"
                      b"[A Name Much Longer Than Thirty Bytes|x]\n\tLastConnected=08/05/94 10:00\n!eof\n[C]\n")
    write(t, "dates", b"[D]\nLastConnected=Wed, 05 Aug 2026 13:01:02 +0000\n[E]\nLastConnected=20260805T130102\n"
                      b"[F]\nLastConnected=Wed Aug  5 13:01:02 2026\nAdded=05.08.26\nBeDumb=yes\n")
    write(t, "cut-into-437", ("[" + "\u2580" * 10 + "\u20ac]\n\tAddress=x\n").encode())
    write(t, "cut-at-no-break-spaces", ("[" + "\u2580" * 4 + "\u00a0" * 20 + "\u20ac]\n\tAddress=x\n").encode())
    write(t, "encrypted", b"; Encrypted INI File, Algorithm: AES-256 00\n\x00\x10" + bytes(range(16)))
    write(t, "empty", b"")
    t = "qodem_fuzz"
    write(t, "every-key", fixture("every_key.txt"))
    write(t, "traps", b"[entry]\nname=A\nnotes=<<<END\nx\nEN\nname =B\nmethod=SOCKETS\n[entry]\nport=x\n"
                      b"baud=230400\nemulation=ttY\ncodepage=CP437\nlast_call=-5\nkeybindings_filename=\n"
                      b"address=outside\n[entry]\nnotes=\nnever closed")
    write(t, "empty", b"")
    write(t, "last-call-extremes", b"[entry]\nname=Far past\nlast_call=-9223372036854775808\n\n"
                                   b"[entry]\nname=Far future\nlast_call=9223372036854775807\n")
    write(t, "port-texts", b"[entry]\nport=0\x08\n[entry]\nport=00042\x7f\n[entry]\nport=\x01\t\n")
    t = "icyterm_fuzz"
    for generation in ("08", "0713", "074", "legacy", "bom_crlf"):
        write(t, "generation-" + generation, fixture("icyterm_%s.toml" % generation))
    write(t, "strings", b'version = "1.1.0"\n[[addresses]]\nsystem_name = \'C:\\bbs "x"\'\n'
                        b'address = "u:p@h.example:2323"\ncomment = """\nTwo\nlines \\u00e9"""\n'
                        b"auto_login = '''\n@W@N\n'''\n[[addresses]]\nsystem_name = \"\"\n"
                        b'address = "wss://w.example/path"\nprotocol = "WebSocket(true)"\n')
    write(t, "odd-values", b'version = "2.0.0"\ntop = 1\naddresses = [ { system_name = "I", '
                           b'address = "::1", last_call = 2026-01-02T03:04:05.123456789-05:30, '
                           b'baud_emulation = "Rate(300)", x = { y = [1.5, -0.0, inf, 1979-05-27, 07:32:00] } }, '
                           b'{ system_name = 7, protocol = "Gopher", number_of_calls = 99999999999, '
                           b'overall_duration = [1, 2], custom_palette = [[1, 2, 3]], last_call_time = 1 } ]\n')
    write(t, "damaged", b'version = "1.1.0"\n[[addresses]]\nsystem_name = "A\n')
    write(t, "empty", b"")
    t = "bbsguide_fuzz"
    write(t, "guide", fixture("bbslist.csv"))
    write(t, "odd", b"\xef\xbb\xbf\"bbsName\",TelnetPort,telnetaddress\n\"a\"\"b\",x,h:1\nB\"c,,\n\"open,")
    write(t, "no-columns", b"name,address\nA,b\n")
    write(t, "same-name-two-ways", b"bbsName,TelnetAddress,sshPort,Modem\nCaf\xc3\xa9\xff,a.example,22,\n"
                                   b"Caf\xc3\xa9,b.example,,\nDial Only,,,555-0199\n")


def pipeline_seeds():
    # The first byte chooses the options; the rest is a file of each family.
    t = "pipeline_fuzz"
    write(t, "telix", b"\x00" + telix_header(2) + telix_entry("Joe's BBS", "555-1234") +
          telix_entry("Cave", "cave.example:2323"))
    write(t, "syncterm", b"\xa1" + fixture("every_key.lst"))
    write(t, "guide", b"\x23" + fixture("bbslist.csv"))
    write(t, "undialable", b"\x20[Colon]\n\tAddress=host.example:\n\tPort=2300\n[Six]\n\tAddress=2001:db8::1\n"
                           b"[Url]\n\tAddress=telnet://u.example:2323/\n[Empty]\n\tAddress=\n")
    write(t, "utf16", b"\x02\xff\xfe" + "[Café]\n\tAddress=c.example\n".encode("utf-16-le"))


if __name__ == "__main__":
    procomm_seeds()
    pcplus_seeds()
    telix_seeds()
    textimport_seeds()
    paste_seeds()
    list_seeds()
    pipeline_seeds()
