"""A tiny pure-Python synthesizer for the sound effects and music loops (no numpy).

Buffers are Python lists of floats at 44100 Hz, mono. Waveforms come from precomputed
single-cycle tables so long renders stay reasonably fast.
"""

import array
import math
import random
import wave

RATE = 44100
TABLE = 2048


def _table(fn):
    return [fn(2 * math.pi * i / TABLE) for i in range(TABLE)]


def _norm(tab):
    peak = max(abs(v) for v in tab) or 1.0
    return [v / peak for v in tab]


WAVES = {
    "sine": _table(math.sin),
    # Band-limited-ish shapes from a few harmonics: soft and pleasant, no aliasing buzz.
    "triangle": _norm(_table(lambda x: sum(((-1) ** k) * math.sin((2 * k + 1) * x) / (2 * k + 1) ** 2
                                           for k in range(6)))),
    "square": _norm(_table(lambda x: sum(math.sin((2 * k + 1) * x) / (2 * k + 1) for k in range(8)))),
    "saw": _norm(_table(lambda x: sum(((-1) ** (k + 1)) * math.sin(k * x) / k for k in range(1, 12)))),
    "organ": _norm(_table(lambda x: math.sin(x) + 0.5 * math.sin(2 * x) + 0.25 * math.sin(3 * x)
                          + 0.12 * math.sin(4 * x))),
    "pluck": _norm(_table(lambda x: math.sin(x) + 0.35 * math.sin(2 * x) + 0.2 * math.sin(3 * x)
                          + 0.1 * math.sin(5 * x))),
}


def buffer(seconds):
    return [0.0] * int(round(seconds * RATE))


def note_freq(midi):
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def tone(buf, start, dur, freq, amp=0.5, wave_name="sine", attack=0.005, release=0.05, decay=None,
         freq_end=None, vibrato=0.0, vib_rate=5.5, wrap=False):
    """Adds a note to buf. decay: exponential decay time constant (seconds) or None for flat.

    freq_end glides the pitch linearly. wrap=True writes past the end back to the start (for loops).
    """
    tab = WAVES[wave_name]
    n = int(dur * RATE)
    n_rel = int(release * RATE)
    s0 = int(start * RATE)
    phase = 0.0
    total = n + n_rel
    L = len(buf)
    inv = 1.0 / RATE
    for i in range(total):
        t = i * inv
        if freq_end is not None and n > 0:
            f = freq + (freq_end - freq) * min(1.0, i / n)
        else:
            f = freq
        if vibrato:
            f *= 1.0 + vibrato * math.sin(2 * math.pi * vib_rate * t)
        phase += f * TABLE * inv
        # Envelope.
        if t < attack:
            e = t / attack
        else:
            e = 1.0
        if decay:
            e *= math.exp(-(t - min(t, attack)) / decay)
        if i >= n:
            e *= 1.0 - (i - n) / max(1, n_rel)
        idx = s0 + i
        if idx >= L:
            if not wrap:
                break
            idx %= L
        buf[idx] += amp * e * tab[int(phase) % TABLE]


def bell(buf, start, freq, amp=0.5, length=1.2, wrap=False, bright=1.0):
    """A soft chime from a few partials with their own decays."""
    partials = [(1.0, 1.0, 1.0), (2.0, 0.45 * bright, 0.6), (3.0, 0.2 * bright, 0.4), (4.16, 0.12 * bright, 0.25)]
    for mult, a, dk in partials:
        tone(buf, start, length, freq * mult, amp * a, "sine", attack=0.002, release=0.02,
             decay=length * 0.35 * dk, wrap=wrap)


def noise(buf, start, dur, amp, seed, attack=0.002, decay=None, lowpass=None, highpass=None, wrap=False,
          sweep=None):
    """White noise burst through optional one-pole filters. sweep=(lp_start, lp_end) glides the lowpass."""
    rng = random.Random(seed)
    n = int(dur * RATE)
    s0 = int(start * RATE)
    lp = 0.0
    hp_prev_in = 0.0
    hp_out = 0.0
    L = len(buf)
    for i in range(n):
        t = i / RATE
        x = rng.uniform(-1.0, 1.0)
        cut = lowpass
        if sweep:
            cut = sweep[0] + (sweep[1] - sweep[0]) * (i / max(1, n))
        if cut:
            a = 1.0 - math.exp(-2 * math.pi * cut / RATE)
            lp += a * (x - lp)
            x = lp
        if highpass:
            rc = 1.0 / (2 * math.pi * highpass)
            al = rc / (rc + 1.0 / RATE)
            hp_out = al * (hp_out + x - hp_prev_in)
            hp_prev_in = x
            x = hp_out
        e = min(1.0, t / attack) if attack else 1.0
        if decay:
            e *= math.exp(-t / decay)
        e *= min(1.0, (n - i) / (0.004 * RATE))
        idx = s0 + i
        if idx >= L:
            if not wrap:
                break
            idx %= L
        buf[idx] += amp * e * x


def kick(buf, start, amp=0.8, wrap=False):
    tone(buf, start, 0.22, 150, amp, "sine", attack=0.001, release=0.03, decay=0.08, freq_end=45, wrap=wrap)


def snare(buf, start, amp=0.4, seed=1, wrap=False):
    noise(buf, start, 0.16, amp, seed, decay=0.045, lowpass=6000, highpass=800, wrap=wrap)
    tone(buf, start, 0.08, 220, amp * 0.4, "sine", attack=0.001, release=0.02, decay=0.03, wrap=wrap)


def hat(buf, start, amp=0.15, seed=2, length=0.05, wrap=False):
    noise(buf, start, length, amp, seed, decay=length / 3, highpass=6000, wrap=wrap)


def lowpass(buf, cutoff):
    a = 1.0 - math.exp(-2 * math.pi * cutoff / RATE)
    y = 0.0
    out = [0.0] * len(buf)
    for i, x in enumerate(buf):
        y += a * (x - y)
        out[i] = y
    return out


def echo(buf, delay, feedback, wrap=False):
    """Feedback echo. With wrap the buffer is treated as a loop (the tail feeds the start)."""
    d = int(delay * RATE)
    L = len(buf)
    out = list(buf)
    for _ in range(2 if wrap else 1):
        for i in range(L):
            j = i - d
            if j < 0:
                if not wrap:
                    continue
                j += L
            out[i] = buf[i] + feedback * out[j]
    return out


def normalize(buf, peak=0.89):
    m = max((abs(v) for v in buf), default=0.0)
    if m <= 0:
        return buf
    g = peak / m
    return [v * g for v in buf]


def fade(buf, fade_in=0.002, fade_out=0.01):
    n_in, n_out = int(fade_in * RATE), int(fade_out * RATE)
    L = len(buf)
    for i in range(min(n_in, L)):
        buf[i] *= i / n_in
    for i in range(min(n_out, L)):
        buf[L - 1 - i] *= i / n_out
    return buf


def to_pcm16(buf):
    return array.array("h", (int(max(-32767, min(32767, round(v * 32767)))) for v in buf))


def write_wav(path, buf):
    pcm = to_pcm16(buf)
    if pcm.itemsize != 2:
        raise RuntimeError("unexpected sample size")
    import sys
    if sys.byteorder == "big":
        pcm.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
