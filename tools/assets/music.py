"""Music loops: short synthesized tunes (15-30 s) that loop seamlessly, encoded to OGG Vorbis.

Every note is written into a circular buffer whose length is a whole number of bars, so tails
that run past the end continue at the start and the loop point is inaudible. Melodies are
composed from the chord progression with a seeded generator (motif, repeat, answer).
"""

import os
import random
import subprocess
import tempfile

import synth as S

N = S.note_freq

MAJOR = [0, 2, 4, 5, 7, 9, 11]
MINOR = [0, 2, 3, 5, 7, 8, 10]
CHORD = {"maj": [0, 4, 7], "min": [0, 3, 7]}

RHYTHMS_4 = [[1, 1, 1, 1], [0.5, 0.5, 1, 1, 1], [1.5, 0.5, 1, 1], [1, 0.5, 0.5, 2], [2, 1, 1],
             [0.5, 0.5, 0.5, 0.5, 1, 1], [1, 1, 2], [0.75, 0.75, 0.5, 1, 1]]
RHYTHMS_3 = [[1, 1, 1], [2, 1], [1.5, 0.5, 1], [0.5, 0.5, 1, 1], [3]]


def scale_notes(key, mode, lo, hi):
    steps = MAJOR if mode == "maj" else MINOR
    return [m for m in range(lo, hi + 1) if (m - key) % 12 in steps]


def compose(rng, key, mode, chords, beats, lo=67, hi=86):
    """A melody as a list of (beat, length, midi): motif A (2 bars), A again, then an answer."""
    scale = scale_notes(key, mode, lo, hi)
    rhythms = RHYTHMS_4 if beats == 4 else RHYTHMS_3

    def bar_line(bar, chord, rhythm, prev):
        root, q = chord
        tones = {(root + iv) % 12 for iv in CHORD[q]}
        out = []
        t = 0.0
        for k, ln in enumerate(rhythm):
            strong = t == int(t) and (int(t) % 2 == 0)
            cands = [m for m in scale if abs(m - prev) <= 5]
            if strong:
                chord_c = [m for m in cands if m % 12 in tones]
                cands = chord_c or cands
            weights = [1.0 / (1 + abs(m - prev)) for m in cands]
            prev = rng.choices(cands, weights)[0]
            out.append((bar * beats + t, ln, prev))
            t += ln
        return out, prev

    n_bars = len(chords)
    melody = []
    prev = scale[len(scale) // 2]
    motif_rhythms = [rng.choice(rhythms) for _ in range(4)]
    for bar in range(n_bars):
        phrase_pos = bar % 4
        if 4 <= bar < 8 and phrase_pos < 3 and chords[bar] == chords[bar - 4]:
            # The second phrase repeats the first where the chords agree, so the tune is recognisable.
            lo_b, hi_b = (bar - 4) * beats, (bar - 3) * beats
            melody += [(b + 4 * beats, ln, m) for (b, ln, m) in melody if lo_b <= b < hi_b]
            prev = melody[-1][2]
            continue
        rhythm = motif_rhythms[phrase_pos] if bar < 8 else rng.choice(rhythms)
        notes, prev = bar_line(bar, chords[bar], rhythm, prev)
        if phrase_pos == 3 or bar == n_bars - 1:
            # Phrases end on a chord tone.
            b, ln, m = notes[-1]
            root, q = chords[bar]
            tones = [x for x in scale if x % 12 in {(root + iv) % 12 for iv in CHORD[q]}]
            m = min(tones, key=lambda x: abs(x - m))
            notes[-1] = (b, ln, m)
            prev = m
        melody += notes
    return melody


class Song:
    def __init__(self, bpm, beats, bars):
        self.bpm = bpm
        self.beats = beats
        self.bars = bars
        self.spb = 60.0 / bpm
        self.buf = S.buffer(self.spb * beats * bars)

    def t(self, beat):
        return beat * self.spb


def render(bpm, beats, key, mode, chords, seed, lead="pluck", lead_amp=0.26, pad="organ", pad_amp=0.06,
           bass="sine", bass_pattern="root", drums="light", bell_lead=False, swing=0.0, echo=0.0):
    rng = random.Random(seed)
    song = Song(bpm, beats, len(chords))
    b = song.buf
    spb = song.spb
    melody = compose(rng, key, mode, chords, beats)
    for beat, ln, m in melody:
        if swing and (beat * 2) % 2 == 1:
            beat += swing
        start = song.t(beat)
        dur = max(0.08, ln * spb * 0.85)
        if bell_lead:
            S.bell(b, start, N(m), lead_amp, length=max(0.4, ln * spb * 1.5), wrap=True)
        else:
            S.tone(b, start, dur, N(m), lead_amp, lead, attack=0.006, release=0.08, decay=0.35 + 0.2 * ln,
                   vibrato=0.003, wrap=True)
    for bar, (root, q) in enumerate(chords):
        base = bar * beats
        r = root % 12
        # Pad: the chord in a comfortable middle range, one soft swell per bar.
        for iv in CHORD[q]:
            m = 55 + (r + iv - 55) % 12
            S.tone(b, song.t(base), beats * spb * 0.95, N(m), pad_amp, pad, attack=0.08, release=0.25,
                   decay=beats * spb * 0.9, wrap=True)
        bass_m = 36 + (r - 36) % 12
        if bass_pattern == "root":
            hits = [(k, 0.9) for k in range(0, beats, 2)] if beats == 4 else [(0, 0.9)]
        elif bass_pattern == "walk":
            hits = [(k, 0.45) for k in range(beats)]
        elif bass_pattern == "octave":
            hits = [(k * 0.5, 0.4) for k in range(beats * 2)]
        else:  # syncopated
            hits = [(0, 0.7), (1.5, 0.4), (2, 0.7), (3.5, 0.4)]
        for k, (pos, ln) in enumerate(hits):
            m = bass_m + (12 if bass_pattern == "octave" and k % 2 else 0)
            if bass_pattern == "walk" and k == beats - 1:
                m = bass_m + 7
            S.tone(b, song.t(base + pos), ln * spb, N(m), 0.32, bass, attack=0.004, release=0.06,
                   decay=0.4, wrap=True)
        if beats == 3 and bass_pattern == "root":
            for pos in (1, 2):
                for iv in CHORD[q]:
                    m = 60 + (r + iv - 60) % 12
                    S.tone(b, song.t(base + pos), 0.18, N(m), 0.05, "pluck", attack=0.003, release=0.05,
                           decay=0.12, wrap=True)
        # Drums.
        if drums == "none":
            continue
        for k in range(beats * 2):
            pos = base + k * 0.5
            if drums in ("light", "drive"):
                S.hat(b, song.t(pos), 0.06 if k % 2 else 0.09, seed=seed * 100 + bar * 8 + k, wrap=True)
        for k in range(beats):
            pos = base + k
            if drums == "drive":
                S.kick(b, song.t(pos), 0.55, wrap=True)
                if k % 2 == 1:
                    S.snare(b, song.t(pos), 0.22, seed=seed * 7 + bar * 4 + k, wrap=True)
            elif drums == "light":
                if beats == 4 and k % 2 == 0 or beats == 3 and k == 0:
                    S.kick(b, song.t(pos), 0.4, wrap=True)
                if beats == 4 and k % 2 == 1:
                    S.snare(b, song.t(pos), 0.12, seed=seed * 7 + bar * 4 + k, wrap=True)
    out = b
    if echo:
        out = S.echo(out, spb * 0.75, echo, wrap=True)
    return S.normalize(out, 0.85)


def tick_loop():
    """The last-minute loop: a ticking clock over a low, tense pulse (16 s)."""
    song = Song(120, 4, 8)
    b = song.buf
    chords = [(57, "min"), (57, "min"), (53, "maj"), (52, "maj")] * 2
    for bar, (root, q) in enumerate(chords):
        base = bar * 4
        for k in range(4):
            S.noise(b, song.t(base + k), 0.015, 0.5, 900 + bar * 4 + k, attack=0.0003, decay=0.004,
                    highpass=3000, wrap=True)
            S.tone(b, song.t(base + k), 0.03, 2200 if k % 2 == 0 else 1800, 0.16, "sine", attack=0.0005,
                   release=0.02, decay=0.008, wrap=True)
            S.tone(b, song.t(base + k), 0.3, N(33 + (root - 33) % 12), 0.4, "sine", attack=0.004, release=0.1,
                   decay=0.25, wrap=True)
        for k in range(8):
            iv = CHORD[q][k % 3]
            m = 69 + (root % 12 + iv - 69) % 12
            S.tone(b, song.t(base + k * 0.5), 0.2, N(m), 0.1, "pluck", attack=0.003, release=0.05, decay=0.15,
                   wrap=True)
    return S.normalize(b, 0.85)


def C_(r, q="maj"):
    return (r, q)


TRACKS = {
    # The three play tunes rotate by level; each has its own key, metre and colour.
    "music_back": lambda: render(112, 4, 60, "maj", [C_(60), C_(67), C_(69, "min"), C_(65)] * 2 +
                                 [C_(69, "min"), C_(65), C_(60), C_(67)], seed=11, lead="pluck",
                                 bass_pattern="root", drums="light", echo=0.18),
    "music_back1": lambda: render(96, 3, 65, "maj", [C_(65), C_(70), C_(72), C_(65), C_(62, "min"), C_(70),
                                                     C_(72), C_(72)] * 2, seed=23, bell_lead=True, lead_amp=0.3,
                                  bass="triangle", bass_pattern="root", drums="none", echo=0.2),
    "music_back2": lambda: render(120, 4, 67, "maj", [C_(67), C_(64, "min"), C_(60), C_(62)] * 2 +
                                  [C_(60), C_(62), C_(67), C_(62)], seed=37, lead="triangle", lead_amp=0.24,
                                  bass="triangle", bass_pattern="walk", drums="light", swing=0.08),
    "music_off": lambda: render(124, 4, 62, "maj", [C_(62), C_(69), C_(71, "min"), C_(67)] * 2 +
                                [C_(67), C_(69), C_(62), C_(69)], seed=41, lead="square", lead_amp=0.16,
                                bass="sine", bass_pattern="sync", drums="drive", echo=0.12),
    "music_war": lambda: render(140, 4, 57, "min", [C_(57, "min"), C_(53), C_(55), C_(52, "min")] * 4,
                                seed=53, lead="saw", lead_amp=0.13, pad="saw", pad_amp=0.035, bass="square",
                                bass_pattern="octave", drums="drive"),
    "time_tick": tick_loop,
}


def encode(buf, out_path, serial):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "loop.wav")
        S.write_wav(wav, buf)
        subprocess.run(["oggenc", "-Q", "-q", "3", "--serial", str(serial), "-o", out_path, wav], check=True)


def generate(reg):
    for serial, (name, fn) in enumerate(TRACKS.items(), start=1):
        encode(fn(), reg.song(name, "Music/%s.ogg" % name), 4242 + serial)
