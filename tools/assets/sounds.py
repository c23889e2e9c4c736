"""Sound effects: short synthesized clips, 16-bit PCM mono 44100 Hz WAV, resources/Sound/<clip>.wav.

The clip names are those the sound player uses; "sound_eat_0" ... "sound_eat_4" form the
eat list (a rising chime per removed pair, walked through in order).
"""

import synth as S

N = S.note_freq


def select():
    b = S.buffer(0.16)
    S.tone(b, 0, 0.08, 880, 0.5, "triangle", attack=0.003, release=0.06, freq_end=1320)
    S.tone(b, 0.01, 0.06, 1760, 0.12, "sine", attack=0.003, release=0.05, decay=0.04)
    return b


def deselect():
    b = S.buffer(0.16)
    S.tone(b, 0, 0.08, 1175, 0.45, "triangle", attack=0.003, release=0.06, freq_end=700)
    return b


def eat():
    b = S.buffer(0.35)
    S.tone(b, 0, 0.06, 420, 0.5, "sine", attack=0.002, release=0.04, freq_end=900, decay=0.05)
    S.noise(b, 0, 0.08, 0.25, 31, decay=0.02, lowpass=5000, highpass=600)
    S.bell(b, 0.03, N(84), 0.28, length=0.3)
    return b


def eat_chime(k):
    # C major pentatonic upward: C6 D6 E6 G6 A6.
    notes = [84, 86, 88, 91, 93]
    b = S.buffer(0.6)
    S.bell(b, 0, N(notes[k]), 0.45, length=0.55)
    S.bell(b, 0.05, N(notes[k] + 12), 0.12, length=0.35)
    return b


def online_eat():
    b = S.buffer(0.5)
    S.noise(b, 0, 0.25, 0.35, 41, attack=0.1, sweep=(800, 6000), highpass=300)
    S.tone(b, 0.22, 0.1, 220, 0.6, "sine", attack=0.002, release=0.1, decay=0.06, freq_end=80)
    S.noise(b, 0.22, 0.2, 0.3, 42, decay=0.05, lowpass=2500)
    return b


def button_click():
    b = S.buffer(0.07)
    S.tone(b, 0, 0.02, 1600, 0.4, "sine", attack=0.0005, release=0.02, decay=0.01)
    S.noise(b, 0, 0.015, 0.15, 51, decay=0.004, highpass=2000)
    return b


def shuffle():
    b = S.buffer(0.8)
    for i in range(7):
        t = i * 0.085
        S.noise(b, t, 0.07, 0.35, 60 + i, attack=0.01, decay=0.025, sweep=(1500 + i * 300, 7000), highpass=900)
        S.tone(b, t, 0.03, 700 + i * 90, 0.08, "sine", attack=0.002, release=0.02, decay=0.015)
    S.bell(b, 0.6, N(88), 0.2, length=0.2)
    return b


def cant_move():
    b = S.buffer(0.35)
    S.tone(b, 0, 0.09, 330, 0.4, "square", attack=0.003, release=0.03, decay=0.08)
    S.tone(b, 0.11, 0.14, 247, 0.4, "square", attack=0.003, release=0.06, decay=0.1)
    return S.lowpass(b, 2500)


def ice_break():
    b = S.buffer(0.8)
    S.noise(b, 0, 0.05, 0.7, 71, attack=0.0005, decay=0.012, highpass=1500)
    S.noise(b, 0.035, 0.04, 0.45, 72, attack=0.0005, decay=0.01, highpass=2500)
    S.noise(b, 0.0, 0.3, 0.18, 73, decay=0.08, lowpass=7000, highpass=3000)
    # Tinkling shards.
    for i, (t, m) in enumerate(((0.05, 100), (0.1, 96), (0.14, 103), (0.2, 98), (0.27, 105), (0.33, 101))):
        S.bell(b, t, N(m), 0.12 - i * 0.012, length=0.3, bright=1.4)
    return b


def ice_add():
    b = S.buffer(0.7)
    for i, m in enumerate((88, 93, 96, 100, 103)):
        S.bell(b, i * 0.05, N(m), 0.16, length=0.4, bright=1.3)
    S.noise(b, 0, 0.45, 0.12, 81, attack=0.2, decay=0.2, sweep=(2000, 9000), highpass=3000)
    return b


def fall_down():
    b = S.buffer(0.4)
    S.noise(b, 0, 0.22, 0.3, 91, attack=0.03, sweep=(5000, 600), highpass=200)
    S.tone(b, 0.0, 0.18, 700, 0.18, "sine", attack=0.01, release=0.05, freq_end=260)
    S.tone(b, 0.2, 0.08, 140, 0.45, "sine", attack=0.002, release=0.06, decay=0.05, freq_end=70)
    return b


def game_win():
    b = S.buffer(2.4)
    seq = [(0.0, 72), (0.12, 76), (0.24, 79), (0.36, 84)]
    for t, m in seq:
        S.tone(b, t, 0.11, N(m), 0.32, "pluck", attack=0.004, release=0.05, decay=0.2)
        S.bell(b, t, N(m + 12), 0.08, length=0.3)
    for m in (72, 76, 79, 84):
        S.tone(b, 0.52, 1.2, N(m), 0.16, "organ", attack=0.02, release=0.6, decay=1.0, vibrato=0.004)
    S.bell(b, 0.52, N(96), 0.2, length=1.2)
    for i in range(6):
        S.bell(b, 0.7 + i * 0.12, N(96 + (0, 4, 7, 12, 7, 12)[i]), 0.08, length=0.4, bright=1.3)
    S.kick(b, 0.52, 0.35)
    return b


def online_win():
    b = S.buffer(1.6)
    for t, m in ((0.0, 74), (0.1, 78), (0.2, 81)):
        S.tone(b, t, 0.09, N(m), 0.32, "pluck", attack=0.004, release=0.05, decay=0.18)
    for m in (74, 78, 81, 86):
        S.tone(b, 0.32, 0.8, N(m), 0.15, "organ", attack=0.02, release=0.4, decay=0.7)
    S.bell(b, 0.32, N(98), 0.18, length=0.9)
    return b


def game_over():
    b = S.buffer(2.0)
    for i, m in enumerate((72, 69, 65, 62)):
        S.tone(b, i * 0.24, 0.22, N(m), 0.34, "triangle", attack=0.005, release=0.1, decay=0.3, vibrato=0.003)
    S.tone(b, 0.96, 0.8, N(55), 0.3, "triangle", attack=0.01, release=0.4, decay=0.7, vibrato=0.006, vib_rate=4)
    S.tone(b, 0.96, 0.8, N(62), 0.14, "sine", attack=0.01, release=0.4, decay=0.7)
    return S.lowpass(b, 4000)


def rank_up():
    b = S.buffer(1.3)
    for i, m in enumerate((72, 76, 79, 84, 88, 91, 96)):
        S.tone(b, i * 0.07, 0.1, N(m), 0.22, "pluck", attack=0.003, release=0.05, decay=0.15)
    S.bell(b, 0.5, N(96), 0.3, length=0.8)
    S.noise(b, 0.0, 0.5, 0.06, 101, attack=0.3, decay=0.3, sweep=(2000, 9000), highpass=4000)
    return b


def online_start():
    b = S.buffer(1.2)
    for t in (0.0, 0.3):
        S.tone(b, t, 0.12, N(76), 0.35, "square", attack=0.004, release=0.05, decay=0.2)
    S.tone(b, 0.6, 0.4, N(88), 0.35, "square", attack=0.004, release=0.2, decay=0.4)
    return S.lowpass(b, 5000)


def clock_tick():
    b = S.buffer(0.08)
    S.noise(b, 0, 0.012, 0.5, 111, attack=0.0003, decay=0.003, highpass=3000)
    S.tone(b, 0, 0.03, 2400, 0.2, "sine", attack=0.0005, release=0.02, decay=0.008)
    return b


CLIPS = {
    "eat": eat,
    "onlineEat": online_eat,
    "select": select,
    "deSelect": deselect,
    "sound_gameover": game_over,
    "sound_gamewin": game_win,
    "sound_online_win": online_win,
    "sound_button_click": button_click,
    "sound_shuffle": shuffle,
    "sound_cant_move": cant_move,
    "sound_rank_up": rank_up,
    "sound_online_start": online_start,
    "sound_ice_break": ice_break,
    "sound_fall_down": fall_down,
    "sound_ice_add": ice_add,
    "sound_clock_tick": clock_tick,
}
EAT_LIST = ["sound_eat_%d" % k for k in range(5)]

# Peak level per clip (default 0.8): the frequent, dense clips sit lower so they do not tire the ear.
PEAK = {"select": 0.5, "deSelect": 0.45, "sound_cant_move": 0.55, "sound_online_start": 0.55,
        "sound_button_click": 0.6, "sound_gameover": 0.7, "sound_clock_tick": 0.6}


def _write(reg, name, buf):
    S.write_wav(reg.sound(name, "Sound/%s.wav" % name), S.fade(S.normalize(buf, PEAK.get(name, 0.8))))


def generate(reg):
    for name, fn in CLIPS.items():
        _write(reg, name, fn())
    for k, name in enumerate(EAT_LIST):
        _write(reg, name, eat_chime(k))
    reg.sound_lists["sound_eat_list"] = list(EAT_LIST)
