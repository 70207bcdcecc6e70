"""Shared helpers for the asset generators: paths, the palette, WAV output.

Every generator writes under data/ relative to the repository root and must
produce identical bytes on every run, so randomness always comes from a
seeded numpy Generator and nothing writes timestamps.
"""
import os
import wave

import numpy as np

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "data")
DEJAVU_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

SAMPLE_RATE = 44100

# One palette for every picture: a night sky with neon accents.
PALETTE = {
    "night": (9, 10, 32),
    "dusk": (38, 20, 72),
    "violet": (92, 42, 140),
    "magenta": (255, 62, 165),
    "cyan": (45, 226, 230),
    "teal": (20, 120, 140),
    "gold": (255, 211, 25),
    "orange": (255, 144, 31),
    "lime": (150, 255, 90),
    "slime": (70, 190, 80),
    "moss": (30, 90, 50),
    "skin": (236, 188, 150),
    "white": (250, 250, 255),
    "ink": (16, 12, 28),
}


def data_path(*parts):
    """Absolute path under data/, creating the folder on the way."""
    path = os.path.join(DATA, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def rng(seed):
    """A seeded generator, so re-runs draw the same numbers."""
    return np.random.default_rng(seed)


def save_png(image, *parts):
    """PNG with fixed settings and no metadata chunks."""
    path = data_path(*parts)
    image.save(path, format="PNG", optimize=False, compress_level=9)
    return path


def fade_edges(signal, fade_in=0.004, fade_out=0.02, rate=SAMPLE_RATE):
    """Raised-cosine fades at both ends so a sound never starts or stops on a click."""
    out = np.array(signal, dtype=np.float64)
    n_in = max(1, int(fade_in * rate))
    n_out = max(1, int(fade_out * rate))
    ramp_in = 0.5 - 0.5 * np.cos(np.linspace(0.0, np.pi, n_in))
    ramp_out = 0.5 + 0.5 * np.cos(np.linspace(0.0, np.pi, n_out))
    out[..., :n_in] *= ramp_in
    out[..., -n_out:] *= ramp_out
    out[..., 0] = 0.0
    out[..., -1] = 0.0
    return out


def normalise(signal, peak_dbfs=-1.0):
    """Scale so the loudest sample sits at peak_dbfs."""
    peak = np.max(np.abs(signal))
    if peak == 0:
        return signal
    return signal * (10 ** (peak_dbfs / 20.0) / peak)


def to_int16(signal):
    return np.clip(np.round(signal * 32767.0), -32767, 32767).astype("<i2")


def write_wav(signal, *parts, rate=SAMPLE_RATE):
    """16-bit PCM WAV; a 2-D (channels, frames) array is written interleaved."""
    arr = np.atleast_2d(np.asarray(signal, dtype=np.float64))
    frames = to_int16(arr).T.copy()
    path = data_path(*parts)
    with wave.open(path, "wb") as out:
        out.setnchannels(arr.shape[0])
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(frames.tobytes())
    return path


def seconds(duration, rate=SAMPLE_RATE):
    """Sample times for a clip of the given length."""
    return np.arange(int(round(duration * rate))) / rate
