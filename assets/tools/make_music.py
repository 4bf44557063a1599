#!/usr/bin/env python3
"""Writes the book's quiet background tune as a WAV file into the folder given: a slow pentatonic melody of
soft bell-like notes over a low note every bar, eight seconds that loop without a seam (a note that rings past
the end goes on at the start). Standard library only."""
import math
import struct
import sys
import wave

RATE = 22050
BEAT = 0.5  # seconds per melody note
# Semitones above C4; None is a rest.
MELODY = [4, 7, 9, 7, 4, 2, 0, None, 2, 4, 7, 4, 2, 0, 2, None]
BASS = [-12, -8, -15, -10]  # one per bar of four notes


def freq(semitones):
    return 261.63 * 2 ** (semitones / 12)


def note(samples, start, f, seconds, level):
    n = int(RATE * seconds)
    first = int(RATE * start)
    for i in range(n):
        t = i / RATE
        env = min(1.0, i / 200.0) * math.exp(-3.0 * t / seconds) * (1 - i / n)
        s = math.sin(2 * math.pi * f * t) + 0.25 * math.sin(4 * math.pi * f * t)
        samples[(first + i) % len(samples)] += level * env * s


def main(folder):
    total = len(MELODY) * BEAT
    samples = [0.0] * int(RATE * total)
    for i, semis in enumerate(MELODY):
        if semis is not None:
            note(samples, i * BEAT, freq(semis), BEAT * 1.8, 3500)
    for bar, semis in enumerate(BASS):
        note(samples, bar * 4 * BEAT, freq(semis), 4 * BEAT, 2500)
    with wave.open(f"{folder}/music.wav", "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(s)))) for s in samples))


if __name__ == "__main__":
    main(sys.argv[1])
