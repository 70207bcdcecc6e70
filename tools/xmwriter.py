"""A small writer for FastTracker 2 extended modules (.xm, version 1.04).

Enough of the format for our own songs: linear frequency table, any number of
channels, packed pattern data, one 16-bit sample per instrument with an
optional forward loop and an optional volume envelope with a sustain point.
Sample data is stored delta-encoded, as the format requires; a subclass may
store it otherwise (gen_oxm.py: Ogg Vorbis streams) by giving its own bytes.
"""
import struct

NOTE_OFF = 97


def _fixed(text, size):
    raw = text.encode("ascii")[:size]
    return raw + b"\0" * (size - len(raw))


class Cell:
    """One pattern cell; None fields are left out of the packed data."""
    __slots__ = ("note", "instrument", "volume", "effect", "param")

    def __init__(self, note=None, instrument=None, volume=None, effect=None, param=None):
        self.note, self.instrument, self.volume, self.effect, self.param = note, instrument, volume, effect, param

    def pack(self):
        fields = (self.note, self.instrument, self.volume, self.effect, self.param)
        mask = 0x80
        body = b""
        for bit, value in enumerate(fields):
            if value is not None:
                mask |= 1 << bit
                body += bytes([value])
        return bytes([mask]) + body


class Pattern:
    def __init__(self, rows, channels):
        self.rows = rows
        self.cells = [[Cell() for _ in range(channels)] for _ in range(rows)]

    def set(self, row, channel, **fields):
        cell = self.cells[row][channel]
        for key, value in fields.items():
            setattr(cell, key, value)

    def pack(self):
        data = b"".join(cell.pack() for row in self.cells for cell in row)
        return struct.pack("<IBHH", 9, 0, self.rows, len(data)) + data


class Instrument:
    """One sample: int16 values, C-4 tuning via relative note and finetune."""

    def __init__(self, name, samples, relative_note=0, finetune=0, loop=None, volume=64, panning=128,
                 envelope=None, sustain=None, fadeout=0):
        self.name = name
        self.samples = [int(v) for v in samples]
        self.relative_note, self.finetune = relative_note, finetune
        self.loop = loop  # (start, length) in samples, or None
        self.volume, self.panning = volume, panning
        self.envelope = envelope or []  # [(tick, 0..64), ...]
        self.sustain = sustain  # index into envelope
        self.fadeout = fadeout

    def _envelope_block(self):
        points = b"".join(struct.pack("<HH", x, y) for x, y in self.envelope)
        points += b"\0" * (48 - len(points))
        return points

    def pack(self):
        env_type = 0
        if self.envelope:
            env_type = 1 | (2 if self.sustain is not None else 0)
        header = _fixed(self.name, 22) + struct.pack("<BH", 0, 1)
        header += struct.pack("<I", 40)  # size of each sample header
        header += bytes(96)  # every note uses sample 0
        header += self._envelope_block() + bytes(48)  # volume envelope, no panning envelope
        header += struct.pack("<BB", len(self.envelope), 0)
        header += struct.pack("<BBB", self.sustain or 0, 0, 0)  # volume sustain, loop start, loop end
        header += struct.pack("<BBB", 0, 0, 0)  # panning sustain, loop start, loop end
        header += struct.pack("<BB", env_type, 0)
        header += struct.pack("<BBBB", 0, 0, 0, 0)  # no auto-vibrato
        header += struct.pack("<H", self.fadeout)
        header += bytes(22)
        header = struct.pack("<I", len(header) + 4) + header

        loop_start, loop_length = self.loop or (0, 0)
        width = 2 if self.sixteen_bit else 1
        sample_type = (0x10 if self.sixteen_bit else 0) | (1 if self.loop else 0)  # forward loop
        data = self.sample_data()
        sample_header = struct.pack("<IIIBbBBbB", len(data), width * loop_start, width * loop_length,
                                    self.volume, self.finetune, sample_type, self.panning,
                                    self.relative_note, 0) + _fixed(self.name, 22)
        return header + sample_header + data

    sixteen_bit = True  # the sample's width as a player keeps it

    def sample_data(self):
        """The bytes stored after the sample header: 16-bit deltas here."""
        deltas, previous = [], 0
        for value in self.samples:
            deltas.append((value - previous + 32768) % 65536 - 32768)
            previous = value
        return struct.pack("<%dh" % len(deltas), *deltas)


class Module:
    def __init__(self, name, channels, speed=6, bpm=125):
        self.name, self.channels, self.speed, self.bpm = name, channels, speed, bpm
        self.patterns, self.instruments, self.order = [], [], []
        self.restart = 0

    def pack(self):
        header = b"Extended Module: " + _fixed(self.name, 20) + b"\x1a" + _fixed("vexmora xmwriter", 20)
        header += struct.pack("<H", 0x0104)
        order = bytes(self.order) + bytes(256 - len(self.order))
        header += struct.pack("<IHHHHHHHH", 276, len(self.order), self.restart, self.channels,
                              len(self.patterns), len(self.instruments), 1, self.speed, self.bpm) + order
        body = b"".join(p.pack() for p in self.patterns) + b"".join(i.pack() for i in self.instruments)
        return header + body

    def save(self, path):
        with open(path, "wb") as out:
            out.write(self.pack())
