"""Test fixture: raylib-sdl/tests/fixtures/ogg_samples.xm, an XM module whose
sample data are Ogg Vorbis streams (the compressed XM that libxmp reads and
LoadMusicStream therefore accepts).

libxmp decodes such samples with a Vorbis decoder of its own, so the layer
tests play this file to keep that decoder working next to the layer's.

One channel, 16 rows at speed 6 and 125 BPM (0.12 s a row, 1.92 s in all):
row 0 plays a 440 Hz tone stored as a 16-bit sample, row 8 a 660 Hz tone
stored as an 8-bit one (libxmp narrows it after decoding), each 0.6 s long
at half scale. Both are recorded at 4 x 8363 Hz with relative note +24, so
C-4 plays them at their own pitch.

Each stored sample is a 32-bit little-endian count of the PCM bytes it
stands for, then the Ogg stream; the sample header's length counts both.
Encoded by oggenc (Debian: vorbis-tools) with a fixed serial number, so a
re-run writes the same bytes. Standard library only.
"""
import math
import os
import struct
import subprocess
import tempfile
import wave

from xmwriter import Instrument, Module, Pattern

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIXTURE = os.path.join(ROOT, "raylib-sdl", "tests", "fixtures", "ogg_samples.xm")
RATE = 4 * 8363
C4 = 49
ROWS = 16


class OggInstrument(Instrument):
    """An instrument whose one sample is stored as an Ogg Vorbis stream."""

    def __init__(self, name, samples, sixteen_bit, serial, **fields):
        super().__init__(name, samples, **fields)
        self.sixteen_bit = sixteen_bit
        self.serial = serial

    def sample_data(self):
        with tempfile.TemporaryDirectory() as tmp:
            wav, ogg = os.path.join(tmp, "sample.wav"), os.path.join(tmp, "sample.ogg")
            with wave.open(wav, "wb") as out:
                out.setnchannels(1)
                out.setsampwidth(2)
                out.setframerate(RATE)
                out.writeframes(struct.pack("<%dh" % len(self.samples), *self.samples))
            subprocess.run(["oggenc", "--quiet", "-q", "4", "--serial", str(self.serial), "-o", ogg, wav],
                           check=True)
            with open(ogg, "rb") as encoded:
                stream = encoded.read()
        pcm_bytes = len(self.samples) * (2 if self.sixteen_bit else 1)
        return struct.pack("<I", pcm_bytes) + stream


def tone(hz, seconds=0.6, level=0.5, fade=0.01):
    """A sine at `level` of full scale with short raised-cosine ends, as int16."""
    frames = int(round(seconds * RATE))
    edge = int(fade * RATE)
    out = []
    for i in range(frames):
        gain = 1.0
        if i < edge or i >= frames - edge:
            gain = 0.5 - 0.5 * math.cos(math.pi * min(i, frames - 1 - i) / edge)
        out.append(int(round(32767 * level * gain * math.sin(2 * math.pi * hz * i / RATE))))
    return out


def main():
    song = Module("ogg samples", channels=1, speed=6, bpm=125)
    song.instruments = [
        OggInstrument("tone 440 16-bit", tone(440.0), sixteen_bit=True, serial=1, relative_note=24),
        OggInstrument("tone 660 8-bit", tone(660.0), sixteen_bit=False, serial=2, relative_note=24),
    ]
    pattern = Pattern(ROWS, 1)
    pattern.set(0, 0, note=C4, instrument=1)
    pattern.set(8, 0, note=C4, instrument=2)
    song.patterns = [pattern]
    song.order = [0]
    song.save(FIXTURE)
    print("oxm: %s (%d bytes)" % (os.path.relpath(FIXTURE, ROOT), os.path.getsize(FIXTURE)))


if __name__ == "__main__":
    main()
