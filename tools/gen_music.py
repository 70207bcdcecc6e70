"""Music streams: data/menu_music.ogg and data/sacredwar.ogg.

Each track is sequenced here note by note and rendered additively into a
circular stereo buffer exactly one loop long. A note or reverb tail that runs
past the end wraps round to the start, so the last sample flows into the first
and the stream loops without a gap or a click. The float mix goes through a
temporary 16-bit WAV to oggenc (vorbis-tools) with a fixed serial number, so a
re-run gives the same bytes.
"""
import os
import subprocess
import tempfile

import numpy as np

import genlib

RATE = genlib.SAMPLE_RATE
TAU = 2 * np.pi


def hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12.0)


class Track:
    """A circular stereo buffer plus the tempo grid that notes are placed on."""

    def __init__(self, bpm, bars, seed):
        self.beat = int(round(RATE * 60 / bpm))
        self.length = self.beat * 4 * bars
        self.dry = np.zeros((2, self.length))
        self.wet = np.zeros((2, self.length))  # sent to the reverb
        self.rand = genlib.rng(seed)

    def place(self, signal, beat, pan=0.0, send=0.0, gain=1.0):
        start = int(round(beat * self.beat)) % self.length
        left, right = np.cos((pan + 1) * np.pi / 4), np.sin((pan + 1) * np.pi / 4)
        for ch, g in ((0, left), (1, right)):
            self._wrap_add(self.dry[ch], start, signal * (g * gain))
            if send:
                self._wrap_add(self.wet[ch], start, signal * (g * gain * send))

    def _wrap_add(self, buffer, start, signal):
        """Add signal at start; whatever runs past the end continues at the beginning."""
        pos = start
        while len(signal):
            take = min(len(signal), self.length - pos)
            buffer[pos:pos + take] += signal[:take]
            signal, pos = signal[take:], 0

    def seconds(self, beats):
        return beats * self.beat / RATE

    def render(self, reverb_seconds=1.8):
        """Circular convolution with a decaying-noise impulse: the reverb wraps too."""
        out = self.dry.copy()
        n = int(reverb_seconds * RATE)
        t = np.arange(n) / RATE
        for ch in range(2):
            impulse = np.zeros(self.length)
            impulse[:n] = self.rand.standard_normal(n) * np.exp(-t * 4.0 / reverb_seconds) * 0.02
            out[ch] += np.fft.irfft(np.fft.rfft(self.wet[ch]) * np.fft.rfft(impulse), self.length)
        out = np.tanh(out * 0.9)
        return genlib.normalise(out, -2.0)


# --- instruments: each returns a mono note of the given length in seconds -----

def adsr(n, attack, decay, sustain, release):
    env = np.full(n, sustain, dtype=float)
    a, d, r = int(attack * RATE), int(decay * RATE), int(release * RATE)
    a = max(1, min(a, n))
    env[:a] = np.linspace(0, 1, a)
    d = min(d, n - a)
    if d > 0:
        env[a:a + d] = np.linspace(1, sustain, d)
    env = np.concatenate([env, sustain * (0.5 + 0.5 * np.cos(np.linspace(0, np.pi, max(1, r))))])
    return env


def harmonic_tone(freq, duration, amps, env, brightness_decay=0.0, vibrato=0.0, detune=()):
    """Sum of harmonics with an optional fading top end and vibrato; env sets the length."""
    n = len(env)
    t = np.arange(n) / RATE
    f = freq * (1 + vibrato * np.sin(TAU * 5.5 * t) * np.clip((t - 0.15) * 4, 0, 1))
    out = np.zeros(n)
    for cents in (0.0,) + tuple(detune):
        phase = TAU * np.cumsum(f * 2 ** (cents / 1200)) / RATE
        for k, amp in enumerate(amps, start=1):
            if k * freq > 9000:
                break
            fade = np.exp(-brightness_decay * k * t) if brightness_decay else 1.0
            out += amp * fade * np.sin(k * phase)
    return out * env / (1 + len(detune))


SAW = [1.0 / k for k in range(1, 16)]
SQUARE = [(1.0 / k if k % 2 else 0.0) for k in range(1, 16)]
SOFT = [1.0, 0.5, 0.3, 0.15, 0.08, 0.04]


def bass(freq, dur):
    return harmonic_tone(freq, dur, SAW[:12], adsr(int(dur * RATE), 0.005, 0.15, 0.6, 0.05), brightness_decay=3.0)


def pad(freq, dur):
    return harmonic_tone(freq, dur, SAW[:8], adsr(int(dur * RATE), 0.4, 0.5, 0.8, 0.6), detune=(-9.0, 8.0))


def pluck(freq, dur):
    return harmonic_tone(freq, dur, SOFT, adsr(int(dur * RATE), 0.003, 0.2, 0.0, 0.05), brightness_decay=2.0)


def lead(freq, dur):
    return harmonic_tone(freq, dur, SQUARE[:9], adsr(int(dur * RATE), 0.02, 0.2, 0.7, 0.15), vibrato=0.006)


def brass(freq, dur):
    return harmonic_tone(freq, dur, SAW[:10], adsr(int(dur * RATE), 0.05, 0.3, 0.75, 0.2), vibrato=0.005,
                         detune=(6.0,))


def kick(rand):
    t = genlib.seconds(0.35)
    freq = 45 + 110 * np.exp(-t * 30)
    return np.sin(TAU * np.cumsum(freq) / RATE) * np.exp(-t * 9) * np.clip(t * 2000, 0, 1)


def snare(rand, length=0.25):
    t = genlib.seconds(length)
    noise = rand.standard_normal(len(t))
    noise = noise - np.convolve(noise, np.ones(4) / 4, "same")  # tilt it bright
    body = np.sin(TAU * 185 * t) * np.exp(-t * 30)
    return (0.8 * noise * np.exp(-t * 18) + 0.6 * body) * np.clip(t * 3000, 0, 1)


def hat(rand):
    t = genlib.seconds(0.06)
    noise = rand.standard_normal(len(t))
    noise = noise - np.convolve(noise, np.ones(3) / 3, "same")
    return noise * np.exp(-t * 70) * np.clip(t * 4000, 0, 1)


def add_melody(track, voice, notes, start_beat, pan=0.0, send=0.3, gain=1.0, octave=0):
    beat = start_beat
    for midi, beats in notes:
        if midi is not None:
            track.place(voice(hz(midi + 12 * octave), track.seconds(beats) * 0.95), beat, pan, send, gain)
        beat += beats
    return beat


# --- menu: synthwave in A minor, 120 BPM, 24 bars (48 s) ----------------------

MENU_CHORDS = [(57, [57, 60, 64]), (53, [53, 57, 60]), (48, [55, 60, 64]), (55, [55, 59, 62])]
MENU_MELODY = [
    (76, 1.5), (74, 0.5), (72, 1), (76, 1), (81, 2), (79, 1), (76, 1),
    (77, 1.5), (76, 0.5), (72, 1), (69, 1), (72, 3), (None, 1),
    (79, 1.5), (76, 0.5), (72, 1), (67, 1), (76, 2), (74, 1), (72, 1),
    (74, 1.5), (71, 0.5), (67, 1), (71, 1), (74, 2), (76, 2),
]


def menu_music():
    track = Track(120, 24, seed=1)
    rand = track.rand
    for bar in range(24):
        root, chord = MENU_CHORDS[(bar // 2) % 4]
        base = bar * 4
        if bar % 2 == 0:
            for note in chord:
                track.place(pad(hz(note), track.seconds(8) * 0.97), base, pan=0.0, send=0.5, gain=0.18)
        for eighth in range(8):
            note = root - 12 + (12 if eighth % 2 else 0)
            track.place(bass(hz(note), track.seconds(0.45)), base + eighth * 0.5, gain=0.35)
        arp = chord + [chord[1] + 12]
        for step in range(16):
            track.place(pluck(hz(arp[step % 4] + 12), track.seconds(0.24)), base + step * 0.25,
                        pan=0.5 if step % 2 else -0.5, send=0.4, gain=0.12)
        for beat in range(4):
            track.place(kick(rand), base + beat, gain=0.55)
            if bar >= 4:
                track.place(hat(rand), base + beat + 0.5, pan=0.3, gain=0.18)
            if bar >= 8 and beat % 2 == 1:
                track.place(snare(rand), base + beat, send=0.3, gain=0.4)
    add_melody(track, lead, MENU_MELODY, 8 * 4, pan=-0.1, send=0.35, gain=0.22)
    add_melody(track, lead, MENU_MELODY, 16 * 4, pan=0.1, send=0.35, gain=0.22, octave=0)
    add_melody(track, pluck, MENU_MELODY, 16 * 4, pan=0.4, send=0.5, gain=0.12, octave=1)
    return track.render()


# --- game: a martial march in D minor, 140 BPM, 32 bars (about 55 s) ----------

WAR_CHORDS = [(50, [62, 65, 69]), (46, [58, 62, 65]), (53, [60, 65, 69]), (45, [57, 61, 64])]
WAR_MELODY = [
    (74, 1), (74, 0.5), (76, 0.5), (77, 1), (81, 1), (81, 2), (79, 1), (77, 1),
    (74, 1), (77, 1), (82, 1.5), (81, 0.5), (79, 3), (77, 1),
    (72, 1), (77, 1), (81, 1.5), (79, 0.5), (77, 2), (76, 1), (74, 1),
    (76, 1), (73, 0.5), (74, 0.5), (76, 1), (69, 1), (69, 2), (73, 1), (76, 1),
]


def sacred_war():
    track = Track(140, 32, seed=2)
    rand = track.rand
    for bar in range(32):
        root, chord = WAR_CHORDS[(bar // 2) % 4]
        base = bar * 4
        if bar % 2 == 0:
            for note in chord:
                track.place(pad(hz(note - 12), track.seconds(8) * 0.97), base, send=0.5, gain=0.16)
        for eighth in range(8):
            note = root - 12 + (7 if eighth in (3, 7) else 0)
            track.place(bass(hz(note), track.seconds(0.42)), base + eighth * 0.5, gain=0.4)
        for beat in range(4):
            track.place(kick(rand), base + beat, gain=0.6 if beat % 2 == 0 else 0.4)
            track.place(hat(rand), base + beat + 0.5, pan=0.3, gain=0.15)
        # Marching snare: a roll into every second bar.
        hits = [1, 3, 3.5] if bar % 2 == 0 else [1, 2.75, 3, 3.25, 3.5, 3.75]
        for h in hits:
            track.place(snare(rand, 0.18), base + h, pan=-0.2, send=0.25, gain=0.32)
    for start in (8, 16, 24):
        add_melody(track, brass, WAR_MELODY, start * 4, pan=0.0, send=0.3, gain=0.24)
    add_melody(track, brass, WAR_MELODY, 24 * 4, pan=0.3, send=0.4, gain=0.12, octave=-1)
    return track.render(1.4)


def encode(stereo, name, serial):
    """16-bit WAV in a temp dir, then oggenc at modest quality with a fixed serial."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "mix.wav")
        frames = genlib.to_int16(stereo).T.copy()
        import wave
        with wave.open(wav, "wb") as out:
            out.setnchannels(2)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(frames.tobytes())
        subprocess.run(["oggenc", "--quiet", "-q", "2", "-s", str(serial), "-o", genlib.data_path(name), wav],
                       check=True)


def main():
    encode(menu_music(), "menu_music.ogg", 1945)
    encode(sacred_war(), "sacredwar.ogg", 1946)
    print("music: done")


if __name__ == "__main__":
    main()
