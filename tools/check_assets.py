"""Checks the generated data/ the way the game will use it, and prints figures.

- data/ holds exactly the files of the manifest, AssetPaths::kDataFiles in
  src/resources/AssetPaths.h (read from that header, so the game, its tests
  and this check share one list), each with an ending fit for its kind;
  every file the boot screen requires is in it;
- WAV effects: 16-bit, peak under 0 dBFS, silent first and last samples;
- OGG music: 30-90 s long, and the loop seam no bigger a step than the
  music's own sample-to-sample steps (decoded with oggdec, vorbis-tools);
- the XM module: libxmp (through ctypes) loads it, plays it through once,
  and the result is neither silent nor clipped; its length is printed.
Exits non-zero on the first failure.

    check_assets.py             # everything (generate_all.sh runs it)
    check_assets.py --manifest  # the manifest only: the standard library, no decoding (./test.sh runs it)
"""
import ctypes
import ctypes.util
import os
import re
import subprocess
import sys
import tempfile
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "data")
HEADER = os.path.join(ROOT, "src", "resources", "AssetPaths.h")

# The endings each kind of file may have.
ENDINGS = {"Font": (".otf", ".fnt"), "Picture": (".png",), "Sound": (".wav",), "Music": (".ogg", ".xm"),
           "Licence": (".txt",)}


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def read_manifest():
    """The manifest as {path under data/: kind}, and the boot screen's required paths, in order."""
    with open(HEADER, encoding="utf-8") as src:
        text = src.read()
    names = dict(re.findall(r'inline constexpr const char \*(k\w+)\s*=\s*"([^"]*)";', text))

    def path_of(name):
        if name not in names:
            fail("%s: %s is not a named path" % (HEADER, name))
        if not names[name].startswith("data/"):
            fail("%s: %s is not under data/" % (HEADER, names[name]))
        return names[name][len("data/"):]

    table = re.search(r"kDataFiles\[\] = \{(.*?)\n\};", text, re.S)
    required = re.search(r"kBootRequired\[\] = \{(.*?)\};", text, re.S)
    if table is None or required is None:
        fail("%s: no kDataFiles or kBootRequired table" % HEADER)
    body = re.sub(r"//[^\n]*", "", table.group(1))
    row = r"\{\s*(k\w+)\s*,\s*AssetKind::k(\w+)\s*\}\s*,?"
    unread = re.sub(row, "", body).strip()
    if unread:
        fail("%s: kDataFiles has a row not of the form {kName, AssetKind::kKind}: %s" % (HEADER, unread[:60]))
    manifest = {}
    for name, kind in re.findall(row, body):
        path = path_of(name)
        if path in manifest:
            fail("%s: data/%s is listed twice" % (HEADER, path))
        manifest[path] = kind
    boot = [path_of(name) for name in re.findall(r"k\w+", required.group(1))]
    return manifest, boot


def check_manifest():
    manifest, boot = read_manifest()
    on_disk = set()
    for folder, _, files in os.walk(DATA):
        on_disk.update(os.path.relpath(os.path.join(folder, f), DATA).replace(os.sep, "/") for f in files)
    for path in sorted(set(manifest) - on_disk):
        fail("data/%s is in AssetPaths::kDataFiles but not in data/" % path)
    for path in sorted(on_disk - set(manifest)):
        fail("data/%s is in data/ but not in AssetPaths::kDataFiles" % path)
    for path, kind in sorted(manifest.items()):
        if kind not in ENDINGS:
            fail("data/%s: unknown kind %s" % (path, kind))
        if not path.endswith(ENDINGS[kind]):
            fail("data/%s: a %s should end in %s" % (path, kind.lower(), " or ".join(ENDINGS[kind])))
    for path in boot:
        if path not in manifest:
            fail("data/%s is required at boot but not in AssetPaths::kDataFiles" % path)
    counts = ", ".join("%d %s" % (list(manifest.values()).count(k), k.lower()) for k in ENDINGS)
    print("manifest: data/ holds the %d files of AssetPaths.h (%s); the boot screen's %d among them"
          % (len(manifest), counts, len(boot)))
    return manifest


def of_kind(manifest, kind):
    return [path for path, k in sorted(manifest.items()) if k == kind]


def read_wav(path):
    with wave.open(path) as src:
        if src.getsampwidth() != 2:
            fail("%s is not 16-bit" % path)
        data = np.frombuffer(src.readframes(src.getnframes()), "<i2").astype(float) / 32768.0
        return data.reshape(-1, src.getnchannels()), src.getframerate()


def check_sounds(sounds):
    for name in sounds:
        data, rate = read_wav(os.path.join(DATA, name))
        peak = 20 * np.log10(np.max(np.abs(data)))
        if peak >= -0.5 or np.any(np.abs(data[0]) > 0.001) or np.any(np.abs(data[-1]) > 0.001):
            fail("%s: peak %.2f dBFS or ends not silent" % (name, peak))
        print("%-32s %5.2f s  peak %.2f dBFS" % (name, len(data) / rate, peak))


def check_music(tracks):
    with tempfile.TemporaryDirectory() as tmp:
        for name in tracks:
            wav = os.path.join(tmp, "out.wav")
            subprocess.run(["oggdec", "--quiet", "-o", wav, os.path.join(DATA, name)], check=True)
            data, rate = read_wav(wav)
            length = len(data) / rate
            steps = np.abs(np.diff(data, axis=0))
            seam = np.max(np.abs(data[0] - data[-1]))
            typical = np.percentile(steps, 99.9)
            if not 30 <= length <= 90 or seam > typical:
                fail("%s: %.1f s, seam step %.3f vs 99.9th percentile %.3f" % (name, length, seam, typical))
            print("%-32s %5.1f s  seam step %.3f (99.9%% of steps below %.3f)  %d KB"
                  % (name, length, seam, typical, os.path.getsize(os.path.join(DATA, name)) // 1024))


def check_module(module):
    lib = ctypes.CDLL(ctypes.util.find_library("xmp") or "libxmp.so.4")
    lib.xmp_create_context.restype = ctypes.c_void_p
    lib.xmp_load_module.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    lib.xmp_start_player.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    lib.xmp_play_buffer.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    for name in ("xmp_end_player", "xmp_release_module", "xmp_free_context"):
        getattr(lib, name).argtypes = [ctypes.c_void_p]
    ctx = lib.xmp_create_context()
    path = os.path.join(DATA, module).encode()
    if lib.xmp_load_module(ctx, path) != 0:
        fail("libxmp cannot load " + module)
    rate, chunk = 44100, 4096
    lib.xmp_start_player(ctx, rate, 0)
    buffer = (ctypes.c_int16 * (chunk * 2))()
    pieces = []
    while lib.xmp_play_buffer(ctx, buffer, chunk * 4, 1) == 0 and len(pieces) < 3000:
        pieces.append(np.frombuffer(buffer, dtype=np.int16).copy())
    lib.xmp_end_player(ctx)
    lib.xmp_release_module(ctx)
    lib.xmp_free_context(ctx)
    audio = np.concatenate(pieces).astype(float) / 32768.0
    length = len(audio) / 2 / rate
    rms = 20 * np.log10(np.sqrt(np.mean(audio ** 2)) + 1e-12)
    peak = np.max(np.abs(audio))
    if length < 30 or rms < -40 or peak >= 1.0:
        fail("%s: %.1f s, rms %.1f dBFS, peak %.3f" % (module, length, rms, peak))
    print("%-32s %5.1f s  rms %.1f dBFS  peak %.2f  (libxmp, once through)" % (module, length, rms, peak))


if __name__ == "__main__":
    if sys.argv[1:] not in ([], ["--manifest"]):
        sys.exit("usage: check_assets.py [--manifest]")
    data_files = check_manifest()
    if sys.argv[1:] == ["--manifest"]:
        sys.exit(0)
    import numpy as np  # the full checks only: Debian's python3-numpy

    music = of_kind(data_files, "Music")
    check_sounds(of_kind(data_files, "Sound"))
    check_music([name for name in music if name.endswith(".ogg")])
    for module in (name for name in music if name.endswith(".xm")):
        check_module(module)
    print("all checks passed")
