"""Game-over music: data/dailyagony.xm, a slow D-minor lament as a real
8-channel tracker module with its own sampled instruments.

Melodic samples are single or multi-cycle waves with a period of 128 samples,
tuned with relative note +24 so that note C-4 sounds as middle C; drums are
one-shots recorded at 4 x 8363 Hz so that C-4 plays them at their own speed.
"""
import numpy as np

import genlib
from xmwriter import NOTE_OFF, Instrument, Module, Pattern

PERIOD = 128
DRUM_RATE = 4 * 8363
ROWS = 64  # four bars of sixteen rows
LEAD, ARP, BASS, PAD0, KICK_CH, SNARE_CH = 0, 1, 2, 3, 6, 7
INSTRUMENTS = ["glass lead", "pluck", "bass", "string pad", "kick", "snare", "hat"]


def xm_note(midi):
    return midi - 11  # MIDI 60 (middle C) is XM note 49, C-4


def vol(level):
    return 0x10 + max(0, min(64, level))


def wave_cycles(amps, cycles, length, detune_cycles=None):
    """A loopable wave: `cycles` periods (plus optional detuned partner) fill `length` exactly."""
    t = np.arange(length) / length
    out = np.zeros(length)
    for total in [cycles] + ([detune_cycles] if detune_cycles else []):
        for k, amp in enumerate(amps, start=1):
            out += amp * np.sin(2 * np.pi * k * total * t)
    return out


def as_int16(signal, peak=0.9):
    signal = signal / (np.max(np.abs(signal)) + 1e-12) * peak
    return np.round(signal * 32767).astype(int)


def drum(kind, rand):
    t = np.arange(int(0.4 * DRUM_RATE)) / DRUM_RATE
    if kind == "kick":
        freq = 45 + 120 * np.exp(-t * 28)
        out = np.sin(2 * np.pi * np.cumsum(freq) / DRUM_RATE) * np.exp(-t * 8)
    elif kind == "snare":
        noise = rand.standard_normal(len(t))
        out = 0.8 * noise * np.exp(-t * 16) + 0.5 * np.sin(2 * np.pi * 180 * t) * np.exp(-t * 25)
    else:
        noise = rand.standard_normal(len(t))
        out = (noise - np.convolve(noise, np.ones(3) / 3, "same")) * np.exp(-t * 60)
    out = out * np.clip(t * 3000, 0, 1)
    return genlib.fade_edges(out, 0.0005, 0.05, DRUM_RATE)


def instruments():
    rand = genlib.rng(808)
    saw = [1.0 / k for k in range(1, 17)]
    glass = [1.0, 0.0, 0.35, 0.0, 0.2, 0.05, 0.1]
    tuned = dict(relative_note=24, finetune=2)
    return [
        Instrument("glass lead", as_int16(wave_cycles(glass, 1, PERIOD)), loop=(0, PERIOD), volume=56,
                   envelope=[(0, 0), (2, 64), (10, 46), (40, 0)], sustain=2, fadeout=1200, **tuned),
        Instrument("pluck", as_int16(wave_cycles([1.0, 0.5, 0.25, 0.12], 1, PERIOD)), loop=(0, PERIOD),
                   volume=40, envelope=[(0, 64), (6, 20), (16, 0)], fadeout=3000, **tuned),
        Instrument("bass", as_int16(wave_cycles(saw, 1, PERIOD)), loop=(0, PERIOD), volume=50,
                   envelope=[(0, 64), (8, 44), (30, 0)], sustain=1, fadeout=2000, **tuned),
        Instrument("string pad", as_int16(wave_cycles(saw[:8], 128, 128 * PERIOD, 129)),
                   loop=(0, 128 * PERIOD), volume=40,
                   envelope=[(0, 0), (24, 56), (40, 48), (90, 0)], sustain=2, fadeout=600, **tuned),
        Instrument("kick", as_int16(drum("kick", rand)), relative_note=24, volume=60),
        Instrument("snare", as_int16(drum("snare", rand)), relative_note=24, volume=44),
        Instrument("hat", as_int16(drum("hat", rand)), relative_note=24, volume=28),
    ]


def ins(name):
    return INSTRUMENTS.index(name) + 1


CHORDS = {
    "Dm": (50, [62, 65, 69]), "Bb": (46, [58, 62, 65]), "Gm": (43, [55, 58, 62]),
    "A": (45, [57, 61, 64]), "F": (41, [57, 60, 65]), "C": (48, [55, 60, 64]),
}

SECTIONS = [  # (chords of the four bars, lead line as (midi or None, rows), drums, arpeggio)
    (["Dm", "Bb", "Gm", "A"], [], False, True),
    (["Dm", "Bb", "Gm", "A"], [(77, 8), (76, 4), (74, 4), (74, 12), (72, 4), (70, 8), (69, 4), (67, 4),
                               (69, 12), (None, 4)], True, True),
    (["Dm", "F", "C", "A"], [(69, 4), (74, 4), (77, 8), (76, 4), (77, 4), (72, 8), (76, 6), (74, 2), (72, 4),
                             (67, 4), (73, 8), (76, 4), (73, 4)], True, True),
    (["Bb", "F", "Gm", "A"], [(82, 8), (81, 4), (77, 4), (81, 8), (77, 8), (79, 4), (77, 4), (74, 4), (70, 4),
                              (73, 4), (76, 4), (81, 8)], True, False),
    (["Dm", "Bb", "A", "Dm"], [(74, 16), (74, 8), (72, 8), (73, 16), (74, 12), (None, 4)], False, True),
]
ORDER = [0, 1, 2, 1, 3, 2, 4]


def write_line(pattern, channel, instrument, line, level):
    row = 0
    for midi, length in line:
        if midi is None:
            pattern.set(row, channel, note=NOTE_OFF)
        else:
            pattern.set(row, channel, note=xm_note(midi), instrument=instrument, volume=vol(level))
        row += length


def build_pattern(chords, lead, drums, arpeggio):
    pattern = Pattern(ROWS, 8)
    for bar, name in enumerate(chords):
        root, chord = CHORDS[name]
        top = bar * 16
        for i, note in enumerate(chord):
            pattern.set(top, PAD0 + i, note=xm_note(note), instrument=ins("string pad"), volume=vol(38))
        pattern.set(top, BASS, note=xm_note(root), instrument=ins("bass"), volume=vol(60))
        pattern.set(top + 8, BASS, note=xm_note(root + (7 if bar % 2 else 12)), instrument=ins("bass"),
                    volume=vol(48))
        if arpeggio:
            tones = chord + [chord[1] + 12]
            for step in range(8):
                pattern.set(top + 2 * step, ARP, note=xm_note(tones[step % 4] + 12), instrument=ins("pluck"),
                            volume=vol(30 if step % 2 else 40))
        for beat in range(4):
            row = top + 4 * beat
            if drums:
                if beat % 2 == 0:
                    pattern.set(row, KICK_CH, note=xm_note(60), instrument=ins("kick"), volume=vol(64))
                else:
                    pattern.set(row, SNARE_CH, note=xm_note(60), instrument=ins("snare"), volume=vol(48))
            pattern.set(row + 2, SNARE_CH, note=xm_note(60), instrument=ins("hat"), volume=vol(40 if drums else 24))
    write_line(pattern, LEAD, ins("glass lead"), lead, 52)
    return pattern


def main():
    song = Module("Daily Agony", channels=8, speed=6, bpm=100)
    song.instruments = instruments()
    song.patterns = [build_pattern(*section) for section in SECTIONS]
    song.order = ORDER
    song.save(genlib.data_path("dailyagony.xm"))
    print("xm: done")


if __name__ == "__main__":
    main()
