"""Sound effects: the boot chime, the shot, the record scratch and the enemy's
voice and death sounds, as 16-bit mono WAV at 44.1 kHz.

Everything is synthesised: bells and zaps from sine partials, the creature's
voice from a harmonic source shaped by moving vowel formants (additive, so no
per-sample filter loop is needed), hiss and plosives from band-limited noise.
Each sound is faded at both ends and peaks at -1 dBFS.
"""
import numpy as np

import genlib

RATE = genlib.SAMPLE_RATE
TAU = 2 * np.pi

VOWELS = {  # first three formant centres, Hz
    "a": (780, 1250, 2550), "e": (520, 1850, 2550), "i": (300, 2250, 2950),
    "o": (500, 900, 2450), "u": (330, 780, 2300), "ae": (680, 1650, 2500),
}
FORMANT_GAIN = (1.0, 0.6, 0.3)
FORMANT_WIDTH = (90.0, 120.0, 160.0)


def band_noise(n, low, high, rand):
    """White noise kept between low and high Hz, done in the frequency domain."""
    spectrum = np.fft.rfft(rand.standard_normal(n))
    freqs = np.fft.rfftfreq(n, 1.0 / RATE)
    spectrum[(freqs < low) | (freqs > high)] = 0
    out = np.fft.irfft(spectrum, n)
    return out / (np.max(np.abs(out)) + 1e-12)


def envelope(n, attack, release):
    """Linear attack, cosine release, in seconds."""
    env = np.ones(n)
    a, r = min(n, int(attack * RATE)), min(n, int(release * RATE))
    if a:
        env[:a] = np.linspace(0, 1, a)
    if r:
        env[-r:] *= 0.5 + 0.5 * np.cos(np.linspace(0, np.pi, r))
    return env


def glide(start, end, n, curve=1.0):
    """Values moving from start to end over n samples."""
    return start + (end - start) * np.linspace(0, 1, n) ** curve


def vowel(duration, vowel_from, vowel_to, f0_from, f0_to, vibrato=0.0, rough=0.0, rand=None):
    """One voiced syllable: harmonics of a gliding pitch under gliding formants."""
    n = int(duration * RATE)
    f0 = glide(f0_from, f0_to, n)
    if vibrato:
        f0 = f0 * (1 + vibrato * np.sin(TAU * 6.0 * np.arange(n) / RATE))
    if rough and rand is not None:  # a growl: jitter the pitch
        f0 = f0 * (1 + rough * np.convolve(rand.standard_normal(n), np.ones(200) / 200, "same") * 8)
    phase = TAU * np.cumsum(f0) / RATE
    formants = [glide(VOWELS[vowel_from][i], VOWELS[vowel_to][i], n) for i in range(3)]
    out = np.zeros(n)
    for k in range(1, int(5000 / max(f0_from, f0_to)) + 1):
        freq = k * f0
        gain = sum(g / (1 + ((freq - f) / w) ** 2) for f, g, w in zip(formants, FORMANT_GAIN, FORMANT_WIDTH))
        gain = gain * (freq < 6000)
        out += gain * np.sin(k * phase) / k ** 0.5
    return out / (np.max(np.abs(out)) + 1e-12) * envelope(n, 0.02, 0.05)


def hiss(duration, low, high, rand, attack=0.01, release=0.03):
    n = int(duration * RATE)
    return band_noise(n, low, high, rand) * envelope(n, attack, release)


def silence(duration):
    return np.zeros(int(duration * RATE))


def join(*parts):
    return np.concatenate(parts)


def finish(signal, name):
    genlib.write_wav(genlib.normalise(genlib.fade_edges(signal)), *name)


# --- the sounds --------------------------------------------------------------

def tink():
    """A glassy two-note chime: inharmonic bell partials, the second note a fifth up."""
    t = genlib.seconds(1.2)
    out = np.zeros_like(t)
    for start, base in ((0.0, 1318.5), (0.09, 1975.5)):
        tt = np.clip(t - start, 0, None)
        on = t >= start
        for ratio, amp, decay in ((1.0, 1.0, 3.5), (2.76, 0.45, 7.0), (5.40, 0.25, 12.0), (8.93, 0.12, 20.0)):
            out += on * amp * np.exp(-decay * tt) * np.sin(TAU * base * ratio * tt)
    return out


def shot():
    """A laser zap: an odd-harmonic tone diving from 1.6 kHz, with a noise snap at the start."""
    rand = genlib.rng(101)
    t = genlib.seconds(0.32)
    freq = 1600 * np.exp(-t * 11) + 140
    phase = TAU * np.cumsum(freq) / RATE
    tone = sum(np.sin(k * phase) / k for k in (1, 3, 5, 7))
    snap = band_noise(len(t), 1500, 9000, rand) * np.exp(-t * 60)
    return (tone * np.exp(-t * 7) + 0.6 * snap)


def scratch():
    """A record scratch: a short groove of music dragged back and forth under the hand."""
    rand = genlib.rng(202)
    groove_t = genlib.seconds(3.0)
    chord = sum(np.sin(TAU * f * groove_t) for f in (110, 220, 277.2, 329.6, 440))
    groove = chord * (0.6 + 0.4 * np.sign(np.sin(TAU * 2 * groove_t))) + 0.3 * rand.standard_normal(len(groove_t))
    t = genlib.seconds(1.5)
    # Hand motion: playback speed swinging forward and back, slowing at the end.
    speed = (1.2 * np.sin(TAU * 2.6 * t ** 1.15) + 0.35) * np.exp(-t * 0.7)
    position = 1.0 * RATE + np.cumsum(speed)
    sample = np.interp(position, np.arange(len(groove)), groove)
    # The stylus hiss follows how fast the record moves.
    hiss_band = band_noise(len(t), 600, 7000, rand)
    out = sample * np.abs(speed) + 0.8 * hiss_band * np.abs(speed) ** 1.5
    crackle = (rand.random(len(t)) < 0.0015) * rand.uniform(-1, 1, len(t)) * 2.0
    return out + crackle


def death1():
    """A choked croak that sinks and dies away."""
    rand = genlib.rng(303)
    croak = vowel(0.55, "a", "u", 260, 70, rough=0.02, rand=rand)
    splat = np.zeros_like(croak)
    burst = hiss(0.08, 200, 3000, rand, 0.002, 0.05)
    splat[:len(burst)] = burst
    return croak * np.linspace(1, 0.3, len(croak)) + 0.7 * splat


def death2():
    """A wobbling 'bwoo-oop' that rises, pops and drops: clearly not the croak."""
    rand = genlib.rng(404)
    t = genlib.seconds(0.6)
    freq = np.where(t < 0.18, 200 + 900 * t / 0.18, 1100 * np.exp(-(t - 0.18) * 6))
    freq = freq * (1 + 0.08 * np.sin(TAU * 18 * t))
    phase = TAU * np.cumsum(freq) / RATE
    tone = np.sin(phase) + 0.3 * np.sin(2 * phase)
    pop = np.zeros_like(t)
    burst = hiss(0.05, 300, 5000, rand, 0.001, 0.04)
    pop[int(0.18 * RATE):int(0.18 * RATE) + len(burst)] = burst
    return tone * envelope(len(t), 0.01, 0.25) + 0.8 * pop


def speak1():
    """'Mor-vok?': two syllables, the second one rising like a question."""
    rand = genlib.rng(505)
    return join(vowel(0.2, "u", "o", 170, 150), silence(0.03),
                hiss(0.03, 1500, 5000, rand, 0.002, 0.01),
                vowel(0.28, "o", "a", 150, 260, vibrato=0.02),
                hiss(0.04, 1500, 6000, rand, 0.002, 0.02))


def speak2():
    """A low three-beat chuckle: 'heh-heh-HOH'."""
    rand = genlib.rng(606)
    parts = []
    for f0, v, d in ((190, "e", 0.12), (175, "e", 0.12), (150, "o", 0.3)):
        parts += [hiss(0.05, 800, 4000, rand, 0.005, 0.02), vowel(d, v, v, f0, f0 * 0.85, vibrato=0.03),
                  silence(0.07)]
    return join(*parts)


def sheisse_koph():
    """A two-word shout: a hissed 'shai-sse' and a clipped 'kopf'."""
    rand = genlib.rng(707)
    return join(hiss(0.13, 1800, 6500, rand, 0.02, 0.02),
                vowel(0.2, "a", "i", 240, 280, rand=rand),
                hiss(0.1, 4000, 9000, rand, 0.01, 0.02),
                vowel(0.12, "e", "e", 260, 220),
                silence(0.09),
                hiss(0.025, 1000, 4000, rand, 0.001, 0.01),
                vowel(0.2, "o", "o", 250, 190, rough=0.01, rand=rand),
                hiss(0.09, 800, 7000, rand, 0.005, 0.05))


def main():
    finish(tink(), ("tink.wav",))
    finish(shot(), ("shot.wav",))
    finish(scratch(), ("scratch.wav",))
    finish(death1(), ("morvok_sounds", "death1.wav"))
    finish(death2(), ("morvok_sounds", "death2.wav"))
    finish(speak1(), ("morvok_sounds", "speak1.wav"))
    finish(speak2(), ("morvok_sounds", "speak2.wav"))
    finish(sheisse_koph(), ("morvok_sounds", "sheisse-koph.wav"))
    print("sounds: done")


if __name__ == "__main__":
    main()
