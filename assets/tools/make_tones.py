#!/usr/bin/env python3
"""Writes the menu's short button sounds as WAV files into the folder given: a soft click, a brighter one
for menu buttons and a falling one for going back. Standard library only."""
import math
import struct
import sys
import wave

RATE = 22050

TONES = {
    "btnclick": [(880, 0.06)],
    "btnmenuclick": [(660, 0.05), (990, 0.06)],
    "btnback": [(740, 0.05), (494, 0.08)],
}


def write(path, parts):
    samples = []
    for freq, seconds in parts:
        n = int(RATE * seconds)
        for i in range(n):
            fade = min(1.0, i / 80.0, (n - i) / 400.0)
            samples.append(int(12000 * fade * math.sin(2 * math.pi * freq * i / RATE)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", s) for s in samples))


if __name__ == "__main__":
    for name, parts in TONES.items():
        write(f"{sys.argv[1]}/{name}.wav", parts)
